#include "app/CapturedNotes.h"

#include "foundation/AtomicFile.h"
#include "foundation/SafePath.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

namespace corvane::capturedNotes {

namespace {

Result<QString> childFolder(const QString& parent, const QString& name)
{
    Result<QString> path = childPath(parent, safeFolderName(name, QStringLiteral("Untitled")));
    if (!path) {
        return path.error();
    }
    if (!QDir().mkpath(path.value())) {
        return AppError(fileErrorDomain, 1, QStringLiteral("Error creating directory for a captured note"));
    }
    return path;
}

} // namespace

QString sanitisedTitle(const QString& windowTitle)
{
    QString title;
    const QList<uint> scalars = windowTitle.toUcs4();
    for (qsizetype i = 0; i < scalars.size() && i < 35; ++i) {
        const char32_t c = scalars[i];
        const bool kept = QChar::isLetterOrNumber(c) || QChar::isSpace(c);
        title += kept ? QString::fromUcs4(&c, 1) : QStringLiteral("_");
    }
    title.replace(u' ', u'_');
    return title;
}

Result<QString> saveNote(const QString& brainsDirectory, const CapturedText& captured)
{
    const QString title = sanitisedTitle(captured.windowTitle);
    QString appFolder = captured.appId;
    appFolder.replace(u'.', u'_');
    Result<QString> folder = childFolder(brainsDirectory, QStringLiteral("notes"));
    for (const QString& name : { captured.brainName, captured.capturedAt.toString(QStringLiteral("yyyy_MM")),
             appFolder.isEmpty() ? QStringLiteral("unknown") : appFolder }) {
        if (!folder) {
            return folder.error();
        }
        folder = childFolder(folder.value(), name);
    }
    if (!folder) {
        return folder.error();
    }
    // Titles can be long and full of separators; the name is checked like any other child.
    const QString base
        = safeFolderName(title + u'-' + QLocale::c().toString(captured.capturedAt, QStringLiteral("dd 'at' HH_mm")),
            QStringLiteral("note"));
    QString name = base + QStringLiteral(".md");
    for (int n = 2; QFileInfo::exists(QDir(folder.value()).filePath(name)); ++n) {
        name = base + QStringLiteral(" %1.md").arg(n);
    }
    Result<QString> path = childPath(folder.value(), name);
    if (!path) {
        return path.error();
    }
    QString content;
    if (!captured.url.isEmpty()) {
        content += QStringLiteral("[Source](") + captured.url + QStringLiteral(")\n\n");
    }
    content += title + QStringLiteral("\n\n") + captured.text;
    if (Result<void> written = writeFileAtomically(path.value(), content.toUtf8()); !written) {
        return written.error();
    }
    return path;
}

} // namespace corvane::capturedNotes
