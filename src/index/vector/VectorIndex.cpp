#include "index/vector/VectorIndex.h"

#include "foundation/AtomicFile.h"
#include "foundation/DebugLog.h"
#include "foundation/Tasks.h"
#include "index/document/FileVersion.h"
#include "index/vector/FlatIndexFile.h"
#include "index/vector/WriteVectorCore.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QThread>

#include <faiss/IndexFlat.h>
#include <faiss/utils/distances.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <list>
#include <mutex>
#include <semaphore>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace corvane {

namespace vectorindex_detail {

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

/// An open C file with an optional exclusive advisory lock, released and closed on destruction.
class FileGuard
{
public:
    FileGuard(std::FILE* file, bool lock)
        : m_file(file)
    {
        if (m_file && lock) {
            if (::flock(::fileno(m_file), LOCK_EX) == 0) {
                m_locked = true;
            } else {
                print(QStringLiteral("Warning: Could not acquire file lock: ") + systemError(errno));
            }
        }
    }
    ~FileGuard() { release(); }
    FileGuard(const FileGuard&) = delete;
    FileGuard& operator=(const FileGuard&) = delete;

    std::FILE* get() const { return m_file; }
    bool locked() const { return m_locked; }

    /// Flushes and closes; false when buffered bytes could not be written or synced.
    bool closeSynced()
    {
        if (!m_file) {
            return false;
        }
        bool ok = std::fflush(m_file) == 0 && ::fsync(::fileno(m_file)) == 0;
        release();
        return ok;
    }

private:
    void release()
    {
        if (!m_file) {
            return;
        }
        if (m_locked) {
            ::flock(::fileno(m_file), LOCK_UN);
            m_locked = false;
        }
        std::fclose(m_file);
        m_file = nullptr;
    }

    std::FILE* m_file = nullptr;
    bool m_locked = false;
};

std::FILE* openFile(const QString& path, const char* mode)
{
    return std::fopen(QFile::encodeName(path).constData(), mode);
}

void syncFolderOf(const QString& path)
{
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

/// Indexes loaded by searches, kept while their file is unchanged, so that a run of questions to
/// one brain reads its "index.faiss" once. Most recently used first; the least recently used go
/// when the budget is exceeded, but the one searched last always stays: it is the brain being
/// asked, and reading a large one again for each question costs far more than its search. A search holds its index
/// through a `shared_ptr`, so eviction never pulls an index from under a running search.
class LoadedIndexCache
{
public:
    struct Entry
    {
        QString path;
        FileVersion version;
        std::shared_ptr<const faiss::IndexFlatL2> index;
        qint64 bytes = 0;
    };

    std::shared_ptr<const faiss::IndexFlatL2> find(const QString& path, const FileVersion& version)
    {
        std::lock_guard lock(m_mutex);
        for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
            if (it->path == path) {
                if (!(it->version == version)) {
                    m_bytes -= it->bytes;
                    m_entries.erase(it);
                    return nullptr;
                }
                m_entries.splice(m_entries.begin(), m_entries, it);
                return m_entries.front().index;
            }
        }
        return nullptr;
    }

    /// The index last loaded from `path`, whichever version of the file it was read from.
    std::shared_ptr<const faiss::IndexFlatL2> latest(const QString& path)
    {
        std::lock_guard lock(m_mutex);
        for (const Entry& entry : m_entries) {
            if (entry.path == path) {
                return entry.index;
            }
        }
        return nullptr;
    }

    void store(const QString& path, const FileVersion& version, std::shared_ptr<const faiss::IndexFlatL2> index)
    {
        const qint64 bytes = qint64(index->ntotal) * index->d * qint64(sizeof(float));
        std::lock_guard lock(m_mutex);
        m_entries.remove_if([&](const Entry& entry) {
            if (entry.path == path) {
                m_bytes -= entry.bytes;
                return true;
            }
            return false;
        });
        m_entries.push_front(Entry { path, version, std::move(index), bytes });
        m_bytes += bytes;
        while (m_bytes > m_budget && m_entries.size() > 1) {
            m_bytes -= m_entries.back().bytes;
            m_entries.pop_back();
        }
    }

    void setBudget(qint64 bytes)
    {
        std::lock_guard lock(m_mutex);
        m_budget = bytes;
        while (m_bytes > m_budget && m_entries.size() > 1) {
            m_bytes -= m_entries.back().bytes;
            m_entries.pop_back();
        }
    }

    void clear()
    {
        std::lock_guard lock(m_mutex);
        m_entries.clear();
        m_bytes = 0;
    }

    std::atomic<qint64> loads { 0 };

private:
    std::mutex m_mutex;
    std::list<Entry> m_entries;
    qint64 m_bytes = 0;
    qint64 m_budget = ReadIndex::defaultCacheBudget;
};

LoadedIndexCache& loadedIndexes()
{
    static LoadedIndexCache cache;
    return cache;
}

/// The work a search does beside its scan, run once whichever way the search goes; what it throws
/// is kept for its caller, to be thrown once the search's threads ended.
class BesideWork
{
public:
    explicit BesideWork(const std::function<void()>& work)
        : m_work(work)
    { }
    BesideWork(const BesideWork&) = delete;
    BesideWork& operator=(const BesideWork&) = delete;
    ~BesideWork()
    {
        if (m_thread.joinable()) {
            m_thread.join();
        }
    }

