#include "foundation/SafePath.h"

#include "foundation/PrivateFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QTextBoundaryFinder>

namespace corvane {

namespace safe_path_detail {

bool isForbidden(QChar c)
{
    // Line and paragraph separators count as control characters: a name is one line.
    return c == u'/' || c == u'\\' || c.category() == QChar::Other_Control || c == QChar::LineSeparator
        || c == QChar::ParagraphSeparator;
}

// The longest prefix of `text` that ends on a character (grapheme) boundary and fits `maxBytes`
// of UTF-8, so a cut never splits a surrogate pair or an accent from its letter.
QString cutToBytes(const QString& text, int maxBytes)
{
    if (text.toUtf8().size() <= maxBytes) {
        return text;
    }
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int fits = 0;
    for (qsizetype at = finder.toNextBoundary(); at > 0; at = finder.toNextBoundary()) {
        if (QStringView(text).left(at).toUtf8().size() > maxBytes) {
            break;
        }
        fits = static_cast<int>(at);
    }
    return text.left(fits);
}

Failure unsafeName()
{
    return Failure(pathErrorDomain, static_cast<int>(PathError::UnsafeName),
        QStringLiteral("the name cannot be used as a folder name"));
}

// The parent as it really is on disk: canonical where it exists, clean absolute otherwise.
QString resolvedParent(const QString& parent)
{
    const QString canonical = QFileInfo(parent).canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(QDir(parent).absolutePath()) : canonical;
}

} // namespace safe_path_detail

QString safeFolderName(const QString& text, const QString& fallback)
{
    QString name = text.normalized(QString::NormalizationForm_C);
    for (QChar& c : name) {
        if (safe_path_detail::isForbidden(c)) {
            c = u'_';
        }
    }
    // Blanks and dots go together: " . .x" must not end as ".x" once the blank is gone.
    qsizetype firstKept = 0;
    while (firstKept < name.size() && (name[firstKept] == u'.' || name[firstKept].isSpace())) {
        ++firstKept;
    }
    name = name.mid(firstKept).trimmed();
    // Cutting may leave blanks at the end, which would make a name that looks like another.
    name = safe_path_detail::cutToBytes(name, maxSafeNameBytes).trimmed();
    return name.isEmpty() ? fallback : name;
}

bool isSafeChildName(const QString& name)
{
    if (name.isEmpty() || name == u"." || name == u"..") {
        return false;
    }
    return std::none_of(name.begin(), name.end(), safe_path_detail::isForbidden);
}

Result<QString> childPath(const QString& parent, const QString& name)
{
    if (!isSafeChildName(name)) {
        return safe_path_detail::unsafeName();
    }
    const QString cleanParent = QDir::cleanPath(QDir(parent).absolutePath());
    const QString path = cleanParent + u'/' + name;
    // A link in place of the child may point anywhere; follow it before trusting the path.
    const QFileInfo child(path);
    if (child.exists() || child.isSymLink()) {
        const QString realParent = safe_path_detail::resolvedParent(cleanParent);
        const QString realChild = child.canonicalFilePath();
        if (realChild.isEmpty() || !realChild.startsWith(realParent + u'/')) {
            return Failure(pathErrorDomain, static_cast<int>(PathError::OutsideParent),
                QStringLiteral("the folder leads outside its parent"));
        }
    }
    return path;
}

QString uniqueChildName(const QString& parent, const QString& base)
{
    const QDir dir(parent);
    QString name = base;
    for (int n = 2; QFileInfo::exists(dir.filePath(name)) || QFileInfo(dir.filePath(name)).isSymLink(); ++n) {
        name = base + u' ' + QString::number(n);
    }
    return name;
}

Result<QString> createUniqueChildFolder(const QString& parent, const QString& base)
{
    if (!isSafeChildName(base)) {
        return safe_path_detail::unsafeName();
    }
    if (!makePrivateFolder(parent)) {
        return Failure(pathErrorDomain, static_cast<int>(PathError::CreateFailed),
            QStringLiteral("cannot create the parent folder"));
    }
    QDir dir(parent);
    // mkdir fails when the name is taken, which makes it the reservation; a few rounds cover
    // writers that take the name between our check and our mkdir.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString name = uniqueChildName(parent, base);
        auto path = childPath(parent, name);
        if (!path) {
            return path.error();
        }
        if (dir.mkdir(name)) {
            return path;
        }
    }
    return Failure(
        pathErrorDomain, static_cast<int>(PathError::CreateFailed), QStringLiteral("cannot create the folder"));
}

} // namespace corvane
