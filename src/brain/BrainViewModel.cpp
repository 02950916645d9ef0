/*
 * Joins the parts that work on brains behind one controller: selection, index runs, adds,
 * removals, counts and top-level rows live in objects of their own, and this code builds them and
 * carries results between them. The nested route classes are the way back, each forwarding a host
 * interface to the controller. Publishing a selection makes the constructor's subscriber move the
 * counts, rows and sources to that brain. The end of a run arrives at `followRunEnd`, which shows
 * the new rows and starts the recount, while saves of the store arrive at
 * `handleBrainRowsChanged`.
 */
#include "brain/BrainViewModel.h"
#include "foundation/CountText.h"

#include "ai/offline/OfflineModelDownloadManager.h"
#include "brain/ArcQuestionGenerator.h"
#include "brain/BrainFileGraph.h"
#include "brain/BrainFileHub.h"
#include "brain/BrainFileQueries.h"
#include "brain/BrainItemHub.h"
#include "brain/LoadedBrainTree.h"
#include "brain/indexing/FileTypeRules.h"
#include "brain/settings/BrainSettingsRules.h"
#include "foundation/DebugLog.h"
#include "foundation/Tasks.h"
#include "store/BrainRecords.h"
#include "store/ObjectStore.h"
#include "store/RecordAttributes.h"
#include "store/Relationships.h"
#include "store/StoreTypes.h"
#include "store/StoreValue.h"

#include <QFileInfo>
#include <QMimeData>
#include <QSet>

#include <algorithm>
#include <utility>

namespace corvane {

// Made in the controller's initializer list, while the controller is still being built. The
// constructor may therefore only keep the reference; reading members through it has to wait until
// a run calls back.
class BrainViewModel::IndexRunRoutes : public BrainIndexRunHost
{
public:
    explicit IndexRunRoutes(BrainViewModel& brains)
        : m_brains(brains)
    { }

    std::optional<BrainItemNew> storedBrain(const QUuid& objectId) const override
    {
        return m_brains.m_selection->storedBrain(objectId);
    }
    std::optional<QUuid> selectedBrain() const override
    {
        const std::optional<BrainItemNew>& selected = m_brains.selectedBrain.get();
        return selected ? std::optional(selected->objectId) : std::nullopt;
    }
    void select(const QUuid& objectId) override { m_brains.selectBrain(objectId); }
    void showProblem(const QString& message) override { m_brains.bannerMessage.set(message); }
    void warn(const QString& message) override { m_brains.appendWarning(message); }
    // Sets no dismissal time, unlike `appendWarning`, which gives its banner five seconds.
    void fail(const QString& message) override
    {
        LumenoErrorItem banner;
        banner.message = message;
        banner.type = LumenoErrorType::error;
        m_brains.errorListView.update([&banner](QList<LumenoErrorItem>& list) { list.append(banner); });
    }
    void ended(const BrainItemNew& brain, const IndexingReport& report, std::optional<QList<BrainFiles>> top) override
    {
        m_brains.followRunEnd(brain, report, std::move(top));
    }

private:
    BrainViewModel& m_brains;
};

class BrainViewModel::FileAddRoutes : public FileAddHost
{
public:
    explicit FileAddRoutes(BrainViewModel& brains)
        : m_brains(brains)
    { }

    std::optional<BrainItemNew> storedBrain(const QUuid& objectId) const override
    {
        return m_brains.m_selection->storedBrain(objectId);
    }
    // The record in hand, which may carry edits that are not saved yet; `storedBrain` above gives
    // the saved state of a brain instead.
    std::optional<BrainItemNew> selectedBrain() const override { return m_brains.selectedBrain.get(); }
    void filesUploadStarted() override
    {
        if (m_brains.m_services.filesUploadStarted) {
            m_brains.m_services.filesUploadStarted();
        }
    }
    QCoro::Task<IndexingStartOutcome> index(std::optional<QUuid> brain, IndexingRowsAdd addRows,
        std::function<void(IndexingStartOutcome)> onOutcome, QStringList askPasswordsFor) override
    {
        return m_brains.m_runs->index(brain, std::move(addRows), std::move(onOutcome), std::move(askPasswordsFor));
    }
    bool lockHeld() const override { return m_brains.m_runs->isLockHeld(); }
    void showBanner(const LumenoErrorItem& banner) override
    {
        m_brains.errorListView.update([&banner](QList<LumenoErrorItem>& list) { list.append(banner); });
    }
    void closeBanner(const QUuid& bannerId) override
    {
        m_brains.errorListView.update([&bannerId](QList<LumenoErrorItem>& list) {
            list.removeIf([&](const LumenoErrorItem& b) { return b.id == bannerId; });
        });
    }
    void warn(const QString& message) override { m_brains.appendWarning(message); }

private:
    BrainViewModel& m_brains;
};

class BrainViewModel::AddRoutes : public BrainAddHost
{
public:
    explicit AddRoutes(BrainViewModel& brains)
        : m_brains(brains)
    { }

    std::optional<QUuid> selectedBrain() const override
    {
        const std::optional<BrainItemNew>& selected = m_brains.selectedBrain.get();
        return selected ? std::optional(selected->objectId) : std::nullopt;
    }
    QCoro::Task<IndexingStartOutcome> index(std::optional<QUuid> brain, IndexingRowsAdd addRows,
        std::function<void(IndexingStartOutcome)> onOutcome, QStringList askPasswordsFor) override
    {
        return m_brains.m_runs->index(brain, std::move(addRows), std::move(onOutcome), std::move(askPasswordsFor));
    }
    void warn(const QString& message) override { m_brains.appendWarning(message); }

private:
    BrainViewModel& m_brains;
};

class BrainViewModel::RemovalRoutes : public BrainRemovalHost
{
public:
    explicit RemovalRoutes(BrainViewModel& brains)
        : m_brains(brains)
    { }

