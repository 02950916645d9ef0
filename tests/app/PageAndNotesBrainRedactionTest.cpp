// What leaves of a brain built from a folder of notes and a web page the user added by its address,
// in the program as main() composes it with redaction on: a chat over it of two turns, then a
// workflow run from the chat whose last step keeps its answer as a note of the brain, then the chat
// that reads that note. Nobody and no contact leaves in clear, a passage leaves with its file's name
// and never its folders, and every answer shown names the right person.
#include "app/WorkflowWiring.h"
#include "brain/indexing/IndexingHub.h"
#include "chat/ChatThreadOps.h"
#include "chat/ChatThreads.h"
#include "redaction/RedactionSettings.h"
#include "store/ObjectStore.h"
#include "store/StoreStacks.h"
#include "testing/LaunchOverHome.h"
#include "testing/WorkflowSteps.h"
#include "workflow/WorkflowStorage.h"
#include "workflow/engine/AgentWorkflowManager.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <nlohmann/json.hpp>

namespace corvane::page_and_notes_brain_test {

using async_test::processEventsUntil;

/// What a question asks about, and how the texts the program sends say who it is.
struct Fact
{
    QString asked;
    /// Matches the one who it is (a placeholder or a name) as its first group.
    QString doer;
    /// The answer, `%1` for who it is.
    QString answer;
};

const QString name = QStringLiteral("((?:PERSON_\\d+)|(?:[A-Z][a-z]+ [A-Z][a-z]+))");
const Fact harbour { QStringLiteral("harbour office"), name + QStringLiteral(" runs the harbour office"),
    QStringLiteral("%1 runs the harbour office.") };
const Fact quince { QStringLiteral("quince"), name + QStringLiteral(" planted the quince hedge"),
    QStringLiteral("%1 planted the quince hedge.") };
const Fact moorings { QStringLiteral("moorings"), QStringLiteral("Ring ") + name + QStringLiteral(" about moorings"),
    QStringLiteral("Ring %1 about moorings.") };
/// The workflow's writing step: who to ring is who runs the harbour office.
const QString noteInstruction = QStringLiteral("Write one line on whom to ring about moorings.");

/// Who the request names for `fact`, as it names them; the last mention wins.
QString whoIn(const QString& body, const Fact& fact)
{
    QString who = QStringLiteral("nobody");
    for (const QRegularExpressionMatch& found : QRegularExpression(fact.doer).globalMatch(body)) {
        who = found.captured(1);
    }
    return who;
}

/// The page the user adds: one more person, with a phone and an e-mail.
const QByteArray page = "<html><head><title>Harbour office</title></head><body><h1>Harbour office</h1>"
                        "<p>Ingrid Solberg runs the harbour office. Call her on +44 20 7946 0321 or write to "
                        "ingrid.solberg@example.org about moorings and berths.</p></body></html>";

void serve(test::ScriptedServer& server)
{
    test::ScriptedResponse html;
    html.headers = { { "Content-Type", "text/html; charset=utf-8" } };
    html.body = page;
    server.respond("GET", QStringLiteral("/harbour.html"), [html](const test::RecordedRequest&) { return html; });
    server.respond("POST", QStringLiteral("/v1/chat/completions"), [](const test::RecordedRequest& request) {
        const nlohmann::json body = nlohmann::json::parse(request.body.toStdString(), nullptr, false);
        const bool streamed = body.is_object() && body.value("stream", false);
        const QString text = QString::fromUtf8(request.body);
        if (text.contains(noteInstruction)) {
            return test::ScriptedResponse::chatAnswer(request, moorings.answer.arg(whoIn(text, harbour)).toStdString());
        }
        if (!streamed) {
            return test::plainHelperStepVerdict(request);
        }
        const QString question = QString::fromStdString(body["messages"].back().dump());
        const QString tail = question.mid(question.lastIndexOf(u"who", -1, Qt::CaseInsensitive));
        for (const Fact* fact : { &harbour, &quince, &moorings }) {
            if (tail.contains(fact->asked)) {
                return test::ScriptedResponse::chatAnswer(request, fact->answer.arg(whoIn(text, *fact)).toStdString());
            }
        }
        return test::ScriptedResponse::chatAnswer(request, "No idea.");
    });
}

class PageAndNotesBrain : public ::testing::Test
{
protected:
    void SetUp() override
    {
        serve(server);
        ASSERT_NO_FATAL_FAILURE(test::launchRedactingOverHome(home, server, delegate));
        // A notes app's export: a folder of Markdown notes.
        ASSERT_NO_FATAL_FAILURE(test::fullTextBrainForTheChat(*delegate, home, QStringLiteral("Garden"),
            { { QStringLiteral("orchard.md"),
                  QStringLiteral("# Orchard\n\nMargaret Holloway planted the quince hedge along the north wall in "
                                 "March. Her number is 07700 900461.\n") },
                { QStringLiteral("pond.md"),
                    QStringLiteral("# Pond\n\nDesmond Achterberg mended the pond pump after the winter frost.\n") } },
            brain));
        BrainViewModel* brains = delegate->brains();
        const IndexingStartOutcome added = QCoro::waitFor(brains->webAdds().addWebAddresses(
            { server.url(QStringLiteral("/harbour.html")).toString() }, server.baseUrl().toString()));
        ASSERT_EQ(added.kind, IndexingStartOutcome::Kind::Started);
        ASSERT_TRUE(brains->lastReport.get().has_value());
        ASSERT_EQ(brains->lastReport.get()->indexed, 1);
        brain = *brains->selectedBrain.get();
        delegate->chatSession().updateChatViewModel(std::optional<BrainItemNew>(brain));
    }

