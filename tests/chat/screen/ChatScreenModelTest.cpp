/*
 * Drives a chat screen model through readiness checks, scrolling, instruction editing, settings,
 * panels, file drops and a queued first message, using the fakes the shared fixture supplies.
 * Tests on the fixture set session, brain and checker state, call makeScreen(), act on the screen,
 * then compare the session, store, defaults or call counters. Much of the work finishes on the
 * event loop, so a result is polled with processEventsUntil() or read after drain(), while the
 * absence of a result is checked after a fixed wait. The auto-scroll tests need no fixture: they
 * build the object directly from callbacks and steer it through captured local variables.
 */
#include "chat/screen/ChatScreenRules.h"
#include "chat/screen/ChatScreenTestSupport.h"

namespace corvane::chat::test {

using async_test::processEventsUntil;

namespace screen_model_test_detail {
// Keeps order and duplicates, so count() on the result tells how often an event was recorded.
QStringList eventNames(const std::vector<corvane::test::RecordedEvent>& events)
{
    QStringList names;
    for (const auto& event : events) {
        names << event.name;
    }
    return names;
}
} // namespace screen_model_test_detail

using namespace screen_model_test_detail;

// Joins the googletest base with the chat fixture so that test bodies can use members such as
// threads, checkers and screen unqualified. Googletest builds a new instance per test, so call
// counts and session state start afresh.
class ChatScreenModelTest : public ::testing::Test, public ChatScreenFixture
{
};

// ---- readiness ----

TEST_F(ChatScreenModelTest, AppearRunsEveryCheckAndModelChangesOnlyTheChatKey)
{
    // The session is filled before makeScreen() so that the first appearance already finds a
    // chosen brain and its record.
    threads->session().selectedBrain = QStringLiteral("Sales");
    threads->session().selectedBrainId = QUuid::createUuid();
    brains->record = SelectedBrainRecord { QStringLiteral("OpenAI"), QStringLiteral("text-embedding-3-small") };
    // Verdicts are looked up by the name being checked. A failing one is needed here because the
    // non-empty banner is the sign that the brain check has come back.
    checkers->verdicts.insert(
        QStringLiteral("Sales"), QStringLiteral("Brain directory is missing. Please re-index this brain."));
    makeScreen();
    // Must stay well below the 80 ms wait further down, or that wait would end before the debounce
    // has fired.
    screen->readiness().setModelDebounce(20);
    screen->screenAppeared();
    ASSERT_TRUE(processEventsUntil([&] { return !screen->readiness().brainFileErrorMessage.get().isEmpty(); }));
    ASSERT_TRUE(processEventsUntil(
        [&] { return screen->readiness().lastValidatedChatProvider() == QStringLiteral("OpenAI"); }));
    EXPECT_EQ(checkers->brainCalls, 1);
    EXPECT_EQ(checkers->embeddingCalls, 1);
    EXPECT_EQ(checkers->lastEmbeddingModel, QStringLiteral("text-embedding-3-small"));
    // Later expectations are relative to this number, so the test does not depend on how many chat
    // checks an appearance makes.
    const int chatCallsAfterAppear = checkers->chatCalls;

    // Another model of the same provider: nothing is checked again.
    vm->sendWillChange();
    // The change is announced before the value is written, so code that read the session during
    // the signal would still see the previous model.
    threads->session().currentModel = ModelPreference { QStringLiteral("OpenAI"), QStringLiteral("gpt-4o-mini") };
    // Nothing can be polled for when no call is expected. 80 ms is four times the 20 ms debounce,
    // so a check started by mistake would show in the count.
    QTest::qWait(80);
    EXPECT_EQ(checkers->chatCalls, chatCallsAfterAppear);

    // Another provider: one chat-key check once the choice settles; the other checks stay put.
    vm->sendWillChange();
    threads->session().currentModel = ModelPreference { QStringLiteral("Claude"), QStringLiteral("sonnet") };
    ASSERT_TRUE(processEventsUntil([&] { return checkers->chatCalls == chatCallsAfterAppear + 1; }));
    EXPECT_EQ(checkers->brainCalls, 1);
    EXPECT_EQ(checkers->embeddingCalls, 1);
}

TEST_F(ChatScreenModelTest, ChecksThatHaveNothingToAskClearTheirBanner)
{
    makeScreen();
    ChatReadiness& readiness = screen->readiness();
    // Stale text is planted first; without it an empty banner could also mean that nothing had
    // touched it.
    readiness.chatAPIKeyErrorMessage.set(QStringLiteral("old"));
    readiness.validateChatAPIKey(QStringLiteral("NoSuchProvider"));
    EXPECT_TRUE(readiness.chatAPIKeyErrorMessage.get().isEmpty());
    EXPECT_EQ(checkers->chatCalls, 0);

    // A complete record, so the "xauto-notes" row below can be cleared only because of its name,
    // not for lack of a provider.
    const SelectedBrainRecord record { QStringLiteral("OpenAI"), QStringLiteral("m") };
    // Each row gives a brain name and record that leave nothing to check, for a different reason.
    // The name field labels a failure through SCOPED_TRACE.
    const struct
    {
        const char* name;
        QString chatBrain;
        std::optional<SelectedBrainRecord> record;
    } clears[] = {
        { "no record", QStringLiteral("Sales"), std::nullopt },
        { "the general chat, which has no brain record", QStringLiteral("default"), std::nullopt },
        { "hidden automatic brain", QStringLiteral("xauto-notes"), record },
        { "no provider", QStringLiteral("Sales"), SelectedBrainRecord { std::nullopt, QStringLiteral("m") } },
        { "unknown provider", QStringLiteral("Sales"), SelectedBrainRecord { QStringLiteral("Nope"), std::nullopt } },
    };
    for (const auto& c : clears) {
        SCOPED_TRACE(c.name);
        // Planted again in each round, since the previous row has just emptied the banner.
        readiness.embeddingErrorMessage.set(QStringLiteral("old"));
        readiness.validateEmbeddingAPIKey(c.chatBrain, c.record);
        EXPECT_TRUE(readiness.embeddingErrorMessage.get().isEmpty());
    }
    EXPECT_EQ(checkers->embeddingCalls, 0);
    // A brain called "default" has a record and is checked like any other.
    readiness.validateEmbeddingAPIKey(QStringLiteral("default"), record);
    // The second row used the same name without a record and was cleared. Here the record is
    // present and a call is made, so the record decides and not the name.
    ASSERT_TRUE(processEventsUntil([&] { return checkers->embeddingCalls == 1; }));
}

TEST_F(ChatScreenModelTest, LateVerdictForAProviderTheUserLeftIsDropped)
{
    makeScreen();
    ChatReadiness& readiness = screen->readiness();
    // The first provider's live test is slow and fails; the second answers at once, fine.
    checkers->verdicts.insert(QStringLiteral("OpenAI"), QStringLiteral("Invalid OpenAI key"));
    // The delay makes the older check finish last, which is the order that could overwrite the
    // newer result.
    checkers->delays.insert(QStringLiteral("OpenAI"), 150);
    readiness.validateChatAPIKey(QStringLiteral("OpenAI"));
    readiness.validateChatAPIKey(QStringLiteral("Claude"));
    // Both checks reach the checker: a newer request does not stop the older one from running, it
    // makes its verdict irrelevant.
    ASSERT_TRUE(processEventsUntil([&] { return checkers->chatCalls == 2; }));
    // Twice the 150 ms delay, so the late failure has had time to arrive. An empty banner checked
    // earlier would prove nothing.
    QTest::qWait(300);
    EXPECT_TRUE(readiness.chatAPIKeyErrorMessage.get().isEmpty());

    // The same for a brain: the verdict of the brain shown now stands.
    checkers->verdicts.insert(
        QStringLiteral("Old"), QStringLiteral("Brain directory is missing. Please re-index this brain."));
    checkers->delays.insert(QStringLiteral("Old"), 150);
    readiness.validateBrainFiles(QStringLiteral("Old"));
    readiness.validateBrainFiles(QStringLiteral("New"));
    QTest::qWait(300);
    EXPECT_TRUE(readiness.brainFileErrorMessage.get().isEmpty());
}

// ---- automatic scrolling ----

TEST(ChatAutoScrollTest, FollowsUntilTheUserScrollsUpTwiceDuringAStream)
{
    // Captured by reference, so the test can start or end the stream by assigning to it.
    bool streaming = true;
    // A hand-driven clock with an arbitrary start. Real waits such as qWait() do not move it, so
    // the throttle sees just the steps added below.
    auto now = std::chrono::steady_clock::time_point(std::chrono::seconds(100));
    ChatAutoScroll scroll({ [&] { return streaming; },
                              [] {
                                  return true;
                              } },
        [&] { return now; });
    int scrolls = 0;
    QObject::connect(&scroll, &ChatAutoScroll::scrollToBottom, [&] { ++scrolls; });

    // A step in the other direction is not counted: after false and then true the count is 1, not
    // 2.
    scroll.wheelScrolled(false);
    scroll.wheelScrolled(true);
    ASSERT_TRUE(processEventsUntil([&] { return scroll.scrollEventCount() == 1; }));
    EXPECT_FALSE(scroll.isScrollMessageDisabled());
    // The second upward step reaches the limit and pauses following; the first left it running.
    scroll.wheelScrolled(true);
    ASSERT_TRUE(processEventsUntil([&] { return scroll.isScrollMessageDisabled(); }));
    EXPECT_TRUE(scroll.showScrollDisabledMessage());

    // Paused: requests are dropped and do not count as scrolls for the throttle.
    scroll.requestScroll();
    QTest::qWait(20);
    EXPECT_EQ(scrolls, 0);

    // A sent message resumes following and scrolls.
    scroll.messageSent();
    ASSERT_TRUE(processEventsUntil([&] { return scrolls == 1; }));
    EXPECT_FALSE(scroll.isScrollMessageDisabled());
    EXPECT_FALSE(scroll.showScrollDisabledMessage());
    // The count is back at zero, so one more upward step is not enough to pause again.
    EXPECT_EQ(scroll.scrollEventCount(), 0);

    // A request 0.05 s after the last scroll is dropped, one 0.1 s after is not.
    now += std::chrono::milliseconds(50);
    scroll.requestScroll();
    QTest::qWait(20);
    EXPECT_EQ(scrolls, 1);
    // 50 + 60 = 110 ms since the last scroll, so this request passes. It also shows that the
    // request dropped at 50 ms did not restart the interval, for then only 60 ms would have gone
    // by.
    now += std::chrono::milliseconds(60);
    scroll.requestScroll();
    ASSERT_TRUE(processEventsUntil([&] { return scrolls == 2; }));
}

TEST(ChatAutoScrollTest, WheelStepsCountOnlyWhileTheThreadOnScreenStreams)
{
    bool streaming = false;
    ChatAutoScroll scroll({ [&] { return streaming; },
        [] {
            return true;
        } });
    scroll.wheelScrolled(true);
    scroll.wheelScrolled(true);
    // Wheel steps are handled on the event loop, so it has to run before a count of zero means
    // that they were ignored.
    QTest::qWait(40);
    EXPECT_EQ(scroll.scrollEventCount(), 0);
    EXPECT_FALSE(scroll.isScrollMessageDisabled());
}

TEST(ChatAutoScrollTest, EndOfStreamResumesUnlessANewStreamStartsWithinTheWait)
{
    bool streaming = true;
    ChatAutoScroll scroll({ [&] { return streaming; },
        [] {
            return true;
        } });
    int scrolls = 0;
    QObject::connect(&scroll, &ChatAutoScroll::scrollToBottom, [&] { ++scrolls; });
    scroll.wheelScrolled(true);
    scroll.wheelScrolled(true);
    ASSERT_TRUE(processEventsUntil([&] { return scroll.isScrollMessageDisabled(); }));

    // The stream ends and another starts at once: still paused, no scroll.
    streaming = false;
    // The call carries no value and the state comes from the callback, so the variable has to be
    // set before each notification.
    scroll.streamingChanged();
    streaming = true;
    scroll.streamingChanged();
    // Has to stay longer than the resume delay that follows the end of a stream; otherwise the
    // pause would still hold whether or not the new stream had cancelled the resume.
    QTest::qWait(400);
    EXPECT_TRUE(scroll.isScrollMessageDisabled());
    EXPECT_EQ(scrolls, 0);

    // It ends for good: following resumes with a scroll.
    streaming = false;
    scroll.streamingChanged();
    // One wait covers both conditions, so the test does not depend on whether the pause ends
    // before or after the scroll is signalled.
    ASSERT_TRUE(processEventsUntil([&] { return !scroll.isScrollMessageDisabled() && scrolls == 1; }));

    // A thread switch while paused resumes without scrolling.
    streaming = true;
    scroll.wheelScrolled(true);
    scroll.wheelScrolled(true);
    ASSERT_TRUE(processEventsUntil([&] { return scroll.isScrollMessageDisabled(); }));
    // The stream is still running, so this resume comes from the thread change and not from the
    // end of a stream. The scroll count below stays at 1 from the step before.
    scroll.threadChanged();
    QTest::qWait(20);
    EXPECT_FALSE(scroll.isScrollMessageDisabled());
    EXPECT_EQ(scrolls, 1);
}

// ---- instruction editor ----

TEST_F(ChatScreenModelTest, ApplyWritesTheInstructionEverywhereAndCanClearIt)
{
    makeScreen();
    ASSERT_TRUE(
        threads->ops().createThreads(QStringLiteral("t"), QUuid::createUuid(), {}, QStringLiteral("Be brief.")).ok());
    // createThreads() leaves the new thread current in the session. The id is copied here to look
    // up the stored thread later.
    const QUuid thread = *threads->session().currentUUID;
    threads->session().currentSystemMessage = QStringLiteral("Be brief.");
    BrainInstructionEditor& editor = screen->instructionEditor();

    editor.beginEditing();
    EXPECT_TRUE(screen->isSystemMessageBeingEdited.get());
    editor.setDraft(QStringLiteral("Answer in French."));
    editor.apply();
    // The editing flag and the session text are already updated when apply() returns, so both are
    // checked before any events run.
    EXPECT_FALSE(screen->isSystemMessageBeingEdited.get());
    EXPECT_EQ(screen->currentSystemMessage(), QStringLiteral("Answer in French."));
    // apply() defers other writes, so the conversation, the stored thread and the saved list are
    // read after the queue has been emptied.
    drain();
    EXPECT_EQ(vm->conversation()->systemMessage(), QStringLiteral("Answer in French."));
    EXPECT_EQ(threads->store().threadById(thread)->value().systemMsg, QStringLiteral("Answer in French."));
    EXPECT_EQ(saved, QStringList { QStringLiteral("Answer in French.") });

    // Clear and Apply removes the instruction; nothing empty joins the saved list.
    editor.beginEditing();
    editor.clearDraft();
    editor.apply();
    drain();
    EXPECT_TRUE(screen->currentSystemMessage().isEmpty());
    EXPECT_TRUE(vm->conversation()->systemMessage().isEmpty());
    // The stored instruction must be present and empty. If it were absent, value_or() would yield
    // "x" and the check would fail.
    EXPECT_TRUE(threads->store().threadById(thread)->value().systemMsg.value_or(QStringLiteral("x")).isEmpty());
    EXPECT_EQ(saved, QStringList { QStringLiteral("Answer in French.") });

    // Applying a saved one again leaves the list as it was.
    editor.beginEditing();
    editor.setDraft(QStringLiteral("Answer in French."));
    editor.apply();
    drain();
    EXPECT_EQ(saved, QStringList { QStringLiteral("Answer in French.") });
}

TEST_F(ChatScreenModelTest, CancelAndHidingRestoreTheTextAndEndEditing)
{
    makeScreen();
    threads->session().currentSystemMessage = QStringLiteral("Keep this.");
    BrainInstructionEditor& editor = screen->instructionEditor();
    editor.beginEditing();
    editor.clearDraft();
    editor.cancel();
    EXPECT_FALSE(screen->isSystemMessageBeingEdited.get());
    // The draft was emptied above, so this text can only have come back from the session's current
    // instruction.
    EXPECT_EQ(editor.draft(), QStringLiteral("Keep this."));
    EXPECT_EQ(screen->currentSystemMessage(), QStringLiteral("Keep this."));

    // Closing the settings panel (or Escape) while editing ends the editing: the composer sends on
    // Return again.
    screen->toggleChatSettings();
    // The toggle before this opened the settings panel and the one below closes it with a
    // half-typed draft, which must not reach the session.
    editor.beginEditing();
    editor.setDraft(QStringLiteral("half typed"));
    screen->toggleChatSettings();
    EXPECT_FALSE(screen->isSystemMessageBeingEdited.get());
    EXPECT_EQ(screen->currentSystemMessage(), QStringLiteral("Keep this."));

    screen->toggleChatSettings();
    editor.beginEditing();
    EXPECT_TRUE(screen->closePanelOnEscape());
    EXPECT_FALSE(screen->isSystemMessageBeingEdited.get());
}

TEST_F(ChatScreenModelTest, BrainReceivesTheTextAppliedAndTheEventCarriesNoUserText)
{
    makeScreen();
    // The editor under test is built here on its own targets instead of the screen's, so each
    // write to the brain can be seen. The lambdas refer to these locals, which therefore have to
    // outlive the editor and be declared before it.
    Published<bool> editing { screen.get(), false };
    QStringList brainWrites;
    InstructionTargets targets;
    QString current = QStringLiteral("Old instruction");
    targets.currentSystemMessage = [&] {
        return current;
    };
    targets.setCurrentSystemMessage = [&](const QString& text) {
        current = text;
    };
    targets.storeOnBrain = [&](const QString& text) {
        brainWrites << text;
    };
    BrainInstructionEditor editor(editing, targets);

    editor.beginEditing();
    editor.setDraft(QStringLiteral("Secret project Falcon"));
    editor.apply();
    // The user starts editing again before the deferred writes run.
    editor.beginEditing();
    // The draft now differs from the applied text while the writes are still queued. A deferred
    // write that read the draft when it ran would store "something else".
    editor.setDraft(QStringLiteral("something else"));
    drain();
    EXPECT_EQ(brainWrites, QStringList { QStringLiteral("Secret project Falcon") });
    std::vector<corvane::test::RecordedEvent> recorded;
    {
        // The events are copied under the lock in a scope of their own, so the checks below run
        // without holding the mutex.
        std::lock_guard lock(eventsMutex);
        recorded = events;
    }
    ASSERT_EQ(eventNames(recorded).count(QStringLiteral("KnowledgeBase.SystemInstruction.Applied")), 1);
    // The assertion above has shown that there is at least one event, so back() is valid. The key
    // list is compared whole, so any added property fails the test.
    const auto& props = recorded.back().properties;
    EXPECT_EQ(props.keys(), QStringList { QStringLiteral("hasContent") });
    for (const UsageValue& value : props) {
        EXPECT_FALSE(value.toString().contains(QStringLiteral("Falcon")));
    }

    // Unchanged text: the brain is written, no event.
    editor.cancel();
    // cancel() has put the draft back to the current "Secret project Falcon", so this apply()
    // changes nothing. The brain writes go from 1 to 2 while the event count stays at 1.
    editor.beginEditing();
    editor.apply();
    drain();
    EXPECT_EQ(brainWrites.size(), 2);
    // Taken after drain(), so the mutex is not held while queued work runs and may record events.
    std::lock_guard lock(eventsMutex);
    EXPECT_EQ(eventNames(events).count(QStringLiteral("KnowledgeBase.SystemInstruction.Applied")), 1);
}

// ---- settings ----

TEST_F(ChatScreenModelTest, FontChoiceIsKeptByTheNextSession)
{
    makeScreen();
    EXPECT_EQ(screen->fontSize.get(), 14);
    EXPECT_EQ(fontRowText(screen->fontSize.get()), QStringLiteral("14 pt"));
    // The choice arrives as the text of a menu row. "20 pt" becomes 20 and must reach the
    // published value, the stored setting and the render model.
    screen->chooseFont(QStringLiteral("20 pt"));
    EXPECT_EQ(screen->fontSize.get(), 20);
    EXPECT_EQ(defaults->intValue(fontSizeSettingKey), 20);
    EXPECT_EQ(screen->renderModel().fontSize(), 20);

    screen->chooseFont(QStringLiteral("29 pt"));
    // The first screen is destroyed before the next is made, so the 29 below can only come from
    // the stored defaults.
    screen.reset();
    makeScreen();
    EXPECT_EQ(screen->fontSize.get(), 29);
    EXPECT_EQ(fontRowText(screen->fontSize.get()), QStringLiteral("29 pt"));
}

TEST_F(ChatScreenModelTest, HistoryToneAndTemperatureApplyToTheSession)
{
    makeScreen();
    // The limit is the number in the option text, and text without one gives 0. The "nonsense" row
    // follows "1 message" on purpose: the limit is 1 by then, so a 0 shows that it was set and not
    // left over.
    const struct
    {
        const char* option;
        int limit;
    } limits[] = { { "3 messages", 3 }, { "0 messages", 0 }, { "1 message", 1 }, { "nonsense", 0 } };
    for (const auto& c : limits) {
        SCOPED_TRACE(c.option);
        screen->chooseHistoryLimit(QString::fromUtf8(c.option));
        EXPECT_EQ(screen->chatHistoryLimit(), c.limit);
    }

    // Without a thread only the provider's tone changes.
    screen->chooseTone(QStringLiteral("Formal"));
    EXPECT_EQ(vm->conversation()->tone(), QStringLiteral("Formal"));
    EXPECT_TRUE(screen->currentTone().isEmpty());
    // From here on the session has a current thread, so the next tone is also kept in the session
    // and in the stored thread.
    ASSERT_TRUE(threads->ops().createThreads(QStringLiteral("t"), QUuid::createUuid(), {}, {}).ok());
    screen->chooseTone(QStringLiteral("Friendly"));
    EXPECT_EQ(screen->currentTone(), QStringLiteral("Friendly"));
    EXPECT_EQ(threads->store().threadById(*threads->session().currentUUID)->value().tone, QStringLiteral("Friendly"));

    EXPECT_EQ(screen->temperatureFieldText(), QStringLiteral("0.3"));
    // The return value is the text the field should show. Accepted input comes back as typed,
    // while "1.5" and empty input below are refused and give back the 0.5 still in force.
    EXPECT_EQ(screen->typeTemperature(QStringLiteral("0.5")), QStringLiteral("0.5"));
    EXPECT_DOUBLE_EQ(vm->temperature(), 0.5);
    EXPECT_DOUBLE_EQ(defaults->doubleValue(chatTemperatureKey), 0.5);
    EXPECT_EQ(screen->typeTemperature(QStringLiteral("1.5")), QStringLiteral("0.5"));
    EXPECT_EQ(screen->typeTemperature(QString()), QStringLiteral("0.5"));
    // Written to the defaults directly, without typeTemperature(), to show that the field text
    // follows the stored value.
    defaults->setValue(chatTemperatureKey, 0.7);
    EXPECT_EQ(screen->temperatureFieldText(), QStringLiteral("0.7"));
}

// ---- panels and drops ----

TEST_F(ChatScreenModelTest, PanelsExcludeEachOtherAndEscapeClosesOneAtATime)
{
    threads->session().selectedBrain = QStringLiteral("Sales");
    threads->session().selectedBrainId = QUuid::createUuid();
    brains->name = QStringLiteral("Sales");
    makeScreen();
    screen->openKnowledgeBase();
    EXPECT_TRUE(screen->isKnowledgeBaseVisible.get());
    screen->toggleChatSettings();
    EXPECT_TRUE(screen->showChatSettingsView.get());
    EXPECT_FALSE(screen->isKnowledgeBaseVisible.get());
    // Setting the flag directly goes round the rule that opening one panel closes the other. Both
    // are now open, which is needed to see which one Escape takes first.
    screen->isKnowledgeBaseVisible.set(true);
    screen->isTemperatureFieldFocused.set(true);

    // The first Escape closes the settings and drops the temperature field's focus, the second
    // closes the knowledge base, and the third returns false because nothing is left to close.
    EXPECT_TRUE(screen->closePanelOnEscape());
    EXPECT_FALSE(screen->showChatSettingsView.get());
    EXPECT_FALSE(screen->isTemperatureFieldFocused.get());
    EXPECT_TRUE(screen->isKnowledgeBaseVisible.get());
    EXPECT_TRUE(screen->closePanelOnEscape());
    EXPECT_FALSE(screen->isKnowledgeBaseVisible.get());
    EXPECT_FALSE(screen->closePanelOnEscape());

    // Moving to the general chat (no brain id) closes the knowledge-base panel.
    screen->isKnowledgeBaseVisible.set(true);
    vm->sendWillChange();
    threads->session().selectedBrain = QStringLiteral("default");
    threads->session().selectedBrainId.reset();
    // The session is written after the announcement, so the panel closes in a later turn of the
    // event loop and has to be waited for.
    ASSERT_TRUE(processEventsUntil([&] { return !screen->isKnowledgeBaseVisible.get(); }));
}

TEST_F(ChatScreenModelTest, DroppedFilesGoToTheBrainOrWaitForTheNextMessage)
{
    const QList<QUrl> urls { QUrl::fromLocalFile(QStringLiteral("/tmp/a.pdf")),
        QUrl::fromLocalFile(QStringLiteral("/tmp/b.txt")), QUrl::fromLocalFile(QStringLiteral("/tmp/c.md")) };
    threads->session().selectedBrain = QStringLiteral("Sales");
    threads->session().selectedBrainId = QUuid::createUuid();
    makeScreen();
    screen->dropFiles(urls);
    ASSERT_EQ(droppedIntoBrain.size(), 1);
    EXPECT_EQ(droppedIntoBrain[0], urls);
    EXPECT_TRUE(screen->droppedFiles.get().isEmpty());

    // A brain called "default" is a brain: its drops go into it.
    vm->sendWillChange();
    // Only the name changes; the brain id from above stays set, so the drop still goes to the
    // brain.
    threads->session().selectedBrain = QStringLiteral("default");
    // Lets the screen take in the announced change before files are dropped on it.
    drain();
    screen->dropFiles(urls);
    ASSERT_EQ(droppedIntoBrain.size(), 2);
    EXPECT_TRUE(screen->droppedFiles.get().isEmpty());

    // The general chat has no brain id: the files wait for its next message.
    vm->sendWillChange();
    // The name is still "default" and just the id is gone, yet the files now go elsewhere: the id
    // decides the destination.
    threads->session().selectedBrainId.reset();
    drain();
    screen->dropFiles(urls);
    EXPECT_EQ(droppedIntoBrain.size(), 2);
    // Waiting files are kept as local paths, not as URLs, in the order they were dropped.
    EXPECT_EQ(screen->droppedFiles.get(),
        (QStringList { QStringLiteral("/tmp/a.pdf"), QStringLiteral("/tmp/b.txt"), QStringLiteral("/tmp/c.md") }));
}

TEST_F(ChatScreenModelTest, QueuedFirstMessageIsSentOnce)
{
    corvane::test::ScriptedResponse stream
        = corvane::test::ScriptedResponse::eventStream({ corvane::test::sseChunk("Hi"), corvane::test::sseDone() });
    stream.headers.push_back({ "Content-Type", "text/event-stream" });
    server.on("POST", QStringLiteral("/v1/chat/completions"), stream);
    makeScreen();
    screen->screenAppeared();
    // No first message is queued yet, so appearing on its own must not send a request.
    EXPECT_EQ(server.requestsTo("POST", QStringLiteral("/v1/chat/completions")).size(), 0u);
    screen->initialMessage.set(QStringLiteral("hello"));
    screen->screenAppeared();
    // Sending leaves an empty string behind, not an empty optional. The change is visible as soon
    // as screenAppeared() returns, before the reply arrives.
    EXPECT_EQ(screen->initialMessage.get(), std::optional<QString>(QString()));
    ASSERT_TRUE(processEventsUntil(
        [&] { return !vm->messages().isEmpty() && vm->messages().last().responseText == QStringLiteral("Hi"); }));
    // Appearing again finds that empty string and sends nothing, so the request count below stays
    // at 1.
    screen->screenAppeared();
    drain();
    EXPECT_EQ(server.requestsTo("POST", QStringLiteral("/v1/chat/completions")).size(), 1u);
    EXPECT_EQ(vm->messages().size(), 1);
    // The turn reached the message views' model.
    ASSERT_TRUE(processEventsUntil([&] { return screen->renderModel().messages().size() == 1; }));
    EXPECT_EQ(screen->renderModel().messages().last().responseText, QStringLiteral("Hi"));
}

} // namespace corvane::chat::test