    /// Whether it is still to be run or handed on.
    bool pending() const { return m_work && !m_claimed; }

    /// The work, for a thread the caller makes; nothing once it was handed on.
    std::function<void()> claim()
    {
        if (!pending()) {
            return {};
        }
        m_claimed = true;
        return [this] {
            try {
                m_work();
            } catch (...) {
                m_failure = std::current_exception();
            }
        };
    }

    /// Gives it back when the thread it was claimed for could not be made.
    void unclaim() { m_claimed = false; }

    /// Starts it on a thread of its own; false when no thread could be made.
    bool startThread()
    {
        if (!pending()) {
            return false;
        }
        std::function<void()> work = claim();
        try {
            m_thread = std::thread(std::move(work));
        } catch (const std::system_error&) {
            unclaim();
            return false;
        }
        return true;
    }

    /// Runs it here if nobody took it, waits for the thread that did, and throws what it threw.
    void finish()
    {
        if (pending()) {
            claim()();
        }
        if (m_thread.joinable()) {
            m_thread.join();
        }
        if (m_failure) {
            std::rethrow_exception(std::exchange(m_failure, nullptr));
        }
    }

private:
    const std::function<void()>& m_work;
    bool m_claimed = false;
    std::thread m_thread;
    std::exception_ptr m_failure;
};

} // namespace vectorindex_detail

using namespace vectorindex_detail;

void ReadIndex::setCacheBudget(qint64 bytes)
{
    loadedIndexes().setBudget(bytes);
}

void ReadIndex::dropLoadedIndexes()
{
    loadedIndexes().clear();
}

qint64 ReadIndex::cacheBudgetForMemory(qint64 totalMemoryBytes)
{
    return std::max(defaultCacheBudget, totalMemoryBytes / 4);
}

qint64 ReadIndex::fileLoads()
{
    return loadedIndexes().loads.load();
}

namespace {

#if defined(__x86_64__)
__attribute__((target("avx"))) void zeroUpperVectorHalves()
{
    __builtin_ia32_vzeroupper();
}
#endif

/// FAISS's scan of a brain is scalar SSE code: on a thread whose wide registers some earlier code
/// (the full-text question, a library's string routines) left with their upper halves in use, each
/// of its instructions waits on those halves, and the scan took about a third longer.
void leaveWideRegistersClean()
{
#if defined(__x86_64__)
    static const bool avx = __builtin_cpu_supports("avx");
    if (avx) {
        zeroUpperVectorHalves();
    }
#endif
}

struct Hit
{
    float distance;
    qint64 label;
};

/// The whole scan's order: by distance, equal distances by row.
bool nearer(const Hit& a, const Hit& b)
{
    return a.distance < b.distance || (a.distance == b.distance && a.label < b.label);
}

/// FAISS's answer for rows [first, first + count): its own scan of that range, labels made global
/// and added to `hits`.
bool searchRange(
    const float* vectors, qint64 first, qint64 count, int dimension, const float* query, int k, std::vector<Hit>& hits)
{
    std::vector<float> distances(static_cast<size_t>(k));
    std::vector<faiss::Index::idx_t> labels(static_cast<size_t>(k));
    try {
        faiss::knn_L2sqr(query, vectors + first * dimension, size_t(dimension), 1, size_t(count), size_t(k),
            distances.data(), labels.data());
    } catch (const std::exception&) {
        return false;
    }
    for (int i = 0; i < k; ++i) {
        if (labels[size_t(i)] >= 0) {
            hits.push_back(Hit { distances[size_t(i)], labels[size_t(i)] + first });
        }
    }
    return true;
}

/// One search's ranges, claimed one at a time by whichever of its threads is free. A thread that
/// the machine gives less time (another process, or the full-text question beside it) then takes
/// fewer ranges instead of holding up the answer with its fixed share.
struct RangeScan
{
    const float* vectors;
    qint64 count;
    int dimension;
    const float* query;
    int k;
    qint64 ranges;
    std::atomic<qint64> next { 0 };
    std::atomic<bool> failed { false };

