#pragma once

#include "ai/factory/ModelLists.h"
#include "brain/BrainAutoSync.h"
#include "brain/BrainCreation.h"
#include "brain/BrainIndexRuns.h"
#include "brain/BrainRemovals.h"
#include "brain/BrainSelection.h"
#include "brain/ConnectedSources.h"
#include "brain/FileAdds.h"
#include "brain/FileCountBadges.h"
#include "brain/IndexingStartOutcome.h"
#include "brain/IntegrationAdds.h"
#include "brain/InterruptedAddOffers.h"
#include "brain/LoadedBrainTree.h"
#include "brain/LumenoErrorItem.h"
#include "brain/ModelDownloadBanners.h"
#include "brain/SelectedBrainIntegrations.h"
#include "brain/SourceFigures.h"
#include "brain/SourceMetadata.h"
#include "brain/StatusCounts.h"
#include "brain/TopLevelRows.h"
#include "brain/WebAdds.h"
#include "brain/filelist/BrainFileListRules.h"
#include "brain/indexing/IndexingRun.h"
#include "foundation/CancelToken.h"
#include "foundation/Observable.h"
#include "foundation/Result.h"
#include "foundation/SecretString.h"
#include "ingest/web/HtmlPageParser.h"
#include "platform/FileChooser.h"
#include "store/Entities.h"
#include "vocabulary/ModelPreference.h"

#include <QCoro/QCoroTask>

#include <chrono>

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QUuid>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>

class QMimeData;

namespace corvane {

class ArcQuestionGenerator;
class BrainDirectorySnapshot;
class BrainFileGraph;
class ObjectStore;
class StoreContext;
struct StoreChanges;
class OfflineModelDownloadManager;
class SecretStore;

/// What the brain controller is built over.
struct BrainViewModelServices
{
    QPointer<ObjectStore> store;
    /// The conversations' store; a brain's threads go with it.
    QPointer<ObjectStore> chatStore;
    /// Where brain index folders and progress files live.
    QString brainsDirectory;
    /// The embedding model a new brain starts with.
    ModelPreference embeddingModel;
    /// The indexing pipeline; without it every indexing request is refused.
    std::shared_ptr<IndexingRunServices> indexing;
    /// Forgets a removed brain's entity map (its id as upper-case UUID text).
    std::function<void(const QString& brainId)> forgetEntityMap;
    /// Forgets a removed brain's redaction statistics.
    std::function<Result<void>(const QUuid& brainId)> forgetStatistics;
    /// Opens an address with the desktop's default application; false when nothing opened it.
    std::function<bool(const QUrl&)> openUrl;
    /// Shows a local path selected in the file manager; false when none could.
    std::function<bool(const QString& path)> revealPath;
    /// The brains redaction decides by; refreshed whenever the brain records change.
    std::shared_ptr<BrainDirectorySnapshot> redactionBrains;
    /// What the model pickers offer, read afresh at each call; without it they offer nothing.
    std::function<ModelListSources()> modelLists;
    /// Asked for new suggested questions after each indexing run of a brain.
    std::shared_ptr<ArcQuestionGenerator> questions;
    /// Title, description and preview of a web page; never fails.
    std::function<QCoro::Task<WebPageMeta>(QString address)> pageMeta;
    /// The same-site links of one page (the page itself first); empty when it cannot be read.
    std::function<QCoro::Task<QStringList>(QString address)> childLinks;
    /// The page addresses of a site's sitemaps; fails when none could be read.
    std::function<QCoro::Task<Result<QStringList>>(QString address)> sitemapURLs;
    /// The model chosen for a feature ("indexingModel", …); nothing when none is stored.
    std::function<std::optional<ModelPreference>(const QString& feature)> featureModel;
    /// Asks the user for files or a folder to add.
    std::shared_ptr<FileChooser> fileChooser;
    /// Opens the main window on the chat with the brain of this name.
    std::function<void(const QString& brainName)> openBrainChat;
    /// Rebuilds the application-wide list of brain names, after a brain was created or removed.
    std::function<void()> buildBrains;
    /// Where connected sources' tokens are kept; without it no source that needs one connects.
    QPointer<SecretStore> secrets;
    /// Told each time the user starts adding files to a brain (the first time, the program asks
    /// whether it may notify when indexing ends).
    std::function<void()> filesUploadStarted;
};

/// The brain controller: the brain list and the selected brain, and the parts built over them
/// (making and removing brains, indexing runs, adds of files, pages and integrations, the top
/// level, the figures and badges), joined where one's end is another's start; and the banners of
/// the brain surfaces. Every brain surface reads it; it is the one owner of a brain's lifecycle, so
/// the redaction directory follows it. Main thread.
class BrainViewModel : public ObservableObject
{
    Q_OBJECT
public:
    // Kept here by name for their many callers; each lives with what gives it.
    static inline const QString& lockHeldMessage = IndexingStartOutcome::lockHeldReason;
    static inline const QString& brainNotLoadedMessage = BrainSelection::brainNotLoadedMessage;
    static inline const QString& sharedByOtherMessage = IndexingStartOutcome::sharedByOtherReason;
    static inline const QString& nothingReadableMessage = IndexingStartOutcome::nothingReadableReason;

