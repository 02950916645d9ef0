/*
 * Turns Notion pages, local paths and Drive folders into entries of a brain's integration and
 * starts the indexing of that brain. Each such add first checks that the integration belongs to
 * the brain, then builds an addRows callback that captures its inputs by value and hands it to the
 * host through indexInto, directly or by way of indexSelectedBrain. The callback fills the graph
 * and the list of roots and returns the outcome. Refusals by the checks made before any wait go
 * both to onOutcome and into the task's result. Code that resumes after a wait and needs members
 * must first check that the object still exists.
 */
#include "brain/IntegrationAdds.h"

#include "brain/BrainFileGraph.h"
#include "brain/BrainFileHub.h"
#include "brain/BrainFileSync.h"
#include "brain/BrainSelection.h"
#include "brain/DriveFolderFiles.h"
#include "brain/SelectedBrainIntegrations.h"
#include "brain/WebAddressFiles.h"
#include "brain/indexing/IndexingVocabulary.h"
#include "foundation/DebugLog.h"
#include "platform/SecretStore.h"
#include "store/IntegrationTokens.h"
#include "store/ObjectStore.h"
#include "store/StoreValue.h"

#include <QDateTime>

#include <utility>

namespace corvane {

IntegrationAdds::IntegrationAdds(IntegrationAddServices services,
    const Published<std::optional<BrainItemNew>>& selected, const Published<bool>& newlyAdded,
    SelectedBrainIntegrations& integrations, QObject* parent)
    : QObject(parent)
    , m_services(std::move(services))
    , m_selected(selected)
    , m_newlyAdded(newlyAdded)
    , m_integrations(integrations)
{ }

QCoro::Task<IndexingStartOutcome> IntegrationAdds::indexSelectedBrain(
    IndexingRowsAdd addRows, std::function<void(IndexingStartOutcome)> onOutcome, QStringList askPasswordsFor)
{
    // The selection is reduced to its record id here, before the host is called, so a later change
    // of the selection does not alter which brain this call names. With nothing selected the host
    // gets an empty optional.
    const std::optional<QUuid> brain = m_selected.get() ? std::optional(m_selected.get()->objectId) : std::nullopt;
    auto indexing = indexInto(brain, std::move(addRows), std::move(onOutcome), std::move(askPasswordsFor));
    co_return co_await std::move(indexing);
}

QCoro::Task<IndexingStartOutcome> IntegrationAdds::indexInto(std::optional<QUuid> brain, IndexingRowsAdd addRows,
    std::function<void(IndexingStartOutcome)> onOutcome, QStringList askPasswordsFor)
{
    // Both ways into indexing meet here. From this call on, onOutcome belongs to the host, so the
    // callers in this class do not call it themselves once they have passed it along.
    auto indexing = m_services.host->index(brain, std::move(addRows), std::move(onOutcome), std::move(askPasswordsFor));
    co_return co_await std::move(indexing);
}

const QString IntegrationAdds::appleNotesUnavailableMessage
    = QStringLiteral("Apple Notes is not available on this system, so its notes cannot be added to a brain.");

Result<void> IntegrationAdds::addAppleNotes(const QUuid&, const QUuid&)
{
    // Both arguments go unused: the error is the result for any pair of ids, and no state is read
    // or written.
    return AppError(QStringLiteral("Corvane.AppleNotes"), 1, appleNotesUnavailableMessage);
}

QCoro::Task<Result<int>> IntegrationAdds::connectSelectedNotes(QUuid)
{
    // Finishes without waiting for anything; it is a coroutine so that callers can await it like
    // the other adds.
    co_return AppError(QStringLiteral("Corvane.AppleNotes"), 1, appleNotesUnavailableMessage);
}

// Keep the trailing slash: addNotion appends a fresh UUID straight to this text to form a page's
// domain.
const QString IntegrationAdds::notionBaseAddress = QStringLiteral("https://www.notion.so/");

// Runs in a fixed order: check the input, store the token, update the integration record, then
// index. The record is saved as active after its token is in the secret store, so a failed token
// write leaves the record as it was. The integration is found by its externalIntergrationID,
// unlike in the path and Drive adds, which compare objectId.
QCoro::Task<IndexingStartOutcome> IntegrationAdds::addNotion(
    QStringList pages, SecretString apiKey, QUuid id, std::function<void(IndexingStartOutcome)> onOutcome)
{
    // Captures onOutcome by reference, so it must not be used after onOutcome has been moved into
    // indexSelectedBrain at the end. Tolerates an empty callback.
    const auto refuse = [&onOutcome](const QString& reason) {
        const IndexingStartOutcome outcome = IndexingStartOutcome::rejected(reason);
        if (onOutcome) {
            onOutcome(outcome);
        }
        return outcome;
    };
    const std::optional<BrainItemNew> brain = m_selected.get();
    // A missing brain, one still flagged as newly added and an absent store all give the same
    // answer, that the brain is not loaded.
    if (!brain || m_newlyAdded.get() || !m_services.store) {
        co_return refuse(BrainSelection::brainNotLoadedMessage);
    }
    if (brain->sharedByOther) {
        co_return refuse(IndexingStartOutcome::sharedByOtherReason);
    }
    std::optional<ExternalIntegration> record;
    for (const ExternalIntegration& candidate : m_integrations.records().of(brain->objectId)) {
        if (candidate.externalIntergrationID == id) {
            record = candidate;
            break;
        }
    }
    // Exact duplicates and blank entries are dropped before anything is counted or saved. Trimming
    // serves the blank test alone; the pages that remain keep their text as given. For example
    // "p1", "p1", " " leaves one page, so passed becomes 1.
    pages.removeDuplicates();
    pages.removeIf([](const QString& page) { return page.trimmed().isEmpty(); });
    if (!record || pages.isEmpty()) {
        co_return refuse(QStringLiteral("Choose at least one Notion page of a connected Notion workspace."));
    }
    if (!m_services.secrets) {
        co_return refuse(QStringLiteral("The Notion token cannot be kept: no secret store is available."));
    }
    // The account name comes from the record's objectId, not from the id argument, so each
    // integration record has a token slot of its own. The same text is later saved as
    // apiSecretRef, which is how the record refers to the token without holding it.
    const QString account = integrationTokenAccount(storecodec::uuidText(record->objectId));
    // The object may be destroyed while the secret store works. The pointer is taken before the
    // wait and tested right after it, ahead of the next use of m_integrations or m_services.
    QPointer<IntegrationAdds> self(this);
    auto storing = m_services.secrets->set(integrationTokenService, account, std::move(apiKey));
    const Result<void> stored = co_await std::move(storing);
    if (!self) {
        co_return IndexingStartOutcome::rejected(BrainSelection::brainNotLoadedMessage);
    }
    if (!stored) {
        co_return refuse(stored.error().message());
    }
    // The copy found earlier dates from before the wait. Reading the record again means the update
    // builds on its present values instead of writing old ones back.
    Result<ExternalIntegration> current = m_integrations.records().stored(record->objectId);
    if (!current) {
        co_return refuse(current.error().message());
    }
    ExternalIntegration updated = *current;
    updated.apiSecretRef = account;
    updated.isActive = true;
    // The card's auto-sync can be set before the source is connected; connecting keeps that choice.
    updated.lastUpdatedDate = QDateTime::currentDateTimeUtc();
    QStringList listed = updated.selectedListArray();
    // Prepending one by one puts the last given page first: adding A then B to a list holding X
    // gives B, A, X.
    for (const QString& page : std::as_const(pages)) {
        listed.prepend(page);
    }
    updated.setSelectedListArray(listed);
    StoreContext& context = m_services.store->viewContext();
    context.update(updated);
    // The rollback drops the update that could not be saved, so it does not stay pending in the
    // view context, and indexing is not started.
    if (Result<void> saved = context.save(); !saved) {
        context.rollback();
        co_return refuse(saved.error().message());
    }
    const int passed = int(pages.size());
    const QUuid integrationKey = updated.objectId;
    const bool canSync = updated.autoSync;
    // Everything the callback needs is copied in, so it depends neither on this object nor on the
    // locals of the coroutine when the host calls it.
    IndexingRowsAdd addRows = [pages, integrationKey, passed, canSync](
                                  const BrainItemNew&, BrainFileGraph& graph, QList<QUuid>& roots) {
        WebAddressFiles::RowOptions options;
        options.type = brainfile::typeIntegrations;
        options.externalIntegration = integrationKey;
        options.canSync = canSync;
        // The run picks the source's reader by the integration's kind.
        graph.setIntegrationType(integrationKey, indexing::rawValue(indexing::IntegrationType::Notion));
        // One conversion per page, each with its own domain. Two pages therefore give two calls
        // whose results are appended to the roots in the order of the pages.
        for (const QString& page : pages) {
            // Each page is filed under a domain of its own, so pages never fold into one folder.
            const QString domain = notionBaseAddress + QUuid::createUuid().toString(QUuid::WithoutBraces);
            roots.append(WebAddressFiles::convertURLsToBrainFile(graph, { page }, domain, std::nullopt, {}, options));
        }
        return IndexingStartOutcome::started(passed);
    };
    auto indexing = indexSelectedBrain(std::move(addRows), std::move(onOutcome));
    co_return co_await std::move(indexing);
}

// Looks the integration up among those of the selected brain by objectId, then leaves the reading
// of the paths to the callback. Without a selected brain the search is skipped and the add ends in
// the same refusal as for an unknown integration.
QCoro::Task<IndexingStartOutcome> IntegrationAdds::addIntegrationPaths(
    QStringList paths, QUuid integrationRecord, std::function<void(IndexingStartOutcome)> onOutcome)
{
    const std::optional<BrainItemNew> brain = m_selected.get();
    std::optional<ExternalIntegration> record;
    if (brain) {
        for (const ExternalIntegration& candidate : m_integrations.records().of(brain->objectId)) {
            if (candidate.objectId == integrationRecord) {
                record = candidate;
            }
        }
    }
    // The type must be present as well as the record, because it is dereferenced just below and
    // decides which kind the graph is given.
    if (!record || !record->integrationType) {
        const IndexingStartOutcome refused = IndexingStartOutcome::rejected(BrainSelection::brainNotLoadedMessage);
        if (onOutcome) {
            onOutcome(refused);
        }
        co_return refused;
    }
    const int passed = int(paths.size());
    const QString kind = *record->integrationType;
    const bool canSync = record->autoSync;
    IndexingRowsAdd addRows = [paths, passed, integrationRecord, kind, canSync](
                                  const BrainItemNew& target, BrainFileGraph& graph, QList<QUuid>& roots) {
        BrainFileHub::LocalRowOptions options;
        options.isAutoSync = canSync;
        options.brainFileType = brainfile::typeIntegrations;
        options.externalIntegration = integrationRecord;
        options.integrationType = kind;
        int added = 0;
        for (const QString& path : paths) {
            // The target brain's own ignore patterns apply, or an empty list when it has none. An
            // error on one path ends the whole add with that message, while a path that yields no
            // entry is passed over and the loop goes on.
            Result<std::optional<BrainFileHub::LocalEntry>> entry
                = BrainFileHub::getAllLocalFiles(path, target.ignoreFileArray.value_or(QStringList()));
            if (!entry) {
                return IndexingStartOutcome::nothingIndexable(entry.error().message());
            }
            if (entry->has_value()) {
                roots.append(BrainFileHub::addLocalRows(graph, **entry, options));
                ++added;
            }
        }
        graph.setIntegrationType(integrationRecord, kind);
        // The number reported is that of the paths chosen, not of the entries made: with three
        // paths of which one yields no entry, added is 2 and the outcome is started(3). Only when
        // added stays 0 is there nothing to index.
        return added > 0 ? IndexingStartOutcome::started(passed)
                         : IndexingStartOutcome::nothingIndexable(IndexingStartOutcome::nothingReadableReason);
    };
    // The paths are also passed as askPasswordsFor; the Notion and Drive adds leave that list
    // empty.
    auto indexing = indexSelectedBrain(std::move(addRows), std::move(onOutcome), paths);
    co_return co_await std::move(indexing);
}

// An empty result means that no add was attempted: no chooser, a cancelled choice, this object
// gone or a brain shared by another user. Refusals by addIntegrationPaths come back as an outcome
// instead.
QCoro::Task<std::optional<IndexingStartOutcome>> IntegrationAdds::chooseIntegrationPaths(QUuid integrationRecord)
{
    if (!m_services.fileChooser) {
        co_return std::nullopt;
    }
    QPointer<IntegrationAdds> self(this);
    FileChoiceRequest request;
    // The root folder of the vault, graph or export; the source reads everything below it.
    request.kind = FileChoiceKind::Folder;
    auto choosing = m_services.fileChooser->choose(request);
    const QStringList chosen = co_await std::move(choosing);
    // self is tested first, since the checks below read members and the object may have gone while
    // the chooser was open.
    if (!self || chosen.isEmpty()) {
        co_return std::nullopt;
    }
    // The selection is read after the choice is made, so a brain selected while the chooser was
    // open is the one judged here.
    if (m_selected.get() && m_selected.get()->sharedByOther) {
        m_services.host->warn(QStringLiteral("You can't add data to this brain as it is shared by another user."));
        co_return std::nullopt;
    }
    auto adding = addIntegrationPaths(chosen, integrationRecord);
    co_return co_await std::move(adding);
}

// Works on the brain named by brainRecord, whatever is selected now, and so calls indexInto
// directly. The auto-sync setting is read before the run starts and copied into the callback.
QCoro::Task<IndexingStartOutcome> IntegrationAdds::addDriveFolders(QUuid brainRecord, QUuid integrationRecord,
    QList<DriveFolderPick> folders, std::function<void(IndexingStartOutcome)> onOutcome)
{
    bool known = false;
    bool canSync = false;
    for (const ExternalIntegration& candidate : m_integrations.records().of(brainRecord)) {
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
    IndexingRowsAdd addRows = [folders, passed, integrationRecord, canSync](
                                  const BrainItemNew& target, BrainFileGraph& graph, QList<QUuid>& roots) {
        drivefiles::RowOptions options;
        options.integration = integrationRecord;
        options.folderCanSync = canSync;
        options.ignorePatterns = target.ignoreFileArray.value_or(QStringList());
        const drivefiles::Added added = drivefiles::addRows(graph, folders, options);
        // When no folder gave a new root the callback stops before touching the integration's type
        // or the list of roots.
        if (added.roots.isEmpty()) {
            return IndexingStartOutcome::nothingIndexable(
                QStringLiteral("The chosen folders are in this brain already."));
        }
        graph.setIntegrationType(integrationRecord, indexing::rawValue(indexing::IntegrationType::GoogleDrive));
        roots.append(added.roots);
        return IndexingStartOutcome::started(passed);
    };
    // The run can outlast this object, and marking the integration afterwards needs
    // m_integrations, hence the guard taken before the wait.
    QPointer<IntegrationAdds> self(this);
    auto indexing = indexInto(brainRecord, std::move(addRows), std::move(onOutcome));
    const IndexingStartOutcome outcome = co_await std::move(indexing);
    // The rows are in once the run took them; the integration counts as connected from then on.
    if (self && outcome.kind == IndexingStartOutcome::Kind::Started) {
        // Failing to mark the integration is only logged. The rows are in by then, so the caller
        // still gets the started outcome.
        if (Result<void> marked = m_integrations.updateIntegration(integrationRecord); !marked) {
            print("The Drive integration was not marked connected: ", marked.error());
        }
    }
    co_return outcome;
}

} // namespace corvane

#include "moc_IntegrationAdds.cpp"
