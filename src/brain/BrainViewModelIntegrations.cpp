/*
 * Keeps the integration records of a brain, carries auto-sync choices down to the brain's file
 * rows, and starts indexing for Notion pages, local paths and Drive folders. Look-ups by brain go
 * through integrationsOf, which holds the last answer until the store's change count moves. Small
 * edits fetch a copy, update it in the view context, save, and roll back if the save fails; the
 * auto-sync change of one integration does the same on a worker in its own context. The add
 * coroutines first check the integration, then hand the indexing run a callback that builds the
 * rows and returns the outcome. Removing all brains, opening the chat and the Apple Notes refusals
 * sit here too.
 */
#include "brain/BrainFileGraph.h"
#include "brain/BrainFileSync.h"
#include "brain/BrainItemHub.h"
#include "brain/BrainViewModel.h"
#include "brain/DriveFolderFiles.h"
#include "brain/WebAddressFiles.h"
#include "foundation/DebugLog.h"
#include "foundation/Tasks.h"
#include "platform/FileChooser.h"
#include "platform/SecretStore.h"
#include "store/IntegrationTokens.h"
#include "store/ObjectStore.h"
#include "store/StoreValue.h"

#include <QDateTime>

#include <functional>

namespace corvane {

namespace brain_integrations_detail {

const QString storeClosedText = QStringLiteral("The brain store is not open.");

// The codes used below are 1 for no loaded brain, 2 for a closed store, 3 for a record that is
// gone and 4 for an empty title.
AppError integrationError(int code, const QString& message)
{
    return AppError(QStringLiteral("Corvane.Integration"), code, message);
}

/// The first letter of each word upper-case and the rest lower-case, as the titles of new
/// integrations have always been written ("appleNotes" gives "Applenotes").
QString capitalizedWords(const QString& text)
{
    QString result = text.toLower();
    // Only whitespace starts a new word, so "my-notes app" becomes "My-notes App".
    bool wordStart = true;
    for (QChar& c : result) {
        if (c.isSpace()) {
            wordStart = true;
        } else if (wordStart) {
            c = c.toUpper();
            wordStart = false;
        }
    }
    return result;
}

/// Sets `canSync` on `start` and every row below it; the placeholder "Main" row keeps its own.
void setCanSyncBelow(BrainFileGraph& graph, const QUuid& start, bool value, QSet<QUuid>& visited)
{
    // Ends the recursion at a row already visited, which also stops a cycle, and passes over keys
    // the graph does not hold. Callers share one set between calls, so a subtree already handled
    // is not walked again.
    if (visited.contains(start) || !graph.contains(start)) {
        return;
    }
    visited.insert(start);
    // The "Main" row is skipped for the write only: the walk still goes on to its children. Rows
    // that already have the value are not opened for editing.
    if (graph.path(start) != brainfile::mainPath && graph.row(start).canSync != value) {
        graph.edit(start).canSync = value;
    }
    // A row without a child list counts as having no children.
    for (const QUuid& child : graph.children(start).value_or(QList<QUuid>())) {
        setCanSyncBelow(graph, child, value, visited);
    }
}

/// Every row reachable from `roots`, each once.
QList<QUuid> allRows(const BrainFileGraph& graph, const QList<QUuid>& roots)
{
    QList<QUuid> found;
    QSet<QUuid> seen;
    // A std::function, because the lambda has to call itself by name. It captures locals by
    // reference and does not outlive this call.
    std::function<void(const QUuid&)> walk = [&](const QUuid& key) {
        if (seen.contains(key) || !graph.contains(key)) {
            return;
        }
        seen.insert(key);
        // A parent is appended before its children. With roots A and B, where A has the children C
        // and B, the result is A, C, B, and the later visit to root B returns at once.
        found.append(key);
        for (const QUuid& child : graph.children(key).value_or(QList<QUuid>())) {
            walk(child);
        }
    };
    for (const QUuid& root : roots) {
        walk(root);
    }
    return found;
}

/// The integration's choice and every file it brought, wherever in the brain's tree they sit,
/// saved in one transaction. Worker threads.
Result<void> writeIntegrationAutoSync(StoreContext& context, const QUuid& integrationRecord, bool value)
{
    // The outer result tells whether the read worked, the inner optional whether the row exists.
    // Both are checked before the double dereference below.
    Result<std::optional<ExternalIntegration>> found = context.fetchObject<ExternalIntegration>(integrationRecord);
    if (!found) {
        return found.error();
    }
    if (!found->has_value()) {
        return integrationError(3, QStringLiteral("The integration no longer exists."));
    }
    ExternalIntegration record = **found;
    record.autoSync = value;
    context.update(record);
    // An integration tied to no brain has no rows to follow it; its own flag is still saved at the
    // end.
    if (record.brainItemNew) {
        Result<std::optional<BrainItemNew>> brain = context.fetchObject<BrainItemNew>(*record.brainItemNew);
        if (brain && brain->has_value()) {
            QList<QUuid> roots;
            Result<BrainFileGraph> graph = BrainFileGraph::loadBrain(context, **brain, roots);
            if (!graph) {
                // The integration's new flag is already pending in the context. Rolling it back
                // keeps the record from saying one thing while its files say another.
                context.rollback();
                return graph.error();
            }
            // Shared by all the walks below. If a folder and its 200 files all carry this
            // integration, the first walk covers the lot and the 200 later calls return on their
            // first check.
            QSet<QUuid> visited;
            for (const QUuid& key : allRows(*graph, roots)) {
                // Only rows tagged with this integration start a walk, but everything beneath them
                // takes the value, whatever integration those lower rows name.
                if (graph->row(key).externalIntegration == integrationRecord) {
                    setCanSyncBelow(*graph, key, value, visited);
                }
            }
            if (Result<void> written = graph->commit(context, roots); !written) {
                context.rollback();
                return written;
            }
        }
    }
    if (Result<void> saved = context.save(); !saved) {
        context.rollback();
        return saved;
    }
    return {};
}

} // namespace brain_integrations_detail

using namespace brain_integrations_detail;

// Gives an empty list for a null key, a closed store and a failed read alike, so a caller cannot
// tell these from a brain without integrations. Only the last brain asked for is remembered;
// switching between two brains reads each time.
QList<ExternalIntegration> BrainViewModel::integrationsOf(const QUuid& brainRecord) const
{
    if (!m_services.store || !m_services.store->isLoaded() || brainRecord.isNull()) {
        return {};
    }
    const ObjectStore* store = m_services.store.data();
    // Counted before the read: a save that lands during it makes the next ask read again.
    const quint64 changes = store->changeCount(QString::fromLatin1(ExternalIntegration::entityName));
    // The store pointer is part of the match, since another store could have reached the same
    // change count. With rows read at count 12, asks are answered from memory until the count
    // differs from 12.
    if (m_integrationsRead && m_integrationsRead->store == store && m_integrationsRead->brain == brainRecord
        && m_integrationsRead->changes == changes) {
        return m_integrationsRead->rows;
    }
    FetchRequest request;
    request.predicate = Predicate::equals(QStringLiteral("brainItemNew"), brainRecord);
    request.sort = { SortOrder { QStringLiteral("createdDate"), true } };
    Result<QList<ExternalIntegration>> found = m_services.store->viewContext().fetch<ExternalIntegration>(request);
    if (!found) {
        // Drops the remembered rows, so the next ask tries the store again.
        m_integrationsRead.reset();
        print("Could not read the brain's integrations: ", found.error());
        return {};
    }
    m_integrationsRead = IntegrationsRead { store, brainRecord, changes, *found };
    return *found;
}

// Inserts a record for each listed kind the brain lacks, without saving: the caller must save
// `context` to keep them. A brain that has only Notion and Zoom gets the other five. Existing
// records are read through the store's view context, whichever context is passed in.
void BrainViewModel::ensureAllIntegrationTypesExist(const BrainItemNew& brain, StoreContext& context) const
{
    const QList<ExternalIntegration> existing = integrationsOf(brain.objectId);
    for (const indexing::IntegrationType type : listedIntegrationKinds()) {
        const QString raw = indexing::rawValue(type);
        // A record without a kind matches none of the listed ones, so it does not count as
        // present.
        const bool present = std::any_of(existing.cbegin(), existing.cend(),
            [&raw](const ExternalIntegration& record) { return record.integrationType == raw; });
        if (!present) {
            ExternalIntegration record = newIntegrationRecord(brain, type);
            context.insert(record);
        }
    }
}

// The kinds that ensureAllIntegrationTypesExist fills in. GoogleDrive, which addDriveFolders works
// with, is not among them, so no Drive record is made by that route.
QList<indexing::IntegrationType> BrainViewModel::listedIntegrationKinds()
{
    return { indexing::IntegrationType::AppleNotes, indexing::IntegrationType::Devonthink,
        indexing::IntegrationType::Loqseq, indexing::IntegrationType::Notion, indexing::IntegrationType::Obsidian,
        indexing::IntegrationType::Roam, indexing::IntegrationType::Zoom };
}

// Builds a record without inserting it. It starts inactive, which the code below reads as not
// connected, and takes over the brain's current auto-sync choice.
ExternalIntegration BrainViewModel::newIntegrationRecord(const BrainItemNew& brain, indexing::IntegrationType type)
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    ExternalIntegration record;
    // This id is separate from the record's objectId. addNotion finds its integration by this one,
    // addIntegrationPaths and addDriveFolders by objectId, so the two must not be swapped.
    record.externalIntergrationID = QUuid::createUuid();
    record.integrationType = indexing::rawValue(type);
    record.title = capitalizedWords(indexing::rawValue(type));
    record.isActive = false;
    record.autoSync = brain.autoSync;
    record.brainID = brain.brainId;
    record.createdDate = now;
    record.lastUpdatedDate = now;
    // The link integrationsOf searches by; a record without it would not show up in any brain's
    // list.
    record.brainItemNew = brain.objectId;
    return record;
}

