// A conversation moved from one service to another of a different kind between two turns, in the
// program as main() composes it with redaction on: the second service reads the first turn's people
// under the placeholders the first service read them under, and each answer shown names its person.
#include "AgentScriptedSteps.h"
#include "ai/provider/ProviderMetaManager.h"
#include "redaction/RedactionSettings.h"
#include "testing/LaunchOverHome.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSet>

#include <nlohmann/json.hpp>

namespace corvane::model_switch_placeholders_test {

using test::isHelperStep;

using async_test::processEventsUntil;

const ModelPreference claudeModel { QStringLiteral("Claude"), QStringLiteral("claude-3-5-sonnet") };

/// An answer in the form the Anthropic messages service gives, streamed when asked so.
test::ScriptedResponse claudeAnswer(const test::RecordedRequest& request, const std::string& text)
{
    const nlohmann::json body = nlohmann::json::parse(request.body.toStdString(), nullptr, false);
    if (body.is_object() && body.value("stream", false)) {
        const nlohmann::json delta = { { "type", "content_block_delta" }, { "index", 0 },
            { "delta", { { "type", "text_delta" }, { "text", text } } } };
        return test::ScriptedResponse::eventStream(
            { "event: content_block_delta\ndata: " + QByteArray::fromStdString(delta.dump()) + "\n\n",
                "event: message_stop\ndata: {\"type\":\"message_stop\"}\n\n" });
    }
    const nlohmann::json whole = { { "id", "msg_1" }, { "type", "message" }, { "role", "assistant" },
        { "content", { { { "type", "text" }, { "text", text } } } }, { "stop_reason", "end_turn" } };
    return test::ScriptedResponse::json(QByteArray::fromStdString(whole.dump()));
}

/// The answer to the last question of a request: what the person it names did, by their placeholder.
std::string answerTo(const QString& body)
{
    static const QRegularExpression planted(QStringLiteral("did (PERSON_\\d+) plant"));
    static const QRegularExpression mended(QStringLiteral("did (PERSON_\\d+) mend"));
    const qsizetype plant = body.lastIndexOf(planted);
    const qsizetype mend = body.lastIndexOf(mended);
    if (mend > plant) {
        return QString(mended.match(body, mend).captured(1) + u" mended the pond pump."_qs).toStdString();
    }
    return QString(planted.match(body, plant).captured(1) + u" planted the quince hedge."_qs).toStdString();
}

TEST(ModelSwitchPlaceholders, AConversationMovedToAnotherKindOfServiceKeepsItsPlaceholdersAndNamesThePeople)
{
    QTemporaryDir home;
    test::ScriptedServer server;
    server.respond("POST", QStringLiteral("/v1/chat/completions"), [](const test::RecordedRequest& request) {
        if (isHelperStep(request)) {
            return test::plainHelperStepVerdict(request);
        }
        return test::ScriptedResponse::chatAnswer(request, answerTo(QString::fromUtf8(request.body)));
    });
    server.respond("POST", QStringLiteral("/v1/messages"), [](const test::RecordedRequest& request) {
        if (isHelperStep(request)) {
            const test::ScriptedResponse verdict = test::plainHelperStepVerdict(request);
            const nlohmann::json body = nlohmann::json::parse(verdict.body.toStdString());
            return claudeAnswer(request, body["choices"][0]["message"]["content"].get<std::string>());
        }
        return claudeAnswer(request, answerTo(QString::fromUtf8(request.body)));
    });
    std::unique_ptr<AppDelegate> delegate;
    ASSERT_NO_FATAL_FAILURE(test::launchWithOpenAIOverHome(home, server, delegate, [](AppEnvironment& environment) {
        environment.redactionSettings->setEnabled(true);
        test::chooseOpenAIForEveryChatStep(environment);
        ProviderMetaManager connections(
            ProviderMetaManager::defaultKey, environment.platform.secrets.get(), environment.synced.get());
        ASSERT_TRUE(async_test::awaitResult(connections.saveSelection(
            ProviderMeta { QString(), QStringLiteral("sk-ant-saved") }, claudeModel.provider)));
    }));
    ASSERT_NO_FATAL_FAILURE(test::waitForTheOpenAIChat(*delegate));
    ASSERT_TRUE(processEventsUntil(
        [&] { return delegate->environment().sharedProviders->getProvider(claudeModel) != nullptr; }));
    chat::ViewModel& session = delegate->chatSession();
    const auto ask = [&](const QString& question) {
        const qsizetype before = session.messages().size();
        QCoro::waitFor(session.send({ .text = question }));
        ASSERT_TRUE(processEventsUntil([&] {
            return session.messages().size() > before && !session.hasActiveStreaming()
                && !session.messages().last().isInteractingWithChatGPT;
        }));
        EXPECT_FALSE(session.messages().last().responseError.has_value())
            << session.messages().last().responseError.value_or(QString()).toStdString();
    };

    ASSERT_NO_FATAL_FAILURE(ask(QStringLiteral("What did Margaret Holloway plant?")));
    session.onTapModelSettings(claudeModel);
    ASSERT_NO_FATAL_FAILURE(ask(QStringLiteral("And what did Desmond Achterberg mend?")));

    const std::vector<test::RecordedRequest> openAI = server.requestsTo("POST", QStringLiteral("/v1/chat/completions"));
    const std::vector<test::RecordedRequest> claude = server.requestsTo("POST", QStringLiteral("/v1/messages"));
    ASSERT_FALSE(claude.empty()) << "the second turn never reached the other service";
    static const QRegularExpression planter(QStringLiteral("(PERSON_\\d+) planted the quince"));
    static const QRegularExpression asker(QStringLiteral("did (PERSON_\\d+) plant"));
    QSet<QString> margaret;
    for (const auto* requests : { &openAI, &claude }) {
        for (const test::RecordedRequest& request : *requests) {
            const QString body = QString::fromUtf8(request.body);
            for (const char* personal : { "Holloway", "Achterberg" }) {
                EXPECT_FALSE(request.body.contains(personal))
                    << personal << " left in clear: " << request.body.toStdString();
            }
            for (const QRegularExpression* frame : { &planter, &asker }) {
                for (const QRegularExpressionMatch& found : frame->globalMatch(body)) {
                    margaret.insert(found.captured(1));
                }
            }
        }
    }
    EXPECT_EQ(margaret.size(), 1) << "the first turn's person was numbered afresh after the move";
    bool carried = false;
    for (const test::RecordedRequest& request : claude) {
        carried = carried || planter.match(QString::fromUtf8(request.body)).hasMatch();
    }
    EXPECT_TRUE(carried) << "the other service never read the first turn";

    const QList<chat::MessageRow> rows = session.messages();
    ASSERT_GE(rows.size(), 2);
    EXPECT_EQ(rows[rows.size() - 2].responseText.toStdString(), "Margaret Holloway planted the quince hedge.");
    EXPECT_EQ(rows.last().responseText.toStdString(), "Desmond Achterberg mended the pond pump.");
}

} // namespace corvane::model_switch_placeholders_test