    /// Claims and scans ranges until none is left; `hits` keeps this thread's best k of them.
    void work(std::vector<Hit>& hits)
    {
        leaveWideRegistersClean();
        for (qint64 range = next.fetch_add(1); range < ranges; range = next.fetch_add(1)) {
            const qint64 first = count * range / ranges;
            const qint64 last = count * (range + 1) / ranges;
            if (!searchRange(vectors, first, last - first, dimension, query, k, hits)) {
                failed = true;
                return;
            }
            // The best k of a thread's ranges hold every one of its rows that the whole scan's best
            // k can hold, whichever ranges it took.
            if (hits.size() >= size_t(2 * k)) {
                std::nth_element(hits.begin(), hits.begin() + (k - 1), hits.end(), nearer);
                hits.resize(size_t(k));
            }
        }
    }
};

/// Threads kept for the scans, one fewer than the cores the process may use when first asked. A
/// thread made for each question cost its maker about 30 µs before the scan could begin, faulted
/// its stack in again, and was often queued behind its maker until that one's share of the scan
/// was done, to be joined only then; a kept thread asleep on its own core wakes there at once.
/// One search at a time has them; a search that finds them taken makes threads of its own. They
/// end with the process, joined as its statics are destroyed, when no search runs any more.
class ScanThreads
{
public:
    static ScanThreads& shared()
    {
        static ScanThreads threads(usableCores() - 1);
        return threads;
    }

    ScanThreads(const ScanThreads&) = delete;
    ScanThreads& operator=(const ScanThreads&) = delete;

    ~ScanThreads()
    {
        m_stopping = true;
        m_start.release(std::ptrdiff_t(m_threads.size()));
        for (std::thread& thread : m_threads) {
            thread.join();
        }
    }

    /// While held, the kept threads work for this search alone.
    class Lease
    {
    public:
        explicit Lease(ScanThreads& threads)
            : m_threads(threads)
            , m_lock(threads.m_lending, std::try_to_lock)
        { }

        /// How many threads `run` may be given: none when another search has them.
        int available() const { return m_lock.owns_lock() ? int(m_threads.m_threads.size()) : 0; }

        /// Has `helpers` (at most `available()`) of the kept threads call `work(part)`, each with
        /// its own part from 1 on, while the caller does its own share; `finish` then waits for
        /// those that began and calls back the rest.
        void run(int helpers, const std::function<void(int)>& work)
        {
            m_threads.m_work = &work;
            m_threads.m_nextPart = 1;
            m_helpers = helpers;
            m_threads.m_start.release(helpers);
        }

        void finish()
        {
            // A thread that has not woken yet is not waited for: its part is taken back, and the
            // ranges it would have scanned went to the threads that ran.
            int calledBack = 0;
            while (calledBack < m_helpers && m_threads.m_start.try_acquire()) {
                ++calledBack;
            }
            for (int i = calledBack; i < m_helpers; ++i) {
                m_threads.m_ended.acquire();
            }
            m_helpers = 0;
        }

        ~Lease()
        {
            if (m_helpers > 0) {
                finish();
            }
        }

    private:
        ScanThreads& m_threads;
        std::unique_lock<std::mutex> m_lock;
        int m_helpers = 0;
    };

private:
    explicit ScanThreads(int count)
    {
        for (int i = 0; i < count; ++i) {
            try {
                m_threads.emplace_back([this] { serve(); });
            } catch (const std::system_error&) {
                break;
            }
        }
    }

