// The dashboard's model over fixture stores: the cache, the permission, the local figures, the
// analytics chain and overlapping load cycles.
#include "dashboard/HomeDashboardViewModel.h"

#include "ai/provider/ProviderMetaManager.h"
#include "chat/ChatRecordFormats.h"
#include "dashboard/DashboardLoaders.h"
#include "platform/InMemorySecretStore.h"
#include "testing/DashboardFixture.h"
#include "vocabulary/ModelPreference.h"

#include <gtest/gtest.h>

namespace corvane::dashboard {

namespace {

using async_test::processEventsUntil;

// Drives the dashboard's model over the fixture's stores and scripted activity answers. Tests seed
// defaults, brains, chat threads or analytics replies, build the model from services(), and read
// its observable properties, usually after refreshAndWait. Some figures arrive later than that
// call returns, so those tests run the event loop with processEventsUntil until the value or
// loading flag changes. Seeding comes before the refresh that should see it, and a test may change
// the stores and refresh the same model again.
DailyActivityData weekWithStreak(int streak)
{
    DailyActivityData data;
    data.days.append(DayActivity::empty(QDate::currentDate()));
    // The streak is set directly and doesn't follow from the single empty day. It serves as a tag
    // that tells which reply the model published.
    data.dayStreak = streak;
    return data;
}

using HomeDashboardViewModelTest = test::DashboardFixture;
using test::Gate;

} // namespace

TEST_F(HomeDashboardViewModelTest, TheCacheShowsTheLastFiguresBeforeAnythingLoads)
{
    {
        // This model reads empty defaults and is destroyed at the end of the block, before the
        // keys are written, so the second one starts from the stored figures.
        HomeDashboardViewModel empty(services());
        EXPECT_EQ(empty.knowledgeIndexed.get(), KnowledgeStats {});
        EXPECT_EQ(empty.questionsAnswered.get(), QuestionsStats {});
        EXPECT_EQ(empty.protectedDocsCount.get(), 0);
        EXPECT_TRUE(empty.duzevArizis.get().isEmpty());
    }
    defaults->setValue(cacheKeys::docsCount, 12);
    defaults->setValue(cacheKeys::pagesSearchable, 120);
    defaults->setValue(cacheKeys::brainCount, 3);
    defaults->setValue(cacheKeys::questionsCount, 6);
    defaults->setValue(cacheKeys::hoursSaved, 1.0);
    defaults->setValue(cacheKeys::superCommandCount, 9);
    defaults->setValue(cacheKeys::protectedDocs, 4);
    // No refresh is started and no events are processed, so these figures can only come from the
    // constructor reading the defaults.
    HomeDashboardViewModel cached(services());
    EXPECT_EQ(cached.knowledgeIndexed.get(), (KnowledgeStats { 12, 120, 3 }));
    EXPECT_EQ(cached.questionsAnswered.get(), (QuestionsStats { 6, 1.0 }));
    EXPECT_EQ(cached.superCommandStats.get().count, 9);
    EXPECT_EQ(cached.protectedDocsCount.get(), 4);
    // The cached hours feed questionsAnswered alone; timeSavedHours stays at zero until a load has
    // run.
    EXPECT_EQ(cached.timeSavedHours.get(), 0.0);
}

// The model compares the permission with what it last knew on every activation. Only the change
// from missing to granted is reported, so the second activation adds nothing.
TEST_F(HomeDashboardViewModelTest, GrantingThePermissionIsRecordedOnceOnActivation)
{
    accessibility->trusted = false;
    HomeDashboardViewModel model(services());
    EXPECT_TRUE(model.needsAccessibilityPermission.get());
    accessibility->trusted = true;
    model.applicationBecameActive();
    model.applicationBecameActive();
    EXPECT_FALSE(model.needsAccessibilityPermission.get());
    EXPECT_EQ(analytics.eventNames(), QStringList { QStringLiteral("Permission.Accessibility.Granted") });
    EXPECT_EQ(
        analytics.events().at(0).properties.constFind(QStringLiteral("Build"))->toString(), QStringLiteral("Direct"));
    // Losing the permission brings the prompt back but records no event, so the total remains 1.
    accessibility->trusted = false;
    model.applicationBecameActive();
    EXPECT_TRUE(model.needsAccessibilityPermission.get());
    EXPECT_EQ(analytics.events().size(), 1);
    // Showing the prompt is reported once for this model, however often the view asks.
    model.reportAccessibilityCTAShown();
    model.reportAccessibilityCTAShown();
    EXPECT_EQ(analytics.eventNames().count(QStringLiteral("Permission.Accessibility.CTA.Shown")), 1);
}

// Counts come from separate stores and must agree on which brains exist. The brain without an id
// gets no card and isn't counted, which leaves two.
TEST_F(HomeDashboardViewModelTest, KnowledgeAndQuestionsAreCountedFromTheStores)
{
    BrainItemNew small = brain(QStringLiteral("Small"), 5);
    BrainItemNew large = brain(QStringLiteral("Large"), 1);
    BrainItemNew noId = brain(QStringLiteral("Loose"));
    noId.brainId.reset();
    // The directory turns redaction off for the small brain. Its 3 files therefore drop out of the
    // protected documents, leaving the large brain's 4, and its card carries redactionForcedOff.
    directory->setBrains(
        { { *small.brainId, QStringLiteral("Small"), qint16(BrainSmartRedactionMode::disableForBrain) },
            { *large.brainId, QStringLiteral("Large"), 0 } });
    brains->brain.set({ small, large, noId });
    brains->fileCountBadges().cachedBrainFileCounts.set({ { *small.brainId, 3 }, { *large.brainId, 4 } });
    // Only "a" counts here, since an empty or absent answer isn't an answered question. With "b"
    // and "c" from the general chat below that makes 3.
    addThread(large.brainId, QStringLiteral("Large"), { QStringLiteral("a"), QStringLiteral(""), std::nullopt });
    addThread(std::nullopt, QStringLiteral("default"), { QStringLiteral("b"), QStringLiteral("c") });
    // A deleted brain's thread, even under a current name, and an empty thread count nothing.
    addThread(QUuid::createUuid(), QStringLiteral("Large"), { QStringLiteral("d") });
    addThread(small.brainId, QStringLiteral("Small"), {});

    HomeDashboardViewModel model(services());
    refreshAndWait(model);
    // 3 + 4 files make 7 documents, and pages are reckoned at ten for each document, giving 70.
    EXPECT_EQ(model.knowledgeIndexed.get(), (KnowledgeStats { 7, 70, 2 }));
    EXPECT_EQ(model.protectedDocsCount.get(), 4);
    // Three answers give half an hour, which is ten minutes apiece.
    EXPECT_EQ(model.questionsAnswered.get(), (QuestionsStats { 3, 0.5 }));
    EXPECT_EQ(model.timeSavedHours.get(), 0.5);
    // A finished refresh writes its figures back to the defaults, where the next model finds them
    // at construction.
    EXPECT_EQ(defaults->integerValue(cacheKeys::docsCount), 7);
    EXPECT_EQ(defaults->doubleValue(cacheKeys::hoursSaved), 0.5);
    ASSERT_EQ(model.duzevArizis.get().size(), 2);
    EXPECT_EQ(model.duzevArizis.get().at(0).name, QStringLiteral("Large"));
    EXPECT_TRUE(model.duzevArizis.get().at(1).redactionForcedOff);
    // Connected sources are filled in after the refresh has been waited for, so the card exists
    // before this field has a value.
    EXPECT_TRUE(processEventsUntil([&] { return model.duzevArizis.get().at(0).connectedSources.has_value(); }));
}

// A thread without a brain id is matched by name, and only if exactly one brain has it. "Solo"
// yields 2 answers, the "c" under the shared name is dropped, and "d" counts through its id,
// making 3. Counting the ambiguous thread would give 4.
TEST_F(HomeDashboardViewModelTest, OlderChatsCountTheirAnswersOnlyUnderANameOneBrainHolds)
{
    BrainItemNew solo = brain(QStringLiteral("Solo"), 1);
    BrainItemNew first = brain(QStringLiteral("Notes"), 2);
    BrainItemNew second = brain(QStringLiteral("Notes"), 3);
    brains->brain.set({ solo, first, second });
    addThread(std::nullopt, QStringLiteral("Solo"), { QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("") });
    addThread(std::nullopt, QStringLiteral("Notes"), { QStringLiteral("c") });
    addThread(second.brainId, QStringLiteral("Notes"), { QStringLiteral("d") });

    HomeDashboardViewModel model(services());
    refreshAndWait(model);
    EXPECT_EQ(model.questionsAnswered.get().count, 3);
}

TEST_F(HomeDashboardViewModelTest, SameNamedBrainsKeepTheirOwnChatCounts)
{
    BrainItemNew first = brain(QStringLiteral("Notes"), 2);
    BrainItemNew second = brain(QStringLiteral("Notes"), 1);
    BrainItemNew named = brain(QStringLiteral("default"), 3);
    brains->brain.set({ first, second, named });
    addThread(first.brainId, QStringLiteral("Notes"), { QStringLiteral("a") });
    addThread(second.brainId, QStringLiteral("Notes"), { QStringLiteral("a") });
    // An empty thread still counts as a chat, although it adds no answered question, so the second
    // brain reaches 2.
    addThread(second.brainId, QStringLiteral("Notes"), {});
    // An older thread kept only the name, which two brains share: it belongs to neither.
    addThread(std::nullopt, QStringLiteral("Notes"), {});
    // Without an id, "default" denotes the general chat, so the brain that happens to bear that
    // name stays at 0.
    addThread(std::nullopt, QStringLiteral("default"), {});

    HomeDashboardViewModel model(services());
    refreshAndWait(model);
    // Chat counts reach the cards after the cards themselves, so waiting for the list alone would
    // read them too early.
    ASSERT_TRUE(processEventsUntil([&] {
        const QList<BrainCardItem>& cards = model.duzevArizis.get();
        return cards.size() == 3 && cards.at(0).chatsCount == 2;
    }));
    // The cards follow the number passed to brain(), lowest first. Sorting by name would have put
    // "default" ahead of both "Notes".
    EXPECT_EQ(model.duzevArizis.get().at(0).id, *second.brainId);
    EXPECT_EQ(model.duzevArizis.get().at(1).chatsCount, 1);
    EXPECT_EQ(model.duzevArizis.get().at(2).chatsCount, 0);
    const QVariantMap cached = defaults->dictionaryValue(cacheKeys::chatCountsPerBrain);
    // The cache is keyed by the brain's id without braces, not by its name; reading with the
    // braced form would find nothing.
    EXPECT_EQ(cached.value(second.brainId->toString(QUuid::WithoutBraces)).toInt(), 2);
}

TEST_F(HomeDashboardViewModelTest, RecentChatsAreTheNewestWithTheirBrainById)
{
    BrainItemNew research = brain(QStringLiteral("Research"));
    research.systemIconBrain = QStringLiteral("book");
    BrainItemNew named = brain(QStringLiteral("default"));
    brains->brain.set({ research, named });
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (int i = 0; i < 5; ++i) {
        // These threads lie 10 to 14 days back and store an outdated brain name. The current name
        // and icon must therefore be looked up through the id.
        addThread(research.brainId, QStringLiteral("Old name"), { QStringLiteral("x") }, now.addDays(-10 - i),
            QStringLiteral("old %1").arg(i));
    }
    addThread(
        std::nullopt, QStringLiteral("default"), { QStringLiteral("x") }, now.addSecs(-60), QStringLiteral("General"));
    addThread(research.brainId, QStringLiteral("Old name"), { QStringLiteral("x"), QStringLiteral("y") }, now,
        QStringLiteral("Newest"));

    HomeDashboardViewModel model(services());
    refreshAndWait(model);
    const QList<RecentChatItem>& chats = model.recentChats.get();
    // The check needs at least recentChatsLimit threads in the store; seven are added above.
    ASSERT_EQ(chats.size(), HomeDashboardViewModel::recentChatsLimit);
    EXPECT_EQ(chats.at(0).title, QStringLiteral("Newest"));
    EXPECT_EQ(chats.at(0).brainId, research.brainId);
    EXPECT_EQ(chats.at(0).brainName, QStringLiteral("Research"));
    EXPECT_EQ(chats.at(0).brainIcon, QStringLiteral("book"));
    // The preview is the question of the last turn, counted from zero, and not its answer "y".
    EXPECT_EQ(chats.at(0).lastMessage, QStringLiteral("question 1"));
    // A brain named "default" does not take the chats without a brain.
    EXPECT_EQ(chats.at(1).title, QStringLiteral("General"));
    EXPECT_EQ(chats.at(1).brainId, std::nullopt);
    EXPECT_EQ(chats.at(1).brainName, generalChatBrainName);
}

// Analytics runs as a chain in which the user statistics come first and the top events are
// requested only if they succeed. A failure must still end the loading flag, or it would stay set
// for good.
TEST_F(HomeDashboardViewModelTest, AFailedStatisticsRequestStopsTheChainAndEndsItsLoading)
{
    activity->userStats
        = Failure(analyticsErrorDomain, int(AnalyticsErrorCode::serverError), QStringLiteral("Server error: 500"));
    HomeDashboardViewModel model(services());
    // A value other than the default shows that the failure leaves the earlier figure alone
    // instead of resetting it.
    model.superCommandStats.set({ 7 });
    refreshAndWait(model);
    // Analytics has a loading flag of its own, which may still be set when refreshAndWait returns.
    ASSERT_TRUE(processEventsUntil([&] { return !model.isLoadingAnalytics.get(); }));
    EXPECT_EQ(activity->userStatsCalls, 1);
    EXPECT_EQ(activity->topEventsCalls, 0);
    EXPECT_EQ(model.superCommandStats.get().count, 7);

    activity->userStats = UserAnalytics { 2, {} };
    activity->topEvents = QList<EventCount> { { QStringLiteral("SuperCommand.Enter"), 3 },
        { QStringLiteral("SuperCommand.Brain.Rewrite"), 2 } };
    refreshAndWait(model);
    ASSERT_TRUE(processEventsUntil([&] { return !model.isLoadingAnalytics.get(); }));
    const ActivityData& data = model.activityData.get();
    ASSERT_EQ(data.topEvents.size(), 2);
    // Both events share one display name yet stay separate rows; they aren't merged. The total
    // adds their counts, 3 + 2.
    EXPECT_EQ(data.topEvents.at(0).eventName, QStringLiteral("Zudav Adiduda"));
    EXPECT_EQ(data.topEvents.at(1).eventName, QStringLiteral("Zudav Adiduda"));
    EXPECT_EQ(data.topEvents.at(1).icon, QStringLiteral("keyboard"));
    EXPECT_EQ(data.totalEventsCount, 5);
}

// Two refreshes overlap, and gates decide which reply arrives first. A cycle may publish and clear
// the loading flag only while it is the newest.
TEST_F(HomeDashboardViewModelTest, OnlyTheNewestCyclePublishesAndEndsTheLoading)
{
    activity->daily = { weekWithStreak(1), weekWithStreak(2) };
    auto slowFirst = std::make_shared<Gate>();
    // Gates are keyed by the number of the daily request, counted from zero, so this one holds
    // back the first refresh and lets the second through.
    activity->gates.insert(0, slowFirst);
    HomeDashboardViewModel model(services());
    model.refreshData();
    model.refreshData();
    ASSERT_TRUE(processEventsUntil([&] { return activity->dailyDone == 1; }));
    // Loading ends with the second cycle although the first is still waiting at its gate.
    ASSERT_TRUE(processEventsUntil([&] { return !model.isLoading.get(); }));
    EXPECT_EQ(model.dailyActivity.get().dayStreak, 2);
    slowFirst->open();
    ASSERT_TRUE(processEventsUntil([&] { return activity->dailyDone == 2; }));
    // The late reply carried a streak of 1 and is discarded, so the 2 stands.
    EXPECT_EQ(model.dailyActivity.get().dayStreak, 2);
    EXPECT_FALSE(model.isLoading.get());

    // The newer cycle slow: loading lasts until it ends, whatever the older one did.
    activity->daily = { {}, {}, weekWithStreak(3), weekWithStreak(4) };
    auto older = std::make_shared<Gate>();
    auto slowSecond = std::make_shared<Gate>();
    activity->gates = { { 2, older }, { 3, slowSecond } };
    model.refreshData();
    model.refreshData();
    older->open();
    ASSERT_TRUE(processEventsUntil([&] { return activity->dailyDone == 3; }));
    // The older cycle has finished, but it neither ends the loading nor publishes its 3; the 2
    // from before remains.
    EXPECT_TRUE(model.isLoading.get());
    EXPECT_EQ(model.dailyActivity.get().dayStreak, 2);
    slowSecond->open();
    ASSERT_TRUE(processEventsUntil([&] { return !model.isLoading.get(); }));
    EXPECT_EQ(model.dailyActivity.get().dayStreak, 4);
}

} // namespace corvane::dashboard

