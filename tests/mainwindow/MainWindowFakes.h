/*
 * Lets the main window model run on memory alone and on a clock the test moves. The fakes answer
 * from public fields that a test fills in, and they record the calls that tests count. FakeBrains
 * emits brainsChanged when its methods change the brains, the selection or the banners, but not
 * when a test writes a field or calls add(), so the model then learns of the change only when it
 * next asks. ManualScheduler holds delayed work until advance() moves its clock.
 */
#pragma once

#include "mainwindow/MainWindowModel.h"

#include <QPointer>

#include <functional>
#include <vector>

namespace corvane::mainwindow::testing {

/// A brain controller held in memory: brains by id, a selection, counts and banners.
class FakeBrains : public MainWindowBrains
{
public:
    QList<BrainItemNew> list;
    std::optional<BrainItemNew> selected;
    bool newlyAdded = false;
    bool indexing = false;
    bool hasContent = false;
    bool dataReady = true;
    QHash<QUuid, int> counts;
    QSet<QUuid> loading;
    QList<LumenoErrorItem> bannerList;
    QList<QUuid> removed;
    QList<QUuid> preloaded;
    int refreshes = 0;

    // Returns a reference into list so that a test can go on editing the brain; it is good only
    // until list changes again. The brain is stored but not selected.
    BrainItemNew& add(const QString& name, const QString& headline = {})
    {
        BrainItemNew brain;
        brain.objectId = QUuid::createUuid();
        brain.brainId = QUuid::createUuid();
        brain.name = name;
        if (!headline.isEmpty()) {
            brain.systemHeadline = headline;
        }
        list.append(brain);
        return list.last();
    }

    // The qualified name is needed: inside the class, plain sidebarItems means this method and
    // hides the free function.
    QList<BrainSidebarItem> sidebarItems() const override { return mainwindow::sidebarItems(list); }
    std::optional<BrainItemNew> selectedBrain() const override { return selected; }
    std::optional<BrainItemNew> brainWithId(const QUuid& id) const override
    {
        for (const BrainItemNew& brain : list) {
            if (brain.brainId == id) {
                return brain;
            }
        }
        return std::nullopt;
    }
    std::optional<BrainItemNew> getBrain(const QString& name) const override
    {
        for (const BrainItemNew& brain : list) {
            if (brain.name == name) {
                return brain;
            }
        }
        return std::nullopt;
    }
    // An unknown id changes nothing and emits nothing. selected is a copy, so later edits in list
    // do not reach it until the brain is selected again.
    bool selectBrain(const QUuid& id) override
    {
        const std::optional<BrainItemNew> brain = brainWithId(id);
        if (!brain) {
            return false;
        }
        selected = brain;
        newlyAdded = false;
        Q_EMIT brainsChanged();
        return true;
    }
    void clearSelection() override
    {
        selected.reset();
        Q_EMIT brainsChanged();
    }
    // The new brain is selected but not put in list, so brainWithId() and getBrain() do not find
    // it. To the model it is a brain in hand that is not stored yet.
    void addNewBrain() override
    {
        BrainItemNew brain;
        brain.objectId = QUuid::createUuid();
        brain.brainId = QUuid::createUuid();
        selected = brain;
        newlyAdded = true;
        Q_EMIT brainsChanged();
    }
    // Records the id even if no brain has it, and leaves selected alone, so a test can tell
    // whether the model itself let go of a deleted brain.
    Result<void> removeBrain(const QUuid& id) override
    {
        removed.append(id);
        list.removeIf([&id](const BrainItemNew& brain) { return brain.brainId == id; });
        Q_EMIT brainsChanged();
        return {};
    }
    bool selectedBrainHasContent() const override { return hasContent; }
    bool isBrainInstructionDefault() const override
    {
        return !selected || !selected->systemHeadline || selected->systemHeadline->isEmpty();
    }
    bool newlyAddedBrain() const override { return newlyAdded; }
    bool isIndexing() const override { return indexing; }
    bool isBrainDataReady() const override { return dataReady; }
    void refreshTotalFilesCount() override { ++refreshes; }
    // An id missing from counts gives nullopt, meaning not counted, which differs from a stored 0.
    std::optional<int> cachedFileCount(const QUuid& id) const override
    {
        return counts.contains(id) ? std::optional<int>(counts.value(id)) : std::nullopt;
    }
    bool isFileCountLoading(const QUuid& id) const override { return loading.contains(id); }
    void loadFileCountIfNeeded(const QUuid&) override { }
    void cancelFileCountLoad(const QUuid&) override { }
    void preloadFileCounts(const QList<QUuid>& ids) override { preloaded = ids; }
    QList<LumenoErrorItem> banners() const override { return bannerList; }
    void setBanners(QList<LumenoErrorItem> banners) override
    {
        bannerList = std::move(banners);
        Q_EMIT brainsChanged();
    }
};

/// A chat session that records what the window asked of it.
class FakeChat : public MainWindowChat
{
public:
    QString brainName = QStringLiteral("default");
    std::optional<QUuid> brainId;
    std::optional<BrainItemNew> boundBrain;
    QString title = QStringLiteral("No Name");
    QString input;
    QString role;
    QString systemMessage;
    bool threadListed = false;
    int freshThreads = 0;
    int resets = 0;
    QList<std::optional<BrainItemNew>> newChats;
    QStringList notes;
    std::optional<QUuid> openedThread;