// Adds a record even if the brain already has one of this kind. Callers that want a single one go
// through getOrCreateIntegration.
Result<void> BrainViewModel::addIntegration(indexing::IntegrationType type)
{
    const std::optional<BrainItemNew>& brain = selectedBrain.get();
    if (!brain || brain->objectId.isNull()) {
        return integrationError(1, brainNotLoadedMessage);
    }
    if (!m_services.store || !m_services.store->isLoaded()) {
        return integrationError(2, storeClosedText);
    }
    StoreContext& context = m_services.store->viewContext();
    ExternalIntegration record = newIntegrationRecord(*brain, type);
    context.insert(record);
    // The view context is shared, so a change left pending after a failed save could go out with
    // somebody else's next save. The other edits in this context roll back for the same reason.
    if (Result<void> saved = context.save(); !saved) {
        context.rollback();
        return saved;
    }
    return {};
}

// Gives the first record of the kind, adding one if there is none. Empty when no brain is
// selected, when the add fails, or when the second look-up finds nothing.
std::optional<ExternalIntegration> BrainViewModel::getOrCreateIntegration(indexing::IntegrationType type)
{
    const std::optional<BrainItemNew>& brain = selectedBrain.get();
    if (!brain) {
        return std::nullopt;
    }
    // The key is copied out, so the look-up after the add does not depend on what selectedBrain
    // holds by then.
    const QUuid brainRecord = brain->objectId;
    const auto lookUp = [this, &brainRecord, type]() -> std::optional<ExternalIntegration> {
        for (const ExternalIntegration& record : integrationsOf(brainRecord)) {
            if (record.integrationType == indexing::rawValue(type)) {
                return record;
            }
        }
        return std::nullopt;
    };
    if (std::optional<ExternalIntegration> found = lookUp()) {
        return found;
    }
    if (Result<void> added = addIntegration(type); !added) {
        print("Could not add an integration: ", added.error());
        return std::nullopt;
    }
    // addIntegration returns no record, so the new one is read back from the store's list.
    return lookUp();
}

