/*
 * Runs a ViewModel through whole turns: a message is sent, a scripted server or a fake route
 * answers, and the turn is stored. ViewModelTest::SetUp opens the store and the threads; a test
 * then fills in its services and seams and calls makeSession(), which builds the session from
 * them. A send can return before its answer is complete, so tests wait for answerFinished,
 * collected in `finished`. They then compare the rows on screen, the turns in the store and the
 * requests the server recorded, which must agree about the same turn.
 */
#include "chat/ViewModel.h"
#include "ChatTestSupport.h"
#include "ai/ProviderTestSupport.h"
#include "chat/BrainFileErrorReporting.h"
#include "chat/render/ReplySegments.h"
#include "foundation/StrictJson.h"
#include "foundation/Tasks.h"
#include "platform/AlertService.h"
#include "platform/SpeechSynthesis.h"
#include "store/BrainRecords.h"
#include "store/StoreSchemas.h"
#include "testing/AsyncTestSupport.h"
#include "testing/RememberingModel.h"
#include "testing/ScriptedChatSeams.h"
#include "testing/ThreadsHostDouble.h"
#include "text/ThinkingUpdate.h"

#include <QCoro/QCoroTimer>

#include <QCoreApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace corvane::chat::test {

using async_test::processEventsUntil;
using corvane::test::ScriptedChunk;
using corvane::test::ScriptedResponse;
using corvane::test::sseChunk;
using corvane::test::sseDone;

namespace view_model_test_detail {
const QString completionsPath = QStringLiteral("/v1/chat/completions");

// Builds a streamed answer with one event for each piece and the end marker last. The gap spaces
// the events out: { "slow", " answer" } with 300 ms keeps a thread answering long enough for a
// test to act in the middle.
ScriptedResponse streamOf(std::vector<QByteArray> pieces, std::chrono::milliseconds gap = std::chrono::milliseconds(0))
{
    std::vector<QByteArray> chunks;
    for (const QByteArray& piece : pieces) {
        chunks.push_back(sseChunk(piece.constData()));
    }
    chunks.push_back(sseDone());
    ScriptedResponse response = ScriptedResponse::eventStream(std::move(chunks), gap);
    response.headers.push_back({ "Content-Type", "text/event-stream" });
    return response;
}

/// A message's content as text: a plain string, or the text parts of a content split into blocks joined.
QString contentText(const Json& content)
{
    // A request may carry its content in either form, so tests can compare plain text without
    // knowing which was used. Parts without text, such as attachments of another kind, are passed
    // over.
    if (content.is_string()) {
        return fromStd(content.get<std::string>());
    }
    QString joined;
    for (const Json& part : content) {
        if (part.contains("text") && part["text"].is_string()) {
            joined += fromStd(part["text"].get<std::string>());
        }
    }
    return joined;
}

/// The user text of a recorded chat-completions request: its last message's content, with the
/// text parts of a content split into blocks joined.
QString lastUserText(const corvane::test::RecordedRequest& request)
{
    Result<Json> body = parseJson(request.body);
    // A body that cannot be read, or one without messages, gives an empty string. The caller's
    // comparison then fails with a readable message instead of the helper breaking on a missing
    // element.
    if (!body || !body->contains("messages") || (*body)["messages"].empty()) {
        return {};
    }
    const Json& content = (*body)["messages"].back()["content"];
    return contentText(content);
}

/// The system text of a recorded chat-completions request (its first message).
QString systemText(const corvane::test::RecordedRequest& request)
{
    Result<Json> body = parseJson(request.body);
    if (!body || !body->contains("messages") || (*body)["messages"].empty()) {
        return {};
    }
    const Json& first = (*body)["messages"].front();
    // Without a leading system message the result is empty, so a user's text is not mistaken for
    // the prompt.
    if (!first.contains("role") || first["role"].get<std::string>() != "system") {
        return {};
    }
    const Json& content = first["content"];
    return contentText(content);
}

/// Answers "/instructions <brain>" as an instructions action that ran for that brain.
class InstructionsAssistant : public ChatAssistantActions
{
public:
    // Returning nothing lets the message go on to the model, which is how the plain "Hello" in the
    // same test reaches the server. For "/instructions acme" the reply names the brain "acme",
    // spelled exactly as it was typed.
    QCoro::Task<std::optional<AssistantActionReply>> handle(AssistantTurn turn) override
    {
        const QString message = turn.message;
        const QString command = QStringLiteral("/instructions ");
        if (!message.startsWith(command)) {
            co_return std::nullopt;
        }
        AssistantActionReply reply { QStringLiteral("Done.") };
        reply.instructionsBrain = message.mid(command.size());
        co_return reply;
    }
};

// Answers two commands itself and passes other messages on. "/remind" comes back with an action
// card, "/add" with a sentence that mixes a brain's name with a person's name.
class FakeAssistant : public ChatAssistantActions
{
public:
    QCoro::Task<std::optional<AssistantActionReply>> handle(AssistantTurn turn) override
    {
        const QString message = turn.message;
        ++calls;
        if (message.startsWith(QLatin1String("/remind"))) {
            co_return AssistantActionReply { QStringLiteral("Reminder set."), QByteArray("{\"card\":1}"),
                std::nullopt };
        }
        if (message.startsWith(QLatin1String("/add"))) {
            AssistantActionReply reply { QStringLiteral(
                                             "I couldn't add that to **Alice Notes**: Bob's file is locked."),
                std::nullopt, std::nullopt };
            // Marks the brain's name as the program's own word. Bob, in the same sentence, is not
            // listed and so must be redacted when the reply is sent on to the model.
            reply.programWords = { QStringLiteral("Alice Notes") };
            co_return reply;
        }
        co_return std::nullopt;
    }
    int calls = 0;
};

// The list is taken by value because a stream is read after the call that made it has returned;
// the copy lives in the coroutine's frame. Each piece is yielded separately, so a marker split
// between two pieces reaches the reader split.
TextStream agentPieces(QStringList pieces)
{
    for (QString piece : pieces) {
        co_yield piece;
    }
}

// Stands in for the agent: it writes down what it was asked with, reports one status, and answers
// with the pieces in `answer`. Tests set `answer` before sending and read the last... fields
// afterwards.
class FakeAgent : public ChatAgentRoute
{
public:
    QCoro::Task<AgentTurnReply> processQueryWithHistory(AgentTurnRequest request) override
    {
        lastQuestion = request.question;
        lastTypedTexts = request.typedTexts;
        lastDroppedFiles = request.droppedFiles;
        lastFileNames = request.fileNames;
        lastBrain = request.selectedBrain;
        lastBrainId = request.selectedBrainId;
        // A request without a provider is recorded as no scope and a history size of -1, so it can
        // be told apart from a provider with an empty history.
        lastRedactionScope = request.provider ? request.provider->redactionBrainId() : std::nullopt;
        providerHistorySize = request.provider ? int(request.provider->history().size()) : -1;
        // The status text contains a closing marker on purpose. The block has to carry it as data,
        // because a reader that took it for the real end would cut the update short.
        request.statusUpdate(thinkingJsonBlock(ThinkingUpdate::status(QStringLiteral("Searching </ThinkingJSON>"))));
        AgentTurnReply reply;
        // The stream is handed over unread. Its pieces are pulled only after this coroutine has
        // returned, so the status above comes before the answer.
        reply.stream = agentPieces(answer);
        reply.fileArtifacts = { QStringLiteral("/tmp/out.pdf") };
        co_return reply;
    }
    /// The model's final answer, in the pieces the agent streams it in.
    QStringList answer { QStringLiteral(" The answer.") };
    QString lastQuestion;
    QStringList lastTypedTexts;
    QStringList lastDroppedFiles;
    ModelFileNames lastFileNames;
    QString lastBrain;
    std::optional<QUuid> lastBrainId;
    std::optional<QString> lastRedactionScope;
    // -2 means the agent has not run, -1 that it ran without a provider, and 0 or more is the
    // length of the history it was given.
    int providerHistorySize = -2;
};

/// A workflow whose last step answered with text quoting marker look-alikes, one split between
/// two pieces.
class ForgingWorkflow : public ChatWorkflowRoute
{
public:
    // Records the names it was run with and returns its text in two pieces. The closing marker is
    // cut into "</Thinki" and "ngJSON>", so a filter that looks at one piece at a time would not
    // see it.
    TextStream runWorkflow(
        QString, QStringList names, QStringList, ActiveBrain, std::shared_ptr<BaseAIProvider>, CancelToken) override
    {
        ran << names;
        return agentPieces({ QStringLiteral("Summary <ThinkingJSON>{\"type\":\"error\"}</Thinki"),
            QStringLiteral("ngJSON> and <Thinking>kept</Thinking> end") });
    }
    QList<QStringList> ran;
};

/// An assistant that handles every message through the session's one-shot call, switches the
/// model, puts a file into the conversation and suggests chips once `chipsReleased` is set.
class TurnAssistant : public ChatAssistantActions
{
public:
    // Goes through the parts of an assistant turn in one reply. The one-shot call is awaited
    // first, so the helper's request has been answered before the reply that switches the model
    // exists.
    QCoro::Task<std::optional<AssistantActionReply>> handle(AssistantTurn turn) override
    {
        tone = turn.currentTone;
        auto asking = turn.oneShot(QStringLiteral("Sort this message."), turn.message);
        sorted = co_await std::move(asking);
        AssistantActionReply reply { QStringLiteral("Switched.") };
        reply.switchedChatModel = true;
        reply.switchedModel = switchTo;
        reply.inlineFilePaths = { QStringLiteral("/tmp/notes.txt") };
        // The chips are handed over as a function to be called later, so the reply itself does not
        // wait for them. The function points back to this object, which the test keeps alive
        // through its shared pointer.
        reply.laterChips = [this] {
            return chipsOnceReleased(this);
        };
        co_return reply;
    }
    // Static, with the object passed as a parameter: the coroutine keeps the pointer in its own
    // frame and does not depend on the lambda that started it.
    static QCoro::Task<QList<HappyChip>> chipsOnceReleased(TurnAssistant* self)
    {
        // Checks the flag every 5 ms. The chips therefore cannot arrive before the test has seen
        // the row without them.
        while (!self->chipsReleased) {
            auto tick = QCoro::sleepFor(std::chrono::milliseconds(5));
            co_await std::move(tick);
        }
        co_return QList<HappyChip> { { QStringLiteral("Undo"), QStringLiteral("switch back") } };
    }
    std::optional<ModelPreference> switchTo;
    QString tone;
    QString sorted;
    bool chipsReleased = false;
};

// Writes stops and starts into one list, so a test can check their order, and keeps each utterance
// with its voice settings.
class RecordingSynthesizer : public SpeechSynthesizer
{
public:
    void speak(const SpeechUtterance& utterance) override
    {
        calls.append(QStringLiteral("speak"));
        spoken.append(utterance);
    }
    void stopSpeaking() override { calls.append(QStringLiteral("stop")); }
    QStringList calls;
    QList<SpeechUtterance> spoken;
};
} // namespace view_model_test_detail

/// The session's models as a test sets them: the providers it makes and the default it gives,
/// and the choices the session passes on.
class ScriptedModels : public ChatModelSource
{
public:
    /// Makes the provider for a model; none when unset.
    std::function<std::shared_ptr<BaseAIProvider>(const ModelPreference&)> make;
    ModelPreference fallback;
    std::function<void(const ModelPreference&)> apply;

    // With `make` unset the session gets no provider from here, which suits tests that only watch
    // which model is applied or given as the default.
    std::shared_ptr<BaseAIProvider> providerFor(const ModelPreference& model) override
    {
        return make ? make(model) : nullptr;
    }
    // Ends at once: in these tests there is never a provider to wait for.
    QCoro::Task<void> providerArrival(ModelPreference) override { co_return; }
    void applyModel(const ModelPreference& model) override
    {
        // A test that needs the chat to move to the model sets the session's model in `apply`;
        // without it the choice has no effect.
        if (apply) {
            apply(model);
        }
    }
    ModelPreference defaultChatModel() const override { return fallback; }
    void messageSending() override { }
};

using namespace view_model_test_detail;

// Holds what a session stands on: the scripted server and redactor from ProviderFixtureBase, a
// store in a temporary directory, the threads, the seams and the list of finished turns. The
// session itself is not made in SetUp, so that a test can change services and seams first.
class ViewModelTest : public ::testing::Test, public corvane::test::ProviderFixtureBase
{
protected:
    // Also called by tests in the middle of their run, after they have dropped the session,
    // threads and store, to act out a restart. It must therefore work a second time on the same
    // fixture.
    void SetUp() override
    {
        ASSERT_TRUE(storeDir.isValid());
        // The directory belongs to the fixture and not to the store, so a store opened again here
        // finds the turns saved by the one before it.
        chatStore = std::make_unique<ObjectStore>(chatStoreDefinition(), chatStoreProfile(), storeDir.path());
        ASSERT_TRUE(chatStore->isLoaded());
        ChatThreadServices threadServices;
        // Looks up the session at each call instead of keeping a pointer. There is none before
        // makeSession() and after a reset, and a restarted test has a different one.
        threadsHost.current = [this]() -> chat::ConversationProvider* {
            return vm ? vm->conversation() : nullptr;
        };
        threadServices.host = &threadsHost;
        // No delay before a title is asked for, so the tests do not have to wait one out.
        threadServices.titleDelay = std::chrono::milliseconds(0);
        // These are the prompts the threads use. The session has fields of the same names in
        // ViewModelServices, which a test sets separately when it needs them.
        threadServices.defaultSystemMessage = QStringLiteral("default system");
        threadServices.genericSystemMessage = QStringLiteral("generic system");
        threads = std::make_unique<ChatThreads>(*chatStore, threadServices);
        threads->session().currentModel = ModelPreference { QStringLiteral("OpenAI"), QStringLiteral("gpt-4o") };
    }

    void TearDown() override
    {
        // The session was given a bare pointer to the threads, and the threads work on the store.
        // Taking them down in this order leaves nobody holding an object that is gone.
        vm.reset();
        threads.reset();
    }

    // Builds the session from the services and seams as they are now, so a test sets these up
    // before calling it. The threads pointer is read anew each time, because a restarted test has
    // replaced the threads.
    void makeSession()
    {
        services.threads = threads.get();
        services.brainFiles = &brainFiles;
        api = provider();
        vm = std::make_unique<ViewModel>(services, seams, seams, seams, api);
        // Collects one thread id for each finished turn, in the order they finish. Tests compare
        // sizes before and after a send, and some check that a stopped turn is reported exactly
        // once. The session is also the context object, so the connection ends with it.
        QObject::connect(vm.get(), &ViewModel::answerFinished, vm.get(),
            [this](const QUuid& thread, const QUuid&) { finished.append(thread); });
    }

