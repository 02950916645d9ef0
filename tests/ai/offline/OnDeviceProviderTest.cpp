/*
 * Sends messages through the on-device provider over the test runtime, with scripted answers in
 * place of dialogs. A message to a model that is not loaded reaches the loading alert, and the
 * answer queued for it decides whether a load follows or an error comes back. Answers must
 * therefore be queued before the call that asks, and the recorded questions and banners show
 * afterwards what the user would have seen. The last test leaves the provider aside and checks the
 * limiter's order of waiting and its count of permits.
 */
#include "../ProviderTestSupport.h"
#include "OfflineTestSupport.h"
#include "ai/offline/OfflineRuntime.h"
#include "foundation/UserDefaults.h"
#include "platform/AlertService.h"
#include "testing/AsyncTestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::test;
using corvane::async_test::awaitResult;

namespace {

class OnDevice : public ::testing::Test, public ProviderFixtureBase
{
protected:
    OnDevice()
        : settings(UserDefaults::createTemporary())
        , runtime(servicesFor({ testRuntimePath() }))
    { }

    // Settings, network and alerts are passed as plain pointers that the fixture goes on owning,
    // so a runtime built from them must not outlive the fixture. A second runtime made from
    // another call shares the same folders, settings and alerts.
    OfflineRuntime::Services servicesFor(QStringList plugins)
    {
        OfflineRuntime::Services services;
        services.dataFolder = folder.filePath(QStringLiteral("data"));
        services.cacheFolder = folder.filePath(QStringLiteral("cache"));
        services.settings = settings.get();
        services.http = &http;
        services.clock = clock;
        services.alerts = &alerts;
        services.pluginPaths = std::move(plugins);
        // Fixed facts keep the tests independent of the memory and processor of the computer that
        // runs them.
        services.deviceFacts = [] {
            return capableMachine();
        };
        return services;
    }

    // The model name is not checked here: an empty or unknown name still gives a provider, and the
    // refusal comes with the first request. The prompt "Be kind" is there to be found again in the
    // test runtime's replies.
    std::shared_ptr<CorvaneOfflineProvider> provider(OfflineRuntime& on, const QString& model)
    {
        BaseAIProvider::Options options = CorvaneOfflineProvider::defaults();
        options.model = model;
        options.systemPrompt = QStringLiteral("Be kind");
        return std::make_shared<CorvaneOfflineProvider>(environment, options, on.onDevice);
    }

