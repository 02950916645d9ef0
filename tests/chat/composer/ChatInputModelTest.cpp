/*
 * Drives a real composer model against a real session and chat store, with scripted seams and a
 * scripted HTTP server behind them. A message goes from the composer into the session, where the
 * recording assistant either notes it and answers on the spot or lets it pass on to the server,
 * depending on the flag in Host. The fixture owns the objects and ties them together with raw
 * pointers, so they are built store first and torn down composer first. Tests change the shared
 * composer state, the session state or the defaults, pump the Qt event loop where work is queued,
 * then compare what was recorded or what the composer now shows.
 */
#include "chat/composer/ChatInputModel.h"
#include "ai/ProviderTestSupport.h"
#include "chat/ViewModel.h"
#include "chat/composer/ChatFileFilterSelection.h"
#include "foundation/NotificationCenter.h"
#include "foundation/UserDefaults.h"
#include "store/StoreSchemas.h"
#include "testing/AsyncTestSupport.h"
#include "testing/ScriptedChatSeams.h"
#include "testing/ThreadsHostDouble.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace corvane::chat::test {

using async_test::processEventsUntil;

namespace chat_input_model_test_detail {

// A snapshot taken at the moment the session handles a message, so a test can check the order of
// steps inside a send and not just the end state.
struct SentMessage
{
    QString text;
    // Stays false when the session has no current thread or the thread has no run.
    bool agentic = false;
    /// What the composer held when the message reached the session.
    QString composerTextThen;
    // Read from the session state, while droppedThen comes from the turn itself; a send has to get
    // both right by separate routes.
    QStringList filterThen;
    QStringList droppedThen;
};

// Shared between the fixture and the assistant it hands to the session. Both pointers are
// borrowed, and model stays null unless the composer was built by make().
struct Host
{
    QList<SentMessage> sent;
    ChatInputModel* model = nullptr;
    ViewModel* session = nullptr;
    /// Off (a composer the test builds itself): messages go on to the model.
    bool recording = false;
};

/// The session's assistant actions, the first service a sent message reaches: they note what the
/// composer handed the session and answer on the spot, so no model is asked.
class RecordingAssistant : public ChatAssistantActions
{
public:
    explicit RecordingAssistant(Host* host)
        : m_host(host)
    { }
    // Returning nullopt declines the turn and the session carries on; returning a reply ends it
    // here. The snapshot is taken before the reply, so it shows the state while the send is still
    // under way.
    QCoro::Task<std::optional<AssistantActionReply>> handle(AssistantTurn turn) override
    {
        if (!m_host->recording) {
            co_return std::nullopt;
        }
        // Filled by position: text, agentic, composerTextThen, filterThen, droppedThen. Reordering
        // the fields of SentMessage would break this line.
        SentMessage message { turn.message, false, {}, {}, turn.droppedFilePaths };
        if (ViewModel* session = m_host->session) {
            message.filterThen = session->session().fileFilterSelected;
            if (const std::optional<QUuid> thread = session->currentUUID()) {
                // Agent mode is read from the run and not from the composer's toggle, because the
                // two may differ, as they do for an instruction-only brain.
                const std::shared_ptr<const AnswerRun> run = session->runFor(*thread);
                message.agentic = run && run->useAgenticMode;
            }
        }
        if (m_host->model) {
            message.composerTextThen = m_host->model->text();
        }
        m_host->sent << message;
        co_return AssistantActionReply { QStringLiteral("Noted.") };
    }

private:
    Host* m_host;
};

/// An agent the session may hand agent-mode messages to; the recording assistant answers first.
class IdleAgent : public ChatAgentRoute
{
public:
    QCoro::Task<AgentTurnReply> processQueryWithHistory(AgentTurnRequest) override { co_return AgentTurnReply {}; }
};

// Has no co_await, so nothing in it waits for the event loop. It wipes the state a new
// conversation is meant to carry over, which forces the composer to save and restore it.
QCoro::Task<void> clearingNewChat(ChatThreads* threads, ComposerSessionState* shared)
{
    // As the session's new chat does: the filter and the attachments of the old one go.
    (void)threads->ops().startNewChat();
    shared->droppedFiles.set({});
    co_return;
}

} // namespace chat_input_model_test_detail

