/*
 * Supplies the doubles and the fixture for tests that run a chat screen model over a ViewModel,
 * ChatThreads and an ObjectStore in a temporary directory. The fixture builds from the bottom up,
 * store, threads, view model, then the fakes, and leaves the screen to makeScreen so that a test
 * can set up the fakes first. It is a plain class, which a test class inherits next to
 * testing::Test. Answers are scripted through public maps and values, and calls are read back from
 * counters and lists.
 */
#pragma once

#include "ai/ProviderTestSupport.h"
#include "chat/ChatThreads.h"
#include "chat/ViewModel.h"
#include "chat/composer/MentionEditorModel.h"
#include "chat/screen/ChatScreenModel.h"
#include "foundation/UserDefaults.h"
#include "store/StoreSchemas.h"
#include "testing/AsyncTestSupport.h"
#include "testing/ScriptedChatSeams.h"
#include "testing/ThreadsHostDouble.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTest>

#include <QCoro/QCoroTimer>

#include <gtest/gtest.h>

namespace corvane::chat::test {

/// Checkers that answer after a scripted delay and count their calls.
class FakeReadinessCheckers : public ReadinessCheckers
{
public:
    // The name is taken by value because the coroutine may outlive the caller's argument while it
    // sleeps. The count rises before the delay, but the verdict is looked up after it, so a test
    // can still change the answer while a check is pending. A name without an entry yields
    // nullopt.
    QCoro::Task<std::optional<QString>> brainFiles(QString brainName) override
    {
        ++brainCalls;
        auto waiting = QCoro::sleepFor(delayFor(brainName));
        co_await std::move(waiting);
        co_return verdicts.value(brainName);
    }
    QCoro::Task<std::optional<QString>> chatProvider(QString provider) override
    {
        ++chatCalls;
        auto waiting = QCoro::sleepFor(delayFor(provider));
        co_await std::move(waiting);
        co_return verdicts.value(provider);
    }
    // The answer depends on the provider alone; the model is just recorded for the test to read.
    QCoro::Task<std::optional<QString>> embeddingProvider(QString provider, QString model) override
    {
        ++embeddingCalls;
        lastEmbeddingModel = model;
        auto waiting = QCoro::sleepFor(delayFor(provider));
        co_await std::move(waiting);
        co_return verdicts.value(provider);
    }
    bool isKnownProvider(const QString& provider) const override
    {
        return provider == QStringLiteral("OpenAI") || provider == QStringLiteral("Claude");
    }

    std::chrono::milliseconds delayFor(const QString& key) const
    {
        return std::chrono::milliseconds(delays.value(key, 0));
    }

    // One map serves brains, chat providers and embedding providers, so the same key gives the
    // same verdict in all three checks.
    QHash<QString, std::optional<QString>> verdicts;
    QHash<QString, int> delays;
    int brainCalls = 0;
    int chatCalls = 0;
    int embeddingCalls = 0;
    QString lastEmbeddingModel;
};

/// The window's brain controller, as plain values.
class FakeScreenBrains : public ChatScreenBrains
{
public:
    std::optional<QString> selectedBrainName() const override { return name; }
    std::optional<QUuid> selectedBrainId() const override { return id; }
    std::optional<SelectedBrainRecord> selectedRecord() const override { return record; }
    QStringList brainNames() const override { return names; }
    std::optional<int> cachedFileCount(const QUuid& brainId) const override { return counts.value(brainId); }
    // Records the request and loads nothing: the count stays unknown until the test puts it into
    // counts.
    void loadFileCountIfNeeded(const QUuid& brainId) override { loadRequests.append(brainId); }
    int webpagesCount() const override { return webpages; }
    int integrationsCount() const override { return integrations; }
    bool isCurrentChatOffline(const QString& provider) const override { return provider == offlineProvider; }
    std::optional<QList<SuggestedQuestion>> cachedQuestions(const QString& brainName) const override
    {
        // Tells an empty cached list from no cache entry, which value() alone would merge.
        return questions.contains(brainName) ? std::optional(questions.value(brainName)) : std::nullopt;
    }