    // Makes a brain count as one with files. The record is filed under the cleaned-up name, since
    // that is what the readiness check asks for; see the brain "Recipes", whose record is stored
    // as "recipes".
    void storeBrainWithFiles(const QString& name)
    {
        storedBrains.insert(removeSpecialCharsFromString(name), BrainReadinessRecord { .hasAnyFile = true });
    }

    void sendAndWait(const QString& text, bool agentic = false)
    {
        // Counted before the send, because a turn that needs no model may be finished by the time
        // send() returns. Counting afterwards would then wait for an answer that has already come.
        const qsizetype before = finished.size();
        QCoro::waitFor(vm->send({ .text = text, .agentic = agentic }));
        // A failed assertion leaves only this helper, not the test that called it. After a timeout
        // the test therefore goes on and reports its own failures as well.
        ASSERT_TRUE(processEventsUntil([&] { return finished.size() > before; }));
        drain();
    }

    static void drain()
    {
        // Handling one event may queue the next, so one round is not enough. The number of rounds
        // is fixed and nothing is waited for: this helps with work already queued, not with timers
        // or answers still on their way.
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::processEvents();
        }
    }

    /// The stored turns of a thread, oldest first.
    QList<MessageRow> storedTurns(const QUuid& thread)
    {
        // Reads the store and not the session, so it shows what would be there after reopening the
        // thread. A missing thread fails the expectation and gives an empty list, which the size
        // check in the caller then reports too.
        Result<std::optional<BrainMessages>> record = threads->store().threadById(thread);
        EXPECT_TRUE(record.ok() && record->has_value());
        if (!record.ok() || !record->has_value()) {
            return {};
        }
        QList<MessageRow> rows;
        Result<QList<MessageRowCD>> turns = threads->store().messages(**record);
        for (const MessageRowCD& turn : *turns) {
            // A turn's artifacts are stored apart from its record, and the row is put together
            // from both, as when a thread is loaded.
            rows << ChatThreadStore::rowFromRecord(turn, *threads->store().artifacts(turn));
        }
        return rows;
    }

    QTemporaryDir storeDir;
    corvane::test::ThreadsHostDouble threadsHost;
    std::unique_ptr<ObjectStore> chatStore;
    std::unique_ptr<ChatThreads> threads;
    ViewModelServices services;
    std::shared_ptr<corvane::test::TestProvider> api;
    corvane::test::ScriptedChatSeams seams;
    /// The brains of the main store by safe name, as the readiness check reads them.
    QHash<QString, BrainReadinessRecord> storedBrains;
    // The lookup reads storedBrains when it is called, so brains added after the fixture was built
    // are found. A name without a record gives no result, and the brain then does not count as
    // having files.
    BrainFileErrorReporting brainFiles { BrainFileErrorReportingServices {
        .findBrain = [this](const QString& safeName) -> std::optional<BrainReadinessRecord> {
            const auto found = storedBrains.constFind(safeName);
            return found == storedBrains.constEnd() ? std::nullopt : std::optional(*found);
        } } };
    // Declared after the services, seams and stores it works with, so it is destroyed before them.
    std::unique_ptr<ViewModel> vm;
    QList<QUuid> finished;
};

TEST_F(ViewModelTest, PlainStreamLandsInTheRowAndTheStore)
{
    // The words are split in the middle: the pieces must be joined as they come, with no blank
    // added between "Hel" and "lo".
    server.on("POST", completionsPath, streamOf({ "Hel", "lo", " world" }));
    makeSession();

    sendAndWait(QStringLiteral("Hi there"));

    ASSERT_EQ(vm->messages().size(), 1);
    const MessageRow& row = vm->messages().last();
    EXPECT_EQ(row.sendText, QStringLiteral("Hi there"));
    EXPECT_EQ(row.responseText, QStringLiteral("Hello world"));
    EXPECT_FALSE(row.isInteractingWithChatGPT);
    EXPECT_FALSE(row.responseError.has_value());
    EXPECT_FALSE(vm->isThreadStreaming(vm->currentUUID()));
    // With no brain, no files and no link in the text, nothing is put around the question and it
    // leaves exactly as typed.
    EXPECT_EQ(lastUserText(server.requestsTo("POST", completionsPath).at(0)), QStringLiteral("Hi there"));

    const QList<MessageRow> stored = storedTurns(*vm->currentUUID());
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored[0].responseText, QStringLiteral("Hello world"));
    // The session's conversation now holds the exchange for the next question.
    EXPECT_EQ(api->history().size(), 2u);
}

TEST_F(ViewModelTest, FirstMessageCreatesTheThreadOnceAndAnnouncesTheChat)
{
    // One scripted answer is enough for both messages, since the server repeats the last answer in
    // its queue.
    server.on("POST", completionsPath, streamOf({ "ok" }));
    makeSession();
    int initiated = 0;
    QObject::connect(vm.get(), &ViewModel::chatInitiated, vm.get(), [&] { ++initiated; });

    sendAndWait(QStringLiteral("one"));
    sendAndWait(QStringLiteral("two"));

    // The second message finds the thread the first one made: one announcement, two turns and one
    // thread in the whole store.
    EXPECT_EQ(initiated, 1);
    EXPECT_EQ(storedTurns(*vm->currentUUID()).size(), 2);
    EXPECT_EQ(*threads->store().countThreads(ThreadQuery {}), 1);
}

TEST_F(ViewModelTest, CurrentThreadOutsideTheLoadedListIsNotCreatedAgain)
{
    server.on("POST", completionsPath, streamOf({ "ok" }));
    makeSession();
    sendAndWait(QStringLiteral("first"));
    const QUuid thread = *vm->currentUUID();
    // The thread belongs to another brain's list now; it is still in the store.
    threads->session().selectedBrain = QStringLiteral("Other");
    // Fetching another brain's list drops the open thread from the loaded rows. If the session
    // looked for its thread only there, it would take it for a new one and store it twice.
    threads->ops().fetchBrainMessages(QStringLiteral("Other"));
    drain();

    sendAndWait(QStringLiteral("second"));

    EXPECT_EQ(*vm->currentUUID(), thread);
    EXPECT_EQ(storedTurns(thread).size(), 2);
}

TEST_F(ViewModelTest, DuplicateSendIsRefusedWhileTheThreadAnswers)
{
    // The gap of 300 ms keeps the first answer running while the second message is sent.
    server.on("POST", completionsPath, streamOf({ "slow", " answer" }, std::chrono::milliseconds(300)));
    makeSession();

    // The send returns once the answer is under way and not when it is complete, so the thread is
    // still streaming on the next line.
    QCoro::waitFor(vm->send({ .text = QStringLiteral("question") }));
    ASSERT_TRUE(vm->isThreadStreaming(vm->currentUUID()));
    QCoro::waitFor(vm->send({ .text = QStringLiteral("again") }));

    // The refused message leaves no row and no request, just a warning. The running answer goes on
    // to its end undisturbed.
    EXPECT_EQ(vm->messages().size(), 1);
    ASSERT_EQ(vm->errorListView().size(), 1);
    EXPECT_EQ(vm->errorListView()[0].message, duplicateSendMessage);
    EXPECT_TRUE(vm->errorListView()[0].isWarning);
    ASSERT_TRUE(processEventsUntil([&] { return !finished.isEmpty(); }));
    EXPECT_EQ(server.requestsTo("POST", completionsPath).size(), 1u);
    EXPECT_EQ(vm->messages().last().responseText, QStringLiteral("slow answer"));
}

TEST_F(ViewModelTest, DuplicateSendIsRefusedWhileTheFirstStillWaitsForTheAssistant)
{
    // The first send is still inside its first wait (the assistant actions) when the second comes.
    class SlowAssistant : public ChatAssistantActions
    {
    public:
        QCoro::Task<std::optional<AssistantActionReply>> handle(AssistantTurn) override
        {
            // The assistant is asked before the model, so this wait holds the first send at a
            // point where no answer is streaming yet. A check that looked only for a running
            // stream would let the second message through.
            auto waiting = QCoro::sleepFor(std::chrono::milliseconds(200));
            co_await std::move(waiting);
            co_return std::nullopt;
        }
    };
    server.on("POST", completionsPath, streamOf({ "done" }));
    services.assistantActions = std::make_shared<SlowAssistant>();
    makeSession();

    // A QCoro task starts running when it is made. The first send has therefore reached its wait
    // in the assistant before the second one begins, although nobody has awaited it yet.
    auto first = vm->send({ .text = QStringLiteral("one") });
    QCoro::waitFor(vm->send({ .text = QStringLiteral("two") }));
    QCoro::waitFor(std::move(first));
    ASSERT_TRUE(processEventsUntil([&] { return !finished.isEmpty(); }));
    drain();

    // One warning for the second message, one request and one stored turn for the first.
    EXPECT_EQ(vm->errorListView().size(), 1);
    EXPECT_EQ(server.requestsTo("POST", completionsPath).size(), 1u);
    EXPECT_EQ(storedTurns(*vm->currentUUID()).size(), 1);
}

TEST_F(ViewModelTest, StopMidStreamKeepsThePartialAnswer)
{
    ScriptedResponse response;
    response.headers.push_back({ "Content-Type", "text/event-stream" });
    response.chunks.push_back(ScriptedChunk { sseChunk("Part one"), std::chrono::milliseconds(0) });
    // Comes five seconds after the first piece, which leaves a wide gap for the stop to fall into.
    // Its text must not turn up anywhere.
    response.chunks.push_back(ScriptedChunk { sseChunk(" never shown"), std::chrono::milliseconds(5000) });
    response.chunks.push_back(ScriptedChunk { sseDone(), std::chrono::milliseconds(0) });
    server.on("POST", completionsPath, response);
    // Queued for the second question, "Next"; the stopped answer has used up the first entry.
    server.on("POST", completionsPath, streamOf({ "fresh" }));
    makeSession();

    QCoro::waitFor(vm->send({ .text = QStringLiteral("Tell me") }));
    const QUuid thread = *vm->currentUUID();
    // Waits for the text in the run and not for the send to return, because the stop is to fall
    // after the first piece has arrived. A run may be gone, so it is looked up and checked each
    // time.
    ASSERT_TRUE(processEventsUntil(
        [&] { return vm->runFor(thread) && vm->runFor(thread)->replyText.contains(QLatin1String("Part one")); }));
    vm->stopThread(thread);
    // The thread is free at once.
    EXPECT_FALSE(vm->isThreadStreaming(thread));
    ASSERT_TRUE(processEventsUntil([&] { return !finished.isEmpty(); }));
    drain();

    const MessageRow& row = vm->messages().last();
    EXPECT_EQ(row.responseText, QStringLiteral("Part one"));
    EXPECT_TRUE(row.wasStopped);
    EXPECT_FALSE(row.responseError.has_value());
    const QList<MessageRow> stored = storedTurns(thread);
    ASSERT_EQ(stored.size(), 1);
    // The store must agree with the screen: the partial text, marked as stopped. Without the mark,
    // a thread opened later would pass the cut-off text off as a full answer.
    EXPECT_EQ(stored[0].responseText, QStringLiteral("Part one"));
    EXPECT_TRUE(stored[0].wasStopped);
    EXPECT_EQ(finished.size(), 1);

    // The cut-off text is never handed back to the model as if it were its answer, neither by the
    // session nor when the thread is opened again.
    sendAndWait(QStringLiteral("Next"));
    const std::vector<corvane::test::RecordedRequest> requests = server.requestsTo("POST", completionsPath);
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_FALSE(requests.back().body.contains("Part one"));
    EXPECT_EQ(vm->messages().last().responseText, QStringLiteral("fresh"));
    // Loading the thread again rebuilds the conversation from the store. Two turns are stored, but
    // only "Next" and "fresh" may go into it, which makes two messages.
    threads->ops().loadOldMessages();
    drain();
    ASSERT_EQ(api->history().size(), 2u) << "only the finished exchange";
    for (const wire::Message& message : api->history()) {
        EXPECT_FALSE(message.content.contains(QStringLiteral("Part one"))) << message.content.toStdString();
    }
}

namespace view_model_test_detail {
/// A step of a run that waits until the test lets it go, recording that it was reached and left.
struct HeldStep
{
    // Tells the test that the run is inside the step, so that the stop is not pressed too early.
    bool reached = false;
    bool released = false;
    // Set by the step's own code after wait() returns, not in here. It shows that the held
    // coroutine was resumed, so whatever would follow it has had its chance to run.
    bool left = false;
    QCoro::Task<void> wait()
    {
        reached = true;
        while (!released) {
            auto pause = QCoro::sleepFor(std::chrono::milliseconds(5));
            co_await std::move(pause);
        }
    }
};

// The places where a turn can be stopped, in the order a run passes them. Web pages are fetched
// between Attachments and Retrieval, which lets the test tell from the page count how far a run
// got.
enum class StopStep
{
    Classifier,
    Attachments,
    Retrieval,
    FirstPiece,
};

struct StopCase
{
    // Also becomes the last part of the test's name, so it may hold only characters GoogleTest
    // accepts there: letters, digits and underscores.
    const char* name;
    StopStep step;
};
} // namespace view_model_test_detail

class ViewModelStopTest : public ViewModelTest, public ::testing::WithParamInterface<StopCase>
{
};