    explicit BrainViewModel(BrainViewModelServices services, QObject* parent = nullptr);

private:
    /// Made first: the selection's values below, and every part built over the selection, are its.
    BrainSelection* m_selection;
    /// Made next, for the run's values below.
    BrainIndexRuns* m_runs;

public:
    /// The brain list and the selection, kept here by name for the hundreds of places that read
    /// them; their writes are announced as the controller's own.
    BrainSelection& brainSelection() { return *m_selection; }
    const BrainSelection& brainSelection() const { return *m_selection; }
    Published<QList<BrainItemNew>>& brain;
    Published<std::optional<BrainItemNew>>& selectedBrain;
    /// The brain in hand was just made by `addNewBrain` and is not saved yet.
    Published<bool>& newlyAddedBrain;
    /// The indexing runs and the values of the last one, kept here by name for their many readers;
    /// their writes are announced as the controller's own.
    BrainIndexRuns& indexRuns() { return *m_runs; }
    /// An indexing run, or a removal, of this controller is under way.
    Published<bool>& isLoading;
    /// Share of the last run's files that were dealt with; 0 before a run and for an empty folder.
    Published<double>& brainIndexProgress;
    /// The last message for the brain surfaces' banner; empty when none.
    Published<QString> bannerMessage { this };
    Published<std::optional<IndexingReport>>& lastReport;
    /// The banners of the brain surfaces, oldest first.
    Published<QList<LumenoErrorItem>> errorListView { this };

    /// The folders above a file opened from a filtered tab, outermost first, by name (the "Main"
    /// placeholder left out), and the part of that trail walked back so far.
    Published<QStringList> filteredNavigationPath { this };
    Published<QStringList> filteredNavigationHistory { this };

    /// Files paths opened from a filtered tab, each once, in the order first opened.
    Published<QStringList> filteredClickedFilePaths { this };

    /// The selected brain's top-level rows, the placeholder root left out.
    TopLevelRows& topLevelRows() { return *m_topLevel; }
    const TopLevelRows& topLevelRows() const { return *m_topLevel; }

    /// Follows a save of the brain store by any of its contexts (auto-sync, assistant actions,
    /// another controller): a brain record inserted or deleted reloads the brain list; any change
    /// of brain files re-counts the badges shortly after.
    void handleBrainRowsChanged(const StoreChanges& changes);
    /// Selects the brain with this record id; an unknown id clears the selection.
    void selectBrain(const QUuid& objectId);
    /// Makes `brainItemNew` the selected brain and loads its top-level rows off the GUI thread.
    /// Only the newest selection's rows are published: a load that another selection overtook
    /// is dropped. Then the brain's sources are recounted and the rows' `onBrainFilesLoaded` runs.
    void brainSelected(const BrainItemNew& brainItemNew);

    /// The brain view's auto-sync switch: the selected brain, its files and its active
    /// integrations take `value` (a failure is logged), and its top level is shown again.
    void autoSyncTapped(bool value);
    /// Whether brain data is kept in iCloud Drive: never on this system, so brains stay in the
    /// local brains folder and the share sheet offers no sharing.
    static bool isiCloudAccessible() { return false; }
    /// Making and saving the brain in hand, and the check of its name.
    BrainCreation& brainCreation() { return *m_creation; }
    const BrainCreation& brainCreation() const { return *m_creation; }
    // Kept here for their many callers (the brain surfaces, onboarding, the assistant, the tests).
    void addNewBrain() { m_creation->addNewBrain(); }
    Result<void> saveBrain(BrainItemNew record) { return m_creation->saveBrain(std::move(record)); }

    /// Removes the brain with this record id: its files, its own threads (by id), its record, its
    /// index folder, and its entity map. Another brain, even of the same name, keeps everything.
    Result<void> removeBrain(const QUuid& objectId);

    /// Adds of files, folders and notes to a brain, and of the adds cut short, offered again.
    FileAdds& fileAdds() { return *m_fileAdds; }
    const FileAdds& fileAdds() const { return *m_fileAdds; }
    /// `FileAdds::startIndexing`, kept here for its many callers (the brain surfaces, the chat,
    /// the assistant, onboarding, the tests).
    QCoro::Task<IndexingStartOutcome> startIndexing(
        QStringList paths, std::function<void(IndexingStartOutcome)> onOutcome = {})
    {
        return m_fileAdds->startIndexing(std::move(paths), std::move(onOutcome));
    }