    std::optional<BrainItemNew> target() const override
    {
        const std::optional<BrainItemNew>& selected = m_brains.selectedBrain.get();
        // Read again from the store, so a removal starts from the stored record and not from edits
        // in hand. A selection without a stored record, such as a brain just made, gives no
        // target.
        return selected ? m_brains.m_selection->storedBrain(selected->objectId) : std::nullopt;
    }
    void showProblem(const QString& message) override { m_brains.bannerMessage.set(message); }
    // The controller takes `isLoading` from the index runs, so a removal raises the same flag that
    // a run does and the two look alike to its readers.
    void setRunning(bool running) override { m_brains.isLoading.set(running); }
    void countChanged(const QUuid& brainId) override { m_brains.m_badges->invalidateBrainFileCount(brainId); }
    void ended() override
    {
        m_brains.m_selection->getBrain();
        // The knowledge panel's sources and counts show what is left, not what was removed.
        detach(m_brains.m_connectedSources->refresh(), QStringLiteral("Connected sources"));
    }

private:
    BrainViewModel& m_brains;
};

class BrainViewModel::CreationRoutes : public BrainCreationHost
{
public:
    explicit CreationRoutes(BrainViewModel& brains)
        : m_brains(brains)
    { }

    void reloadBrains() override { m_brains.m_selection->getBrain(); }
    void buildBrains() override
    {
        if (m_brains.m_services.buildBrains) {
            m_brains.m_services.buildBrains();
        }
    }

private:
    BrainViewModel& m_brains;
};

// The order of these initializers counts. `services` is read for the selection and the runs before
// it is moved into `m_services`; the published members are taken from those two objects and need
// them built first; the members after them read `m_services`, which must be filled by then.
BrainViewModel::BrainViewModel(BrainViewModelServices services, QObject* parent)
    : ObservableObject(parent)
    , m_selection(new BrainSelection(services.store, services.redactionBrains, this))
    , m_runs(new BrainIndexRuns(
          BrainIndexRunServices { services.store, services.indexing, std::make_shared<IndexRunRoutes>(*this) }, this))
    , brain(m_selection->brain)
    , selectedBrain(m_selection->selectedBrain)
    , newlyAddedBrain(m_selection->newlyAddedBrain)
    , isLoading(m_runs->isLoading)
    , brainIndexProgress(m_runs->brainIndexProgress)
    , lastReport(m_runs->lastReport)
    , m_services(std::move(services))
    , m_integrations(m_services.store, selectedBrain)
    , m_autoSync(m_services.store, *m_selection, m_integrations.records())
    , m_sourceFigures(new SourceFigures(m_services.store, selectedBrain, newlyAddedBrain, this))
    , m_statusCounts(new StatusCounts(m_services.store, selectedBrain, newlyAddedBrain, this))
    , m_connectedSources(new ConnectedSources(m_services.store, selectedBrain, newlyAddedBrain, this))
    , m_badges(new FileCountBadges(m_services.store, this))
    , m_topLevel(new TopLevelRows(m_services.store, *m_selection, *m_statusCounts, m_integrations.records(), this))
{
    // Views of the controller redraw on its announcements, the top level's included.
    connect(m_topLevel, &ObservableObject::objectWillChange, this, &ObservableObject::objectWillChange);
    // Views of the controller redraw on its announcements, the selection's included.
    connect(m_selection, &ObservableObject::objectWillChange, this, &ObservableObject::objectWillChange);
    connect(m_runs, &ObservableObject::objectWillChange, this, &ObservableObject::objectWillChange);
    BrainCreationServices creationServices;
    creationServices.store = m_services.store;
    creationServices.embeddingModel = m_services.embeddingModel;
    creationServices.host = std::make_shared<CreationRoutes>(*this);
    m_creation = new BrainCreation(std::move(creationServices), selectedBrain, newlyAddedBrain, this);
    BrainRemovalServices removalServices;
    removalServices.store = m_services.store;
    removalServices.indexing = m_services.indexing;
    removalServices.secrets = m_services.secrets;
    removalServices.host = std::make_shared<RemovalRoutes>(*this);
    m_removals = new BrainRemovals(std::move(removalServices), this);
    // One host serves both the web adds and the integration adds, which is possible because it
    // holds nothing but the reference to the controller.
    const auto adds = std::make_shared<AddRoutes>(*this);
    WebAddServices webServices;
    webServices.pageMeta = m_services.pageMeta;
    webServices.childLinks = m_services.childLinks;
    webServices.sitemapURLs = m_services.sitemapURLs;
    webServices.host = adds;
    m_webAdds = new WebAdds(std::move(webServices), this);
    IntegrationAddServices integrationServices;
    integrationServices.store = m_services.store;
    integrationServices.secrets = m_services.secrets;
    integrationServices.fileChooser = m_services.fileChooser;
    integrationServices.host = adds;
    m_integrationAdds
        = new IntegrationAdds(std::move(integrationServices), selectedBrain, newlyAddedBrain, m_integrations, this);
    // However the selection moves (a pick, a save, a removal), the counts of another brain go.
    selectedBrain.subscribe(this, [this](const std::optional<BrainItemNew>& brain) {
        m_statusCounts->followSelection(brain);
        m_topLevel->followSelection(brain);
        m_connectedSources->followSelection(brain);
    });
    if (m_services.store) {
        connect(m_services.store.data(), &ObjectStore::didSave, this, &BrainViewModel::handleBrainRowsChanged);
    }
    // The first read of the list. Nothing is selected yet, so this fills the list and the
    // redaction directory and leaves the selection empty.
    m_selection->getBrain();
    FileAddServices fileServices;
    fileServices.host = std::make_shared<FileAddRoutes>(*this);
    fileServices.brainsDirectory = m_services.brainsDirectory;
    fileServices.fileChooser = m_services.fileChooser;
    // Works out from the stored tree how much of an interrupted add was kept. It answers with none
    // when that cannot be told: the store is absent, the brain is gone, the tree cannot be read or
    // the add had not listed its paths.
    fileServices.keptOf = [this](const InterruptedAdds::Add& add) -> std::optional<InterruptedAddOffers::Kept> {
        const std::optional<BrainItemNew> stored = m_selection->storedBrain(add.brain);
        if (!stored || !m_services.store) {
            return std::nullopt;
        }
        // The run lists its files before it embeds any and marks them indexed as its saves go, so
        // what the brain lists under the chosen paths is what the add had kept.
        QList<QUuid> roots;
        Result<BrainFileGraph> graph = BrainFileGraph::loadBrain(m_services.store->viewContext(), *stored, roots);
        if (!graph) {
            return std::nullopt;
        }
        // A path is chosen when it was picked itself or lies below a picked folder. The added
        // slash keeps neighbours out: a picked `/docs` covers `/docs/a.txt` but not
        // `/docs2/a.txt`.
        const auto chosen = [&add](const QString& path) {
            return std::any_of(add.paths.cbegin(), add.paths.cend(), [&path](const QString& picked) {
                return path == picked || path.startsWith(picked.endsWith(u'/') ? picked : picked + u'/');
            });
        };
        InterruptedAddOffers::Kept kept;
        QSet<QString> listed;
        for (const QUuid& key : graph->keys()) {
            const BrainFiles& row = graph->row(key);
            const QString path = row.path.value_or(QString());
            // Folder rows are noted here as well as files, because a picked folder counts as
            // listed through its own row, even when it holds no files.
            listed.insert(path);
            if (row.isFile && chosen(path)) {
                ++kept.files;
                kept.indexed += row.isLoaded == brainfile::indexed ? 1 : 0;
            }
        }
        // An add cut short before its run listed what it was given says nothing of what it kept.
        const bool reached = std::all_of(
            add.paths.cbegin(), add.paths.cend(), [&listed](const QString& picked) { return listed.contains(picked); });
        // None means that the state is unknown, which differs from a count of zero: zero says that
        // the picked paths were listed but no file under them was.
        return reached ? std::optional(kept) : std::nullopt;
    };
    m_fileAdds = new FileAdds(std::move(fileServices), this);
    if (!m_services.brainsDirectory.isEmpty()) {
        // A banner of an interrupted add closed by the user: the add is no longer offered.
        errorListView.subscribe(
            this, [this](const QList<LumenoErrorItem>& banners) { m_fileAdds->followBanners(banners); });
        // The subscription above is already in place when the offers are appended, so
        // `followBanners` also gets the list that first holds them and can later notice that one
        // is missing.
        const QList<LumenoErrorItem> offers = m_fileAdds->offerInterrupted();
        if (!offers.isEmpty()) {
            errorListView.update([&offers](QList<LumenoErrorItem>& list) { list.append(offers); });
        }
    }
}

void BrainViewModel::handleBrainRowsChanged(const StoreChanges& changes)
{
    m_selection->followSave(changes);
    // A save can name the entity without listing a changed record; the badges are left alone then.
    if (changes.entities.contains(QLatin1String(BrainFiles::entityName))
        && !(changes.inserted.isEmpty() && changes.updated.isEmpty() && changes.deleted.isEmpty())) {
        // The flag speaks for the whole save: `changes.deleted` holds bare ids, so a record of
        // another entity deleted together with a change to files sets it too.
        m_badges->followFileSave(!changes.deleted.isEmpty());
    }
}

void BrainViewModel::announceIndexed(const BrainItemNew& brain, const IndexingReport& report)
{
    // A run that indexed nothing, or one for a brain without a brain id, is not announced.
    if (report.indexed < 1 || !brain.brainId) {
        return;
    }
    const QString name = brain.name.value_or(QString());
    // A run over pages alone is told in pages; a mixed run names both, as the user added both.
    const int pages = std::clamp(report.indexedPages, 0, report.indexed);
    // With 5 indexed, 2 of them pages, this leaves 3 files and the banner names both. The clamp
    // keeps the difference from going below zero: 7 reported pages out of 5 indexed count as 5
    // pages and 0 files. As at least one item was indexed, `parts` ends up with at least one
    // entry.
    const int files = report.indexed - pages;
    QStringList parts;
    if (files > 0) {
        parts.append(countText(files, QStringLiteral("file")));
    }
    if (pages > 0) {
        parts.append(countText(pages, QStringLiteral("page")));
    }
    LumenoErrorItem banner;
    banner.message = QStringLiteral("Successfully indexed ") + parts.join(QStringLiteral(" and ")) + u" in " + name;
    banner.type = LumenoErrorType::success;
    banner.autoDismissAfter = 5.0;
    errorListView.update([&banner](QList<LumenoErrorItem>& list) { list.append(banner); });
}

void BrainViewModel::appendWarning(const QString& message)
{
    LumenoErrorItem banner;
    banner.message = message;
    banner.type = LumenoErrorType::warning;
    banner.autoDismissAfter = 5.0;
    errorListView.update([&banner](QList<LumenoErrorItem>& list) { list.append(banner); });
}

void BrainViewModel::selectBrain(const QUuid& objectId)
{
    // The id is looked up in the store first, so a null id or one whose record is gone ends in no
    // selection instead of leaving the previous brain selected.
    if (const std::optional<BrainItemNew> record = m_selection->storedBrain(objectId)) {
        brainSelected(*record);
    } else {
        // A load still running for the brain selected before must not land after this.
        m_selection->incrementSelectionGeneration();
        newlyAddedBrain.set(false);
        selectedBrain.set(std::nullopt);
        m_connectedSources->clear();
    }
    // Cleared at once and refilled for this brain; a count still running for the last one is dropped.
    detach(m_statusCounts->refreshTotalFilesCount(), QStringLiteral("Brain file counts by status"));
}

// Publishes the record as it is given, without asking the store; `selectBrain` is the way in for a
// caller that has only an id.
void BrainViewModel::brainSelected(const BrainItemNew& brainItemNew)
{
    // Taken before anything is published and handed to the row load below. A later selection
    // raises the number, which shows that this load has been overtaken.
    const int generation = m_selection->incrementSelectionGeneration();
    // Reset before the record is published, so subscribers that also look at this flag do not take
    // a stored brain for one that is still unsaved.
    newlyAddedBrain.set(false);
    // The previous brain's figures never show under this one, not even until the count ends; a
    // brain picked again is counted afresh. The selection's own follower starts the count.
    m_connectedSources->clear();
    // Has to come after the clear: publishing makes the constructor's subscriber start on the new
    // brain's sources, and clearing afterwards could wipe what it began.
    selectedBrain.set(brainItemNew);
    detach(m_topLevel->load(generation, brainItemNew.objectId), QStringLiteral("Brain files"));
}

void BrainViewModel::autoSyncTapped(bool value)
{
    const std::optional<BrainItemNew> brain = selectedBrain.get();
    if (!brain) {
        return;
    }
    // A failed save goes to the log and does not end the method; the top level is read again and
    // refreshed either way.
    if (Result<void> saved = m_autoSync.setAutoSync(value, brain->objectId); !saved) {
        print("Failed to save auto-sync change: ", saved.error());
    }
    // The listing shows the rows' new sync flags, from the top level.
    if (const std::optional<QList<BrainFiles>> top = m_topLevel->storedTopLevel(brain->objectId)) {
        m_topLevel->refreshBrainFileArray(*top);
    }
}

// Deletes the stored brain first and only then drops what other services and caches keep about it,
// so a failed deletion leaves those untouched. The record is copied out at the start because its
// brain id is still needed once the stored one is gone.
Result<void> BrainViewModel::removeBrain(const QUuid& objectId)
{
    // Both stores are required before anything is deleted, since the removal works on the brain's
    // records in one and on the chat store's context in the other.
    if (!m_services.store || !m_services.chatStore) {
        return AppError(QStringLiteral("Corvane.Brain"), 1, QStringLiteral("The brain store is not open."));
    }
    std::optional<BrainItemNew> record = m_selection->storedBrain(objectId);
    if (!record) {
        return AppError(QStringLiteral("Corvane.Brain"), 3, brainNotLoadedMessage);
    }
    Result<void> removed = BrainItemHub::removeBrain(
        *record, m_services.store->viewContext(), m_services.chatStore->viewContext(), m_services.brainsDirectory);
    if (!removed) {
        return removed;
    }
    if (m_services.forgetEntityMap && record->brainId) {
        m_services.forgetEntityMap(storecodec::uuidText(*record->brainId));
    }
    if (m_services.forgetStatistics && record->brainId) {
        // The brain is gone either way; figures left behind only inflate the totals.
        if (Result<void> forgotten = m_services.forgetStatistics(*record->brainId); !forgotten) {
            // Only logged: returning an error here would report a brain as kept although it has
            // already been deleted, and would skip the cache and selection updates below.
            print("The removed brain's redaction statistics stay: ", forgotten.error());
        }
    }
    if (record->brainId) {
        m_badges->invalidateBrainFileCount(*record->brainId);
    }
    // The source figures go by the record id, while the badges above go by the brain id. This call
    // therefore needs no check for a missing brain id.
    m_sourceFigures->forgetBrain(objectId);
    // Done before `getBrain`, which would otherwise look up the record that was just deleted. A
    // different selected brain stays selected.
    if (selectedBrain.get() && selectedBrain.get()->objectId == objectId) {
        selectedBrain.set(std::nullopt);
        m_connectedSources->clear();
    }
    m_selection->getBrain();
    if (m_services.buildBrains) {
        m_services.buildBrains();
    }
    return {};
}

QList<QUrl> BrainViewModel::processProviders(const QMimeData& dropped)
{
    return dropped.hasUrls() ? dropped.urls() : QList<QUrl>();
}

ModelPreference BrainViewModel::getEngine(const QString& feature) const
{
    print("GET ENGINE", feature);
    // A callback that is not set and a feature without a chosen model are treated alike: both end
    // in the empty preference below.
    if (std::optional<ModelPreference> chosen
        = m_services.featureModel ? m_services.featureModel(feature) : std::nullopt) {
        return *chosen;
    }
    print("NOt found for", feature);
    return {};
}

// Gives the embedding provider and model of the selected brain only once its index folder exists
// on disk. An unsaved brain, or one without that folder, gives none, so the caller can tell a
// model already in use from one that is merely set.
std::optional<ModelPreference> BrainViewModel::getModelPreference() const
{
    const std::optional<BrainItemNew>& brain = selectedBrain.get();
    if (!brain || newlyAddedBrain.get()) {
        return std::nullopt;
    }
    // The folder goes by the brain's stored folder name, as every index folder does; its display
    // name may hold characters no folder name keeps.
    const QString folder
        = m_services.brainsDirectory + QLatin1Char('/') + brainIndexFolderName(BrainItemHub::folderKey(*brain));
    // The key is tested as well as the folder: a path built from an empty key belongs to no
    // particular brain, so its existence would prove nothing.
    if (BrainItemHub::folderKey(*brain).isEmpty() || !QFileInfo::exists(folder)) {
        return std::nullopt;
    }
    return ModelPreference { brain->provider.value_or(QString()), brain->model.value_or(QString()) };
}

void BrainViewModel::followRunEnd(
    const BrainItemNew& brain, const IndexingReport& report, std::optional<QList<BrainFiles>> top)
{
    announceIndexed(brain, report);
    // Runs before the selection is compared below, so a brain whose record has meanwhile gone from
    // the store is no longer selected and does not get the run's rows.
    m_selection->getBrain();
    // The run's new top-level rows show, and the counts follow them. They were just read from the
    // store as the brain holds them, so there is nothing to write back.
    const bool shown = top && selectedBrain.get() && selectedBrain.get()->objectId == brain.objectId;
    // The user may have picked another brain while the run went on; the rows of this one must not
    // appear under it.
    if (shown) {
        m_topLevel->show(brain.objectId, *top);
    }
    // The recount fills the badge, the status counts and the sources from one read, and it needs
    // the brain id to find the record on its worker. Without an id or without shown rows, the
    // other branch refreshes the parts one by one.
    if (shown && brain.brainId) {
        detach(recountAfterRun(brain), QStringLiteral("Brain counts after a run"));
    } else {
        if (brain.brainId) {
            // Needed even when another brain is on screen, because the cached count of the brain
            // that ran is out of date either way.
            m_badges->invalidateBrainFileCount(*brain.brainId);
        }
        if (shown) {
            detach(m_statusCounts->refreshTotalFilesCount(), QStringLiteral("Brain file counts by status"));
        }
        detach(m_connectedSources->refresh(), QStringLiteral("Connected sources"));
    }
    askForSuggestedQuestions(brain);
}

ModelsByProvider BrainViewModel::embeddingModelChoices() const
{
    if (!m_services.modelLists) {
        return {};
    }
    // Stays empty unless the selected brain names a model. A provider alone is not passed on, so
    // the choices are then built without a current model.
    std::optional<ModelPreference> current;
    if (const std::optional<BrainItemNew>& brain = selectedBrain.get();
        brain && !brain->model.value_or(QString()).isEmpty()) {
        current = ModelPreference { brain->provider.value_or(QString()), *brain->model };
    }
    return modelLists::getEmbeddingProvider(m_services.modelLists(), current);
}

ModelsByProvider BrainViewModel::embeddingModelChoices(const std::optional<ModelPreference>& family) const
{
    if (!m_services.modelLists) {
        return {};
    }
    return modelLists::getEmbeddingProvider(m_services.modelLists(), family);
}

ModelsByProvider BrainViewModel::chatModelChoices() const
{
    if (!m_services.modelLists) {
        return {};
    }
    return modelLists::getAllSaveModels(m_services.modelLists(), ModelType::chatModel);
}

void BrainViewModel::setupOfflineModelDownloadObservers(const OfflineModelDownloadManager* downloads)
{
    if (!downloads) {
        return;
    }
    // The failure handler receives only a model id, so the banners need the manager as their
    // source of details before the first failure can arrive.
    m_downloadBanners.readFailuresFrom(downloads);
    // Queued connections run the handlers from this object's event loop, even when a signal is
    // emitted on another thread. The banner list is therefore changed on the controller's own
    // thread.
    connect(downloads, &OfflineModelDownloadManager::downloadStarted, this,
        &BrainViewModel::handleOfflineModelDownloadStarted, Qt::QueuedConnection);
    connect(downloads, &OfflineModelDownloadManager::downloadCompleted, this,
        &BrainViewModel::handleOfflineModelDownloadCompleted, Qt::QueuedConnection);
    connect(downloads, &OfflineModelDownloadManager::downloadFailed, this,
        &BrainViewModel::handleOfflineModelDownloadFailed, Qt::QueuedConnection);
}

void BrainViewModel::handleOfflineModelDownloadStarted(const QString& modelId, const QString& modelName)
{
    // No banner comes back when there is nothing to show for this start, and the list is then left
    // as it is.
    if (const std::optional<LumenoErrorItem> banner = m_downloadBanners.started(modelId, modelName)) {
        errorListView.update([&banner](QList<LumenoErrorItem>& list) { list.append(*banner); });
    }
}

void BrainViewModel::handleOfflineModelDownloadCompleted(const QString& modelId)
{
    const std::optional<QUuid> shown = m_downloadBanners.completed(modelId);
    // Without a banner shown for the start there is nothing to replace, so the completion passes
    // without a message of its own.
    if (!shown) {
        return;
    }
    // The old banner goes and the new one comes in a single update, so subscribers do not see a
    // state with neither or with both.
    errorListView.update([&shown](QList<LumenoErrorItem>& list) {
        list.removeIf([&shown](const LumenoErrorItem& item) { return item.id == *shown; });
        list.append({ QUuid::createUuid(), QStringLiteral("Offline model ready!"), LumenoErrorType::success, 5.0 });
    });
}

// A failure is shown even when no banner stood for the download, unlike a completion.
// `failure.shown` is empty in that case and only the new banner's id is matched.
void BrainViewModel::handleOfflineModelDownloadFailed(const QString& modelId)
{
    const ModelDownloadBanners::Failure failure = m_downloadBanners.failed(modelId);
    errorListView.update([&failure](QList<LumenoErrorItem>& list) {
        list.removeIf([&](const LumenoErrorItem& item) {
            // Matching the new banner's own id as well drops an earlier copy of it, so appending
            // it again does not show the same failure twice.
            return item.id == failure.banner.id || (failure.shown && item.id == *failure.shown);
        });
        list.append(failure.banner);
    });
}

bool BrainViewModel::isSelectedBrainModelDownloading() const
{
    const std::optional<BrainItemNew>& brain = selectedBrain.get();
    // The model is checked for presence before it is dereferenced. The provider text has to stay
    // equal to `onDeviceProviderName`, or on-device brains would no longer be recognised here.
    return brain && brain->provider == QStringLiteral("Corvane Offline") && brain->model
        && ModelDownloadBanners::isDownloading(*brain->model);
}

// Walks the tree depth first with a stack of its own and publishes the names of the folders above
// the first file row whose path matches. When no row matches, the navigation path and history stay
// as they were.
void BrainViewModel::setFilteredNavigationForFile(
    const BrainFileGraph& graph, const QList<QUuid>& roots, const BrainFiles& file)
{
    const QString wanted = file.path.value_or(QString());
    // Each entry: a row to visit and the folder paths above it. Children sets may name an
    // ancestor, so a row is visited once.
    QList<std::pair<QUuid, QStringList>> pending;
    // Pushed in reverse because `takeLast` takes from the end: the roots are then visited in their
    // own order, as are the children below. This decides which folder wins when the same path is
    // listed in several places.
    for (auto root = roots.crbegin(); root != roots.crend(); ++root) {
        pending.append({ *root, {} });
    }
    QSet<QUuid> seen;
    while (!pending.isEmpty()) {
        auto [key, folders] = pending.takeLast();
        // A root or child key may have no row in the graph. It is skipped here, since `row` is
        // asked only for keys the graph holds.
        if (!graph.contains(key) || seen.contains(key)) {
            continue;
        }
        seen.insert(key);
        const BrainFiles& row = graph.row(key);
        if (row.isFile) {
            if (row.path.value_or(QString()) != wanted) {
                continue;
            }
            QStringList names;
            for (const QString& folder : std::as_const(folders)) {
                QString trimmed = folder;
                // Without this, a trailing slash would leave an empty last section:
                // `/docs/reports/` becomes `/docs/reports` and then gives `reports`. The size test
                // leaves a lone `/` in place.
                while (trimmed.size() > 1 && trimmed.endsWith(u'/')) {
                    trimmed.chop(1);
                }
                const QString name = trimmed.section(u'/', -1);
                // The row with the main path is not a folder the user steps into, so it adds no
                // name to the navigation.
                if (name != brainfile::mainPath) {
                    names.append(name);
                }
            }
            filteredNavigationPath.set(names);
            // The old history belongs to the path shown before and would not fit the new one.
            filteredNavigationHistory.set({});
            return;
        }
        // A copy for each folder, so that siblings further down the stack keep their own list of
        // ancestors.
        QStringList below = folders;
        below.append(row.path.value_or(QString()));
        const QList<QUuid> children = graph.children(key).value_or(QList<QUuid>());
        for (auto child = children.crbegin(); child != children.crend(); ++child) {
            pending.append({ *child, below });
        }
    }
}

// Takes the brain by value because the coroutine goes on after its caller has returned, when a
// reference might no longer be valid.
QCoro::Task<void> BrainViewModel::recountAfterRun(BrainItemNew brain)
{
    if (!m_services.store || !brain.brainId) {
        co_return;
    }
    const QUuid brainId = *brain.brainId;
    const QUuid brainKey = brain.objectId;
    // The badge's count is this read's too.
    const FileCountBadges::Recount badge = m_badges->beginRecount(brainId);
    // The tickets are taken before the read begins and handed back with the results. Each part can
    // then tell whether a newer count or another selection has overtaken this one.
    const quint64 generation = m_statusCounts->beginRecount();
    const quint64 sourcesTicket = m_connectedSources->beginCount(brainId);
    struct Counted
    {
        std::optional<LoadedBrainTree::Counts> byStatus;
        QList<ConnectedSource> sources;
        BrainFileHub::CountTraversalSummary files;
    };
    // The worker gets a context of its own; the view context belongs to the thread that shows the
    // records. The task captures this context and the brain id but not the controller, so it can
    // finish after the controller is gone.
    std::shared_ptr<StoreContext> context = m_services.store->newBackgroundContext();
    QPointer<BrainViewModel> self(this);
    // One read of the tree a run has just grown gives every figure the window shows of it: the
    // counts by status, the sources and the badge, which read it a time each before.
    auto counting = offload([context, brainId]() -> Counted {
        Counted counted;
        Result<std::optional<BrainItemNew>> record = BrainItemHub::getBrainItem(*context, brainId);
        if (!record || !record->has_value()) {
            // The record may have been removed since the run ended; the result then carries no
            // status counts.
            return counted;
        }
        Result<LoadedBrainTree> tree = LoadedBrainTree::load(*context, **record);
        if (!tree) {
            return counted;
        }
        counted.byStatus = tree->countAllKeys();
        counted.sources = connectedSourcesOf(tree->graph(), tree->roots());
        counted.files
            = BrainFileHub::countFilteredFiles(tree->graph(), tree->roots(), FileCountBadges::brainFileCountBound);
        return counted;
    });
    Counted counted = co_await std::move(counting);
    // The controller may have been destroyed during the wait. From here on its members must not be
    // touched, so the recount already begun is closed through a static call.
    if (!self) {
        FileCountBadges::abandonRecount(badge, counted.files.totalFiles);
        co_return;
    }
    m_badges->finishRecount(badge, counted.files);
    m_connectedSources->publish(brainId, sourcesTicket, std::move(counted.sources));
    // Left empty when the record or its tree could not be read; the status counts are not
    // published then.
    if (counted.byStatus) {
        m_statusCounts->publish(generation, brainKey, std::move(*counted.byStatus));
    }
}

// Accepts only a valid http or https address with a host, whatever the case of its scheme. A file
// address, or a web scheme with nothing after it, is refused.
bool BrainViewModel::isOpenableWebAddress(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == u"http" || scheme == u"https") && !url.host().isEmpty();
}