    // The order of these members matters. The runtime's initialiser calls servicesFor, which reads
    // the folder, the settings and the alerts, so all three must be built before it; they are also
    // destroyed after it, while its pointers to them still hold.
    QTemporaryDir folder;
    std::unique_ptr<UserDefaults> settings;
    ScriptedAlertService alerts;
    OfflineRuntime runtime;
};

TEST_F(OnDevice, BothRepliesCarryTheWholeConversationAndRecordTheExchange)
{
    // The load is awaited before anything is sent; otherwise the first message would raise the
    // loading question, for which no answer is queued.
    ASSERT_TRUE(awaitResult(runtime.states->loadModel(placedModel(runtime.catalogue, QStringLiteral("qwen3:4b")))));
    auto chat = provider(runtime, QStringLiteral("qwen3:4b"));

    const Sent first = awaitResult(attempt(chat->sendMessage(QStringLiteral("hello"))));
    ASSERT_FALSE(first.error) << first.error->describe().toStdString();
    // System message and new text: the one-shot reply keeps the system prompt.
    EXPECT_EQ(first.reply, QStringLiteral("reply to: hello [2 messages; system: Be kind]"));

    // The second request carries the system prompt, "hello", its reply and "again", which makes
    // the 4 messages the reply reports.
    const Drained second = QCoro::waitFor(drain(QCoro::waitFor(chat->sendMessageStream(QStringLiteral("again")))));
    ASSERT_FALSE(second.error);
    // The last word arrives with the runtime's final call and is part of the answer.
    EXPECT_EQ(second.pieces.join(QString()), QStringLiteral("reply to: again [4 messages; system: Be kind]"));
    const std::vector<wire::Message> history = chat->history();
    // Also four, but made up differently: two questions and two replies. The system prompt goes
    // out with each request and is not an entry of the history.
    ASSERT_EQ(history.size(), 4u);
    EXPECT_EQ(history[3].content, second.pieces.join(QString()));
    // The stream's end must bring the count of running generations back to zero, or the model
    // would go on looking busy.
    EXPECT_FALSE(runtime.states->isGenerating(QStringLiteral("qwen3:4b")));
}

TEST_F(OnDevice, AFailedReplyEndsAsAnErrorAndLeavesTheHistory)
{
    ASSERT_TRUE(awaitResult(runtime.states->loadModel(placedModel(runtime.catalogue, QStringLiteral("qwen3:4b")))));
    auto chat = provider(runtime, QStringLiteral("qwen3:4b"));
    const Drained streamed = QCoro::waitFor(drain(QCoro::waitFor(chat->sendMessageStream(QStringLiteral("fail")))));
    ASSERT_TRUE(streamed.error);
    // One piece had already reached the reader when the error came, and it cannot be taken back.
    // The history is what stays consistent: neither the question nor the half reply is recorded.
    EXPECT_EQ(streamed.pieces, QStringList { QStringLiteral("reply ") });
    EXPECT_TRUE(chat->history().empty());
    const Sent once = awaitResult(attempt(chat->sendMessage(QStringLiteral("fail"))));
    ASSERT_TRUE(once.error);
    EXPECT_TRUE(chat->history().empty());
}

TEST_F(OnDevice, AModelThatIsNotLoadedIsOfferedForLoadingAndRefusalsAreClear)
{
    // Not downloaded yet: no "Load Model", which cannot start it; its download or a provider is
    // offered, the choice opens its pane, and the next message is not asked about again.
    const OfflineModel model = *runtime.catalogue.model(QStringLiteral("qwen3:4b"));
    QStringList opened;
    // The opener writes to a local list by reference, so no pane may be opened through it once
    // this test has returned.
    runtime.loadingAlert->setPreferencesOpener([&opened](const QString& pane) { opened.append(pane); });
    auto early = provider(runtime, model.id);
    alerts.setNextAnswer(OfflineModelLoadingAlert::providerButton);
    const Sent notHere = awaitResult(attempt(early->sendMessage(QStringLiteral("hi"))));
    ASSERT_TRUE(notHere.error);
    EXPECT_TRUE(notHere.error->message().contains(u"is not on this computer yet"));
    // The chat names the model as the question beside it does.
    EXPECT_TRUE(notHere.error->message().contains(u'\'' + model.name + u'\''))
        << notHere.error->message().toStdString();
    EXPECT_FALSE(notHere.error->message().contains(model.id)) << notHere.error->message().toStdString();
    ASSERT_EQ(alerts.questions().size(), 1);
    EXPECT_EQ(alerts.questions()[0].title, QStringLiteral("Chat Model Not Downloaded"));
    EXPECT_FALSE(alerts.questions()[0].buttons.contains(QStringLiteral("Load Model")));
    EXPECT_EQ(opened, QStringList { QStringLiteral("AI Providers") });
    runtime.loadingAlert->forgetAnswers();
    // The offer for a missing download is remembered apart from the answers just forgotten: the
    // message fails again, yet the count of questions stays at 1.
    ASSERT_TRUE(awaitResult(attempt(early->sendMessage(QStringLiteral("hi again")))).error);
    EXPECT_EQ(alerts.questions().size(), 1) << "a model still missing is offered once";
    runtime.loadingAlert->forgetAnswers();
    alerts.clearRecords();

    // With the file in place the same model gets a different question, about loading. The records
    // were cleared just before, so the counts below start from zero.
    placedModel(runtime.catalogue, model.id);
    auto chat = provider(runtime, QStringLiteral("qwen3:4b"));
    alerts.setNextAnswer(QStringLiteral("Cancel"));
    const Sent refused = awaitResult(attempt(chat->sendMessage(QStringLiteral("hi"))));
    ASSERT_TRUE(refused.error);
    EXPECT_EQ(refused.error->code(), -5);
    ASSERT_EQ(alerts.questions().size(), 1);
    EXPECT_EQ(alerts.questions()[0].title, QStringLiteral("Chat Model Not Loaded"));
    // The rest of the same message (its answer after its sorting, its title) is refused without
    // asking again.
    const Sent sameMessage = awaitResult(attempt(chat->sendMessage(QStringLiteral("hi"))));
    ASSERT_TRUE(sameMessage.error);
    EXPECT_EQ(sameMessage.error->code(), -5);
    const Drained streamedRefusal
        = QCoro::waitFor(drain(QCoro::waitFor(chat->sendMessageStream(QStringLiteral("hi")))));
    ASSERT_TRUE(streamedRefusal.error);
    // The same refusal has a code for each path, -5 for the one-shot reply and -6 for the stream,
    // while an unknown model gives -7 on both.
    EXPECT_EQ(streamedRefusal.error->code(), -6);
    EXPECT_EQ(alerts.questions().size(), 1);

    // The next message asks again.
    runtime.loadingAlert->forgetAnswers();
    alerts.setNextAnswer(QStringLiteral("Load Model"));
    // A single call does it all: it asks, waits for the load to finish and then answers the
    // message, so the user need not send it twice.
    const Sent loaded = awaitResult(attempt(chat->sendMessage(QStringLiteral("hi"))));
    ASSERT_FALSE(loaded.error) << loaded.error->describe().toStdString();
    EXPECT_TRUE(runtime.states->isModelLoaded(QStringLiteral("qwen3:4b")));

    auto unknown = provider(runtime, QStringLiteral("no-such-model"));
    const Sent missing = awaitResult(attempt(unknown->sendMessage(QStringLiteral("hi"))));
    ASSERT_TRUE(missing.error);
    EXPECT_EQ(missing.error->code(), -7);
    const Drained streamedMissing
        = QCoro::waitFor(drain(QCoro::waitFor(unknown->sendMessageStream(QStringLiteral("hi")))));
    ASSERT_TRUE(streamedMissing.error);
    EXPECT_EQ(streamedMissing.error->code(), -7);
    // A model the catalogue does not know still gets a token limit, 4096, instead of an error.
    EXPECT_EQ(unknown->getMaxtokenFor(QStringLiteral("no-such-model")), 4096);
    // One question was refused and one accepted. The unknown model added none, since there is
    // nothing to offer for loading.
    EXPECT_EQ(alerts.questions().size(), 2);
}

TEST_F(OnDevice, ALoadThatFailsAfterTheQuestionShowsWhyAndPointsToTheReset)
{
    // The guard knows a runtime model by its file.
    const QString file = placedModel(runtime.catalogue, QStringLiteral("qwen3:4b")).modelFileName;
    // Writing the list straight into the settings stands for an earlier crash. The runtime already
    // exists by now, so the guard has to read the list at load time for the refusal below to
    // happen.
    settings->setValue(OfflineCrashGuard::quarantineKey, QStringList { file });
    OfflineModelLoadingAlert& alert = *runtime.loadingAlert;
    // An id the catalogue does not know ends in a plain no, without a dialog.
    EXPECT_FALSE(awaitResult(alert.showModelNotLoadedAlert(QStringLiteral("not-a-model"))));
    EXPECT_TRUE(alerts.questions().isEmpty());

    // The quarantined model is refused; the refusal offers the reset, declined here.
    alerts.setNextAnswer(QStringLiteral("Load Model"));
    // Answers are used up in the order they are queued: the first is for the loading question,
    // this one for the reset offered after the refusal. Declining must leave the quarantine in the
    // settings.
    alerts.setNextAnswer(QStringLiteral("Cancel"));
    EXPECT_FALSE(awaitResult(alert.showModelNotLoadedAlert(QStringLiteral("qwen3:4b"))));
    ASSERT_EQ(alerts.questions().size(), 2);
    EXPECT_TRUE(alerts.questions()[1].message.contains(u"Reset Offline AI"));
    EXPECT_TRUE(settings->contains(OfflineCrashGuard::quarantineKey));

    // Taken, at the next message: the quarantine goes and the model loads.
    alert.forgetAnswers();
    alerts.setNextAnswer(QStringLiteral("Load Model"));
    alerts.setNextAnswer(OfflineModelLoadingAlert::resetButton);
    EXPECT_TRUE(awaitResult(alert.showModelNotLoadedAlert(QStringLiteral("qwen3:4b"))));
    EXPECT_FALSE(settings->contains(OfflineCrashGuard::quarantineKey));
    EXPECT_TRUE(runtime.states->isModelLoaded(QStringLiteral("qwen3:4b")));
    // Already loaded: no question.
    EXPECT_TRUE(awaitResult(alert.showModelNotLoadedAlert(QStringLiteral("qwen3:4b"))));
    // Two questions from the declined round and two from the accepted one; the call on a loaded
    // model added none.
    EXPECT_EQ(alerts.questions().size(), 4);

    // Any other failure is a banner with its reason.
    OfflineModelLoadingAlert plain(&runtime.catalogue, runtime.states.get(), &alerts);
    // The model has to be unloaded first, because for a loaded one the alert returns true at once
    // and never meets the quarantine.
    runtime.states->unloadModel(QStringLiteral("qwen3:4b"));
    settings->setValue(OfflineCrashGuard::quarantineKey, QStringList { file });
    alerts.setNextAnswer(QStringLiteral("Load Model"));
    // The same refusal takes another course in an alert built only from the catalogue, the states
    // and the alerts: an error banner in place of the reset offer. One queued answer is therefore
    // enough.
    EXPECT_FALSE(awaitResult(plain.showModelNotLoadedAlert(QStringLiteral("qwen3:4b"))));
    ASSERT_EQ(alerts.banners().size(), 1);
    EXPECT_EQ(alerts.banners()[0].kind, BannerKind::Error);
}

TEST_F(OnDevice, WithNoRuntimeInstalledTheProviderSaysItIsUnavailable)
{
    OfflineRuntime without(servicesFor({ folder.filePath(QStringLiteral("missing.so")) }));
    auto chat = provider(without, QStringLiteral("qwen3:4b"));
    const Sent sent = awaitResult(attempt(chat->sendMessage(QStringLiteral("hi"))));
    ASSERT_TRUE(sent.error);
    EXPECT_EQ(sent.error->code(), -10);
    EXPECT_TRUE(sent.error->message().contains(u"unavailable"));
    // The missing runtime is reported before the loading question comes up, as no answer to that
    // question could help.
    EXPECT_TRUE(alerts.questions().isEmpty());
    EXPECT_EQ(chat->getChatModels().size(), 7) << "SmolLM 135M and Mistral 7B cannot be had here";
    // The catalogue's data, such as the length of an embedding, stays available without a runtime.
    EXPECT_EQ(chat->getEmbeddingDimension(QStringLiteral("multilingual-e5-small")), 384);
}

TEST_F(OnDevice, EmbeddingsNeedALoadedModelAndRunOneAtATime)
{
    // The chat model may be left empty, because an embedding request names its own model.
    auto embedder = provider(runtime, QString());
    Result<EmbeddingVector> missing
        = awaitResult(embedder->generateEmbedding(QStringLiteral("x"), QStringLiteral("multilingual-e5-small")));
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().code(), -1);
    // The single permit must be there again after the refusal; a lost one would leave later
    // embeddings waiting for good.
    EXPECT_EQ(runtime.onDevice->limiter->permits(), 1);
}