QList<ExternalIntegration> BrainViewModel::selectedBrainIntegrations() const
{
    const std::optional<BrainItemNew>& brain = selectedBrain.get();
    return brain ? integrationsOf(brain->objectId) : QList<ExternalIntegration>();
}

Result<void> BrainViewModel::renameIntegration(const QUuid& integrationRecord, const QString& title)
{
    // A title of spaces alone is refused here, before the store is touched; "  Work " is stored as
    // "Work".
    const QString trimmed = title.trimmed();
    if (trimmed.isEmpty()) {
        return integrationError(4, QStringLiteral("An integration needs a name."));
    }
    Result<ExternalIntegration> found = storedIntegration(integrationRecord);
    if (!found) {
        return found.error();
    }
    // The store pointer is used without another check because storedIntegration has just
    // succeeded, which it does only with a loaded store.
    StoreContext& context = m_services.store->viewContext();
    ExternalIntegration record = *found;
    record.title = trimmed;
    record.lastUpdatedDate = QDateTime::currentDateTimeUtc();
    context.update(record);
    if (Result<void> saved = context.save(); !saved) {
        context.rollback();
        return saved;
    }
    return {};
}

// Connected means isActive, which updateIntegration and addNotion switch on.
QList<ExternalIntegration> BrainViewModel::getConnectedIntegrations() const
{
    const std::optional<BrainItemNew>& brain = selectedBrain.get();
    if (!brain) {
        return {};
    }
    QList<ExternalIntegration> connected;
    for (const ExternalIntegration& record : integrationsOf(brain->objectId)) {
        if (record.isActive) {
            connected.append(record);
        }
    }
    return connected;
}

