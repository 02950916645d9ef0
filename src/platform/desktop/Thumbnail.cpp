#include "platform/desktop/Thumbnail.h"

#include "foundation/DebugLog.h"
#include "platform/desktop/PdfLibrary.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QMimeDatabase>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>

#include <poppler-qt6.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <sched.h>
#include <unistd.h>
#include <vector>

namespace corvane {

namespace thumbnail_detail {

QSize fittedSize(QSize size, QSize box)
{
    if (size.width() <= box.width() && size.height() <= box.height()) {
        return size;
    }
    return size.scaled(box, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}

bool looksLikePdf(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return false;
    }
    // Readers accept a header anywhere in the first kilobyte; so do we.
    return file.read(1024).contains("%PDF-");
}

QImage pdfFirstPage(const QString& path, QSize box)
{
    preparePdfLibrary();
    std::unique_ptr<Poppler::Document> document = Poppler::Document::load(path);
    if (!document || document->isLocked() || document->numPages() < 1) {
        return {};
    }
    std::unique_ptr<Poppler::Page> page = document->page(0);
    if (!page) {
        return {};
    }
    const QSizeF points = page->pageSizeF();
    if (points.width() <= 0 || points.height() <= 0) {
        return {};
    }
    document->setRenderHint(Poppler::Document::Antialiasing);
    document->setRenderHint(Poppler::Document::TextAntialiasing);
    // Page sizes are in points (1/72 inch): the resolution that makes the page fill the box.
    const double scale = std::min(box.width() / points.width(), box.height() / points.height());
    const double dpi = 72.0 * scale;
    QImage image = page->renderToImage(dpi, dpi);
    if (image.isNull()) {
        return {};
    }
    // Rounding of the page size can leave a pixel over the box.
    if (image.width() > box.width() || image.height() > box.height()) {
        image = image.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    return image;
}

bool isOfficeDocument(const QString& path)
{
    static const QStringList suffixes { QStringLiteral("docx"), QStringLiteral("doc"), QStringLiteral("odt"),
        QStringLiteral("rtf"), QStringLiteral("pptx"), QStringLiteral("ppt"), QStringLiteral("odp"),
        QStringLiteral("xlsx"), QStringLiteral("xls"), QStringLiteral("ods") };
    return suffixes.contains(QFileInfo(path).suffix().toLower());
}

bool isImageSuffix(const QString& suffix)
{
    static const QList<QByteArray> formats = QImageReader::supportedImageFormats();
    return formats.contains(suffix.toUtf8());
}

bool isTextByName(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix.isEmpty() || suffix == u"pdf" || isImageSuffix(suffix) || isOfficeDocument(path)) {
        return false;
    }
    static const QMimeDatabase types;
    return types.mimeTypeForFile(QFileInfo(path).fileName(), QMimeDatabase::MatchExtension)
        .inherits(QStringLiteral("text/plain"));
}

// What one start of the office suite takes while it draws a group of documents, with room to
// spare: more starts than the free memory holds would push the user's own work out.
constexpr qint64 memoryPerConversion = qint64(320) << 20;

/// The memory the kernel could hand out now without swapping, or -1 when it does not say.
qint64 availableMemory()
{
    QFile meminfo(QStringLiteral("/proc/meminfo"));
    if (!meminfo.open(QIODevice::ReadOnly)) {
        return -1;
    }
    while (!meminfo.atEnd()) {
        const QByteArray line = meminfo.readLine();
        if (line.startsWith("MemAvailable:")) {
            const QList<QByteArray> fields = line.simplified().split(' ');
            bool read = false;
            const qint64 kib = fields.size() >= 2 ? fields.at(1).toLongLong(&read) : 0;
            return read ? kib * 1024 : -1;
        }
    }
    return -1;
}

} // namespace thumbnail_detail

ThumbnailGenerator::~ThumbnailGenerator() = default;

QHash<QString, QImage> ThumbnailGenerator::thumbnails(const QStringList& paths, QSize box, CancelToken stop)
{
    QHash<QString, QImage> pictures;
    for (const QString& path : paths) {
        if (stop.isCancelled()) {
            break;
        }
        if (QImage image = thumbnail(path, box); !image.isNull()) {
            pictures.insert(path, std::move(image));
        }
    }
    return pictures;
}

struct ImageFileThumbnails::Profiles
{
    explicit Profiles(int limit)
        : limit(std::max(1, limit))
    { }

