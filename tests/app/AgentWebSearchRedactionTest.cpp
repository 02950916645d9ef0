// What the agent's web search sends, in the program as main() composes it with redaction on: the
// search engine is asked with the question's placeholders, the results and the pages read from them
// reach the model with their people as placeholders, and the answer shown names them.
#include "redaction/RedactionSettings.h"
#include "testing/LaunchOverHome.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QUrl>

#include <nlohmann/json.hpp>

namespace corvane::agent_web_search_redaction_test {

using async_test::processEventsUntil;

using test::lastMessageOf;

/// A results page of the search engine with one result, the page at `page`.
test::ScriptedResponse resultsPage(const QString& page)
{
    const QByteArray link = "//127.0.0.1/l/?uddg=" + QUrl::toPercentEncoding(page);
    test::ScriptedResponse results;
    results.headers = { { "Content-Type", "text/html; charset=utf-8" } };
    results.body = "<html><body><div id=\"links\" class=\"results\"><div class=\"result results_links web-result\">"
                   "<div class=\"links_main result__body\"><h2 class=\"result__title\"><a class=\"result__a\" href=\""
        + link + "\">Harbour regatta results</a></h2><a class=\"result__snippet\" href=\"" + link
        + "\">Oriel Pemberton won the harbour regatta.</a></div></div></div></body></html>";
    return results;
}

TEST(AgentWebSearchRedaction, TheEngineGetsPlaceholdersAndTheResultsPeopleLeaveRedactedWhileTheAnswerNamesThem)
{
    QTemporaryDir home;
    test::ScriptedServer server;
    // The result's page is on a site of its own, as the engine's results are: the agent reads only
    // this computer's pages that the user named.
    test::ScriptedServer site(QStringLiteral("192.0.2.2"));
    // The address is known only once the second server exists, so it is taken first and copied
    // into the handler below, which then does not depend on this local variable.
    const QString page = site.url(QStringLiteral("/regatta.html")).toString();
    server.respond("GET", QStringLiteral("/html"), [page](const test::RecordedRequest&) { return resultsPage(page); });
    site.respond("GET", QStringLiteral("/regatta.html"), [](const test::RecordedRequest&) {
        test::ScriptedResponse r;
        r.headers = { { "Content-Type", "text/html; charset=utf-8" } };
        r.body = "<html><head><title>Regatta</title></head><body><article><h1>Harbour regatta</h1><p>Oriel "
                 "Pemberton won the harbour regatta this summer, and Tobias Wrenfield crewed the boat for her all "
                 "the way round the bay.</p></article></body></html>";
        return r;
    });
    server.respond("POST", QStringLiteral("/v1/chat/completions"), [](const test::RecordedRequest& request) {
        const nlohmann::json body = nlohmann::json::parse(request.body.toStdString(), nullptr, false);
        const bool tools = body.is_object() && body.contains("tools");
        const QString text = QString::fromUtf8(request.body);
        // The first round is told by its iteration mark and has to be tested before the plain
        // tools case below. The other way round the model would never ask for a search, and
        // neither the engine nor the page would be reached.
        if (tools && text.contains(u"Current iteration: 1 of"_qs)) {
            // The model searches for the question as it read it.
            static const QRegularExpression asked(QStringLiteral("Question: ([^\\n]+)"));
            // The query is cut from the last message and not from the raw body: in JSON a line end
            // is written as a backslash and an "n", which the pattern would run past. Whatever
            // stands in for the name there is what the engine is asked with.
            const std::string query = asked.match(lastMessageOf(request)).captured(1).toStdString();
            const nlohmann::json call = { { "id", "call_1" }, { "type", "function" },
                { "function",
                    { { "name", "WebSearch" }, { "arguments", nlohmann::json({ { "query", query } }).dump() } } } };
            const nlohmann::json reply = { { "choices",
                { { { "index", 0 }, { "finish_reason", "tool_calls" },
                    { "message",
                        { { "role", "assistant" }, { "content", nullptr }, { "tool_calls", { call } } } } } } } };
            return test::ScriptedResponse::json(QByteArray::fromStdString(reply.dump()));
        }
        // A later round that still offers tools gets plain words and no tool call, so the agent is
        // given no second search to run. The count of one search below depends on it.
        if (tools) {
            return test::ScriptedResponse::chatCompletion("The results answer it.");
        }
        // These words stand only in the page's text, not in the question or in the result's
        // snippet. A request that has them therefore shows that the page itself reached the model.
        if (text.contains(u"crewed the boat"_qs)) {
            static const QRegularExpression winner(QStringLiteral("(PERSON_\\d+) won the harbour regatta"));
            static const QRegularExpression crew(QStringLiteral("(PERSON_\\d+) crewed the boat"));
            // Both names must have arrived as placeholders for the patterns to capture anything. A
            // name left in clear gives an empty capture, and the answer would then begin with "
            // won; " and fail the check at the end.
            const QString answer = winner.match(text).captured(1) + QStringLiteral(" won; ")
                + crew.match(text).captured(1) + QStringLiteral(" crewed.");
            return test::ScriptedResponse::chatAnswer(request, answer.toStdString());
        }
        return test::plainHelperStepVerdict(request);
    });
    std::unique_ptr<AppDelegate> delegate;
    ASSERT_NO_FATAL_FAILURE(test::launchRedactingOverHome(home, server, delegate));
    chat::ViewModel& session = delegate->chatSession();
    QCoro::waitFor(session.send(
        { .text = QStringLiteral("Search the web: who crewed for Oriel Pemberton at the regatta?"), .agentic = true }));
    ASSERT_TRUE(processEventsUntil([&] {
        return !session.messages().isEmpty() && !session.hasActiveStreaming()
            && !session.messages().last().isInteractingWithChatGPT;
    }));

    const std::vector<test::RecordedRequest> searches = server.requestsTo("GET", QStringLiteral("/html"));
    ASSERT_EQ(searches.size(), 1u) << "the engine was never asked";
    // The percent signs are decoded first and the form's plus signs are turned into spaces after
    // that, so the words can be compared as they were typed.
    const QString searched = QUrl::fromPercentEncoding(searches.front().query.toUtf8()).replace(u'+', u' ');
    EXPECT_TRUE(searched.contains(u"PERSON_1"_qs)) << searched.toStdString();
    EXPECT_EQ(site.requestsTo("GET", QStringLiteral("/regatta.html")).size(), 1u) << "the result was never read";
    bool read = false;
    // One loop covers both receivers, because the engine and the model are played by the same
    // server: the engine's text is in the query, the model's is in the body.
    for (const test::RecordedRequest& request : server.requests()) {
        const QString everything = QUrl::fromPercentEncoding(request.query.toUtf8()) + QString::fromUtf8(request.body);
        read = read || everything.contains(u"crewed the boat"_qs);
        // The two names come from different places: Pemberton is already in the question, while
        // Wrenfield is found only in the page, so the second one checks what was fetched later.
        for (const QString& personal : { u"Pemberton"_qs, u"Wrenfield"_qs }) {
            EXPECT_FALSE(everything.contains(personal))
                << personal.toStdString() << " left in clear: " << everything.toStdString();
        }
    }
    // Without this check the loop above would also pass if the page had never been sent on, since
    // a missing page holds no names.
    EXPECT_TRUE(read) << "the model never read the page";
    const QString shown = session.messages().last().responseText;
    EXPECT_TRUE(shown.endsWith(u"Oriel Pemberton won; Tobias Wrenfield crewed."_qs)) << shown.toStdString();
    // The check above looks only at the end of the answer; this one refuses a placeholder left
    // anywhere in it.
    EXPECT_FALSE(shown.contains(u"PERSON_"_qs)) << shown.toStdString();
}

} // namespace corvane::agent_web_search_redaction_test