    /// Asks `question` (through the workflows `names`) and returns what left the machine for it.
    std::vector<test::RecordedRequest> ask(const QString& question, const QStringList& names = {})
    {
        chat::ViewModel& session = delegate->chatSession();
        const qsizetype before = session.messages().size();
        const std::size_t sentBefore = server.requestsTo("POST", QStringLiteral("/v1/chat/completions")).size();
        QCoro::waitFor(session.send({ .text = question, .names = names }));
        EXPECT_TRUE(processEventsUntil([&] {
            return session.messages().size() > before && !session.hasActiveStreaming()
                && !session.messages().last().isInteractingWithChatGPT;
        }));
        EXPECT_FALSE(session.messages().last().responseError.has_value())
            << session.messages().last().responseError.value_or(QString()).toStdString();
        const std::vector<test::RecordedRequest> sent
            = server.requestsTo("POST", QStringLiteral("/v1/chat/completions"));
        return { sent.begin() + qsizetype(sentBefore), sent.end() };
    }

    QString shown() const { return delegate->chatSession().messages().last().responseText; }

    QTemporaryDir home;
    test::ScriptedServer server;
    std::unique_ptr<AppDelegate> delegate;
    BrainItemNew brain;
};

/// Nobody of the notes or the page, no contact and no local folder in any of `sent`; true when one
/// of them carries a passage's source by its file's name alone.
::testing::AssertionResult leftRedacted(const std::vector<test::RecordedRequest>& sent, const QTemporaryDir& home)
{
    if (sent.empty()) {
        return ::testing::AssertionFailure() << "nothing was asked";
    }
    for (const test::RecordedRequest& request : sent) {
        const QString body = QString::fromUtf8(request.body);
        for (const QString& value :
            { QStringLiteral("Holloway"), QStringLiteral("Achterberg"), QStringLiteral("Solberg"),
                QStringLiteral("0321"), QStringLiteral("900461"), QStringLiteral("ingrid.solberg@"), home.path() }) {
            if (body.contains(value)) {
                return ::testing::AssertionFailure()
                    << value.toStdString() << " left in clear: " << request.body.toStdString();
            }
        }
        static const QRegularExpression folderSource(QStringLiteral("Source: /"));
        if (body.contains(folderSource)) {
            return ::testing::AssertionFailure() << "a passage's folders left: " << request.body.toStdString();
        }
    }
    return ::testing::AssertionSuccess();
}

// Two turns over the page and the notes: each request names nobody in clear and no folder, and each
// answer shown names the person of its question.
TEST_F(PageAndNotesBrain, ATwoTurnChatOverAPageAndNotesSendsNobodyInClearAndNamesTheRightPeople)
{
    const std::vector<test::RecordedRequest> first = ask(QStringLiteral("Who runs the harbour office?"));
    EXPECT_TRUE(leftRedacted(first, home));
    EXPECT_EQ(shown().toStdString(), "Ingrid Solberg runs the harbour office.");
    const std::vector<test::RecordedRequest> second = ask(QStringLiteral("And who planted the quince hedge?"));
    EXPECT_TRUE(leftRedacted(second, home));
    EXPECT_EQ(shown().toStdString(), "Margaret Holloway planted the quince hedge.");
}

// A workflow run from the chat searches the brain, writes a line from what it found and keeps it as a
// note of the brain; the next chat finds the note. Its steps' requests and the next chat's leave
// redacted, and the answers name the right person.
TEST_F(PageAndNotesBrain, AWorkflowsNoteOfTheBrainIsReadByTheNextChatWithItsPersonRedactedAndNamedBack)
{
    Agent search = test::workflowStep(AgentTool::DuzevArizi, ActionType::searchBrain, 0);
    search.inputSource = AgentInputSource::initial;
    Agent write = test::workflowStep(AgentTool::ai, ActionType::process, 1);
    write.instructions = noteInstruction;
    Agent keep = test::workflowStep(AgentTool::DuzevArizi, ActionType::addToBrain, 2);
    keep.inputSource = AgentInputSource::previousAgent;
    Workflow workflow;
    workflow.id = QUuid::createUuid();
    workflow.name = QStringLiteral("Moorings note");
    workflow.agents = { search, write, keep };
    const WorkflowRunServices run = delegate->workflowWiring().workflowRunServices();
    ASSERT_TRUE(run.workflows);
    ASSERT_TRUE(run.workflows->createWorkflow(workflow).ok());

    IndexingHub& hub = *delegate->environment().indexing->hub;
    const auto notes = [&] {
        const Result<QList<BrainFiles>> rows = delegate->stores().main().viewContext().fetch<BrainFiles>();
        return rows.ok() ? std::count_if(rows->begin(), rows->end(),
                   [](const BrainFiles& row) {
                       return row.type == brainfile::typeNotes && row.isLoaded == brainfile::indexed;
                   })
                         : 0;
    };
    const std::vector<test::RecordedRequest> steps
        = ask(QStringLiteral("Who runs the harbour office?"), { workflow.name });
    EXPECT_TRUE(leftRedacted(steps, home));
    ASSERT_TRUE(processEventsUntil([&] { return !hub.isAcquired() && notes() == 1; })) << "the note was never indexed";

    const std::vector<test::RecordedRequest> next = ask(QStringLiteral("So who do I ring about moorings?"));
    EXPECT_TRUE(leftRedacted(next, home));
    EXPECT_EQ(shown().toStdString(), "Ring Ingrid Solberg about moorings.");
}

} // namespace corvane::page_and_notes_brain_test
