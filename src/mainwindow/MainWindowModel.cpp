#include "mainwindow/MainWindowModel.h"

#include "chat/ChatThreadStore.h"
#include "foundation/DebugLog.h"
#include "foundation/NotificationCenter.h"
#include "foundation/StrictJson.h"
#include "foundation/UserDefaults.h"
#include "platform/AlertService.h"
#include "vocabulary/AIProviderEnum.h"

#include <QFile>
#include <QTimer>

namespace corvane::mainwindow {

MainWindowBrains::~MainWindowBrains() = default;
MainWindowChat::~MainWindowChat() = default;

std::optional<QUuid> MainWindowBrains::selectedBrainId() const
{
    const std::optional<BrainItemNew> brain = selectedBrain();
    return brain ? brain->brainId : std::nullopt;
}

const QString MainWindowModel::deleteAlertTitle = QStringLiteral("Are you sure you want to delete this brain?");

namespace main_window_model_detail {

std::optional<QUuid> uuidEntry(const QVariant& payload, const QString& key)
{
    const QVariantMap map = payload.toMap();
    const QVariant value = map.value(key);
    if (value.metaType() != QMetaType::fromType<QUuid>()) {
        return std::nullopt;
    }
    return value.toUuid();
}

std::optional<QString> stringEntry(const QVariant& payload, const QString& key)
{
    const QVariant value = payload.toMap().value(key);
    if (value.metaType() != QMetaType::fromType<QString>()) {
        return std::nullopt;
    }
    return value.toString();
}

} // namespace main_window_model_detail

MainWindowModel::MainWindowModel(Services services, Opening opening, QObject* parent)
    : ObservableObject(parent)
    , m_services(std::move(services))
    , m_opening(std::move(opening))
{
    route.set(m_opening.route);
    // A title that names no pane opens the first.
    selectedPreference.set(preferencePaneFromTitle(m_opening.preference).value_or(PreferenceLeftSideType::general));
    selectedContent.set(m_opening.selectedContent);
    sidebarWidth.set(m_opening.sidebarWidth);
    isExpanded.set(m_opening.isExpanded);
    if (m_services.defaults) {
        m_roles = std::make_unique<onboarding::UserRolesViewModel>(*m_services.defaults, m_services.loadRoles);
    }
    if (m_services.defaults && m_services.defaults->contains(keys::interfaceTheme)) {
        themeStyle.set(m_services.defaults->stringValue(keys::interfaceTheme));
    }
    if (m_services.brains) {
        connect(m_services.brains, &MainWindowBrains::brainsChanged, this, &ObservableObject::sendWillChange);
        // The tour may start once a brain is chosen; it follows the selection, not the list. A
        // new brain is selected while its sheet still asks for its name: the tour waits until it
        // is stored.
        auto lastSelection = std::make_shared<std::pair<std::optional<QUuid>, bool>>(
            m_services.brains->selectedBrainId(), m_services.brains->newlyAddedBrain());
        connect(m_services.brains, &MainWindowBrains::brainsChanged, this, [this, lastSelection] {
            const std::pair<std::optional<QUuid>, bool> now(
                m_services.brains->selectedBrainId(), m_services.brains->newlyAddedBrain());
            if (now != *lastSelection) {
                *lastSelection = now;
                maybeAutoStartSpotlightTour();
            }
        });
    }
    // The tour explains the brain screen: a brain chosen from another page starts it only once
    // its chat is on screen.
    route.subscribe(this, [this](SegmentIcon) { maybeAutoStartSpotlightTour(); });
    if (m_services.chat) {
        connect(m_services.chat, &MainWindowChat::chatChanged, this, &ObservableObject::sendWillChange);
    }
    if (NotificationCenter* centre = m_services.notifications) {
        centre->observe(notices::indexingRunDone, this, [this](const QVariant& payload) { indexingRunDone(payload); });
        centre->observe(notices::newChatShortcut, this, [this](const QVariant&) { newChatShortcut(); });
        centre->observe(notices::openNewBrainCreation, this, [this](const QVariant&) { openNewBrainCreation(); });
        centre->observe(
            notices::openBrainSettings, this, [this](const QVariant& payload) { openBrainSettings(payload); });
    }
}

MainWindowModel::~MainWindowModel() = default;

void MainWindowModel::schedule(int milliseconds, std::function<void()> work)
{
    if (m_services.schedule) {
        m_services.schedule(milliseconds, this, std::move(work));
        return;
    }
    QTimer::singleShot(milliseconds, this, std::move(work));
}

bool MainWindowModel::showsThread() const
{
    return route.get() == SegmentIcon::chat && m_services.chat && m_services.chat->hasSelectedThread();
}

QString MainWindowModel::currentTourAnchor() const
{
    const QStringList& queue = tourQueue.get();
    const int index = tourIndex.get();
    return index >= 0 && index < queue.size() ? queue.at(index) : QString();
}

int MainWindowModel::currentTourStep() const
{
    return currentTourAnchor().isEmpty() ? 0 : tourIndex.get() + 1;
}

int MainWindowModel::totalTourSteps() const
{
    return currentTourAnchor().isEmpty() ? 0 : int(tourQueue.get().size());
}

bool MainWindowModel::isLastTourStep() const
{
    return currentTourStep() > 0 && currentTourStep() == totalTourSteps();
}

bool MainWindowModel::showsBrainScreen() const
{
    return route.get() == SegmentIcon::chat && m_services.brains && m_services.brains->selectedBrainId()
        && !m_services.brains->newlyAddedBrain();
}

void MainWindowModel::nextTourStep()
{
    if (currentTourAnchor().isEmpty()) {
        return;
    }
    if (isLastTourStep()) {
        endTour();
        return;
    }
    tourIndex.set(tourIndex.get() + 1);
    tourStepChanged();
}

void MainWindowModel::markViewReady()
{
    isViewReady.set(true);
}

void MainWindowModel::appear()
{
    maybeAutoStartSpotlightTour();
    restoreChatBrain();
    if (m_opening.showBrainOnOpen) {
        brains().addNewBrain();
        showBrainCreationView.set(true);
    }
    if (m_opening.initialSourceTabOnOpen != SourceCategory::all) {
        initialSourceTab.set(m_opening.initialSourceTabOnOpen);
    }
    checkRole();
    schedule(whatsNewDelayMs, [this] {
        if (!showRoleSheet.get()) {
            showWhatsNew.set(true);
        }
    });
}

void MainWindowModel::restoreChatBrain()
{
    auto restore = [this] {
        // The general chat is the one without a brain id: a brain called "default" is restored. A
        // thread kept before threads kept their brain's id finds its brain by name.
        const QString name = chat().selectedBrainName();
        std::optional<QUuid> brainId = chat().selectedBrainId();
        if (chat::isGeneralChat(name, brainId)) {
            return;
        }
        if (!brainId) {
            const std::optional<BrainItemNew> named = brains().getBrain(name);
            brainId = named ? named->brainId : std::nullopt;
        }
        if (brainId && brains().selectBrain(*brainId)) {
            brains().refreshTotalFilesCount();
        }
    };
    if (brains().isBrainDataReady()) {
        restore();
        return;
    }
    // Once, when the list has loaded.
    m_dataReady = connect(m_services.brains, &MainWindowBrains::brainsChanged, this, [this, restore] {
        if (brains().isBrainDataReady()) {
            disconnect(m_dataReady);
            restore();
        }
    });
}

void MainWindowModel::checkRole()
{
    if (m_hasCheckedRoleSheet) {
        return;
    }
    m_hasCheckedRoleSheet = true;
    const QString stored = m_services.defaults ? m_services.defaults->stringValue(keys::userRole) : QString();
    if (!stored.trimmed().isEmpty()) {
        return;
    }
    // A sheet with no role to choose could never be saved: without a list the question is not asked.
    if (!m_roles || !m_roles->loadUserRoles() || m_roles->userRoles.get().isEmpty()) {
        return;
    }
    showRoleSheet.set(true);
}

void MainWindowModel::defaultChat()
{
    brains().clearSelection();
    chat().resetToDefaultChat();
    route.set(SegmentIcon::chat);
}

void MainWindowModel::updateChartViewModel()
{
    chat().updateChatViewModel(brains().selectedBrain());
}

void MainWindowModel::sidebarAppear()
{
    if (m_services.defaults && m_services.defaults->contains(keys::sidebarExpanded)) {
        const bool expanded = m_services.defaults->boolValue(keys::sidebarExpanded, true);
        isExpanded.set(expanded);
        sidebarWidth.set(expanded ? maxWidth : minWidth);
        return;
    }
    sidebarWidth.set(maxWidth);
    if (m_services.defaults) {
        m_services.defaults->setValue(keys::sidebarExpanded, true);
    }
}

void MainWindowModel::toggleSidebar()
{
    const bool expanded = !isExpanded.get();
    isExpanded.set(expanded);
    sidebarWidth.set(expanded ? maxWidth : minWidth);
    if (m_services.defaults) {
        m_services.defaults->setValue(keys::sidebarExpanded, expanded);
    }
}

void MainWindowModel::chooseRoute(SegmentIcon segment)
{
    route.set(segment);
    brains().clearSelection();
    chat().setCurrentTitle(QString());
}

void MainWindowModel::chooseDefaultChat()
{
    defaultChat();
    route.set(SegmentIcon::chat);
}

void MainWindowModel::offerSourcesIfEmpty(bool skipNewlyAdded)
{
    const std::optional<BrainItemNew> brain = brains().selectedBrain();
    if (brains().selectedBrainHasContent() || (skipNewlyAdded && brains().newlyAddedBrain())
        || !brains().isBrainInstructionDefault() || (brain && brain->sharedByOther)) {
        return;
    }
    isKnowledgeBaseVisible.set(true);
    shouldShowAddSourcesSheet.set(true);
}

void MainWindowModel::selectBrain(const QUuid& brainId)
{
    // An id of no brain leaves the chat where it is: binding it would tie the chat to another brain.
    if (!brains().selectBrain(brainId)) {
        return;
    }
    offerSourcesIfEmpty(true);
    brains().refreshTotalFilesCount();
    route.set(SegmentIcon::chat);
    updateChartViewModel();
    chat().startFreshThread();
}

void MainWindowModel::showSources(const QUuid& brainId)
{
    if (!brains().selectBrain(brainId)) {
        return;
    }
    isKnowledgeBaseVisible.set(true);
    brains().refreshTotalFilesCount();
    // The chat beside the sources is the brain's own: its threads, its title, its instruction and
    // its model, as a click on the brain gives, not another chat's under the brain's name.
    updateChartViewModel();
    route.set(SegmentIcon::chat);
}

void MainWindowModel::createBrain()
{
    brains().addNewBrain();
    selectedContent.set(indexing::BrainFileType::File);
    showBrainCreationView.set(true);
}

QList<BrainSidebarItem> MainWindowModel::sidebarItems() const
{
    return brains().sidebarItems();
}

std::optional<QString> MainWindowModel::fileCountBadge(const QUuid& brainId) const
{
    return mainwindow::fileCountBadge(brains().cachedFileCount(brainId), brains().isFileCountLoading(brainId));
}

QString MainWindowModel::sourcesTitle(const QUuid& brainId) const
{
    return sidebarSourcesTitle(brains().cachedFileCount(brainId), brains().isFileCountLoading(brainId));
}

void MainWindowModel::menuNewChat(const QUuid& brainId)
{
    if (!brains().selectBrain(brainId)) {
        return;
    }
    route.set(SegmentIcon::chat);
    chat().startNewChat(brains().selectedBrain());
}

void MainWindowModel::menuAddFiles(const QUuid& brainId)
{
    selectBrain(brainId);
    if (brains().selectedBrainId() != brainId) {
        return;
    }
    route.set(SegmentIcon::chat);
    schedule(addSourcesDelayMs, [this] {
        isKnowledgeBaseVisible.set(true);
        shouldShowAddSourcesSheet.set(true);
    });
}

void MainWindowModel::menuSettings(const QUuid& brainId)
{
    if (!brains().selectBrain(brainId)) {
        return;
    }
    showBrainCreationView.set(true);
}

void MainWindowModel::menuShare(const QUuid& brainId)
{
    if (!brains().selectBrain(brainId) || !brains().selectedBrain()) {
        return;
    }
    share.set(ShareState { true });
}

void MainWindowModel::closeShareSheet()
{
    share.update([](ShareState& state) { state.open = false; });
}

QCoro::Task<void> MainWindowModel::menuDelete(QUuid brainId)
{
    QPointer<MainWindowModel> self(this);
    const std::optional<BrainItemNew> brain = brains().brainWithId(brainId);
    if (!brain || !m_services.alerts) {
        co_return;
    }
    AlertQuestion question;
    question.title = deleteAlertTitle;
    question.message = QStringLiteral("“%1” and everything it holds will be removed.")
                           .arg(brain->name.value_or(QStringLiteral("Untitled brain")));
    question.buttons = { QStringLiteral("Delete"), QStringLiteral("No") };
    question.style = AlertStyle::Critical;
    auto asking = m_services.alerts->ask(question);
    const AlertAnswer answer = co_await std::move(asking);
    if (!self || answer.index != 0) {
        co_return;
    }
    // The brain may have gone while the question was up; nothing else is deleted in its place.
    if (!brains().brainWithId(brainId)) {
        co_return;
    }
    // Read before the removal, which forgets the selection of the brain it removes.
    const bool shown = brains().selectedBrainId() == brainId || chat().selectedBrainId() == brainId;
    Result<void> removed = brains().removeBrain(brainId);
    if (!removed) {
        if (m_services.alerts) {
            m_services.alerts->showError(QStringLiteral("The brain could not be deleted"), removed.error().message());
        }
        co_return;
    }
    // Only the brain the window showed takes the window with it; another brain's row goes and the
    // user stays where they were.
    if (shown) {
        defaultChat();
    }
}

void MainWindowModel::brainSheetCreated(const QString& name)
{
    if (brains().selectedBrain()) {
        // Through the record, so the session moves to the brain's threads by its id: a brain may
        // share its name with the general chat.
        updateChartViewModel();
    } else {
        chat().setSelectedBrain(name, std::nullopt);
    }
    chat().startFreshThread();
    // The sheet may have been opened over another screen; the brain's sources are offered beside its
    // chat, where the knowledge base shows what they add.
    route.set(SegmentIcon::chat);
    offerSourcesIfEmpty(false);
}

void MainWindowModel::brainSheetUpdated(const QString& instruction)
{
    chat().setCurrentSystemMessage(instruction);
}

void MainWindowModel::brainSheetDeleted()
{
    defaultChat();
}

bool MainWindowModel::isSaveRoleDisabled() const
{
    return !m_roles || !m_roles->canContinue();
}

void MainWindowModel::saveRole()
{
    if (isSaveRoleDisabled()) {
        return;
    }
    // The role model stores the role and tells the analytics only its kind.
    m_roles->handleContinue([this] {
        showRoleSheet.set(false);
        chat().setUserRole(m_services.defaults->stringValue(keys::userRole).trimmed());
        showWhatsNew.set(true);
    });
}

void MainWindowModel::skipRole()
{
    showRoleSheet.set(false);
    showWhatsNew.set(true);
}

void MainWindowModel::filesDropped(const QStringList& paths)
{
    currentFilter.set(FilterBrainFileStatus::allFiles);
    if (m_services.indexDroppedFiles) {
        m_services.indexDroppedFiles(paths);
    }
}

void MainWindowModel::indexingRunDone(const QVariant& payload)
{
    const std::optional<QUuid> thread = main_window_model_detail::uuidEntry(payload, QStringLiteral("thread"));
    const std::optional<QString> text = main_window_model_detail::stringEntry(payload, QStringLiteral("text"));
    const std::optional<QString> brain = main_window_model_detail::stringEntry(payload, QStringLiteral("brain"));
    if (!thread || !text || !brain) {
        return;
    }
    chat().postIndexingDoneMessage(*text, *brain, *thread);
}

void MainWindowModel::newChatShortcut()
{
    route.set(SegmentIcon::chat);
    chat().startNewChat(brains().selectedBrain());
}

void MainWindowModel::openNewBrainCreation()
{
    createBrain();
}

void MainWindowModel::openBrainSettings(const QVariant& payload)
{
    const std::optional<QUuid> brainId = main_window_model_detail::uuidEntry(payload, QStringLiteral("brainID"));
    if (!brainId) {
        return;
    }
    // Settings of another brain than the one asked for would be edited by mistake.
    if (!brains().selectBrain(*brainId)) {
        return;
    }
    selectedContent.set(indexing::BrainFileType::File);
    showBrainCreationView.set(true);
}

void MainWindowModel::startTour()
{
    isKnowledgeBaseVisible.set(false);
    isRightToggleOn.set(false);
    if (!m_services.fullTour.isEmpty()) {
        tourIndex.set(0);
        tourQueue.set(m_services.fullTour);
        tourStepChanged();
    }
}

bool MainWindowModel::endTour()
{
    if (currentTourAnchor().isEmpty()) {
        return false;
    }
    tourQueue.set({});
    tourIndex.set(0);
    return true;
}

void MainWindowModel::tourStepChanged()
{
    const QString anchor = currentTourAnchor();
    if (anchor == QLatin1String("addFiles") || anchor == QLatin1String("autoSync")) {
        isRightToggleOn.set(false);
        isKnowledgeBaseVisible.set(true);
    } else if (anchor == QLatin1String("modelPicker")) {
        isKnowledgeBaseVisible.set(false);
        isRightToggleOn.set(true);
    } else if (!anchor.isEmpty()) {
        isKnowledgeBaseVisible.set(false);
        isRightToggleOn.set(false);
    }
}

void MainWindowModel::maybeAutoStartSpotlightTour()
{
    if (!m_services.defaults || m_services.defaults->boolValue(keys::tourSeen, false)) {
        return;
    }
    const std::optional<QUuid> seen = brains().selectedBrainId();
    if (!seen || !showsBrainScreen() || !currentTourAnchor().isEmpty()) {
        return;
    }
    const int attempt = ++m_tourAttempt;
    schedule(tourDelayMs, [this, seen, attempt] { autoStartSpotlightTour(seen, attempt); });
}

void MainWindowModel::autoStartSpotlightTour(std::optional<QUuid> seen, int attempt)
{
    if (brains().selectedBrainId() != seen || !showsBrainScreen()
        || m_services.defaults->boolValue(keys::tourSeen, false) || !currentTourAnchor().isEmpty()) {
        return;
    }
    // Behind a sheet the tour would rearrange the panels the user is working with and point at
    // controls they cannot reach; during a run it would dim the rows the user watches fill, and
    // its re-layout and full-window repaints would take the window's thread from the run's
    // progress. It looks again a moment later, so that it follows the sheet or the run.
    const bool indexing = brains().isIndexing();
    if (coveredBySheet() || indexing || std::exchange(m_tourAfterRun, false)) {
        // After a run the tour waits its whole delay again, so that it does not dim the window the
        // moment the run's report shows.
        m_tourAfterRun = indexing;
        if (attempt == m_tourAttempt) {
            schedule(tourDelayMs, [this, seen, attempt] { autoStartSpotlightTour(seen, attempt); });
        }
        return;
    }
    {
        // Read back from memory at once; only the next launch needs it from the file, so a flushing
        // disk does not hold the window as the tour opens.
        const KeyValueStore::SaveTogether offTheGuiThread(
            *m_services.defaults, KeyValueStore::SaveTogether::Write::OnTheWriter);
        m_services.defaults->setValue(keys::tourSeen, true);
    }
    startTour();
}

bool MainWindowModel::coveredBySheet() const
{
    return shouldShowAddSourcesSheet.get() || showBrainCreationView.get() || showRoleSheet.get() || share.get().open
        || (m_services.dialogOpen && m_services.dialogOpen());
}

} // namespace corvane::mainwindow

namespace corvane::mainwindow { } // namespace corvane::mainwindow

#include "moc_MainWindowModel.cpp"
