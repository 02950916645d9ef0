// What a brain's chat sends, and what it writes to disk, when a workflow run from the chat writes a
// line from the brain's notes back into the user's files: as a note of the brain, or as a file in a
// folder of the user's. In the program as main() composes it with redaction on, the requests carry
// nobody and no contact in clear and no folder of this computer; the note and the file written name
// the people and hold no placeholder, whichever turn of the conversation wrote them.
#include "app/WorkflowWiring.h"
#include "store/ObjectStore.h"
#include "store/StoreStacks.h"
#include "testing/LaunchOverHome.h"
#include "testing/WorkflowSteps.h"
#include "workflow/WorkflowStorage.h"
#include "workflow/engine/AgentWorkflowManager.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <nlohmann/json.hpp>

namespace corvane::written_back_note_test {

using async_test::processEventsUntil;

const QString chatPath = QStringLiteral("/v1/chat/completions");
/// The workflows' writing step.
const QString lineInstruction = QStringLiteral("Write one line for the file on who inspected the roof.");
/// A person, a firm or a contact as a request names it: a placeholder or the value itself.
const QString value = QStringLiteral("([A-Z]+_\\d+|[A-Z][a-z]+ [A-Z][a-z]+|[a-z.]+@[a-z.]+[a-z])");
const QRegularExpression passage(value + QStringLiteral(" of ") + value + QStringLiteral(" inspected the roof for ")
    + value + QStringLiteral("\\. Reach her at ") + value);
const QRegularExpression placeholder(QStringLiteral("\\b[A-Z]+_\\d+\\b"));

void serve(test::ScriptedServer& server)
{
    server.respond("POST", chatPath, [](const test::RecordedRequest& request) {
        const nlohmann::json body = nlohmann::json::parse(request.body.toStdString(), nullptr, false);
        const bool streamed = body.is_object() && body.value("stream", false);
        const QString text = QString::fromUtf8(request.body);
        QRegularExpressionMatch found;
        for (const QRegularExpressionMatch& match : passage.globalMatch(text)) {
            found = match;
        }
        if (text.contains(lineInstruction)) {
            // Who is who as the request named them, one of them twice and once with a possessive.
            return test::ScriptedResponse::chatAnswer(request,
                QStringLiteral("%1 of %2 inspected the roof; send %3's copy to %3 and to %4.")
                    .arg(found.captured(1), found.captured(2), found.captured(3), found.captured(4))
                    .toStdString());
        }
        if (!streamed) {
            return test::plainHelperStepVerdict(request);
        }
        return test::ScriptedResponse::chatAnswer(
            request, QStringLiteral("%1 inspected the roof.").arg(found.captured(1)).toStdString());
    });
}

class WrittenBackNote : public ::testing::Test
{
protected:
    void SetUp() override
    {
        serve(server);
        ASSERT_NO_FATAL_FAILURE(test::launchRedactingOverHome(home, server, delegate));
        ASSERT_NO_FATAL_FAILURE(test::fullTextBrainForTheChat(*delegate, home, QStringLiteral("Surveys"),
            { { QStringLiteral("roof.md"),
                QStringLiteral("# Roof\n\nMargaret Holloway of Brackenridge Surveyors inspected the roof for "
                               "Daniel Okafor. Reach her at margaret.holloway@example.org about the gutters.\n") } },
            brain));
    }

    /// A workflow of the user's that searches the brain, writes the line and keeps it by `keep`.
    Workflow keeping(const QString& name, Agent keep)
    {
        Agent search = test::workflowStep(AgentTool::DuzevArizi, ActionType::searchBrain, 0);
        search.inputSource = AgentInputSource::initial;
        Agent write = test::workflowStep(AgentTool::ai, ActionType::process, 1);
        write.instructions = lineInstruction;
        keep.order = 2;
        Workflow workflow;
        workflow.id = QUuid::createUuid();
        workflow.name = name;
        workflow.agents = { search, write, keep };
        const WorkflowRunServices run = delegate->workflowWiring().workflowRunServices();
        EXPECT_TRUE(run.workflows && run.workflows->createWorkflow(workflow).ok());
        return workflow;
    }

    /// Asks `question` in the brain's chat (through the workflows `names`) and returns what left the
    /// machine for it.
    std::vector<test::RecordedRequest> ask(const QString& question, const QStringList& names = {})
    {
        chat::ViewModel& session = delegate->chatSession();
        const qsizetype before = session.messages().size();
        const std::size_t sentBefore = server.requestsTo("POST", chatPath).size();
        QCoro::waitFor(session.send({ .text = question, .names = names }));
        EXPECT_TRUE(processEventsUntil([&] {
            return session.messages().size() > before && !session.hasActiveStreaming()
                && !session.messages().last().isInteractingWithChatGPT;
        }));
        EXPECT_FALSE(session.messages().last().responseError.has_value())
            << session.messages().last().responseError.value_or(QString()).toStdString();
        const std::vector<test::RecordedRequest> sent = server.requestsTo("POST", chatPath);
        return { sent.begin() + qsizetype(sentBefore), sent.end() };
    }

