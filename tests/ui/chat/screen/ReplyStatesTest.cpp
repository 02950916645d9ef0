/*
 * Runs the whole chat screen against a scripted server and checks what a turn shows when its reply
 * fails, is stopped or cannot start, then the composer's height and the brain-file banner. A reply
 * test scripts the server's responses first, sends a message without waiting for it, and pumps
 * events until the row reaches the expected state. onlyRow(), shownStatus() and bodyText() read
 * that state from the widgets, while the view model and render model give the data behind it.
 * Failures and stops each run one test body over a small table of cases.
 */
#include "chat/screen/ChatScreenTestSupport.h"
#include "foundation/Tasks.h"
#include "testing/TestGate.h"
#include "testing/ViewChecks.h"
#include "ui/chat/render/ChatBrainErrorView.h"
#include "ui/chat/render/MessageListView.h"
#include "ui/chat/render/MessageRowView.h"
#include "ui/chat/render/RenderCommon.h"
#include "ui/chat/render/ReplyStatusView.h"
#include "ui/chat/screen/ChatEmptyLumenoView.h"
#include "ui/chat/screen/ChatGPTContentView.h"
#include "ui/chat/screen/ChatMessageLumenoView.h"

#include <QDir>
#include <QPlainTextEdit>
#include <QPushButton>

#include <QCoro/QCoroTimer>

namespace corvane::ui::reply_states_test {

using async_test::processEventsUntil;
using chat::test::ChatScreenFixture;
using corvane::test::ScriptedChunk;
using corvane::test::ScriptedResponse;
using corvane::test::sseChunk;
using corvane::test::sseDone;

namespace reply_states_detail {
// The path under which replies are scripted and incoming requests are looked up.
const QString completions = QStringLiteral("/v1/chat/completions");

void shootScreen(QWidget& widget, const QString& name)
{
    const QString dir = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("screen-artifacts"));
    QDir().mkpath(dir);
    corvane::test::view_checks::checkedShot(&widget, QDir(dir).filePath(name));
}

// Each piece becomes one event, and the end marker follows as the last. { "A complete ", "answer."
// } gives three chunks and the reply "A complete answer.".
ScriptedResponse streamOf(std::vector<const char*> pieces)
{
    std::vector<QByteArray> chunks;
    for (const char* piece : pieces) {
        chunks.push_back(sseChunk(piece));
    }
    chunks.push_back(sseDone());
    ScriptedResponse response = ScriptedResponse::eventStream(std::move(chunks));
    response.headers.push_back({ "Content-Type", "text/event-stream" });
    return response;
}

/// Everything the reply body of a row shows, as plain text.
QString bodyText(MessageRowView* row)
{
    QString text;
    if (QWidget* body = row->findChild<QWidget*>(QStringLiteral("replyBody"))) {
        // A reply may be spread over several text views, so their texts are joined without a
        // separator. A row without a reply body gives an empty string.
        for (const AutoHeightTextView* view : body->findChildren<AutoHeightTextView*>()) {
            text += view->toPlainText();
        }
    }
    return text;
}

// A row can hold status views that are not shown, so only a visible one counts. isVisible() also
// needs the window to be shown, so this finds nothing before show().
ReplyStatusView* shownStatus(MessageRowView* row)
{
    for (ReplyStatusView* status : row->findChildren<ReplyStatusView*>()) {
        if (status->isVisible()) {
            return status;
        }
    }
    return nullptr;
}
} // namespace reply_states_detail

using namespace reply_states_detail;

class ReplyStatesTest : public ::testing::Test, public ChatScreenFixture
{
protected:
    /// The chat screen as the main window hosts it, shown offscreen.
    std::unique_ptr<ChatMessageLumenoView> showScreen()
    {
        RenderServices render;
        render.animations = false;
        // The composer factory is empty because these tests send through the model rather than by
        // typing.
        auto host = std::make_unique<ChatMessageLumenoView>(screenServices(), ComposerFactory {}, render);
        host->resize(900, 640);
        host->show();
        drain();
        return host;
    }