    /// A profile lent to one conversion, handed back when it ends.
    class Lease
    {
    public:
        Lease(Profiles& owner, std::unique_ptr<QTemporaryDir> folder)
            : m_owner(owner)
            , m_folder(std::move(folder))
        { }
        ~Lease()
        {
            {
                std::lock_guard lock(m_owner.mutex);
                m_owner.idle.push_back(std::move(m_folder));
            }
            m_owner.returned.notify_one();
        }
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        const QTemporaryDir& folder() const { return *m_folder; }

    private:
        Profiles& m_owner;
        std::unique_ptr<QTemporaryDir> m_folder;
    };

    /// Waits while `limit` conversions run; one more start then reuses an idle profile, or makes one.
    std::unique_ptr<Lease> lend()
    {
        std::unique_lock lock(mutex);
        returned.wait(lock, [this] { return !idle.empty() || made < limit; });
        std::unique_ptr<QTemporaryDir> folder;
        if (!idle.empty()) {
            folder = std::move(idle.back());
            idle.pop_back();
        } else {
            folder = std::make_unique<QTemporaryDir>();
            ++made;
        }
        return std::make_unique<Lease>(*this, std::move(folder));
    }

    const int limit;
    std::mutex mutex;
    std::condition_variable returned;
    std::vector<std::unique_ptr<QTemporaryDir>> idle;
    int made = 0;
};

ImageFileThumbnails::ImageFileThumbnails(QString officeSuite, std::chrono::milliseconds officeTimeout, int conversions)
    : m_officeSuite(std::move(officeSuite))
    , m_officeTimeout(officeTimeout)
    , m_profiles(std::make_unique<Profiles>(conversions))
{ }

int ImageFileThumbnails::conversionsTheMachineCarries()
{
    // The cores this process may run on, not the machine's: a program held to one core that
    // started a suite per core would have them all wait for each other.
    int cores = std::max(1, QThread::idealThreadCount());
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (::sched_getaffinity(0, sizeof(allowed), &allowed) == 0) {
        cores = std::max(1, CPU_COUNT(&allowed));
    }
    const qint64 memory = thumbnail_detail::availableMemory();
    if (memory < 0) {
        return cores;
    }
    return int(std::clamp<qint64>(memory / thumbnail_detail::memoryPerConversion, 1, cores));
}

ImageFileThumbnails::~ImageFileThumbnails() = default;

QString ImageFileThumbnails::installedOfficeSuite()
{
    for (const QString& name : { QStringLiteral("soffice"), QStringLiteral("libreoffice") }) {
        if (const QString found = QStandardPaths::findExecutable(name); !found.isEmpty()) {
            return found;
        }
    }
    return {};
}

QHash<QString, QImage> ImageFileThumbnails::officeFirstPages(
    const QStringList& paths, QSize box, const CancelToken& stop)
{
    QHash<QString, QImage> pictures;
    if (m_officeSuite.isEmpty() || paths.isEmpty()) {
        return pictures;
    }
    // Each document as it was asked for, beside what the disk says of it.
    using Document = std::pair<QString, QFileInfo>;
    QList<Document> waiting;
    for (const QString& path : paths) {
        if (const QFileInfo file(path); file.isFile() && file.isReadable()) {
            waiting.append({ path, file });
        }
    }
    const std::unique_ptr<Profiles::Lease> lease = m_profiles->lend();
    if (!lease->folder().isValid()) {
        return pictures;
    }
    const QString profile = QUrl::fromLocalFile(lease->folder().filePath(QStringLiteral("profile"))).toString();
    while (!waiting.isEmpty() && !stop.isCancelled()) {
        // The suite names each picture after its document: two documents of one name are drawn
        // by different starts, so neither picture overwrites the other.
        QList<Document> round;
        QList<Document> later;
        QSet<QString> names;
        for (const Document& document : std::as_const(waiting)) {
            const QString name = document.second.completeBaseName();
            (names.contains(name) ? later : round).append(document);
            names.insert(name);
        }
        waiting = later;
        QTemporaryDir out;
        if (!out.isValid()) {
            break;
        }
        // A profile of the program's own: the user's running office suite is neither joined nor
        // disturbed, and the conversion reads no settings of theirs. Documents are named by their
        // absolute paths, so no file name is ever taken for an option.
        QStringList arguments { QStringLiteral("-env:UserInstallation=") + profile, QStringLiteral("--headless"),
            QStringLiteral("--norestore"), QStringLiteral("--nologo"), QStringLiteral("--convert-to"),
            QStringLiteral("png"), QStringLiteral("--outdir"), out.path() };
        for (const Document& document : std::as_const(round)) {
            arguments.append(document.second.absoluteFilePath());
        }
        QProcess convert;
        convert.setProcessChannelMode(QProcess::MergedChannels);
        // Pictures are a nicety: the suite gives way to the indexing and to the window.
        convert.setChildProcessModifier([] { (void)::nice(10); });
        ++m_officeStarts;
        convert.start(m_officeSuite, arguments);
        // Each further document adds its share to the time the start may take.
        const auto allowed = m_officeTimeout + std::chrono::seconds(10) * (round.size() - 1);
        QElapsedTimer started;
        started.start();
        bool finished = false;
        while (!(finished = convert.waitForFinished(100))) {
            if (convert.state() == QProcess::NotRunning || stop.isCancelled()
                || std::chrono::milliseconds(started.elapsed()) > allowed) {
                break;
            }
        }
        if (!finished && convert.state() != QProcess::NotRunning) {
            print(stop.isCancelled() ? "Thumbnail: the office conversion was stopped"
                                     : "Thumbnail: the office suite did not convert the documents in time");
            convert.kill();
            convert.waitForFinished(5000);
        }
        // The suite's picture export draws the first page only, however long the document; a
        // picture it wrote before it was stopped is whole, since it is written once drawn.
        for (const auto& [path, file] : std::as_const(round)) {
            const QString picture = QDir(out.path()).filePath(file.completeBaseName() + QStringLiteral(".png"));
            if (!QFileInfo::exists(picture)) {
                continue;
            }
            QImageReader reader(picture);
            if (const QSize size = reader.size(); size.isValid()) {
                reader.setScaledSize(thumbnail_detail::fittedSize(size, box));
            }
            if (QImage image = reader.read(); !image.isNull()) {
                pictures.insert(path, std::move(image));
            }
        }
        if (!finished) {
            break;
        }
    }
    return pictures;
}

QImage ImageFileThumbnails::pictureOf(const QString& path, QSize box)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    if (reader.canRead()) {
        const QSize size = reader.size();
        if (size.isValid()) {
            reader.setScaledSize(thumbnail_detail::fittedSize(size, box));
        }
        QImage image = reader.read();
        if (image.isNull()) {
            print("Thumbnail: image not readable", reader.errorString());
            return {};
        }
        // Formats that cannot decode at a reduced size give the full picture.
        if (image.width() > box.width() || image.height() > box.height()) {
            image = image.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        }
        return image;
    }
    if (thumbnail_detail::looksLikePdf(path)) {
        return thumbnail_detail::pdfFirstPage(path, box);
    }
    return {};
}

