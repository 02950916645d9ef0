#pragma once

#include "palette/PaletteItems.h"
#include "store/Entities.h"

#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

namespace corvane::palette {

/// A brain as the palette lists it: found again by its id when an entry runs.
struct PaletteBrain
{
    QUuid id;
    QString name;
    bool operator==(const PaletteBrain&) const = default;
};

/// A stored workflow by id and name.
struct PaletteWorkflow
{
    QUuid id;
    QString name;
};

/// A help document of the palette's resource.
struct HelpDocument
{
    int id = 0;
    QString name;
    QString url;
    bool operator==(const HelpDocument&) const = default;
};

/// The user's brains as the palette offers them: no empty names, none starting "xauto", none
/// named "change me" in any case, each name once; `withDefault` puts the general chat first:
/// "default" without an id, beside which a brain called "default" is kept.
QList<PaletteBrain> paletteBrains(const QList<PaletteBrain>& brains, bool withDefault);

// ---- the groups ----
SuperCommandAndCategoryModel commandGroup(const EmbeddedViewSpec& smartReply);
SuperCommandAndCategoryModel rewriteGroup();
SuperCommandAndCategoryModel translateGroup();
SuperCommandAndCategoryModel toolsGroup();
SuperCommandAndCategoryModel preferenceGroup();
/// One entry per brain of one of the brain categories: "Add Text to - ", "Chat with ", "Continue
/// write using ", "Smart write using ", "Add File to ", "Add Web to " followed by the name. The
/// general chat (no id) is skipped, and the add categories skip "web search" (any case).
QList<SuperCommandItem> brainItems(SuperCommandCategory category, const QList<PaletteBrain>& brains);
/// "I want you to rephrase exactly in my writing style. …" with the examples numbered from 1.
QString tonePrompt(const QStringList& examples);
QList<SuperCommandItem> toneItems(const QList<ToneItem>& tones);
/// One entry per titled snippet, keeping the snippet's own id (so a rebuild keeps the highlight).
QList<SuperCommandItem> snippetItems(const QList<SnippetItem>& snippets);
/// The " With Audio" twin of each snippet entry.
QList<SuperCommandItem> snippetAudioItems(const QList<SuperCommandItem>& snippetEntries);
QList<SuperCommandItem> workflowItems(const QList<PaletteWorkflow>& workflows);
QList<SuperCommandItem> helpDocItems(const QList<HelpDocument>& documents);
SuperCommandItem suggestionItem(SuperSuggestion suggestion);

// ---- list maintenance: each list holds a category at most once ----
qsizetype indexOfCategory(const PaletteGroups& groups, SuperCommandCategory category);
void removeCategory(PaletteGroups& groups, SuperCommandCategory category);
/// Replaces the category's entries in both lists, or adds it: at `index` (clamped) in both when
/// given, else at the end. An empty entry list removes the category, so a deleted brain or snippet
/// leaves no entries behind.
void updateCategory(PaletteGroups& visible, PaletteGroups& master, SuperCommandCategory category,
    const QList<SuperCommandItem>& items, std::optional<int> index = std::nullopt);
/// The list without the categories that need selected text.
PaletteGroups filterTextSelection(const PaletteGroups& groups);
/// The master list filtered by the typed text: lower-cased substring of an entry's name, or of
/// its category's name for the query without trailing blanks; the recent and suggestion groups
/// never match.
PaletteGroups filterGroups(const PaletteGroups& master, const QString& searchString);

/// The help documents of a JSON array of {"id": integer, "name", "url"}: one bad entry empties the
/// whole list, extra keys are fine.
QList<HelpDocument> decodeHelpDocs(const QByteArray& json);
/// The program's own list (a resource); empty when it is missing or unreadable.
QList<HelpDocument> loadHelpDocs();

} // namespace corvane::palette