// The default kinds are Apple Notes and Notion; connected records of other kinds are returned, in
// the order integrationsOf gave them.
QList<ExternalIntegration> BrainViewModel::getConnectedNonDefaultIntegrations() const
{
    QList<ExternalIntegration> others;
    for (const ExternalIntegration& record : getConnectedIntegrations()) {
        const QString type = record.integrationType.value_or(QString());
        if (type != indexing::rawValue(indexing::IntegrationType::AppleNotes)
            && type != indexing::rawValue(indexing::IntegrationType::Notion)) {
            others.append(record);
        }
    }
    return others;
}

bool BrainViewModel::isDefaultIntegrationConnected(indexing::IntegrationType type) const
{
    return getConnectedDefaultIntegration(type).has_value();
}

// The search takes whichever kind is asked for and is not limited to the two that count as default
// above.
std::optional<ExternalIntegration> BrainViewModel::getConnectedDefaultIntegration(indexing::IntegrationType type) const
{
    for (const ExternalIntegration& record : getConnectedIntegrations()) {
        if (record.integrationType == indexing::rawValue(type)) {
            return record;
        }
    }
    return std::nullopt;
}

// Reads the row afresh instead of using the list integrationsOf remembers. The result is a copy:
// edits to it reach the store only through update and save.
Result<ExternalIntegration> BrainViewModel::storedIntegration(const QUuid& integrationRecord) const
{
    if (!m_services.store || !m_services.store->isLoaded()) {
        return integrationError(2, storeClosedText);
    }
    Result<std::optional<ExternalIntegration>> found
        = m_services.store->viewContext().fetchObject<ExternalIntegration>(integrationRecord);
    if (!found) {
        return found.error();
    }
    if (!found->has_value()) {
        return integrationError(3, QStringLiteral("The integration no longer exists."));
    }
    return **found;
}

// Marks the integration connected and stamps the time; the title, the auto-sync choice and the
// selected list stay as stored.
Result<void> BrainViewModel::updateIntegration(const QUuid& integrationRecord)
{
    Result<ExternalIntegration> found = storedIntegration(integrationRecord);
    if (!found) {
        return found.error();
    }
    StoreContext& context = m_services.store->viewContext();
    ExternalIntegration record = *found;
    record.lastUpdatedDate = QDateTime::currentDateTimeUtc();
    record.isActive = true;
    context.update(record);
    if (Result<void> saved = context.save(); !saved) {
        context.rollback();
        return saved;
    }
    return {};
}

