#pragma once

#include <QList>
#include <QRect>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace corvane {
class KeyValueStore;
}

namespace corvane::inplace {

/// One entry of the quick action bar: a snippet (named) or a saved instruction (no name).
struct QuickFilter
{
    QString name;
    QString instruction;
    bool openInWindow = true;
    bool isSnippet() const { return !name.isEmpty(); }
    bool operator==(const QuickFilter&) const = default;
};

/// A saved instruction and the open-in-window choice it ran with.
struct SearchQuery
{
    QString query;
    bool parameter = false;
    bool operator==(const SearchQuery&) const = default;
};

/// Remembers an instruction at the front of "superCommands" (newest first, at most 50): a blank
/// one is not kept; the same instruction with the same choice moves to the front. Entries that
/// cannot be read stay where they are.
void saveQuery(KeyValueStore& settings, const QString& query, bool parameter);
/// The saved instructions, newest first; entries that cannot be read are left out.
QList<SearchQuery> getSearchHistory(const KeyValueStore& settings);

/// The bar's list for `term`: the snippets, then the saved instructions. An empty term gives all
/// in that order; otherwise the entries whose instruction holds the term (case ignored) or whose
/// name holds it (case and accents ignored: "resume" finds "Résumé"), stably sorted by instruction.
QList<QuickFilter> searchFilters(
    const QString& term, const QList<QuickFilter>& snippets, const QList<SearchQuery>& saved);

/// A row's text: "Snippets > " and the name for a snippet, else the instruction.
QString quickFilterRowText(const QuickFilter& filter);

/// A spreadsheet is in front (its answers keep their format).
bool isSpreadsheet(const QString& appId, const QString& url);

/// The writing command an instruction runs in place.
struct QuickInstruction
{
    QString title;
    QString prompt;
    QString out;
};

/// The in-place command for `instruction`; nothing for a blank instruction, which is refused
/// rather than sent with the bare selection.
std::optional<QuickInstruction> quickInstruction(const QString& instruction, bool spreadsheet);

/// What Return on typed text reports: the instruction and whether it opens in a window ("openWindow"
/// exactly "true"); nothing for an empty report.
struct EnteredInstruction
{
    QString instruction;
    bool openWindow = false;
};
std::optional<EnteredInstruction> enteredInstruction(const QVariantMap& data);

/// Where the quick action bar's window of `width` opens over `frame` (a window's or the screen's):
/// centred across, its 100-point search row with its top edge in the upper part, so that the list
/// below it has room.
QPoint quickActionBarOrigin(const QRect& frame, int width);

} // namespace corvane::inplace
