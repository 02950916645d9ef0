/*
 * Answers questions about one brain's files by loading its tree from the store and reducing the
 * rows to plain values. The calls that read files or folders go through treeOf, which resolves the
 * name and collects the tree; files then turns rows into hits for applyFilter, while the counting
 * calls tally states. An unknown brain or a failed load gives an empty result, just as a brain
 * without files does, so brainExists is the call that tests the name alone. applyFilter and
 * summarize touch no store and also work on values the caller already has.
 */
#include "assistant/queries/BrainFileQuery.h"

#include "assistant/queries/BrainLookup.h"
#include "brain/BrainFileGraph.h"
#include "brain/BrainFileSync.h"
#include "brain/BrainItemHub.h"
#include "store/Predicate.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <numeric>

namespace corvane::BrainFileQuery {

namespace brainfilequery_detail {

int sumOf(const Breakdown& counts)
{
    return std::accumulate(counts.cbegin(), counts.cend(), 0);
}

/// Finds the brain a user named. The exact name (without regard to case) comes first: safe names
/// are made unique by a suffix, so a brain named "Tax Docs" beside "Tax-Docs" must not be answered
/// with the other brain's files. Only when no name matches does the reduced form decide.
std::optional<BrainItemNew> brainNamed(StoreContext& context, const QString& name)
{
    Result<QList<BrainItemNew>> all = context.fetch<BrainItemNew>();
    // A failed fetch looks the same to callers as a name that matches nothing.
    if (!all) {
        return std::nullopt;
    }
    for (const BrainItemNew& brain : *all) {
        if (brain.name && BrainLookup::sameName(*brain.name, name)) {
            return brain;
        }
    }
    const QString safe = BrainItemHub::removeSpecialCharsFromString(name);
    // A name that reduces to nothing stops here; otherwise it would match a brain whose stored
    // safe name is empty.
    if (safe.isEmpty()) {
        return std::nullopt;
    }
    for (const BrainItemNew& brain : *all) {
        if (brain.safeName && brain.safeName->toLower() == safe) {
            return brain;
        }
    }
    return std::nullopt;
}

// The keys in leaves have meaning only as lookups into graph, so the two are kept together.
struct Tree
{
    BrainFileGraph graph;
    BrainFileHub::LeafCollection leaves;
};

std::optional<Tree> treeOf(StoreContext& context, const QString& brainName)
{
    const std::optional<BrainItemNew> brain = brainNamed(context, brainName);
    if (!brain) {
        return std::nullopt;
    }
    // loadBrain fills roots, and the walk below starts from them, so the load has to come first.
    QList<QUuid> roots;
    Result<BrainFileGraph> graph = BrainFileGraph::loadBrain(context, *brain, roots);
    if (!graph) {
        return std::nullopt;
    }
    Tree tree { std::move(*graph), {} };
    tree.leaves = BrainFileHub::collectLeafFiles(tree.graph, roots, 10000);
    return tree;
}

// Trailing slashes go first, so "/a/b/" gives "b" rather than an empty piece. The size test stops
// at a bare "/", whose last piece is empty.
QString lastComponent(const QString& path)
{
    QString trimmed = path;
    while (trimmed.size() > 1 && trimmed.endsWith(QLatin1Char('/'))) {
        trimmed.chop(1);
    }
    const qsizetype slash = trimmed.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? trimmed : trimmed.mid(slash + 1);
}

QString withoutExtension(const QString& name)
{
    // A dot in first place does not start an extension: ".env" stays whole, while "a.tar.gz"
    // becomes "a.tar".
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot <= 0 ? name : name.left(dot);
}

/// Lower-cased, decomposed and stripped of combining marks: "Résumé" compares as "resume".
QString folded(const QString& text)
{
    // Form D splits an accented letter into its base letter and a mark, which is what lets the
    // loop drop the accent. In composed form the letter would pass through unchanged.
    const QString decomposed = text.normalized(QString::NormalizationForm_D);
    QString out;
    out.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        if (c.category() != QChar::Mark_NonSpacing) {
            out.append(c);
        }
    }
    return out.toCaseFolded();
}

Hit hitOf(const BrainFiles& row)
{
    Hit hit;
    hit.path = row.path.value_or(QString());
    // A stored but empty title counts as missing, so the title falls back to the path's last
    // piece.
    hit.ownTitle = row.urlTitle && !row.urlTitle->isEmpty();
    hit.title = hit.ownTitle ? *row.urlTitle : lastComponent(hit.path);
    hit.status = statusFromRaw(row.isLoaded);
    hit.error = row.error;
    hit.createdTime = row.createdTime;
    hit.updateTime = row.updateTime;
    hit.sizeKB = row.fileSize;
    return hit;
}

} // namespace brainfilequery_detail

