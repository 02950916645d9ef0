/*
 * Finds brains by name in the store's view context and carries out the assistant's requests on
 * them. Reads and createBrain use the store directly, while deleteBrain and removeFiles check
 * their preconditions and then hand the work to the operations object. findBrain compares names
 * with sameName alone; filePaths goes through BrainFileQuery, which also tries the reduced name,
 * so it can list files for a name findBrain does not know. The file name matching is static and
 * works on the paths it is given.
 */
#include "assistant/queries/BrainLookup.h"

#include "assistant/queries/BrainFileQuery.h"
#include "brain/BrainFileGraph.h"
#include "brain/BrainFileSync.h"
#include "brain/BrainItemHub.h"
#include "foundation/DebugLog.h"
#include "store/ObjectStore.h"
#include "store/Relationships.h"
#include "vocabulary/AIProviderEnum.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

namespace corvane {

namespace brainlookup_detail {

AppError lookupError(int code, const QString& message)
{
    return AppError(QStringLiteral("Assistant"), code, message);
}

QString fileNameOf(const QString& path)
{
    QString trimmed = path;
    while (trimmed.size() > 1 && trimmed.endsWith(QLatin1Char('/'))) {
        trimmed.chop(1);
    }
    const qsizetype slash = trimmed.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? trimmed : trimmed.mid(slash + 1);
}

QString stemOf(const QString& name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot <= 0 ? name : name.left(dot);
}

} // namespace brainlookup_detail

using namespace brainlookup_detail;

const QString BrainLookup::indexingBusyMessage
    = QStringLiteral("A brain is being indexed right now - try again when it finishes.");

BrainLookup::BrainLookup(BrainLookupServices services)
    : m_services(std::move(services))
{ }

bool BrainLookup::sameName(const QString& a, const QString& b)
{
    // Form C makes an accented letter stored as one code point equal to the same letter followed
    // by a combining accent.
    return a.toLower().normalized(QString::NormalizationForm_C) == b.toLower().normalized(QString::NormalizationForm_C);
}

QList<BrainItemNew> BrainLookup::allBrains() const
{
    // The QPointer turns null when the store is destroyed. A missing store and a failed read both
    // give an empty list, so findBrain then reports the brain as not found.
    if (!m_services.store) {
        return {};
    }
    Result<QList<BrainItemNew>> list = BrainItemHub::getBrainItems(m_services.store->viewContext());
    return list ? *list : QList<BrainItemNew>();
}

std::optional<BrainItemNew> BrainLookup::findBrain(const QString& name) const
{
    // If several brains share the name, the first one listed wins.
    for (const BrainItemNew& brain : allBrains()) {
        if (brain.name && sameName(*brain.name, name)) {
            return brain;
        }
    }
    return std::nullopt;
}

QStringList BrainLookup::allBrainNames() const
{
    QStringList names;
    for (const BrainItemNew& brain : allBrains()) {
        // A brain without a name still adds an empty string, so the list has one entry per brain.
        names.append(brain.name.value_or(QString()));
    }
    return names;
}

QList<BrainCandidate> BrainLookup::allBrainCandidates() const
{
    QList<BrainCandidate> candidates;
    for (const BrainItemNew& brain : allBrains()) {
        BrainCandidate candidate { brain.name.value_or(QString()), brain.brainDescription, {} };
        // The store needs no test here: the loop body runs only when allBrains returned something,
        // which takes an open store. If the files cannot be read, the candidate stays in the list
        // and can still match by name and description.
        auto files = m_services.store->viewContext().related<BrainFiles>(relationships::brainFiles, brain.objectId);
        if (files && *files) {
            for (const BrainFiles& file : **files) {
                candidate.existingFileNames.append(fileNameOf(file.path.value_or(QString())));
            }
        }
        candidates.append(candidate);
    }
    return candidates;
}

Result<BrainItemNew> BrainLookup::createBrain(const QString& name, const std::optional<QString>& description) const
{
    if (!m_services.store) {
        return lookupError(1, QStringLiteral("The brain store is not open."));
    }
    const ModelPreference fullText {
        aiProvider::rawValue(m_services.tovalo ? AIProviderEnum::tovalo : AIProviderEnum::corvane),
        modelPreference::bm25ModelId,
    };
    BrainItemNew brain = BrainItemHub::getNewBrain(name, fullText);
    brain.brainDescription = description;
    if (!m_services.brainsDirectory.isEmpty()) {
        brain.filePath = m_services.brainsDirectory;
    }
    // The folder name goes through the one collision rule: a brain whose name reduces to another
    // brain's folder name, or to nothing, gets its short id added instead of sharing an index.
    Result<void> saved = BrainItemHub::saveBrain(brain, m_services.store->viewContext());
    // The view context is shared by the other calls, so a failed save is rolled back before its
    // error is returned.
    if (!saved) {
        m_services.store->viewContext().rollback();
        return saved.error();
    }
    return brain;
}

Result<void> BrainLookup::deleteBrain(const QString& name) const
{
    const std::optional<BrainItemNew> brain = findBrain(name);
    if (!brain) {
        return lookupError(2, QStringLiteral("No such brain."));
    }
    if (!m_services.operations) {
        return lookupError(3, QStringLiteral("Brains cannot be changed here."));
    }
    // Tested right before the removal, and for indexing of any brain, not just this one.
    if (m_services.operations->isIndexing()) {
        return lookupError(4, indexingBusyMessage);
    }
    return m_services.operations->removeBrain(*brain);
}

Result<void> BrainLookup::removeFiles(const QStringList& paths, const QString& brainName) const
{
    // This also covers a missing store: findBrain then finds nothing, so the store can be used
    // below without another test.
    const std::optional<BrainItemNew> brain = findBrain(brainName);
    if (!brain) {
        return lookupError(2, QStringLiteral("No such brain."));
    }
    if (paths.isEmpty()) {
        return lookupError(5, QStringLiteral("No files were named."));
    }
    if (!m_services.operations) {
        return lookupError(3, QStringLiteral("Brains cannot be changed here."));
    }
    if (m_services.operations->isIndexing()) {
        return lookupError(4, indexingBusyMessage);
    }
    // Chunks carry the paths of files, never of folders: a folder named here stands for every
    // file below it, and the folder record goes with them.
    QStringList expanded;
    QSet<QString> seen;
    // The set drops repeats, for instance when a folder and a file inside it are both named, while
    // the list keeps the order of first mention.
    const auto add = [&](const QString& path) {
        if (!seen.contains(path)) {
            seen.insert(path);
            expanded.append(path);
        }
    };
    QList<QUuid> roots;
    Result<BrainFileGraph> graph = BrainFileGraph::loadBrain(m_services.store->viewContext(), *brain, roots);
    if (!graph) {
        return graph.error();
    }
    const BrainFileHub::LeafCollection tree = BrainFileHub::collectLeafFiles(*graph, roots, 10000);
    for (const QString& path : paths) {
        bool isFolder = false;
        // The loop does not stop at the first match, so if two folder records share the path, the
        // files below both are taken.
        for (const QUuid& folder : tree.folders) {
            if (graph->path(folder) == path) {
                isFolder = true;
                const BrainFileHub::LeafCollection below = BrainFileHub::collectLeafFiles(*graph, { folder }, 10000);
                for (const QUuid& file : below.files) {
                    add(graph->path(file));
                }
            }
        }
        if (!isFolder) {
            // The path equals no folder record, perhaps because it ends in "/", so it is tried as
            // a prefix of the file paths. The slash keeps "/docs" from taking in "/docs2/a.txt",
            // and an ordinary file's path finds nothing extra here.
            const QString prefix = path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/');
            for (const QUuid& file : tree.files) {
                if (graph->path(file).startsWith(prefix)) {
                    add(graph->path(file));
                }
            }
        }
        // Added last, so a folder follows its files. A path that matched nothing is passed on as
        // well.
        add(path);
    }
    return m_services.operations->removeFiles(*brain, expanded);
}

QStringList BrainLookup::filePaths(const QString& brainName) const
{
    if (!m_services.store) {
        return {};
    }
    QStringList paths;
    // The default filter drops nothing but still sorts, which is where the newest-first order
    // comes from.
    for (const BrainFileQuery::Hit& hit : BrainFileQuery::files(m_services.store->viewContext(), brainName)) {
        paths.append(hit.path);
    }
    return paths;
}

QString BrainLookup::foldSeparators(const QString& text)
{
    // The "+" makes a mixed run collapse as a whole: "a_-_b" becomes "a b", not "a   b".
    static const QRegularExpression separators(QStringLiteral("[_\\-\\s]+"));
    QString folded = text;
    folded.replace(separators, QStringLiteral(" "));
    return folded.trimmed();
}

// Returns the paths of the best kind of match: whole name, then name without extension, then
// partial. "the tax report" becomes "tax report", which equals the stem of "Tax_Report.pdf";
// "tax-report-2023.pdf" only contains it and is left out. Paths that match equally well are all
// returned, so the caller has to handle several.
QStringList BrainLookup::matchFileNames(const QString& reference, const QStringList& candidates)
{
    static const QRegularExpression article(QStringLiteral("^(?:the |that |this |my )"));
    QString key = reference.toLower();
    key.remove(article);
    key = foldSeparators(key.trimmed());
    if (key.size() < 2) {
        return {};
    }
    QStringList full;
    QStringList stem;
    QStringList contains;
    for (const QString& path : candidates) {
        const QString name = fileNameOf(path).toLower();
        const QString fullKey = foldSeparators(name);
        if (fullKey == key) {
            full.append(path);
        }
        if (foldSeparators(stemOf(name)) == key) {
            stem.append(path);
        }
        if (fullKey.contains(key)) {
            contains.append(path);
        }
    }
    if (!full.isEmpty()) {
        return full;
    }
    if (!stem.isEmpty()) {
        return stem;
    }
    // Two characters are enough to name a file exactly, as "cv" does for "cv.pdf", but as a
    // fragment they would turn up inside too many names.
    if (key.size() < 3) {
        return {};
    }
    return contains;
}

} // namespace corvane
