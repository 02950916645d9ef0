#include "brain/indexing/FilePreviews.h"

#include "foundation/DebugLog.h"
#include "foundation/MainThread.h"

#include <QHash>
#include <QMetaObject>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <list>
#include <mutex>
#include <vector>

namespace corvane {

namespace {
/// Pictures written together once a run's rows are saved.
constexpr qsizetype previewsWrittenTogether = 24;

qsizetype bytesOf(const QList<FilePreviews::Picture>& pictures)
{
    qsizetype bytes = 0;
    for (const FilePreviews::Picture& picture : pictures) {
        bytes += picture.png.size();
    }
    return bytes;
}
} // namespace

struct FilePreviews::Run::State
{
    std::weak_ptr<Core> core;
    QString brainId;
    CancelToken cancelled;
    /// Set on the owner's thread; read by the worker as it takes files.
    std::atomic<bool> saved { false };
    std::atomic<bool> dropped { false };
    /// Pictures drawn before the run's rows were saved, and how many files they stand for (a file
    /// without a picture counts too). The owner's thread only.
    QList<Picture> held;
    int heldFiles = 0;

    bool ended() const { return dropped.load() || cancelled.isCancelled(); }
};

struct FilePreviews::Core
{
    struct Job
    {
        std::shared_ptr<Run::State> run;
        QUuid key;
        QString path;
    };

    /// A group being drawn: what stops it, and the runs it draws for.
    struct Drawing
    {
        CancelToken stop;
        std::vector<std::shared_ptr<Run::State>> runs;
    };

    Core(int atOnce, int workers, qsizetype heldBytes)
        : atOnce(std::max(1, atOnce))
        , workers(std::max(1, workers))
        , heldBytes(std::max<qsizetype>(1, heldBytes))
    { }

    const int atOnce;
    const int workers;
    const qsizetype heldBytes;
    std::mutex mutex;
    std::condition_variable wake;
    /// Everything below is guarded by `mutex`.
    std::deque<Job> queue;
    int pending = 0;
    /// The bytes of the pictures drawn and neither written nor let go of yet.
    qsizetype unwritten = 0;
    bool ending = false;
    /// Null once the owner is gone: nothing is posted to it any more.
    FilePreviews* owner = nullptr;
    /// The groups under way, one per busy worker.
    std::list<Drawing> drawing;

