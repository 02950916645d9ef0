/*
 * Checks what can be done with a finished transcript: rewriting or translating it through the AI,
 * running a snippet, adding it to a brain, copying it and pasting it back. The actions reach the
 * outside through a set of callbacks, and a recorder supplies these, noting each request and
 * answering from fields a test can change. An action that succeeds replaces the transcript or sets
 * the saved notice; one that fails leaves the text alone and sets an error text. One action runs
 * at a time, and the coroutines need the event loop to finish.
 */
#include "audio/TranscriptActions.h"
#include "redaction/ProgramText.h"
#include "testing/AsyncTestSupport.h"

#include <QCoro/QCoroTimer>
#include <QElapsedTimer>

#include <gtest/gtest.h>

namespace corvane {
namespace {

using async_test::processEventsUntil;

QStringList texts(std::initializer_list<const char*> items)
{
    QStringList out;
    for (const char* item : items) {
        out << QString::fromUtf8(item);
    }
    return out;
}

/// Services that record what the actions asked and answer from a script; the AI's answer comes
/// after a turn of the event loop, as a real request's would.
struct Recorder
{
    struct Request
    {
        QString prompt;
        double temperature;
        int tokens;
    };
    // Holds the AI requests only; snippet runs are not recorded.
    std::vector<Request> requests;
    Result<QString> answer = QStringLiteral("rewritten");
    Result<QString> snippetAnswer = QStringLiteral("snipped");
    Result<QString> brainAnswer = QStringLiteral("/notes/n.md");
    // When false, the paste callback reports failure and records nothing.
    bool sourceWindowThere = true;
    QStringList copied;
    QStringList pasted;
    std::vector<std::tuple<QString, QString, QString>> added;

    // The callbacks capture this recorder by address and read its fields when called. A test can
    // therefore change an answer after the actions were built, but the recorder must stay in place
    // and outlive them.
    TranscriptActionServices services()
    {
        TranscriptActionServices out;
        out.complete = [this](QString prompt, double temperature, int tokens) -> QCoro::Task<Result<QString>> {
            // Recorded before the wait, so a test can count requests while the action is still
            // running.
            requests.push_back({ prompt, temperature, tokens });
            co_await QCoro::sleepFor(std::chrono::milliseconds(20));
            // A copy: the promise may move from what it is given.
            Result<QString> reply = answer;
            co_return reply;
        };
        out.snippets = [] {
            return QStringList { QStringLiteral("Tidy"), QStringLiteral("Shout") };
        };
        out.runSnippet = [this](QString, QString) -> QCoro::Task<Result<QString>> {
            Result<QString> reply = snippetAnswer;
            co_return reply;
        };
        // Two names differ in the case of their prefix, to show which of them the actions hide.
        out.brains = [] {
            return QStringList { QStringLiteral("Work"), QStringLiteral("xautoMail"), QStringLiteral("XAUTOkeep"),
                QStringLiteral("Home") };
        };
        out.addToBrain = [this](QString brain, QString text, QString source) -> QCoro::Task<Result<QString>> {
            added.emplace_back(brain, text, source);
            Result<QString> reply = brainAnswer;
            co_return reply;
        };
        out.copyText = [this](QString text) {
            copied << text;
        };
        // The result says whether the text reached its window, and it decides whether the actions
        // fall back to copying.
        out.pasteToSource = [this](QString text) -> QCoro::Task<bool> {
            if (sourceWindowThere) {
                pasted << text;
            }
            co_return sourceWindowThere;
        };
        return out;
    }
};

class TranscriptActionsTest : public ::testing::Test
{
protected:
    TranscriptActionsTest() { actions.setTranscription(QStringLiteral("T")); }

    // Runs the event loop until the task is done, then checks that the busy state was cleared,
    // whether the action worked, failed or was refused.
    void run(QCoro::Task<void> task)
    {
        QCoro::waitFor(std::move(task));
        ASSERT_FALSE(actions.processing());
    }