// The arguments are taken by value because the coroutine can still be waiting after the caller's
// own variables are gone.
QCoro::Task<Result<void>> BrainViewModel::updateIntegrationAutoSync(QUuid integrationRecord, bool value)
{
    if (!m_services.store || !m_services.store->isLoaded()) {
        co_return integrationError(2, storeClosedText);
    }
    // The brain's whole file tree is read and written: on a worker, in a context made here on the
    // store's thread, so the box stays live whatever the brain holds.
    std::shared_ptr<StoreContext> context = m_services.store->newBackgroundContext();
    // The lambda shares ownership of the context, which keeps it alive until the worker is done,
    // and does not capture the view model, which may be destroyed meanwhile.
    auto writing = offload([context, integrationRecord, value]() -> Result<void> {
        return writeIntegrationAutoSync(*context, integrationRecord, value);
    });
    co_return co_await std::move(writing);
}

// Sets the brain's flag, its file rows and its connected integrations with one save, in the view
// context on the calling thread. A failure on the way rolls back all of them.
Result<void> BrainViewModel::setAutoSync(bool on, const QUuid& brainRecord)
{
    if (!m_services.store || !m_services.store->isLoaded()) {
        return integrationError(2, storeClosedText);
    }
    std::optional<BrainItemNew> brain = storedBrain(brainRecord);
    if (!brain) {
        return AppError(QStringLiteral("Corvane.AutoSync"), -1, QStringLiteral("The brain has no data context."));
    }
    StoreContext& context = m_services.store->viewContext();
    brain->autoSync = on;
    context.update(*brain);
    QList<QUuid> roots;
    Result<BrainFileGraph> graph = BrainFileGraph::loadBrain(context, *brain, roots);
    if (!graph) {
        context.rollback();
        return graph.error();
    }
    // One set for all roots, so a row reachable from two of them is handled once.
    QSet<QUuid> visited;
    for (const QUuid& root : roots) {
        setCanSyncBelow(*graph, root, on, visited);
    }
    if (Result<void> written = graph->commit(context, roots); !written) {
        context.rollback();
        return written;
    }
    // An integration with nothing connected keeps its own choice for when it is connected.
    for (ExternalIntegration record : integrationsOf(brain->objectId)) {
        if (record.isActive && record.autoSync != on) {
            record.autoSync = on;
            context.update(record);
        }
    }
    if (Result<void> saved = context.save(); !saved) {
        context.rollback();
        return saved;
    }
    // selectedBrain holds a copy of the record, so it needs the new flag too. It is replaced only
    // when it is the same brain; changing another brain must not move the selection.
    if (selectedBrain.get() && selectedBrain.get()->objectId == brain->objectId) {
        selectedBrain.set(*brain);
    }
    getBrain();
    return {};
}

// Returns how many brains were removed, or the first error. Removal is not undone on failure: if
// the third of five fails, the first two are already gone and the last two have not been tried.
Result<int> BrainViewModel::deleteAllBrains()
{
    if (!m_services.store || !m_services.store->isLoaded()) {
        return integrationError(2, storeClosedText);
    }
    // The whole list is fetched before the first removal, so removing records does not disturb the
    // loop.
    Result<QList<BrainItemNew>> all = m_services.store->viewContext().fetch<BrainItemNew>();
    if (!all) {
        return all.error();
    }
    int removed = 0;
    for (const BrainItemNew& record : *all) {
        // One brain at a time, each the whole way: its files, threads, index folder and entity map.
        if (Result<void> gone = removeBrain(record.objectId); !gone) {
            // Needed on failure as well, because brains earlier in the loop may have been removed.
            getBrain();
            return gone.error();
        }
        ++removed;
    }
    selectedBrain.set(std::nullopt);
    clearConnectedSources();
    errorListView.set({});
    getBrain();
    return removed;
}

const QString BrainViewModel::appleNotesUnavailableMessage
    = QStringLiteral("Apple Notes is not available on this system, so its notes cannot be added to a brain.");

// Fails for all arguments, with the same code and message as connectSelectedNotes.
Result<void> BrainViewModel::addAppleNotes(const QUuid&, const QUuid&)
{
    return AppError(QStringLiteral("Corvane.AppleNotes"), 1, appleNotesUnavailableMessage);
}