    void serve()
    {
        for (;;) {
            m_start.acquire();
            if (m_stopping) {
                return;
            }
            const int part = m_nextPart.fetch_add(1);
            (*m_work)(part);
            m_ended.release();
        }
    }

    std::vector<std::thread> m_threads;
    std::mutex m_lending;
    std::counting_semaphore<> m_start { 0 };
    std::counting_semaphore<> m_ended { 0 };
    const std::function<void(int)>* m_work = nullptr;
    std::atomic<int> m_nextPart { 1 };
    std::atomic<bool> m_stopping { false };
};

} // namespace

namespace {

/// One search's scan, begun on other threads when it is made; the calling thread takes its share
/// in `finish`. Dropped unfinished, it stops its threads and answers nothing.
class FlatScan
{
public:
    FlatScan(const float* vectors, qint64 count, int dimension, const float* query, int k, int parts)
        : m_scan { vectors, count, dimension, query, k, 1 }
    {
        // Below this many rows per thread a thread costs more than the scan it takes over.
        constexpr qint64 minimumRows = 4096;
        // The rows a thread claims at a time: the most it can still be scanning once the others ran
        // out of ranges, about a third of a millisecond of 256-wide rows, against microseconds per
        // range.
        constexpr qint64 claimedRows = 1024;
        if (parts <= 0) {
            // Threads beyond the cores this process may use (a taskset, a container's quota) only
            // take turns with each other and with whatever runs beside the search.
            parts = usableCores();
        }
        // FAISS keeps the best k of a scan in a heap that prefers the lower row among equal
        // distances, so each range's best k, merged by (distance, row), is the whole scan's best k.
        // From this k on FAISS collects candidates another way, whose order among equal distances is
        // its own: those searches run as one scan, as FAISS runs them.
        const bool oneScan = k >= faiss::distance_compute_min_k_reservoir;
        if (oneScan) {
            parts = 1;
        }
        parts = int(std::clamp<qint64>(count / minimumRows, 1, parts));
        m_scan.ranges = oneScan ? 1 : std::max<qint64>(parts, (count + claimedRows - 1) / claimedRows);
        m_found.resize(size_t(parts));
        if (parts > 1) {
            m_keptThreads.emplace(ScanThreads::shared());
        }
        const int keptHelpers = m_keptThreads ? std::min(parts - 1, m_keptThreads->available()) : 0;
        if (keptHelpers > 0) {
            m_keptThreads->run(keptHelpers, m_scanPart);
        }
        m_threads.reserve(size_t(parts - 1 - keptHelpers));
        try {
            for (int part = 1 + keptHelpers; part < parts; ++part) {
                m_threads.emplace_back([this, part] { m_scanPart(part); });
            }
        } catch (const std::system_error&) {
            // No thread to spare: the ranges are claimed by the threads there are.
        }
        m_othersScan = keptHelpers > 0 || !m_threads.empty();
    }

    FlatScan(const FlatScan&) = delete;
    FlatScan& operator=(const FlatScan&) = delete;

    ~FlatScan()
    {
        // Left unfinished: no range is claimed any more, and the threads are waited for.
        m_scan.next = m_scan.ranges;
        endThreads();
    }