    // Has to be declared before the actions, which are built from its callbacks and are destroyed
    // first.
    Recorder recorder;
    // The second argument is the recording's title; it turns up again as the source of a brain
    // note.
    TranscriptActions actions { recorder.services(), QStringLiteral("Recording-1 Mar 2026 at 9_05") };
};

// A prompt is the instruction, a blank line, Input: with the transcript, a blank line and Output:.
// The transcript goes in untrimmed, so " a\n" gives "Input: a\n" followed by the blank line and
// the label. Smart write has no instruction, and its prompt starts with the blank line.
TEST_F(TranscriptActionsTest, PromptsAreTheInstructionAndTheInputBlock)
{
    struct Case
    {
        bool translate;
        const char* option;
        const char* transcript;
        const char* prompt;
    };
    const std::vector<Case> cases {
        { false, "Smart write", "t", "\n\nInput:t\n\nOutput:" },
        { false, "Summarize", "", "Summarize the following content, in the same language.\n\nInput:\n\nOutput:" },
        { false, "Expand", " a\n",
            "Expand the following content into a long professional content, in the same "
            "language.\n\nInput: a\n\n\nOutput:" },
        { true, "Chinese", "t", "Translate the following into Chinese\n\nInput:t\n\nOutput:" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        recorder.requests.clear();
        // Set again for each case, because the one before left "rewritten" as the transcript.
        actions.setTranscription(QString::fromUtf8(c.transcript));
        const QString option = QString::fromUtf8(c.option);
        run(c.translate ? actions.applyTranslate(option) : actions.applyConvert(option));
        ASSERT_EQ(recorder.requests.size(), 1u);
        const QString& prompt = recorder.requests[0].prompt;
        // The prompt carries marks that separate the program's text from the user's; they are
        // taken off before comparing.
        EXPECT_EQ(programText::unmarked(prompt), QString::fromUtf8(c.prompt));
        // Only the transcript is left for redaction; the instruction and its labels are the program's.
        const QString transcript = QString::fromUtf8(c.transcript);
        // Upper-casing just the user parts shows where the marks lie: "Input:t" has to become
        // "Input:T" while the instruction and "Output:" stay as they are.
        EXPECT_EQ(programText::unmarked(
                      programText::mapUserParts(prompt, [](const QString& part) { return part.toUpper(); })),
            QString::fromUtf8(c.prompt).replace(
                QStringLiteral("Input:") + transcript, QStringLiteral("Input:") + transcript.toUpper()));
        EXPECT_DOUBLE_EQ(recorder.requests[0].temperature, 0.2);
        EXPECT_EQ(recorder.requests[0].tokens, 2500);
        EXPECT_EQ(actions.transcription(), QStringLiteral("rewritten")) << actions.errorText().toStdString();
    }
    EXPECT_EQ(
        TranscriptActions::convertOptions().keys(), (texts({ "Expand", "Fix grammar", "Smart write", "Summarize" })));
    // The length stands in for the full instruction text: an edit that changes it has to be made
    // here as well.
    EXPECT_EQ(TranscriptActions::convertOptions().value(QStringLiteral("Fix grammar")).size(), 407);
    EXPECT_EQ(TranscriptActions::translateOptions().size(), 33);

    recorder.requests.clear();
    // A name that is not among the options sends no request, and the action still ends normally.
    run(actions.applyConvert(QStringLiteral("Poem")));
    run(actions.applyTranslate(QStringLiteral("Klingon")));
    EXPECT_TRUE(recorder.requests.empty());
}

TEST_F(TranscriptActionsTest, AFailedOrEmptyAnswerKeepsTheTranscriptAndSaysSo)
{
    // An error, an empty answer and one of white space alone are treated alike: none may replace
    // the transcript.
    const std::vector<Result<QString>> answers { AppError(QStringLiteral("ai"), 1, QStringLiteral("Backend Error")),
        QString(), QStringLiteral("  \n") };
    for (const Result<QString>& answer : answers) {
        recorder.answer = answer;
        run(actions.applyConvert(QStringLiteral("Summarize")));
        EXPECT_EQ(actions.transcription(), QStringLiteral("T"));
        EXPECT_FALSE(actions.errorText().isEmpty());
    }
    // Looks at the last answer of the loop, the blank one, whose message says that the text was
    // left unchanged.
    EXPECT_TRUE(actions.errorText().contains(QStringLiteral("unchanged")));
    recorder.answer = QStringLiteral("better");
    run(actions.applyConvert(QStringLiteral("Summarize")));
    // A later success clears the error of the earlier attempts.
    EXPECT_TRUE(actions.errorText().isEmpty());
}

TEST_F(TranscriptActionsTest, OneActionRunsAtATime)
{
    // The task runs as far as its first wait before it is returned, so the action is already busy
    // on the next line.
    QCoro::Task<void> first = actions.applyConvert(QStringLiteral("Summarize"));
    ASSERT_TRUE(actions.processing());
    // Both calls come while the first is waiting. They are dropped, not queued: one request is
    // made in all, and the final text is "rewritten" and not "snipped".
    QCoro::waitFor(actions.applyTranslate(QStringLiteral("French")));
    QCoro::waitFor(actions.applySnippet(QStringLiteral("Tidy")));
    QCoro::waitFor(std::move(first));
    EXPECT_EQ(recorder.requests.size(), 1u);
    EXPECT_EQ(actions.transcription(), QStringLiteral("rewritten"));
    EXPECT_FALSE(actions.processing());
}

TEST_F(TranscriptActionsTest, SnippetsReplaceOnlyWithText)
{
    // An empty snippet result is no error, unlike an empty AI answer: the transcript stays and
    // nothing is reported.
    recorder.snippetAnswer = QString();
    run(actions.applySnippet(QStringLiteral("Tidy")));
    EXPECT_EQ(actions.transcription(), QStringLiteral("T"));
    EXPECT_TRUE(actions.errorText().isEmpty());
    recorder.snippetAnswer = AppError(QStringLiteral("ai"), 1, QStringLiteral("Snippet failed"));
    run(actions.applySnippet(QStringLiteral("Tidy")));
    EXPECT_EQ(actions.transcription(), QStringLiteral("T"));
    // The service's own message is shown word for word.
    EXPECT_EQ(actions.errorText(), QStringLiteral("Snippet failed"));
    recorder.snippetAnswer = QStringLiteral("snipped");
    run(actions.applySnippet(QStringLiteral("Tidy")));
    EXPECT_EQ(actions.transcription(), QStringLiteral("snipped"));
}

TEST_F(TranscriptActionsTest, BrainAddsReportTheirOutcomeAndOfferNoProgramBrains)
{
    // The prefix is matched by case: xautoMail is left out, XAUTOkeep stays, and the order is
    // kept.
    EXPECT_EQ(actions.brainChoices(), (texts({ "Work", "XAUTOkeep", "Home" })));
    recorder.brainAnswer = AppError(QStringLiteral("brain"), 1, QStringLiteral("The brain is shared read-only"));
    run(actions.addToBrain(QStringLiteral("Work")));
    // A refused add must not show the saved notice.
    EXPECT_FALSE(actions.saved());
    EXPECT_EQ(actions.errorText(), QStringLiteral("The brain is shared read-only"));
    recorder.brainAnswer = QStringLiteral("/notes/n.md");
    run(actions.addToBrain(QStringLiteral("Home")));
    EXPECT_TRUE(actions.saved());
    // The refused add reached the service too, so the one for Home is the second entry.
    ASSERT_EQ(recorder.added.size(), 2u);
    EXPECT_EQ(recorder.added[1],
        std::make_tuple(QStringLiteral("Home"), QStringLiteral("T"), QStringLiteral("Recording-1 Mar 2026 at 9_05")));
}

TEST_F(TranscriptActionsTest, PasteGoesOnlyToItsSourceElseTheTranscriptIsCopied)
{
    run(actions.paste());
    EXPECT_EQ(recorder.pasted, texts({ "T" }));
    EXPECT_TRUE(recorder.copied.isEmpty());
    // With the window gone the second paste records nothing new, so pasted still holds one text;
    // the transcript is copied instead, and the error text says so.
    recorder.sourceWindowThere = false;
    run(actions.paste());
    EXPECT_EQ(recorder.pasted, texts({ "T" }));
    EXPECT_EQ(recorder.copied, texts({ "T" }));
    EXPECT_TRUE(actions.errorText().contains(QStringLiteral("copied")));
}

TEST_F(TranscriptActionsTest, TheNoticeGoesThreeSecondsAfterTheFirstCopy)
{
    QElapsedTimer clock;
    // Started before the copy, so the time measured is never shorter than the notice was shown.
    clock.start();
    actions.copy();
    EXPECT_EQ(recorder.copied, texts({ "T" }));
    ASSERT_TRUE(actions.saved());
    ASSERT_TRUE(processEventsUntil([&] { return clock.elapsed() >= 1000; }));
    // A second copy one second in, while the notice is still up, must not make it go early.
    actions.copy();
    // The limit below follows from the timer: 3000 ms less 5% is 2850, and 2800 leaves a little
    // room.
    ASSERT_TRUE(processEventsUntil([&] { return !actions.saved(); }));
    // Qt lets a coarse timer fire up to 5% early.
    EXPECT_GE(clock.elapsed(), 2800);
}

} // namespace
} // namespace corvane