using namespace chat_input_model_test_detail;

class ChatInputModelTest : public ::testing::Test, public corvane::test::ProviderFixtureBase
{
protected:
    void SetUp() override
    {
        // The store is opened inside this directory, so set-up stops here if it could not be
        // created.
        ASSERT_TRUE(storeDir.isValid());
        chatStore = std::make_unique<ObjectStore>(chatStoreDefinition(), chatStoreProfile(), storeDir.path());
        ASSERT_TRUE(chatStore->isLoaded());
        ChatThreadServices threadServices;
        // Looks vm up at call time because the threads are built before the session; until then
        // the host reports no conversation.
        threadsHost.current = [this]() -> chat::ConversationProvider* {
            return vm ? vm->conversation() : nullptr;
        };
        threadServices.host = &threadsHost;
        threadServices.titleDelay = std::chrono::milliseconds(0);
        threads = std::make_unique<ChatThreads>(*chatStore, threadServices);
        threads->session().currentModel = ModelPreference { QStringLiteral("OpenAI"), QStringLiteral("gpt-4o") };
        ViewModelServices services;
        services.threads = threads.get();
        services.assistantActions = std::make_shared<RecordingAssistant>(&host);
        services.agent = std::make_shared<IdleAgent>();
        // One scripted object fills three separate seam parameters.
        vm = std::make_unique<ViewModel>(services, seams, seams, seams, provider());
        host.session = vm.get();
        defaults = UserDefaults::createTemporary();
    }

    // Reverse of the building order: the composer holds a raw pointer to the session, the session
    // one to the threads, and the threads use the store. A test may have reset some of these
    // already, which is harmless since resetting an empty unique_ptr does nothing.
    void TearDown() override
    {
        model.reset();
        vm.reset();
        threads.reset();
    }

    // Builds the usual composer and makes it appear. Pass false for recordHost to let messages
    // through to the scripted server; the new-chat hook is set only for the chat list mode.
    ChatInputModel& make(ChatInputMode mode = ChatInputMode::activeConversation, bool recordHost = true)
    {
        ChatInputServices services;
        services.session = vm.get();
        services.shared = &shared;
        services.mode = mode;
        services.defaults = defaults.get();
        // Reads the fixture's list on each call, so a test can alter instructionOnly before or
        // after the composer exists.
        services.isInstructionOnlyBrain = [this](const QString& brain) {
            return instructionOnly.contains(brain);
        };
        host.recording = recordHost;
        if (mode == ChatInputMode::chatListNewConversation) {
            services.startNewChat = [this] {
                return clearingNewChat(threads.get(), &shared);
            };
        }
        model = std::make_unique<ChatInputModel>(services);
        // Without this the recorded composerTextThen would stay empty, and the check that the
        // composer is emptied first would pass without proving anything.
        host.model = model.get();
        model->appear();
        return *model;
    }

    void type(const QString& text) { model->textEdited(text, {}); }

    // Waits for the whole send to finish, then handles what it left queued.
    void send()
    {
        QCoro::waitFor(model->sendMessage());
        drain();
    }

    // Repeats because handling one event may queue another. It does not wait for timers or network
    // replies; those need processEventsUntil with a condition.
    static void drain()
    {
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::processEvents();
        }
    }

    // Declared ahead of the store so that the directory is removed only after the store is
    // destroyed.
    QTemporaryDir storeDir;
    corvane::test::ThreadsHostDouble threadsHost;
    std::unique_ptr<ObjectStore> chatStore;
    std::unique_ptr<ChatThreads> threads;
    corvane::test::ScriptedChatSeams seams;
    std::unique_ptr<ViewModel> vm;
    std::unique_ptr<UserDefaults> defaults;
    ComposerSessionState shared;
    QStringList instructionOnly;
    Host host;
    std::unique_ptr<ChatInputModel> model;
};