// Stop ends the turn at whatever step the run is in: the question is kept as a stopped turn at
// once, nothing after the step runs, and no model is asked.
TEST_P(ViewModelStopTest, StopBeforeTheAnswerLeavesAStoppedTurn)
{
    const StopStep step = GetParam().step;
    // Sends its first piece after five seconds. In the FirstPiece case the stop thus falls after
    // the request has left and before any text has come back.
    ScriptedResponse late;
    late.headers.push_back({ "Content-Type", "text/event-stream" });
    late.chunks.push_back(ScriptedChunk { sseChunk("too late"), std::chrono::milliseconds(5000) });
    late.chunks.push_back(ScriptedChunk { sseDone(), std::chrono::milliseconds(0) });
    server.on("POST", completionsPath, late);
    // Shared with the seam's coroutine, which goes on using it after the stop, when the run it
    // belonged to has already been given up.
    auto held = std::make_shared<HeldStep>();
    int pagesFetched = 0;
    seams.fetchWebContent = [&pagesFetched](QStringList, CancelToken) -> QCoro::Task<QString> {
        ++pagesFetched;
        co_return QStringLiteral("page");
    };
    // Only the step under test is replaced by one that waits. The other steps run through, so the
    // run reaches the held one by itself.
    if (step == StopStep::Classifier) {
        seams.classifyMessage = [held](QString, QList<MessageRow>, QString, std::shared_ptr<BaseAIProvider>,
                                    bool) -> QCoro::Task<UnifiedClassificationResult> {
            auto waiting = held->wait();
            co_await std::move(waiting);
            held->left = true;
            co_return FirstMessageClassification { false, QStringLiteral("plain") };
        };
    }
    if (step == StopStep::Attachments) {
        seams.readFiles = [held](QStringList, CancelToken) -> QCoro::Task<QString> {
            auto waiting = held->wait();
            co_await std::move(waiting);
            held->left = true;
            co_return QStringLiteral("File: a\n\nbody\n\n");
        };
    }
    if (step == StopStep::Retrieval) {
        seams.searchAcrossBrains = [held](QString, ModelPreference) -> QCoro::Task<CrossBrainContext> {
            auto waiting = held->wait();
            co_await std::move(waiting);
            held->left = true;
            co_return CrossBrainContext {};
        };
    }
    makeSession();
    // The attachment step needs a file to read. The other cases go without, because a dropped file
    // would also keep the search across brains from running, and the Retrieval case would never
    // reach its step.
    const QStringList files
        = step == StopStep::Attachments ? QStringList { QStringLiteral("/tmp/a.txt") } : QStringList();
    // The link gives the run a page to fetch, so the page count has something to show.
    const QString question = QStringLiteral("What does https://example.com/x say?");
    // Not waited for: a held step is let go only further down in this test, so waiting for the
    // send here could block for good.
    detach(vm->send({ .text = question, .filesDropped = files }), QStringLiteral("send"));
    // Nothing is held in this case; the request arriving at the server is the sign that the run is
    // waiting for its first piece.
    if (step == StopStep::FirstPiece) {
        ASSERT_TRUE(processEventsUntil([&] { return !server.requestsTo("POST", completionsPath).empty(); }));
    } else {
        ASSERT_TRUE(processEventsUntil([&] { return held->reached; }));
    }
    const QUuid thread = *vm->currentUUID();
    vm->stopThread(thread);

    // At once: the thread is free and its turn shows as stopped, with the question kept.
    EXPECT_FALSE(vm->isThreadStreaming(thread));
    ASSERT_EQ(vm->messages().size(), 1);
    EXPECT_TRUE(vm->messages()[0].wasStopped);
    EXPECT_FALSE(vm->messages()[0].isInteractingWithChatGPT);
    EXPECT_EQ(vm->messages()[0].sendText, question);
    EXPECT_TRUE(vm->messages()[0].responseText.isEmpty());

    // The held step ends; nothing that follows it runs, and the turn stays as it was.
    held->released = true;
    if (step != StopStep::FirstPiece) {
        ASSERT_TRUE(processEventsUntil([&] { return held->left; }));
    }
    drain();
    // Pages are read after the classifier and the attachments, before the retrieval.
    const bool pagesWereDue = step == StopStep::Retrieval || step == StopStep::FirstPiece;
    // Stopped in the classifier or the attachments, the run must not get as far as the page: 0.
    // Stopped in the retrieval or at the first piece, it has already read it: 1.
    EXPECT_EQ(pagesFetched, pagesWereDue ? 1 : 0);
    // Both the stop and the late end of the held step could report the turn. It must be reported
    // once.
    EXPECT_EQ(finished.size(), 1);
    if (step != StopStep::FirstPiece) {
        EXPECT_TRUE(server.requestsTo("POST", completionsPath).empty());
    }
    EXPECT_TRUE(vm->messages()[0].wasStopped);
    const QList<MessageRow> stored = storedTurns(thread);
    ASSERT_EQ(stored.size(), 1);
    EXPECT_TRUE(stored[0].wasStopped);
    EXPECT_EQ(stored[0].sendText, question);
    // A stopped turn leaves nothing in the conversation, not even the question without its answer.
    EXPECT_TRUE(api->history().empty());
}

// The case's name is used in place of a number, so a failure reads as .../Classifier or
// .../Retrieval.
INSTANTIATE_TEST_SUITE_P(Steps, ViewModelStopTest,
    ::testing::Values(StopCase { "Classifier", StopStep::Classifier },
        StopCase { "Attachments", StopStep::Attachments }, StopCase { "Retrieval", StopStep::Retrieval },
        StopCase { "FirstPiece", StopStep::FirstPiece }),
    [](const ::testing::TestParamInfo<StopCase>& info) { return std::string(info.param.name); });

TEST_F(ViewModelTest, StoppedRunEndingLateLeavesTheNextTurnAlone)
{
    ScriptedResponse slow;
    slow.headers.push_back({ "Content-Type", "text/event-stream" });
    slow.chunks.push_back(ScriptedChunk { sseChunk("old"), std::chrono::milliseconds(0) });
    // The first answer has shown its text, but its end marker is five seconds away, so its run is
    // still open when it is stopped.
    slow.chunks.push_back(ScriptedChunk { sseDone(), std::chrono::milliseconds(5000) });
    server.on("POST", completionsPath, slow);
    server.on("POST", completionsPath, streamOf({ "new answer" }, std::chrono::milliseconds(200)));
    makeSession();

    QCoro::waitFor(vm->send({ .text = QStringLiteral("first") }));
    const QUuid thread = *vm->currentUUID();
    ASSERT_TRUE(processEventsUntil([&] { return vm->runFor(thread) && !vm->runFor(thread)->replyText.isEmpty(); }));
    vm->stopThread(thread);
    // Sent straight after the stop, without waiting for the first run to wind down. It must be
    // accepted, because the stop has freed the thread.
    QCoro::waitFor(vm->send({ .text = QStringLiteral("second") }));
    ASSERT_TRUE(processEventsUntil([&] { return finished.size() == 2; }));
    drain();

    ASSERT_EQ(vm->messages().size(), 2);
    EXPECT_EQ(vm->messages()[0].sendText, QStringLiteral("first"));
    // The first run may finish while the second is answering. Its text has to stay in its own row,
    // and the second row must not be overwritten or closed by it.
    EXPECT_EQ(vm->messages()[0].responseText, QStringLiteral("old"));
    EXPECT_EQ(vm->messages()[1].sendText, QStringLiteral("second"));
    EXPECT_EQ(vm->messages()[1].responseText, QStringLiteral("new answer"));
    EXPECT_EQ(storedTurns(thread).size(), 2);
}

TEST_F(ViewModelTest, ErrorMidStreamKeepsThePartialBesideTheError)
{
    ScriptedResponse cut;
    cut.headers.push_back({ "Content-Type", "text/event-stream" });
    // Announces far more than is sent. When the connection is cut, the transfer is incomplete and
    // counts as an error; without the length it could pass for a normal end.
    cut.headers.push_back({ "Content-Length", "100000" });
    cut.chunks.push_back(ScriptedChunk { sseChunk("Partial answer"), std::chrono::milliseconds(0) });
    cut.cutAfterChunks = true;
    server.on("POST", completionsPath, cut);
    makeSession();

    sendAndWait(QStringLiteral("Explain"));

    const MessageRow& row = vm->messages().last();
    EXPECT_EQ(row.responseText, QStringLiteral("Partial answer"));
    ASSERT_TRUE(row.responseError.has_value());
    EXPECT_FALSE(row.responseError->isEmpty());
    // The two are kept in separate fields, so the text already received can still be shown and the
    // error is not taken for something the model said.
    EXPECT_NE(row.responseText, *row.responseError);
    const QList<MessageRow> stored = storedTurns(*vm->currentUUID());
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored[0].responseText, QStringLiteral("Partial answer"));
    EXPECT_EQ(stored[0].responseError, row.responseError);
    // The error never reaches the model's conversation.
    for (const wire::Message& message : api->history()) {
        EXPECT_FALSE(message.content.contains(*row.responseError));
    }
}

TEST_F(ViewModelTest, SilentStreamWithoutEndMarkerTimesOut)
{
    ScriptedResponse stalled;
    stalled.headers.push_back({ "Content-Type", "text/event-stream" });
    stalled.chunks.push_back(ScriptedChunk { sseChunk("Half"), std::chrono::milliseconds(0) });
    // The end marker would come after eight seconds, far beyond the silence limit of 300 ms set
    // below, so it is the limit that ends the turn.
    stalled.chunks.push_back(ScriptedChunk { sseDone(), std::chrono::milliseconds(8000) });
    server.on("POST", completionsPath, stalled);
    // Set before makeSession(), since the session is built from these services.
    services.answerSilenceLimit = std::chrono::milliseconds(300);
    makeSession();

    sendAndWait(QStringLiteral("Go"));

    const MessageRow& row = vm->messages().last();
    // What had arrived before the silence is kept, as after a broken connection.
    EXPECT_EQ(row.responseText, QStringLiteral("Half"));
    EXPECT_TRUE(row.responseError.has_value());
}

TEST_F(ViewModelTest, BrainGroundedAnswerCarriesItsReferences)
{
    server.on("POST", completionsPath, streamOf({ "Grounded." }));
    storeBrainWithFiles(QStringLiteral("Acme"));
    const std::shared_ptr<ScriptedBrainContext> brains
        = brainContextAnswering(QStringLiteral("\nContext 1: Title:Plan\n alpha text\n\nSource: /notes/plan.md\n\n"
                                               "Context 2:  beta text\n\nSource: https://www.example.com/b\n\n"));
    services.brainContext = brains;
    BrainItemNew acme;
    acme.brainId = QUuid::createUuid();
    acme.name = QStringLiteral("Acme");
    // Gives the stored record for this one name. The request checked below must carry the id from
    // it.
    seams.brainRecord = [acme](const QString& name) -> std::optional<BrainItemNew> {
        return name == u"Acme" ? std::optional(acme) : std::nullopt;
    };
    makeSession();
    threads->session().selectedBrain = QStringLiteral("Acme");

    sendAndWait(QStringLiteral("What is the plan?"));

    const QList<BrainContextRequest>& asked = brains->asked;
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].textSelected, QStringLiteral("What is the plan?"));
    // The service is asked with the brain's record as stored, never by the typed name alone.
    ASSERT_TRUE(asked[0].brainItem.has_value());
    EXPECT_EQ(asked[0].brainItem->brainId, acme.brainId);
    // The retrieval reported to the thread's progress panel, which folded away as the answer began.
    ASSERT_TRUE(asked[0].progressDelegate);
    ASSERT_TRUE(vm->ragProgressState());
    EXPECT_FALSE(vm->ragProgressState()->isExpanded);
    EXPECT_FALSE(vm->ragProgressState()->isWorking);
    const QString sent = lastUserText(server.requestsTo("POST", completionsPath).at(0));
    // The question leaves wrapped: lead-in, context block, then "Now," and the words that were
    // typed.
    EXPECT_TRUE(sent.startsWith(QStringLiteral("Use the following contexts to answer, <Context>")));
    EXPECT_TRUE(sent.contains(QStringLiteral("</Context>\n\nNow, What is the plan?")));

    const MessageRow& row = vm->messages().last();
    EXPECT_EQ(row.responseText, QStringLiteral("Grounded."));
    ASSERT_EQ(row.contextsFormatted.size(), 2);
    EXPECT_EQ(row.contextsFormatted[0].title, QStringLiteral("plan"));
    EXPECT_EQ(row.contextsFormatted[0].index, 1);
    EXPECT_EQ(row.contextsFormatted[1].title, QStringLiteral("example.com"));
    EXPECT_EQ(row.contextsFormatted[1].fileType, QStringLiteral("Web"));
    EXPECT_TRUE(row.cachedContext().has_value());
    EXPECT_EQ(row.displayableContexts().size(), 2);

    const QList<MessageRow> stored = storedTurns(*vm->currentUUID());
    ASSERT_EQ(stored.size(), 1);
    // The turn is stored with the whole block in front of the question. Code that needs the typed
    // words, such as a retry, has to take them out of it again.
    EXPECT_TRUE(stored[0].sendText.endsWith(QStringLiteral("</Context>\n\nNow, What is the plan?")));
    EXPECT_EQ(stored[0].contextsFormatted.size(), 2);
    // What the search reports reaches that panel.
    asked[0].progressDelegate->ragPipelineDidStart(QStringLiteral("acme"));
    EXPECT_TRUE(vm->ragProgressState()->isWorking);
}

// Two people named in a brain's files, asked about over three turns whose passages name them in
// different orders: each answer names the right person, the model reads placeholders only, and the
// passages' files leave as their names while the cards keep where the files are.
TEST_F(ViewModelTest, EachTurnOfABrainChatNamesTheRightPerson)
{
    corvane::test::RememberingModel::serve(server, completionsPath);
    // Shared with the service below, which reads it at each request. Changing the text before a
    // send therefore changes what that turn finds.
    auto passages = std::make_shared<QString>();
    storeBrainWithFiles(QStringLiteral("Harbour"));
    services.brainContext = std::make_shared<ScriptedBrainContext>([passages](const BrainContextRequest&) {
        BrainContextResult result;
        result.context = u"\nContext 1: "_qs + *passages + u"\n\nSource: /home/sam/notes/harbour.md\n\n"_qs;
        return result;
    });
    BrainItemNew harbour;
    harbour.brainId = QUuid::createUuid();
    harbour.name = QStringLiteral("Harbour");
    seams.brainRecord = [harbour](const QString& name) -> std::optional<BrainItemNew> {
        return name == u"Harbour" ? std::optional(harbour) : std::nullopt;
    };
    makeSession();
    threads->session().selectedBrain = QStringLiteral("Harbour");
    // Each entry holds the passages found, the question and the answer expected on screen. The
    // second turn names the two people in the opposite order, so numbering each turn afresh would
    // swap them. The third finds only Bob and still has to answer with Alice.
    const QList<std::array<QString, 3>> turns {
        { u"Alice keeps the lighthouse. Bob rows the boat."_qs, u"Who keeps the lighthouse?"_qs,
            u"The keeper is Alice."_qs },
        { u"Bob rows the boat. Alice keeps the lighthouse."_qs, u"Who rows the boat?"_qs, u"The rower is Bob."_qs },
        { u"Bob rows the boat."_qs, u"Who keeps the lighthouse, again?"_qs, u"As I said, the keeper is Alice."_qs },
    };
    for (const auto& [said, asked, shown] : turns) {
        *passages = said;
        sendAndWait(asked);
        EXPECT_EQ(vm->messages().last().responseText.toStdString(), shown.toStdString()) << qPrintable(asked);
    }
    // Checked for each request and not just the last, since later ones also carry the earlier
    // turns.
    const auto requests = server.requestsTo("POST", completionsPath);
    ASSERT_EQ(requests.size(), 3u);
    for (const auto& request : requests) {
        EXPECT_FALSE(request.body.contains("Alice") || request.body.contains("Bob")) << request.body.toStdString();
        EXPECT_FALSE(request.body.contains("/home/")) << request.body.toStdString();
        EXPECT_TRUE(request.body.contains("Source: harbour.md"));
    }
    // The request held just the file's name; the card on screen keeps the full path, so the file
    // can still be opened.
    ASSERT_EQ(vm->messages().last().contextsFormatted.size(), 1);
    EXPECT_EQ(vm->messages().last().contextsFormatted[0].fullPath, u"/home/sam/notes/harbour.md"_qs);
}

