#include "AgentTestSupport.h"

#include "agent/AgentHistoryManager.h"

#include <QSet>
#include <QUrl>

using namespace corvane;
using namespace corvane::agent;
using namespace Qt::StringLiterals;

namespace agent_agent_history_manager_test {

AgentTurn turn(const QString& asked, std::optional<QString> reply = std::nullopt)
{
    AgentTurn row;
    row.sendText = asked;
    row.responseText = std::move(reply);
    return row;
}

Document passage(const QString& text, const QString& source, std::optional<QString> title)
{
    Document document;
    document.content.page_content = text;
    document.content.metadata.source = source;
    document.content.metadata.context = std::move(title);
    return document;
}

} // namespace agent_agent_history_manager_test

using namespace agent_agent_history_manager_test;

TEST(AgentHistoryManager, MergeWritesAnswerPassagesAndFilesIntoTheLastTurnOnly)
{
    std::vector<AgentTurn> rows { turn(u"first"_s, u"old answer"_s), turn(u"second"_s, u"streamed"_s) };
    rows.back().isInteractingWithChatGPT = true;
    rows.back().contexts = { u"stale"_s };

    ReActAgentExecution execution;
    execution.finalAnswer = u"final"_s;
    QVariantMap artifacts;
    artifacts.insert(brainContextArtifact,
        QVariant::fromValue(DocumentList { passage(u"body"_s, u"/a.pdf"_s, u"Intro"_s), passage(u"x"_s, {}, {}) }));
    artifacts.insert(fileArtifactsArtifact, QVariantList { QUrl::fromLocalFile(u"/tmp/out.pdf"_s) });
    AgentHistoryManager::mergeAgentResponse(execution, rows, u"ignored"_s, artifacts);

    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].responseText, u"old answer"_s);
    EXPECT_EQ(rows[1].responseText, u"final"_s);
    EXPECT_EQ(rows[1].contexts, QStringList({ u"Title:Intro\n body\n\nSource: /a.pdf"_s, u" x"_s }));
    EXPECT_EQ(rows[1].fileArtifacts, QStringList { u"/tmp/out.pdf"_s });
    EXPECT_FALSE(rows[1].isInteractingWithChatGPT);
}

TEST(AgentHistoryManager, MergeWithoutAnswerOrWithStrangeArtifactsLeavesFieldsAlone)
{
    std::vector<AgentTurn> empty;
    AgentHistoryManager::mergeAgentResponse({}, empty, {}, std::nullopt);
    EXPECT_TRUE(empty.empty());

    std::vector<AgentTurn> rows { turn(u"q"_s, u"streamed"_s) };
    rows.back().isInteractingWithChatGPT = true;
    rows.back().contexts = { u"kept"_s };
    QVariantMap odd;
    odd.insert(brainContextArtifact, u"not documents"_s);
    odd.insert(fileArtifactsArtifact, QVariantList { u"/not/a/url"_s });
    AgentHistoryManager::mergeAgentResponse({}, rows, {}, odd);
    EXPECT_EQ(rows.back().responseText, u"streamed"_s);
    EXPECT_EQ(rows.back().contexts, QStringList { u"kept"_s });
    EXPECT_FALSE(rows.back().fileArtifacts.has_value());
    EXPECT_FALSE(rows.back().isInteractingWithChatGPT);
}

TEST(AgentHistoryManager, ThinkingBlocksAreRemovedPairwiseAndOpenTagsStay)
{
    struct Case
    {
        QString text;
        QString expected;
    };
    const Case cases[] {
        { u"<ThinkingJSON>{\"a\":1}</ThinkingJSON>\n\nThe answer."_s, u"The answer."_s },
        { u"<Thinking>one\ntwo</Thinking>mid<Thinking>x</Thinking>"_s, u"mid"_s },
        { u"<Thinking>mixed</ThinkingJSON> tail"_s, u"tail"_s },
        { u"<Thinking>never closed"_s, u"<Thinking>never closed"_s },
        { u"<Thinking>only</Thinking>"_s, QString() },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AgentHistoryManager::removeThinkingBlocks(c.text), c.expected) << c.text.toStdString();
    }
}

TEST(AgentHistoryManager, ConversationContextListsShortThreadsInFullAndLongOnesByTheirEnd)
{
    EXPECT_EQ(AgentHistoryManager::prepareConversationContext({}, u"now"_s), QString());

    const std::vector<AgentTurn> two { turn(u"a"_s, u"<Thinking>t</Thinking>ra"_s), turn(u"b"_s) };
    EXPECT_EQ(AgentHistoryManager::prepareConversationContext(two, u"now"_s),
        u"Previous conversation:\nUser: a\nAssistant: ra\n\nUser: b\n\nCurrent question: now"_s);

    std::vector<AgentTurn> five;
    for (int i = 1; i <= 5; ++i) {
        five.push_back(turn(u"q%1"_s.arg(i), QString(200, QChar(u'0' + i))));
    }
    EXPECT_EQ(AgentHistoryManager::prepareConversationContext(five, u"now"_s),
        u"\n\nRecent messages:\nUser: q4\nAssistant: "_s + QString(150, u'4') + u"\nUser: q5\nAssistant: "_s
            + QString(150, u'5') + u"\n\nCurrent question: now"_s);
}

TEST(AgentHistoryManager, SummaryNeedsElevenTurnsAndCollectsTopicWords)
{
    std::vector<AgentTurn> ten(10, turn(u"what is photosynthesis"_s));
    EXPECT_EQ(AgentHistoryManager::summarizeConversation(ten), QString());

    std::vector<AgentTurn> eleven(11, turn(u"hello there"_s));
    EXPECT_EQ(AgentHistoryManager::summarizeConversation(eleven),
        u"This is a continuation of an ongoing conversation with 11 previous messages."_s);

    eleven[0] = turn(u"Tell me about glacier melting rates, please"_s);
    eleven[1] = turn(u"Explain glacier ice"_s);
    const QString summary = AgentHistoryManager::summarizeConversation(eleven);
    ASSERT_TRUE(summary.startsWith(u"Previous conversation covered: "_s)) << summary.toStdString();
    const QStringList topics = summary.mid(31).split(u", "_s);
    EXPECT_EQ(QSet<QString>(topics.begin(), topics.end()), QSet<QString>({ u"glacier"_s, u"melting"_s }));
}

TEST(AgentHistoryManager, AgenticModeRule)
{
    struct Case
    {
        QString query;
        QString brain;
        bool workflow;
        bool expected;
    };
    const Case cases[] {
        { u"our findings"_s, u"work"_s, false, true },
        { QString(50, u'x'), u"work"_s, false, false },
        { QString(51, u'x'), u"work"_s, false, true },
        { u"please summarize this"_s, u"default"_s, false, false },
        { u"compare a and b"_s, u"work"_s, true, false },
        { u"WHY so"_s, u"work"_s, false, true },
        { u"hi"_s, u"work"_s, false, false },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AgentHistoryManager::shouldUseAgenticMode(c.query, c.brain, 0, c.workflow), c.expected)
            << c.query.toStdString();
    }
}

TEST(AgentHistoryManager, HistoryCostsUserPerceivedCharacters)
{
    // Four accented letters written as letter + combining mark are four characters, not eight.
    const QString accented = u"e\u0301e\u0301e\u0301e\u0301"_s;
    const std::vector<AgentTurn> turns { turn(accented, u"abc"_s) };
    EXPECT_EQ(AgentHistoryManager::prepareAgentHistory(turns, 1, nullptr).size(), 2u);
    EXPECT_TRUE(AgentHistoryManager::prepareAgentHistory(turns, 0, nullptr).empty());
}
