/*
 * Drives RuntimeChatEngine and the RuntimeInterop beneath it against small test libraries,
 * checking replies, streams, error codes and the bookkeeping around a request. The fixture builds
 * the guard, matrix, telemetry and tracker around a temporary folder and passes three of them as
 * hooks to the engines it makes. A typical test loads an engine, sends a request, then looks at
 * the reply and at what is left behind: the in-flight count, the marker on disk and the
 * breadcrumbs. The model id and the prompt text pick how the test runtime behaves.
 */
#include "OfflineTestSupport.h"
#include "ai/offline/OfflineCompatMatrix.h"
#include "ai/offline/OfflineCrashGuard.h"
#include "ai/offline/RuntimeChatEngine.h"
#include "foundation/UserDefaults.h"
#include "testing/AsyncTestSupport.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::test;
using corvane::async_test::awaitResult;

namespace {

// Pieces that came before a failure are kept, so both fields can be filled at once.
struct StreamOutcome
{
    QStringList pieces;
    std::optional<AppError> error;
};

// Takes the stream by value, so it lives in the coroutine while this is suspended. The first read
// and the later steps can both throw, hence one try around them all; an exception of another type
// passes on to the caller.
QCoro::Task<StreamOutcome> readAll(TextStream stream)
{
    StreamOutcome outcome;
    try {
        auto it = co_await stream.begin();
        while (it != stream.end()) {
            outcome.pieces << *it;
            co_await ++it;
        }
    } catch (const AppException& e) {
        outcome.error = e.error();
    }
    co_return outcome;
}

class RuntimeEngine : public ::testing::Test
{
protected:
    // Members are built in the order they are declared below. The guard takes the folder, settings
    // and telemetry, and the matrix takes the guard, so moving a declaration could hand over
    // something not yet built.
    RuntimeEngine()
        : settings(UserDefaults::createTemporary())
        , telemetry(crumbs.reporter)
        , guard(dir.path(), settings.get(), nullptr, &telemetry)
        , matrix({}, &guard)
    { }

    // Gives null when the runtime is missing or turns the model down. The hooks are plain pointers
    // to fixture members, so an engine must not outlive its test.
    std::shared_ptr<RuntimeChatEngine> engine(const QString& modelId, RuntimeInterop& runtime)
    {
        return RuntimeChatEngine::create(runtime, matrix, modelId, QStringLiteral("/models/x.gguf"), 4096, 512,
            RuntimeChatEngine::Hooks { &guard, &telemetry, &tracker });
    }

    std::shared_ptr<RuntimeChatEngine> loaded(const QString& modelId)
    {
        auto made = engine(modelId, runtime);
        EXPECT_TRUE(made);
        EXPECT_TRUE(awaitResult(made->loadModel()));
        return made;
    }