    /// Runs `fn` on the owner's thread, unless the owner is gone. Called under `mutex`. The hand-over
    /// orders what this thread wrote into `fn` before the owner's thread reads it.
    template<typename Fn> void post(Fn fn) { postToThreadOf(owner, std::move(fn)); }
};

FilePreviews::Run::Run(std::shared_ptr<State> state)
    : m_state(std::move(state))
{ }

void FilePreviews::Run::add(QUuid key, QString path)
{
    const std::shared_ptr<Core> core = m_state->core.lock();
    if (!core || m_state->ended()) {
        return;
    }
    {
        std::lock_guard lock(core->mutex);
        if (core->ending) {
            return;
        }
        core->queue.push_back({ m_state, key, std::move(path) });
        ++core->pending;
    }
    core->wake.notify_one();
}

void FilePreviews::Run::saved()
{
    const std::shared_ptr<Core> core = m_state->core.lock();
    if (!core) {
        return;
    }
    std::lock_guard lock(core->mutex);
    core->post([state = m_state, owner = core->owner] {
        if (state->ended()) {
            owner->discardHeld(state);
            return;
        }
        if (state->saved.exchange(true)) {
            return;
        }
        // What waited for the save goes out a group at a time, so the window redraws between
        // groups rather than once for a whole folder's pictures.
        const int files = std::exchange(state->heldFiles, 0);
        const QList<Picture> held = std::exchange(state->held, {});
        const int groups = std::max<int>(1, int((held.size() + previewsWrittenTogether - 1) / previewsWrittenTogether));
        for (int group = 0; group < groups; ++group) {
            QList<Picture> slice = held.mid(qsizetype(group) * previewsWrittenTogether, previewsWrittenTogether);
            const int counted = group == groups - 1 ? files : 0;
            QMetaObject::invokeMethod(
                owner,
                [owner, state, slice = std::move(slice), counted]() mutable {
                    owner->write(state, std::move(slice));
                    owner->deliver(state, {}, counted);
                },
                Qt::QueuedConnection);
        }
    });
}

void FilePreviews::Run::drop()
{
    const std::shared_ptr<Core> core = m_state->core.lock();
    if (!core) {
        return;
    }
    std::lock_guard lock(core->mutex);
    m_state->dropped = true;
    // A group under way is stopped when no run it draws for is left.
    for (Core::Drawing& drawing : core->drawing) {
        if (std::all_of(drawing.runs.cbegin(), drawing.runs.cend(),
                [](const std::shared_ptr<State>& run) { return run->ended(); })) {
            drawing.stop.cancel();
        }
    }
    core->post([state = m_state, owner = core->owner] {
        const int files = std::exchange(state->heldFiles, 0);
        owner->discardHeld(state);
        owner->deliver(state, {}, files);
    });
}

FilePreviews::FilePreviews(Drawer drawer, Writer writer, int atOnce, int workers, qsizetype heldBytes)
    : m_drawer(std::move(drawer))
    , m_writer(std::move(writer))
    , m_core(std::make_shared<Core>(atOnce, workers, heldBytes))
{
    m_core->owner = this;
    for (int worker = 0; worker < m_core->workers; ++worker) {
        m_workers.emplace_back([this] { work(); });
    }
}

FilePreviews::~FilePreviews()
{
    {
        std::lock_guard lock(m_core->mutex);
        m_core->ending = true;
        m_core->owner = nullptr;
        for (Core::Drawing& drawing : m_core->drawing) {
            drawing.stop.cancel();
        }
        m_core->queue.clear();
    }
    m_core->wake.notify_all();
    for (std::thread& worker : m_workers) {
        worker.join();
    }
}

std::shared_ptr<FilePreviews::Run> FilePreviews::begin(QString brainId, CancelToken cancelled)
{
    auto state = std::make_shared<Run::State>();
    state->core = m_core;
    state->brainId = std::move(brainId);
    state->cancelled = cancelled;
    auto run = std::shared_ptr<Run>(new Run(state));
    // A run stopped by the user takes its pictures with it.
    cancelled.onCancel(this, [weak = std::weak_ptr<Run::State>(state)] {
        if (std::shared_ptr<Run::State> held = weak.lock()) {
            Run(held).drop();
        }
    });
    return run;
}

int FilePreviews::pending() const
{
    std::lock_guard lock(m_core->mutex);
    return m_core->pending;
}

void FilePreviews::work()
{
    const std::shared_ptr<Core> core = m_core;
    while (true) {
        std::vector<Core::Job> group;
        CancelToken stop;
        std::list<Core::Drawing>::iterator drawing;
        {
            std::unique_lock lock(core->mutex);
            core->wake.wait(
                lock, [&core] { return core->ending || (!core->queue.empty() && core->unwritten < core->heldBytes); });
            if (core->ending) {
                return;
            }
            QHash<Run::State*, std::pair<std::shared_ptr<Run::State>, int>> skipped;
            // A share of what waits, so that a short queue is spread over the workers too rather
            // than drawn by one while the others sleep.
            const int share = int((core->queue.size() + core->workers - 1) / core->workers);
            const int taken = std::clamp(share, 1, core->atOnce);
            while (!core->queue.empty() && int(group.size()) < taken) {
                Core::Job job = std::move(core->queue.front());
                core->queue.pop_front();
                if (job.run->ended()) {
                    auto& entry = skipped[job.run.get()];
                    entry.first = job.run;
                    ++entry.second;
                    continue;
                }
                group.push_back(std::move(job));
            }
            for (const auto& [run, files] : std::as_const(skipped)) {
                core->post([this, run = run, files = files] { deliver(run, {}, files); });
            }
            if (group.empty()) {
                continue;
            }
            drawing = core->drawing.insert(core->drawing.end(), { stop, {} });
            for (const Core::Job& job : group) {
                drawing->runs.push_back(job.run);
            }
        }
        QStringList paths;
        for (const Core::Job& job : group) {
            paths.append(job.path);
        }
        QHash<QString, QByteArray> drawn;
        try {
            drawn = m_drawer ? m_drawer(paths, stop) : QHash<QString, QByteArray>();
        } catch (...) {
            // The group has no pictures; its files are indexed all the same, and the rest go on.
            print("Previews: a group could not be drawn");
        }
        std::lock_guard lock(core->mutex);
        core->drawing.erase(drawing);
        // Handed back run by run, in the order the files came.
        std::vector<std::shared_ptr<Run::State>> runs;
        QHash<Run::State*, std::pair<QList<Picture>, int>> byRun;
        for (const Core::Job& job : group) {
            auto entry = byRun.find(job.run.get());
            if (entry == byRun.end()) {
                entry = byRun.insert(job.run.get(), {});
                runs.push_back(job.run);
            }
            ++entry->second;
            if (const auto found = drawn.constFind(job.path); found != drawn.cend() && !found->isEmpty()) {
                entry->first.append({ job.key, job.path, *found });
                core->unwritten += found->size();
            }
        }
        for (const std::shared_ptr<Run::State>& run : runs) {
            auto [pictures, files] = byRun.value(run.get());
            core->post([this, run, pictures = std::move(pictures), files = files]() mutable {
                deliver(run, std::move(pictures), files);
            });
        }
    }
}

void FilePreviews::deliver(const std::shared_ptr<Run::State>& run, QList<Picture> pictures, int handled)
{
    if (!run->ended()) {
        if (run->saved.load()) {
            write(run, std::move(pictures));
        } else {
            // The rows are not in the store yet: the pictures wait for them.
            run->held.append(std::move(pictures));
            run->heldFiles += handled;
            return;
        }
    } else {
        release(bytesOf(pictures));
    }
    bool nowSettled = false;
    {
        std::lock_guard lock(m_core->mutex);
        m_core->pending = std::max(0, m_core->pending - handled);
        nowSettled = handled > 0 && m_core->pending == 0;
    }
    if (nowSettled) {
        Q_EMIT settled();
    }
}

void FilePreviews::write(const std::shared_ptr<Run::State>& run, QList<Picture> pictures)
{
    if (!pictures.isEmpty() && m_writer) {
        m_writer(run->brainId, pictures);
    }
    release(bytesOf(pictures));
}

void FilePreviews::discardHeld(const std::shared_ptr<Run::State>& run)
{
    release(bytesOf(std::exchange(run->held, {})));
}

void FilePreviews::release(qsizetype bytes)
{
    if (bytes <= 0) {
        return;
    }
    bool drawAgain = false;
    {
        std::lock_guard lock(m_core->mutex);
        drawAgain = m_core->unwritten >= m_core->heldBytes;
        m_core->unwritten = std::max<qsizetype>(0, m_core->unwritten - bytes);
        drawAgain = drawAgain && m_core->unwritten < m_core->heldBytes;
    }
    if (drawAgain) {
        m_core->wake.notify_all();
    }
}

} // namespace corvane
