/*
 * Routes file URLs handed to QDesktopServices into a list of local paths from construction to
 * destruction, so that no real application starts.
 */
#include "FileOpener.h"

#include <QDesktopServices>

namespace corvane::ui::test_doubles {

FileOpener::FileOpener()
{
    QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open");
}

FileOpener::~FileOpener()
{
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
}

void FileOpener::open(const QUrl& url)
{
    opened << url.toLocalFile();
}

} // namespace corvane::ui::test_doubles

#include "moc_FileOpener.cpp"
