/*
 * Sets up everything a dashboard view model reads in a test: two object stores and other stores
 * under one temporary directory, temporary settings, and doubles for activity, accessibility,
 * clock and analytics. A test fills the stores and the scripted answers first, builds a model from
 * `services()`, then refreshes it and lets events run until loading ends. The fixture and the
 * model share the same objects, so a test can change a script or read a counter while the model
 * lives. Usage events sent through the installed log end up in `analytics`.
 */
#pragma once

// A dashboard model over temporary stores, settings and scripted sources, shared by the model's and
// the views' tests.
#include "brain/BrainViewModel.h"
#include "dashboard/HomeDashboardViewModel.h"
#include "foundation/SyncedKeyValueStore.h"
#include "foundation/UsageLog.h"
#include "foundation/UserDefaults.h"
#include "platform/AccessibilityDouble.h"
#include "platform/Analytics.h"
#include "platform/Clock.h"
#include "redaction/RedactionSettings.h"
#include "store/ObjectStore.h"
#include "store/StoreSchemas.h"
#include "testing/AsyncTestSupport.h"
#include "testing/TestGate.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace corvane::dashboard::test {

using Gate = corvane::test::TestGate;

/// Answers each question from a script; the n-th daily answer can wait for a gate.
class ScriptedActivity final : public ActivitySource
{
public:
    QCoro::Task<Result<UserAnalytics>> fetchUserStats() override
    {
        ++userStatsCalls;
        co_return userStats;
    }
    QCoro::Task<Result<QList<EventCount>>> fetchTopEvents(int) override
    {
        ++topEventsCalls;
        co_return topEvents;
    }
    QCoro::Task<Result<QList<EventCount>>> fetchEventTotals(int) override { co_return totals; }
    // The day count is ignored; the answer depends only on how many calls came before.
    QCoro::Task<Result<DailyActivityData>> fetchDailyActivity(int) override
    {
        // Taken before the wait, so overlapping calls keep their own gate and answer even when the
        // later one finishes first.
        const int call = dailyCalls++;
        // A call without an entry gets a null pointer and answers without waiting.
        std::shared_ptr<Gate> gate = gates.value(call);
        if (gate) {
            co_await gate->wait();
        }
        // Counted after the gate, so it stays behind `dailyCalls` while an answer is held back.
        ++dailyDone;
        // Calls past the end of the script get empty data: with one entry in `daily`, call 0 gets
        // it and call 1 gets the default.
        co_return daily.value(call, DailyActivityData {});
    }

    // The scripted results start as successes with empty values; a test assigns others before the
    // fetch.
    Result<UserAnalytics> userStats = UserAnalytics {};
    Result<QList<EventCount>> topEvents = QList<EventCount> {};
    Result<QList<EventCount>> totals = QList<EventCount> {};
    QList<DailyActivityData> daily;
    // Keyed by the zero-based call number: a gate under 1 holds the second daily fetch.
    QHash<int, std::shared_ptr<Gate>> gates;
    int userStatsCalls = 0;
    int topEventsCalls = 0;
    int dailyCalls = 0;
    int dailyDone = 0;
};

class DashboardFixture : public ::testing::Test
{
protected:
    DashboardFixture()
    {
        BrainViewModelServices brainServices;
        brainServices.store = &main;
        brainServices.chatStore = &chat;
        brainServices.brainsDirectory = dir.filePath(QStringLiteral("brains"));
        brains = std::make_unique<BrainViewModel>(brainServices);
        installUsageLog(std::make_shared<UsageLog>([] { return true; },
            [this](const QString& name, const UsageProperties& properties) { analytics.send(name, properties); }));
    }
    // The log's callback captures this fixture and writes to `analytics`, so it is uninstalled
    // before the members are destroyed.
    ~DashboardFixture() override { installUsageLog(nullptr); }