    // Null for no row and also for several, so a turn that appeared twice would make the waits
    // fail instead of passing unnoticed.
    MessageRowView* onlyRow(ChatMessageLumenoView& host)
    {
        const QList<MessageRowView*> rows = host.content()->messageList()->rows();
        return rows.size() == 1 ? rows.first() : nullptr;
    }
};

namespace reply_states_detail {
// ServerError answers with status 500 and no reply text; CutStream breaks the connection after a
// first piece has arrived.
enum class Failure
{
    ServerError,
    CutStream,
};

struct FailureCase
{
    // Becomes part of both the test's name and the picture's file name, so it must be unique and
    // hold only letters, digits and underscores.
    const char* name;
    Failure failure;
};

// How far the send has got when it is stopped: held in the classifier, waiting for an answer to
// its request, or with the first text already received.
enum class StopPoint
{
    Classifier,
    BeforeFirstPiece,
    MidStream,
};

struct StopCase
{
    const char* name;
    StopPoint point;
};
} // namespace reply_states_detail

class FailedReplyTest : public ReplyStatesTest, public ::testing::WithParamInterface<FailureCase>
{
};

// A reply that fails says why beside what arrived, offers Retry, and says so again once the
// thread is read back from the store.
TEST_P(FailedReplyTest, ShowsItsErrorBesideThePartialTextWithRetry)
{
    // Stays empty for the server error, where the reply body must then be empty too.
    QString partial;
    if (GetParam().failure == Failure::ServerError) {
        server.on("POST", completions,
            ScriptedResponse::json(R"({"error":{"message":"The server had an error","type":"server_error"}})", 500));
    } else {
        ScriptedResponse cut;
        cut.headers.push_back({ "Content-Type", "text/event-stream" });
        // Promises 100000 bytes but sends a single piece before the cut, so the client can tell
        // the broken reply from one that ended normally.
        cut.headers.push_back({ "Content-Length", "100000" });
        cut.chunks.push_back(ScriptedChunk { sseChunk("The first half of the answer"), std::chrono::milliseconds(0) });
        cut.cutAfterChunks = true;
        server.on("POST", completions, cut);
        partial = QStringLiteral("The first half of the answer");
    }
    // Registered second, so the first request meets the failure and the one made by Retry gets
    // this answer.
    server.on("POST", completions, streamOf({ "A complete ", "answer." }));
    auto host = showScreen();
    const QString question = QStringLiteral("Why is the sky blue?");
    // The send runs on by itself and makes progress only while the waits below process events, so
    // `host` has to stay alive meanwhile.
    detach(host->model().sendMessage(question, {}, false), QStringLiteral("send"));
    MessageRowView* row = nullptr;
    // The row is looked up afresh on every try, since its widgets may be replaced. Waiting for the
    // streaming to end as well keeps the checks from seeing a half-finished turn.
    ASSERT_TRUE(processEventsUntil([&] {
        row = onlyRow(*host);
        return row && shownStatus(row) && !vm->isThreadStreaming(vm->currentUUID());
    }));
    drain();
    ReplyStatusView* status = shownStatus(row);
    EXPECT_EQ(status->kind(), ReplyStatusView::Kind::Failed);
    EXPECT_FALSE(status->messageText().isEmpty());
    EXPECT_TRUE(status->retryButton()->isVisible());
    // An exact comparison: the error must stand in the status view and not be mixed into the
    // reply's text.
    EXPECT_EQ(bodyText(row).trimmed(), partial);
    if (!partial.isEmpty()) {
        EXPECT_FALSE(partial.contains(status->messageText()));
    }
    shootScreen(*host, QStringLiteral("reply-failed-%1.png").arg(QString::fromLatin1(GetParam().name)));

    // Read back from the store, the turn still says it failed.
    const QString shownError = status->messageText();
    // The screen is emptied first, so a row that appears afterwards can only come from the store.
    // `row` and `status` point to removed widgets from here on, which is why the error text was
    // copied.
    vm->clearMessages();
    ASSERT_TRUE(processEventsUntil([&] { return host->content()->messageList()->rows().isEmpty(); }));
    threads->ops().loadOldMessages();
    ASSERT_TRUE(processEventsUntil([&] {
        row = onlyRow(*host);
        return row && shownStatus(row);
    }));
    EXPECT_EQ(shownStatus(row)->messageText(), shownError);
    EXPECT_EQ(bodyText(row).trimmed(), partial);

    // Retry asks again and the answer replaces the failed one.
    shownStatus(row)->retryButton()->click();
    // The data is awaited first and the widgets after it. A size of 1 shows that Retry replaced
    // the failed turn instead of adding another.
    ASSERT_TRUE(processEventsUntil([&] {
        const QList<chat::MessageRow>& turns = host->model().renderModel().messages();
        return turns.size() == 1 && turns[0].responseText == QStringLiteral("A complete answer.")
            && !vm->isThreadStreaming(vm->currentUUID());
    }));
    ASSERT_TRUE(processEventsUntil([&] {
        row = onlyRow(*host);
        return row && !shownStatus(row) && bodyText(row).contains(QStringLiteral("A complete answer."));
    }));
    EXPECT_EQ(host->model().renderModel().messages()[0].sendText, question);
}