BrainViewModel::OpenedAs BrainViewModel::openBrainFile(const BrainFiles& file)
{
    const QString path = file.path.value_or(QString());
    // The kind of source stands in the integration's own record, so that record is read first. If
    // it cannot be read, the row is treated like any other.
    if (file.type == brainfile::typeIntegrations && file.externalIntegration && m_services.store) {
        Result<std::optional<ExternalIntegration>> source
            = m_services.store->viewContext().fetchObject<ExternalIntegration>(*file.externalIntegration);
        if (source && source->has_value() && (*source)->integrationType == QStringLiteral("appleNotes")) {
            print("Notes of the Notes app cannot be opened on this system");
            return OpenedAs::Nothing;
        }
    }
    // Looser than the check inside: text with a web address anywhere in it enters this branch, and
    // what does not parse as an openable address falls through to the file location.
    const bool looksWeb = indexing::isWebURL(path) || path.contains(u"http://") || path.contains(u"https://");
    if (looksWeb) {
        // Stored addresses come from crawled pages too: only a web address goes to the desktop.
        const QUrl url(path, QUrl::StrictMode);
        if (isOpenableWebAddress(url)) {
            // Once the path has proved to be a web address, a failure to open it ends here; it is
            // not tried as a file afterwards.
            return m_services.openUrl && m_services.openUrl(url) ? OpenedAs::WebPage : OpenedAs::Nothing;
        }
    }
    return showInFinder(path) ? OpenedAs::FileLocation : OpenedAs::Nothing;
}