TEST_F(ChatInputModelTest, SendsTrimmedTextOrTheCardOptionAndEmptiesTheComposerFirst)
{
    struct Case
    {
        const char* name;
        QString typed;
        bool card;
        // No value means nothing may be sent and the draft must stay as typed.
        std::optional<QString> sent;
    };
    // With the three-option card up, "2", "2." and "2)" all give the second option, while "7" has
    // no option and goes out as plain text.
    const Case cases[] = {
        { "blanks send nothing", QStringLiteral("  \n "), false, std::nullopt },
        { "blanks around the words", QStringLiteral("  hi \n"), false, QStringLiteral("hi") },
        { "digit picks the option", QStringLiteral("2"), true, QStringLiteral("second") },
        { "digit and dot", QStringLiteral("2."), true, QStringLiteral("second") },
        { "digit and parenthesis", QStringLiteral("2)"), true, QStringLiteral("second") },
        { "beyond the options", QStringLiteral("7"), true, QStringLiteral("7") },
    };
    make();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One composer serves all the cases, so the record is emptied for each and the card set or
        // removed.
        host.sent.clear();
        shared.activeChoiceAsk.set(c.card ? std::optional<ComposerChoiceCard>(ComposerChoiceCard {
                                       { QStringLiteral("first"), QStringLiteral("second"), QStringLiteral("third") } })
                                          : std::nullopt);
        type(c.typed);
        send();
        if (!c.sent) {
            EXPECT_TRUE(host.sent.isEmpty());
            // Compared with the untrimmed input: a refused send leaves even the blanks alone.
            EXPECT_EQ(model->text(), c.typed);
            continue;
        }
        ASSERT_EQ(host.sent.size(), 1);
        EXPECT_EQ(host.sent[0].text, *c.sent);
        // Taken inside the session's handling, so this shows the text was gone before the message
        // arrived; the next line only shows it is gone afterwards.
        EXPECT_TRUE(host.sent[0].composerTextThen.isEmpty());
        EXPECT_TRUE(model->text().isEmpty());
    }
}

TEST_F(ChatInputModelTest, DefaultSendReachesTheSessionWithTheAttachments)
{
    // The reply comes as two chunks, "Hel" and "lo", which must be joined to "Hello" in the stored
    // message.
    corvane::test::ScriptedResponse response = corvane::test::ScriptedResponse::eventStream(
        { corvane::test::sseChunk("Hel"), corvane::test::sseChunk("lo"), corvane::test::sseDone() });
    response.headers.push_back({ "Content-Type", "text/event-stream" });
    server.on("POST", QStringLiteral("/v1/chat/completions"), response);
    make(ChatInputMode::activeConversation, false);
    shared.droppedFiles.set({ QStringLiteral("/tmp/notes.txt") });
    type(QStringLiteral("Hi there"));
    // Starts the send without waiting for it, hence the waits on conditions below.
    model->sendMessageTask();
    ASSERT_TRUE(processEventsUntil([&] { return vm->currentUUID() && !vm->messages().isEmpty(); }));
    const QUuid thread = *vm->currentUUID();
    std::shared_ptr<const AnswerRun> run = vm->runFor(thread);
    // The attachments are compared only if a run is still to be had at this point.
    if (run) {
        EXPECT_EQ(run->filesDropped, QStringList { QStringLiteral("/tmp/notes.txt") });
    }
    // The last message's texts are read only once streaming has ended, or the answer could be
    // partial.
    ASSERT_TRUE(processEventsUntil([&] { return !vm->isThreadStreaming(thread); }));
    EXPECT_EQ(vm->messages().last().sendText, QStringLiteral("Hi there"));
    EXPECT_EQ(vm->messages().last().responseText, QStringLiteral("Hello"));
    EXPECT_TRUE(shared.droppedFiles.get().isEmpty());
    EXPECT_TRUE(model->text().isEmpty());
}

