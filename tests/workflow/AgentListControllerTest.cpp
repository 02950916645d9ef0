/*
 * Drives an agent list controller against a recording store, then checks catalogue parsing, path
 * matching and library loading from a scripted HTTP server. The fixture's list passes each edit on
 * to the store, which notes the request before answering, so a test can compare what was asked
 * with what the list shows afterwards. One switch on the store turns later requests into failures,
 * which is how the rollback rules are tested. The library tests need no controller: they feed raw
 * JSON to the reader, or queue replies on the server and look at which catalogue wins.
 */
#include "workflow/builder/AgentListController.h"
#include "workflow/builder/WorkflowBrainDirectory.h"
#include "workflow/builder/WorkflowLibraryCatalogue.h"

#include "WorkflowTestSupport.h"
#include "foundation/HttpClient.h"
#include "testing/AsyncTestSupport.h"
#include "testing/ScriptedServer.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::workflow_test;
using async_test::awaitResult;

namespace workflow_agent_list_controller_test {

/// Records what the list asks of its store and answers with the failure set for it, if any.
class ScriptedAgentStore final : public AgentListStore
{
public:
    QCoro::Task<Result<void>> addAgent(Agent agent, QUuid) override
    {
        // The request is recorded before the outcome is decided, so refused calls are recorded as
        // well.
        added.append(agent);
        co_return outcome();
    }
    QCoro::Task<Result<void>> updateAgent(Agent agent, QUuid) override
    {
        updated.append(agent);
        co_return outcome();
    }
    QCoro::Task<Result<void>> removeAgent(QUuid agentId, QUuid) override
    {
        removed.append(agentId);
        co_return outcome();
    }
    QCoro::Task<Result<void>> updateOrder(QList<Agent> agents, QUuid) override
    {
        orders.append(agents);
        co_return outcome();
    }

    // Reads the switch at the time of the call, so a test can prepare a good list first and make
    // only the later operations fail.
    Result<void> outcome() const
    {
        if (failing) {
            return AppError(QStringLiteral("WorkflowStorage"), 500, QStringLiteral("disk full"));
        }
        return {};
    }

    bool failing = false;
    QList<Agent> added;
    QList<Agent> updated;
    QList<QUuid> removed;
    // One entry per call, holding the whole list as it was handed over, so both the sequence and
    // the number of writes can be checked.
    QList<QList<Agent>> orders;
};

// Reduces a list to its names, so that a comparison covers the sequence and leaves ids and order
// numbers out.
QStringList names(const QList<Agent>& agents)
{
    QStringList out;
    for (const Agent& a : agents) {
        out.append(a.name);
    }
    return out;
}

class AgentListControllerTest : public ::testing::Test
{
protected:
    // Must stay above the list: members are built in declaration order and destroyed in reverse,
    // and the list calls this store in every test.
    ScriptedAgentStore store;
    // Given out of order on purpose. The orders are c = 2, a = none and b = 1, and the list shows
    // a, b, c, so an agent without an order sorts to the front.
    AgentListController list { makeWorkflow(QStringLiteral("Flow"),
                                   { makeAgent(QStringLiteral("c"), 2), makeAgent(QStringLiteral("a"), std::nullopt),
                                       makeAgent(QStringLiteral("b"), 1) }),
        store };
};

} // namespace workflow_agent_list_controller_test

using namespace workflow_agent_list_controller_test;

