/*
 * Sorts a batch of item paths into local files, web pages and refusals, lets one shared dispatcher
 * read the first two groups, and merges the answers into a single map keyed by path. Files and
 * pages go out as separate calls because each group carries its own address origin.
 */
#include "integrations/FolderSource.h"

#include "brain/IndexingSessions.h"

#include <QUrl>

namespace corvane {

FolderSource::FolderSource(QString typeName, std::shared_ptr<ParserDispatch> parsers)
    : m_typeName(std::move(typeName))
    , m_parsers(std::move(parsers))
{ }

QCoro::Task<bool> FolderSource::authenticate()
{
    co_return true;
}

QCoro::Task<ParsedTexts> FolderSource::fetchItems(QList<IntegrationUploadInfo> items)
{
    QStringList files;
    QStringList pages;
    ParsedTexts texts;
    for (const IntegrationUploadInfo& item : std::as_const(items)) {
        const QString& path = item.filePath;
        // A path given twice is read once: after its first visit it sits in one of these three
        // containers.
        if (files.contains(path) || pages.contains(path) || texts.contains(path)) {
            continue;
        }
        const QUrl address(path);
        // A leading slash settles a path as a file, so a colon later in its name cannot pass for a
        // scheme. Lowering makes `HTTPS` count as `https`; a relative `a.md` has no scheme and is
        // taken as a file.
        const QString scheme = path.startsWith(u'/') ? QString() : address.scheme().toLower();
        if (scheme == u"http" || scheme == u"https") {
            pages.append(path);
        } else if (scheme.isEmpty()) {
            files.append(path);
        } else {
            texts.insert(path, ParseOutcome::refused(QStringLiteral("Only files and web pages are read from here.")));
        }
    }
    if (!m_parsers) {
        for (const QString& path : files + pages) {
            texts.insert(path, ParseOutcome::refused(QStringLiteral("No document parsers are available.")));
        }
        co_return texts;
    }
    // The local copy keeps the dispatcher alive across both awaits, even if this source is
    // destroyed meanwhile; no member is touched from here on.
    std::shared_ptr<ParserDispatch> parsers = m_parsers;
    if (!files.isEmpty()) {
        auto parsing = parsers->parseFiles(files, ParseMode::Background, WebAddressOrigin::usersOwn);
        for (const ParsedFile& file : co_await std::move(parsing)) {
            texts.insert(file.path, file.outcome);
        }
    }
    if (!pages.isEmpty()) {
        // The addresses come from the source's own data, not from the user: the outside guard holds.
        auto parsing = parsers->parseFiles(pages, ParseMode::Background, WebAddressOrigin::outside);
        for (const ParsedFile& file : co_await std::move(parsing)) {
            texts.insert(file.path, file.outcome);
        }
    }
    co_return texts;
}

DocumentList FolderSource::split_text(const QString& text, const QString& key) const
{
    // The key goes in as the path, which is what the split has to tell the format by.
    return formatSplit(FileMetadata { key, text });
}

} // namespace corvane