    /// The calling thread's share, the work beside done first when other threads scan meanwhile,
    /// and the merged answer once every thread ended.
    SearchResult finish(BesideWork& besideWork)
    {
        if (besideWork.pending() && m_othersScan) {
            // The work beside goes to the calling thread, the one thread sure to be running: a
            // thread just made may wait for a core until the scan ends (the scheduler often queues
            // it behind its maker), and the work beside it then came after the scan instead of
            // with it. The ranges go to whichever threads run meanwhile.
            besideWork.claim()();
        } else if (besideWork.pending() && usableCores() > 1) {
            // A search on one range still has the work beside it done at the same time, where the
            // process has another core for it.
            besideWork.startThread();
        }
        m_scan.work(m_found[0]);
        endThreads();
        besideWork.finish();
        SearchResult result;
        if (m_scan.failed) {
            return result;
        }
        const int k = m_scan.k;
        std::vector<Hit> merged;
        for (const auto& hits : m_found) {
            merged.insert(merged.end(), hits.begin(), hits.end());
        }
        const size_t kept = std::min(merged.size(), size_t(k));
        std::partial_sort(merged.begin(), merged.begin() + qsizetype(kept), merged.end(), nearer);
        result.labels.reserve(k);
        result.distances.reserve(k);
        for (size_t i = 0; i < kept; ++i) {
            result.labels.append(merged[i].label);
            result.distances.append(merged[i].distance);
        }
        // Places no row filled: FAISS leaves -1 there, with its "no distance" value, which for a
        // single nearest row is infinity and otherwise the largest float.
        const float none = k == 1 ? HUGE_VALF : std::numeric_limits<float>::max();
        for (int i = int(kept); i < k; ++i) {
            result.labels.append(-1);
            result.distances.append(none);
        }
        return result;
    }

private:
    void endThreads()
    {
        if (m_keptThreads) {
            m_keptThreads->finish();
        }
        for (std::thread& thread : m_threads) {
            if (thread.joinable()) {
                thread.join();
            }
        }
    }

    RangeScan m_scan;
    std::vector<std::vector<Hit>> m_found;
    const std::function<void(int)> m_scanPart = [this](int part) {
        m_scan.work(m_found[size_t(part)]);
    };
    std::optional<ScanThreads::Lease> m_keptThreads;
    std::vector<std::thread> m_threads;
    bool m_othersScan = false;
};

} // namespace

SearchResult searchFlatL2(const float* vectors, qint64 count, int dimension, const float* query, int k, int parts,
    const std::function<void()>& beside)
{
    BesideWork besideWork(beside);
    if (k < 1 || dimension < 1 || count < 0) {
        besideWork.finish();
        return {};
    }
    FlatScan scan(vectors, count, dimension, query, k, parts);
    return scan.finish(besideWork);
}

namespace vectorindex_detail {

SearchResult searchIndexBeside(const QString& path, const QList<float>& query, int k, int threads, BesideWork& beside,
    const std::function<void()>& first)
{
    SearchResult result;
    if (k < 1 && k != ReadIndex::allRows) {
        if (first) {
            first();
        }
        return result;
    }
    // The index last loaded from this path is, but for a save meanwhile, the one on disk: its scan
    // begins on the other threads while this one does what must come before the file is opened,
    // and is kept only if the file opened then is still that index.
    std::shared_ptr<const faiss::IndexFlatL2> early;
    std::optional<FlatScan> earlyScan;
    if (first) {
        early = k != ReadIndex::allRows && usableCores() > 1 ? loadedIndexes().latest(path) : nullptr;
        if (early && query.size() == early->d) {
            earlyScan.emplace(early->get_xb(), qint64(early->ntotal), int(early->d), query.constData(), k, threads);
        }
        first();
    }
    FileGuard file(openFile(path, "rb"), false);
    print(QStringLiteral("PATH:"), LoggedPath(path));
    if (!file.get()) {
        print("Could not open file index.faiss for reading");
        return result;
    }
    // The version is taken from the file this search opened, so a cached index is only ever used
    // for exactly the bytes that are on disk now.
    const std::optional<FileVersion> version = FileVersion::of(file.get());
    std::shared_ptr<const faiss::IndexFlatL2> index = version ? loadedIndexes().find(path, *version) : nullptr;
    if (!index) {
        // Reading the file takes far longer than the scan: the work beside it need not wait.
        if (usableCores() > 1) {
            beside.startThread();
        }
        std::unique_ptr<faiss::IndexFlatL2> loaded;
        try {
            loaded = FlatIndexFile::load(file.get());
        } catch (const std::exception&) {
            loaded.reset();
        }
        ++loadedIndexes().loads;
        if (!loaded) {
            print("Could not read index from file index.faiss");
            return result;
        }
        index = std::move(loaded);
        if (version) {
            loadedIndexes().store(path, *version, index);
        }
    }
    if (query.size() != index->d) {
        print(QStringLiteral("Query vector size does not match index dimensionality index: %1 => %2")
                  .arg(index->d)
                  .arg(query.size()));
        return result;
    }
    if (earlyScan && index == early) {
        result = earlyScan->finish(beside);
        result.rowCount = qint64(index->ntotal);
        return result;
    }
    earlyScan.reset();
    if (k == ReadIndex::allRows) {
        k = int(std::max<qint64>(1, std::min<qint64>(index->ntotal, std::numeric_limits<int>::max())));
    }
    const std::function<void()> besideScan = beside.claim();
    result = searchFlatL2(
        index->get_xb(), qint64(index->ntotal), int(index->d), query.constData(), k, threads, besideScan);
    result.rowCount = qint64(index->ntotal);
    return result;
}

} // namespace vectorindex_detail

