/*
 * Turns file rows and their stored states into the labels, counts, colours, filters and prompts of
 * the file list. The functions work from their arguments alone, so they can be called in any
 * order. A row's state is read in two ways: the numeric isLoaded code decides the tabs, the
 * statistics and the status messages, while the text in isFullyLoadedAsync gives the summary that
 * picks the colour. rowStatus brings both readings together for one row. In the disconnect texts,
 * a selected count of zero stands for the whole source.
 */
#include "brain/filelist/BrainFileListRules.h"
#include "foundation/CountText.h"

#include "brain/BrainFileGraph.h"
#include "brain/indexing/FileTypeRules.h"
#include "foundation/Graphemes.h"
#include "text/StringHelpers.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

namespace corvane::filelist {

QString tabLabel(FilterBrainFileStatus status)
{
    switch (status) {
    case FilterBrainFileStatus::allFiles:
        return QStringLiteral("All");
    case FilterBrainFileStatus::indexed:
        return QStringLiteral("Indexed");
    case FilterBrainFileStatus::notIndexed:
        return QStringLiteral("Unindexed");
    case FilterBrainFileStatus::unSupported:
        return QStringLiteral("Unsupported");
    }
    // Reached only by a value outside the enumerators. Leaving `default` out of the switch lets
    // the compiler warn when a new status has no label.
    return {};
}

QList<FilterBrainFileStatus> allFilterStatuses()
{
    return { FilterBrainFileStatus::allFiles, FilterBrainFileStatus::indexed, FilterBrainFileStatus::notIndexed,
        FilterBrainFileStatus::unSupported };
}

// Folders match no tab, not even allFiles.
bool matchesStatus(FilterBrainFileStatus status, const BrainFiles& file)
{
    if (!file.isFile) {
        return false;
    }
    const qint16 code = file.isLoaded;
    switch (status) {
    case FilterBrainFileStatus::allFiles:
        return true;
    case FilterBrainFileStatus::indexed:
        return code == indexing::rawValue(indexing::FileLoadedType::Indexed);
    // This tab works by exclusion, so a code that is not recognised lands here too. Files marked
    // DeletedInAutoSync are left out and show up only under allFiles.
    case FilterBrainFileStatus::notIndexed:
        return code != indexing::rawValue(indexing::FileLoadedType::Indexed)
            && code != indexing::rawValue(indexing::FileLoadedType::DeletedInAutoSync)
            && code != indexing::rawValue(indexing::FileLoadedType::UnSupported);
    case FilterBrainFileStatus::unSupported:
        return code == indexing::rawValue(indexing::FileLoadedType::UnSupported);
    }
    return false;
}

// Adds one row to the totals. An unknown code is read as Ignoring, which raises `total` but no
// bucket, so the buckets can add up to less: one Indexed, one NotIndexed and one Ignoring row give
// total 3, indexed 1, failed 1.
void countInto(SourceStatistics& statistics, const BrainFiles& file)
{
    using indexing::FileLoadedType;
    ++statistics.total;
    switch (indexing::fileLoadedTypeFromRaw(file.isLoaded).value_or(FileLoadedType::Ignoring)) {
    case FileLoadedType::Indexed:
        ++statistics.indexed;
        break;
    case FileLoadedType::UpdatedIndex:
        ++statistics.processing;
        break;
    case FileLoadedType::NotIndexed:
    case FileLoadedType::OtherIssues:
    case FileLoadedType::BackEndIssue:
        ++statistics.failed;
        break;
    case FileLoadedType::UnSupported:
        ++statistics.unsupported;
        break;
    default:
        break;
    }
}

bool matchesKind(const BrainFiles& row, indexing::BrainFileType kind)
{
    if (!row.type) {
        return false;
    }
    if (*row.type == indexing::rawValue(kind)) {
        return true;
    }
    // Notes rows are accepted under the literal "Notes" as well as under the raw value of the
    // kind.
    return kind == indexing::BrainFileType::Notes && *row.type == u"Notes";
}

bool matchesSearch(const QString& path, const QString& searchText)
{
    // Trimming serves only this blank test. The search below uses the text as typed, so "plan "
    // with its space does not find "plan.txt".
    if (trimTrailingSpaces(searchText).isEmpty()) {
        return true;
    }
    return path.contains(searchText, Qt::CaseInsensitive);
}

// Only the two exact strings give a definite answer; a missing or different value counts as
// partially indexed.
FileLoadedStatus summaryStatus(const BrainFiles& row)
{
    const QString stored = row.isFullyLoadedAsync.value_or(QString());
    if (stored == u"loadedState") {
        return FileLoadedStatus::fullyIndexed;
    }
    if (stored == u"unloadedState") {
        return FileLoadedStatus::notIndexed;
    }
    return FileLoadedStatus::partiallyIndexed;
}

StatusColorRole colorRole(FileLoadedStatus status)
{
    switch (status) {
    case FileLoadedStatus::fullyIndexed:
        return StatusColorRole::success;
    case FileLoadedStatus::notIndexed:
        return StatusColorRole::error;
    case FileLoadedStatus::partiallyIndexed:
        return StatusColorRole::warning;
    }
    return StatusColorRole::warning;
}

// An error text takes precedence over the isLoaded code and ends the function early. The colour is
// set before that and follows the summary alone. Without an error, a row that is not fully indexed
// gets the message for its code, and an empty message keeps the capsule hidden.
RowStatus rowStatus(const BrainFiles& row, bool indexingInProgress)
{
    const FileLoadedStatus summary = summaryStatus(row);
    RowStatus status;
    status.color = colorRole(summary);
    const QString error = row.error.value_or(QString());
    if (!error.isEmpty()) {
        status.message = error;
        status.showsCapsule = true;
        return status;
    }
    if (summary != FileLoadedStatus::fullyIndexed) {
        if (const auto state = indexing::fileLoadedTypeFromRaw(row.isLoaded)) {
            status.message = indexing::errorMessage(*state, indexingInProgress);
            status.showsCapsule = !status.message.isEmpty();
        }
        return status;
    }
    status.showsIndexedLabel = true;
    return status;
}

bool rowIsError(const BrainFiles& row)
{
    if (!row.error.value_or(QString()).isEmpty()) {
        return true;
    }
    using indexing::FileLoadedType;
    // NotIndexed is an error only once progress has reached 1.0; at 0.4 the same code does not
    // count as one.
    return (row.isLoaded == indexing::rawValue(FileLoadedType::NotIndexed) && row.progressStatus == 1.0)
        || row.isLoaded == indexing::rawValue(FileLoadedType::YetToDeleteInAutoSync);
}

// Twelve words become the first ten plus "...", while ten words stay whole, with runs of spaces
// reduced to one. A text of a single word, such as a long path, is cut after ten graphemes
// instead, so that a combined character is not split.
QString shortError(const QString& errorMsg)
{
    const QStringList words = errorMsg.split(u' ', Qt::SkipEmptyParts);
    if (words.size() < 2) {
        const QStringList characters = graphemes(errorMsg);
        QString head = characters.mid(0, 10).join(QString());
        if (characters.size() > 10) {
            head += QStringLiteral("...");
        }
        return head;
    }
    QString joined = words.mid(0, 10).join(u' ');
    if (words.size() > 10) {
        joined += QStringLiteral("...");
    }
    return joined;
}

// Units are cut off, not rounded: 59 min 59 s is 59 minutes, 90 minutes is 1 hour, and 24 hours is
// 1 day. Anything under a minute counts as 0 minutes.
QString timeAgoString(const QDateTime& from, const QDateTime& now)
{
    const double seconds = double(from.msecsTo(now)) / 1000.0;
    const qint64 minutes = qint64(seconds / 60.0);
    const qint64 hours = qint64(seconds / 3600.0);
    const qint64 days = qint64(seconds / 86400.0);
    qint64 number = days;
    QString unit = QStringLiteral("day");
    if (minutes <= 59) {
        number = minutes;
        unit = QStringLiteral("minute");
    } else if (hours <= 23) {
        number = hours;
        unit = QStringLiteral("hour");
    }
    return countText(number, unit) + QStringLiteral(" ago");
}

QString displayNameOf(const QString& pathOrAddress)
{
    QString name;
    if (indexing::isWebURL(pathOrAddress)) {
        const QUrl url(pathOrAddress.trimmed());
        if (url.isValid() && !url.host().isEmpty()) {
            name = url.host() + url.path(QUrl::FullyDecoded);
        }
    }
    // Serves plain paths as well as addresses from which no host could be read. Trailing slashes
    // go first, because the last section of "/docs/plans/" would be empty; without them it is
    // "plans".
    if (name.isEmpty()) {
        QString trimmed = pathOrAddress;
        while (trimmed.size() > 1 && trimmed.endsWith(u'/')) {
            trimmed.chop(1);
        }
        name = trimmed.section(u'/', -1);
    }
    const QStringList characters = graphemes(name);
    // A name of 40 graphemes keeps its first and last 13 around six dots, 32 in all; one of 29
    // stays whole.
    if (characters.size() >= 30) {
        return characters.mid(0, 13).join(QString()) + QStringLiteral("......")
            + characters.mid(characters.size() - 13).join(QString());
    }
    return name;
}

// Only visible ids are counted, so ticked rows hidden by a filter have no influence. An empty list
// gives `none`, because that test comes before the comparison with the size.
SelectAllState selectAllState(const QSet<QUuid>& selected, const QList<QUuid>& visibleIds)
{
    qsizetype ticked = 0;
    for (const QUuid& id : visibleIds) {
        ticked += selected.contains(id) ? 1 : 0;
    }
    if (ticked == 0) {
        return SelectAllState::none;
    }
    return ticked == visibleIds.size() ? SelectAllState::all : SelectAllState::some;
}

// The result replaces the selection. When all visible rows are ticked it is empty, otherwise it
// holds exactly the visible ids; ticked rows out of view are dropped in both cases.
QSet<QUuid> pressSelectAll(const QSet<QUuid>& selected, const QList<QUuid>& visibleIds)
{
    if (!visibleIds.isEmpty() && selectAllState(selected, visibleIds) == SelectAllState::all) {
        return {};
    }
    return QSet<QUuid>(visibleIds.cbegin(), visibleIds.cend());
}

QString sourceDisplayName(indexing::BrainFileType kind)
{
    switch (kind) {
    case indexing::BrainFileType::File:
        return QStringLiteral("Files & Folders");
    case indexing::BrainFileType::WebURL:
        return QStringLiteral("Web Pages");
    case indexing::BrainFileType::Notes:
        return QStringLiteral("Notes Captured");
    case indexing::BrainFileType::YouTube:
        return QStringLiteral("YouTube");
    case indexing::BrainFileType::Integrations:
        return QStringLiteral("Integrations");
    }
    return {};
}

QString disconnectButtonText(int selectedCount)
{
    if (selectedCount == 0) {
        return QStringLiteral("Disconnect Source");
    }
    return QStringLiteral("Disconnect ") + countText(selectedCount, QStringLiteral("Selected File"));
}

QString disconnectAlertTitle(int selectedCount)
{
    return selectedCount == 0 ? QStringLiteral("Disconnect Source") : QStringLiteral("Disconnect Selected Files");
}

QString disconnectAlertMessage(int selectedCount, indexing::BrainFileType kind)
{
    if (selectedCount > 0) {
        return QStringLiteral("Are you sure you want to remove ") + QString::number(selectedCount)
            + QStringLiteral(" selected ") + countNoun(selectedCount, QStringLiteral("file")) + QStringLiteral("?");
    }
    return QStringLiteral("Are you sure you want to disconnect '") + sourceDisplayName(kind)
        + QStringLiteral("'? This will remove all files from this source.");
}

QString footerText(int displayedCount, int totalCount)
{
    return QStringLiteral("Showing %1 of ").arg(displayedCount) + countText(totalCount, QStringLiteral("file"));
}

// Joined piece by piece and not through arg(), so a file name that contains "%1" is shown as it is
// and not taken for a placeholder.
QString removingText(const QString& fileName, int current, int total)
{
    return QStringLiteral("Removing ") + fileName + QStringLiteral(" (") + QString::number(current)
        + QStringLiteral(" of ") + QString::number(total) + QStringLiteral(")");
}

// \R takes "\r\n" as one break, so "a\r\nb" has 2 lines. Empty text counts as 1, and a trailing
// line break adds one more.
int lineCount(const QString& text)
{
    static const QRegularExpression newline(QStringLiteral("\\R"));
    return int(text.split(newline).size());
}

} // namespace corvane::filelist