QImage ImageFileThumbnails::thumbnail(const QString& path, QSize box)
{
    return thumbnails({ path }, box, CancelToken()).value(path);
}

QHash<QString, QImage> ImageFileThumbnails::thumbnails(const QStringList& paths, QSize box, CancelToken stop)
{
    QHash<QString, QImage> pictures;
    if (box.isEmpty()) {
        return pictures;
    }
    QStringList documents;
    for (const QString& path : paths) {
        if (stop.isCancelled()) {
            return pictures;
        }
        // A note, a page of code or a table the name calls text has no picture. Asking every image
        // format whether it can read the file opens and sniffs it once more, and in a folder of
        // notes that was a sixth of the indexing's work.
        if (thumbnail_detail::isTextByName(path)) {
            continue;
        }
        if (QImage image = pictureOf(path, box); !image.isNull()) {
            pictures.insert(path, std::move(image));
        } else if (thumbnail_detail::isOfficeDocument(path)) {
            documents.append(path);
        }
    }
    pictures.insert(officeFirstPages(documents, box, stop));
    return pictures;
}

QImage ScriptedThumbnails::thumbnail(const QString& path, QSize box)
{
    ++m_requests;
    std::lock_guard lock(m_mutex);
    m_lastBox = box;
    return m_images.value(path);
}

void ScriptedThumbnails::setImage(const QString& path, QImage image)
{
    std::lock_guard lock(m_mutex);
    m_images.insert(path, std::move(image));
}

QSize ScriptedThumbnails::lastBox() const
{
    std::lock_guard lock(m_mutex);
    return m_lastBox;
}

} // namespace corvane