QCoro::Task<Result<int>> BrainViewModel::connectSelectedNotes(QUuid)
{
    co_return AppError(QStringLiteral("Corvane.AppleNotes"), 1, appleNotesUnavailableMessage);
}

// True means the chat opener was called; false means no brain is selected or no opener was
// supplied.
bool BrainViewModel::openChat()
{
    if (!selectedBrain.get() || !m_services.openBrainChat) {
        return false;
    }
    const QVariant name = getSelectedAttribute(QStringLiteral("name"));
    // Only a real string is passed on. A missing name, or a value of another type such as the
    // number 7, is handed over as an empty string and not converted to "7".
    m_services.openBrainChat(name.typeId() == QMetaType::QString ? name.toString() : QString());
    return true;
}

const QString BrainViewModel::notionBaseAddress = QStringLiteral("https://www.notion.so/");

// Works in a fixed order: check the request, store the token, update the record, then index. The
// token goes first, so a record is not marked connected with a reference to a token that could not
// be stored.
QCoro::Task<IndexingStartOutcome> BrainViewModel::addNotion(
    QStringList pages, SecretString apiKey, QUuid id, std::function<void(IndexingStartOutcome)> onOutcome)
{
    // Reports a refusal both to the callback and to the awaiting caller. It refers to `onOutcome`,
    // so it may be used only until that is moved into the indexing call at the end.
    const auto refuse = [&onOutcome](const QString& reason) {
        const IndexingStartOutcome outcome = IndexingStartOutcome::rejected(reason);
        if (onOutcome) {
            onOutcome(outcome);
        }
        return outcome;
    };
    // A copy, not a reference, because the selection can change while the token is being stored.
    const std::optional<BrainItemNew> brain = selectedBrain.get();
    if (!brain || newlyAddedBrain.get() || !m_services.store) {
        co_return refuse(brainNotLoadedMessage);
    }
    if (brain->sharedByOther) {
        co_return refuse(sharedByOtherMessage);
    }
    std::optional<ExternalIntegration> record;
    for (const ExternalIntegration& candidate : integrationsOf(brain->objectId)) {
        if (candidate.externalIntergrationID == id) {
            record = candidate;
            break;
        }
    }
    // Duplicates are matched by exact text and blank entries go afterwards, so "p", "p" and ""
    // leave one page. The count reported later is taken from this cleaned list.
    pages.removeDuplicates();
    pages.removeIf([](const QString& page) { return page.trimmed().isEmpty(); });
    if (!record || pages.isEmpty()) {
        co_return refuse(QStringLiteral("Choose at least one Notion page of a connected Notion workspace."));
    }
    if (!m_services.secrets) {
        co_return refuse(QStringLiteral("The Notion token cannot be kept: no secret store is available."));
    }
    // The account name is built from the record's objectId, which keeps the tokens of two
    // integrations apart. The record stores this name in apiSecretRef, not the token itself.
    const QString account = integrationTokenAccount(storecodec::uuidText(record->objectId));
    // The view model may be destroyed during the wait. This pointer then turns null, and it must
    // be checked before a member is touched again.
    QPointer<BrainViewModel> self(this);
    auto storing = m_services.secrets->set(integrationTokenService, account, std::move(apiKey));
    const Result<void> stored = co_await std::move(storing);
    // In this one case the outcome goes only to the awaiting caller; the callback is not called.
    if (!self) {
        co_return IndexingStartOutcome::rejected(brainNotLoadedMessage);
    }
    if (!stored) {
        co_return refuse(stored.error().message());
    }
    // Read again because the record may have been renamed or removed during the wait, and saving
    // the earlier copy would undo such a change. This also checks once more that the store is
    // loaded.
    Result<ExternalIntegration> current = storedIntegration(record->objectId);
    if (!current) {
        co_return refuse(current.error().message());
    }
    ExternalIntegration updated = *current;
    updated.apiSecretRef = account;
    updated.isActive = true;
    // The card's auto-sync can be set before the source is connected; connecting keeps that choice.
    updated.lastUpdatedDate = QDateTime::currentDateTimeUtc();
    QStringList listed = updated.selectedListArray();
    for (const QString& page : std::as_const(pages)) {
        // Prepending one by one reverses the new pages: adding "a" and "b" to a list holding "x"
        // gives "b", "a", "x".
        listed.prepend(page);
    }
    updated.setSelectedListArray(listed);
    StoreContext& context = m_services.store->viewContext();
    context.update(updated);
    if (Result<void> saved = context.save(); !saved) {
        context.rollback();
        co_return refuse(saved.error().message());
    }
    const int passed = int(pages.size());
    const QUuid integrationKey = updated.objectId;
    const bool canSync = updated.autoSync;
    // Everything the callback needs is captured by value and `this` is left out, so it does not
    // depend on this coroutine's variables or on the view model.
    AddRows addRows = [pages, integrationKey, passed, canSync](
                          const BrainItemNew&, BrainFileGraph& graph, QList<QUuid>& roots) {
        WebAddressFiles::RowOptions options;
        options.type = brainfile::typeIntegrations;
        options.externalIntegration = integrationKey;
        options.canSync = canSync;
        // The run picks the source's reader by the integration's kind.
        graph.setIntegrationType(integrationKey, indexing::rawValue(indexing::IntegrationType::Notion));
        for (const QString& page : pages) {
            // Each page is filed under a domain of its own, so pages never fold into one folder.
            const QString domain = notionBaseAddress + QUuid::createUuid().toString(QUuid::WithoutBraces);
            // One page per call, so each page is converted on its own and appended as a root.
            roots.append(WebAddressFiles::convertURLsToBrainFile(graph, { page }, domain, std::nullopt, {}, options));
        }
        return IndexingStartOutcome::started(passed);
    };
    auto indexing = indexSelectedBrain(std::move(addRows), std::move(onOutcome));
    co_return co_await std::move(indexing);
}

