// The program's own words in what the chat sends, in the program as main() composes it with redaction on: the note
// about the app in front of a question about it, and the names the user gave their brains, leave as written, so the
// model reads the note and the agent's brain tools find the brain the question names, while the people of the
// question and the brain's passages leave as placeholders.
#include "AgentScriptedSteps.h"
#include "store/Entities.h"
#include "store/ObjectStore.h"
#include "store/StoreStacks.h"
#include "testing/LaunchOverHome.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <nlohmann/json.hpp>

namespace corvane::program_words_leave_as_written_test {

using namespace Qt::StringLiterals;
using async_test::processEventsUntil;
using test::isHelperStep;
using test::toolCall;

/// Sends `question`, as the agent when `agentic`, and waits until the answer has come in whole.
void ask(chat::ViewModel& session, const QString& question, bool agentic)
{
    const qsizetype before = session.messages().size();
    QCoro::waitFor(session.send({ .text = question, .agentic = agentic }));
    ASSERT_TRUE(processEventsUntil([&] {
        return session.messages().size() > before && !session.hasActiveStreaming()
            && !session.messages().last().isInteractingWithChatGPT;
    }));
}

/// The program launched with redaction on against a server whose model answers every chat with `answer`.
void launchAnswering(
    const QTemporaryDir& home, test::ScriptedServer& server, const char* answer, std::unique_ptr<AppDelegate>& delegate)
{
    server.respond("POST", u"/v1/chat/completions"_s, [answer](const test::RecordedRequest& request) {
        if (isHelperStep(request)) {
            return test::plainHelperStepVerdict(request);
        }
        return test::ScriptedResponse::chatAnswer(request, answer);
    });
    test::launchRedactingOverHome(home, server, delegate);
}

/// Whether a request since `from` holds `expected`, none of them holding `hidden`.
::testing::AssertionResult sentSince(
    const test::ScriptedServer& server, std::size_t from, const QString& expected, const QString& hidden)
{
    bool found = false;
    const std::vector<test::RecordedRequest> all = server.requests();
    for (std::size_t i = from; i < all.size(); ++i) {
        const QString body = QString::fromUtf8(all[i].body);
        if (body.contains(hidden)) {
            return ::testing::AssertionFailure() << hidden.toStdString() << " left in " << body.toStdString();
        }
        found = found || body.contains(expected);
    }
    return found ? ::testing::AssertionSuccess()
                 : ::testing::AssertionFailure() << expected.toStdString() << " never left as written";
}

// A question about the app goes with the app's note in front of it: the note's feature names leave as the program
// wrote them, in the chat and for the agent, and the person the question names leaves as a placeholder.
TEST(ProgramWordsLeaveAsWritten, TheAppsNoteLeavesAsWrittenBesideTheUsersRedactedQuestion)
{
    QTemporaryDir home;
    test::ScriptedServer server;
    std::unique_ptr<AppDelegate> delegate;
    ASSERT_NO_FATAL_FAILURE(launchAnswering(home, server, "A brain stores knowledge.", delegate));
    chat::ViewModel& session = delegate->chatSession();
    for (const bool agentic : { false, true }) {
        SCOPED_TRACE(agentic ? "the agent" : "the chat");
        const std::size_t before = server.requests().size();
        ASSERT_NO_FATAL_FAILURE(
            ask(session, u"How does a brain differ from a chat, asks Marguerite Achterberg?"_s, agentic));
        EXPECT_TRUE(
            sentSince(server, before, u"Vadid Aduz is a plain AI chat; a brain chat answers"_s, u"Achterberg"_s));
    }
}

// The names the user gave a tone and a snippet, named in a question without saying what they are, leave as written
// beside the person the question names.
TEST(ProgramWordsLeaveAsWritten, TheUsersToneAndSnippetNamesLeaveAsWritten)
{
    QTemporaryDir home;
    test::ScriptedServer server;
    std::unique_ptr<AppDelegate> delegate;
    ASSERT_NO_FATAL_FAILURE(launchAnswering(home, server, "It suits.", delegate));
    {
        StoreContext& context = delegate->environment().stores->main().viewContext();
        ToneItem tone;
        tone.title = u"Grace Whitfield"_s;
        context.insert(tone);
        SnippetItem snippet;
        snippet.title = u"Bird Brain Digest"_s;
        snippet.instruction = u"Follow up politely"_s;
        context.insert(snippet);
        ASSERT_TRUE(context.save());
    }
    const std::size_t before = server.requests().size();
    ASSERT_NO_FATAL_FAILURE(ask(delegate->chatSession(),
        u"Is Grace Whitfield warmer than Bird Brain Digest for a note to Marguerite Achterberg?"_s, false));
    EXPECT_TRUE(sentSince(
        server, before, u"Is Grace Whitfield warmer than Bird Brain Digest for a note to PERSON_"_s, u"Achterberg"_s));
}

// A brain named like a place, asked about by its name in the agent: the question leaves with the name as the user
// gave it, the model names it for the brain's search, and the answer comes from the brain's passage.
TEST(ProgramWordsLeaveAsWritten, TheAgentFindsABrainByTheNameTheQuestionSays)
{
    QTemporaryDir home;
    test::ScriptedServer server;
    server.respond("POST", u"/v1/chat/completions"_s, [](const test::RecordedRequest& request) {
        if (isHelperStep(request)) {
            return test::plainHelperStepVerdict(request);
        }
        const nlohmann::json body = nlohmann::json::parse(request.body.toStdString(), nullptr, false);
        const QString text = QString::fromUtf8(request.body);
        if (text.contains(u"Current iteration: 1 of"_s)) {
            // The model names the brain as the question does.
            static const QRegularExpression named(u"pelican pouch code in ([^?]+)\\?"_s);
            return toolCall("BrainSearch",
                { { "query", "pelican pouch code" }, { "queryType", "factual" },
                    { "brainName", named.match(text).captured(1).toStdString() } });
        }
        if (body.is_object() && body.contains("tools")) {
            return test::ScriptedResponse::chatCompletion("The brain's notes hold the code.");
        }
        static const QRegularExpression code(u"pouch code is (\\w+)"_s);
        const QRegularExpressionMatch found = code.match(text);
        return test::ScriptedResponse::chatAnswer(request,
            found.hasMatch() ? "The code is " + found.captured(1).toStdString() + "."
                             : std::string("No brain was found."));
    });
    std::unique_ptr<AppDelegate> delegate;
    ASSERT_NO_FATAL_FAILURE(test::launchRedactingOverHome(home, server, delegate));
    BrainItemNew brain;
    ASSERT_NO_FATAL_FAILURE(test::fullTextBrainForTheChat(*delegate, home, u"Bird Brain"_s,
        { { u"pouches.txt"_s, u"The pelican pouch code is K7Q2, kept by Desmond Achterberg.\n"_s } }, brain));
    chat::ViewModel& session = delegate->chatSession();
    const std::size_t before = server.requests().size();
    ASSERT_NO_FATAL_FAILURE(ask(session, u"What is the pelican pouch code in Bird Brain?"_s, true));

    EXPECT_TRUE(sentSince(server, before, u"What is the pelican pouch code in Bird Brain?"_s, u"Achterberg"_s));
    EXPECT_TRUE(sentSince(server, before, u"Bird Brain"_s, u"PLACE_"_s));
    EXPECT_TRUE(sentSince(server, before, u"Bird Brain"_s, u"ORG_"_s));
    EXPECT_TRUE(session.messages().last().responseText.endsWith(u"The code is K7Q2."_s))
        << session.messages().last().responseText.toStdString();
}

} // namespace corvane::program_words_leave_as_written_test