TEST(CoreMLLimiterTest, WaitersResumeInArrivalOrderOnePerRelease)
{
    CoreMLLimiter limiter(1);
    QStringList order;
    // What a coroutine lambda captures lives in the lambda object, not in the coroutine. The
    // limiter and the list are therefore passed as arguments, which the coroutine keeps for as
    // long as it runs.
    const auto holder = [](CoreMLLimiter* limiter, QStringList* order, QString name) -> QCoro::Task<void> {
        auto acquiring = limiter->acquire();
        co_await std::move(acquiring);
        *order << name;
    };
    auto first = holder(&limiter, &order, QStringLiteral("first"));
    auto second = holder(&limiter, &order, QStringLiteral("second"));
    auto third = holder(&limiter, &order, QStringLiteral("third"));
    // Each task runs at once until it has to wait. The first takes the only permit, and the other
    // two queue behind it.
    EXPECT_EQ(order, QStringList { QStringLiteral("first") });
    EXPECT_EQ(limiter.waiting(), 2u);
    limiter.release();
    QCoreApplication::processEvents();
    EXPECT_EQ(order, (QStringList { QStringLiteral("first"), QStringLiteral("second") }));
    // The released permit goes on to the second waiter, so the count reads 0 and not 1 while the
    // third still waits.
    EXPECT_EQ(limiter.permits(), 0);
    limiter.release();
    QCoreApplication::processEvents();
    limiter.release();
    // Three acquires are now matched by three releases and nobody is waiting, so the count is back
    // at its starting value of 1 and no higher.
    EXPECT_EQ(limiter.permits(), 1);
    EXPECT_EQ(order.size(), 3);

    // A failing body gives its permit back.
    auto failing = limiter.withPermit(
        []() -> QCoro::Task<Result<int>> { co_return AppError(QStringLiteral("t"), 1, QStringLiteral("no")); });
    EXPECT_FALSE(awaitResult(std::move(failing)));
    EXPECT_EQ(limiter.permits(), 1);
}

} // namespace