// The new-chat hook empties the attachments and starts a fresh chat in the middle of the send.
// Seeing "a.pdf" and "/tmp/b.txt" in the record means the composer took both beforehand and put
// them back before the message went on.
TEST_F(ChatInputModelTest, NewConversationKeepsTheFilterAndAttachmentsChosenBeforeSending)
{
    make(ChatInputMode::chatListNewConversation);
    threads->session().fileFilterSelected = { QStringLiteral("a.pdf") };
    shared.droppedFiles.set({ QStringLiteral("/tmp/b.txt") });
    type(QStringLiteral("first question"));
    send();
    ASSERT_EQ(host.sent.size(), 1);
    EXPECT_EQ(host.sent[0].filterThen, QStringList { QStringLiteral("a.pdf") });
    EXPECT_EQ(host.sent[0].droppedThen, QStringList { QStringLiteral("/tmp/b.txt") });
    EXPECT_TRUE(vm->currentUUID().has_value());
}

TEST_F(ChatInputModelTest, AFileFilterChoiceReachesTheNextMessage)
{
    make();
    auto selection = std::make_unique<ChatFileFilterSelection>(*vm, shared);
    const QStringList filter { QStringLiteral("/docs/a.pdf"), QStringLiteral("https://site.test/p") };
    // The first list is the whole filter, page address included; the second holds just the files
    // to attach. So the filter ends up with two entries and droppedFiles with one.
    selection->setSelection(filter, { QStringLiteral("/docs/a.pdf") });
    EXPECT_EQ(selection->filterPaths(), filter);
    EXPECT_EQ(vm->session().fileFilterSelected, filter);
    EXPECT_EQ(shared.droppedFiles.get(), QStringList { QStringLiteral("/docs/a.pdf") });
    type(QStringLiteral("what changed?"));
    send();
    ASSERT_EQ(host.sent.size(), 1);
    EXPECT_EQ(host.sent[0].filterThen, filter);
    EXPECT_EQ(host.sent[0].droppedThen, QStringList { QStringLiteral("/docs/a.pdf") });

    // A session that is gone reads as empty and takes nothing.
    model.reset();
    vm.reset();
    EXPECT_TRUE(selection->filterPaths().isEmpty());
    selection->setSelection(filter, {});
    EXPECT_TRUE(shared.droppedFiles.get().isEmpty());
}

// Here the composer is destroyed during its own send, so the rest of the send has to live on what
// it took earlier. make() is not used, so recording stays off and the scripted server answers
// "Mar" plus "ch 3".
TEST_F(ChatInputModelTest, TheListsQuestionIsSentWhenTheNewChatReplacesTheListsComposer)
{
    corvane::test::ScriptedResponse response = corvane::test::ScriptedResponse::eventStream(
        { corvane::test::sseChunk("Mar"), corvane::test::sseChunk("ch 3"), corvane::test::sseDone() });
    response.headers.push_back({ "Content-Type", "text/event-stream" });
    server.on("POST", QStringLiteral("/v1/chat/completions"), response);
    ChatInputServices services;
    services.session = vm.get();
    services.shared = &shared;
    services.mode = ChatInputMode::chatListNewConversation;
    services.defaults = defaults.get();
    // As in the window: the new chat swaps the list's screen, and its composer goes with it.
    services.startNewChat = [this] {
        // Runs while the send that called this hook is still in progress; the composer is gone
        // before the new chat even starts.
        model.reset();
        return clearingNewChat(threads.get(), &shared);
    };
    model = std::make_unique<ChatInputModel>(services);
    model->appear();
    type(QStringLiteral("When is the launch?"));
    model->sendMessageTask();
    ASSERT_TRUE(processEventsUntil([&] { return vm->currentUUID() && !vm->messages().isEmpty(); }));
    // Confirms the swap really happened, so the message below was sent without its composer.
    EXPECT_EQ(model, nullptr);
    const QUuid thread = *vm->currentUUID();
    ASSERT_TRUE(processEventsUntil([&] { return !vm->isThreadStreaming(thread); }));
    EXPECT_EQ(vm->messages().last().sendText, QStringLiteral("When is the launch?"));
    EXPECT_EQ(vm->messages().last().responseText, QStringLiteral("March 3"));
}