    QTemporaryDir dir;
    std::unique_ptr<UserDefaults> settings;
    BreadcrumbLog crumbs;
    OfflineTelemetry telemetry;
    OfflineCrashGuard guard;
    OfflineCompatMatrix matrix;
    RecordingTracker tracker;
    RuntimeInterop runtime { { testRuntimePath() } };
};

TEST_F(RuntimeEngine, WithNoRuntimeInstalledNothingIsOfferedAndNothingRetried)
{
    RuntimeInterop missing({ dir.filePath(QStringLiteral("libnothing.so")), dir.filePath(QStringLiteral("other.so")) });
    EXPECT_FALSE(missing.isAvailable());
    EXPECT_FALSE(missing.createEngine(QStringLiteral("m"), QString(), 4096, 512));
    EXPECT_FALSE(engine(QStringLiteral("m"), missing));
    // The first path that loads wins; a missing one before it is skipped.
    RuntimeInterop second({ dir.filePath(QStringLiteral("libnothing.so")), testRuntimePath() });
    EXPECT_TRUE(second.isAvailable());
}

// A library can load and still lack entry points. The bridge then answers with a code for the kind
// of request, 1004 for streams, 1002 for prompts and 1003 for messages, while the chat engine
// above it reports a failed prompt as 2003.
TEST_F(RuntimeEngine, ARuntimeWithoutAFunctionAnswersWithThatFunctionsError)
{
    RuntimeInterop minimal({ minimalRuntimePath() });
    ASSERT_TRUE(minimal.isAvailable());
    std::shared_ptr<RuntimeEngineBridge> bridge = minimal.createEngine(QStringLiteral("m"), QString(), 4096, 512);
    ASSERT_TRUE(bridge);

    int calls = 0;
    std::optional<AppError> streamError;
    bool finished = false;
    bridge->streamMessages({ wire::Message(QStringLiteral("user"), QStringLiteral("hi")) }, 0.2,
        [&](std::optional<QString> chunk, bool final, std::optional<AppError> error) {
            ++calls;
            EXPECT_FALSE(chunk);
            finished = final;
            streamError = error;
        });
    // The count is read straight after the call, so the error has to arrive before streamMessages
    // returns.
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(finished);
    ASSERT_TRUE(streamError);
    EXPECT_EQ(streamError->code(), 1004);

    const RuntimeReply prompt = awaitResult(bridge->generatePrompt(QStringLiteral("hi"), 0.2, false));
    ASSERT_TRUE(prompt.error);
    EXPECT_EQ(prompt.error->code(), 1002);
    const RuntimeReply messages = awaitResult(bridge->generateMessages({}, 0.2));
    ASSERT_TRUE(messages.error);
    EXPECT_EQ(messages.error->code(), 1003);
    bridge->unload();
    bridge->clearHistory();

    auto chat = engine(QStringLiteral("m"), minimal);
    ASSERT_TRUE(chat);
    EXPECT_TRUE(awaitResult(chat->loadModel()));
    Result<QString> reply = awaitResult(chat->generateResponse(QStringLiteral("hi"), 0.2, false));
    ASSERT_FALSE(reply);
    EXPECT_EQ(reply.error().code(), 2003);
    EXPECT_EQ(tracker.current(QStringLiteral("m")), 0);
}

// A model can fail at two points: "refuse" yields no engine at all, while "fail-load" yields one
// whose loadModel carries the runtime's own message.
TEST_F(RuntimeEngine, LoadingReportsTheRuntimesAnswer)
{
    auto failing = engine(QStringLiteral("fail-load"), runtime);
    ASSERT_TRUE(failing);
    Result<void> load = awaitResult(failing->loadModel());
    ASSERT_FALSE(load);
    EXPECT_EQ(load.error().message(), QStringLiteral("not enough memory to load the model"));
    EXPECT_FALSE(engine(QStringLiteral("refuse"), runtime));
    EXPECT_TRUE(loaded(QStringLiteral("small-model")));
}

TEST_F(RuntimeEngine, OneShotPromptsCountAsInFlightAndLoseTheirReasoningBlock)
{
    auto chat = loaded(QStringLiteral("think-model"));
    Result<QString> reply = awaitResult(chat->generateResponse(QStringLiteral("hello"), 0.2, true));
    ASSERT_TRUE(reply);
    EXPECT_EQ(*reply, QStringLiteral("reply to: hello (turn 1)"));
    // One start with a current count of zero shows that the request was counted and then released;
    // the zero alone would also hold if nothing had been counted.
    EXPECT_EQ(tracker.starts, 1);
    EXPECT_EQ(tracker.current(QStringLiteral("think-model")), 0);

    Result<QString> nothing = awaitResult(chat->generateResponse(QStringLiteral("nothing"), 0.2, false));
    ASSERT_FALSE(nothing);
    EXPECT_EQ(nothing.error().code(), 2001);
}

TEST_F(RuntimeEngine, MessageGenerationLeavesTheMarkerOnlyWhileItRuns)
{
    auto chat = loaded(QStringLiteral("slow-model"));
    const std::vector<wire::Message> messages { wire::Message(QStringLiteral("system"), QStringLiteral("Be kind")),
        wire::Message(QStringLiteral("user"), QStringLiteral("hi")) };
    // The task starts running when it is called, not when it is awaited, so the next check sees
    // the request while it is open.
    auto generating = chat->generateResponseForMessages(messages, 0.2);
    // The marker is on disk before the runtime answers.
    EXPECT_TRUE(markerLeft(guard));
    Result<QString> reply = awaitResult(std::move(generating));
    ASSERT_TRUE(reply);
    EXPECT_EQ(*reply, QStringLiteral("reply to: hi [2 messages; system: Be kind]"));
    EXPECT_FALSE(markerLeft(guard));

    const std::vector<wire::Message> failing { wire::Message(QStringLiteral("user"), QStringLiteral("fail")) };
    // Failure has to clean up as success does: marker gone, count back to zero, and a closing
    // breadcrumb for the second start.
    Result<QString> failed = awaitResult(chat->generateResponseForMessages(failing, 0.2));
    ASSERT_FALSE(failed);
    EXPECT_FALSE(markerLeft(guard));
    EXPECT_EQ(tracker.current(QStringLiteral("slow-model")), 0);
    EXPECT_EQ(crumbs.phases(),
        (QStringList { QStringLiteral("generate.start"), QStringLiteral("generate.complete"),
            QStringLiteral("generate.start"), QStringLiteral("generate.failed") }));
}

// Joined, the first case reads "reply to: hi [1 messages; system: none]"; its last piece, "none]",
// would be the one lost if the final chunk were dropped. The think case keeps the two line breaks
// after the reasoning block, where stripThinkingTags removes them.
TEST_F(RuntimeEngine, StreamsDeliverEveryPieceTheFinalOneIncluded)
{
    struct Case
    {
        const char* model;
        const char* last;
        QStringList pieces;
        bool fails;
    };
    const Case cases[] = {
        { "plain", "hi",
            { QStringLiteral("reply "), QStringLiteral("to: "), QStringLiteral("hi "), QStringLiteral("[1 "),
                QStringLiteral("messages; "), QStringLiteral("system: "), QStringLiteral("none]") },
            false },
        // The reasoning block arrives in the first word; what follows its end is the answer.
        { "think", "hi",
            { QStringLiteral("\n\nreply "), QStringLiteral("to: "), QStringLiteral("hi "), QStringLiteral("[1 "),
                QStringLiteral("messages; "), QStringLiteral("system: "), QStringLiteral("none]") },
            false },
        { "plain", "fail", { QStringLiteral("reply ") }, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.model) + " " + c.last);
        auto chat = loaded(QString::fromUtf8(c.model));
        TextStream stream = chat->generateStreamingResponseForMessages(
            { wire::Message(QStringLiteral("user"), QString::fromUtf8(c.last)) }, 0.2);
        const StreamOutcome outcome = QCoro::waitFor(readAll(std::move(stream)));
        EXPECT_EQ(outcome.pieces, c.pieces);
        EXPECT_EQ(bool(outcome.error), c.fails);
        EXPECT_EQ(tracker.current(QString::fromUtf8(c.model)), 0);
        EXPECT_FALSE(markerLeft(guard));
    }
}