SearchResult ReadIndex::searchIndex(const QString& path, const QList<float>& query, int k, int threads,
    const std::function<void()>& beside, const std::function<void()>& first)
{
    BesideWork besideWork(beside);
    SearchResult result = searchIndexBeside(path, query, k, threads, besideWork, first);
    besideWork.finish();
    return result;
}

std::optional<IndexFileInfo> ReadIndex::inspect(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    // Only the fields that say how big the file must be are read.
    const QByteArray head = file.read(16);
    return FlatIndexFile::info(head.constData(), head.size(), file.size());
}

namespace {

AppError writeVectorError(WriteVectorError code, QString message)
{
    return AppError(writeVectorErrorDomain, int(code), std::move(message));
}

const QString closedText = QStringLiteral("WriteVector is closed or not initialized");

/// Loads the file or, when there is none, starts an empty index. Fails rather than starting empty
/// over a file that exists but cannot be read: a later write would destroy every stored vector
/// while the chunk store still lists their chunks.
Result<void> openCore(detail::WriteVectorCore& core, const WriteVectorWrapper::OpenOptions& options)
{
    const int attempts = std::max(1, options.attempts);
    for (int attempt = 1; attempt <= attempts; ++attempt) {
        std::FILE* raw = openFile(core.path, "rb");
        if (!raw && errno == ENOENT) {
            print(QStringLiteral("Index file does not exist. Creating new index with dimension ")
                + QString::number(core.dimension));
            core.added = std::make_unique<VectorBlocks>(core.dimension);
            return {};
        }
        if (!raw) {
            print(QStringLiteral("Attempt %1: Failed to open file: ").arg(attempt) + systemError(errno));
        } else {
            FileGuard file(raw, true);
            if (!file.locked() && attempt < attempts) {
                print(QStringLiteral("Attempt %1: Could not acquire lock, retrying...").arg(attempt));
                QThread::msleep(quint64(options.retryDelay.count()));
                continue;
            }
            print(QStringLiteral("Attempt %1: Loading existing index").arg(attempt));
            const int requested = core.dimension;
            bool loaded = false;
            try {
                loaded = core.load(file.get());
            } catch (const std::exception& e) {
                print(QStringLiteral("Attempt %1 failed: ").arg(attempt) + QString::fromUtf8(e.what()));
            }
            if (loaded) {
                if (core.dimension != requested) {
                    print(QStringLiteral("Warning: Loaded index dimension (%1) differs from requested (%2)")
                              .arg(core.dimension)
                              .arg(requested));
                }
                return {};
            }
            core.dimension = requested;
        }
        if (attempt < attempts) {
            print(QStringLiteral("Retrying in %1ms...").arg(options.retryDelay.count()));
            QThread::msleep(quint64(options.retryDelay.count()));
        }
    }
    print(QStringLiteral("Failed to initialize index after %1 attempts.").arg(attempts));
    return writeVectorError(WriteVectorError::Unreadable,
        QStringLiteral("The vector index file could not be read; the brain needs to be indexed again."));
}

/// Replaces NaN and infinite components by 0, as stored vectors may hold neither.
void sanitize(float* values, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        if (!std::isfinite(values[i])) {
            values[i] = 0;
        }
    }
}

} // namespace

Result<std::shared_ptr<WriteVectorWrapper>> WriteVectorWrapper::open(const QString& path, int dimension)
{
    return open(path, dimension, OpenOptions());
}

Result<std::shared_ptr<WriteVectorWrapper>> WriteVectorWrapper::open(
    const QString& path, int dimension, OpenOptions options)
{
    try {
        auto core = std::make_shared<detail::WriteVectorCore>(path, dimension);
        Result<void> opened = openCore(*core, options);
        if (!opened) {
            return opened.error();
        }
        return std::shared_ptr<WriteVectorWrapper>(new WriteVectorWrapper(path, std::move(core)));
    } catch (const std::exception& e) {
        return writeVectorError(WriteVectorError::CreateFailed, QString::fromUtf8(e.what()));
    } catch (...) {
        return writeVectorError(WriteVectorError::CreateUnknown, QStringLiteral("Unknown error creating WriteVector"));
    }
}

