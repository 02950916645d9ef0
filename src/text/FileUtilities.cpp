#include "text/FileUtilities.h"

#include "foundation/DebugLog.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextBoundaryFinder>

#include <sys/stat.h>
#include <sys/xattr.h>

#include <algorithm>
#include <vector>

namespace corvane {

namespace files_detail {

/// The last part of a path, whichever separator it uses.
QString fileNameOf(QStringView path)
{
    while (!path.isEmpty() && (path.back() == u'/' || path.back() == u'\\')) {
        path.chop(1);
    }
    return path.mid(std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\')) + 1).toString();
}

void searchFolder(const QString& folder, const QString& suffix, QStringList& found)
{
    QDir dir(folder);
    if (!dir.exists()) {
        return;
    }
    const QStringList names = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        if (name.startsWith(u'.')) {
            continue;
        }
        const QString full = folder + u'/' + name;
        const QFileInfo info(full);
        if (!info.exists()) {
            continue;
        }
        if (info.isDir()) {
            searchFolder(full, suffix, found);
        } else if (name.endsWith(suffix) && !folder.contains(u".trash")) {
            found.append(full);
        }
    }
}

} // namespace files_detail

QStringList searchForFiles(const QString& path, const QString& suffix)
{
    const QFileInfo info(path);
    if (!info.exists()) {
        return {};
    }
    if (!info.isDir()) {
        if (path.endsWith(suffix) && !info.completeBaseName().startsWith(u'.') && !info.fileName().startsWith(u'.')
            && !path.contains(u".trash")) {
            return { path };
        }
        return {};
    }
    QStringList found;
    files_detail::searchFolder(path, suffix, found);
    return found;
}

bool isURL(const QString& text)
{
    return text.contains(u"http://") || text.contains(u"https://");
}

QString getFileName(const QString& path)
{
    return QFileInfo(path).fileName();
}

QString withoutLocalPaths(const QString& text)
{
    using files_detail::fileNameOf;
    // A line that is one path after an optional label ("Source: …", a file list) is taken whole,
    // since file names may hold spaces; elsewhere a path ends at the first space.
    static const QRegularExpression wholeLine(
        QStringLiteral("^([ \\t]*(?:\\p{L}[\\p{L}\\p{N} ]{0,30}:[ \\t]+)?)"
                       "((?:file://)?(?:~/|/[^/\\s]|[A-Za-z]:\\\\)[^\\n]*[/\\\\][^\\n]*?)[ \\t]*$"));
    // Not inside a web address or a fraction ("https://host/a/b", "km/h", "1/2/3").
    static const QRegularExpression inLine(
        QStringLiteral("(?<![\\p{L}\\p{N}_.~:/\\\\-])(?:(?:file://)?~?/(?:[^\\s/]+/)+[^\\s/]+"
                       "|[A-Za-z]:\\\\(?:[^\\s\\\\]+\\\\)+[^\\s\\\\]+)"));
    QStringList lines = text.split(u'\n');
    for (QString& line : lines) {
        if (const QRegularExpressionMatch whole = wholeLine.match(line); whole.hasMatch()) {
            line = whole.captured(1) + fileNameOf(whole.capturedView(2));
            continue;
        }
        QString out;
        qsizetype from = 0;
        for (QRegularExpressionMatchIterator it = inLine.globalMatch(line); it.hasNext();) {
            const QRegularExpressionMatch path = it.next();
            out += QStringView(line).mid(from, path.capturedStart() - from);
            out += fileNameOf(path.capturedView());
            from = path.capturedEnd();
        }
        if (from > 0) {
            out += QStringView(line).mid(from);
            line = out;
        }
    }
    return lines.join(u'\n');
}

QString withSourceFileNamesOnly(const QString& text)
{
    static const QString label = QStringLiteral("Source: ");
    if (!text.contains(label)) {
        return text;
    }
    const auto isLocalPath = [](QStringView path) {
        return path.startsWith(u'/') || path.startsWith(u"~/") || path.startsWith(u"file://")
            || (path.size() > 2 && path[0].isLetter() && path[1] == u':' && path[2] == u'\\');
    };
    QStringList lines = text.split(u'\n');
    for (QString& line : lines) {
        const qsizetype at = line.indexOf(label);
        if (at < 0 || !QStringView(line).left(at).trimmed().isEmpty()) {
            continue;
        }
        // The line may go on with the tag that closes the passages ("…/plan.md</Context>").
        const QStringView rest = QStringView(line).mid(at + label.size());
        const qsizetype tag = rest.indexOf(u'<');
        const QStringView path = (tag < 0 ? rest : rest.left(tag)).trimmed();
        if (isLocalPath(path)) {
            line = line.left(at + label.size()) + files_detail::fileNameOf(path)
                + (tag < 0 ? QString() : rest.mid(tag).toString());
        }
    }
    return lines.join(u'\n');
}

std::optional<QString> getFileExtension(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix();
    if (suffix.isEmpty()) {
        return std::nullopt;
    }
    return suffix.toLower();
}

bool isPDFOrDocxFile(const QString& path)
{
    const QString ext = getFileExtension(path).value_or(QString());
    return ext == u"pdf" || ext == u"docx" || ext == u"doc";
}

QString generateZoomFilePath(const QString& recordingPath, const QString& brainsFolder)
{
    // Cleaned first, so no ".." of the recording's path can lead the copy out of its folder.
    const QFileInfo info(QDir::cleanPath(recordingPath));
    QString parent = info.path();
    if (parent.startsWith(u'/')) {
        parent.remove(0, 1);
    }
    parent.replace(u'/', u'_').replace(u'.', u'_');
    const QString folderName = QFileInfo(info.path()).fileName();
    // The whole file name, extension included: a meeting's transcript and its recording each keep
    // a summary of their own.
    return QDir::cleanPath(
        brainsFolder + u"/CorvaneZoomFiles/" + folderName + u'/' + parent + u'/' + info.fileName() + u".md");
}

std::optional<QString> transformZoomFilePath(const QString& recordingPath, const QString& brainsFolder)
{
    const QString base = QDir::cleanPath(brainsFolder + u"/CorvaneZoomFiles");
    QString path = QDir::cleanPath(base + u'/' + recordingPath);
    if (!path.startsWith(base + u'/')) {
        return std::nullopt;
    }
    const QFileInfo info(path);
    if (!info.suffix().isEmpty()) {
        path.chop(info.suffix().size() + 1);
    }
    path += u".md";
    if (!QFileInfo::exists(path)) {
        return std::nullopt;
    }
    return path;
}

bool openFile(const QString& filePath, const FileOpener& opener, bool isZoomFile)
{
    print("openFile");
    if (!opener.openUrl) {
        return false;
    }
    if (filePath.contains(u"x-coredata:")) {
        print("openFile: note-app identifiers cannot be opened here");
        return false;
    }
    if (isZoomFile) {
        const QUrl url = QUrl::fromLocalFile(generateZoomFilePath(filePath, opener.brainsFolder));
        return url.isValid() && opener.openUrl(url);
    }
    if (isURL(filePath)) {
        const QUrl url(filePath, QUrl::StrictMode);
        const QString scheme = url.scheme().toLower();
        // Only web addresses: a text that merely contains one could start anything else.
        if (!url.isValid() || (scheme != u"http" && scheme != u"https")) {
            return false;
        }
        return opener.openUrl(url);
    }
    return opener.openUrl(QUrl::fromLocalFile(filePath));
}

qint64 folderSize(const QString& path)
{
    if (!QFileInfo(path).isDir()) {
        return 0;
    }
    qint64 bytes = 0;
    QDirIterator it(
        path, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString item = it.next();
        struct stat st
        {
        };
        if (lstat(item.toLocal8Bit().constData(), &st) == 0) {
            bytes += static_cast<qint64>(st.st_blocks) * 512;
        }
    }
    return bytes / 1024;
}

QStringList listXattrs(const QString& path)
{
    const QByteArray native = path.toLocal8Bit();
    const ssize_t size = listxattr(native.constData(), nullptr, 0);
    if (size <= 0) {
        return {};
    }
    std::vector<char> buffer(static_cast<size_t>(size));
    const ssize_t read = listxattr(native.constData(), buffer.data(), buffer.size());
    if (read <= 0) {
        return {};
    }
    QStringList names;
    for (const QByteArray& name : QByteArray(buffer.data(), read).split('\0')) {
        if (!name.isEmpty()) {
            names.append(QString::fromLocal8Bit(name));
        }
    }
    return names;
}

bool removeXattr(const QString& name, const QString& path)
{
    return removexattr(path.toLocal8Bit().constData(), name.toLocal8Bit().constData()) == 0;
}

void clearAllXattrs(const QString& path)
{
    for (const QString& name : listXattrs(path)) {
        removeXattr(name, path);
    }
}

void fixPermsIfNeeded(const QString& path)
{
    const QByteArray native = path.toLocal8Bit();
    struct stat st
    {
    };
    if (stat(native.constData(), &st) != 0) {
        return;
    }
    clearAllXattrs(path);
    // An index file needs no execute bits, and group or world write would let other accounts
    // change what every search reads: the repair sets the mode outright.
    constexpr mode_t wanted = 0644;
    if ((st.st_mode & 07777) != wanted) {
        chmod(native.constData(), wanted);
    }
}

void ensureBrainIndexPermissions(const QString& brainRootPath)
{
    fixPermsIfNeeded(brainRootPath + u"/index.faiss");
    fixPermsIfNeeded(brainRootPath + u"/index.json");
}

QString sanitizedFileName(const QString& text)
{
    QString name;
    name.reserve(text.size());
    for (QChar c : text) {
        const char16_t u = c.unicode();
        const bool reserved = u == u'/' || u == u'\\' || u == u'?' || u == u'%' || u == u'*' || u == u'|' || u == u'"'
            || u == u'<' || u == u'>' || u == u':';
        const bool control = c.category() == QChar::Other_Control;
        name += (reserved || control || u == u' ') ? QChar(u'_') : c;
    }
    name = name.normalized(QString::NormalizationForm_C);
    qsizetype start = 0;
    qsizetype end = name.size();
    while (start < end && (name[start] == u'.' || name[start] == u'_')) {
        ++start;
    }
    while (end > start && (name[end - 1] == u'.' || name[end - 1] == u'_')) {
        --end;
    }
    name = name.mid(start, end - start);
    if (name.isEmpty()) {
        return QStringLiteral("untitled");
    }
    // Cut whole characters, never half of a surrogate pair or an accent without its letter.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, name);
    finder.toEnd();
    while (name.toUtf8().size() > 255) {
        const qsizetype previous = finder.toPreviousBoundary();
        name.truncate(previous);
        finder = QTextBoundaryFinder(QTextBoundaryFinder::Grapheme, name);
        finder.toEnd();
    }
    return name;
}

} // namespace corvane