bool BrainViewModel::showInFinder(const QString& path)
{
    if (path.isEmpty()) {
        return false;
    }
    const QString absolute = QFileInfo(path).absoluteFilePath();
    if (m_services.revealPath && m_services.revealPath(absolute)) {
        return true;
    }
    // Used when there is no way to reveal a file or when revealing it failed. It opens the folder
    // that holds the path, so `/docs/a.txt` opens `/docs`.
    return m_services.openUrl && m_services.openUrl(QUrl::fromLocalFile(QFileInfo(absolute).absolutePath()));
}

const QString BrainViewModel::onDeviceProviderName = QStringLiteral("Corvane Offline");
const QString BrainViewModel::defaultBrainName = QStringLiteral("default");

bool BrainViewModel::isEmbeddingOffline(const BrainItemNew& brain)
{
    // A brain without a name, or with the default name, counts as embedding on the device whatever
    // provider it records. Any other brain goes by its provider.
    return !brain.name || *brain.name == defaultBrainName || brain.provider == onDeviceProviderName;
}

bool BrainViewModel::isBrainConfigOffline() const
{
    const std::optional<BrainItemNew>& brain = selectedBrain.get();
    // Both halves must be on the device, the embedding and the brain's default chat provider.
    // Without a selected brain the answer is false.
    return brain && isEmbeddingOffline(*brain) && brain->defaultChatProvider == onDeviceProviderName;
}

