/*
 * Joins the indexing pipeline's parser interface to a single source. The parser wraps paths into
 * upload records, awaits the source's fetch, logs how many items failed and fills the gaps, while
 * splitting is passed straight to the source. Another source type here answers each item with one
 * fixed refusal.
 */
#include "integrations/IntegrationSource.h"

#include "brain/IndexingSessions.h"
#include "foundation/DebugLog.h"

namespace corvane {

AppError integrationError(IntegrationError code, const QString& message)
{
    return AppError(integrationErrorDomain, int(code), message);
}

DocumentList IntegrationSource::split_text(const QString& text, const QString& key) const
{
    return markdownSplit(FileMetadata { key, text });
}

// Goes through the virtual two-argument call, so a source that overrides only that one, as
// `FolderSource` does, gets its own cut here too.
DocumentList IntegrationSource::split_text_with_metadata(const FileMetadata& metadata) const
{
    return split_text(metadata.content, metadata.path);
}

// `source` must not be null: parsing, splitting and `source()` dereference it without a test.
IntegrationParser::IntegrationParser(
    indexing::IntegrationType type, std::shared_ptr<IntegrationSource> source, std::optional<QString> connectionId)
    : m_type(type)
    , m_source(std::move(source))
    , m_connectionId(std::move(connectionId))
{ }

QCoro::Task<ParsedTexts> IntegrationParser::parseData(QStringList paths, std::optional<QString>)
{
    // Each item is keyed by its own path: one title for the whole batch would make the pages of one
    // dispatch meet under one key.
    QList<IntegrationUploadInfo> items;
    for (const QString& path : std::as_const(paths)) {
        IntegrationUploadInfo info;
        info.filePath = path;
        info.integrationType = m_type;
        info.integrationID = m_connectionId;
        items.append(info);
    }
    // Held locally so the source outlives the await even if this parser is released; the log line
    // needs it afterwards as well.
    std::shared_ptr<IntegrationSource> source = m_source;
    auto fetching = source->fetchItems(items);
    ParsedTexts texts = co_await std::move(fetching);
    int failed = 0;
    for (auto it = texts.cbegin(); it != texts.cend(); ++it) {
        // Counts only outcomes the source returned. With five paths and four answers, one of them
        // refused, the log says 1 of 5; the unanswered path is filled in later and not counted.
        failed += it->parsed() ? 0 : 1;
    }
    if (failed > 0) {
        // The kind only: item names and reasons may carry the user's titles.
        print(QStringLiteral("%1: %2 of %3 items could not be read")
                  .arg(source->typeName())
                  .arg(failed)
                  .arg(paths.size()));
    }
    co_return completeOutcomes(
        std::move(texts), paths, QStringLiteral("The connected source gave no answer for this item."));
}

DocumentList IntegrationParser::split_text(const QString& text, const QString& key) const
{
    return m_source->split_text(text, key);
}

DocumentList IntegrationParser::split_text_with_metadata(const FileMetadata& metadata) const
{
    // Calls the source's own metadata variant instead of unpacking here, so an override of it
    // takes effect.
    return m_source->split_text_with_metadata(metadata);
}

UnavailableSource::UnavailableSource(QString typeName, QString reason)
    : m_typeName(std::move(typeName))
    , m_reason(std::move(reason))
{ }

QCoro::Task<bool> UnavailableSource::authenticate()
{
    co_return false;
}

QCoro::Task<ParsedTexts> UnavailableSource::fetchItems(QList<IntegrationUploadInfo> items)
{
    ParsedTexts texts;
    // Nothing is awaited in this loop, and items with the same path end in one entry.
    for (const IntegrationUploadInfo& item : std::as_const(items)) {
        texts.insert(item.filePath, ParseOutcome::refused(m_reason));
    }
    co_return texts;
}

} // namespace corvane
