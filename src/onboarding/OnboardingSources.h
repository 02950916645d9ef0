#pragma once

#include "onboarding/OnboardingBrainBackend.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace corvane::onboarding::sources {

/// The shown name of an entry: its display name, else the last part of its path.
QString entryName(const OnboardingProgressEntry& entry);

/// The entries of the brain keyed `brainKey` (another brain's run never counts), being indexed
/// first, then waiting, then done; by name (locale-aware, case-insensitive) within a status, and
/// in arrival order where both agree.
QList<OnboardingProgressEntry> progressEntries(const QList<OnboardingProgressEntry>& all, const QString& brainKey);
/// "Preparing..." without entries, else "<done> of <total> ready".
QString indexingProgressLabel(const QList<OnboardingProgressEntry>& entries);
/// (done + ½ · being indexed) / total, at most 1; 0 without entries.
double indexingProgressValue(const QList<OnboardingProgressEntry>& entries);
/// The try-with-your-file card's figure: `indexingProgressValue` of the entries, or without
/// entries 1 once the run is complete and 0 before.
double calculateProgress(const QList<OnboardingProgressEntry>& entries, bool isIndexingComplete);
/// "<whole percent>% complete", the percentage cut toward zero.
QString progressPercentText(double progress);

/// The try-with-your-file card's symbol for a file name, by its extension in any case.
QString tryWithFileIcon(const QString& fileName);
/// The create-brain rows' symbol for a file name: no extension is a folder.
QString sourceFileIcon(const QString& fileName);

/// The see-in-action page's symbol for a demo file name (its own table: "sql" is a database).
QString demoFileIcon(const QString& fileName);
/// A demo web source as listed: its host, or the entry as it is when it names none.
QString webSourceLabel(const QString& address);

/// The theme colour a row's status is drawn in.
enum class SourceStatusTone
{
    secondary,
    accent,
    success,
    failure,
};

/// One row of the create-brain page's sources.
struct SourceRow
{
    QString id;
    QString title;
    /// Only files already in the brain have one (possibly empty).
    std::optional<QString> subtitle;
    /// "Ready", "Queued", "Indexing", "Failed", "Unsupported" or "Connected".
    QString statusText;
    SourceStatusTone tone = SourceStatusTone::secondary;
    QString icon;
    bool operator==(const SourceRow&) const = default;
};

/// "Added just now" within a minute of `now`, else "Added " and the short relative phrase ("Added
/// 5 min. ago"); none without a date.
std::optional<QString> addedAgoLabel(const std::optional<QDateTime>& date, const QDateTime& now);
/// "KIND · n pages · Added …", each part only when known.
QString fileSubtitle(const OnboardingBrainFile& file, std::optional<int> pageCount, const QDateTime& now);

/// The rows of the brain's files, then of the brain's progress entries, then of its active
/// connected sources, merged by id: a row keeps the place of the first of its id and the content
/// of the last. `entries` are this brain's, ordered (`progressEntries`).
QList<SourceRow> sourceRows(const QList<OnboardingBrainFile>& files, const QList<OnboardingProgressEntry>& entries,
    const QList<OnboardingIntegration>& integrations,
    const std::function<std::optional<int>(const QString&)>& pageCount, const QDateTime& now);
/// Rows whose file is in the brain's stores ("Ready").
int readyRowCount(const QList<SourceRow>& rows);

/// The knowledge score as a whole percentage, halves away from zero: "11%".
QString knowledgePercentLabel(double score);
/// The knowledge bar's fill on a bar `width` wide: 1 above 1, the score from 0.05, else 0.05 (a
/// score that is not a number too), never under 18.
double knowledgeBarFill(double score, double width);

/// A name for a new or renamed brain: `wanted` trimmed (or `fallback` when nothing is left), with
/// " 2", " 3", … appended until `isFree` accepts it.
QString uniqueBrainName(
    const QString& wanted, const QString& fallback, const std::function<bool(const QString&)>& isFree);

/// One sample document the create-brain page offers.
struct SampleDocument
{
    QUuid id;
    QString displayName;
    /// The resource the document's bytes are read from.
    QString assetName;
};
/// The four sample documents, each with a new id.
QList<SampleDocument> sampleDocuments();
/// "Add examples", "Add 1 example", "Add n examples".
QString addExamplesTitle(int selected);
/// "N file" / "N files".
QString fileCountText(int count);

} // namespace corvane::onboarding::sources