// The brain an assistant reply names is the program's word in the program's sentence: when the turn
// goes back to the model with the next question it leaves as written, while the user's names in the
// same reply leave redacted.
TEST_F(ViewModelTest, TheBrainAnAssistantReplyNamesGoesBackToTheModelAsWritten)
{
    services.assistantActions = std::make_shared<FakeAssistant>();
    server.on("POST", completionsPath, streamOf({ "Try again later." }));
    server.on("POST", completionsPath, streamOf({ "It is still locked." }));
    makeSession();
    // Answered by the assistant, so it causes no request. The recorded requests start with "Why
    // not?".
    sendAndWait(QStringLiteral("/add report.pdf"));
    EXPECT_EQ(vm->messages().last().responseText,
        QStringLiteral("I couldn't add that to **Alice Notes**: Bob's file is locked."));
    sendAndWait(QStringLiteral("Why not?"));
    sendAndWait(QStringLiteral("And now?"));
    const auto requests = server.requestsTo("POST", completionsPath);
    // Three messages and two requests. The second one is examined, where the assistant's reply has
    // been in the conversation for two turns.
    ASSERT_EQ(requests.size(), 2u);
    const QString body = QString::fromUtf8(requests[1].body);
    EXPECT_TRUE(body.contains(QStringLiteral("I couldn't add that to **Alice Notes**: PERSON_1's file is locked.")))
        << body.toStdString();
    // U+FDD0 is a Unicode noncharacter, which has no place in ordinary text. Finding it in a
    // request would mean that an internal mark had slipped out.
    EXPECT_FALSE(body.contains(QChar(0xFDD0))) << "no mark leaves";
}

TEST_F(ViewModelTest, AnAnswerTheServiceMadeWaitSaysWhyMeanwhileAndAStopEndsTheWait)
{
    // All queued at once: the server repeats the last answer of its queue, so the long wait goes
    // last, where its repeat is never asked for.
    ScriptedResponse busy = ScriptedResponse::json(R"({"error":{"message":"Rate limit reached"}})", 429);
    // The service asks for one second, which is the number the notice below must show.
    busy.headers.push_back({ "Retry-After", "1" });
    server.on("POST", completionsPath, busy);
    server.on("POST", completionsPath, streamOf({ "Hello" }));
    // Only the copy in the queue counts: the entry added above keeps its one second, while this
    // one asks for 50.
    busy.headers = { { "Retry-After", "50" } };
    server.on("POST", completionsPath, busy);
    makeSession();
    sendAndWait(QStringLiteral("Hi there"));
    EXPECT_EQ(vm->messages().last().responseText, QStringLiteral("Hello"));
    EXPECT_FALSE(vm->messages().last().responseError.has_value());
    // The notice of the wait is the only entry, and it is not a warning: the turn succeeded in the
    // end.
    ASSERT_EQ(vm->errorListView().size(), 1);
    EXPECT_EQ(vm->errorListView()[0].message,
        QStringLiteral("The AI service asked to wait. Trying again in 1 second (1 of 3)…"));
    EXPECT_FALSE(vm->errorListView()[0].isWarning);
    EXPECT_EQ(vm->errorListView()[0].autoDismissAfter, std::chrono::seconds(1)) << "it goes when the wait is over";

    // A stop pressed during a long wait ends the turn at once, with nothing more sent.
    const qsizetype before = finished.size();
    QCoro::waitFor(vm->send({ .text = QStringLiteral("Again?") }));
    // The second notice shows that the turn has been told to wait, so the stop below falls into
    // those 50 seconds.
    ASSERT_TRUE(processEventsUntil([&] { return vm->errorListView().size() == 2; }));
    const QUuid thread = *vm->currentUUID();
    vm->stopThread(thread);
    ASSERT_TRUE(processEventsUntil([&] { return finished.size() > before; }));
    // The first question took two requests, the refused one and its repeat. The second took one,
    // and the stop kept its repeat from being sent.
    EXPECT_EQ(server.requestsTo("POST", completionsPath).size(), 3u);
    EXPECT_FALSE(vm->isThreadStreaming(thread));
}

TEST_F(ViewModelTest, ABrainAnswerFoundWithoutTheMeaningSearchComesWithANoticeBesideIt)
{
    server.on("POST", completionsPath, streamOf({ "From the words." }));
    storeBrainWithFiles(QStringLiteral("Zoo"));
    services.brainContext = std::make_shared<ScriptedBrainContext>([](const BrainContextRequest&) {
        BrainContextResult result;
        result.context = QStringLiteral("\nContext 1:  zebras have stripes\n\nSource: /zoo.md\n\n");
        // A notice goes along with a usable context, unlike an error, so the turn is answered from
        // the passage and the notice is shown beside it.
        result.notice = meaningSearchFailedNotice;
        return result;
    });
    makeSession();
    threads->session().selectedBrain = QStringLiteral("Zoo");
    sendAndWait(QStringLiteral("Why stripes?"));
    EXPECT_EQ(vm->messages().last().responseText, QStringLiteral("From the words."));
    ASSERT_EQ(vm->errorListView().size(), 1);
    EXPECT_EQ(vm->errorListView()[0].message, meaningSearchFailedNotice);
    EXPECT_TRUE(vm->errorListView()[0].isWarning);
}

TEST_F(ViewModelTest, FailedBrainFetchEndsTheTurnWithItsError)
{
    storeBrainWithFiles(QStringLiteral("Acme"));
    services.brainContext = std::make_shared<ScriptedBrainContext>([](const BrainContextRequest&) {
        BrainContextResult result;
        // With an error in place of a context, the turn ends here. Asking the model anyway would
        // give an answer that does not come from the brain.
        result.error = AppError(QStringLiteral("RAG"), 4, QStringLiteral("The brain is being indexed."));
        return result;
    });
    makeSession();
    threads->session().selectedBrain = QStringLiteral("Acme");

    sendAndWait(QStringLiteral("Anything?"));

    ASSERT_TRUE(vm->messages().last().responseError.has_value());
    // The question never left; the turn's error is the one the search gave.
    EXPECT_TRUE(server.requestsTo("POST", completionsPath).empty());
}

TEST_F(ViewModelTest, RetryResendsTheQuestionAndReplacesTheTurn)
{
    server.on("POST", completionsPath, streamOf({ "First try." }));
    server.on("POST", completionsPath, streamOf({ "Second try." }));
    storeBrainWithFiles(QStringLiteral("Acme"));
    services.brainContext = brainContextAnswering(QStringLiteral("\nContext 1:  text\n\nSource: /a.txt\n\n"));
    makeSession();
    threads->session().selectedBrain = QStringLiteral("Acme");
    sendAndWait(QStringLiteral("Why?"));
    // A copy, because the retry replaces this turn, and a reference into the list would not
    // survive that.
    const MessageRow answered = vm->messages().last();
    // Makes sure that the row carries its context block; otherwise the check for a doubled block
    // below would prove nothing.
    ASSERT_TRUE(answered.sendText.startsWith(QStringLiteral("Use the following contexts")));

    const qsizetype before = finished.size();
    QCoro::waitFor(vm->retry(answered, false));
    ASSERT_TRUE(processEventsUntil([&] { return finished.size() > before; }));
    drain();

    // The new answer takes the old turn's place, on screen and in the store, and is not added
    // after it.
    ASSERT_EQ(vm->messages().size(), 1);
    EXPECT_EQ(vm->messages().last().responseText, QStringLiteral("Second try."));
    const QString resent = lastUserText(server.requestsTo("POST", completionsPath).at(1));
    // One context block around the plain question, not a block wrapped around the old block.
    EXPECT_EQ(resent.count(QStringLiteral("Use the following contexts")), 1);
    EXPECT_TRUE(resent.contains(QStringLiteral("Now, Why?")));
    const QList<MessageRow> stored = storedTurns(*vm->currentUUID());
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored[0].responseText, QStringLiteral("Second try."));
}

TEST_F(ViewModelTest, RemovingARowTakesOnlyTheFirstWithItsIdAndLeavesTheStoreAlone)
{
    makeSession();
    MessageRow first;
    first.sendText = QStringLiteral("first");
    MessageRow twin;
    twin.sendText = QStringLiteral("twin");
    // Copying a row copies its id too, so the two twins differ in their text only.
    MessageRow twinAgain = twin;
    twinAgain.sendText = QStringLiteral("twin again");
    threads->session().messages = { first, twin, twinAgain };

    // A new row has an id that is not in the list, so nothing is removed.
    MessageRow unknown;
    vm->removeLastMessage(unknown);
    EXPECT_EQ(vm->messages().size(), 3);

    // Called with the second twin, but the search goes by id and stops at the first match: "twin"
    // goes and "twin again" stays.
    vm->removeLastMessage(twinAgain);
    ASSERT_EQ(vm->messages().size(), 2);
    EXPECT_EQ(vm->messages()[0].sendText, QStringLiteral("first"));
    EXPECT_EQ(vm->messages()[1].sendText, QStringLiteral("twin again"));
}

TEST_F(ViewModelTest, ASendOnTheUsersBehalfHidesItsFirstMessageAndClearsTheComposer)
{
    server.on("POST", completionsPath, streamOf({ "Welcome" }));
    makeSession();
    vm->inputMessage = QStringLiteral("draft");

    // An empty text sends nothing, so it must also leave the draft and the hide flag as they were.
    vm->sendLocal(QString(), true);
    EXPECT_FALSE(api->hideFirst());
    EXPECT_EQ(vm->inputMessage, QStringLiteral("draft"));

    // Returns without a task to wait for. The draft is cleared at once, and the end of the turn is
    // seen through `finished`.
    vm->sendLocal(QStringLiteral("Opened with a question"), true);
    EXPECT_TRUE(api->hideFirst());
    EXPECT_TRUE(vm->inputMessage.isEmpty());
    ASSERT_TRUE(processEventsUntil([&] { return finished.size() == 1; }));
    drain();
    ASSERT_EQ(server.requestsTo("POST", completionsPath).size(), 1u);
    // Hiding concerns the display only: the model still gets the message as its question.
    EXPECT_EQ(lastUserText(server.requestsTo("POST", completionsPath).at(0)), QStringLiteral("Opened with a question"));
    const QList<MessageRow> stored = storedTurns(*vm->currentUUID());
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored[0].responseText, QStringLiteral("Welcome"));
}

TEST_F(ViewModelTest, TwoThreadsStreamingAtOnceEachLandInTheirOwnThread)
{
    // The answer is chosen by the text of the request and not by a queue, because two threads are
    // asking at the same time and their requests may arrive in either order.
    server.respond("POST", completionsPath, [](const corvane::test::RecordedRequest& request) {
        const bool first = request.body.contains("alpha question");
        return streamOf({ first ? "alpha" : "beta", first ? " answer" : " answer" }, std::chrono::milliseconds(150));
    });
    makeSession();

    QCoro::waitFor(vm->send({ .text = QStringLiteral("alpha question") }));
    const QUuid threadA = *vm->currentUUID();
    // The screen moves to a new chat while the first thread is still answering. That answer now
    // belongs to a thread that is no longer shown.
    ASSERT_TRUE(threads->ops().startNewChat().ok());
    drain();
    QCoro::waitFor(vm->send({ .text = QStringLiteral("beta question") }));
    const QUuid threadB = *vm->currentUUID();
    // Two different threads, both streaming: the limit of one answer at a time holds for each
    // thread and not for the whole session.
    ASSERT_NE(threadA, threadB);
    EXPECT_TRUE(vm->isThreadStreaming(threadA));
    EXPECT_TRUE(vm->isThreadStreaming(threadB));
    ASSERT_TRUE(processEventsUntil([&] { return finished.size() == 2; }));
    drain();

    // The screen shows thread B only; A's answer went to A.
    ASSERT_EQ(vm->messages().size(), 1);
    EXPECT_EQ(vm->messages()[0].responseText, QStringLiteral("beta answer"));
    // The first thread's answer can be checked only in the store, since its rows have left the
    // screen.
    const QList<MessageRow> a = storedTurns(threadA);
    const QList<MessageRow> b = storedTurns(threadB);
    ASSERT_EQ(a.size(), 1);
    ASSERT_EQ(b.size(), 1);
    EXPECT_EQ(a[0].sendText, QStringLiteral("alpha question"));
    EXPECT_EQ(a[0].responseText, QStringLiteral("alpha answer"));
    EXPECT_EQ(b[0].responseText, QStringLiteral("beta answer"));
}

TEST_F(ViewModelTest, RedactionBadgeShowsOnlyThisTurnAndAnswersAreRestored)
{
    // The model answers with the placeholder. The row must show "Alice" in its place, while the
    // request must not contain her name.
    server.on("POST", completionsPath, streamOf({ "PERSON_1 is", " kind." }));
    server.on("POST", completionsPath, streamOf({ "Fine." }));
    makeSession();

    sendAndWait(QStringLiteral("Is Alice kind?"));
    const MessageRow first = vm->messages().last();
    ASSERT_TRUE(first.redactionSummary.has_value());
    EXPECT_EQ(first.redactionSummary->totalCount, 1);
    EXPECT_EQ(first.responseText, QStringLiteral("Alice is kind."));
    EXPECT_FALSE(server.requestsTo("POST", completionsPath).at(0).body.contains("Alice"));

    sendAndWait(QStringLiteral("How are you?"));
    // Alice is still in the conversation and is redacted again with this request, but the badge
    // counts the new message, which names nobody.
    EXPECT_FALSE(vm->messages().last().redactionSummary.has_value());
}

TEST_F(ViewModelTest, EachThreadRedactsInItsOwnScope)
{
    server.on("POST", completionsPath, streamOf({ "ok" }));
    makeSession();
    sendAndWait(QStringLiteral("Bob called"));
    const QUuid threadA = *vm->currentUUID();
    // Starts a second thread, and with it a second scope: the same placeholder now stands for
    // somebody else.
    ASSERT_TRUE(threads->ops().startNewChat().ok());
    drain();
    sendAndWait(QStringLiteral("Alice called"));
    const QUuid threadB = *vm->currentUUID();

    // Alice is the first person of thread B's own scope, whatever thread A held.
    const auto requests = server.requestsTo("POST", completionsPath);
    EXPECT_TRUE(lastUserText(requests.at(0)).contains(QStringLiteral("PERSON_1")));
    EXPECT_TRUE(lastUserText(requests.at(1)).contains(QStringLiteral("PERSON_1")));
    // A scope is the brain's part, "default" for the chat without a brain, then "::" and the
    // thread's id without braces. PERSON_1 is Alice in one thread and Bob in the other.
    EXPECT_EQ(redactor.deAnonymize(
                  QStringLiteral("PERSON_1"), QStringLiteral("default::") + threadB.toString(QUuid::WithoutBraces)),
        QStringLiteral("Alice"));
    EXPECT_EQ(redactor.deAnonymize(
                  QStringLiteral("PERSON_1"), QStringLiteral("default::") + threadA.toString(QUuid::WithoutBraces)),
        QStringLiteral("Bob"));
}