    QString selectedBrainName() const override { return brainName; }
    std::optional<QUuid> selectedBrainId() const override { return brainId; }
    void setSelectedBrain(const QString& name, const std::optional<QUuid>& id) override
    {
        brainName = name;
        brainId = id;
    }
    // Without a brain the chat is the general one: named "default" and with no id. A brain without
    // a name gets the same name but keeps its id, so the id tells the two apart.
    void updateChatViewModel(const std::optional<BrainItemNew>& brain) override
    {
        boundBrain = brain;
        brainName = brain && brain->name ? *brain->name : QStringLiteral("default");
        brainId = brain ? brain->brainId : std::nullopt;
    }
    void startFreshThread() override
    {
        ++freshThreads;
        title = QStringLiteral("No Name");
        threadListed = false;
    }
    void openThread(const QUuid& thread, const QString& name) override
    {
        openedThread = thread;
        title = name;
    }
    // Goes through startFreshThread(), so one reset raises both resets and freshThreads.
    void resetToDefaultChat() override
    {
        ++resets;
        brainName = QStringLiteral("default");
        brainId.reset();
        boundBrain.reset();
        startFreshThread();
    }
    void startNewChat(const std::optional<BrainItemNew>& brain) override { newChats.append(brain); }
    QString currentTitle() const override { return title; }
    void setCurrentTitle(const QString& name) override { title = name; }
    void setInputMessage(const QString& text) override { input = text; }
    void setUserRole(const QString& value) override { role = value; }
    void setCurrentSystemMessage(const QString& text) override { systemMessage = text; }
    void postIndexingDoneMessage(const QString& text, const QString& brain, const QUuid& thread) override
    {
        notes.append(text + QLatin1Char('|') + brain + QLatin1Char('|') + thread.toString());
    }
    bool hasSelectedThread() const override { return threadListed; }
};

/// Delayed work held until the test lets time pass.
class ManualScheduler
{
public:
    struct Job
    {
        int at;
        QPointer<QObject> context;
        std::function<void()> work;
    };

    MainWindowModel::Scheduler scheduler()
    {
        // The due time is fixed at the call as a point on this clock. The function holds the
        // scheduler by pointer, so the scheduler has to outlive whoever keeps the function.
        return [this](int milliseconds, QObject* context, std::function<void()> work) {
            m_jobs.push_back({ m_now + milliseconds, context, std::move(work) });
        };
    }

    /// Runs, in time order, the work that falls due within `milliseconds`.
    void advance(int milliseconds)
    {
        const int until = m_now + milliseconds;
        for (;;) {
            auto next = m_jobs.end();
            for (auto it = m_jobs.begin(); it != m_jobs.end(); ++it) {
                // The strict < keeps the earlier entry when two are due at the same time, so ties
                // run in the order they were scheduled.
                if (it->at <= until && (next == m_jobs.end() || it->at < next->at)) {
                    next = it;
                }
            }
            if (next == m_jobs.end()) {
                break;
            }
            // The job leaves the list before it runs, because its work may schedule more and so
            // move the vector's elements. With the clock set to the job's own time, a follow-up
            // counts from there: a job at 100 that asks for 50 more runs at 150 within the same
            // advance(200).
            Job job = std::move(*next);
            m_jobs.erase(next);
            m_now = job.at;
            // Work whose context object has been destroyed is dropped, as is work scheduled with a
            // null context.
            if (job.context) {
                job.work();
            }
        }
        m_now = until;
    }
    size_t pending() const { return m_jobs.size(); }

private:
    int m_now = 0;
    std::vector<Job> m_jobs;
};

} // namespace corvane::mainwindow::testing
