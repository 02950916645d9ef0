/*
 * Answers questions about brains from the object store, for running workflows and for the list the
 * editor picks from. Lookups by name or id, and the search built on them, go through m_records and
 * are awaited; listing files and keeping text open a background context of their own and find the
 * record with recordOf. An id, when given, decides over the name. A brain without an id of its own
 * goes by its record key. The yes/no and optional answers turn a failed read into "not there",
 * while the Result answers pass the error on.
 */
#include "app/StoreWorkflowBrains.h"

#include "agent/tools/BrainToolStore.h"
#include "brain/BrainFileGraph.h"
#include "brain/BrainFileQueries.h"
#include "brain/StorageFolders.h"
#include "store/ObjectStore.h"
#include "vocabulary/ModelPreference.h"

namespace corvane {

namespace app_workflow_brains_detail {

// Failures made here share one domain and code 1, so only the message tells them apart. Errors
// from the store or the file graph are returned as they came.
AppError brainsError(QString message)
{
    return AppError(QStringLiteral("WorkflowBrains"), 1, std::move(message));
}

/// The record of the brain with `brainId` (its record key when it has none) when there is one,
/// else of the brain `name` names.
Result<std::optional<BrainItemNew>> recordOf(
    const QString& name, const std::optional<QUuid>& brainId, StoreContext& context)
{
    if (!brainId) {
        return getBrainObject(name, context);
    }
    Result<QList<BrainItemNew>> records = context.fetch<BrainItemNew>();
    if (!records) {
        return records.error();
    }
    for (const BrainItemNew& brain : *records) {
        // A brain that has a brainId is matched by that id alone, not by its record key. One with
        // no brainId and record key K is found by asking for K.
        if (brain.brainId.value_or(brain.objectId) == *brainId) {
            return std::optional<BrainItemNew>(brain);
        }
    }
    // Finding no brain is a success holding an empty optional, so callers test the Result first
    // and the optional after it.
    return std::optional<BrainItemNew>();
}

} // namespace app_workflow_brains_detail

StoreWorkflowBrains::StoreWorkflowBrains(Services services)
    : m_services(std::move(services))
{
    // With no store, m_records stays null; the methods that use it test for that before anything
    // else.
    if (m_services.store) {
        m_records = std::make_unique<agent::ObjectStoreBrainTools>(*m_services.store, m_services.brainsDirectory);
    }
}

// Defined here, where ObjectStoreBrainTools is a complete type: the header only declares it, and
// the unique_ptr needs the full type to delete it.
StoreWorkflowBrains::~StoreWorkflowBrains() = default;

QCoro::Task<bool> StoreWorkflowBrains::brainExists(QString brain)
{
    if (!m_records || brain.isEmpty()) {
        co_return false;
    }
    auto finding = m_records->findBrain(brain);
    const Result<std::optional<agent::BrainSnapshot>> found = co_await std::move(finding);
    // A failed lookup answers false too, so false does not prove that the brain is missing.
    co_return found.ok() && found->has_value();
}

QCoro::Task<std::optional<QString>> StoreWorkflowBrains::brainNameOf(QUuid brainId)
{
    if (!m_records) {
        co_return std::nullopt;
    }
    auto finding = m_records->findBrainById(brainId);
    const Result<std::optional<agent::BrainSnapshot>> found = co_await std::move(finding);
    // A brain without a name, or with an empty one, is reported like a missing brain, so a
    // returned name is never empty. The order of the tests matters: each one makes the next
    // dereference valid.
    if (!found || !found->has_value() || !(*found)->name || (*found)->name->isEmpty()) {
        co_return std::nullopt;
    }
    co_return *(*found)->name;
}

QCoro::Task<std::optional<QUuid>> StoreWorkflowBrains::brainIdOf(QString brain)
{
    if (!m_records) {
        co_return std::nullopt;
    }
    auto finding = m_records->findBrain(brain);
    const Result<std::optional<agent::BrainSnapshot>> found = co_await std::move(finding);
    // An unreadable store and an unknown name give the same empty answer.
    if (!found || !found->has_value()) {
        co_return std::nullopt;
    }
    co_return (*found)->brainId;
}

QCoro::Task<Result<QList<WorkflowDocument>>> StoreWorkflowBrains::search(QString brain, std::optional<QUuid> brainId,
    QString query, int maxDocuments, QString redactionScope, std::optional<QString> conversation)
{
    using app_workflow_brains_detail::brainsError;
    // Both are needed: m_records turns the name or id into a brain, and retrieve then fetches the
    // passages.
    if (!m_records || !m_services.retrieve) {
        co_return brainsError(QStringLiteral("Brain search is not available"));
    }
    // Held here: nothing of this object is read once the lookup's worker has been waited for.
    const auto retrieve = m_services.retrieve;
    // Two brains may share a name: the one the step chose is searched, never its namesake.
    auto finding = brainId ? m_records->findBrainById(*brainId) : m_records->findBrain(brain);
    const Result<std::optional<agent::BrainSnapshot>> found = co_await std::move(finding);
    if (!found) {
        co_return found.error();
    }
    if (!found->has_value()) {
        co_return brainsError(QStringLiteral("Brain not found: ") + brain);
    }
    RetrievalRequest request = agent::brainSearchRequest(**found, brain, query);
    // At least one passage is asked for: a maxDocuments of 0 or -3 becomes 1, and 5 stays 5.
    request.top_k = std::max(maxDocuments, 1);
    request.suppressErrorAlert = true;
    // An empty scope keeps what brainSearchRequest put in the request. The conversation below has
    // no such test: it is assigned even when it is empty.
    if (!redactionScope.isEmpty()) {
        request.redactionScope = std::move(redactionScope);
    }
    request.redactionContextId = std::move(conversation);
    auto retrieving = retrieve(std::move(request));
    // Retrieval hands back a plain list with no error beside it, so a search without passages ends
    // as a successful empty list.
    const DocumentList documents = co_await std::move(retrieving);
    QList<WorkflowDocument> passages;
    for (const Document& document : documents) {
        passages.append(WorkflowDocument { document.source(), document.text() });
    }
    co_return passages;
}

QCoro::Task<Result<QStringList>> StoreWorkflowBrains::filePaths(QString brain, std::optional<QUuid> brainId)
{
    using app_workflow_brains_detail::brainsError;
    if (!m_services.store) {
        co_return brainsError(QStringLiteral("Brains are not available"));
    }
    // Nothing in this coroutine is awaited, so the store and graph reads run on the calling
    // thread. The context is local and must outlive both the record lookup and the graph load.
    std::unique_ptr<StoreContext> context = m_services.store->newBackgroundContext();
    Result<std::optional<BrainItemNew>> record = app_workflow_brains_detail::recordOf(brain, brainId, *context);
    if (!record) {
        co_return record.error();
    }
    if (!record->has_value()) {
        co_return brainsError(QStringLiteral("Brain not found: ") + brain);
    }
    QList<QUuid> roots;
    // The roots go in empty and are then handed to getAllFile together with the graph, so the load
    // has to come first.
    Result<BrainFileGraph> graph = BrainFileGraph::loadBrain(*context, **record, roots);
    if (!graph) {
        co_return graph.error();
    }
    QStringList paths;
    for (const QUuid& leaf : BrainFileHub::getAllFile(*graph, roots)) {
        const QString path = graph->path(leaf);
        // Leaves without a path are skipped and a path shared by two leaves is listed once, at its
        // first place: a, b, a gives a, b.
        if (!path.isEmpty() && !paths.contains(path)) {
            paths.append(path);
        }
    }
    co_return paths;
}

QCoro::Task<Result<void>> StoreWorkflowBrains::addText(
    QString brain, std::optional<QUuid> brainId, QString text, QString label)
{
    using app_workflow_brains_detail::brainsError;
    if (!m_services.store || !m_services.addNote) {
        co_return brainsError(QStringLiteral("Adding to brains is not available"));
    }
    std::unique_ptr<StoreContext> context = m_services.store->newBackgroundContext();
    Result<std::optional<BrainItemNew>> record = app_workflow_brains_detail::recordOf(brain, brainId, *context);
    if (!record) {
        co_return record.error();
    }
    if (!record->has_value()) {
        co_return brainsError(QStringLiteral("Brain not found: ") + brain);
    }
    // Tested after the lookup, so an unknown brain is reported as not found and not as one that
    // refuses files.
    if ((*record)->sharedByOther) {
        co_return brainsError(QStringLiteral("Can't add files to this brain."));
    }
    // The note is filed under the record key, even when the brain was found by its brainId. The
    // caller's name serves only when the record has none.
    co_return m_services.addNote(
        (*record)->objectId, (*record)->name.value_or(brain), std::move(text), std::move(label));
}

QList<WorkflowBrainChoice> StoreWorkflowBrainDirectory::brains()
{
    QList<WorkflowBrainChoice> out;
    Result<QList<BrainItemNew>> records = m_store.viewContext().fetch<BrainItemNew>();
    // A failed read shows as an empty list, the same as having no brains.
    if (!records) {
        return out;
    }
    for (const BrainItemNew& brain : *records) {
        // The id offered follows the same rule as recordOf, so a brain picked here is found again
        // when a workflow runs with that id.
        out.append({ brain.brainId.value_or(brain.objectId), brain.name.value_or(QString()) });
    }
    return out;
}

QStringList StoreWorkflowBrainDirectory::searchFiles(const QUuid& brainId, const QString& text)
{
    Result<QList<BrainItemNew>> records = m_store.viewContext().fetch<BrainItemNew>();
    if (!records || text.isEmpty()) {
        return {};
    }
    for (const BrainItemNew& brain : *records) {
        if (brain.brainId.value_or(brain.objectId) != brainId) {
            continue;
        }
        QList<QUuid> roots;
        Result<BrainFileGraph> graph = BrainFileGraph::loadBrain(m_store.viewContext(), brain, roots);
        if (!graph) {
            return {};
        }
        QStringList paths;
        for (const QUuid& leaf : BrainFileHub::getAllFile(*graph, roots)) {
            const QString path = graph->path(leaf);
            if (!path.isEmpty() && !paths.contains(path)) {
                paths.append(path);
            }
        }
        // Returning inside the loop ends the search at the first brain with this id, and at most
        // the wanted number of paths is asked for through maxFileMatches.
        return matchingPaths(paths, text, maxFileMatches);
    }
    return {};
}

} // namespace corvane
