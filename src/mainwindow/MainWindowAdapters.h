/*
 * Adapts the brain controller and the chat session to the abstract MainWindowBrains and
 * MainWindowChat, the two interfaces through which MainWindowModel reaches them. Calls go from the
 * model through a port to the wrapped object; news comes back as the brainsChanged and chatChanged
 * signals the model connects to. The wrapped objects are handed in by reference and must outlive
 * their port.
 */
#pragma once

#include "mainwindow/MainWindowPorts.h"

#include <QPointer>

#include <functional>

namespace corvane {
class BrainViewModel;
namespace chat {
class ChatThreads;
class ViewModel;
} // namespace chat
} // namespace corvane

namespace corvane::mainwindow {

/// The main window's brain side over the program's brain controller.
class BrainControllerPort : public MainWindowBrains
{
    Q_OBJECT
public:
    explicit BrainControllerPort(BrainViewModel& controller, QObject* parent = nullptr);

    QList<BrainSidebarItem> sidebarItems() const override;
    std::optional<BrainItemNew> selectedBrain() const override;
    std::optional<BrainItemNew> brainWithId(const QUuid& brainId) const override;
    std::optional<BrainItemNew> getBrain(const QString& name) const override;
    // The result steers the caller: on false the model returns before it changes the route or the
    // chat, so an id of no brain must not yield true.
    bool selectBrain(const QUuid& brainId) override;
    void clearSelection() override;
    void addNewBrain() override;
    Result<void> removeBrain(const QUuid& brainId) override;
    bool selectedBrainHasContent() const override;
    bool isBrainInstructionDefault() const override;
    // The model compares this flag together with the selected id on brainsChanged. Going from (id,
    // true) to (id, false) counts as a change and lets the tour be tried, though the id stayed the
    // same.
    bool newlyAddedBrain() const override;
    bool isIndexing() const override;
    // Being true from the start, this makes restoreChatBrain() look up the brain at once instead
    // of waiting for brainsChanged, so the controller's list has to be filled before the model's
    // appear() runs.
    bool isBrainDataReady() const override { return true; }
    void refreshTotalFilesCount() override;
    std::optional<int> cachedFileCount(const QUuid& brainId) const override;
    bool isFileCountLoading(const QUuid& brainId) const override;
    void loadFileCountIfNeeded(const QUuid& brainId) override;
    void cancelFileCountLoad(const QUuid& brainId) override;
    void preloadFileCounts(const QList<QUuid>& brainIds) override;
    QList<LumenoErrorItem> banners() const override;
    void setBanners(QList<LumenoErrorItem> banners) override;
    void actOnBanner(const QUuid& id) override;

    BrainViewModel& controller() const { return *m_controller; }

private:
    BrainViewModel* m_controller;
};

/// The main window's chat side over the program's chat session and its threads.
class ChatSessionPort : public MainWindowChat
{
    Q_OBJECT
public:
    ChatSessionPort(chat::ViewModel& session, chat::ChatThreads& threads, QObject* parent = nullptr);

    QString selectedBrainName() const override;
    std::optional<QUuid> selectedBrainId() const override;
    void setSelectedBrain(const QString& name, const std::optional<QUuid>& brainId) override;
    void updateChatViewModel(const std::optional<BrainItemNew>& brain) override;
    void startFreshThread() override;
    void openThread(const QUuid& thread, const QString& title) override;
    void resetToDefaultChat() override;
    void startNewChat(const std::optional<BrainItemNew>& brain) override;
    QString currentTitle() const override;
    void setCurrentTitle(const QString& title) override;
    void setInputMessage(const QString& text) override;
    void setUserRole(const QString& role) override;
    void setCurrentSystemMessage(const QString& text) override;
    void postIndexingDoneMessage(const QString& text, const QString& brain, const QUuid& thread) override;
    bool hasSelectedThread() const override;

    // Not part of MainWindowChat, so only code holding the concrete port can read it.
    QString userRole() const { return m_userRole; }
    /// Where the indexing-done note goes; without it the note is only logged.
    std::function<void(const QString& text, const QString& brain, const QUuid& thread)> indexingDoneNote;

private:
    chat::ViewModel* m_session;
    chat::ChatThreads& m_threads;
    QString m_userRole;
};

} // namespace corvane::mainwindow