// The chat list's composer starts a chat and sends its message at once, before the event loop
// turns: the new chat is empty from the start, so the other thread's turns neither go with the
// question nor make it a follow-up.
TEST_F(ViewModelTest, AMessageSentAsTheNewChatStartsCarriesNoTurnOfTheThreadBefore)
{
    server.on("POST", completionsPath, streamOf({ "Noted." }));
    makeSession();
    sendAndWait(QStringLiteral("The tanks leak."));
    ASSERT_EQ(vm->messages().size(), 1);

    // No events are processed after this call, unlike in the other tests that start a new chat. A
    // chat that emptied itself only on the next turn of the event loop would still show the old
    // row here.
    ASSERT_TRUE(threads->ops().startNewChat().ok());
    EXPECT_TRUE(vm->messages().isEmpty());
    sendAndWait(QStringLiteral("Plan the picnic."));

    // The last request is the picnic's. Any word of the first thread in it would mean that the old
    // turns went along.
    const auto requests = server.requestsTo("POST", completionsPath);
    ASSERT_FALSE(requests.empty());
    const QString body = QString::fromUtf8(requests.back().body);
    EXPECT_TRUE(body.contains(QStringLiteral("Plan the picnic."))) << body.toStdString();
    EXPECT_FALSE(body.contains(QStringLiteral("tanks"))) << body.toStdString();
    ASSERT_EQ(vm->messages().size(), 1);
    EXPECT_EQ(vm->messages().first().sendText, QStringLiteral("Plan the picnic."));
}

// A conversation's placeholders live only as long as its scope: turns are stored with the real
// names and every send redacts the whole conversation again, so after a restart the numbering may
// differ but each person still has one placeholder within a request and the answer names the right
// people.
TEST_F(ViewModelTest, AfterARestartTheStoredTurnsAreRedactedAgainInTheThreadsNewScope)
{
    server.on("POST", completionsPath, streamOf({ "PERSON_1 sounded", " upset." }));
    // Numbered in the restarted scope: the new text's Bob first, then the stored turn's Alice.
    server.on("POST", completionsPath, streamOf({ "PERSON_1 did not; ", "PERSON_2 did." }));
    makeSession();
    // Alone in her scope, Alice is PERSON_1 before the restart. Afterwards she will be PERSON_2,
    // so a stored placeholder would then name the wrong person.
    sendAndWait(QStringLiteral("Alice called"));
    const QUuid thread = *vm->currentUUID();
    // Saved by hand, since the store object is about to be destroyed and a new one has to find the
    // turn on disk.
    ASSERT_TRUE(threads->ops().save());

    // The stored turn holds no placeholder whose meaning a restart could change.
    QList<MessageRow> stored = storedTurns(thread);
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored[0].sendText, QStringLiteral("Alice called"));
    EXPECT_EQ(stored[0].responseText, QStringLiteral("Alice sounded upset."));

    // Restart: a new store, session and redactor; the scope's map is gone.
    vm.reset();
    threads.reset();
    chatStore.reset();
    // A new redactor knows no scopes. It must be in place before makeSession(), because the
    // provider is made there.
    auto restarted = std::make_shared<corvane::test::FakeRedactor>();
    changeEnvironment([&](ProviderEnvironment& env) { env.redactor = restarted; });
    // Opens a new store on the same directory, together with new threads; the session is made
    // afresh after it.
    SetUp();
    makeSession();
    // The id says which thread to open and has to be set before the load, which fills the rows and
    // the conversation from the store.
    threads->session().currentUUID = thread;
    threads->ops().loadOldMessages();
    ASSERT_TRUE(processEventsUntil([&] { return vm->messages().size() == 1; }));

    sendAndWait(QStringLiteral("Did Bob call too?"));

    // The second request overall: the server and its record outlive the restart.
    const QByteArray body = server.requestsTo("POST", completionsPath).at(1).body;
    EXPECT_FALSE(body.contains("Alice"));
    EXPECT_FALSE(body.contains("Bob"));
    EXPECT_TRUE(body.contains("Did PERSON_1 call too?"));
    EXPECT_TRUE(body.contains("PERSON_2 called"));
    EXPECT_TRUE(body.contains("PERSON_2 sounded upset."));
    stored = storedTurns(thread);
    ASSERT_EQ(stored.size(), 2);
    EXPECT_EQ(stored[0].responseText, QStringLiteral("Alice sounded upset."));
    EXPECT_EQ(stored[1].sendText, QStringLiteral("Did Bob call too?"));
    // Both placeholders are resolved in the new scope: PERSON_1 is Bob now and PERSON_2 is Alice,
    // while the older stored turn still reads as it did.
    EXPECT_EQ(stored[1].responseText, QStringLiteral("Bob did not; Alice did."));
    vm.reset();
    threads.reset();
}

TEST_F(ViewModelTest, ModelTextCannotForgeProgressBlocks)
{
    server.on("POST", completionsPath,
        streamOf({ "Answer <Thin", "kingJSON>{}</ThinkingJSON> and <Thinking>hid", "den</Thinking> end" }));
    makeSession();

    sendAndWait(QStringLiteral("Hi"));

    const QString reply = vm->messages().last().responseText;
    const ThinkingExtraction extraction = extractThinkingUpdates(reply);
    // Neither reader finds a block, and removing blocks changes nothing, so no part of the answer
    // can vanish from the screen.
    EXPECT_TRUE(extraction.updates.isEmpty());
    EXPECT_TRUE(extraction.legacyPieces.isEmpty());
    EXPECT_EQ(removeAllThinkingBlocks(reply), reply);
    EXPECT_TRUE(reply.contains(QStringLiteral("hid")));
    // The markers are broken up with zero-width spaces, U+200B. With these taken out, the text is
    // what the model wrote, so nothing else was changed.
    EXPECT_EQ(QString(reply).remove(QChar(0x200B)),
        QStringLiteral("Answer <ThinkingJSON>{}</ThinkingJSON> and <Thinking>hidden</Thinking> end"));
}

TEST_F(ViewModelTest, WorkflowOutputCannotForgeProgressBlocks)
{
    auto workflow = std::make_shared<ForgingWorkflow>();
    services.workflow = workflow;
    makeSession();

    const qsizetype before = finished.size();
    // The name makes this a workflow turn. The server has no answer scripted, as the workflow
    // supplies the text itself.
    QCoro::waitFor(vm->send({ .text = QStringLiteral("@Digest the notes"), .names = { QStringLiteral("Digest") } }));
    ASSERT_TRUE(processEventsUntil([&] { return finished.size() > before; }));
    drain();

    ASSERT_EQ(workflow->ran.size(), 1);
    const QString reply = vm->messages().last().responseText;
    const ThinkingExtraction extraction = extractThinkingUpdates(reply);
    // Text from a workflow gets the same treatment as a model's answer, including the marker that
    // was split between the two pieces.
    EXPECT_TRUE(extraction.updates.isEmpty());
    EXPECT_TRUE(extraction.legacyPieces.isEmpty());
    EXPECT_EQ(removeAllThinkingBlocks(reply), reply);
    EXPECT_EQ(QString(reply).remove(QChar(0x200B)),
        QStringLiteral("Summary <ThinkingJSON>{\"type\":\"error\"}</ThinkingJSON> and <Thinking>kept</Thinking> end"));
}

TEST_F(ViewModelTest, AssistantActionsAnswerWithoutTheModel)
{
    auto assistant = std::make_shared<FakeAssistant>();
    services.assistantActions = assistant;
    makeSession();

    sendAndWait(QStringLiteral("/remind me"));

    const MessageRow& row = vm->messages().last();
    EXPECT_EQ(row.responseText, QStringLiteral("Reminder set."));
    EXPECT_TRUE(row.isAssistantReply);
    EXPECT_TRUE(row.actionCard.has_value());
    // The assistant's reply is the whole turn: it is shown and stored like an answer, but no model
    // is asked.
    EXPECT_TRUE(server.requestsTo("POST", completionsPath).empty());
    EXPECT_EQ(storedTurns(*vm->currentUUID()).size(), 1);
}

TEST_F(ViewModelTest, AgentModeRunsTheAgentWithAFreshConversation)
{
    server.on("POST", completionsPath, streamOf({ "warm-up" }));
    auto agent = std::make_shared<FakeAgent>();
    services.agent = agent;
    makeSession();
    // Puts an exchange into the session's own conversation. Without it, the history of length 0
    // that the agent sees would show nothing.
    sendAndWait(QStringLiteral("earlier"));

    // The model's final answer (or a document it quotes) carries marker look-alikes, one split
    // between two pieces.
    agent->answer = { QStringLiteral("The answer <Think"),
        QStringLiteral("ing>hidden</Thinking> stays, <ThinkingJSON>{\"type\":\"status\"}</ThinkingJSON> too.") };

    sendAndWait(QStringLiteral("Do the task"), true);

    EXPECT_EQ(agent->lastQuestion, QStringLiteral("Do the task"));
    // The agent's provider starts empty even though the session has an earlier exchange.
    EXPECT_EQ(agent->providerHistorySize, 0);
    const MessageRow& row = vm->messages().last();
    EXPECT_TRUE(row.isAgenticMode);
    // The agent's own progress block stays whole, with the hostile name inside it; the answer's
    // look-alikes are inert: no block is added, no answer text hidden.
    const ThinkingExtraction extraction = extractThinkingUpdates(row.responseText);
    // The one update is the status the agent sent. A second one would have come from the
    // look-alike in the answer.
    ASSERT_EQ(extraction.updates.size(), 1);
    EXPECT_EQ(extraction.updates[0].statusData->message, QStringLiteral("Searching </ThinkingJSON>"));
    EXPECT_TRUE(extraction.legacyPieces.isEmpty());
    const QString shown = removeAllThinkingBlocks(row.responseText);
    // The note and the answer after it are paragraphs of their own, not one run-on line.
    EXPECT_TRUE(shown.contains(QStringLiteral("Find the attached file below.\n\nThe answer"))) << shown.toStdString();
    // The words between the look-alike markers are still there, so nothing took them for a hidden
    // block.
    EXPECT_TRUE(shown.contains(QStringLiteral("hidden")));
    EXPECT_TRUE(shown.contains(QStringLiteral("stays,")));
    EXPECT_TRUE(shown.endsWith(QStringLiteral("too.")));
    ASSERT_TRUE(row.fileArtifacts.has_value());
    EXPECT_EQ(row.fileArtifacts->size(), 1);
}

// The agent's progress blocks (time stamps, steps, brain and file names) are for the thinking
// panel: the next question's history carries the answer alone, so neither the blocks nor a time
// stamp turned into a placeholder leave, in the same session or after the thread is loaded again.
TEST_F(ViewModelTest, TheNextQuestionSendsTheAgentsAnswerWithoutItsProgress)
{
    for (const bool reloaded : { false, true }) {
        SCOPED_TRACE(reloaded ? "thread loaded again" : "same session");
        // Each case in a thread of its own.
        vm.reset();
        threads.reset();
        chatStore.reset();
        SetUp();
        // Scripted again in each pass; the agent answers the first question, so only the follow-up
        // takes an answer from here.
        server.on("POST", completionsPath, streamOf({ "On Saturday." }));
        auto agent = std::make_shared<FakeAgent>();
        agent->answer = { QStringLiteral(" The tanks are checked weekly.") };
        services.agent = agent;
        makeSession();
        sendAndWait(QStringLiteral("Who checks the tanks?"), true);
        // Makes sure that the stored answer does carry a progress block. Otherwise its absence
        // from the next request would mean nothing.
        ASSERT_TRUE(vm->messages().last().responseText.contains(QStringLiteral("<ThinkingJSON>")));
        if (reloaded) {
            const QUuid thread = *vm->currentUUID();
            // The reloaded case drops everything that lives in memory, so the history of the next
            // question has to be rebuilt from the stored turn, block included.
            ASSERT_TRUE(threads->ops().save());
            vm.reset();
            threads.reset();
            chatStore.reset();
            SetUp();
            makeSession();
            threads->session().currentUUID = thread;
            threads->ops().loadOldMessages();
            ASSERT_TRUE(processEventsUntil([&] { return vm->messages().size() == 1; }));
        }

        // The server keeps the requests of both passes. A question of its own for each pass makes
        // it possible to find the right one.
        const QString question = reloaded ? QStringLiteral("And after that?") : QStringLiteral("When is that?");
        sendAndWait(question);
        QString sent;
        for (const auto& request : server.requestsTo("POST", completionsPath)) {
            if (request.body.contains(question.toUtf8())) {
                sent = QString::fromUtf8(request.body);
            }
        }
        ASSERT_FALSE(sent.isEmpty());
        // The answer itself must be there, so the checks below cannot pass simply because the
        // whole turn was left out.
        EXPECT_TRUE(sent.contains(QStringLiteral("The tanks are checked weekly."))) << sent.toStdString();
        // "DATE_" is the start of a placeholder: it would mean that a block's time stamp was
        // redacted and sent instead of being dropped.
        for (const char* progress : { "Thinking", "Searching", "timestamp", "DATE_" }) {
            EXPECT_FALSE(sent.contains(QLatin1String(progress))) << progress << " in " << sent.toStdString();
        }
        vm.reset();
    }
}

TEST_F(ViewModelTest, TheAgentAndTheRedactionScopeTellABrainNamedDefaultByItsId)
{
    server.on("POST", completionsPath, streamOf({ "warm-up" }));
    auto agent = std::make_shared<FakeAgent>();
    services.agent = agent;
    makeSession();
    // The same id serves the two brain cases, so only the name differs between them.
    const QUuid brainId = QUuid::fromString(QStringLiteral("{6b1f0c1e-2a7d-4c4e-9d55-0e2f6b7a9c01}"));
    const struct
    {
        const char* brain;
        std::optional<QUuid> id;
        QString scope;
    } cases[] = {
        // The chat without a brain keeps the program's own scope.
        { "default", std::nullopt, QStringLiteral("default") },
        { "", std::nullopt, QStringLiteral("default") },
        // A brain the user named "default" is a brain: its id reaches the agent and the policy.
        { "default", brainId, brainId.toString(QUuid::WithoutBraces) },
        { "Work", brainId, brainId.toString(QUuid::WithoutBraces) },
    };
    for (const auto& c : cases) {
        // Each case starts without a thread or rows, so it gets a new thread for its brain and
        // takes nothing over from the case before.
        vm->session().currentUUID.reset();
        vm->session().messages.clear();
        vm->session().selectedBrain = QString::fromUtf8(c.brain);
        vm->session().selectedBrainId = c.id;
        // Cleared, so that a value left by the previous case cannot pass for this one's.
        agent->lastRedactionScope.reset();
        sendAndWait(QStringLiteral("Summarise this"), true);
        EXPECT_EQ(agent->lastBrainId, c.id) << c.brain;
        // With an id the scope is that id; without one it is "default", also when the brain's name
        // is empty. The name alone decides nothing.
        EXPECT_EQ(agent->lastRedactionScope, c.scope) << c.brain;
    }
}

