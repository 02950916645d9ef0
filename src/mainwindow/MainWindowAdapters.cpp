/*
 * Connects the main window's brain and chat interfaces to the controllers that do the work. The
 * brain port forwards calls to the brain controller and folds the changes of several observed
 * values into one brainsChanged signal, after which the window reads again what it needs. The chat
 * port writes the session state held by the chat threads; those are plain fields that announce
 * nothing, so its methods emit chatChanged themselves where the window has to follow. Choosing a
 * brain on one port does not touch the other: the chat is told separately through
 * updateChatViewModel or setSelectedBrain.
 */
#include "mainwindow/MainWindowAdapters.h"

#include "brain/BrainItemHub.h"
#include "brain/BrainViewModel.h"
#include "chat/ChatThreads.h"
#include "chat/ViewModel.h"
#include "foundation/DebugLog.h"
#include "foundation/Tasks.h"

namespace corvane::mainwindow {

namespace main_window_adapters_detail {

std::optional<BrainItemNew> brainById(const QList<BrainItemNew>& brains, const QUuid& brainId)
{
    // Brain ids are optional, and a brain without one matches no id asked for. The result is a
    // copy, so it stays valid when the list changes.
    for (const BrainItemNew& brain : brains) {
        if (brain.brainId == brainId) {
            return brain;
        }
    }
    return std::nullopt;
}

} // namespace main_window_adapters_detail

using main_window_adapters_detail::brainById;

BrainControllerPort::BrainControllerPort(BrainViewModel& controller, QObject* parent)
    : MainWindowBrains(parent)
    , m_controller(&controller)
{
    // The parameter is generic because each observed value passes its own type; the value is
    // ignored, since listeners read the current state through the port.
    auto changed = [this](const auto&) {
        Q_EMIT brainsChanged();
    };
    // Each value the window draws from needs its own subscription: a getter whose source is left
    // out here would go on showing old data until something else changes.
    controller.brain.subscribe(this, changed);
    controller.selectedBrain.subscribe(this, changed);
    controller.newlyAddedBrain.subscribe(this, changed);
    controller.fileCountBadges().cachedBrainFileCounts.subscribe(this, changed);
    controller.fileCountBadges().loadingBrainFileCountIDs.subscribe(this, changed);
    controller.errorListView.subscribe(this, changed);
}

QList<BrainSidebarItem> BrainControllerPort::sidebarItems() const
{
    return mainwindow::sidebarItems(m_controller->brain.get());
}

std::optional<BrainItemNew> BrainControllerPort::selectedBrain() const
{
    return m_controller->selectedBrain.get();
}

std::optional<BrainItemNew> BrainControllerPort::brainWithId(const QUuid& brainId) const
{
    return brainById(m_controller->brain.get(), brainId);
}

std::optional<BrainItemNew> BrainControllerPort::getBrain(const QString& name) const
{
    // Names need not be unique: the first brain in list order wins. Where an id is at hand,
    // brainWithId is the exact way.
    for (const BrainItemNew& brain : m_controller->brain.get()) {
        if (brain.name == name) {
            return brain;
        }
    }
    return std::nullopt;
}

bool BrainControllerPort::selectBrain(const QUuid& brainId)
{
    // A brain that shares its name with a listed one is not listed itself, and is still the brain
    // a road by id (a notice about it) asks for.
    std::optional<BrainItemNew> brain = brainWithId(brainId);
    // The listed brains are tried first; the stored ones are asked only when the id is not among
    // them.
    if (!brain) {
        brain = m_controller->brainSelection().storedBrainWithId(brainId);
    }
    if (!brain) {
        return false;
    }
    // The controller selects by its object id, not by the brain id used throughout this interface,
    // hence the lookup before it.
    m_controller->selectBrain(brain->objectId);
    // Picking a brain starts its surfaces afresh: the last brain's banners do not stay, but for
    // those that offer something to do with the brain (files an add cut short), which stay until
    // closed or used. An address to copy belongs to the click that failed, not to the brain.
    m_controller->errorListView.update([](QList<LumenoErrorItem>& list) {
        // A banner stays only if it has an action title and no text to copy: one offering to
        // resume an add is kept, while a plain warning or one with an address to copy goes.
        list.removeIf([](const auto& item) { return item.actionTitle.isEmpty() || !item.copyText.isEmpty(); });
    });
    return true;
}

void BrainControllerPort::clearSelection()
{
    m_controller->selectedBrain.set(std::nullopt);
    // The mark belongs to the selection, so it does not outlast it.
    m_controller->newlyAddedBrain.set(false);
}

void BrainControllerPort::addNewBrain()
{
    m_controller->addNewBrain();
}

Result<void> BrainControllerPort::removeBrain(const QUuid& brainId)
{
    const std::optional<BrainItemNew> brain = brainWithId(brainId);
    // An id that is not listed counts as success, so removing a brain twice gives no error the
    // second time.
    if (!brain) {
        return {};
    }
    return m_controller->removeBrain(brain->objectId);
}

bool BrainControllerPort::selectedBrainHasContent() const
{
    return m_controller->topLevelRows().selectedBrainHasContent();
}

bool BrainControllerPort::isBrainInstructionDefault() const
{
    const std::optional<BrainItemNew>& brain = m_controller->selectedBrain.get();
    // No brain, no instruction and a blank instruction all count as the default.
    if (!brain || !brain->systemHeadline || brain->systemHeadline->trimmed().isEmpty()) {
        return true;
    }
    // The comparison is exact: the generic text with one added space already counts as the user's
    // own.
    return *brain->systemHeadline == BrainItemHub::genericSystemMessage();
}

bool BrainControllerPort::newlyAddedBrain() const
{
    return m_controller->newlyAddedBrain.get();
}

bool BrainControllerPort::isIndexing() const
{
    // Files being added count too, so the window shows a busy brain even while the controller's
    // own loading flag is off.
    return m_controller->isLoading.get() || m_controller->fileAdds().isAddingFiles();
}

void BrainControllerPort::refreshTotalFilesCount()
{
    if (const std::optional<QUuid> id = selectedBrainId()) {
        // The old count is dropped before the load, which is one made only if needed and could
        // otherwise take the cached number as enough. Without a selected brain nothing happens.
        m_controller->fileCountBadges().invalidateBrainFileCount(*id);
        m_controller->fileCountBadges().loadBrainFileCountIfNeeded(*id);
    }
}

std::optional<int> BrainControllerPort::cachedFileCount(const QUuid& brainId) const
{
    return m_controller->fileCountBadges().cachedTotalFileCountForBrain(brainId);
}

bool BrainControllerPort::isFileCountLoading(const QUuid& brainId) const
{
    return m_controller->fileCountBadges().isBrainFileCountLoading(brainId);
}

void BrainControllerPort::loadFileCountIfNeeded(const QUuid& brainId)
{
    m_controller->fileCountBadges().loadBrainFileCountIfNeeded(brainId);
}

void BrainControllerPort::cancelFileCountLoad(const QUuid& brainId)
{
    m_controller->fileCountBadges().cancelBrainFileCountLoad(brainId);
}

void BrainControllerPort::preloadFileCounts(const QList<QUuid>& brainIds)
{
    // The call returns without waiting for the counts; they reach the window through the
    // subscription to the cached counts made in the constructor.
    detach(m_controller->fileCountBadges().preloadBrainFileCounts(brainIds), QStringLiteral("Brain file counts"));
}

QList<LumenoErrorItem> BrainControllerPort::banners() const
{
    return m_controller->errorListView.get();
}

void BrainControllerPort::setBanners(QList<LumenoErrorItem> banners)
{
    // Replaces the whole list, so a caller that wants to drop one banner has to start from what
    // banners() returns at that moment.
    m_controller->errorListView.set(std::move(banners));
}

void BrainControllerPort::actOnBanner(const QUuid& id)
{
    m_controller->fileAdds().actOnBanner(id);
}

ChatSessionPort::ChatSessionPort(chat::ViewModel& session, chat::ChatThreads& threads, QObject* parent)
    : MainWindowChat(parent)
    , m_session(&session)
    , m_threads(threads)
{
    connect(&threads.ops(), &chat::ChatThreadOps::sessionChanged, this, &MainWindowChat::chatChanged);
    // Titles and threads can change in the list without a change of session, so the list is
    // observed as well.
    threads.list().threadDetails.subscribe(this, [this](const auto&) { Q_EMIT chatChanged(); });
}

QString ChatSessionPort::selectedBrainName() const
{
    return m_threads.session().selectedBrain;
}

std::optional<QUuid> ChatSessionPort::selectedBrainId() const
{
    return m_threads.session().selectedBrainId;
}

void ChatSessionPort::setSelectedBrain(const QString& name, const std::optional<QUuid>& brainId)
{
    // Records only which brain the chat belongs to; the model, the thread and the messages are
    // left alone, unlike in updateChatViewModel.
    m_threads.session().selectedBrain = name;
    m_threads.session().selectedBrainId = brainId;
    Q_EMIT chatChanged();
}

void ChatSessionPort::updateChatViewModel(const std::optional<BrainItemNew>& brain)
{
    // The session picks the brain's model and provider first; it compares with the brain it leaves.
    m_session->updateChatViewModel(brain);
    chat::ChatSessionState& state = m_threads.session();
    // No brain, a brain without a name and one with an empty name all take the default name; the
    // id still tells them apart.
    const QString name = brain && brain->name && !brain->name->isEmpty() ? *brain->name : chat::defaultBrainName;
    const std::optional<QUuid> brainId = brain ? brain->brainId : std::nullopt;
    // The general chat and a brain called "default" share a name, not an id.
    if (state.selectedBrain != name || state.selectedBrainId != brainId) {
        m_threads.ops().switchBrain(name, brainId);
    }
    // Written even when no switch was needed, so the state names this brain on both paths.
    state.selectedBrain = name;
    state.selectedBrainId = brainId;
    if (brain && brain->systemHeadline && !brain->systemHeadline->trimmed().isEmpty()) {
        state.currentSystemMessage = *brain->systemHeadline;
    }
    Q_EMIT chatChanged();
}

void ChatSessionPort::startFreshThread()
{
    chat::ChatSessionState& state = m_threads.session();
    // The new id is not in the thread list yet, so hasSelectedThread stays false until a thread
    // with this id is listed.
    state.currentUUID = QUuid::createUuid();
    state.currentTitle = QStringLiteral("No Name");
    state.chatHistoryLimit = -1;
    state.currentTone.clear();
    state.messages.clear();
    Q_EMIT chatChanged();
}

void ChatSessionPort::openThread(const QUuid& thread, const QString& title)
{
    chat::ChatSessionState& state = m_threads.session();
    // A thread stored elsewhere since the list was read (the palette's follow-up) is listed first:
    // the window shows a thread only while its list holds it, and would stay on the list instead.
    if (!m_threads.list().thread(thread)) {
        m_threads.ops().fetchBrainMessages(state.selectedBrain, state.selectedBrainId);
    }
    // loadOldMessages takes no argument, so the state has to name the thread before it is called.
    state.currentUUID = thread;
    state.currentTitle = title;
    state.chatHistoryLimit = -1;
    state.currentTone.clear();
    m_threads.ops().loadOldMessages();
    Q_EMIT chatChanged();
}

void ChatSessionPort::resetToDefaultChat()
{
    // The switch comes first, so that the new id, title and empty message list set afterwards are
    // what remains.
    m_threads.ops().switchBrain(chat::defaultBrainName);
    startFreshThread();
}

void ChatSessionPort::startNewChat(const std::optional<BrainItemNew>& brain)
{
    // Has to run before the chat is created, because the model passed below is read from the
    // session it updates.
    updateChatViewModel(brain);
    // The model the session chose for the brain (or the one the user picked for the next chat).
    Result<BrainMessages> created = m_threads.ops().startNewChat(m_threads.session().currentModel);
    // A failure is only logged; the signal still goes out, since the brain may have changed above.
    if (!created) {
        print(QStringLiteral("A new chat could not be started: ") + created.error().message());
    }
    Q_EMIT chatChanged();
}

QString ChatSessionPort::currentTitle() const
{
    return m_threads.session().currentTitle;
}

void ChatSessionPort::setCurrentTitle(const QString& title)
{
    m_threads.session().currentTitle = title;
    Q_EMIT chatChanged();
}

void ChatSessionPort::setInputMessage(const QString& text)
{
    m_session->inputMessage = text;
    Q_EMIT chatChanged();
}

void ChatSessionPort::setUserRole(const QString& role)
{
    // Kept in the port itself and not in the session state; no signal follows.
    m_userRole = role;
}

void ChatSessionPort::setCurrentSystemMessage(const QString& text)
{
    m_threads.session().currentSystemMessage = text;
}

void ChatSessionPort::postIndexingDoneMessage(const QString& text, const QString& brain, const QUuid& thread)
{
    // The hook is optional. When it is set, it receives the note with its brain and thread, which
    // may differ from the ones on screen; when it is not, only a log line is written.
    if (indexingDoneNote) {
        indexingDoneNote(text, brain, thread);
        return;
    }
    print(QStringLiteral("Indexing finished for a chat thread; no assistant note is attached yet"));
}

bool ChatSessionPort::hasSelectedThread() const
{
    const std::optional<QUuid>& current = m_threads.session().currentUUID;
    // An id alone is not enough: after startFreshThread there is one, but the list has no thread
    // for it.
    return current && m_threads.list().thread(current) != nullptr;
}

} // namespace corvane::mainwindow

#include "moc_MainWindowAdapters.cpp"