    /// Embeds the brain's files again from scratch, after its embedding model changed: the brain
    /// is selected, every indexed row is marked for indexing (saved first, so a run that fails
    /// later leaves rows that the next run picks up, never rows that claim vectors that are
    /// gone), the old vectors are dropped and an indexing run starts. Refused with a banner while
    /// any brain holds the indexing lock or the brain is another user's; nothing changes then.
    /// With `newModel`, the record takes that model only here, together with the marked rows: a
    /// refused re-index leaves the brain on the model its vectors were made with. Also the way out
    /// for a brain whose files disagree. `onOutcome` hears the outcome of the start.
    /// Kept here for its many callers (the brain settings, the assistant, the tests).
    QCoro::Task<IndexingStartOutcome> reindexBrain(QUuid objectId,
        std::optional<ModelPreference> newModel = std::nullopt,
        std::function<void(IndexingStartOutcome)> onOutcome = {})
    {
        return m_runs->reindexBrain(objectId, std::move(newModel), std::move(onOutcome));
    }
    /// Whether the brain's index can only be rebuilt (its files disagree, or its vectors are of
    /// another model): a plain run would be refused. Kept here for the openers and the assistant.
    QCoro::Task<bool> needsRebuild(QUuid objectId) { return m_runs->needsRebuild(objectId); }

    /// Adds of web pages to the selected brain or a named one.
    WebAdds& webAdds() { return *m_webAdds; }

    /// The addresses of the items dropped on a brain view, in their order; other items are ignored.
    static QList<QUrl> processProviders(const QMimeData& dropped);
    /// The model chosen for `feature`, or the empty preference when none is stored.
    ModelPreference getEngine(const QString& feature = QStringLiteral("indexingModel")) const;
    /// The selected brain's embedding model, once its index folder exists; nothing for a brain not
    /// saved yet.
    std::optional<ModelPreference> getModelPreference() const;

    /// The embedding models the brain settings offer for the brain in hand: those that fit its
    /// current choice (a brain made with a model family keeps to it), or every service's when no
    /// brain is in hand or its choice is empty.
    ModelsByProvider embeddingModelChoices() const;
    /// The embedding models that fit `family` (a brain's current choice), or every service's without one.
    ModelsByProvider embeddingModelChoices(const std::optional<ModelPreference>& family) const;
    /// The chat models the brain settings offer as the brain's default: the ticked chat models of
    /// every service.
    ModelsByProvider chatModelChoices() const;
    /// Removals of files and connected sources from the selected brain, and their progress.
    BrainRemovals& removals() { return *m_removals; }
    const BrainRemovals& removals() const { return *m_removals; }

    /// The selected brain's connections to note apps and other outside sources.
    SelectedBrainIntegrations& integrations() { return m_integrations; }
    const SelectedBrainIntegrations& integrations() const { return m_integrations; }
    /// The auto-sync switches of a brain and of its integrations.
    BrainAutoSync& autoSync() { return m_autoSync; }
    /// Adds through the selected brain's integrations: Notion pages, note-app folders, Drive folders.
    IntegrationAdds& integrationAdds() { return *m_integrationAdds; }
    /// Where the user picks files and folders; none in a program without windows.
    std::shared_ptr<FileChooser> fileChooser() const { return m_services.fileChooser; }
    /// Opens the main window on the selected brain's chat; false without a selected brain or
    /// without a window to open.
    bool openChat();

    /// Removes every brain the way `removeBrain` removes one, and clears the selection and the
    /// banners; the number removed. The first failure stops the walk and is returned.
    Result<int> deleteAllBrains();

    /// How `openBrainFile` dealt with a file.
    enum class OpenedAs
    {
        Nothing,
        WebPage,
        FileLocation,
    };
    /// Opens a brain file: a web page in the browser, anything else by showing its location. A
    /// stored address opens only when it is an http or https address; other schemes ("file:",
    /// "javascript:") are never handed to the desktop. Notes of the Notes app cannot open here.
    OpenedAs openBrainFile(const BrainFiles& file);
    /// Sets `filteredNavigationPath` to the folders above the first file of the tree (walked from
    /// `roots`, depth first) whose path is `file`'s, and empties the history. A file the tree does
    /// not hold changes nothing.
    void setFilteredNavigationForFile(const BrainFileGraph& graph, const QList<QUuid>& roots, const BrainFiles& file);

    /// Adds a path opened from a filtered tab (`isFiltered`), once.
    void addFilteredClickedFilePath(const QString& path, bool isFiltered);
    /// Sets the walked-back trail to the first `index + 1` names of `path`; an index outside it
    /// empties the trail.
    void setFilteredNavigationHistory(int index, const QStringList& path);

