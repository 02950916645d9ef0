#pragma once

#include "ai/factory/FeatureModelStorage.h"
#include "ai/factory/SharedProviders.h"
#include "ai/provider/ProviderMetaManager.h"
#include "app/AppDelegate.h"
#include "app/AppEnvironment.h"
#include "brain/BrainViewModel.h"
#include "chat/ViewModel.h"
#include "platform/desktop/PlatformServices.h"
#include "redaction/RedactionSettings.h"
#include "testing/AsyncTestSupport.h"
#include "testing/MachineOverHome.h"
#include "testing/ScriptedServer.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace corvane::test {

/// The program's environment as main() composes it over `home` (see `machineOverHome`): its services,
/// the OpenAI chat requests and the model catalogue at `server`, an OpenAI key saved, and `prepare`
/// (settings, further connections) applied; `services` are the desktop's doubles (a test's own scripted recognisers).
/// Nothing when a step failed (the test has failed).
inline std::optional<AppEnvironment> openAIEnvironmentOverHome(const QTemporaryDir& home, const ScriptedServer& server,
    const std::function<void(AppEnvironment&)>& prepare = {},
    PlatformServices services = makeTestPlatformServices().services)
{
    AppEnvironment::Machine machine = machineOverHome(home, std::move(services), server.baseUrl());
    machine.chatEndpoints[AIProviderEnum::openAI] = server.url(QStringLiteral("/v1/chat/completions"));
    AppEnvironment environment = AppEnvironment::compose(std::move(machine));
    // The model catalogue comes from the scripted server, so the providers' boot after it ends here.
    environment.defaults->setValue(
        QStringLiteral("dynamicAIModelCatalogueURL"), server.url(QStringLiteral("/catalogue.json")));
    ProviderMetaManager connections(
        ProviderMetaManager::defaultKey, environment.platform.secrets.get(), environment.synced.get());
    if (!async_test::awaitResult(connections.saveSelection(
            ProviderMeta { QString(), QStringLiteral("sk-saved") }, QStringLiteral("OpenAI")))) {
        ADD_FAILURE() << "the OpenAI key was not saved";
        return std::nullopt;
    }
    if (prepare) {
        prepare(environment);
        if (::testing::Test::HasFatalFailure()) {
            return std::nullopt;
        }
    }
    return environment;
}

/// Launches the program of `openAIEnvironmentOverHome`. `delegate` holds the program once its launch jobs have
/// finished; a failure is fatal.
inline void launchWithOpenAIOverHome(const QTemporaryDir& home, const ScriptedServer& server,
    std::unique_ptr<AppDelegate>& delegate, const std::function<void(AppEnvironment&)>& prepare = {})
{
    std::optional<AppEnvironment> environment = openAIEnvironmentOverHome(home, server, prepare);
    ASSERT_TRUE(environment);
    delegate = std::make_unique<AppDelegate>(std::move(*environment));
    QSignalSpy launched(delegate.get(), &AppDelegate::launchJobsFinished);
    delegate->applicationDidFinishLaunching();
    ASSERT_TRUE(async_test::processEventsUntil([&] { return launched.count() > 0; }));
}

/// The OpenAI model every chat step of a launch over `launchWithOpenAIOverHome` asks.
inline const ModelPreference openAIChatModel { QStringLiteral("OpenAI"), QStringLiteral("gpt-4o") };

/// The chat and its helper steps all ask `openAIChatModel` of the connection the user made; for the
/// `prepare` step of `launchWithOpenAIOverHome`.
inline void chooseOpenAIForEveryChatStep(AppEnvironment& environment)
{
    FeatureModelStorage models(*environment.synced, environment.defaults.get(), false);
    for (const QString& feature :
        { QStringLiteral("accuracyZazedEdod"), QStringLiteral("accuracyUtility"), QStringLiteral("accuracyContent") }) {
        models.saveSelection(openAIChatModel, feature);
    }
}

/// The chat, its helper steps and the chosen brain on an OpenAI model that picks the agent's tools in
/// JSON rather than through the service's tool calls; after `fullTextBrainForTheChat`.
inline void chooseAModelThatPicksToolsInJson(AppDelegate& delegate)
{
    const ModelPreference jsonChoosing { openAIChatModel.provider, QStringLiteral("o1-mini") };
    FeatureModelStorage models(*delegate.environment().synced, delegate.environment().defaults.get(), false);
    for (const QString& feature :
        { QStringLiteral("accuracyZazedEdod"), QStringLiteral("accuracyUtility"), QStringLiteral("accuracyContent") }) {
        models.saveSelection(jsonChoosing, feature);
    }
    BrainViewModel* brains = delegate.brains();
    ASSERT_NE(brains, nullptr);
    BrainItemNew brain = *brains->selectedBrain.get();
    brain.defaultChatModel = jsonChoosing.model;
    ASSERT_TRUE(brains->saveBrain(brain).ok());
    delegate.chatSession().updateChatViewModel(std::optional<BrainItemNew>(brain));
}