    /// The texts of the files in `folder`.
    static QStringList writtenIn(const QString& folder)
    {
        QStringList texts;
        for (const QFileInfo& entry : QDir(folder).entryInfoList(QDir::Files)) {
            QFile file(entry.filePath());
            if (file.open(QIODevice::ReadOnly)) {
                texts << QString::fromUtf8(file.readAll());
            }
        }
        return texts;
    }

    /// The notes the brain holds, as their files on disk hold them, once they are indexed.
    QStringList indexedNotes() const
    {
        QStringList texts;
        const Result<QList<BrainFiles>> rows = delegate->stores().main().viewContext().fetch<BrainFiles>();
        for (const BrainFiles& row : rows.ok() ? *rows : QList<BrainFiles>()) {
            if (row.type == brainfile::typeNotes && row.isLoaded == brainfile::indexed && row.path) {
                QFile file(*row.path);
                texts << (file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString());
            }
        }
        return texts;
    }

    QTemporaryDir home;
    test::ScriptedServer server;
    std::unique_ptr<AppDelegate> delegate;
    BrainItemNew brain;
};

const QString restoredLine = QStringLiteral("Margaret Holloway of Brackenridge Surveyors inspected the roof; send "
                                            "Daniel Okafor's copy to Daniel Okafor and to "
                                            "margaret.holloway@example.org.");

/// Nobody of the note, no firm, no contact and no folder of this computer in any of `sent`, and the
/// writing step's request among them.
::testing::AssertionResult leftRedacted(const std::vector<test::RecordedRequest>& sent, const QTemporaryDir& home)
{
    bool wrote = false;
    for (const test::RecordedRequest& request : sent) {
        const QString body = QString::fromUtf8(request.body);
        wrote = wrote || body.contains(lineInstruction);
        for (const QString& personal : { QStringLiteral("Holloway"), QStringLiteral("Okafor"),
                 QStringLiteral("Brackenridge"), QStringLiteral("@example.org"), home.path() }) {
            if (body.contains(personal)) {
                return ::testing::AssertionFailure()
                    << personal.toStdString() << " left in clear: " << request.body.toStdString();
            }
        }
    }
    if (!wrote) {
        return ::testing::AssertionFailure() << "the writing step asked nothing";
    }
    return ::testing::AssertionSuccess();
}

/// How the last of `sent` carrying the note's passage names its inspector.
QString inspectorIn(const std::vector<test::RecordedRequest>& sent)
{
    QString who;
    for (const test::RecordedRequest& request : sent) {
        for (const QRegularExpressionMatch& match : passage.globalMatch(QString::fromUtf8(request.body))) {
            who = match.captured(1);
        }
    }
    return who;
}

// The second turn of a chat runs a workflow that keeps its line as a note of the brain: the note on
// disk names the people of the first turn's numbering, and no placeholder.
TEST_F(WrittenBackNote, AWorkflowsNoteOfTheBrainIsWrittenWithTheNamesAndNoPlaceholder)
{
    const std::vector<test::RecordedRequest> first = ask(QStringLiteral("Who inspected the roof?"));
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(
        delegate->chatSession().messages().last().responseText.toStdString(), "Margaret Holloway inspected the roof.");

    const Workflow workflow
        = keeping(QStringLiteral("Roof note"), test::workflowStep(AgentTool::DuzevArizi, ActionType::addToBrain, 2));
    const std::vector<test::RecordedRequest> second = ask(QStringLiteral("Note who did the roof."), { workflow.name });
    EXPECT_TRUE(leftRedacted(second, home));
    EXPECT_FALSE(inspectorIn(first).isEmpty());
    EXPECT_EQ(inspectorIn(second), inspectorIn(first)) << "the turns number the people apart";

    QStringList written;
    ASSERT_TRUE(processEventsUntil([&] {
        written = indexedNotes();
        return !written.isEmpty();
    })) << "no note was indexed";
    ASSERT_EQ(written.size(), 1);
    EXPECT_TRUE(written.first().contains(restoredLine)) << written.first().toStdString();
    EXPECT_FALSE(written.first().contains(placeholder)) << written.first().toStdString();
}

// A workflow that writes its line into a folder of the user's: the file holds the names, and the
// request that wrote it carries neither them nor the folder.
TEST_F(WrittenBackNote, AWorkflowsFileInTheUsersFolderIsWrittenWithTheNamesAndNoPlaceholder)
{
    const QString letters = home.filePath(QStringLiteral("Letters"));
    ASSERT_TRUE(QDir().mkpath(letters));
    const Workflow workflow = keeping(QStringLiteral("Roof letter"),
        test::workflowStep(
            AgentTool::fileSystem, ActionType::write, 2, { { QStringLiteral("path"), JSONValue::string(letters) } }));
    const std::vector<test::RecordedRequest> sent = ask(QStringLiteral("Write up the roof."), { workflow.name });
    EXPECT_TRUE(leftRedacted(sent, home));

    const QStringList written = writtenIn(letters);
    ASSERT_EQ(written.size(), 1);
    EXPECT_EQ(written.first().trimmed(), restoredLine);
    EXPECT_FALSE(delegate->chatSession().messages().last().responseText.contains(placeholder))
        << delegate->chatSession().messages().last().responseText.toStdString();
}

} // namespace corvane::written_back_note_test