using namespace brainfilequery_detail;

int NotIndexedSummary::retryableTotal() const
{
    return sumOf(retryable);
}
int NotIndexedSummary::needsActionTotal() const
{
    return sumOf(needsAction);
}
int NotIndexedSummary::blockedTotal() const
{
    return sumOf(blocked);
}

FileLoadedType statusFromRaw(qint16 raw)
{
    return indexing::fileLoadedTypeFromRaw(raw).value_or(FileLoadedType::NotIndexed);
}

bool brainExists(StoreContext& context, const QString& brainName)
{
    return brainNamed(context, brainName).has_value();
}

QList<Hit> files(StoreContext& context, const QString& brainName, const Filter& filter)
{
    const std::optional<Tree> tree = treeOf(context, brainName);
    if (!tree) {
        return {};
    }
    QList<Hit> hits;
    for (const QUuid& key : tree->leaves.files) {
        hits.append(hitOf(tree->graph.row(key)));
    }
    return applyFilter(filter, std::move(hits));
}

Breakdown statusBreakdown(StoreContext& context, const QString& brainName)
{
    Breakdown counts;
    const std::optional<Tree> tree = treeOf(context, brainName);
    if (!tree) {
        return counts;
    }
    for (const QUuid& key : tree->leaves.files) {
        // The entry starts at 0 when a state is first met, so states without files are absent from
        // the result, not present with 0.
        counts[statusFromRaw(tree->graph.row(key).isLoaded)] += 1;
    }
    return counts;
}

NotIndexedSummary notIndexedSummary(StoreContext& context, const QString& brainName)
{
    return summarize(statusBreakdown(context, brainName));
}

// Sorts the counts by what can be done about them. For example, 5 Indexed, 2 NotIndexed and 1
// UnSupported give an indexedTotal of 5, a retryableTotal of 2, a blockedTotal of 1 and a total of
// 8.
NotIndexedSummary summarize(const Breakdown& breakdown)
{
    NotIndexedSummary summary;
    for (auto it = breakdown.cbegin(); it != breakdown.cend(); ++it) {
        const int count = it.value();
        // Skipping these keeps zero entries out of the buckets, which would otherwise make two
        // equal summaries compare as different.
        if (count <= 0) {
            continue;
        }
        switch (it.key()) {
        case FileLoadedType::Indexed:
            summary.indexed += count;
            break;
        case FileLoadedType::PartiallyIndexed:
            summary.partiallyIndexed += count;
            break;
        case FileLoadedType::NotIndexed:
        case FileLoadedType::OtherIssues:
        case FileLoadedType::BackEndIssue:
            summary.retryable[it.key()] += count;
            break;
        case FileLoadedType::DownloadWhisperModel:
            summary.needsAction[it.key()] += count;
            break;
        case FileLoadedType::UnSupported:
        case FileLoadedType::DeletedInAutoSync:
        case FileLoadedType::NoTranscription:
            summary.blocked[it.key()] += count;
            break;
        // A state not named above goes into no bucket, so total() would be lower than the sum of
        // the breakdown.
        default:
            break;
        }
    }
    return summary;
}

int retryableCount(StoreContext& context, const QString& brainName)
{
    // This list comes from the indexing vocabulary, while summarize names its retryable states in
    // its own switch. A change to one does not reach the other.
    const QList<FileLoadedType> retryable = indexing::retryableStatuses();
    const Breakdown counts = statusBreakdown(context, brainName);
    int total = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (retryable.contains(it.key())) {
            total += it.value();
        }
    }
    return total;
}

std::optional<QString> folderPath(StoreContext& context, const QString& folderName, const QString& brainName)
{
    const QString key = folderName.trimmed().toLower();
    if (key.isEmpty()) {
        return std::nullopt;
    }
    const std::optional<Tree> tree = treeOf(context, brainName);
    if (!tree) {
        return std::nullopt;
    }
    // Two full passes let an exact name win over a partial one that comes earlier: with folders
    // "Tax Old" and "Tax", the key "tax" finds "Tax". Within a pass the first folder in tree order
    // wins.
    std::optional<QString> found;
    for (const QUuid& folder : tree->leaves.folders) {
        if (lastComponent(tree->graph.path(folder)).toLower() == key) {
            found = tree->graph.path(folder);
            break;
        }
    }
    if (!found) {
        for (const QUuid& folder : tree->leaves.folders) {
            if (lastComponent(tree->graph.path(folder)).toLower().contains(key)) {
                found = tree->graph.path(folder);
                break;
            }
        }
    }
    if (!found) {
        return std::nullopt;
    }
    // The closing slash keeps a later prefix test inside this folder; it is not doubled when the
    // path already has one.
    return found->endsWith(QLatin1Char('/')) ? *found : *found + QLatin1Char('/');
}

