#pragma once

#include "brain/LumenoErrorItem.h"
#include "foundation/Result.h"
#include "mainwindow/MainWindowRoutes.h"
#include "store/Entities.h"

#include <QObject>
#include <QString>
#include <QUuid>

#include <optional>

namespace corvane::mainwindow {

/// What the main window asks of the brain controller. Brains are named by their `brainId`; the
/// controller keeps its own record ids to itself. Main thread.
class MainWindowBrains : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    ~MainWindowBrains() override;

    virtual QList<BrainSidebarItem> sidebarItems() const = 0;
    virtual std::optional<BrainItemNew> selectedBrain() const = 0;
    std::optional<QUuid> selectedBrainId() const;
    virtual std::optional<BrainItemNew> brainWithId(const QUuid& brainId) const = 0;
    /// The brain with this display name, or none.
    virtual std::optional<BrainItemNew> getBrain(const QString& name) const = 0;
    /// Selects the brain with this id; an unknown id changes nothing and answers false.
    virtual bool selectBrain(const QUuid& brainId) = 0;
    /// No brain selected, no files in hand.
    virtual void clearSelection() = 0;
    virtual void addNewBrain() = 0;
    /// Removes the brain with this id and everything it holds.
    virtual Result<void> removeBrain(const QUuid& brainId) = 0;
    virtual bool selectedBrainHasContent() const = 0;
    /// The selected brain keeps the generic instruction (also when none is selected).
    virtual bool isBrainInstructionDefault() const = 0;
    virtual bool newlyAddedBrain() const = 0;
    /// An indexing run is under way.
    virtual bool isIndexing() const { return false; }
    virtual bool isBrainDataReady() const = 0;
    virtual void refreshTotalFilesCount() = 0;

    virtual std::optional<int> cachedFileCount(const QUuid& brainId) const = 0;
    virtual bool isFileCountLoading(const QUuid& brainId) const = 0;
    virtual void loadFileCountIfNeeded(const QUuid& brainId) = 0;
    virtual void cancelFileCountLoad(const QUuid& brainId) = 0;
    virtual void preloadFileCounts(const QList<QUuid>& brainIds) = 0;

    /// The banners of the brain surfaces, oldest first; removals are written back.
    virtual QList<LumenoErrorItem> banners() const = 0;
    virtual void setBanners(QList<LumenoErrorItem> banners) = 0;
    /// Runs what the banner with this id offers on its button (and closes it).
    virtual void actOnBanner(const QUuid& id) { Q_UNUSED(id); }

Q_SIGNALS:
    /// The brain list, the selection, the counts or the banners changed.
    void brainsChanged();
};

/// What the main window asks of its chat session. Main thread.
class MainWindowChat : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    ~MainWindowChat() override;

    /// The brain the chat talks to: a name, "default" for none, and its id (none for the general
    /// chat, whatever the name: a brain called "default" is a brain).
    virtual QString selectedBrainName() const = 0;
    virtual std::optional<QUuid> selectedBrainId() const = 0;
    virtual void setSelectedBrain(const QString& name, const std::optional<QUuid>& brainId) = 0;
    /// Points the session at the brain (its model and instruction), or at none.
    virtual void updateChatViewModel(const std::optional<BrainItemNew>& brain) = 0;
    /// A new, empty thread is in hand: a new id, "No Name", no dropped files, unlimited history,
    /// no tone, no turns.
    virtual void startFreshThread() = 0;
    /// Opens a stored thread of the session's brain.
    virtual void openThread(const QUuid& thread, const QString& title) = 0;
    /// The chat without a brain: its threads listed, the default model and instruction, a fresh
    /// thread in hand and the list reloaded.
    virtual void resetToDefaultChat() = 0;
    /// Starts a new stored thread for the brain (or the default chat) and opens it.
    virtual void startNewChat(const std::optional<BrainItemNew>& brain) = 0;
    virtual QString currentTitle() const = 0;
    virtual void setCurrentTitle(const QString& title) = 0;
    virtual void setInputMessage(const QString& text) = 0;
    virtual void setUserRole(const QString& role) = 0;
    virtual void setCurrentSystemMessage(const QString& text) = 0;
    /// The assistant's note that a brain finished indexing, added to the given thread.
    virtual void postIndexingDoneMessage(const QString& text, const QString& brain, const QUuid& thread) = 0;
    /// The session's current thread is one of the listed threads.
    virtual bool hasSelectedThread() const = 0;

Q_SIGNALS:
    void chatChanged();
};

} // namespace corvane::mainwindow