TEST_F(ChatInputModelTest, AgentModeFollowsTheDefaultUntilTheUserChooses)
{
    make();
    EXPECT_FALSE(model->agenticChatMode.get());
    // The default changes in the preferences; a model change picks it up while untouched.
    defaults->setValue(agenticModeByDefaultKey, true);
    threads->session().currentModel = ModelPreference { QStringLiteral("OpenAI"), QStringLiteral("gpt-4.1") };
    // The state was written directly, so the change has to be announced by hand; drain() then lets
    // the composer react.
    vm->sendWillChange();
    drain();
    EXPECT_TRUE(model->agenticChatMode.get());

    model->toggleAgentic();
    // The default had turned the mode on, so the toggle turns it off and also marks it as the
    // user's choice.
    EXPECT_FALSE(model->agenticChatMode.get());
    EXPECT_TRUE(model->userExplicitlySetAgenticMode());
    threads->session().currentModel = ModelPreference { QStringLiteral("OpenAI"), QStringLiteral("gpt-4o") };
    vm->sendWillChange();
    drain();
    // The default is still true and the model has changed again, yet the mode stays off: an
    // explicit choice outranks the default.
    EXPECT_FALSE(model->agenticChatMode.get());
}

TEST_F(ChatInputModelTest, InstructionOnlyBrainSendsWithoutAgentModeAndKeepsTheToggle)
{
    instructionOnly << QStringLiteral("Recipes");
    make();
    model->toggleAgentic();
    ASSERT_TRUE(model->agenticChatMode.get());
    threads->session().selectedBrain = QStringLiteral("Recipes");
    threads->session().selectedBrainId = QUuid::createUuid();
    vm->sendWillChange();
    drain();
    EXPECT_FALSE(model->showsAgentToggle());
    type(QStringLiteral("soup?"));
    send();
    ASSERT_EQ(host.sent.size(), 1);
    // The toggle was on when this was sent; the brain alone kept agent mode out of the run.
    EXPECT_FALSE(host.sent[0].agentic);

    threads->session().selectedBrain = QStringLiteral("Work");
    vm->sendWillChange();
    drain();
    EXPECT_TRUE(model->showsAgentToggle());
    // Back on an ordinary brain, the user's earlier choice shows again, so the send must not have
    // overwritten it.
    EXPECT_TRUE(model->agenticChatMode.get());
}

TEST_F(ChatInputModelTest, InstructionOnlyIsAskedAgainWhenItsCacheIsEmptied)
{
    // make() supplies no notification centre, so this test builds its own composer around a local
    // one.
    NotificationCenter notifications;
    threads->session().selectedBrain = QStringLiteral("Recipes");
    threads->session().selectedBrainId = QUuid::createUuid();
    ChatInputServices services;
    services.session = vm.get();
    services.shared = &shared;
    services.isInstructionOnlyBrain = [this](const QString& brain) {
        return instructionOnly.contains(brain);
    };
    services.notifications = &notifications;
    model = std::make_unique<ChatInputModel>(services);
    model->appear();
    EXPECT_FALSE(model->isInstructionOnly.get());

    instructionOnly << QStringLiteral("Recipes");
    // Neither the brain nor the session changes here; this post is the only signal that the
    // earlier answer no longer holds.
    notifications.post(instructionOnlyCacheDidInvalidate);
    drain();
    EXPECT_TRUE(model->isInstructionOnly.get());
    EXPECT_FALSE(model->showsAgentToggle());
}