// The conditions add up: a hit must pass each one that is set. Sorting comes before the limit, so
// the limit keeps the newest hits rather than the first ones collected.
QList<Hit> applyFilter(const Filter& filter, QList<Hit> hits)
{
    const auto keep = [&hits](auto&& predicate) {
        hits.erase(
            std::remove_if(hits.begin(), hits.end(), [&](const Hit& hit) { return !predicate(hit); }), hits.end());
    };
    // An empty list of states means no restriction, not that nothing matches.
    if (filter.statuses && !filter.statuses->isEmpty()) {
        keep([&](const Hit& hit) { return filter.statuses->contains(hit.status); });
    }
    if (filter.dateRange) {
        keep([&](const Hit& hit) {
            const std::optional<QDateTime>& date
                = filter.dateField == DateField::Created ? hit.createdTime : hit.updateTime;
            // A hit without the chosen date is dropped once a range is set.
            return date && *date >= filter.dateRange->first && *date <= filter.dateRange->second;
        });
    }
    if (filter.folderPathPrefix && !filter.folderPathPrefix->isEmpty()) {
        // For an absolute path the prefix ends in "/", so "/docs" does not take in "/docs2/a.txt".
        // Hit paths get the same clean-up and lower-casing, or equal folders spelled differently
        // would not meet.
        const QString prefix = standardizedDirPrefix(*filter.folderPathPrefix).toLower();
        keep([&](const Hit& hit) { return standardizedFilePath(hit.path).toLower().startsWith(prefix); });
    }
    if (filter.pathContains && !filter.pathContains->isEmpty()) {
        const QString needle = folded(*filter.pathContains);
        keep([&](const Hit& hit) { return folded(hit.path).contains(needle); });
    }
    if (filter.nameContains) {
        const QString lowered = filter.nameContains->toLower();
        if (!lowered.isEmpty()) {
            const QString needle = BrainLookup::foldSeparators(lowered);
            const QString stemNeedle = BrainLookup::foldSeparators(withoutExtension(lowered));
            // A hit passes if its file name or title contains the text, or if the names without
            // extension are equal. So "report.pdf" also finds "Report.docx", but "report-2.docx"
            // does not pass by its file name.
            keep([&](const Hit& hit) {
                const QString name = lastComponent(hit.path).toLower();
                return BrainLookup::foldSeparators(name).contains(needle)
                    || BrainLookup::foldSeparators(hit.title.toLower()).contains(needle)
                    || (!stemNeedle.isEmpty() && stemNeedle == BrainLookup::foldSeparators(withoutExtension(name)));
            });
        }
    }
    std::stable_sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
        // Undated hits go after dated ones. Two undated hits compare as equal, which the sort
        // needs for a consistent order, and being stable it leaves them as they came.
        if (!a.createdTime || !b.createdTime) {
            return a.createdTime.has_value() && !b.createdTime.has_value();
        }
        return *a.createdTime > *b.createdTime;
    });
    // A limit of zero or less gives an empty list; the max is needed because mid reads a negative
    // length as "to the end".
    if (filter.limit && *filter.limit < hits.size()) {
        hits = hits.mid(0, std::max(0, *filter.limit));
    }
    return hits;
}

QString standardizedFilePath(const QString& path)
{
    // A path that does not start with "/" is returned as it is; for others, "/a/./b//c" becomes
    // "/a/b/c".
    if (!path.startsWith(QLatin1Char('/'))) {
        return path;
    }
    return QDir::cleanPath(path);
}

QString standardizedDirPrefix(const QString& path)
{
    if (!path.startsWith(QLatin1Char('/'))) {
        return path;
    }
    const QString clean = standardizedFilePath(path);
    // The root cleans to "/" and must not become "//", which no cleaned path would start with.
    return clean.endsWith(QLatin1Char('/')) ? clean : clean + QLatin1Char('/');
}

} // namespace corvane::BrainFileQuery
