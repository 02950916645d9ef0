#include "platform/desktop/Thumbnail.h"

#include "foundation/DebugLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#include <poppler-qt6.h>

#include <algorithm>
#include <mutex>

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

// One conversion at a time: each starts a whole office suite, and indexing a folder of documents
// must not start one per worker.
std::mutex& officeConversions()
{
    static std::mutex mutex;
    return mutex;
}

} // namespace thumbnail_detail

ThumbnailGenerator::~ThumbnailGenerator() = default;

ImageFileThumbnails::ImageFileThumbnails(QString officeSuite, std::chrono::milliseconds officeTimeout)
    : m_officeSuite(std::move(officeSuite))
    , m_officeTimeout(officeTimeout)
{ }

QString ImageFileThumbnails::installedOfficeSuite()
{
    for (const QString& name : { QStringLiteral("soffice"), QStringLiteral("libreoffice") }) {
        if (const QString found = QStandardPaths::findExecutable(name); !found.isEmpty()) {
            return found;
        }
    }
    return {};
}

QImage ImageFileThumbnails::officeFirstPage(const QString& path, QSize box) const
{
    const QFileInfo file(path);
    if (m_officeSuite.isEmpty() || !file.isFile() || !file.isReadable()) {
        return {};
    }
    QTemporaryDir work;
    if (!work.isValid()) {
        return {};
    }
    std::lock_guard oneAtATime(thumbnail_detail::officeConversions());
    // A profile of its own: the user's running office suite is neither joined nor disturbed, and
    // the conversion reads no settings of theirs. The document is named by its absolute path, so
    // no file name is ever taken for an option.
    QProcess convert;
    convert.setProcessChannelMode(QProcess::MergedChannels);
    convert.start(m_officeSuite,
        { QStringLiteral("-env:UserInstallation=")
                + QUrl::fromLocalFile(work.filePath(QStringLiteral("profile"))).toString(),
            QStringLiteral("--headless"), QStringLiteral("--norestore"), QStringLiteral("--nologo"),
            QStringLiteral("--convert-to"), QStringLiteral("png"), QStringLiteral("--outdir"), work.path(),
            file.absoluteFilePath() });
    if (!convert.waitForFinished(int(m_officeTimeout.count()))) {
        print("Thumbnail: the office suite did not convert the document in time");
        convert.kill();
        convert.waitForFinished(5000);
        return {};
    }
    // The suite's picture export draws the first page only, however long the document.
    const QString picture = QDir(work.path()).filePath(file.completeBaseName() + QStringLiteral(".png"));
    if (convert.exitStatus() != QProcess::NormalExit || !QFileInfo::exists(picture)) {
        print("Thumbnail: the office suite could not read the document");
        return {};
    }
    QImageReader reader(picture);
    if (const QSize size = reader.size(); size.isValid()) {
        reader.setScaledSize(thumbnail_detail::fittedSize(size, box));
    }
    return reader.read();
}

QImage ImageFileThumbnails::thumbnail(const QString& path, QSize box)
{
    // A note, a page of code or a table the name calls text has no picture. Asking every image
    // format whether it can read the file opens and sniffs it once more, and in a folder of notes
    // that was a sixth of the indexing's work.
    if (box.isEmpty() || thumbnail_detail::isTextByName(path)) {
        return {};
    }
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
    if (thumbnail_detail::isOfficeDocument(path)) {
        return officeFirstPage(path, box);
    }
    return {};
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
