/*
 * Drives CommandRun directly and checks that work it has left behind can no longer touch its
 * observable fields. A test queues an answer with serveAnswer or holds a workflow at a gate,
 * starts the run, and turns the Qt event loop until an observable reaches a known state. Previews
 * are also gathered in the fixture's shown list, so a late write is noticed even if another one
 * replaces it afterwards.
 */
#include "PaletteTestSupport.h"

#include "palette/CommandRun.h"
#include "testing/TestGate.h"

#include <gtest/gtest.h>

namespace corvane::palette {
namespace {

using async_test::processEventsUntil;
using std::chrono::milliseconds;

/// A workflow held at the gate after its first agent spoke, then ending with `answer` or `failure`.
class HeldWorkflows : public PaletteWorkflows
{
public:
    corvane::test::TestGate gate;
    // Picks the ending: empty returns the answer, set returns this error. It is read after the
    // gate opens.
    std::optional<AppError> failure;
    bool ended = false;

    QCoro::Task<Result<QString>> run(QUuid, QString, QString, std::optional<QUuid>, ModelPreference, CancelToken,
        std::function<void(const QString&)> progress) override
    {
        progress(QStringLiteral("first agent"));
        auto waiting = gate.wait();
        co_await std::move(waiting);
        // The cancel token is an unnamed parameter and is not consulted, so this report comes even
        // when the caller has moved on.
        progress(QStringLiteral("late agent"));
        ended = true;
        if (failure) {
            co_return *failure;
        }
        co_return QStringLiteral("Late workflow answer");
    }
};

class CommandRunTest : public test::PaletteFixture, public ::testing::Test
{
public:
    CommandRun::Services runServices() { return CommandRun::Services { services().preview, &desk, nullptr, {} }; }

    static PaletteRun question(const QString& hint)
    {
        PaletteRun run;
        run.hint = hint;
        return run;
    }

    /// Every preview the run shows from now on.
    QStringList& watchPreviews(CommandRun& run)
    {
        // Subscribing is not expected to replay the current value: the first test subscribes while
        // text is already in the preview and still wants an empty list.
        run.previewText.subscribe(&run, [this](const QString& text) { shown << text; });
        return shown;
    }

    QStringList shown;
};

TEST_F(CommandRunTest, AStreamStoppedMidwayNeverWritesAgain)
{
    // When old-1 appears three pieces are still to come, about 120 ms at 40 ms each, so the cancel
    // lands in the middle of the answer.
    serveAnswer(
        { QStringLiteral("old-1 "), QStringLiteral("old-2 "), QStringLiteral("old-3 "), QStringLiteral("old-4 ") },
        milliseconds(40));
    // Slower than what is left of the first, so by its end every piece of that one was sent.
    serveAnswer(
        { QStringLiteral("new-1 "), QStringLiteral("new-2 "), QStringLiteral("new-3 "), QStringLiteral("new-4") },
        milliseconds(80));
    CommandRun run(runServices());
    run.stream(question(QStringLiteral("one")));
    ASSERT_TRUE(processEventsUntil([&] { return run.previewText.get().contains(u"old-1"); }));
    // Taken before the cancel, so the comparison at the end also covers what the cancel itself
    // does to the text.
    const QString stopped = run.previewText.get();
    run.cancel();
    EXPECT_FALSE(run.showLoader.get());
    EXPECT_FALSE(run.answerArriving.get());
    watchPreviews(run);

    CommandRun other(runServices());
    other.stream(question(QStringLiteral("two")));
    EXPECT_TRUE(other.showLoader.get());
    EXPECT_FALSE(other.answerOffered());
    ASSERT_TRUE(processEventsUntil([&] { return !other.answerArriving.get(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(other.previewText.get(), QStringLiteral("new-1 new-2 new-3 new-4"));
    EXPECT_TRUE(other.answerOffered());
    EXPECT_TRUE(shown.isEmpty()) << shown.join(u'|').toStdString();
    EXPECT_EQ(run.previewText.get(), stopped);
    EXPECT_FALSE(run.answerArriving.get());
    EXPECT_TRUE(run.statusText.get().isEmpty()) << run.statusText.get().toStdString();
}

TEST_F(CommandRunTest, AWorkflowOvertakenByAStreamLeavesNoTraceWhenItEndsLate)
{
    // The two endings would leave their traces in different places: an answer in the preview, a
    // failure in the status and answerFailed.
    for (const bool fails : { false, true }) {
        SCOPED_TRACE(fails ? "failing workflow" : "answering workflow");
        serveAnswer({ QStringLiteral("Streamed "), QStringLiteral("answer") });
        // Declared before run and so destroyed after it, since run is handed a plain pointer to
        // it.
        HeldWorkflows workflows;
        if (fails) {
            workflows.failure = AppError(QStringLiteral("Workflow"), 1, QStringLiteral("The agent gave up"));
        }
        CommandRun run(runServices());
        // shown belongs to the fixture and would otherwise carry the first round's previews into
        // the second.
        shown.clear();
        watchPreviews(run);
        run.workflow(&workflows, QUuid::createUuid(), QStringLiteral("input"), QStringLiteral("default"), std::nullopt,
            corvane::test::openAI());
        ASSERT_TRUE(processEventsUntil([&] { return run.previewText.get().contains(u"first agent"); }));
        run.clearAnswer();
        run.stream(question(QStringLiteral("instead")));
        ASSERT_TRUE(processEventsUntil([&] { return !run.answerArriving.get(); }));
        // Opened once the stream is complete, so no later piece can cover up what the workflow
        // writes.
        workflows.gate.open();
        ASSERT_TRUE(processEventsUntil([&] { return workflows.ended; }));
        // ended is set inside the coroutine before it returns; this pass gives its result time to
        // reach the run.
        QCoreApplication::processEvents();
        EXPECT_EQ(run.previewText.get(), QStringLiteral("Streamed answer"));
        // The match is case-sensitive and looks for the late progress text; the workflow's answer,
        // with its capital L, would fail the exact comparison above.
        EXPECT_FALSE(shown.join(u'|').contains(u"late")) << shown.join(u'|').toStdString();
        EXPECT_TRUE(run.statusText.get().isEmpty()) << run.statusText.get().toStdString();
        EXPECT_FALSE(run.answerFailed.get());
        EXPECT_TRUE(run.answerOffered());
    }
}

TEST_F(CommandRunTest, ABrainRunWhoseBrainIsGoneAsksNobodyAndOffersNothing)
{
    CommandRun run(runServices());
    PaletteRun asked = question(QStringLiteral("about my notes"));
    asked.brainName = QStringLiteral("Gone");
    asked.brainId = QUuid::createUuid();
    run.stream(std::move(asked));
    QCoreApplication::processEvents();
    EXPECT_EQ(run.statusText.get(), QStringLiteral("This brain no longer exists."));
    EXPECT_FALSE(run.showLoader.get());
    EXPECT_FALSE(run.answerArriving.get());
    EXPECT_FALSE(run.canFollowInChat.get());
    EXPECT_FALSE(run.answerOffered());
    // A missing brain must not turn into a question to the general chat, so no request at all may
    // have gone out.
    EXPECT_TRUE(server.requestsTo("POST", chatPath).empty());
}

} // namespace
} // namespace corvane::palette
