#pragma once

#include "brain/indexing/IndexingVocabulary.h"
#include "store/StoreContext.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

namespace corvane {

/// Questions about one brain's file records, answered from the store: which files match a filter,
/// how many sit in each indexing state, and where a named folder is. Every operation that takes a
/// brain name reads the given context afresh and returns plain values; the walk over a brain's
/// tree stops after 10,000 records.
namespace BrainFileQuery {

using indexing::FileLoadedType;

enum class DateField
{
    Created,
    Updated,
};

struct Filter
{
    std::optional<QList<FileLoadedType>> statuses;
    /// Both ends included.
    std::optional<std::pair<QDateTime, QDateTime>> dateRange;
    DateField dateField = DateField::Created;
    std::optional<QString> folderPathPrefix;
    std::optional<QString> nameContains;
    std::optional<QString> pathContains;
    std::optional<int> limit;
};

struct Hit
{
    QString path;
    QString title;
    /// Whether the title is the record's own, not its path's last piece.
    bool ownTitle = false;
    FileLoadedType status = FileLoadedType::NotIndexed;
    std::optional<QString> error;
    std::optional<QDateTime> createdTime;
    std::optional<QDateTime> updateTime;
    qint32 sizeKB = 0;

    bool operator==(const Hit&) const = default;
};

using Breakdown = QHash<FileLoadedType, int>;

struct NotIndexedSummary
{
    int indexed = 0;
    int partiallyIndexed = 0;
    Breakdown retryable;
    Breakdown needsAction;
    Breakdown blocked;

    int indexedTotal() const { return indexed + partiallyIndexed; }
    int retryableTotal() const;
    int needsActionTotal() const;
    int blockedTotal() const;
    int notIndexedTotal() const { return retryableTotal() + needsActionTotal() + blockedTotal(); }
    int total() const { return indexedTotal() + notIndexedTotal(); }

    bool operator==(const NotIndexedSummary&) const = default;
};

/// The stored state value as a state; a value that names none counts as not indexed.
FileLoadedType statusFromRaw(qint16 raw);

/// Whether the context holds a brain by this name (the same rule `files` finds brains by).
bool brainExists(StoreContext& context, const QString& brainName);

QList<Hit> files(StoreContext& context, const QString& brainName, const Filter& filter = {});
Breakdown statusBreakdown(StoreContext& context, const QString& brainName);
NotIndexedSummary notIndexedSummary(StoreContext& context, const QString& brainName);
NotIndexedSummary summarize(const Breakdown& breakdown);
int retryableCount(StoreContext& context, const QString& brainName);
/// The path, ending in "/", of the brain's folder with this name (exact name first, then a name
/// holding it); none for a blank name or no such folder.
std::optional<QString> folderPath(StoreContext& context, const QString& folderName, const QString& brainName);

QList<Hit> applyFilter(const Filter& filter, QList<Hit> hits);
QString standardizedDirPrefix(const QString& path);
QString standardizedFilePath(const QString& path);

} // namespace BrainFileQuery

} // namespace corvane