// The lambda names the runs after the cases, so a failure reads CutStream rather than an index.
INSTANTIATE_TEST_SUITE_P(Failures, FailedReplyTest,
    ::testing::Values(
        FailureCase { "ServerError", Failure::ServerError }, FailureCase { "CutStream", Failure::CutStream }),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

class StoppedReplyTest : public ReplyStatesTest, public ::testing::WithParamInterface<StopCase>
{
};

// Stopping, whatever the answer was doing, leaves the question with a stopped mark and whatever
// text had arrived.
TEST_P(StoppedReplyTest, LeavesAStoppedTurn)
{
    const StopPoint point = GetParam().point;
    // Only the mid-stream stop has text to keep; the other two must leave an empty reply body.
    const QString partial = point == StopPoint::MidStream ? QStringLiteral("Blue light is scattered") : QString();
    // Shared between the test and the classifier's coroutine, which can still be suspended after
    // the turn has been stopped.
    auto classifierReached = std::make_shared<bool>(false);
    // The classifier thinks until the test is over; then the stopped run it held ends too.
    auto thinking = std::make_shared<corvane::test::TestGate>();
    // Number of classifier calls still running; the end of the test waits for it to fall to 0.
    auto classifying = std::make_shared<int>(0);
    chat::ViewModelServices services;
    services.threads = threads.get();
    if (point == StopPoint::Classifier) {
        seams.classifyMessage = [classifierReached, thinking, classifying](QString, QList<chat::MessageRow>, QString,
                                    std::shared_ptr<BaseAIProvider>, bool) -> QCoro::Task<UnifiedClassificationResult> {
            *classifierReached = true;
            // Copied into locals before the first suspension. Locals live in the coroutine's own
            // frame, while the captures live in the lambda object, which may be gone by the time
            // the gate opens.
            const std::shared_ptr<corvane::test::TestGate> gate = thinking;
            const std::shared_ptr<int> count = classifying;
            ++*count;
            co_await gate->wait();
            --*count;
            co_return FirstMessageClassification { false, QStringLiteral("plain") };
        };
    }
    // Rebuilt after classifyMessage is set and before the screen is shown, so that the screen
    // works with a view model that has the replaced classifier.
    vm = std::make_unique<chat::ViewModel>(services, seams, seams, seams, api);
    ScriptedResponse slow;
    slow.headers.push_back({ "Content-Type", "text/event-stream" });
    if (point == StopPoint::MidStream) {
        slow.chunks.push_back(ScriptedChunk { sseChunk("Blue light is scattered"), std::chrono::milliseconds(0) });
    }
    // The 8000 ms pause keeps the reply unfinished while the test stops it. For BeforeFirstPiece
    // this is the first chunk, so no text has arrived by then.
    slow.chunks.push_back(ScriptedChunk { sseChunk(" more"), std::chrono::milliseconds(8000) });
    slow.chunks.push_back(ScriptedChunk { sseDone(), std::chrono::milliseconds(0) });
    server.on("POST", completions, slow);
    auto host = showScreen();
    const QString question = QStringLiteral("Why is the sky blue?");
    detach(host->model().sendMessage(question, {}, false), QStringLiteral("send"));
    // Each stop point has its own proof that it was reached: the classifier's flag, a request seen
    // by the server, or the piece in the run's text. Stopping earlier would test a different case.
    ASSERT_TRUE(processEventsUntil([&] {
        switch (point) {
        case StopPoint::Classifier:
            return *classifierReached;
        case StopPoint::BeforeFirstPiece:
            return !server.requestsTo("POST", completions).empty();
        case StopPoint::MidStream: {
            // At first there may be neither a thread nor a run for it, so both are checked before
            // the text is read.
            const std::optional<QUuid> thread = vm->currentUUID();
            return thread && vm->runFor(*thread) && vm->runFor(*thread)->replyText.contains(partial);
        }
        }
        return false;
    }));
    host->model().stop();
    MessageRowView* row = nullptr;
    // In the Classifier case the gate is still closed here, so the stopped mark must appear
    // without waiting for the classifier to finish.
    ASSERT_TRUE(processEventsUntil([&] {
        row = onlyRow(*host);
        return row && shownStatus(row);
    }));
    drain();
    ReplyStatusView* status = shownStatus(row);
    EXPECT_EQ(status->kind(), ReplyStatusView::Kind::Stopped);
    EXPECT_EQ(status->messageText(), stoppedReplyText());
    EXPECT_EQ(bodyText(row).trimmed(), partial);
    EXPECT_FALSE(vm->isThreadStreaming(vm->currentUUID()));
    const chat::MessageRow& turn = host->model().renderModel().messages()[0];
    EXPECT_TRUE(turn.wasStopped);
    EXPECT_FALSE(turn.isInteractingWithChatGPT);
    EXPECT_EQ(turn.sendText, question);
    shootScreen(*host, QStringLiteral("reply-stopped-%1.png").arg(QString::fromLatin1(GetParam().name)));
    // Lets a held classifier finish and waits until it has, so that no coroutine is left waiting
    // when the test ends. In the other cases the count never left 0 and the wait passes at once.
    thinking->open();
    EXPECT_TRUE(processEventsUntil([&] { return *classifying == 0; }));
    drain();
}

INSTANTIATE_TEST_SUITE_P(StopPoints, StoppedReplyTest,
    ::testing::Values(StopCase { "Classifier", StopPoint::Classifier },
        StopCase { "BeforeFirstPiece", StopPoint::BeforeFirstPiece }, StopCase { "MidStream", StopPoint::MidStream }),
    [](const ::testing::TestParamInfo<StopCase>& info) { return std::string(info.param.name); });

// A first message with no AI set up says what is missing and offers the way to set it up.
TEST_F(ReplyStatesTest, WithoutAnAIModelTheReplySaysSoAndOffersSetUp)
{
    chat::ViewModelServices services;
    services.threads = threads.get();
    // The null in place of `api` is what makes this a set-up without an AI model.
    vm = std::make_unique<chat::ViewModel>(services, seams, seams, seams, nullptr);
    QStringList panesOpened;
    RenderServices render;
    render.animations = false;
    chat::ChatScreenServices screen = screenServices();
    // Records into a local list that is declared before `host` and so outlives it.
    screen.openPreferences = [&](const QString& pane) {
        panesOpened << pane;
    };
    ChatMessageLumenoView host(screen, ComposerFactory {}, render);
    host.resize(900, 640);
    host.show();
    drain();
    detach(host.model().sendMessage(QStringLiteral("Hello?"), {}, false), QStringLiteral("send"));
    MessageRowView* row = nullptr;
    ASSERT_TRUE(processEventsUntil([&] {
        row = onlyRow(host);
        return row && shownStatus(row);
    }));
    drain();
    ReplyStatusView* status = shownStatus(row);
    EXPECT_EQ(status->messageText(), chat::noChatModelError);
    ASSERT_NE(status->setupButton(), nullptr);
    EXPECT_EQ(status->setupButton()->text(), QStringLiteral("Set Up AI"));
    // The missing model is noticed before anything is sent: the server sees no request at all.
    EXPECT_TRUE(server.requests().empty());
    shootScreen(host, QStringLiteral("reply-no-model.png"));
    status->setupButton()->click();
    EXPECT_EQ(panesOpened, QStringList { QStringLiteral("AI Providers") });
}

// A welcome taller than the window scrolls; the composer under it keeps its height.
TEST_F(ReplyStatesTest, ATallWelcomeNeverSqueezesTheComposer)
{
    // Filled in by the factory when the screen asks for its composer, hence the null check before
    // it is measured.
    QPlainTextEdit* composer = nullptr;
    ComposerFactory factory = [&](QWidget* parent) -> QWidget* {
        composer = new QPlainTextEdit(parent);
        return composer;
    };
    RenderServices render;
    render.animations = false;
    ChatMessageLumenoView host(screenServices(), factory, render);
    auto* welcome = new QWidget;
    // 1400 pixels cannot fit into the 800-pixel window, so without scrolling the welcome would
    // take its height from the composer.
    welcome->setMinimumHeight(1400);
    host.content()->findChild<ChatEmptyLumenoView*>()->setWelcomeView(welcome);
    host.resize(1280, 800);
    host.show();
    drain();
    ASSERT_NE(composer, nullptr);
    ASSERT_TRUE(host.content()->isEmptyStateShown());
    EXPECT_GE(composer->height(), composer->sizeHint().height());
    // The other way out, a content area growing past the window, is ruled out here.
    EXPECT_LE(host.content()->height(), 800);
}

namespace reply_states_detail {
/// The brain-file check, answering as scripted.
class ScriptedBrainFiles : public BrainFileChecker
{
public:
    bool downloadBrainFiles(const QString&) override { return true; }
    std::optional<QString> validateBrainFilesSync(const QString&, bool) override
    {
        checks.fetchAndAddRelaxed(1);
        // No value means no problem was found, so each check reports the brain as usable.
        return std::nullopt;
    }
    // Atomic, so the count is right whichever thread runs the check.
    QAtomicInt checks;
};
} // namespace reply_states_detail

// A brain whose files are missing or not yet downloaded gets the banner with its own actions, not
// a plain strip; Retry checks again and a usable brain takes the banner away.
TEST_F(ReplyStatesTest, BrainFileProblemsShowTheBannerWithItsActions)
{
    // The test keeps its own share so it can read the number of checks at the end.
    auto files = std::make_shared<ScriptedBrainFiles>();
    RenderServices render;
    render.animations = false;
    render.brainFiles = files;
    ChatMessageLumenoView host(screenServices(), ComposerFactory {}, render);
    host.resize(1000, 640);
    host.show();
    drain();
    EXPECT_EQ(host.content()->brainErrorBanner(), nullptr);
    const QString missing = QStringLiteral(
        "Brain file is stored in iCloud but not downloaded locally. Tap 'Download Files' to download.");
    // Set directly instead of through the checker, so `checks` is still 0 when Retry is clicked.
    host.model().readiness().brainFileErrorMessage.set(missing);
    ChatBrainErrorView* banner = nullptr;
    ASSERT_TRUE(processEventsUntil([&] {
        banner = host.content()->brainErrorBanner();
        return banner && banner->isVisible();
    }));
    EXPECT_EQ(banner->messageText(), missing);
    EXPECT_TRUE(banner->downloadButton()->isVisible());
    EXPECT_TRUE(banner->retryButton()->isVisible());
    for (ReadinessBanner* plain : host.content()->banners()) {
        EXPECT_TRUE(plain->message().isEmpty()) << "the plain strip does not repeat it";
    }
    shootScreen(host, QStringLiteral("brain-error-banner.png"));

    // Takes out the banner's waiting times; it has to come before the click to affect that retry.
    banner->setDelays(0, 0);
    banner->retryButton()->click();
    ASSERT_TRUE(processEventsUntil([&] { return host.content()->brainErrorBanner() == nullptr; }));
    EXPECT_TRUE(host.model().readiness().brainFileErrorMessage.get().isEmpty());
    // Exactly one: the click made a single check, and none ran before it.
    EXPECT_EQ(files->checks.loadRelaxed(), 1);
}

} // namespace corvane::ui::reply_states_test