bool BrainViewModel::isCurrentChatOffline(const std::optional<QString>& chatProvider) const
{
    const std::optional<BrainItemNew>& brain = selectedBrain.get();
    // With no brain selected nothing is embedded, so the chat provider alone decides. This differs
    // from `isBrainConfigOffline`, which needs a brain.
    return (!brain || isEmbeddingOffline(*brain)) && chatProvider == onDeviceProviderName;
}

bool BrainViewModel::isBrainOffline(const std::optional<QString>& brainName,
    const std::optional<QString>& embeddingProvider, const std::optional<QString>& chatProvider)
{
    if (!chatProvider) {
        return false;
    }
    // A missing name does not count as the default one here, unlike in `isEmbeddingOffline`: an
    // empty optional is not equal to the text, so such a brain needs the on-device provider.
    const bool embeddingOffline = brainName == defaultBrainName || embeddingProvider == onDeviceProviderName;
    return embeddingOffline && *chatProvider == onDeviceProviderName;
}

void BrainViewModel::askForSuggestedQuestions(const BrainItemNew& brain)
{
    if (!m_services.questions || !brain.brainId) {
        return;
    }
    ArcQuestionGenerator::BrainModels models;
    const QString chatProvider = brain.defaultChatProvider.value_or(QString());
    const QString chatModel = brain.defaultChatModel.value_or(QString());
    // A preferred model is passed only when provider and model are both set; half a pair would not
    // name a model.
    if (!chatProvider.isEmpty() && !chatModel.isEmpty()) {
        models.preferredModel = ModelPreference { chatProvider, chatModel };
    }
    // Goes by the brain's embedding provider, not by its chat provider, so on-device embedding
    // limits the questions to on-device models even when another chat model is preferred.
    models.onDeviceOnly = brain.provider == onDeviceProviderName;
    models.safeName = BrainItemHub::folderKey(brain);
    m_services.questions->generateQuestions(*brain.brainId, brain.name.value_or(QString()), std::move(models), {});
}