    // The stores and `brains` go in as plain pointers, so a model built from this must not outlive
    // the fixture.
    HomeDashboardServices services()
    {
        HomeDashboardServices s;
        s.defaults = defaults;
        s.synced = synced;
        s.brains = brains.get();
        s.mainStore = &main;
        s.chatStore = &chat;
        s.redactionStats = stats;
        s.redaction = redaction;
        s.activity = activity;
        s.accessibility = accessibility;
        return s;
    }

    // Only builds the record; the caller stores it. A `minutesAgo` of 5 dates it 300 seconds back.
    BrainItemNew brain(const QString& name, int minutesAgo = 0)
    {
        BrainItemNew record;
        record.objectId = QUuid::createUuid();
        record.brainId = QUuid::createUuid();
        record.name = name;
        record.lastUpdatedDate = QDateTime::currentDateTimeUtc().addSecs(-60 * minutesAgo);
        return record;
    }

    /// A stored thread with one turn per answer ("" and none are unanswered turns).
    void addThread(std::optional<QUuid> brainId, std::optional<QString> name, QList<std::optional<QString>> answers,
        QDateTime updated = QDateTime::currentDateTimeUtc(), QString title = QStringLiteral("Thread"))
    {
        StoreContext& context = chat.viewContext();
        BrainMessages thread;
        thread.id = QUuid::createUuid();
        thread.title = title;
        thread.brainId = brainId;
        thread.selectedBrain = name;
        thread.dateUpdated = updated;
        context.insert(thread);
        QList<QUuid> members;
        int minute = 0;
        for (const std::optional<QString>& answer : answers) {
            MessageRowCD turn;
            turn.id = QUuid::createUuid();
            turn.sendText = QStringLiteral("question %1").arg(minute);
            turn.responseText = answer;
            // The first turn is dated `updated` itself and each next one a minute later, which
            // keeps the turns in the order of `answers`.
            turn.date = updated.addSecs(60 * minute++);
            context.insert(turn);
            members.append(turn.objectId);
        }
        // Links rows by `objectId`, not by the `id` values set above.
        context.setRelated(relationships::threadMessages, thread.objectId, members);
        ASSERT_TRUE(context.save().ok());
        threads.append(thread);
    }

    void refreshAndWait(HomeDashboardViewModel& model)
    {
        model.refreshData();
        ASSERT_TRUE(async_test::processEventsUntil([&] { return !model.isLoading.get(); }));
    }

    // Declared first so that it is destroyed last, after the stores whose files lie in it.
    QTemporaryDir dir;
    ObjectStore main { mainStoreDefinition(), mainStoreProfile(), dir.filePath(QStringLiteral("main")) };
    ObjectStore chat { chatStoreDefinition(), chatStoreProfile(), dir.filePath(QStringLiteral("chat")) };
    std::shared_ptr<UserDefaults> defaults { UserDefaults::createTemporary() };
    std::shared_ptr<SyncedKeyValueStore> synced
        = std::make_shared<SyncedKeyValueStore>(dir.filePath(QStringLiteral("synced.json")));
    std::shared_ptr<BrainDirectorySnapshot> directory = std::make_shared<BrainDirectorySnapshot>();
    // Built from `defaults`, `synced` and `directory`, which therefore have to be declared above
    // it.
    std::shared_ptr<RedactionSettings> redaction = std::make_shared<RedactionSettings>(*defaults, *synced, directory);
    std::shared_ptr<RedactionStatsManager> stats = std::make_shared<RedactionStatsManager>(
        std::make_shared<SqliteRedactionStatsStore>(dir.filePath(QStringLiteral("stats.sqlite"))),
        std::make_shared<ManualClock>());
    std::shared_ptr<ScriptedActivity> activity = std::make_shared<ScriptedActivity>();
    std::shared_ptr<ScriptedAccessibility> accessibility = std::make_shared<ScriptedAccessibility>();
    // Declared after the two stores it points to, so it is destroyed before them.
    std::unique_ptr<BrainViewModel> brains;
    RecordingAnalytics analytics;
    QList<BrainMessages> threads;
};

} // namespace corvane::dashboard::test