namespace corvane::dashboard {

TEST_F(HomeDashboardViewModelTest, TheAssistantsOwnWelcomeIsNotAnAnsweredQuestion)
{
    addThread(std::nullopt, QStringLiteral("default"), { QStringLiteral("b"), QStringLiteral("c") });
    StoreContext& context = chat.viewContext();
    // A turn carrying the assistant's reply mark.
    const auto assistantTurn = [&context](const QString& asked, const QString& reply) {
        MessageRowCD turn;
        turn.id = QUuid::createUuid();
        turn.sendText = asked;
        turn.responseText = reply;
        context.insert(turn);
        ArtifactCD mark;
        mark.type = chat::artifactKind::assistantReply;
        mark.messageRowCD = turn.objectId;
        context.insert(mark);
        return turn.objectId;
    };
    // The welcome the program puts in the general chat: a reply with no question; and an answer of
    // the assistant to a question, which still counts.
    const QUuid welcome = assistantTurn(QString(), QStringLiteral("Hi, I am your assistant."));
    const QUuid asked = assistantTurn(QStringLiteral("Connect my notes"), QStringLiteral("Done."));
    BrainMessages thread;
    thread.id = QUuid::createUuid();
    thread.title = QStringLiteral("Welcome");
    thread.selectedBrain = QStringLiteral("default");
    thread.dateUpdated = QDateTime::currentDateTimeUtc();
    context.insert(thread);
    // The turns belong to the thread only through this relation. Everything is saved before the
    // model is built and refreshed.
    context.setRelated(relationships::threadMessages, thread.objectId, QList<QUuid> { welcome, asked });
    ASSERT_TRUE(context.save().ok());

    HomeDashboardViewModel model(services());
    refreshAndWait(model);
    // "b" and "c" give 2, the asked turn adds 1 and the welcome adds nothing.
    EXPECT_EQ(model.questionsAnswered.get().count, 3);
}

TEST_F(HomeDashboardViewModelTest, AFullTextBrainChattingThroughALocalServerIsLocalOnly)
{
    BrainItemNew fullText = brain(QStringLiteral("Notes"));
    // No server address has been saved for this provider, and that counts as being on this
    // machine.
    fullText.defaultChatProvider = QStringLiteral("Custom AI");
    fullText.model = modelPreference::bm25ModelId;
    // The record names the maker's service for its index, which a full-text brain never asks.
    fullText.provider = QStringLiteral("Corvane");
    brains->brain.set({ fullText });
    HomeDashboardViewModel model(services());
    refreshAndWait(model);
    EXPECT_EQ(model.privacyStatus(), PrivacyStatus::localOnly);

    // An index made by an embedding service is not.
    BrainItemNew embedded = fullText;
    embedded.model = QStringLiteral("text-embedding-3-small");
    embedded.provider = QStringLiteral("OpenAI");
    brains->brain.set({ embedded });
    // The same model is refreshed, which shows that the status follows the brains and isn't fixed
    // at construction.
    refreshAndWait(model);
    EXPECT_EQ(model.privacyStatus(), PrivacyStatus::protectedData);
}

// The provider's name alone doesn't settle the status: the same brain is judged before and after a
// server address is saved.
TEST_F(HomeDashboardViewModelTest, ACustomServerElsewhereOnTheNetworkIsNotLocalOnly)
{
    // The view model and the connection manager below must share this store, otherwise the saved
    // address would never reach the dashboard. It is declared first, so it outlives the manager,
    // which gets only a raw pointer.
    auto secrets = std::make_shared<InMemorySecretStore>();
    HomeDashboardServices withStores = services();
    withStores.secrets = secrets;
    BrainItemNew local = brain(QStringLiteral("Local"));
    local.defaultChatProvider = QStringLiteral("Custom AI");
    local.provider = QStringLiteral("Corvane Offline");
    brains->brain.set({ local });
    HomeDashboardViewModel model(withStores);
    refreshAndWait(model);
    // This is the baseline: with no address stored yet, the custom provider is taken as local.
    EXPECT_EQ(model.privacyStatus(), PrivacyStatus::localOnly);

    ProviderMetaManager connections(ProviderMetaManager::defaultKey, secrets.get(), synced.get());
    // Saving is asynchronous, so the result is awaited; a refresh started earlier could still read
    // the old state.
    const bool saved = async_test::awaitResult(connections.saveSelection(
        { QStringLiteral("http://10.0.0.5:1234"), QString() }, aiProvider::rawValue(AIProviderEnum::lmStudio)));
    ASSERT_TRUE(saved);
    refreshAndWait(model);
    EXPECT_EQ(model.privacyStatus(), PrivacyStatus::protectedData);
}

} // namespace corvane::dashboard