void BrainViewModel::addFilteredClickedFilePath(const QString& path, bool isFiltered)
{
    // A path is kept once however often it is clicked, and clicks made outside the filter are not
    // recorded.
    if (isFiltered && !filteredClickedFilePaths.get().contains(path)) {
        filteredClickedFilePaths.update([&path](QStringList& paths) { paths.append(path); });
    }
}

void BrainViewModel::setFilteredNavigationHistory(int index, const QStringList& path)
{
    // Keeps the path up to and including the clicked step: index 1 of `a`, `b`, `c` gives `a`,
    // `b`. An index outside the path, such as -1 or 3, empties the history.
    filteredNavigationHistory.set(index >= 0 && index < path.size() ? path.mid(0, index + 1) : QStringList());
}

BrainFileHub::FileCounts BrainViewModel::getFileCounts(const BrainFiles& row) const
{
    if (!selectedBrain.get() || !m_services.store) {
        return {};
    }
    // Loads the brain's tree from the store on each call and on the calling thread, so asking for
    // many rows in a loop repeats the whole read.
    Result<LoadedBrainTree> tree = LoadedBrainTree::load(m_services.store->viewContext(), *selectedBrain.get());
    // A row that is not part of the selected brain's tree gets empty counts instead of being
    // looked up in the graph.
    if (!tree || !tree->graph().contains(row.objectId)) {
        return {};
    }
    return BrainFileHub::getFileCounts(tree->graph(), row.objectId);
}