TEST_F(ViewModelTest, FixedRulesSettleAgentModeBeforeAnyClassifier)
{
    server.on("POST", completionsPath, streamOf({ "direct" }));
    auto agent = std::make_shared<FakeAgent>();
    services.agent = agent;
    int classified = 0;
    // Counts its calls and votes against the agent. Where the agent runs all the same, the vote
    // was not asked for.
    seams.classifyMessage = [&classified](QString, QList<MessageRow>, QString, std::shared_ptr<BaseAIProvider>,
                                bool) -> QCoro::Task<UnifiedClassificationResult> {
        ++classified;
        co_return FirstMessageClassification { false, QStringLiteral("plain") };
    };
    // A record with instructions and no files, stored under the safe form of "Recipes".
    storedBrains.insert(
        QStringLiteral("recipes"), BrainReadinessRecord { .systemHeadline = QStringLiteral("Answer as a cook.") });
    makeSession();
    const struct
    {
        const char* text;
        bool toggle;
        const char* brain;
        bool agentRuns;
        int classifierCalls;
    } cases[] = {
        // An instruction-only brain has nothing to search: not even the toggle turns the agent on.
        { "Summarise this", true, "Recipes", false, 0 },
        { "Summarise this", true, "default", true, 0 },
        { "Please export this as a pdf", false, "default", true, 0 },
        { "How do I add brain files?", false, "default", true, 0 },
        { "Tell me a joke", false, "default", false, 1 },
    };
    for (const auto& c : cases) {
        vm->session().currentUUID.reset();
        vm->session().messages.clear();
        vm->session().selectedBrain = QString::fromUtf8(c.brain);
        // An empty question is the sign that the agent did not run, so the last case's question
        // has to go first.
        agent->lastQuestion.clear();
        classified = 0;
        sendAndWait(QString::fromUtf8(c.text), c.toggle);
        EXPECT_EQ(!agent->lastQuestion.isEmpty(), c.agentRuns) << c.text;
        EXPECT_EQ(vm->messages().last().isAgenticMode, c.agentRuns) << c.text;
        EXPECT_EQ(classified, c.classifierCalls) << c.text;
    }
}

TEST_F(ViewModelTest, ClassifierVerdictChoosesTheAgentWhichGetsTheFocusedFiles)
{
    auto agent = std::make_shared<FakeAgent>();
    services.agent = agent;
    // Votes for the agent, although the message is sent with the switch off and no fixed rule is
    // meant to apply.
    seams.classifyMessage = [](QString, QList<MessageRow>, QString, std::shared_ptr<BaseAIProvider>,
                                bool) -> QCoro::Task<UnifiedClassificationResult> {
        co_return FirstMessageClassification { true, QStringLiteral("needs tools") };
    };
    makeSession();

    const qsizetype before = finished.size();
    QCoro::waitFor(vm->send({ .text = QStringLiteral("Compare the plans"),
        .filesDropped = { QStringLiteral("/tmp/My Notes.txt") },
        .fileFilter = { QStringLiteral("/brains/a/plan one.md") } }));
    ASSERT_TRUE(processEventsUntil([&] { return finished.size() > before; }));

    EXPECT_TRUE(vm->messages().last().isAgenticMode);
    // The model reads bare file names: "/tmp/My Notes.txt" appears as "My Notes.txt". The folders
    // stay out of the question, and the table checked below leads from the name back to the path.
    EXPECT_EQ(agent->lastQuestion,
        QStringLiteral("Compare the plans\nAttached file paths: My Notes.txt"
                       "\nUser has selected these brain files to focus on: plan one.md"
                       "\nFull paths for BrainFileReader: plan one.md"));
    // The names stand for the files the tools may open.
    EXPECT_EQ(agent->lastFileNames.pathNamed(QStringLiteral("My Notes.txt")), QStringLiteral("/tmp/My Notes.txt"));
    EXPECT_EQ(agent->lastFileNames.pathNamed(QStringLiteral("plan one.md")), QStringLiteral("/brains/a/plan one.md"));
    // Only the typed words and the dropped file, decoded, let the agent's tools open anything.
    EXPECT_EQ(agent->lastTypedTexts, QStringList { QStringLiteral("Compare the plans") });
    EXPECT_EQ(agent->lastDroppedFiles, QStringList { QStringLiteral("/tmp/My Notes.txt") });
    EXPECT_TRUE(server.requestsTo("POST", completionsPath).empty());
}

TEST_F(ViewModelTest, FollowUpAnsweredFromContextIsSavedWithoutAModelCall)
{
    server.on("POST", completionsPath, streamOf({ "The deadline is Friday." }));
    storeBrainWithFiles(QStringLiteral("Work"));
    services.brainContext = brainContextAnswering(QStringLiteral("Context 1: plan.md\nDue Friday."));
    QList<int> historySizes;
    seams.classifyMessage = [&historySizes](QString, QList<MessageRow> history, QString,
                                std::shared_ptr<BaseAIProvider>, bool) -> QCoro::Task<UnifiedClassificationResult> {
        historySizes << int(history.size());
        // The number of earlier turns decides the kind of verdict: a first message has none, the
        // second question has one.
        if (history.isEmpty()) {
            co_return FirstMessageClassification { false, QString() };
        }
        // This verdict brings the answer along, so the turn can end without a request to the
        // model.
        co_return FollowUpClassification { true, QStringLiteral("Friday, as said."), false, QStringLiteral("known") };
    };
    makeSession();
    vm->session().selectedBrain = QStringLiteral("Work");

    sendAndWait(QStringLiteral("When is it due?"));
    sendAndWait(QStringLiteral("Which day again?"));

    EXPECT_EQ(historySizes, (QList<int> { 0, 1 }));
    // Two questions but one request: the second answer came from the classifier.
    EXPECT_EQ(server.requestsTo("POST", completionsPath).size(), 1u);
    ASSERT_EQ(vm->messages().size(), 2);
    const MessageRow& row = vm->messages().last();
    EXPECT_EQ(row.responseText, QStringLiteral("Friday, as said."));
    EXPECT_FALSE(row.isInteractingWithChatGPT);
    // The cards of the question being followed up come back with its answer.
    EXPECT_EQ(row.displayableContexts(), vm->messages().first().displayableContexts());
    // Two empty lists would also be equal, so this makes sure that there are cards to compare.
    EXPECT_FALSE(row.displayableContexts().isEmpty());
    EXPECT_FALSE(vm->isThreadStreaming(vm->currentUUID()));
    const QList<MessageRow> stored = storedTurns(*vm->currentUUID());
    ASSERT_EQ(stored.size(), 2);
    EXPECT_EQ(stored.last().responseText, QStringLiteral("Friday, as said."));
}

TEST_F(ViewModelTest, ProductQuestionsCarryTheAppNoteInFrontOfTheTypedText)
{
    server.on("POST", completionsPath, streamOf({ "A brain is..." }));
    // Adds the note only where the question mentions a brain, and hands other questions back
    // unchanged.
    seams.groundProductQuestion = [](const QString& question) {
        return question.contains(QStringLiteral("brain")) ? QStringLiteral("[note]\n") + question : question;
    };
    makeSession();

    sendAndWait(QStringLiteral("What is a brain?"));

    EXPECT_EQ(
        lastUserText(server.requestsTo("POST", completionsPath).at(0)), QStringLiteral("[note]\nWhat is a brain?"));
    // The turn keeps what the user typed.
    EXPECT_EQ(vm->messages().last().sendText, QStringLiteral("What is a brain?"));
}

// A question that cannot be grounded is not sent bare: the turn ends with the reason, in direct
// and in agent mode alike, and nothing reaches the service.
TEST_F(ViewModelTest, AQuestionThatCannotBeGroundedIsNotSentAndSaysWhy)
{
    const QString reason = QStringLiteral("The question was not sent, because the chat's assistant has closed.");
    // Gives an error where the other test's seam gives the text to send.
    seams.groundProductQuestion = [reason](const QString&) -> Result<QString> {
        return AppError(QStringLiteral("Chat"), 2, reason);
    };
    makeSession();

    // Both ways of answering go through the grounding, so both have to stop at its error.
    for (const bool agent : { false, true }) {
        SCOPED_TRACE(agent ? "agent" : "direct");
        sendAndWait(QStringLiteral("What is a brain?"), agent);
        const MessageRow& row = vm->messages().last();
        EXPECT_EQ(row.sendText, QStringLiteral("What is a brain?"));
        ASSERT_TRUE(row.responseError.has_value());
        // The reason must be in the error the user sees, and the thread must be free for the next
        // message.
        EXPECT_TRUE(row.responseError->contains(reason)) << row.responseError->toStdString();
        EXPECT_FALSE(vm->isThreadStreaming(vm->currentUUID()));
    }
    EXPECT_TRUE(server.requestsTo("POST", completionsPath).empty());
}

TEST(ExtractURLs, FindsEachWebAddressOnceWithoutTrailingPunctuation)
{
    const struct
    {
        const char* text;
        QStringList urls;
    } cases[] = {
        { "no links here", {} },
        { "see https://example.com/a?b=1.", { QStringLiteral("https://example.com/a?b=1") } },
        { "(http://a.test) and http://a.test, then HTTPS://b.test/x!",
            { QStringLiteral("http://a.test"), QStringLiteral("HTTPS://b.test/x") } },
        { "ftp://files.test is not fetched", {} },
        { "read www.example.org/guide.", { QStringLiteral("https://www.example.org/guide") } },
        { "[guide](https://www.example.org/a) once", { QStringLiteral("https://www.example.org/a") } },
        { "awww.example.org is found from www.", { QStringLiteral("https://www.example.org") } },
        // Only a lower-case "www." is known to be the web; nothing else without a scheme is fetched.
        { "WWW.EXAMPLE.ORG", {} },
        { "https:// spaced and at the end https://", {} },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(extractURLs(QString::fromUtf8(c.text)), c.urls) << c.text;
    }
}

TEST_F(ViewModelTest, DirectAnswersGetAttachmentsThenPagesAfterTheTypedText)
{
    server.on("POST", completionsPath, streamOf({ "Read it." }));
    QList<QStringList> read;
    // Returns the paths it was given as part of the text, so the request shows which files were
    // read.
    seams.readFiles = [&read](QStringList paths, CancelToken) -> QCoro::Task<QString> {
        read << paths;
        co_return QStringLiteral("File: ") + paths.join(u',') + QStringLiteral("\n\nbody\n\n");
    };
    QList<QStringList> fetched;
    seams.fetchWebContent = [&fetched](QStringList urls, CancelToken) -> QCoro::Task<QString> {
        fetched << urls;
        // An address containing "empty" gives no text, like a page with nothing to read.
        co_return urls.first().contains(QStringLiteral("empty")) ? QString() : QStringLiteral("page text");
    };
    makeSession();
    // Files an assistant has put into the conversation, as opposed to files dropped with a
    // message.
    vm->assistantInlineFiles = { QStringLiteral("/tmp/inline.txt") };

    // No dropped files: the assistant's files go along and stay for the next message.
    sendAndWait(QStringLiteral("Check https://example.com/p please"));
    // The typed text comes first, then the files, then the page under its own heading. The row
    // keeps only the typed text.
    EXPECT_EQ(lastUserText(server.requestsTo("POST", completionsPath).back()),
        QStringLiteral("Check https://example.com/p please\n\nFile: /tmp/inline.txt\n\nbody\n\n"
                       "\n\nWeb page content:\npage text"));
    EXPECT_EQ(vm->messages().last().sendText, QStringLiteral("Check https://example.com/p please"));

    const qsizetype before = finished.size();
    // A dropped file takes the place of the assistant's files: inline.txt is neither read again
    // nor kept for later.
    QCoro::waitFor(vm->send(
        { .text = QStringLiteral("And https://empty.test"), .filesDropped = { QStringLiteral("/tmp/dropped.md") } }));
    ASSERT_TRUE(processEventsUntil([&] { return finished.size() > before; }));
    // The page came back empty, so its heading is left out as well.
    EXPECT_EQ(lastUserText(server.requestsTo("POST", completionsPath).back()),
        QStringLiteral("And https://empty.test\n\nFile: /tmp/dropped.md\n\nbody\n\n"));
    EXPECT_TRUE(vm->assistantInlineFiles.isEmpty());
    EXPECT_EQ(
        read, (QList<QStringList> { { QStringLiteral("/tmp/inline.txt") }, { QStringLiteral("/tmp/dropped.md") } }));
    // Both pages were asked for; only the second gave nothing.
    EXPECT_EQ(fetched.size(), 2);
}

TEST_F(ViewModelTest, AgentModeReadsNoFilesAndFetchesNoPages)
{
    auto agent = std::make_shared<FakeAgent>();
    services.agent = agent;
    int reads = 0;
    // One counter serves both seams, since neither may be used: the agent has tools of its own for
    // files and pages.
    seams.readFiles = [&reads](QStringList, CancelToken) -> QCoro::Task<QString> {
        ++reads;
        co_return QString();
    };
    seams.fetchWebContent = [&reads](QStringList, CancelToken) -> QCoro::Task<QString> {
        ++reads;
        co_return QString();
    };
    makeSession();
    sendAndWait(QStringLiteral("Summarise https://example.com"), true);
    EXPECT_EQ(reads, 0);
    // Shows that the agent did run, so the zero above does not come from a turn that never
    // started.
    EXPECT_FALSE(agent->lastQuestion.isEmpty());
}