    /// The figures of the selected brain's sources.
    SourceFigures& sourceFigures() { return *m_sourceFigures; }
    const SourceFigures& sourceFigures() const { return *m_sourceFigures; }

    /// The selected brain's counts of files by kind (or integration) and status tab.
    StatusCounts& statusCounts() { return *m_statusCounts; }
    const StatusCounts& statusCounts() const { return *m_statusCounts; }
    /// The files below a row of the selected brain: all, indexed and not indexed.
    BrainFileHub::FileCounts getFileCounts(const BrainFiles& row) const;

    // Attributes by their stored names, for surfaces that are told which one to show. An invalid
    // value stands for a missing record or value.
    /// Of the selected brain; "brainFiles" gives its top-level rows.
    QVariant getSelectedAttribute(const QString& name) const;
    static QVariant getSelectedBrainItemNewAttribute(const QString& name, const BrainItemNew& brainFiles);
    static QVariant getSelectedbrainFilesAttribute(const QString& name, const BrainFiles& brainFiles);

    /// Shows the path in the file manager, or else opens the folder that holds it.
    bool showInFinder(const QString& path);
    /// Only http and https addresses with a host.
    static bool isOpenableWebAddress(const QUrl& url);

    // Downloads of on-device models: one banner per model while it downloads, shared by every
    // controller, then a success or an error banner.
    void setupOfflineModelDownloadObservers(const OfflineModelDownloadManager* downloads);
    void handleOfflineModelDownloadStarted(const QString& modelId, const QString& modelName);
    void handleOfflineModelDownloadCompleted(const QString& modelId);
    void handleOfflineModelDownloadFailed(const QString& modelId);
    /// The selected brain embeds with an on-device model that is downloading now.
    bool isSelectedBrainModelDownloading() const;

    /// What the selected brain holds per kind of source.
    ConnectedSources& connectedSources() { return *m_connectedSources; }
    const ConnectedSources& connectedSources() const { return *m_connectedSources; }

    /// The number of files each brain holds, as its badge shows it.
    FileCountBadges& fileCountBadges() { return *m_badges; }
    const FileCountBadges& fileCountBadges() const { return *m_badges; }

    /// The provider of the on-device engine, and the name of the brain of general chats.
    static const QString onDeviceProviderName;
    static const QString defaultBrainName;
    /// The selected brain embeds and chats on this machine; false with no brain selected.
    bool isBrainConfigOffline() const;
    /// A chat with `chatProvider` on the selected brain (or on none) stays on this machine.
    bool isCurrentChatOffline(const std::optional<QString>& chatProvider) const;
    /// The same test for a brain given by its values: a missing chat provider is not offline.
    static bool isBrainOffline(const std::optional<QString>& brainName, const std::optional<QString>& embeddingProvider,
        const std::optional<QString>& chatProvider);
    /// The brain's text is embedded on this machine, so it must not be sent anywhere else.
    static bool isEmbeddingOffline(const BrainItemNew& brain);

private:
    /// The controller as its parts reach it: its indexing runs, its adds, removals and saves.
    class IndexRunRoutes;
    class FileAddRoutes;
    class AddRoutes;
    class RemovalRoutes;
    class CreationRoutes;
    void askForSuggestedQuestions(const BrainItemNew& brain);
    /// What follows a run's end on the brain surfaces: the banner, the brain list, the top level
    /// and every figure of the brain, and new suggested questions.
    void followRunEnd(const BrainItemNew& brain, const IndexingReport& report, std::optional<QList<BrainFiles>> top);

    /// The end-of-run banner: how many files and web pages the run indexed into which brain.
    void announceIndexed(const BrainItemNew& brain, const IndexingReport& report);
    /// A warning banner of the brain surfaces that closes by itself after 5 seconds.
    void appendWarning(const QString& message);
    /// The counts by status, the sources and the badge count of a brain a run has just changed,
    /// from one read of its tree off the GUI thread.
    QCoro::Task<void> recountAfterRun(BrainItemNew brain);

    BrainViewModelServices m_services;
    SelectedBrainIntegrations m_integrations;
    BrainAutoSync m_autoSync;
    /// A child of the controller, so that it lives as long as the controller and goes with it.
    SourceFigures* m_sourceFigures = nullptr;
    StatusCounts* m_statusCounts = nullptr;
    ConnectedSources* m_connectedSources = nullptr;
    BrainCreation* m_creation = nullptr;
    BrainRemovals* m_removals = nullptr;
    WebAdds* m_webAdds = nullptr;
    FileCountBadges* m_badges = nullptr;
    IntegrationAdds* m_integrationAdds = nullptr;
    TopLevelRows* m_topLevel = nullptr;
    FileAdds* m_fileAdds = nullptr;
    ModelDownloadBanners m_downloadBanners;
};

} // namespace corvane