QVariant BrainViewModel::getSelectedAttribute(const QString& name) const
{
    const std::optional<BrainItemNew>& selected = selectedBrain.get();
    if (!selected) {
        return {};
    }
    // The files are a relationship and not a value of the record itself, so they are fetched from
    // the store by the record id. The other names are read from the record in hand.
    if (name == u"brainFiles") {
        if (!m_services.store) {
            return {};
        }
        Result<std::optional<QList<BrainFiles>>> rows
            = m_services.store->viewContext().related<BrainFiles>(relationships::brainFiles, selected->objectId);
        return rows && rows->has_value() ? QVariant::fromValue(**rows) : QVariant();
    }
    return recordAttribute(*selected, name);
}

QVariant BrainViewModel::getSelectedBrainItemNewAttribute(const QString& name, const BrainItemNew& brainFiles)
{
    return recordAttribute(brainFiles, name);
}

QVariant BrainViewModel::getSelectedbrainFilesAttribute(const QString& name, const BrainFiles& brainFiles)
{
    return recordAttribute(brainFiles, name);
}

Result<int> BrainViewModel::deleteAllBrains()
{
    if (!m_services.store || !m_services.store->isLoaded()) {
        return BrainIntegrationRecords::error(2, BrainIntegrationRecords::storeClosedText);
    }
    // Reads the stored brains and not the published list, which may leave some out. The result is
    // a list of its own, so the reloads made by each removal do not disturb the loop.
    Result<QList<BrainItemNew>> all = m_services.store->viewContext().fetch<BrainItemNew>();
    if (!all) {
        return all.error();
    }
    int removed = 0;
    for (const BrainItemNew& record : *all) {
        // One brain at a time, each the whole way: its files, threads, index folder and entity map.
        if (Result<void> gone = removeBrain(record.objectId); !gone) {
            // Stops at the first failure. Brains removed before it stay removed, and the caller
            // gets the error without a count; the reload makes the list show what is left.
            m_selection->getBrain();
            return gone.error();
        }
        ++removed;
    }
    // Also drops a brain that was just made and not saved: it has no stored record, so no removal
    // in the loop matched it.
    selectedBrain.set(std::nullopt);
    m_connectedSources->clear();
    // This reaches the constructor's banner subscriber too, so `followBanners` sees that any
    // offers of interrupted adds are gone.
    errorListView.set({});
    m_selection->getBrain();
    return removed;
}

bool BrainViewModel::openChat()
{
    if (!selectedBrain.get() || !m_services.openBrainChat) {
        return false;
    }
    const QVariant name = getSelectedAttribute(QStringLiteral("name"));
    // A brain without a name still opens its chat, with an empty string as the name.
    m_services.openBrainChat(name.typeId() == QMetaType::QString ? name.toString() : QString());
    return true;
}

} // namespace corvane

#include "moc_BrainViewModel.cpp"