TEST_F(ViewModelTest, TooLargeAMessageEndsWithABannerAndNoAnswer)
{
    server.on("POST", completionsPath, streamOf({ "fine" }));
    QStringList measured;
    seams.readFiles = [](QStringList, CancelToken) -> QCoro::Task<QString> {
        co_return QStringLiteral("+file");
    };
    seams.messageTooLarge = [&measured](const QString& text, const ModelPreference&) {
        measured << text;
        // Allows up to 20 characters. The typed text has 16 and would pass; with "+file" it has 21
        // and does not, so the check must see the message with its attachments.
        return text.size() > 20;
    };
    makeSession();

    const qsizetype before = finished.size();
    QCoro::waitFor(vm->send({ .text = QString(16, u'x'), .filesDropped = { QStringLiteral("/tmp/a.txt") } }));
    ASSERT_TRUE(processEventsUntil([&] { return finished.size() > before; }));

    // Measured once, on the full text that would have been sent.
    EXPECT_EQ(measured, QStringList { QString(16, u'x') + QStringLiteral("+file") });
    EXPECT_TRUE(server.requestsTo("POST", completionsPath).empty());
    const MessageRow& row = vm->messages().last();
    EXPECT_EQ(row.responseError, messageTooLargeError);
    EXPECT_FALSE(row.isInteractingWithChatGPT);
    ASSERT_EQ(vm->errorListView().size(), 1);
    EXPECT_EQ(vm->errorListView().first().message, messageTooLargeBanner);
    EXPECT_EQ(vm->errorListView().first().autoDismissAfter, std::chrono::seconds(5));
    EXPECT_FALSE(vm->isThreadStreaming(vm->currentUUID()));
    // The refused turn stays on screen with its error but is not stored, so it will not be there
    // when the thread is opened again.
    EXPECT_TRUE(storedTurns(*vm->currentUUID()).isEmpty());

    // A shorter message goes out at once.
    sendAndWait(QStringLiteral("short"));
    EXPECT_EQ(vm->messages().last().responseText, QStringLiteral("fine"));
}

TEST_F(ViewModelTest, TemperatureIsClampedToTheServicesRange)
{
    makeSession();
    const struct
    {
        double in;
        double out;
    } cases[] = { { -1.0, 0.0 }, { 0.7, 0.7 }, { 5.0, 2.0 } };
    // The range is 0 to 2: -1 is raised to 0 and 5 is lowered to 2.
    for (const auto& c : cases) {
        vm->setTemperature(c.in);
        EXPECT_DOUBLE_EQ(vm->temperature(), c.out) << c.in;
    }
    // Not a number cannot be clamped, so the value set last stays. That is the 2.0 from the final
    // entry above; a new entry at the end of the table would change what is expected here.
    vm->setTemperature(std::nan(""));
    EXPECT_DOUBLE_EQ(vm->temperature(), 2.0);
}

TEST_F(ViewModelTest, AssistantTurnTalksThroughTheOneShotCallAndKeepsTheSwitchedModel)
{
    // A whole reply and not a stream, as the one-shot call expects; it is the only request this
    // test makes.
    server.on("POST", completionsPath, ScriptedResponse::json(corvane::test::wholeReply(QStringLiteral("sorted"))));
    auto assistant = std::make_shared<TurnAssistant>();
    const ModelPreference claude { QStringLiteral("Anthropic"), QStringLiteral("claude") };
    assistant->switchTo = claude;
    services.assistantActions = assistant;
    QList<ModelPreference> applied;
    auto models = std::make_shared<ScriptedModels>();
    // Moves the chat to the model as well as recording it, because the session leaves that step to
    // its model source.
    models->apply = [&](const ModelPreference& model) {
        applied.append(model);
        threads->session().currentModel = model;
    };
    services.models = models;
    makeSession();
    QList<ModelPreference> announced;
    QObject::connect(vm.get(), &ViewModel::chatModelChanged, vm.get(),
        [&](const ModelPreference& model) { announced.append(model); });
    vm->onTapToneSettings(QStringLiteral("Friendly"));
    // Starts out false, so the true checked later can only come from the switch.
    vm->setModelExplicitlySetByUser(false);

    sendAndWait(QStringLiteral("use claude from now on"));

    // The sorter's request: the chat's model, a fresh history, its own system prompt.
    ASSERT_EQ(server.requestsTo("POST", completionsPath).size(), 1u);
    const corvane::test::RecordedRequest request = server.requestsTo("POST", completionsPath).at(0);
    Result<Json> body = parseJson(request.body);
    ASSERT_TRUE(body);
    // System prompt and message, nothing else: the helper does not see the conversation.
    ASSERT_EQ((*body)["messages"].size(), 2u);
    EXPECT_TRUE(
        fromStd((*body)["messages"][0]["content"].get<std::string>()).startsWith(QStringLiteral("Sort this message.")));
    EXPECT_EQ(lastUserText(request), QStringLiteral("use claude from now on"));
    EXPECT_EQ(assistant->sorted, QStringLiteral("sorted"));
    EXPECT_EQ(assistant->tone, QStringLiteral("Friendly"));
    // The session's own conversation is untouched by the helper's request.
    EXPECT_TRUE(api->history().empty());

    // The thread is stored with the model the reply switched to, and the chat moved to it.
    EXPECT_EQ(applied, QList<ModelPreference> { claude });
    EXPECT_TRUE(vm->modelExplicitlySetByUser());
    EXPECT_EQ(announced, QList<ModelPreference> { claude });
    Result<std::optional<BrainMessages>> thread = threads->store().threadById(*vm->currentUUID());
    ASSERT_TRUE(thread.ok() && thread->has_value());
    // The reply switches the model during the turn, and the thread must be stored with the new
    // one. With the old one, reopening the chat would undo the switch.
    EXPECT_EQ((*thread)->modelPreference, claude);
    EXPECT_EQ(vm->assistantInlineFiles, QStringList { QStringLiteral("/tmp/notes.txt") });

    // The chips come after the saved turn, under the same row and into the store.
    const QUuid rowId = vm->messages().last().id;
    // The turn is finished and shown without waiting for the chips, which are still held back at
    // this point.
    EXPECT_FALSE(vm->messages().last().happyChips.has_value());
    assistant->chipsReleased = true;
    ASSERT_TRUE(processEventsUntil([&] { return vm->messages().last().happyChips.has_value(); }));
    const QList<HappyChip> expected { { QStringLiteral("Undo"), QStringLiteral("switch back") } };
    EXPECT_EQ(*vm->messages().last().happyChips, expected);
    // The store is updated separately from the screen, so it is polled. The id must be the same,
    // which means that the chips were added to the stored turn and did not make a second one.
    ASSERT_TRUE(processEventsUntil([&] {
        const QList<MessageRow> stored = storedTurns(*vm->currentUUID());
        return stored.size() == 1 && stored[0].id == rowId && stored[0].happyChips == expected;
    }));
}

TEST_F(ViewModelTest, AQuestionWithoutABrainIsAnsweredFromEveryBrain)
{
    server.on("POST", completionsPath, streamOf({ "ok" }));
    QStringList searched;
    QList<ModelPreference> models;
    // Changed between the sends, and read by the seam through its reference, to go from a search
    // with results to one without.
    int hits = 2;
    seams.searchAcrossBrains = [&](QString query, ModelPreference model) -> QCoro::Task<CrossBrainContext> {
        searched.append(query);
        models.append(model);
        CrossBrainContext found;
        found.hitCount = hits;
        found.brainCount = 1;
        found.context = hits > 0 ? QStringLiteral("<ctx>[Brain: Work] budget</ctx>") : QString();
        co_return found;
    };
    makeSession();

    sendAndWait(QStringLiteral("Where is the budget?"));
    ASSERT_EQ(searched, QStringList { QStringLiteral("Where is the budget?") });
    EXPECT_EQ(models.first(), threads->session().currentModel);
    // The context as found, a blank line, then "Now," and the question. The context alone is also
    // kept on the row.
    EXPECT_EQ(lastUserText(server.requestsTo("POST", completionsPath).at(0)),
        QStringLiteral("<ctx>[Brain: Work] budget</ctx>\n\nNow, Where is the budget?\n"));
    EXPECT_EQ(vm->messages().last().cachedContext(), QStringLiteral("<ctx>[Brain: Work] budget</ctx>"));

    // Nothing found: the question goes as typed.
    hits = 0;
    sendAndWait(QStringLiteral("And the plan?"));
    EXPECT_EQ(searched.size(), 2);
    // No lead-in and no "Now," without a context: an empty search leaves no trace in the message.
    EXPECT_EQ(lastUserText(server.requestsTo("POST", completionsPath).at(1)), QStringLiteral("And the plan?"));
    EXPECT_FALSE(vm->messages().last().cachedContext().has_value());

    // A dropped file is what the question is about: no search.
    const qsizetype before = finished.size();
    QCoro::waitFor(
        vm->send({ .text = QStringLiteral("Summarise this"), .filesDropped = { QStringLiteral("/tmp/x.txt") } }));
    ASSERT_TRUE(processEventsUntil([&] { return finished.size() > before; }));
    // Still two: the message with a file was answered without a search.
    EXPECT_EQ(searched.size(), 2);
}

TEST_F(ViewModelTest, ToneSwitchReachesTheProviderAndTheOpenThread)
{
    server.on("POST", completionsPath, streamOf({ "ok" }));
    makeSession();
    sendAndWait(QStringLiteral("Hello"));
    const QUuid thread = *vm->currentUUID();

    // A change of tone has three places to reach: the provider for the next request, the session,
    // and the stored thread so that it is still there after reopening.
    vm->onTapToneSettings(QStringLiteral("Formal"));

    EXPECT_EQ(api->tone(), QStringLiteral("Formal"));
    EXPECT_EQ(threads->session().currentTone, QStringLiteral("Formal"));
    Result<std::optional<BrainMessages>> stored = threads->store().threadById(thread);
    ASSERT_TRUE(stored.ok() && stored->has_value());
    EXPECT_EQ((*stored)->tone, QStringLiteral("Formal"));
}

TEST_F(ViewModelTest, ModelChangesAreAnnouncedOnceAndTheDefaultModelIsTheFeatures)
{
    makeSession();
    // Without a model source there is no default, which shows as an empty preference.
    EXPECT_EQ(vm->getDefaultChatModel(), ModelPreference());
    QList<ModelPreference> announced;
    QObject::connect(vm.get(), &ViewModel::chatModelChanged, vm.get(),
        [&](const ModelPreference& model) { announced.append(model); });

    // A thread opening with its own model changes the session's state without a choice.
    const ModelPreference mistral { QStringLiteral("Mistral"), QStringLiteral("large") };
    vm->sendWillChange();
    threads->session().currentModel = mistral;
    // Two notices after one change: they must end in a single announcement.
    vm->sendWillChange();
    vm->sendWillChange();
    ASSERT_TRUE(processEventsUntil([&] { return !announced.isEmpty(); }));
    drain();
    EXPECT_EQ(announced, QList<ModelPreference> { mistral });
    // The model changed, but not by the user's hand, so it must not be held on to as their choice.
    EXPECT_FALSE(vm->modelExplicitlySetByUser());

    // The user's own choice is announced at once and remembered as theirs.
    const ModelPreference gpt { QStringLiteral("OpenAI"), QStringLiteral("gpt-4.1") };
    vm->onTapModelSettings(gpt);
    EXPECT_EQ(announced.size(), 2);
    EXPECT_EQ(threads->session().currentModel, gpt);
    EXPECT_TRUE(vm->modelExplicitlySetByUser());
    drain();
    // The announcement was made on the spot; the events that follow must not bring it a second
    // time.
    EXPECT_EQ(announced.size(), 2);

    ViewModelServices withDefault = services;
    auto models = std::make_shared<ScriptedModels>();
    models->fallback = gpt;
    withDefault.models = models;
    // A second session with a model source, built on the same threads, just to read its default.
    ViewModel other(withDefault, seams, seams, seams, api);
    EXPECT_EQ(other.getDefaultChatModel(), gpt);
}

TEST_F(ViewModelTest, MovingToABrainPicksItsModelUnlessTheUserJustChoseOne)
{
    QList<ModelPreference> made;
    auto models = std::make_shared<ScriptedModels>();
    models->make = [&](const ModelPreference& model) -> std::shared_ptr<BaseAIProvider> {
        // Records which model a provider was asked for, so the test can see that the provider
        // changed along with the session's model.
        made.append(model);
        return provider();
    };
    const ModelPreference fallback { QStringLiteral("OpenAI"), QStringLiteral("gpt-default") };
    models->fallback = fallback;
    // The program's model choice ends with the chat on the chosen model.
    models->apply = [this](const ModelPreference& model) {
        threads->session().currentModel = model;
    };
    services.models = models;
    services.defaultSystemMessage = QStringLiteral("default system");
    services.genericSystemMessage = QStringLiteral("generic system");
    ScriptedAlertService alerts;
    OfflineModelReadinessServices offline;
    // Offers one chat model and one embedding model, with the ids the brain "Local" uses at the
    // end of the test.
    offline.getAllModels = [](OfflineModelType type) {
        OfflineModel m;
        m.id = type == OfflineModelType::chat ? QStringLiteral("llama-3b") : QStringLiteral("mini-embed");
        m.name = m.id;
        m.type = type;
        return std::vector<OfflineModel> { m };
    };
    offline.alerts = &alerts;
    services.offlineReadiness = std::make_shared<OfflineModelReadiness>(offline, OfflineReadinessTexts::chat());
    makeSession();

    BrainItemNew work;
    work.name = QStringLiteral("Work");
    work.defaultChatProvider = QStringLiteral("Anthropic");
    work.defaultChatModel = QStringLiteral("claude");
    work.systemHeadline = QStringLiteral("Be brief.");
    BrainItemNew plain;
    plain.name = QStringLiteral("Plain");
    // The former standard headline counts as no instructions of the brain's own, so the generic
    // prompt is expected for this brain and not this text.
    plain.systemHeadline = formerDefaultBrainHeadline;
    const ModelPreference claude { QStringLiteral("Anthropic"), QStringLiteral("claude") };
    const ModelPreference mistral { QStringLiteral("Mistral"), QStringLiteral("large") };
    ChatSessionState& state = threads->session();

    // A brain with its own model and headline: model, provider, prompt and temperature all change
    // in one step.
    vm->updateChatViewModel(work);
    EXPECT_EQ(state.currentModel, claude);
    EXPECT_EQ(made.last(), claude);
    EXPECT_EQ(vm->api()->systemMessage().content, QStringLiteral("Be brief."));
    EXPECT_DOUBLE_EQ(vm->api()->temperature(), 0.5);

    vm->updateChatViewModel(plain);
    // The brain names no model, so the default is taken and not the one left over from the brain
    // before.
    EXPECT_EQ(state.currentModel, fallback);
    EXPECT_EQ(vm->api()->systemMessage().content, QStringLiteral("generic system"));

    // A hand-picked model survives one move to the same brain, and only one.
    state.selectedBrain = QStringLiteral("Work");
    // The hand-picked model differs from the brain's own. If the pick were ignored, the chat would
    // go straight back to claude.
    vm->onTapModelSettings(mistral);
    vm->updateChatViewModel(work);
    EXPECT_EQ(state.currentModel, mistral);
    // The first move uses up the pick. The second move to the same brain therefore gives the
    // brain's model.
    EXPECT_FALSE(vm->modelExplicitlySetByUser());
    vm->updateChatViewModel(work);
    EXPECT_EQ(state.currentModel, claude);

    // Moving to another brain forgets the hand pick; moving to no brain keeps it.
    vm->onTapModelSettings(mistral);
    vm->updateChatViewModel(plain);
    EXPECT_EQ(state.currentModel, fallback);
    vm->onTapModelSettings(mistral);
    vm->updateChatViewModel(std::nullopt);
    EXPECT_EQ(state.currentModel, mistral);
    // Without a brain the default prompt is used, not the generic one that "Plain" was given.
    EXPECT_EQ(vm->api()->systemMessage().content, QStringLiteral("default system"));

    // A brain on on-device models has both checked.
    BrainItemNew local;
    local.name = QStringLiteral("Local");
    local.defaultChatProvider = QStringLiteral("Corvane Offline");
    local.defaultChatModel = QStringLiteral("llama-3b");
    local.provider = QStringLiteral("Corvane Offline");
    local.model = QStringLiteral("mini-embed");
    vm->updateChatViewModel(local);
    // Two questions, one for the chat model and one for the embedding model. They are waited for,
    // since the checks end after the call has returned.
    ASSERT_TRUE(processEventsUntil([&] { return alerts.questions().size() == 2; }));
    QStringList titles;
    for (const AlertQuestion& question : alerts.questions()) {
        titles.append(question.title);
    }
    // Either check may finish first, so the titles are compared in sorted order.
    titles.sort();
    EXPECT_EQ(titles,
        QStringList({ QStringLiteral("Offline Embedding Model Required"), QStringLiteral("Offline Model Required") }));
}

