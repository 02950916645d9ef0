#include "brain/indexing/FileTypeRules.h"

#include "foundation/DebugLog.h"

#include <QFileInfo>
#include <QSet>

namespace corvane::indexing {

namespace {
const QSet<QString>& otherFileExtensions()
{
    static const QSet<QString> extensions { QStringLiteral("txt"), QStringLiteral("csv"), QStringLiteral("docx"),
        QStringLiteral("doc"), QStringLiteral("xml"), QStringLiteral("log"), QStringLiteral("md"),
        QStringLiteral("ini"), QStringLiteral("cfg"), QStringLiteral("conf"), QStringLiteral("yaml"),
        QStringLiteral("yml"), QStringLiteral("ada"), QStringLiteral("py"), QStringLiteral("php"),
        QStringLiteral("swift"), QStringLiteral("java"), QStringLiteral("js"), QStringLiteral("jsx"),
        QStringLiteral("ts"), QStringLiteral("tsx"), QStringLiteral("c"), QStringLiteral("cpp"), QStringLiteral("h"),
        QStringLiteral("hpp"), QStringLiteral("cs"), QStringLiteral("rb"), QStringLiteral("go"), QStringLiteral("rs"),
        QStringLiteral("pl"), QStringLiteral("lua"), QStringLiteral("sh"), QStringLiteral("bat"), QStringLiteral("m"),
        QStringLiteral("mm"), QStringLiteral("r"), QStringLiteral("kt"), QStringLiteral("groovy"),
        QStringLiteral("css"), QStringLiteral("scss"), QStringLiteral("less"), QStringLiteral("sql"),
        QStringLiteral("ps1"), QStringLiteral("bash"), QStringLiteral("zsh"), QStringLiteral("json"),
        QStringLiteral("eml"), QStringLiteral("pptx"), QStringLiteral("xlsx"), QStringLiteral("rtf"),
        QStringLiteral("vtt"), QStringLiteral("pages") };
    return extensions;
}
const QSet<QString>& audioExtensions()
{
    static const QSet<QString> extensions { QStringLiteral("mp3"), QStringLiteral("mp4"), QStringLiteral("mov"),
        QStringLiteral("wav"), QStringLiteral("m4a") };
    return extensions;
}
const QString noteMarker = QStringLiteral("x-coredata://");

/// Whether `path` with its spaces taken out starts with `prefix`, without making that copy: the
/// triage asks this of every file of a run.
bool startsWithoutSpaces(const QString& path, QLatin1StringView prefix)
{
    qsizetype matched = 0;
    for (const QChar c : path) {
        if (matched == prefix.size()) {
            break;
        }
        if (c == u' ') {
            continue;
        }
        if (c != QLatin1Char(prefix[matched])) {
            return false;
        }
        ++matched;
    }
    return matched == prefix.size();
}
} // namespace

bool isWebURL(const QString& path)
{
    return (path.startsWith(u"https://") || path.startsWith(u"http://")) && !path.trimmed().isEmpty();
}

bool isNotePath(const QString& path)
{
    return path.contains(noteMarker);
}

QString lowerExtension(const QString& path)
{
    const QStringView name = QStringView(path).mid(path.lastIndexOf(u'/') + 1);
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? QString() : name.mid(dot + 1).toString().toLower();
}

UploadType getFileType(const QString& path, bool isIntegration)
{
    if (isIntegration) {
        return UploadType::Integration;
    }
    if (startsWithoutSpaces(path, QLatin1StringView("https://"))
        || startsWithoutSpaces(path, QLatin1StringView("http://"))) {
        return UploadType::WebURL;
    }
    const QString extension = lowerExtension(path);
    if (extension == u"pdf") {
        return UploadType::TextPDF;
    }
    if (extension == u"jpg" || extension == u"png" || extension == u"jpeg" || extension == u"heic") {
        return UploadType::TextImage;
    }
    if (audioExtensions().contains(extension)) {
        return UploadType::TextAudio;
    }
    if (extension == u"epub") {
        return UploadType::Ebook;
    }
    if (extension == u"html") {
        return UploadType::WebDocument;
    }
    if (otherFileExtensions().contains(extension)) {
        return UploadType::OtherFiles;
    }
    return UploadType::UnSupported;
}

bool isSupportedFile(const QString& path)
{
    return isNotePath(path) || getFileType(path) != UploadType::UnSupported;
}

bool isVideoAudioFile(const QString& path)
{
    return getFileType(path) != UploadType::WebURL && audioExtensions().contains(lowerExtension(path));
}

bool checkFileOrFolderExists(const QString& path)
{
    return isWebURL(path) || isNotePath(path) || QFileInfo::exists(path);
}

std::optional<QString> extractIdentifier(const QString& path)
{
    const QStringList pieces = path.split(u'-', Qt::SkipEmptyParts);
    if (pieces.isEmpty()) {
        return std::nullopt;
    }
    return pieces.last().trimmed();
}

qint32 calculateTotalFileSizeInKB(const QStringList& paths)
{
    qint64 bytes = 0;
    for (const QString& path : paths) {
        const QFileInfo info(path);
        if (!info.exists()) {
            print("Unable to retrieve file size for a file");
            continue;
        }
        bytes += info.size();
    }
    return qint32(std::min<qint64>(bytes / 1024, std::numeric_limits<qint32>::max()));
}

} // namespace corvane::indexing
