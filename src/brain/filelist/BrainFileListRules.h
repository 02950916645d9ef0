#pragma once

#include "brain/indexing/IndexingVocabulary.h"
#include "store/BrainFileOperations.h"
#include "store/Entities.h"

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>
#include <QUuid>

#include <optional>

// The rules of the brain file list that need no widget: which rows a source shows, what a row's
// status says, how texts are shortened and counted. Pure functions, any thread.
namespace corvane::filelist {

/// The status tabs of the list, in their order.
enum class FilterBrainFileStatus
{
    allFiles,
    indexed,
    notIndexed,
    unSupported,
};
/// "All", "Indexed", "Unindexed", "Unsupported".
QString tabLabel(FilterBrainFileStatus status);
QList<FilterBrainFileStatus> allFilterStatuses();

/// Whether a file row belongs under a status tab (folders never do; "All" takes every file).
bool matchesStatus(FilterBrainFileStatus status, const BrainFiles& file);

/// The five counts of one source.
struct SourceStatistics
{
    qint64 total = 0;
    qint64 indexed = 0;
    qint64 processing = 0;
    qint64 failed = 0;
    qint64 unsupported = 0;
    /// The walk stopped at its bound: the source holds at least these many files.
    bool reachedBound = false;
    bool operator==(const SourceStatistics&) const = default;
};
/// Adds one file to the counts by its stored state.
void countInto(SourceStatistics& statistics, const BrainFiles& file);

/// What the list is showing: one kind of source, optionally one integration's files of it.
struct SourceScope
{
    indexing::BrainFileType kind = indexing::BrainFileType::File;
    /// The integration's own identifier (`externalIntergrationID`), not its record key.
    std::optional<QUuid> externalIntegrationID;
};

/// The row's stored kind is the scope's (captured notes also under their older name "Notes").
bool matchesKind(const BrainFiles& row, indexing::BrainFileType kind);

/// The search rule: a text that is blank once its trailing blanks go hides nothing; otherwise the
/// path must hold the text as typed, case ignored.
bool matchesSearch(const QString& path, const QString& searchText);

/// The texts of a row's status pill.
enum class StatusColorRole
{
    success,
    error,
    warning,
};
struct RowStatus
{
    /// The full message (error text or state text); empty when there is none.
    QString message;
    /// The pill holds a capsule with `message`; otherwise it reads "Indexed" (fully indexed) or
    /// stays empty.
    bool showsCapsule = false;
    bool showsIndexedLabel = false;
    StatusColorRole color = StatusColorRole::warning;
};
/// The summary status stored with a row ("loadedState", "unloadedState", anything else partial).
FileLoadedStatus summaryStatus(const BrainFiles& row);
StatusColorRole colorRole(FileLoadedStatus status);
/// The status a row shows: its error text first, else (when not fully indexed) its state's text.
RowStatus rowStatus(const BrainFiles& row, bool indexingInProgress);
/// The file tile carries its error mark.
bool rowIsError(const BrainFiles& row);

/// The status message shortened for a narrow cell: the first ten words, or for a single word the
/// first ten characters, with "..." when something was left out.
QString shortError(const QString& errorMsg);

/// "5 minutes ago", "1 hour ago", "3 days ago": truncated to whole units.
QString timeAgoString(const QDateTime& from, const QDateTime& now);

/// A display name of a stored path or address: host and path for a web address, the last path
/// component otherwise; 30 characters or more keep the first and last 13 around "......".
QString displayNameOf(const QString& pathOrAddress);

/// The select-all box of the header: every visible row ticked, some, or none.
enum class SelectAllState
{
    none,
    some,
    all,
};
/// Compares the sets themselves: ticked rows that are no longer visible do not count, so the box
/// never claims "all" for a different selection of the same size.
SelectAllState selectAllState(const QSet<QUuid>& selected, const QList<QUuid>& visibleIds);
/// What a press on the box leaves selected: nothing when every visible row was ticked, else
/// exactly the visible rows.
QSet<QUuid> pressSelectAll(const QSet<QUuid>& selected, const QList<QUuid>& visibleIds);

/// The disconnect button's texts for a number of ticked files.
QString disconnectButtonText(int selectedCount);
QString disconnectAlertTitle(int selectedCount);
QString disconnectAlertMessage(int selectedCount, indexing::BrainFileType kind);
/// "Files & Folders", "Web Pages", "Notes Captured", "YouTube", "Integrations".
QString sourceDisplayName(indexing::BrainFileType kind);

/// "Showing 50 of 120 files".
QString footerText(int displayedCount, int totalCount);

/// The deletion overlay's line: "Removing a.pdf (1 of 3)".
QString removingText(const QString& fileName, int current, int total);

/// The number of lines a popover text has (an empty text is one line).
int lineCount(const QString& text);

} // namespace corvane::filelist