// The reply has 37 characters, "reply to: " (10) plus the prompt (27), so it comes as one piece of
// 20 and a rest of 17. The cut falls inside a word.
TEST_F(RuntimeEngine, PromptStreamsComeInPiecesOfTwentyCharacters)
{
    auto chat = loaded(QStringLiteral("plain"));
    const StreamOutcome outcome = QCoro::waitFor(
        readAll(chat->generateStreamingResponse(QStringLiteral("thirty-five characters long"), 0.2, false)));
    ASSERT_FALSE(outcome.error);
    EXPECT_EQ(
        outcome.pieces, (QStringList { QStringLiteral("reply to: thirty-fiv"), QStringLiteral("e characters long") }));
}

TEST_F(RuntimeEngine, ReasoningTagsAndTemplates)
{
    // Text after a closed block is kept and trimmed; a closed block followed only by blanks leaves
    // the input unchanged; an unclosed block is cut off along with the space before it; text
    // without tags keeps even its trailing space.
    const std::pair<const char*, const char*> strip[] = {
        { "<think>plan</think>\n\nAnswer", "Answer" },
        { "<think>plan</think>   ", "<think>plan</think>   " },
        { "Answer <think>unfinished", "Answer" },
        { "No tags ", "No tags " },
    };
    for (const auto& [in, out] : strip) {
        SCOPED_TRACE(in);
        EXPECT_EQ(RuntimeChatEngine::stripThinkingTags(QString::fromUtf8(in)), QString::fromUtf8(out));
    }
    const std::vector<wire::Message> messages { wire::Message(QStringLiteral("system"), QStringLiteral("S")),
        wire::Message(QStringLiteral("user"), QStringLiteral("U")) };
    const std::pair<const char*, bool> templates[] = {
        { "Meta-Llama-3-8B", false },
        { "Llama3-8B", true },
        { "Nemotron-ChatQA", true },
    };
    for (const auto& [model, headers] : templates) {
        SCOPED_TRACE(model);
        // Formatting needs only the model id and the messages, so the engine is built with no
        // bridge and no hooks.
        auto made = RuntimeChatEngine(nullptr, QString::fromUtf8(model), {}).formatMessagesForModel(messages);
        EXPECT_EQ(made.startsWith(QStringLiteral("<|begin_of_text|>")), headers);
        if (!headers) {
            EXPECT_EQ(made, QStringLiteral("System: S\nUser: U"));
        }
    }
}

TEST_F(RuntimeEngine, RuntimeFailuresOutsideARequestReachTheSink)
{
    ASSERT_TRUE(runtime.isAvailable());
    std::mutex mutex;
    QStringList seen;
    runtime.setErrorSink([&](QString message) {
        std::lock_guard lock(mutex);
        seen << message;
    });
    // Opening the same file again gives the copy already loaded in the process, so the error
    // raised here reaches the sink set on the runtime above.
    QLibrary library(testRuntimePath());
    auto raise = reinterpret_cast<void (*)(const char*)>(library.resolve("corvane_test_raise_error"));
    ASSERT_TRUE(raise);
    raise("uncaught in kernel");
    EXPECT_EQ(seen, QStringList { QStringLiteral("uncaught in kernel") });
}

} // namespace