WriteVectorWrapper::WriteVectorWrapper(QString path, std::shared_ptr<detail::WriteVectorCore> core)
    : m_path(std::move(path))
    , m_handle(std::move(core))
{ }

WriteVectorWrapper::~WriteVectorWrapper() = default;

std::shared_ptr<detail::WriteVectorCore> WriteVectorWrapper::handle() const
{
    std::lock_guard lock(m_mutex);
    return m_handle;
}

void WriteVectorWrapper::close()
{
    std::lock_guard lock(m_mutex);
    m_handle.reset();
}

bool WriteVectorWrapper::isClosed() const
{
    return !handle();
}

int WriteVectorWrapper::getDimension() const
{
    auto core = handle();
    return core ? core->dimension : -1;
}

qint64 WriteVectorWrapper::count() const
{
    auto core = handle();
    return core && core->added ? core->count() : -1;
}

std::optional<QString> WriteVectorWrapper::contentDigest() const
{
    auto core = handle();
    if (!core || !core->added) {
        return std::nullopt;
    }
    return core->digest();
}

std::optional<QList<float>> WriteVectorWrapper::vectorAt(qint64 row) const
{
    auto core = handle();
    if (!core || !core->added || row < 0 || row >= core->count()) {
        return std::nullopt;
    }
    QList<float> values(core->dimension);
    if (!core->rowAt(row, values.data())) {
        return std::nullopt;
    }
    return values;
}

Result<void> WriteVectorWrapper::addVector(const QList<float>& vector)
{
    return addVectors({ vector });
}

Result<void> WriteVectorWrapper::addVectors(const std::vector<QList<float>>& vectors)
{
    auto core = handle();
    if (!core) {
        return writeVectorError(WriteVectorError::AddClosed, closedText);
    }
    try {
        const size_t dimension = size_t(core->dimension);
        for (const QList<float>& vector : vectors) {
            if (size_t(vector.size()) != dimension) {
                return writeVectorError(WriteVectorError::DimensionMismatch,
                    QStringLiteral("Dimension mismatch: got %1, want %2").arg(vector.size()).arg(core->dimension));
            }
        }
        if (vectors.empty()) {
            return {};
        }
        std::vector<float> flat;
        flat.reserve(vectors.size() * dimension);
        for (const QList<float>& vector : vectors) {
            flat.insert(flat.end(), vector.begin(), vector.end());
        }
        sanitize(flat.data(), flat.size());
        print(QStringLiteral("Adding %1 vectors of dimension %2").arg(vectors.size()).arg(dimension));
        core->added->append(flat.data(), qint64(vectors.size()));
        print(QStringLiteral("Index size after addition: %1").arg(core->count()));
        return {};
    } catch (const std::exception& e) {
        print(QStringLiteral("Error adding vector: ") + QString::fromUtf8(e.what()));
        return writeVectorError(WriteVectorError::AddFailed, QString::fromUtf8(e.what()));
    }
}

Result<qint64> WriteVectorWrapper::deleteVector(const QList<qint64>& rows)
{
    auto core = handle();
    if (!core) {
        return writeVectorError(WriteVectorError::DeleteClosed, closedText);
    }
    if (rows.isEmpty()) {
        return qint64(0);
    }
    try {
        print(QStringLiteral("Deleting %1 vectors from index").arg(rows.size()));
        std::vector<qint64> removing;
        removing.reserve(size_t(rows.size()));
        for (qint64 row : rows) {
            if (row >= 0 && row < core->count()) {
                removing.push_back(row);
            }
        }
        std::sort(removing.begin(), removing.end());
        removing.erase(std::unique(removing.begin(), removing.end()), removing.end());
        core->remove(removing);
        const qint64 removed = qint64(removing.size());
        print(QStringLiteral("Removed %1 vectors. Index size now: %2").arg(removed).arg(core->count()));
        return removed;
    } catch (const std::exception& e) {
        print(QStringLiteral("Error deleting vectors: ") + QString::fromUtf8(e.what()));
        return writeVectorError(WriteVectorError::DeleteFailed, QString::fromUtf8(e.what()));
    }
}