// Finds the integration among those of the selected brain only; a record of another brain, or one
// without a kind, is rejected before indexing starts.
QCoro::Task<IndexingStartOutcome> BrainViewModel::addIntegrationPaths(
    QStringList paths, QUuid integrationRecord, std::function<void(IndexingStartOutcome)> onOutcome)
{
    const std::optional<BrainItemNew> brain = selectedBrain.get();
    std::optional<ExternalIntegration> record;
    if (brain) {
        for (const ExternalIntegration& candidate : integrationsOf(brain->objectId)) {
            if (candidate.objectId == integrationRecord) {
                record = candidate;
            }
        }
    }
    if (!record || !record->integrationType) {
        const IndexingStartOutcome refused = IndexingStartOutcome::rejected(brainNotLoadedMessage);
        if (onOutcome) {
            onOutcome(refused);
        }
        co_return refused;
    }
    const int passed = int(paths.size());
    const QString kind = *record->integrationType;
    const bool canSync = record->autoSync;
    AddRows addRows = [paths, passed, integrationRecord, kind, canSync](
                          const BrainItemNew& target, BrainFileGraph& graph, QList<QUuid>& roots) {
        BrainFileHub::LocalRowOptions options;
        options.isAutoSync = canSync;
        options.brainFileType = brainfile::typeIntegrations;
        options.externalIntegration = integrationRecord;
        options.integrationType = kind;
        // Counts the paths that gave an entry and decides only between started and nothing
        // indexable. The number reported is that of the paths chosen: with four paths, one of them
        // without an entry, three are added and the outcome says four.
        int added = 0;
        for (const QString& path : paths) {
            Result<std::optional<BrainFileHub::LocalEntry>> entry
                = BrainFileHub::getAllLocalFiles(path, target.ignoreFileArray.value_or(QStringList()));
            // An error on one path ends the callback with that error's message, and later paths
            // are not tried. A path that merely has no entry is passed over.
            if (!entry) {
                return IndexingStartOutcome::nothingIndexable(entry.error().message());
            }
            if (entry->has_value()) {
                roots.append(BrainFileHub::addLocalRows(graph, **entry, options));
                ++added;
            }
        }
        graph.setIntegrationType(integrationRecord, kind);
        return added > 0 ? IndexingStartOutcome::started(passed)
                         : IndexingStartOutcome::nothingIndexable(nothingReadableMessage);
    };
    auto indexing = indexSelectedBrain(std::move(addRows), std::move(onOutcome), paths);
    co_return co_await std::move(indexing);
}

