/*
 * Turns footer data into values ready to draw: how many tiles fit, which symbol or badge colour
 * goes with a file, shortened names and readable sizes. The functions share no changing state and
 * can be called in any order. Only fileSizeLabel looks at the file on disk, and it passes the size
 * on to byteCountLabel; the others work from the strings and numbers they are given. Text limits
 * are counted in graphemes, so a cut never splits a character built from several code units.
 */
#include "chat/render/ReplyFooterRules.h"

#include "foundation/DebugLog.h"
#include "foundation/Graphemes.h"

#include <QFileInfo>
#include <QTextBoundaryFinder>
#include <QUrl>

#include <cmath>

namespace corvane::chat {

namespace footer_detail {

// Steps back from the end one grapheme boundary at a time, the counterpart of firstGraphemes for
// the tail of a name.
QString trailingGraphemes(const QString& text, qsizetype count)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    finder.toEnd();
    qsizetype taken = 0;
    while (taken < count && finder.toPreviousBoundary() >= 0) {
        ++taken;
    }
    // Running out of boundaries early leaves the finder without a usable position, so a text
    // shorter than `count` is returned whole.
    return taken < count ? text : text.mid(finder.position());
}

} // namespace footer_detail

VisibleTiles visibleTiles(int count, int limit)
{
    if (count <= 0) {
        return {};
    }
    if (count <= limit) {
        return { count, 0 };
    }
    // The overflow tile takes a slot itself: 12 cards with a limit of 10 show 9 and hide 3, while
    // exactly 10 cards all show. The max keeps a limit of 0 from giving a negative count.
    const int shown = std::max(0, limit - 1);
    return { shown, count - shown };
}

QString iconForFileType(const QString& fileType, const QString& fullPath)
{
    static const QStringList videoPrefixes { QStringLiteral("https://youtube.com/"),
        QStringLiteral("https://www.youtube.com/"), QStringLiteral("https://youtu.be/"),
        QStringLiteral("https://www.youtu.be/") };
    // Addresses are tested before the kind, so a video link of kind "WEB" gets the play symbol and
    // not the globe.
    for (const QString& prefix : videoPrefixes) {
        if (fullPath.startsWith(prefix)) {
            return QStringLiteral("play.rectangle");
        }
    }
    const QString kind = fileType.toUpper();
    if (kind == u"WEB") {
        return QStringLiteral("globe");
    }
    if (kind == u"NOTE") {
        return QStringLiteral("note.text");
    }
    if (kind == u"PDF") {
        return QStringLiteral("doc.fill");
    }
    if (kind == u"TXT" || kind == u"MD") {
        return QStringLiteral("doc.text");
    }
    if (kind == u"JPG" || kind == u"JPEG" || kind == u"PNG" || kind == u"GIF" || kind == u"HEIC") {
        return QStringLiteral("photo");
    }
    if (kind == u"MP4" || kind == u"MOV") {
        return QStringLiteral("play.rectangle");
    }
    if (kind == u"DOCX" || kind == u"DOC") {
        return QStringLiteral("doc.richtext");
    }
    if (kind == u"XLSX" || kind == u"XLS") {
        return QStringLiteral("tablecells");
    }
    return QStringLiteral("doc");
}

QString contextCardTitle(const QString& title)
{
    if (graphemeCount(title) <= 25) {
        return title;
    }
    // 22 characters and three dots make 25, the length of the longest title left untouched.
    return firstGraphemes(title, 22) + QStringLiteral("...");
}

QString shortenFilename(const QString& fileName)
{
    // Only the last piece is dropped, so "report.v2.pdf" keeps "report.v2".
    QStringList pieces = fileName.split(u'.');
    pieces.removeLast();
    const QString base = pieces.join(u'.');
    if (graphemeCount(base) <= 25) {
        return base;
    }
    // 10 + 3 + 12 is again 25. Keeping the tail lets long names that differ only at their end stay
    // distinct.
    return firstGraphemes(base, 10) + QStringLiteral("...") + footer_detail::trailingGraphemes(base, 12);
}

FileBadgeColor fileBadgeColor(const QString& path)
{
    // The suffix is what follows the last dot, so "a.tar.gz" is judged as "gz" and falls through
    // to Warning.
    const QString extension = QFileInfo(path).suffix().toLower();
    if (extension == u"pdf") {
        return FileBadgeColor::Error;
    }
    if (extension == u"doc" || extension == u"docx") {
        return FileBadgeColor::Primary500;
    }
    if (extension == u"xls" || extension == u"xlsx") {
        return FileBadgeColor::Success;
    }
    if (extension == u"jpg" || extension == u"jpeg" || extension == u"png" || extension == u"gif") {
        return FileBadgeColor::Primary400;
    }
    if (extension == u"txt" || extension == u"md" || extension == u"rtf") {
        return FileBadgeColor::Gray400;
    }
    return FileBadgeColor::Warning;
}

bool isImageFile(const QString& path)
{
    static const QStringList images { QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"),
        QStringLiteral("gif"), QStringLiteral("heic"), QStringLiteral("tiff"), QStringLiteral("webp") };
    return images.contains(QFileInfo(path).suffix().toLower());
}

QString byteCountLabel(qint64 bytes)
{
    // Decimal units with at most one decimal, as the desktop's file managers write sizes; the
    // smallest unit is KB, so a few bytes read "1 KB" rather than a byte count.
    auto format = [](double value, const char* unit) -> QString {
        // Values from 100 up lose their decimal, and a decimal of zero is not written: 1,540,000
        // bytes give "1.5 MB", 2,040,000 give "2 MB".
        const double rounded = value >= 100 ? std::round(value) : std::round(value * 10) / 10;
        return QString::number(rounded, 'f', rounded == std::floor(rounded) ? 0 : 1) + u' ' + QLatin1String(unit);
    };
    if (bytes < 1000 * 1000) {
        return format(std::max(1.0, bytes / 1000.0), "KB");
    }
    if (bytes < 1000LL * 1000 * 1000) {
        return format(bytes / 1e6, "MB");
    }
    return format(bytes / 1e9, "GB");
}

QString fileSizeLabel(const QString& path)
{
    const QFileInfo info(path);
    // A directory exists but is not a file, so it gets the unknown label too.
    if (!info.exists() || !info.isFile()) {
        print("Error getting file size: ", QStringLiteral("the file does not exist"));
        return QStringLiteral("Unknown size");
    }
    return byteCountLabel(info.size());
}

} // namespace corvane::chat
