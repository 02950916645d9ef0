/*
 * Validates a snippet held as a separate copy and writes it to the store. Committing fetches the
 * saved snippets, checks the title against them, queues an insert or update on the caller's
 * context and saves it. That save covers the whole context, so changes already queued there are
 * written, or dropped on failure, with the snippet.
 */
#include "store/SnippetDraft.h"

#include "foundation/DebugLog.h"
#include "store/StoreContext.h"

namespace corvane {

namespace snippetTitles {

QString shortcutName(const QString& title)
{
    return title + QStringLiteral("-snippethotkey");
}

bool isBlank(const QString& title)
{
    qsizetype end = title.size();
    // Only spaces and tabs are stripped: " \t" shrinks from 2 to 0 and is blank, while "a " stops
    // at 1.
    while (end > 0 && (title[end - 1] == u' ' || title[end - 1] == u'\t')) {
        --end;
    }
    return end == 0;
}

} // namespace snippetTitles

SnippetDraft SnippetDraft::makeNew()
{
    SnippetDraft draft;
    draft.item.objectId = QUuid::createUuid();
    draft.item.id = QUuid::createUuid();
    draft.item.title = QString();
    draft.item.snippetTemp = 0.3;
    return draft;
}

// The title is read from the member item, which is declared and so built first; the parameter is
// moved from by then. An absent title is kept as an empty string, so isNew() is still false.
SnippetDraft::SnippetDraft(SnippetItem stored)
    : item(std::move(stored))
    , m_storedTitle(item.title.value_or(QString()))
{ }

std::optional<SnippetDraftError> SnippetDraft::titleProblem(const QList<SnippetItem>& others) const
{
    const QString title = item.title.value_or(QString());
    if (snippetTitles::isBlank(title)) {
        return SnippetDraftError::noTitle;
    }
    for (const SnippetItem& other : others) {
        if (other.objectId != item.objectId && other.title && other.title->compare(title, Qt::CaseInsensitive) == 0) {
            return SnippetDraftError::titleTaken;
        }
    }
    return std::nullopt;
}

Result<SnippetItem> SnippetDraft::commit(StoreContext& context)
{
    Result<QList<SnippetItem>> stored = context.fetch<SnippetItem>();
    if (!stored) {
        return stored.error();
    }
    if (const std::optional<SnippetDraftError> problem = titleProblem(*stored)) {
        return AppError(snippetDraftErrorDomain, int(*problem),
            *problem == SnippetDraftError::noTitle ? QStringLiteral("Enter Name for the Snippet.")
                                                   : QStringLiteral("Another snippet already has this name."));
    }
    // The choice rests on what the store holds now, not on isNew(): a snippet deleted since the
    // copy was made is inserted again.
    bool exists = false;
    for (const SnippetItem& record : *stored) {
        exists = exists || record.objectId == item.objectId;
    }
    if (exists) {
        context.update(item);
    } else {
        context.insert(item);
    }
    if (Result<void> saved = context.save(); !saved) {
        // Nothing may stay pending for the next save of this context to write by surprise.
        context.rollback();
        return saved.error();
    }
    m_storedTitle = item.title.value_or(QString());
    return item;
}

} // namespace corvane