// An empty result means no add was attempted: no chooser, nothing chosen, the view model gone, or
// a brain shared by another user. Otherwise it is the outcome of addIntegrationPaths, refusals
// included.
QCoro::Task<std::optional<IndexingStartOutcome>> BrainViewModel::chooseIntegrationPaths(QUuid integrationRecord)
{
    if (!m_services.fileChooser) {
        co_return std::nullopt;
    }
    QPointer<BrainViewModel> self(this);
    FileChoiceRequest request;
    // The root folder of the vault, graph or export; the source reads everything below it.
    request.kind = FileChoiceKind::Folder;
    auto choosing = m_services.fileChooser->choose(request);
    const QStringList chosen = co_await std::move(choosing);
    // The pointer is tested before selectedBrain is read below, because the view model may have
    // gone while the dialog was open.
    if (!self || chosen.isEmpty()) {
        co_return std::nullopt;
    }
    // Checked after the dialog, so it applies to the brain selected at that moment, the same one
    // addIntegrationPaths will use.
    if (selectedBrain.get() && selectedBrain.get()->sharedByOther) {
        appendWarning(QStringLiteral("You can't add data to this brain as it is shared by another user."));
        co_return std::nullopt;
    }
    auto adding = addIntegrationPaths(chosen, integrationRecord);
    co_return co_await std::move(adding);
}

// Works on the brain given by key, which need not be the selected one. The integration must belong
// to that brain and at least one folder must be given.
QCoro::Task<IndexingStartOutcome> BrainViewModel::addDriveFolders(QUuid brainRecord, QUuid integrationRecord,
    QList<DriveFolderPick> folders, std::function<void(IndexingStartOutcome)> onOutcome)
{
    bool known = false;
    bool canSync = false;
    for (const ExternalIntegration& candidate : integrationsOf(brainRecord)) {
        if (candidate.objectId == integrationRecord) {
            known = true;
            canSync = candidate.autoSync;
        }
    }
    if (!known || folders.isEmpty()) {
        const IndexingStartOutcome refused
            = IndexingStartOutcome::rejected(QStringLiteral("Choose at least one folder of the connected Drive."));
        if (onOutcome) {
            onOutcome(refused);
        }
        co_return refused;
    }
    const int passed = int(folders.size());
    AddRows addRows = [folders, passed, integrationRecord, canSync](
                          const BrainItemNew& target, BrainFileGraph& graph, QList<QUuid>& roots) {
        drivefiles::RowOptions options;
        options.integration = integrationRecord;
        options.folderCanSync = canSync;
        options.ignorePatterns = target.ignoreFileArray.value_or(QStringList());
        const drivefiles::Added added = drivefiles::addRows(graph, folders, options);
        // Leaves before the integration's kind is set on the graph, since no rows came in that
        // would need it.
        if (added.roots.isEmpty()) {
            return IndexingStartOutcome::nothingIndexable(
                QStringLiteral("The chosen folders are in this brain already."));
        }
        graph.setIntegrationType(integrationRecord, indexing::rawValue(indexing::IntegrationType::GoogleDrive));
        roots.append(added.roots);
        return IndexingStartOutcome::started(passed);
    };
    // Taken before the wait, because updateIntegration afterwards is a member call and needs the
    // view model to be still there.
    QPointer<BrainViewModel> self(this);
    auto indexing = indexBrain(brainRecord, std::move(addRows), std::move(onOutcome));
    const IndexingStartOutcome outcome = co_await std::move(indexing);
    // The rows are in once the run took them; the integration counts as connected from then on.
    if (self && outcome.kind == IndexingStartOutcome::Kind::Started) {
        // A failure here is only logged: the outcome stays Started, as the run has already taken
        // the rows.
        if (Result<void> marked = updateIntegration(integrationRecord); !marked) {
            print("The Drive integration was not marked connected: ", marked.error());
        }
    }
    co_return outcome;
}

} // namespace corvane
