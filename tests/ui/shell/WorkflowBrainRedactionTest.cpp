// A workflow run from a brain's chat may search another brain: what its later steps send of that
// brain's text leaves under that brain's redaction setting when it is the stricter one.
#include "ui/shell/ApplicationShell.h"

#include "ProgramOverHome.h"

#include "ai/factory/FeatureModelStorage.h"
#include "ai/provider/ProviderMetaManager.h"
#include "app/AppDelegate.h"
#include "brain/BrainViewModel.h"
#include "brain/indexing/IndexingHub.h"
#include "chat/ChatThreadOps.h"
#include "chat/ChatThreads.h"
#include "chat/ViewModel.h"
#include "redaction/RedactionSettings.h"
#include "store/ObjectStore.h"
#include "store/StoreStacks.h"
#include "support/AsyncTestSupport.h"
#include "support/ScriptedServer.h"
#include "workflow/WorkflowStorage.h"
#include "workflow/engine/AgentWorkflowManager.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <nlohmann/json.hpp>

#include <algorithm>

namespace corvane::ui::workflow_brain_redaction_test {

using async_test::processEventsUntil;

const QString localModel = QStringLiteral("local-model");

/// The user's own server: streamed answers and one-shot answers both repeat the address they were
/// given, as a placeholder or as the address itself.
void serveModel(test::ScriptedServer& server)
{
    server.on("GET", QStringLiteral("/v1/models"),
        test::ScriptedResponse::json(R"({"object":"list","data":[{"id":"local-model","object":"model"}]})"));
    server.respond("POST", QStringLiteral("/v1/chat/completions"), [](const test::RecordedRequest& request) {
        const QString body = QString::fromUtf8(request.body);
        const QRegularExpressionMatch placeholder = QRegularExpression(QStringLiteral("EMAIL_[0-9]+")).match(body);
        const std::string address = placeholder.hasMatch() ? placeholder.captured().toStdString()
            : body.contains(u"ann.lee@example.com")        ? std::string("ann.lee@example.com")
                                                           : std::string("nobody");
        const std::string content = "Write to " + address + ".";
        const nlohmann::json parsed = nlohmann::json::parse(request.body.toStdString(), nullptr, false);
        if (!(parsed.is_object() && parsed.value("stream", false))) {
            const nlohmann::json reply = { { "id", "x" }, { "object", "chat.completion" },
                { "choices",
                    { { { "index", 0 }, { "finish_reason", "stop" },
                        { "message", { { "role", "assistant" }, { "content", content } } } } } } };
            return test::ScriptedResponse::json(QByteArray::fromStdString(reply.dump()));
        }
        const nlohmann::json delta = { { "id", "x" }, { "object", "chat.completion.chunk" },
            { "choices", { { { "index", 0 }, { "delta", { { "content", content } } } } } } };
        return test::ScriptedResponse::eventStream(
            { "data: " + QByteArray::fromStdString(delta.dump()) + "\n\n", "data: [DONE]\n\n" },
            std::chrono::milliseconds(10));
    });
}

Agent agentOf(AgentTool tool, ActionType type, qint64 order, JSONDictionary configuration = {})
{
    Agent agent;
    agent.id = QUuid::createUuid();
    agent.name = QStringLiteral("Step %1").arg(order);
    agent.tool = tool;
    agent.order = order;
    agent.inputSource = AgentInputSource::previousAgent;
    AgentAction action;
    action.id = QUuid::createUuid();
    action.type = type;
    action.configuration = std::move(configuration);
    agent.actions = { action };
    return agent;
}

TEST(WorkflowBrainRedactionTest, WhatAWorkflowSendsOfAnotherBrainsTextLeavesUnderThatBrainsSetting)
{
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    ASSERT_NE(application, nullptr);
    QTemporaryDir home;
    test::ScriptedServer server;
    serveModel(server);
    TestPlatformServices doubles = makeTestPlatformServices();
    AppEnvironment environment = program_over_home::environment(home, doubles.services, server.baseUrl());
    ProviderMetaManager connections(
        ProviderMetaManager::defaultKey, environment.platform.secrets.get(), environment.synced.get());
    ASSERT_TRUE(async_test::awaitResult(
        connections.saveSelection(ProviderMeta { server.baseUrl().toString(), QStringLiteral("local-key") },
            aiProvider::rawValue(AIProviderEnum::lmStudio))));
    FeatureModelStorage models(*environment.synced, environment.defaults.get(), false);
    const ModelPreference custom { aiProvider::rawValue(AIProviderEnum::lmStudio), localModel };
    for (const QString& feature : { QStringLiteral("accuracyZazedEdod"), QStringLiteral("accuracyUtility") }) {
        models.saveSelection(custom, feature);
    }
    ApplicationShell shell(*application, std::move(environment));
    QSignalSpy launched(&shell.delegate(), &AppDelegate::didFinishLaunching);
    QSignalSpy jobs(&shell.delegate(), &AppDelegate::launchJobsFinished);
    shell.start();
    ASSERT_TRUE(processEventsUntil([&] { return launched.count() > 0 && jobs.count() > 0; }));
    AppDelegate& delegate = shell.delegate();

    // Redaction is off in general and for the chat's brain; the client brain keeps it on.
    delegate.environment().redactionSettings->setEnabled(false);
    BrainViewModel* brains = delegate.brains();
    ASSERT_NE(brains, nullptr);
    const auto addBrain = [&](const QString& name, BrainSmartRedactionMode mode) {
        brains->addNewBrain();
        BrainItemNew draft = *brains->selectedBrain.get();
        draft.name = name;
        draft.smartRedactionModeRaw = qint16(mode);
        EXPECT_TRUE(brains->saveBrain(draft).ok());
        return *brains->selectedBrain.get();
    };
    const BrainItemNew clients = addBrain(QStringLiteral("Clients"), BrainSmartRedactionMode::alwaysEnable);
    const BrainItemNew plans = addBrain(QStringLiteral("Plans"), BrainSmartRedactionMode::disableForBrain);
    ASSERT_TRUE(clients.brainId.has_value());
    ASSERT_TRUE(plans.brainId.has_value());
    IndexingHub& hub = *delegate.environment().indexing->hub;
    ASSERT_TRUE(processEventsUntil([&] { return !hub.isAcquired(); }));
    delegate.addTextToBrain(QStringLiteral("Clients"),
        QStringLiteral("Ann Lee runs the Lisbon office; write to ann.lee@example.com."),
        QStringLiteral("org.example.Mail"), QString(), QStringLiteral("Lisbon contact"));
    ASSERT_TRUE(processEventsUntil([&] {
        const Result<QList<BrainFiles>> rows = delegate.stores().main().viewContext().fetch<BrainFiles>();
        return rows.ok() && !hub.isAcquired() && std::any_of(rows->begin(), rows->end(), [](const BrainFiles& row) {
            return row.type == brainfile::typeNotes && row.isLoaded == brainfile::indexed;
        });
    })) << "the client note was never indexed";

    // Search the client brain, summarise what was found, export the summary rewritten.
    Workflow workflow;
    workflow.id = QUuid::createUuid();
    workflow.name = QStringLiteral("Digest");
    JSONDictionary search;
    search.emplace(QStringLiteral("selectedBrainId"), JSONValue::string(clients.brainId->toString()));
    JSONDictionary rewrite;
    rewrite.emplace(QStringLiteral("instruction"), JSONValue::string(QStringLiteral("Make it a contact note")));
    workflow.agents = { agentOf(AgentTool::DuzevArizi, ActionType::searchBrain, 0, search),
        agentOf(AgentTool::ai, ActionType::process, 1), agentOf(AgentTool::exportTool, ActionType::md, 2, rewrite) };
    const WorkflowRunServices run = delegate.workflowRunServices();
    ASSERT_TRUE(run.workflows);
    ASSERT_TRUE(run.workflows->createWorkflow(workflow).ok());

    // The user asks in the chat of the brain whose setting is off.
    chat::ViewModel& session = delegate.chatSession();
    // As the sidebar's row moves the chat: the session takes the brain, its threads follow.
    session.updateChatViewModel(plans);
    delegate.chatThreads().ops().switchBrain(*plans.name, plans.brainId);
    session.onTapModelSettings(custom);
    ASSERT_EQ(session.session().selectedBrainId, plans.brainId);
    const std::size_t before = server.requestsTo("POST", QStringLiteral("/v1/chat/completions")).size();
    const auto sent = async_test::waitForOutcome(
        session.send(QStringLiteral("@Digest Lisbon office"), {}, { QStringLiteral("Digest") }, false, false, {}));
    ASSERT_FALSE(sent.failed());
    // The run ends with the rewrite: the export's file is the answer, its text empty.
    ASSERT_TRUE(processEventsUntil([&] {
        const std::vector<test::RecordedRequest> sent
            = server.requestsTo("POST", QStringLiteral("/v1/chat/completions"));
        const bool rewritten = std::any_of(sent.begin() + std::ptrdiff_t(before), sent.end(),
            [](const test::RecordedRequest& request) { return request.body.contains("Make it a contact note"); });
        return rewritten && !session.hasActiveStreaming();
    }));

    // The summary and the rewrite each carried the client brain's passage, never the address.
    const std::vector<test::RecordedRequest> requests
        = server.requestsTo("POST", QStringLiteral("/v1/chat/completions"));
    int carried = 0;
    for (std::size_t i = before; i < requests.size(); ++i) {
        const QByteArray& body = requests[i].body;
        if (body.contains("Lisbon office") || body.contains("Write to")) {
            ++carried;
            EXPECT_FALSE(body.contains("ann.lee@example.com")) << body.toStdString();
        }
    }
    EXPECT_GE(carried, 2) << "the summary and the rewrite both reach the model";
}

} // namespace corvane::ui::workflow_brain_redaction_test
