// What the agent sends of a brain it searches with its tool, in the program as main() composes it with
// redaction on: the passages the tool hands the model leave with their people as the placeholders the
// question gave them, each passage's file by its name alone, and the answer shown names the people.
#include "AgentScriptedSteps.h"
#include "redaction/RedactionSettings.h"
#include "testing/LaunchOverHome.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <nlohmann/json.hpp>

namespace corvane::agent_brain_search_redaction_test {

using test::isHelperStep;
using test::toolCall;

using async_test::processEventsUntil;

/// Sends `question` in agent mode and waits until the answer has come in whole.
void askTheAgent(chat::ViewModel& session, const QString& question)
{
    QCoro::waitFor(session.send({ .text = question, .agentic = true }));
    ASSERT_TRUE(processEventsUntil([&] {
        return !session.messages().isEmpty() && !session.hasActiveStreaming()
            && !session.messages().last().isInteractingWithChatGPT;
    }));
    ASSERT_TRUE(session.messages().last().isAgenticMode);
}

const QString question = QStringLiteral("Who holds the keys to the flat Desmond Achterberg leased?");

/// Whether the model calls the search by the service's tool calling, or names it in JSON (a model without it).
class AgentBrainSearchRedaction : public ::testing::TestWithParam<bool>
{
};

TEST_P(AgentBrainSearchRedaction, TheToolsPassagesLeaveRedactedByFileNameAndTheAnswerNamesThePeople)
{
    const bool native = GetParam();
    QTemporaryDir home;
    test::ScriptedServer server;
    server.respond("POST", QStringLiteral("/v1/chat/completions"), [](const test::RecordedRequest& request) {
        if (isHelperStep(request)) {
            return test::plainHelperStepVerdict(request);
        }
        const nlohmann::json body = nlohmann::json::parse(request.body.toStdString(), nullptr, false);
        const bool tools = body.is_object() && body.contains("tools");
        const QString text = QString::fromUtf8(request.body);
        // The model searches with the question as it reads it.
        static const QRegularExpression tenant(QStringLiteral("the flat (PERSON_\\d+) leased"));
        const nlohmann::json search
            = { { "query",
                    QString(u"keys to the flat "_qs + tenant.match(text).captured(1) + u" leased"_qs).toStdString() },
                  { "queryType", "factual" } };
        if (tools && text.contains(u"Current iteration: 1 of"_qs)) {
            return toolCall("BrainSearch", search);
        }
        if (text.contains(u"Select the most appropriate tool"_qs)) {
            return test::ScriptedResponse::chatCompletion(text.contains(u"Previous actions"_qs)
                    ? R"({"thought": "it is found", "tool": "none", "needsFinalAnswer": true})"
                    : R"({"thought": "search it", "tool": "BrainSearch", "needsFinalAnswer": false})");
        }
        if (text.contains(u"Generate JSON parameters for the BrainSearch tool"_qs)) {
            return test::ScriptedResponse::chatCompletion(search.dump());
        }
        if (tools) {
            return test::ScriptedResponse::chatCompletion("The notes name the key holder.");
        }
        static const QRegularExpression keeper(QStringLiteral("(PERSON_\\d+) holds the keys"));
        static const QRegularExpression signer(QStringLiteral("(PERSON_\\d+) signed the lease"));
        const QString answer = keeper.match(text).captured(1) + QStringLiteral(" holds the keys; ")
            + signer.match(text).captured(1) + QStringLiteral(" signed the lease.");
        return test::ScriptedResponse::chatAnswer(request, answer.toStdString());
    });
    std::unique_ptr<AppDelegate> delegate;
    ASSERT_NO_FATAL_FAILURE(test::launchRedactingOverHome(home, server, delegate));
    BrainItemNew brain;
    ASSERT_NO_FATAL_FAILURE(test::fullTextBrainForTheChat(*delegate, home, QStringLiteral("Lettings"),
        { { QStringLiteral("Desmond Achterberg keys.txt"),
            QStringLiteral("Desmond Achterberg signed the lease for the flat on 3 May. Margaret Holloway holds the "
                           "keys to the flat; call her on +44 7700 900123 or write to m.holloway@example.org.\n") } },
        brain));
    chat::ViewModel& session = delegate->chatSession();
    if (!native) {
        session.onTapModelSettings({ test::openAIChatModel.provider, QStringLiteral("o1-mini") });
    }
    const std::size_t before = server.requests().size();
    ASSERT_NO_FATAL_FAILURE(askTheAgent(session, question));

    const std::vector<test::RecordedRequest> all = server.requests();
    bool choseInJson = false;
    QString summary;
    QString result;
    for (std::size_t i = before; i < all.size(); ++i) {
        const QString body = QString::fromUtf8(all[i].body);
        EXPECT_FALSE(body.contains(home.path())) << "a folder of this computer left: " << all[i].body.toStdString();
        for (const char* personal : { "Achterberg", "Holloway", "900123", "example.org" }) {
            EXPECT_FALSE(all[i].body.contains(personal)) << personal << " left in clear: " << all[i].body.toStdString();
        }
        choseInJson = choseInJson || body.contains(u"Generate JSON parameters for the BrainSearch tool"_qs);
        const QString last = test::lastMessageOf(all[i]);
        if (last.contains(u"Previous actions:"_qs)) {
            summary = last;
        }
        if (last.contains(u"Information gathered:"_qs)) {
            result = last;
        }
    }
    EXPECT_EQ(choseInJson, !native);
    // The next step hears which files the passages came from, by their names alone.
    EXPECT_TRUE(summary.contains(u"chunk(s) from file(s): PERSON_1 keys.txt."_qs)) << summary.toStdString();
    ASSERT_FALSE(result.isEmpty()) << "the search's passages never reached the model";
    // The program's words around the passage leave as written, the brain's name in them too; the query
    // the model wrote comes back to it with the question's placeholder.
    EXPECT_TRUE(result.contains(
        u"Result: Brain Search Results from 'lettings' for query: 'keys to the flat PERSON_1 leased'"_qs))
        << result.toStdString();
    EXPECT_TRUE(result.contains(u"Source: PERSON_1 keys.txt\n"_qs)) << result.toStdString();
    EXPECT_TRUE(result.contains(u"Content: PERSON_1 signed the lease"_qs)) << result.toStdString();
    EXPECT_TRUE(result.contains(u"PERSON_2 holds the keys"_qs)) << result.toStdString();

    const QString shown = session.messages().last().responseText;
    EXPECT_TRUE(shown.endsWith(u"Margaret Holloway holds the keys; Desmond Achterberg signed the lease."_qs))
        << shown.toStdString();
    EXPECT_FALSE(shown.contains(u"PERSON_"_qs)) << shown.toStdString();
}

/// A brain whose name the detector reads as a place or an address, and whether the model names it for the
/// search (by the name the user gave it) or leaves the search to the chat's brain.
struct NamedBrain
{
    const char* name;
    bool namedByModel;
};

void PrintTo(const NamedBrain& brain, std::ostream* out)
{
    *out << brain.name;
}

class AgentBrainSearchHeading : public ::testing::TestWithParam<NamedBrain>
{
};

// The brain's name in the tool's heading is the user's label in the program's sentence: it leaves as the
// search names it, not as a place or an address, while the question and the passages leave redacted.
TEST_P(AgentBrainSearchHeading, TheBrainsNameInTheResultsHeadingLeavesAsWritten)
{
    const NamedBrain brain = GetParam();
    QTemporaryDir home;
    test::ScriptedServer server;
    server.respond("POST", QStringLiteral("/v1/chat/completions"), [brain](const test::RecordedRequest& request) {
        if (isHelperStep(request)) {
            return test::plainHelperStepVerdict(request);
        }
        const nlohmann::json body = nlohmann::json::parse(request.body.toStdString(), nullptr, false);
        const QString text = QString::fromUtf8(request.body);
        if (text.contains(u"Current iteration: 1 of"_qs)) {
            static const QRegularExpression tenant(QStringLiteral("the flat (PERSON_\\d+) leased"));
            const std::string query
                = QString(u"keys to the flat "_qs + tenant.match(text).captured(1) + u" leased"_qs).toStdString();
            nlohmann::json search = { { "query", query }, { "queryType", "factual" } };
            if (brain.namedByModel) {
                search["brainName"] = brain.name;
            }
            return toolCall("BrainSearch", search);
        }
        if (body.is_object() && body.contains("tools")) {
            return test::ScriptedResponse::chatCompletion("The notes name the key holder.");
        }
        return test::ScriptedResponse::chatAnswer(request, "PERSON_1 signed the lease.");
    });
    std::unique_ptr<AppDelegate> delegate;
    ASSERT_NO_FATAL_FAILURE(test::launchRedactingOverHome(home, server, delegate));
    BrainItemNew made;
    ASSERT_NO_FATAL_FAILURE(test::fullTextBrainForTheChat(*delegate, home, QString::fromUtf8(brain.name),
        { { QStringLiteral("lease.txt"),
            QStringLiteral("Desmond Achterberg signed the lease for the flat on 3 May. Margaret Holloway holds the "
                           "keys to the flat.\n") } },
        made));
    chat::ViewModel& session = delegate->chatSession();
    const std::size_t before = server.requests().size();
    ASSERT_NO_FATAL_FAILURE(askTheAgent(session, question));

    const std::vector<test::RecordedRequest> all = server.requests();
    QString result;
    for (std::size_t i = before; i < all.size(); ++i) {
        for (const char* personal : { "Achterberg", "Holloway" }) {
            EXPECT_FALSE(all[i].body.contains(personal)) << personal << " left in clear: " << all[i].body.toStdString();
        }
        const QString last = test::lastMessageOf(all[i]);
        if (last.contains(u"Information gathered:"_qs)) {
            result = last;
        }
    }
    ASSERT_FALSE(result.isEmpty()) << "the search's passages never reached the model";
    EXPECT_TRUE(result.contains(u"Result: Brain Search Results from '"_qs + QString::fromUtf8(brain.name)
        + u"' for query: 'keys to the flat PERSON_1 leased'"_qs))
        << result.toStdString();
    EXPECT_TRUE(result.contains(u"Content: PERSON_1 signed the lease"_qs)) << result.toStdString();
    EXPECT_TRUE(session.messages().last().responseText.endsWith(u"Desmond Achterberg signed the lease."_qs))
        << session.messages().last().responseText.toStdString();
}

std::string caseName(const ::testing::TestParamInfo<NamedBrain>& info)
{
    static const char* const names[]
        = { "PlaceLikeNameNamedByTheModel", "PlaceNamedByTheModel", "AddressLikeNameOfTheChatsBrain" };
    return names[info.index];
}

INSTANTIATE_TEST_SUITE_P(Brains, AgentBrainSearchHeading,
    ::testing::Values(NamedBrain { "Notes of Margaret", true }, NamedBrain { "Galway trip", true },
        NamedBrain { "www.galwaytrip.ie", false }),
    caseName);

INSTANTIATE_TEST_SUITE_P(Roads, AgentBrainSearchRedaction, ::testing::Bool(),
    [](const ::testing::TestParamInfo<bool>& info) { return std::string(info.param ? "ToolCalling" : "Json"); });

} // namespace corvane::agent_brain_search_redaction_test