TEST_F(ViewModelTest, TheLastReplyIsReadAloudFromItsStart)
{
    server.on("POST", completionsPath, streamOf({ "Paris is the capital." }));
    auto synthesizer = std::make_shared<RecordingSynthesizer>();
    services.synthesizer = synthesizer;
    makeSession();

    // Nothing to read yet.
    vm->speakLastResponse();
    // Not even a stop is sent when there is no reply to read.
    EXPECT_TRUE(synthesizer->calls.isEmpty());

    sendAndWait(QStringLiteral("Capital of France?"));
    vm->speakLastResponse();
    vm->speakLastResponse();
    // Each reading begins with a stop, so asking again starts over from the beginning and does not
    // queue a second reading behind the first.
    EXPECT_EQ(synthesizer->calls,
        QStringList(
            { QStringLiteral("stop"), QStringLiteral("speak"), QStringLiteral("stop"), QStringLiteral("speak") }));
    ASSERT_EQ(synthesizer->spoken.size(), 2);
    const SpeechUtterance& utterance = synthesizer->spoken.last();
    EXPECT_EQ(utterance.text, QStringLiteral("Paris is the capital."));
    EXPECT_EQ(utterance.language, QStringLiteral("en-US"));
    EXPECT_DOUBLE_EQ(utterance.rate, 0.5);
    EXPECT_DOUBLE_EQ(utterance.pitchMultiplier, 0.8);
    EXPECT_EQ(utterance.postUtteranceDelay, std::chrono::milliseconds(200));

    vm->stopSpeaking();
    EXPECT_EQ(synthesizer->calls.last(), QStringLiteral("stop"));

    // Clearing the chat stops the reading and empties the screen, not the store.
    synthesizer->calls.clear();
    vm->clearMessages();
    EXPECT_EQ(synthesizer->calls, QStringList { QStringLiteral("stop") });
    EXPECT_TRUE(vm->messages().isEmpty());
    // The model's conversation is emptied together with the rows, so the next question does not
    // build on turns no longer shown. The stored turn remains.
    EXPECT_TRUE(api->history().empty());
    EXPECT_EQ(storedTurns(*vm->currentUUID()).size(), 1);
}

// An instructions action for the open brain reaches the very next request; one for another brain
// leaves the chat alone, and a brain left without instructions falls back to the default prompt.
TEST_F(ViewModelTest, InstructionsActionForTheOpenBrainReachesTheNextRequest)
{
    server.respond("POST", completionsPath, [](const corvane::test::RecordedRequest&) { return streamOf({ "ok" }); });
    std::optional<QString> stored = QStringLiteral("Answer like a pirate.");
    QStringList looked;
    // Reads `stored` at each call, so every step below can give the brain other instructions, or
    // none.
    seams.brainInstructions = [&](const QString& brain) {
        looked << brain;
        return stored;
    };
    services.defaultSystemMessage = QStringLiteral("default system");
    services.assistantActions = std::make_shared<InstructionsAssistant>();
    makeSession();
    // A prompt that none of the steps supplies, so the first step can show that it was left alone.
    api->updateSystemMsg(QStringLiteral("original system"));
    threads->session().selectedBrain = QStringLiteral("Acme");

    struct Step
    {
        QString actionBrain;
        std::optional<QString> instructions;
        QString expectedSystem;
    };
    // The steps build on each other, because the prompt stays from one to the next: the third must
    // replace the pirate prompt set by the second.
    const QList<Step> steps {
        { QStringLiteral("Other"), QStringLiteral("Answer like a pirate."), QStringLiteral("original system") },
        // Brain names are compared without regard to case.
        { QStringLiteral("acme"), QStringLiteral("Answer like a pirate."), QStringLiteral("Answer like a pirate.") },
        { QStringLiteral("ACME"), std::nullopt, QStringLiteral("default system") },
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.actionBrain.toStdString());
        stored = step.instructions;
        sendAndWait(QStringLiteral("/instructions ") + step.actionBrain);
        EXPECT_EQ(vm->messages().last().responseText, QStringLiteral("Done."));
        // The action itself is answered by the assistant, so the one new request after this count
        // is the "Hello" that shows the prompt.
        const std::size_t before = server.requestsTo("POST", completionsPath).size();
        sendAndWait(QStringLiteral("Hello"));
        const auto requests = server.requestsTo("POST", completionsPath);
        ASSERT_EQ(requests.size(), before + 1);
        // What counts is the prompt the model receives with the next message, not just what the
        // session holds.
        EXPECT_EQ(systemText(requests.back()), step.expectedSystem);
    }
    // The other brain was never looked up; the open one by the name the action was given.
    EXPECT_EQ(looked, QStringList({ QStringLiteral("acme"), QStringLiteral("ACME") }));

    // The editor and the thread's record follow, so reopening the thread keeps the new prompt.
    EXPECT_EQ(threads->session().currentSystemMessage, QStringLiteral("default system"));
    Result<std::optional<BrainMessages>> thread = threads->store().threadById(*vm->currentUUID());
    ASSERT_TRUE(thread.ok() && thread->has_value());
    EXPECT_EQ((*thread)->systemMsg, QStringLiteral("default system"));
}

TEST_F(ViewModelTest, TheEditorShowsTheDisplayTextOnlyForTheDefaultChatsGenericPrompt)
{
    services.genericSystemMessage = QStringLiteral("generic system");
    makeSession();
    struct Case
    {
        QString brain;
        QString system;
        QString shown;
    };
    // Both conditions are needed: the default chat with a prompt of its own shows that prompt, and
    // another brain with the generic prompt shows it as it is.
    const QList<Case> cases {
        { QStringLiteral("default"), QStringLiteral("generic system"), genericSystemMessageDisplay },
        { QStringLiteral("default"), QStringLiteral("Be brief."), QStringLiteral("Be brief.") },
        { QStringLiteral("Acme"), QStringLiteral("generic system"), QStringLiteral("generic system") },
    };
    for (const Case& c : cases) {
        threads->session().selectedBrain = c.brain;
        api->updateSystemMsg(c.system);
        EXPECT_EQ(vm->getSystemMessage(), c.shown) << c.brain.toStdString() << " / " << c.system.toStdString();
    }
}

TEST_F(ViewModelTest, UpdatingTheModelIdLeavesTheChatsModelChoiceAlone)
{
    server.on("POST", completionsPath, streamOf({ "ok" }));
    makeSession();
    const ModelPreference chosen = threads->session().currentModel;

    vm->updateModel(QStringLiteral("gpt-4o-mini"));

    // Only the provider takes on the new id. The session's preference stays, and yet the request
    // below asks for gpt-4o-mini.
    EXPECT_EQ(threads->session().currentModel, chosen);
    EXPECT_EQ(api->kind(), AIProviderEnum::openAI);
    sendAndWait(QStringLiteral("Hi"));
    Result<Json> body = parseJson(server.requestsTo("POST", completionsPath).at(0).body);
    ASSERT_TRUE(body.ok());
    EXPECT_EQ((*body)["model"].get<std::string>(), "gpt-4o-mini");
}

// A retried grounded answer asks again with the typed question once and the passages found now,
// never the block the first answer was given; for a brain's own search and for the search
// across brains alike.
TEST_F(ViewModelTest, RetryAfterAGroundedAnswerSearchesAgainForTheTypedQuestion)
{
    server.respond(
        "POST", completionsPath, [](const corvane::test::RecordedRequest&) { return streamOf({ "Answer." }); });
    // Numbers the passages, so each search gives different text. The first brain sees passages 1
    // and 2, the general chat 3 and 4, and an old passage can be told from a new one.
    int searches = 0;
    storeBrainWithFiles(QStringLiteral("Acme"));
    services.brainContext = std::make_shared<ScriptedBrainContext>([&searches](const BrainContextRequest&) {
        ++searches;
        BrainContextResult result;
        result.context = QStringLiteral("\nContext 1:  passage %1\n\nSource: /a.txt\n\n").arg(searches);
        return result;
    });
    seams.searchAcrossBrains = [&searches](QString, ModelPreference) -> QCoro::Task<CrossBrainContext> {
        ++searches;
        CrossBrainContext found;
        found.hitCount = 1;
        found.brainCount = 1;
        found.context = QStringLiteral("Use the following contexts from the user's brains to answer. <Context>\n"
                                       "Context 1: [Brain: Work] passage %1\n</Context>\n")
                            .arg(searches);
        co_return found;
    };
    makeSession();

    for (const QString& brain : { QStringLiteral("Acme"), QStringLiteral("default") }) {
        // Covers both ways of searching: "Acme" has files and uses its own search, "default" has
        // no brain and searches across all of them.
        SCOPED_TRACE(brain.toStdString());
        threads->session().selectedBrain = brain;
        // A new thread for each pass, so the second does not carry the first one's turns in its
        // history.
        threads->session().currentUUID = QUuid::createUuid();
        threads->session().messages.clear();
        const QString question = QStringLiteral("Why is the sky blue in %1?").arg(brain);
        sendAndWait(question);
        const MessageRow answered = vm->messages().last();
        // Taken before the retry searches again and raises the count.
        const QString oldPassage = QStringLiteral("passage %1").arg(searches);
        ASSERT_TRUE(answered.sendText.contains(oldPassage));

        const qsizetype before = finished.size();
        QCoro::waitFor(vm->retry(answered, false));
        ASSERT_TRUE(processEventsUntil([&] { return finished.size() > before; }));
        drain();

        const QString resent = lastUserText(server.requestsTo("POST", completionsPath).back());
        EXPECT_EQ(resent.count(question), 1) << resent.toStdString();
        EXPECT_EQ(resent.count(QStringLiteral("<Context>")), 1) << resent.toStdString();
        // The count has gone up by one with the retry, so this is the passage found now.
        EXPECT_TRUE(resent.contains(QStringLiteral("passage %1").arg(searches))) << resent.toStdString();
        // Neither the message nor the replayed history carries the first answer's passages.
        EXPECT_FALSE(server.requestsTo("POST", completionsPath).back().body.contains(oldPassage.toUtf8()));

        const QList<MessageRow> stored = storedTurns(*vm->currentUUID());
        ASSERT_EQ(stored.size(), 1);
        EXPECT_TRUE(stored[0].sendText.endsWith(QStringLiteral("Now, ") + question));
        // Taking the block off the stored text must give back exactly what was typed, for both
        // forms of the lead-in.
        EXPECT_EQ(chat::userBubbleText(stored[0].sendText), question);
    }
}

// Older turns are condensed in the thread's own redaction scope: the summary's placeholders are
// the thread's, and the stored summary names the people the thread named.
TEST_F(ViewModelTest, TheConversationSummaryIsAskedInTheThreadsRedactionScope)
{
    server.respond("POST", completionsPath, [](const corvane::test::RecordedRequest& request) {
        Result<Json> body = parseJson(request.body);
        // A chat answer is asked for as a stream and the summary is not, which is how the two are
        // told apart here and in summaryRequest below.
        if (body && body->contains("stream") && (*body)["stream"].get<bool>()) {
            // The last answer fails at once: only a finished answer rewrites the conversation,
            // which would make the summary stale before it lands.
            return request.body.contains("Anything else?")
                ? ScriptedResponse::json(QByteArrayLiteral(R"({"error":{"message":"busy"}})"), 500)
                : streamOf({ "ok" });
        }
        return ScriptedResponse::json(corvane::test::wholeReply(QStringLiteral("Summary about PERSON_1.")));
    });
    makeSession();
    // A model with a window large enough to be summarised rather than cut.
    api->setModel(QStringLiteral("gpt-4-turbo-preview"));
    // With a limit of two, the turns before the third message are old enough to be condensed.
    threads->session().chatHistoryLimit = 2;
    sendAndWait(QStringLiteral("Bob called"));
    sendAndWait(QStringLiteral("Alice called"));
    sendAndWait(QStringLiteral("Anything else?"));
    const QUuid thread = *vm->currentUUID();
    // Finds the one request that was not streamed. Its place among the others is not fixed, since
    // the summary is asked for beside the answer.
    const auto summaryRequest = [&]() -> std::optional<corvane::test::RecordedRequest> {
        for (const corvane::test::RecordedRequest& request : server.requestsTo("POST", completionsPath)) {
            Result<Json> body = parseJson(request.body);
            if (body && !(body->contains("stream") && (*body)["stream"].get<bool>())) {
                return request;
            }
        }
        return std::nullopt;
    };
    // The summary arrives by itself, apart from any turn, so the test waits until it is in the
    // stored thread.
    ASSERT_TRUE(processEventsUntil([&] {
        Result<std::optional<BrainMessages>> record = threads->store().threadById(thread);
        return record.ok() && record->has_value() && (*record)->conversationSummary.has_value();
    }));
    const std::optional<corvane::test::RecordedRequest> asked = summaryRequest();
    ASSERT_TRUE(asked.has_value());
    // Bob was the thread's first person; a scope of its own would have numbered Alice first.
    EXPECT_TRUE(asked->body.contains("PERSON_1 called"));
    EXPECT_TRUE(asked->body.contains("PERSON_2 called"));
    EXPECT_FALSE(asked->body.contains("Bob"));
    EXPECT_FALSE(asked->body.contains("Alice"));
    Result<std::optional<BrainMessages>> record = threads->store().threadById(thread);
    // PERSON_1 is resolved in the thread's scope before storing, which gives Bob. In a scope where
    // Alice came first, the same reply would have named her.
    EXPECT_EQ((*record)->conversationSummary, QStringLiteral("Summary about Bob."));
}

} // namespace corvane::chat::test