Result<void> WriteVectorWrapper::writeIndexToFile()
{
    auto core = handle();
    if (!core) {
        return writeVectorError(WriteVectorError::WriteClosed, closedText);
    }
    return writeIndexToFile(core->path);
}

Result<void> WriteVectorWrapper::writeIndexToFile(const QString& path)
{
    auto core = handle();
    if (!core) {
        return writeVectorError(WriteVectorError::WriteClosed, closedText);
    }
    // The rows saved before are copied from the file they were saved in: bytes another program
    // wrote into it since are not this index's, and saving them would pass them off as its rows.
    if (!core->saved.unchanged()) {
        const QString message = QStringLiteral(
            "The vector index file was changed by another program; the brain needs to be indexed again.");
        print(message);
        return writeVectorError(WriteVectorError::WriteFailed, message);
    }
    const QString tempPath = path + QStringLiteral(".tmp");
    const QByteArray tempName = QFile::encodeName(tempPath);
    auto fail = [&](const QString& message) {
        std::remove(tempName.constData());
        print(message);
        return writeVectorError(WriteVectorError::WriteFailed, message);
    };
    std::FILE* raw = openFile(tempPath, "wb");
    if (!raw) {
        const QString message
            = QStringLiteral("Could not create temp file: ") + tempPath + QStringLiteral(" - ") + systemError(errno);
        print(message);
        return writeVectorError(WriteVectorError::WriteFailed, message);
    }
    // Opened before the rename, so that it reads the bytes written here whatever is renamed over
    // the path later.
    int written = -1;
    try {
        FileGuard file(raw, true);
        if (!core->writeTo(::fileno(file.get()))) {
            return fail(QStringLiteral("Error writing index to file: ") + systemError(errno));
        }
        // Without the flush to disk a crash soon after the rename could leave an empty file where
        // the index was.
        if (!file.closeSynced()) {
            return fail(QStringLiteral("Error writing index to file: ") + systemError(errno));
        }
        written = ::open(tempName.constData(), O_RDONLY | O_CLOEXEC);
    } catch (const std::exception& e) {
        return fail(QStringLiteral("Error writing index to file: ") + QString::fromUtf8(e.what()));
    }
    if (std::rename(tempName.constData(), QFile::encodeName(path).constData()) != 0) {
        if (written >= 0) {
            ::close(written);
        }
        return fail(QStringLiteral("Error renaming temp file: ") + systemError(errno));
    }
    if (written >= 0) {
        core->settleInto(written);
    }
    syncFolderOf(path);
    print(QStringLiteral("Index successfully written to its file"));
    return {};
}

Result<bool> WriteVectorWrapper::stageAppend(const QString& tailPath)
{
    auto core = handle();
    if (!core) {
        return writeVectorError(WriteVectorError::WriteClosed, closedText);
    }
    const std::optional<FileTail::Placement> placement = core->appendPlacement(core->path);
    if (!placement) {
        return false;
    }
    Result<void> staged = FileTail::stage(tailPath, core->path, *placement, [&](QIODevice& device) -> Result<void> {
        errno = 0;
        if (!core->writeAddedTo(device)) {
            return AppError(fileErrorDomain, int(FileError::WriteFailed), writeFailureReason(device));
        }
        return {};
    });
    // Setting room aside for the rows stamps the file as changed; its bytes are what they were.
    core->saved.keepAfterOwnChange();
    if (!staged) {
        print(QStringLiteral("Error writing index to file: ") + staged.error().message());
        return staged.error();
    }
    return true;
}

Result<void> WriteVectorWrapper::settleAppended()
{
    auto core = handle();
    if (!core) {
        return writeVectorError(WriteVectorError::WriteClosed, closedText);
    }
    const int written = ::open(QFile::encodeName(core->path).constData(), O_RDONLY | O_CLOEXEC);
    if (written < 0) {
        return writeVectorError(
            WriteVectorError::WriteFailed, QStringLiteral("Error reading index file: ") + systemError(errno));
    }
    core->settleInto(written);
    return {};
}

} // namespace corvane
