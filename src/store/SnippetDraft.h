#pragma once

#include "foundation/Result.h"
#include "store/Entities.h"

#include <QList>

#include <optional>

namespace corvane {

class StoreContext;

inline const QString snippetDraftErrorDomain = QStringLiteral("snippets");

enum class SnippetDraftError
{
    /// The title is empty once trailing blanks are taken away.
    noTitle = 1,
    /// Another snippet already has this title (letter case ignored).
    titleTaken = 2,
};

/// The one way snippets reach the store: a copy of a snippet (new or stored) edited freely and
/// written only by `commit`, which refuses a blank title or one another snippet has. A refused
/// or failed commit leaves the store and the context as they were.
class SnippetDraft
{
public:
    /// A new snippet: empty title, temperature 0.3, no brain and no tone (stored as absent, shown
    /// as "-None-"), an id of its own.
    static SnippetDraft makeNew();
    /// A copy of a stored snippet.
    explicit SnippetDraft(SnippetItem stored);

    SnippetItem item;

    bool isNew() const { return !m_storedTitle.has_value(); }
    /// The title the stored snippet had when the copy was made; none for a new one.
    const std::optional<QString>& storedTitle() const { return m_storedTitle; }

    /// Why the title may not be used among `others` (the draft's own record does not count); none
    /// when it may.
    std::optional<SnippetDraftError> titleProblem(const QList<SnippetItem>& others) const;

    /// Writes the draft (insert or update) and saves the context. The stored list is read from
    /// the context first, so a title taken since the draft began is refused too.
    Result<SnippetItem> commit(StoreContext& context);

private:
    SnippetDraft() = default;
    std::optional<QString> m_storedTitle;
};

namespace snippetTitles {
/// The name a snippet's shortcut is recorded under.
QString shortcutName(const QString& title);
/// Empty once trailing blanks and tabs are removed.
bool isBlank(const QString& title);
} // namespace snippetTitles

} // namespace corvane