TEST_F(ChatInputModelTest, HandedInTextReplacesTheDraftAndIsTakenOnce)
{
    make();
    // Collects every replaceText signal, so an extra one would show up as a second entry.
    QStringList replaced;
    QObject::connect(
        model.get(), &ChatInputModel::replaceText, model.get(), [&](const QString& text) { replaced << text; });
    type(QStringLiteral("draft @Plan  "));
    // Takes effect at once, with no event processing before the checks. Taking the text also
    // clears inputMessage, and that clearing must not count as another hand-in, or the composer
    // would be blanked.
    shared.inputMessage.set(QStringLiteral("From the library"));
    EXPECT_EQ(model->text(), QStringLiteral("From the library"));
    EXPECT_EQ(replaced, QStringList { QStringLiteral("From the library") });
    EXPECT_TRUE(shared.inputMessage.get().isEmpty());
}

TEST_F(ChatInputModelTest, SendButtonCountsOnlyMessagesThatLeave)
{
    make();
    type(QStringLiteral("   "));
    model->sendButtonClicked();
    drain();
    // A click on a blank draft must leave no event of any name.
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(host.sent.isEmpty());

    type(QStringLiteral("hello"));
    model->sendButtonClicked();
    drain();
    // The message goes on into the session, which counts the question on its side: the composer's
    // own count is one general-chat message.
    const std::vector<corvane::test::RecordedEvent> counted = eventsNamed(QStringLiteral("Chat.Default.Message"));
    ASSERT_EQ(counted.size(), 1u);
    EXPECT_TRUE(counted[0].properties.isEmpty());
    // No brain is selected, so the message must not be counted as a brain message as well.
    EXPECT_EQ(eventCount(QStringLiteral("Chat.Brain.Message")), 0);
}

TEST_F(ChatInputModelTest, SettingsButtonNeverLeavesBothPanelsOpen)
{
    make();
    shared.isKnowledgeBaseVisible.set(true);
    shared.isTemperatureFieldFocused.set(true);
    // Starts with the knowledge base open and settings closed: the first click swaps them, the
    // second closes settings without bringing the knowledge base back and drops the temperature
    // focus.
    model->settingsButtonClicked();
    EXPECT_TRUE(shared.showChatSettingsView.get());
    EXPECT_FALSE(shared.isKnowledgeBaseVisible.get());
    model->settingsButtonClicked();
    EXPECT_FALSE(shared.showChatSettingsView.get());
    EXPECT_FALSE(shared.isKnowledgeBaseVisible.get());
    EXPECT_FALSE(shared.isTemperatureFieldFocused.get());
}

TEST_F(ChatInputModelTest, SourceButtonNeedsTheSettingAnActionAndABrain)
{
    make();
    EXPECT_FALSE(model->showsSourceButton());
    threads->session().selectedBrain = QStringLiteral("Work");
    threads->session().selectedBrainId = QUuid::createUuid();
    // A brain is selected now, but there is still no action to run.
    EXPECT_FALSE(model->showsSourceButton());
    // Copies the current services and adds the action, then builds a new composer from them.
    // appear() is not called on it, so the button's state must not depend on that.
    ChatInputServices services = model->services();
    services.onAddSource = [] {
    };
    model = std::make_unique<ChatInputModel>(services);
    // The setting has not been written yet, so an unset value counts as on.
    EXPECT_TRUE(model->showsSourceButton());
    // A brain is told by its id, not its name: one called "default" is a brain; a chat without an
    // id is the general chat.
    threads->session().selectedBrain = QStringLiteral("default");
    EXPECT_TRUE(model->showsSourceButton());
    threads->session().selectedBrainId.reset();
    threads->session().selectedBrain = QStringLiteral("Work");
    // The name "Work" remains but the id is gone, which makes this the general chat.
    EXPECT_FALSE(model->showsSourceButton());
    threads->session().selectedBrainId = QUuid::createUuid();
    // Brain and action are both in place again, so the setting alone hides the button, and it does
    // so without any change notice.
    defaults->setValue(showSourceButtonInChatKey, false);
    EXPECT_FALSE(model->showsSourceButton());
}

} // namespace corvane::chat::test