TEST_F(AgentListControllerTest, ShowsAgentsByOrderAndNumbersNewOnesAfterTheHighest)
{
    EXPECT_EQ(names(list.agents()), QStringList({ QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c") }));
    const QUuid key = list.refreshKey();
    ASSERT_TRUE(awaitResult(list.addAgent()).ok());
    ASSERT_EQ(store.added.size(), 1);
    // The highest order in use is 2, so the new agent gets 3; the missing order of "a" does not
    // disturb the count.
    EXPECT_EQ(store.added[0].order, 3);
    EXPECT_EQ(store.added[0].inputSource, AgentInputSource::previousAgent);
    EXPECT_EQ(store.added[0].sourcesSelected, QStringList());
    EXPECT_EQ(list.agents().last().name, u"New Agent");
    EXPECT_NE(list.refreshKey(), key);

    // Row 1 is "b". Afterwards three agents remain with the orders none, 2 and 3, so numbering by
    // list size would give 3 a second time, while highest plus one gives 4.
    ASSERT_TRUE(awaitResult(list.deleteAgent(list.agents()[1].id)).ok());
    ASSERT_TRUE(awaitResult(list.addAgent()).ok());
    EXPECT_EQ(store.added[1].order, 4) << "a deletion must not make the next order one in use";

    // Shares the fixture's store, so its addition is the third one recorded and sits at index 2.
    AgentListController empty(makeWorkflow(QStringLiteral("Empty"), {}), store);
    ASSERT_TRUE(awaitResult(empty.addAgent()).ok());
    EXPECT_EQ(store.added[2].order, 0);
    // With nobody before it, a first agent takes the initial input instead of the previous agent's
    // output.
    EXPECT_EQ(store.added[2].inputSource, AgentInputSource::initial);
}

TEST_F(AgentListControllerTest, AFailedOperationLeavesTheListAsItWasAndSaysSo)
{
    QSignalSpy failures(&list, &AgentListController::failed);
    const QList<Agent> before = list.agents();
    // Opens the editor while the store still works; the failed save below has to leave it open.
    list.toggleExpand(before[0].id);
    store.failing = true;

    EXPECT_FALSE(awaitResult(list.addAgent()).ok());
    EXPECT_EQ(list.agents(), before);

    Agent edited = before[0];
    edited.name = QStringLiteral("renamed");
    EXPECT_FALSE(awaitResult(list.saveAgent(edited)).ok());
    EXPECT_EQ(list.agents(), before);
    EXPECT_EQ(list.expandedAgentId(), before[0].id) << "the editor stays open with what was typed";

    EXPECT_FALSE(awaitResult(list.deleteAgent(before[1].id)).ok());
    EXPECT_EQ(list.agents(), before) << "a failed delete keeps the row";

    // The target counts rows before the move, so 3 means behind the last of three rows.
    EXPECT_FALSE(awaitResult(list.move({ 0 }, 3)).ok());
    EXPECT_EQ(names(list.agents()), names(before)) << "a failed move restores the order";
    // One signal for each of the four refused operations: add, save, delete and move.
    EXPECT_EQ(failures.count(), 4);
}

TEST_F(AgentListControllerTest, MovesRenumberEveryAgentAndSaveReplacesByIdOrAppends)
{
    // Taking row 0 to position 3 turns a, b, c into b, c, a.
    ASSERT_TRUE(awaitResult(list.move({ 0 }, 3)).ok());
    EXPECT_EQ(names(list.agents()), QStringList({ QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("a") }));
    ASSERT_EQ(store.orders.size(), 1);
    for (int i = 0; i < 3; ++i) {
        // Orders become the row positions 0, 1, 2, which also gives "a" the number it lacked at
        // the start.
        EXPECT_EQ(list.agents()[i].order, i);
        EXPECT_EQ(store.orders[0][i].id, list.agents()[i].id);
    }
    ASSERT_TRUE(awaitResult(list.move({ 2 }, 0)).ok());
    EXPECT_EQ(names(list.agents()), QStringList({ QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c") }));

    Agent edited = list.agents()[1];
    edited.name = QStringLiteral("B!");
    list.toggleExpand(edited.id);
    ASSERT_TRUE(awaitResult(list.saveAgent(edited)).ok());
    EXPECT_EQ(list.agents()[1].name, u"B!");
    EXPECT_FALSE(list.expandedAgentId().has_value()) << "a save closes the editor";
    Agent stranger = makeAgent(QStringLiteral("stranger"), 9);
    // No row has this id, so the save adds the agent at the end instead of failing.
    ASSERT_TRUE(awaitResult(list.saveAgent(stranger)).ok());
    EXPECT_EQ(list.agents().last().name, u"stranger");
}

TEST_F(AgentListControllerTest, AnOpenEditorsDraftOutlivesRefreshesUntilItIsSavedOrClosed)
{
    const Agent first = list.agents()[0];
    list.toggleExpand(first.id);
    AgentEditorState typed = AgentEditorState::load(first, QString());
    typed.name = QStringLiteral("typed but not saved");
    list.keepDraft(typed);

    ASSERT_TRUE(awaitResult(list.addAgent()).ok());
    // The addition made four rows, so this puts the new one on top and shifts the edited agent
    // down. The draft is still found because it is looked up by agent id, not by row.
    ASSERT_TRUE(awaitResult(list.move({ 3 }, 0)).ok());
    ASSERT_TRUE(list.draft(first.id).has_value());
    EXPECT_EQ(list.draft(first.id)->name, u"typed but not saved");
    EXPECT_EQ(list.expandedAgentId(), first.id);

    list.collapse();
    EXPECT_FALSE(list.draft(first.id).has_value());
}

TEST(WorkflowLibraryTest, ReadsOnlyWholeCataloguesAndFiltersByNameThenDescription)
{
    const QByteArray catalogue = R"([
        {"name": "Summarize Brain Files", "desc": "Reads files", "agents": []},
        {"name": "Daily digest", "desc": "Collects what the brain learned", "agents": [
            {"name": "a", "description": "", "instructions": "", "inputSource": "initial", "tool": "AI",
             "order": 0, "actions": []}]},
        {"name": "Other", "desc": "Nothing here", "agents": []}
    ])";
    auto read = readWorkflowLibrary(catalogue);
    ASSERT_TRUE(read.ok()) << read.error().describe().toStdString();
    ASSERT_EQ(read->size(), 3);
    EXPECT_EQ((*read)[1].agentCount, 1);
    EXPECT_EQ(filterWorkflowLibrary(*read, QString()).size(), 3);
    // The search ignores case: "BRAIN" meets the name of the first entry and the description of
    // the second, while "Other" has it in neither.
    const auto found = filterWorkflowLibrary(*read, QStringLiteral("BRAIN"));
    ASSERT_EQ(found.size(), 2);
    EXPECT_EQ(found[0].name, u"Summarize Brain Files");
    EXPECT_EQ(found[1].name, u"Daily digest");
    EXPECT_TRUE(filterWorkflowLibrary(*read, QStringLiteral(" ")).size() == 3) << "every description has a space";

    // One incomplete entry makes the whole catalogue fail; it is not skipped.
    EXPECT_FALSE(readWorkflowLibrary(R"([{"name": "x", "agents": []}])").ok()) << "an entry without desc";
    EXPECT_FALSE(readWorkflowLibrary("<html>500</html>").ok());
    EXPECT_TRUE(readWorkflowLibrary("[]").ok());

    for (const auto& [count, expected] : { std::pair { 0, "0 agents" }, { 1, "1 agent" }, { 2, "2 agents" } }) {
        EXPECT_EQ(agentCountText(count), QString::fromUtf8(expected));
    }
}

TEST(WorkflowBrainDirectoryTest, FileSearchMatchesLiterallyIgnoringCaseAndAccents)
{
    const QStringList paths = { QStringLiteral("/brains/Résumé.pdf"), QStringLiteral("/brains/100% done.md"),
        QStringLiteral("/brains/plan.md") };
    EXPECT_EQ(matchingPaths(paths, QStringLiteral("RESUME"), 10), QStringList({ paths[0] }));
    // The percent sign is an ordinary character here. Read as a wildcard it would match all three
    // paths.
    EXPECT_EQ(matchingPaths(paths, QStringLiteral("%"), 10), QStringList({ paths[1] }));
    // Two paths end in .md; the limit of 1 keeps the earlier one in list order.
    EXPECT_EQ(matchingPaths(paths, QStringLiteral(".md"), 1), QStringList({ paths[1] }));
}

TEST(WorkflowLibraryTest, TheHostsListIsUsedOnlyFromAWholeSuccessfulReply)
{
    test::ScriptedServer server;
    auto http = std::make_shared<HttpClient>();
    WorkflowLibrarySource source;
    source.host = server.baseUrl();
    // The fallback catalogue. Its entry has a different name from the remote one, so the result
    // shows which source was used.
    source.shipped = R"([{"name": "Shipped", "desc": "", "agents": []}])";
    const QByteArray remote = R"([{"name": "Remote", "desc": "", "agents": []}])";
    struct Case
    {
        const char* name;
        test::ScriptedResponse reply;
        // The largest reply accepted, in bytes. The case with 8 sends the same valid body as the
        // first, so size alone decides it.
        qint64 cap;
        const char* shown;
    };
    const Case cases[] = {
        { "a catalogue", { 200, {}, remote }, 4096, "Remote" },
        { "an error status with a catalogue body", { 503, {}, remote }, 4096, "Shipped" },
        { "a reply beyond the cap", { 200, {}, remote }, 8, "Shipped" },
        { "not a catalogue", { 200, {}, "{\"name\": 1}" }, 4096, "Shipped" },
    };
    // The server answers in the order scripted, the last answer for good.
    for (const Case& c : cases) {
        server.on("GET", QStringLiteral("/WF-library.json"), c.reply);
    }
    // Queued before the loads start, so that the fourth case's answer is not the last one; the
    // load after the loop receives this.
    server.on("GET", QStringLiteral("/WF-library.json"), { 200, {}, "[]" });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        source.maxBytes = c.cap;
        auto loaded = awaitResult(loadWorkflowLibrary(http, source));
        // Loading succeeds even when the host's reply is unusable, because the shipped catalogue
        // stands in for it.
        ASSERT_TRUE(loaded.ok());
        ASSERT_EQ(loaded->size(), 1);
        EXPECT_EQ(loaded->first().name, QString::fromUtf8(c.shown));
    }
    source.maxBytes = 4096;
    auto empty = awaitResult(loadWorkflowLibrary(http, source));
    ASSERT_TRUE(empty.ok());
    EXPECT_TRUE(empty->isEmpty()) << "an empty catalogue is the host's answer, not a failure";

    std::set<QString> randoms;
    for (const auto& request : server.requests()) {
        randoms.insert(request.query);
    }
    // Asks for more than one distinct query, not for all to differ, so a chance repeat does not
    // fail the test.
    EXPECT_GT(randoms.size(), 1u) << "each load asks with a new random value";

    // A host that is not a web address also ends in the shipped catalogue.
    source.host = QUrl(QStringLiteral("file:///etc"));
    auto local = awaitResult(loadWorkflowLibrary(http, source));
    ASSERT_TRUE(local.ok());
    EXPECT_EQ(local->first().name, u"Shipped");
}