    std::optional<QString> name;
    std::optional<QUuid> id;
    std::optional<SelectedBrainRecord> record;
    QStringList names;
    QHash<QUuid, std::optional<int>> counts;
    QList<QUuid> loadRequests;
    int webpages = 0;
    int integrations = 0;
    QString offlineProvider = QStringLiteral("Corvane Offline");
    QHash<QString, QList<SuggestedQuestion>> questions;
};

/// A chat session over a temporary chat store, with a chat screen model over it; the AI service
/// is the fixture's scripted server.
class ChatScreenFixture : public corvane::test::ProviderFixtureBase
{
public:
    ChatScreenFixture()
    {
        EXPECT_TRUE(storeDir.isValid());
        chatStore = std::make_unique<ObjectStore>(chatStoreDefinition(), chatStoreProfile(), storeDir.path());
        ChatThreadServices threadServices;
        // Reads vm at each call, because the threads are created before the view model; until then
        // the answer is null.
        threadsHost.current = [this]() -> chat::ConversationProvider* {
            return vm ? vm->conversation() : nullptr;
        };
        threadServices.host = &threadsHost;
        threadServices.titleDelay = std::chrono::milliseconds(0);
        threads = std::make_unique<ChatThreads>(*chatStore, threadServices);
        threads->session().currentModel = ModelPreference { QStringLiteral("OpenAI"), QStringLiteral("gpt-4o") };
        ViewModelServices services;
        services.threads = threads.get();
        api = provider();
        vm = std::make_unique<ViewModel>(services, seams, seams, seams, api);
        defaults = UserDefaults::createTemporary();
        checkers = std::make_shared<FakeReadinessCheckers>();
        brains = std::make_shared<FakeScreenBrains>();
    }

    ~ChatScreenFixture()
    {
        // Users go before what they use: the screen was given pointers to the view model and the
        // threads, and the view model a pointer to the threads. reset() also clears vm before
        // deleting the object, so the host lambda answers null from then on.
        screen.reset();
        vm.reset();
        threads.reset();
    }

    // Session, threads, defaults and composer are lent as raw pointers and the lambdas capture
    // this, so the services must not be used after the fixture is gone.
    ChatScreenServices screenServices()
    {
        ChatScreenServices services;
        services.session = vm.get();
        services.threads = threads.get();
        services.defaults = defaults.get();
        services.composer = &composerState;
        services.brains = brains;
        services.checkers = checkers;
        services.tones = [] {
            return QStringList { QStringLiteral("Friendly"), QStringLiteral("Formal") };
        };
        services.savedSystemMessages = [this] {
            return saved;
        };
        services.setSavedSystemMessages = [this](const QStringList& list) {
            saved = list;
        };
        services.brainFileDroped = [this](const QList<QUrl>& urls) {
            droppedIntoBrain.append(urls);
        };
        return services;
    }

    // On a second call the new model is built before the old one is destroyed, so both exist for a
    // moment over the same services.
    void makeScreen() { screen = std::make_unique<ChatScreenModel>(screenServices()); }

    static void drain()
    {
        // One pass may resume work that posts further events, hence several. processEvents does
        // not wait for new ones, so a check with a longer delay needs a real wait.
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::processEvents();
        }
    }

    // Declared before the store and so destroyed after it: the directory is removed once the store
    // is gone.
    QTemporaryDir storeDir;
    corvane::test::ThreadsHostDouble threadsHost;
    std::unique_ptr<ObjectStore> chatStore;
    std::unique_ptr<ChatThreads> threads;
    std::shared_ptr<corvane::test::TestProvider> api;
    corvane::test::ScriptedChatSeams seams;
    std::unique_ptr<ViewModel> vm;
    std::unique_ptr<UserDefaults> defaults;
    std::shared_ptr<FakeReadinessCheckers> checkers;
    std::shared_ptr<FakeScreenBrains> brains;
    ComposerSessionState composerState;
    std::unique_ptr<ChatScreenModel> screen;
    QStringList saved;
    QList<QList<QUrl>> droppedIntoBrain;
};

} // namespace corvane::chat::test