/// What the chat's helper steps (sent without streaming) hear from the scripted server in a conversation about
/// several people: no agent, a new search at every turn since each asks about someone else, a factual query, and an
/// empty list for the rest.
inline ScriptedResponse plainHelperStepVerdict(const RecordedRequest& request)
{
    if (request.body.contains("needsAgenticMode")) {
        return ScriptedResponse::chatCompletion(R"({"needsAgenticMode": false, "reasoning": "a fact"})");
    }
    if (request.body.contains("NEW QUESTION")) {
        return ScriptedResponse::chatCompletion(
            R"({"needsNewSearch": true, "reasoning": "another person", "confidence": 0.9})");
    }
    if (request.body.contains("Analyze this search query")) {
        return ScriptedResponse::chatCompletion(R"({"queryType":"factual","expandedQueries":[],"confidence":0.9})");
    }
    return ScriptedResponse::chatCompletion("[]");
}

/// Waits for the chat's OpenAI adapter, which is set up once the catalogue fetch ends, apart from
/// the launch jobs: a question asked before it would find no model.
inline void waitForTheOpenAIChat(AppDelegate& delegate)
{
    ASSERT_TRUE(async_test::processEventsUntil(
        [&] { return delegate.environment().sharedProviders->getProvider(openAIChatModel) != nullptr; }));
}

/// Redaction on and every chat step asking the scripted server's OpenAI model: where the walks of what
/// leaves the machine start; a `prepare` step of `openAIEnvironmentOverHome`.
inline void redactingWithOpenAI(AppEnvironment& environment)
{
    environment.redactionSettings->setEnabled(true);
    chooseOpenAIForEveryChatStep(environment);
}

/// The program of `redactingWithOpenAI`, launched; ready for a first question.
inline void launchRedactingOverHome(
    const QTemporaryDir& home, const ScriptedServer& server, std::unique_ptr<AppDelegate>& delegate)
{
    launchWithOpenAIOverHome(home, server, delegate, redactingWithOpenAI);
    if (::testing::Test::HasFatalFailure()) {
        return;
    }
    waitForTheOpenAIChat(*delegate);
}

/// The full-text brain `name` over a folder of `notes` (file name to text) in `home`, filled as the
/// brain window does it and chosen for the chat session; `brain` as saved after its indexing.
inline void fullTextBrainForTheChat(AppDelegate& delegate, const QTemporaryDir& home, const QString& name,
    const QList<std::pair<QString, QString>>& notes, BrainItemNew& brain)
{
    const QString folder = home.filePath(name);
    ASSERT_TRUE(QDir().mkpath(folder));
    for (const auto& [file, text] : notes) {
        QFile note(folder + u'/' + file);
        ASSERT_TRUE(note.open(QIODevice::WriteOnly));
        note.write(text.toUtf8());
    }
    BrainViewModel* brains = delegate.brains();
    ASSERT_NE(brains, nullptr);
    brains->addNewBrain();
    brain = *brains->selectedBrain.get();
    brain.name = name;
    brain.provider = QStringLiteral("Corvane");
    brain.model = QStringLiteral("bm25-full-text-search");
    brain.defaultChatProvider = openAIChatModel.provider;
    brain.defaultChatModel = openAIChatModel.model;
    ASSERT_TRUE(brains->saveBrain(brain).ok());
    const IndexingStartOutcome started = QCoro::waitFor(brains->startIndexing({ folder }));
    ASSERT_EQ(started.kind, IndexingStartOutcome::Kind::Started);
    ASSERT_TRUE(brains->lastReport.get().has_value());
    ASSERT_EQ(brains->lastReport.get()->indexed, notes.size());
    brain = *brains->selectedBrain.get();

    chat::ViewModel& session = delegate.chatSession();
    session.updateChatViewModel(std::optional<BrainItemNew>(brain));
    session.session().selectedBrain = *brain.name;
    session.session().selectedBrainId = brain.brainId;
}

} // namespace corvane::test
