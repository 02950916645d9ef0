/*
 * Drives the chat screen's widgets through clicks, key presses, wheel steps and streamed replies,
 * then checks what they show and what they write back to the shared screen state. Tests of a
 * single widget call makeScreen() first, then build the widget on that screen model and the
 * session, brain and settings objects behind it. Tests of the whole screen build a
 * ChatMessageLumenoView, which brings its own model; those that send a question register a
 * scripted server reply beforehand. Many updates reach the widgets through the event loop, so
 * settle() or processEventsUntil() stands between an action and a check that depends on such an
 * update. Pictures go through saveShot(), which checks the layout as well as storing the image.
 */
#include "chat/SuggestedQuestions.h"
#include "chat/screen/ChatScreenRules.h"
#include "chat/screen/ChatScreenTestSupport.h"
#include "chat/screen/RoleBasedQuestions.h"
#include "foundation/Tasks.h"
#include "testing/ViewChecks.h"
#include "ui/chat/render/CodeBlockView.h"
#include "ui/chat/render/MessageListView.h"
#include "ui/chat/render/MessageRowView.h"
#include "ui/chat/screen/ChatEmptyLumenoView.h"
#include "ui/chat/screen/ChatGPTContentView.h"
#include "ui/chat/screen/ChatMessageLumenoView.h"
#include "ui/chat/screen/ChatSettingsView.h"
#include "ui/chat/screen/ChatTextEditorView.h"
#include "ui/chat/screen/ChatTitleBar.h"
#include "ui/chat/screen/UnifiedChatHeaderView.h"
#include "ui/kit/Headings.h"
#include "ui/kit/SystemMessagePicker.h"
#include "ui/kit/TextFields.h"
#include "ui/theme/CorvaneTheme.h"

#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>

namespace corvane::ui::screen_test {

using async_test::processEventsUntil;
using chat::test::ChatScreenFixture;

namespace screen_views_detail {
// The folder lies beside the test executable, so the pictures land in the same place whatever the
// working directory is. mkpath() also succeeds when the folder is already there, which lets each
// call repeat it.
QString shotDir()
{
    const QString dir = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("screen-artifacts"));
    QDir().mkpath(dir);
    return dir;
}

/// The widget's picture, kept in the screen artifacts, checked for reach, overlapping buttons and
/// cut texts.
QImage saveShot(QWidget& widget, const QString& name)
{
    return corvane::test::view_checks::checkedShot(&widget, QDir(shotDir()).filePath(name));
}

// Runs six passes of the event loop, so work that one pass queues can run in a later one. It does
// not wait: a timer that is not yet due stays pending, and anything that takes time needs
// processEventsUntil() or QTest::qWait().
void settle()
{
    for (int i = 0; i < 6; ++i) {
        QCoreApplication::processEvents();
    }
}

// Builds a scripted event-stream reply with one chunk per piece and gapMs milliseconds between
// chunks. Line breaks in the pieces are written as a backslash and an n, the escaped form used
// inside JSON text, so callers write "\\n" in C++.
corvane::test::ScriptedResponse streamed(std::vector<const char*> pieces, int gapMs)
{
    std::vector<QByteArray> chunks;
    for (const char* piece : pieces) {
        chunks.push_back(corvane::test::sseChunk(piece));
    }
    // The end marker has to join the list before the list is moved into the response; it is what
    // closes the reply after the last piece.
    chunks.push_back(corvane::test::sseDone());
    corvane::test::ScriptedResponse response
        = corvane::test::ScriptedResponse::eventStream(std::move(chunks), std::chrono::milliseconds(gapMs));
    response.headers.push_back({ "Content-Type", "text/event-stream" });
    return response;
}

/// Counts the moves and paints the watched widgets and everything inside them receive while the
/// reply streams.
class MovesAndPaints : public QObject
{
public:
    // The predicate is asked again for each event that arrives, so whatever it captures must
    // outlive this object.
    explicit MovesAndPaints(std::function<bool()> streaming)
        : m_streaming(std::move(streaming))
    { }
    // Covers the widget and the descendants that exist at the time of the call. A child created
    // later is not counted, so call this once the watched part is fully built.
    void watch(QWidget* widget)
    {
        widget->installEventFilter(this);
        for (QWidget* inner : widget->findChildren<QWidget*>()) {
            inner->installEventFilter(this);
        }
    }
    // Returning false passes the event on, so the watched widgets behave as they would without the
    // filter. Events that arrive once the reply has ended are left out, so the final layout pass
    // does not disturb the counts.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (m_streaming()) {
            moves += event->type() == QEvent::Move ? 1 : 0;
            paints += event->type() == QEvent::Paint ? 1 : 0;
        }
        return false;
    }
    // Qt sends a move event when a widget's position within its parent changes. A parent that is
    // scrolled as a whole therefore adds nothing here for the widgets inside it, while a shift of
    // the parts against each other does.
    int moves = 0;
    int paints = 0;

private:
    std::function<bool()> m_streaming;
};
} // namespace screen_views_detail

using namespace screen_views_detail;

// Joins the test framework's fixture with the chat fixture, whose members (screen, vm, threads,
// brains, defaults, server, composerState) the tests use directly.
class ChatScreenViewsTest : public ::testing::Test, public ChatScreenFixture
{
protected:
    /// A chat screen of 900 by 600 that has sent `question`.
    std::unique_ptr<ChatMessageLumenoView> screenAsking(const QString& question)
    {
        RenderServices render;
        // With animations off, positions and pictures do not depend on how far a transition has
        // run.
        render.animations = false;
        auto host = std::make_unique<ChatMessageLumenoView>(screenServices(), ComposerFactory {}, render);
        host->resize(900, 600);
        host->show();
        settle();
        // Starts the send without waiting for it, so the caller gets the view back while the reply
        // may still be arriving. The scripted server reply must therefore be registered before
        // this helper is called.
        detach(host->model().sendMessage(question, {}, false), QStringLiteral("send"));
        return host;
    }
};

TEST_F(ChatScreenViewsTest, EmptyStateOfAChatWithoutABrain)
{
    // The view takes a plain pointer to the screen, so the screen has to exist first. The view is
    // a local variable and is gone before the fixture's screen is.
    makeScreen();
    ChatEmptyLumenoView view(screen.get());
    view.resize(900, 700);
    view.show();
    settle();
    EXPECT_FALSE(view.isFromBrain());
    EXPECT_EQ(view.greetingText(), QStringLiteral("How can I help you today?"));
    EXPECT_EQ(view.subtitleText(), QStringLiteral("Ask anything, from current news to advanced concepts"));
    EXPECT_TRUE(view.isWelcomeShown());
    EXPECT_FALSE(view.isOfflineMarkShown());
    ASSERT_EQ(view.cards().size(), 4);
    // Shown with its placeholder filled: no raw "{topic}" reaches the screen.
    EXPECT_EQ(view.cards()[0]->question().title,
        chat::withPlaceholdersFilled(chat::RoleBasedQuestions::defaultQuestions()[0].title));
    EXPECT_FALSE(view.cards()[0]->question().title.contains(u'{'));
    saveShot(view, QStringLiteral("empty-state.png"));

    // A click hands only the title to the composer, which then gets the focus back; nothing is sent.
    const QUuid before = composerState.refreshChatEditor.get();
    view.cards()[1]->click();
    EXPECT_EQ(vm->inputMessage, chat::withPlaceholdersFilled(chat::RoleBasedQuestions::defaultQuestions()[1].title));
    EXPECT_EQ(composerState.inputMessage.get(), vm->inputMessage);
    ASSERT_TRUE(processEventsUntil([&] { return composerState.refreshChatEditor.get() != before; }));
    EXPECT_TRUE(vm->messages().isEmpty());

    // The welcome card's command goes the same way.
    static_cast<QAbstractButton*>(view.welcomeCommand())->click();
    EXPECT_EQ(vm->inputMessage, QStringLiteral("create a brain"));

    // With a brain of the user's own there is no welcome; a new role gives new questions.
    brains->names = { QStringLiteral("Sales") };
    // The role is stored before the signal goes out, so a refresh set off by the signal finds both
    // the new brain list and the new role.
    defaults->setValue(chat::RoleBasedQuestions::userRoleKey, QStringLiteral("Writer"));
    Q_EMIT brains->changed();
    settle();
    EXPECT_FALSE(view.isWelcomeShown());
    ASSERT_EQ(view.cards().size(), 4);
    EXPECT_EQ(view.cards()[0]->question().title,
        chat::withPlaceholdersFilled(
            chat::RoleBasedQuestions::questionsByRoleForDefault().value(QStringLiteral("Writer"))[0].title));
}

TEST_F(ChatScreenViewsTest, EmptyStateOfABrainChat)
{
    // The brain store's id differs on purpose from the session's selectedBrainId set below. The
    // load request checked at the end must carry the store's id, which shows that the view goes by
    // the brain it found and not by the session's field.
    const QUuid id = QUuid::createUuid();
    threads->session().selectedBrain = QStringLiteral("<b>Sales</b>");
    threads->session().selectedBrainId = QUuid::createUuid();
    brains->name = QStringLiteral("<b>Sales</b>");
    brains->id = id;
    // Five documents and one web page give "5 documents and 1 webpage": the web page is not taken
    // off the document count, and a count of one gets the singular word.
    brains->counts.insert(id, 5);
    brains->webpages = 1;
    brains->names = { QStringLiteral("<b>Sales</b>") };
    // The brain's own two questions take the place of the role-based ones, so two cards are
    // expected here where a chat without a brain shows four.
    brains->questions.insert(QStringLiteral("<b>Sales</b>"),
        { { QStringLiteral("Generated one"), QStringLiteral("sub") }, { QStringLiteral("Generated two"), {} } });
    // This model choice is what the offline mark depends on; the chat without a brain leaves it
    // unset and expects no mark.
    threads->session().currentModel = ModelPreference { QStringLiteral("Corvane Offline"), QStringLiteral("small") };
    makeScreen();
    ChatEmptyLumenoView view(screen.get());
    view.resize(900, 700);
    view.show();
    settle();
    EXPECT_TRUE(view.isFromBrain());
    // Brain names are shown as typed, never as markup.
    EXPECT_EQ(view.greetingText(), QStringLiteral("Chat with <b>Sales</b>"));
    EXPECT_EQ(view.findChild<QLabel*>(QStringLiteral("greeting"))->textFormat(), Qt::PlainText);
    EXPECT_EQ(view.subtitleText(), QStringLiteral("Ask anything about your 5 documents and 1 webpage"));
    EXPECT_TRUE(view.isOfflineMarkShown());
    EXPECT_FALSE(view.isWelcomeShown());
    ASSERT_EQ(view.cards().size(), 2);
    EXPECT_EQ(view.cards()[0]->question().title, QStringLiteral("Generated one"));
    EXPECT_TRUE(brains->loadRequests.contains(id));
    saveShot(view, QStringLiteral("empty-state-brain.png"));

    // The chat moves to the general chat (no brain id): the generic state, and the knowledge-base
    // panel closes.
    screen->isKnowledgeBaseVisible.set(true);
    // The announcement comes before the session fields change, so the view has to read the new
    // values on a later event loop pass. That is why the next check waits for isFromBrain() to
    // turn false instead of reading it at once.
    vm->sendWillChange();
    threads->session().selectedBrain = QStringLiteral("default");
    threads->session().selectedBrainId.reset();
    ASSERT_TRUE(processEventsUntil([&] { return !view.isFromBrain(); }));
    EXPECT_EQ(view.greetingText(), QStringLiteral("How can I help you today?"));
    EXPECT_FALSE(screen->isKnowledgeBaseVisible.get());
}

TEST_F(ChatScreenViewsTest, HeaderOfABrainConversation)
{
    const QUuid id = QUuid::createUuid();
    threads->session().selectedBrain = QStringLiteral("Sales");
    threads->session().selectedBrainId = QUuid::createUuid();
    threads->session().currentTitle = QStringLiteral(" No Name ");
    brains->name = QStringLiteral("Sales");
    brains->id = id;
    // Counts in the thousands are shortened on the badge: 1500 reads as "1.5K".
    brains->counts.insert(id, 1500);
    makeScreen();
    // Creating the conversation also makes it the current one, which the next line relies on when
    // it dereferences currentUUID. The assertion ends the test before that if the creation fails.
    ASSERT_TRUE(threads->ops().createThreads(QStringLiteral("Q3 review"), QUuid::createUuid(), {}, {}).ok());
    const QUuid thread = *threads->session().currentUUID;
    UnifiedChatHeaderView header(screen.get(), { true, true });
    header.resize(900, 60);
    header.show();
    settle();
    EXPECT_EQ(header.breadcrumbText(), QStringLiteral("Sales"));
    EXPECT_EQ(header.knowledgeBaseBadge(), QStringLiteral("1.5K"));
    EXPECT_TRUE(brains->loadRequests.contains(id));
    EXPECT_FALSE(header.knowledgeBaseButton()->isHidden());
    const QImage picture = saveShot(header, QStringLiteral("header.png"));
    // The button reads as the accent, at rest, under its label and badge.
    const QRect button = corvane::test::view_checks::inWindow(header.knowledgeBaseButton());
    // More than half of the button's area must be in the accent colour, which leaves room for the
    // label and badge drawn over it. The strip from the left edge up to the button must hold less
    // than one percent of it, so a header tinted as a whole would fail.
    EXPECT_GT(
        corvane::test::view_checks::shareOfColor(picture, button, CorvaneTheme::Primary::p500().current(), 16), 0.5);
    EXPECT_LT(corvane::test::view_checks::shareOfColor(
                  picture, QRect(0, 0, button.left(), header.height()), CorvaneTheme::Primary::p500().current(), 16),
        0.01);

    // Knowledge Base: closes the settings, opens the panel, and the button goes away.
    screen->showChatSettingsView.set(true);
    header.knowledgeBaseButton()->click();
    settle();
    EXPECT_FALSE(screen->showChatSettingsView.get());
    EXPECT_TRUE(screen->isKnowledgeBaseVisible.get());
    EXPECT_TRUE(header.knowledgeBaseButton()->isHidden());

    // The toggle: opening closes the knowledge base; closing ends the temperature field's focus.
    header.settingsToggle()->click();
    EXPECT_TRUE(screen->showChatSettingsView.get());
    EXPECT_FALSE(screen->isKnowledgeBaseVisible.get());
    screen->isTemperatureFieldFocused.set(true);
    header.settingsToggle()->click();
    EXPECT_FALSE(screen->showChatSettingsView.get());
    EXPECT_FALSE(screen->isTemperatureFieldFocused.get());

    // Away from the chat route the settings have nothing to apply to on screen, so the toggle is
    // hidden, not merely disabled.
    screen->onChatRoute.set(false);
    settle();
    EXPECT_TRUE(header.settingsToggle()->isHidden());

    // The breadcrumb closes the conversation: the list shows, with no row selected.
    screen->showChatSettingsView.set(true);
    // Counting begins here, after the earlier clicks, so the expected single reload belongs to the
    // breadcrumb click alone.
    int reloads = 0;
    threads->list().reloader.subscribe(&header, [&](bool) { ++reloads; });
    header.breadcrumb()->click();
    ASSERT_TRUE(processEventsUntil([&] { return !threads->session().currentUUID.has_value(); }));
    EXPECT_FALSE(screen->showChatSettingsView.get());
    EXPECT_NE(threads->list().selectedUUID.get(), thread);
    EXPECT_EQ(reloads, 1);
}

TEST_F(ChatScreenViewsTest, HeaderOfAQuickChat)
{
    // One character over the limit: a title of 31 is cut to its first 30 and gets three dots.
    threads->session().currentTitle = QString(31, QLatin1Char('t'));
    makeScreen();
    UnifiedChatHeaderView header(screen.get(), { true, false });
    header.show();
    settle();
    EXPECT_EQ(header.breadcrumbText(), QStringLiteral("Zazed Edod"));
    EXPECT_EQ(header.titleText(), QString(30, QLatin1Char('t')) + QStringLiteral("..."));
    EXPECT_TRUE(header.knowledgeBaseButton()->isHidden());
    EXPECT_FALSE(header.isOfflineMarkShown());
}

TEST_F(ChatScreenViewsTest, SettingsPanelAppliesChoicesAndFollowsTheSession)
{
    makeScreen();
    ChatSettingsView panel(screen.get());
    panel.resize(300, 640);
    panel.show();
    settle();
    ASSERT_EQ(panel.rows().size(), 4);
    EXPECT_EQ(panel.row(ChatSettingsEnum::model)->buttonText(), QStringLiteral("gpt-4o (OpenAI)"));
    EXPECT_EQ(panel.row(ChatSettingsEnum::tone)->buttonText(), QStringLiteral("Default"));
    EXPECT_EQ(panel.row(ChatSettingsEnum::font)->buttonText(), QStringLiteral("14 pt"));
    EXPECT_EQ(panel.temperatureField()->text(), QStringLiteral("0.3"));
    saveShot(panel, QStringLiteral("settings-panel.png"));

    // The tone list starts with "Default"; the font list pops up and a choice applies at once.
    DropDownRow* tone = panel.row(ChatSettingsEnum::tone);
    tone->togglePopup();
    ASSERT_TRUE(tone->isPopupOpen());
    EXPECT_EQ(tone->popupChoices().first(), QStringLiteral("Default"));
    // The panel is 300 wide, so the popup has to span it almost from edge to edge.
    EXPECT_GE(tone->popup()->width(), 298);
    tone->togglePopup();
    settle();
    EXPECT_FALSE(tone->isPopupOpen());

    DropDownRow* font = panel.row(ChatSettingsEnum::font);
    font->togglePopup();
    ASSERT_TRUE(font->isPopupOpen());
    // The height is capped, so a long list of sizes scrolls inside the popup instead of growing
    // past the panel.
    EXPECT_LE(font->popup()->height(), 250);
    // The choices are looked up after the popup has opened, since they are found as its children.
    // The assertion below keeps the end iterator from being dereferenced when no "20 pt" row
    // exists.
    QList<QAbstractButton*> choices = font->popup()->findChildren<QAbstractButton*>(QStringLiteral("dropDownChoice"));
    const auto twenty = std::find_if(
        choices.begin(), choices.end(), [](QAbstractButton* b) { return b->text() == QStringLiteral("20 pt"); });
    ASSERT_NE(twenty, choices.end());
    (*twenty)->click();
    settle();
    // One click has to reach three places: the screen's live value, the stored setting and the
    // row's own label.
    EXPECT_EQ(screen->fontSize.get(), 20);
    EXPECT_EQ(defaults->intValue(chat::fontSizeSettingKey), 20);
    EXPECT_EQ(panel.row(ChatSettingsEnum::font)->buttonText(), QStringLiteral("20 pt"));

    // The temperature field keeps what it accepts and snaps back otherwise.
    QLineEdit* field = panel.temperatureField();
    // keyClicks() types into the text that is already there, so the field is emptied first.
    // editingFinished is emitted by hand because no Return key or loss of focus occurs here to
    // bring it about.
    field->clear();
    QTest::keyClicks(field, QStringLiteral("0.5"));
    Q_EMIT field->editingFinished();
    EXPECT_EQ(field->text(), QStringLiteral("0.5"));
    EXPECT_DOUBLE_EQ(vm->temperature(), 0.5);
    field->clear();
    // 1.5 is not accepted as a temperature, so the field must return to 0.5, the last value that
    // was, and not to the 0.3 it showed at the start.
    QTest::keyClicks(field, QStringLiteral("1.5"));
    Q_EMIT field->editingFinished();
    EXPECT_EQ(field->text(), QStringLiteral("0.5"));

    // A change made elsewhere while the instruction tab is open brings the panel back to General
    // and ends any editing there.
    panel.tabButtons()[1]->click();
    EXPECT_EQ(panel.selectedIndex(), 1);
    screen->instructionEditor().beginEditing();
    // Setting the limit on the screen model and not through the panel makes this a change from
    // outside. The panel answers on a later event loop pass, hence the wait for the tab index.
    screen->setChatHistoryLimit(7);
    ASSERT_TRUE(processEventsUntil([&] { return panel.selectedIndex() == 0; }));
    EXPECT_EQ(panel.row(ChatSettingsEnum::historyInclusion)->buttonText(), QStringLiteral("7"));
    EXPECT_FALSE(screen->isSystemMessageBeingEdited.get());
}

TEST_F(ChatScreenViewsTest, InstructionEditorFaces)
{
    threads->session().currentSystemMessage = QStringLiteral("Be brief.");
    makeScreen();
    ChatTextEditorView editor(&screen->instructionEditor(), 60);
    editor.resize(280, 200);
    editor.show();
    settle();
    EXPECT_FALSE(editor.isEditFaceShown());
    EXPECT_TRUE(editor.readText().startsWith(QStringLiteral("Be brief.")));
    EXPECT_FALSE(editor.isReadTextScrolled());

    editor.readButton()->click();
    settle();
    ASSERT_TRUE(editor.isEditFaceShown());
    EXPECT_EQ(editor.textEdit()->toPlainText(), QStringLiteral("Be brief."));
    editor.textEdit()->setFocus();
    // The typed text has to replace the old instruction, so everything is selected first.
    // Ctrl+Return then applies the draft and returns to the read face.
    editor.textEdit()->selectAll();
    QTest::keyClicks(editor.textEdit(), QStringLiteral("Answer in French."));
    QTest::keyClick(editor.textEdit(), Qt::Key_Return, Qt::ControlModifier);
    settle();
    EXPECT_FALSE(editor.isEditFaceShown());
    EXPECT_EQ(screen->currentSystemMessage(), QStringLiteral("Answer in French."));

    editor.readButton()->click();
    settle();
    // Clearing empties the draft and leaves the stored instruction alone. Escape then drops the
    // draft, so "Answer in French." must still be in force afterwards.
    editor.clearButton()->click();
    EXPECT_TRUE(editor.textEdit()->toPlainText().isEmpty());
    QTest::keyClick(editor.textEdit(), Qt::Key_Escape);
    settle();
    EXPECT_FALSE(editor.isEditFaceShown());
    EXPECT_EQ(screen->currentSystemMessage(), QStringLiteral("Answer in French."));

    // Hiding the editor while editing ends the editing.
    editor.readButton()->click();
    settle();
    EXPECT_TRUE(screen->isSystemMessageBeingEdited.get());
    // No settle() follows: the editing must have ended by the time hide() returns, not on a later
    // pass.
    editor.hide();
    EXPECT_FALSE(screen->isSystemMessageBeingEdited.get());

    // Long instructions are read in a scroll view.
    editor.show();
    screen->instructionEditor().beginEditing();
    // These two lengths sit on either side of the switch: 798 characters are still shown plainly,
    // 799 move into the scroll view. The text goes through beginEditing(), setDraft() and apply()
    // in that order, the same path as an edit made by hand.
    screen->instructionEditor().setDraft(QString(798, QLatin1Char('a')));
    screen->instructionEditor().apply();
    settle();
    EXPECT_FALSE(editor.isReadTextScrolled());
    screen->instructionEditor().beginEditing();
    screen->instructionEditor().setDraft(QString(799, QLatin1Char('a')));
    screen->instructionEditor().apply();
    settle();
    EXPECT_TRUE(editor.isReadTextScrolled());
}

// The picker offers the saved instructions; "Use" applies the chosen one to the chat at once.
TEST_F(ChatScreenViewsTest, ThePickerAppliesASavedInstructionAtOnce)
{
    threads->session().currentSystemMessage = QStringLiteral("Be brief.");
    makeScreen();
    ChatTextEditorView editor(&screen->instructionEditor(), 60);
    editor.setSavedMessages([] {
        return QStringList { QStringLiteral("You are a helpful assistant."), QStringLiteral("Answer like a pirate.") };
    });
    editor.resize(320, 200);
    editor.show();
    settle();
    editor.readButton()->click();
    settle();
    editor.pickerButton()->click();
    // The wait below assigns this pointer while it polls, because the picker becomes a child of
    // the editor only some time after the click. Requiring it to be visible as well keeps keys
    // from being sent to a picker that has not opened.
    SystemMessagePickerView* picker = nullptr;
    ASSERT_TRUE(processEventsUntil(
        [&] { return (picker = editor.findChild<SystemMessagePickerView*>()) && picker->isVisible(); }));
    EXPECT_EQ(picker->listView()->selectedString(), u"You are a helpful assistant.");
    // Upper-case input must still find "Answer like a pirate.", so the search ignores case. The
    // Down key then goes to the picker itself and moves the selection to the match.
    QTest::keyClicks(picker->searchField(), QStringLiteral("PIRATE"));
    QTest::keyClick(picker, Qt::Key_Down);
    EXPECT_EQ(picker->listView()->selectedString(), u"Answer like a pirate.");
    QTest::mouseClick(picker->useButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(screen->currentSystemMessage(), QStringLiteral("Answer like a pirate."));
    // Choosing from the picker also ends the editing; no Ctrl+Return is needed after it.
    EXPECT_FALSE(editor.isEditFaceShown());
}

TEST_F(ChatScreenViewsTest, QuestionTypedInTheChatScreenIsAnsweredInTheList)
{
    // The first sentence is split between two pieces, so the later check on "**Paris** is the
    // capital of France." also shows that the pieces are joined without a gap or a loss.
    server.on("POST", QStringLiteral("/v1/chat/completions"),
        streamed({ "**Paris** is the capital", " of France.\\n\\n", "- about 2.1 million people\\n", "- on the Seine" },
            40));
    QLineEdit* composer = nullptr;
    // The host calls this with the parent it wants, and the parent then owns the field. The
    // pointer is kept outside the lambda so the test can type into it; the null check further down
    // shows that the factory was really called.
    ComposerFactory factory = [&](QWidget* parent) -> QWidget* {
        composer = new QLineEdit(parent);
        composer->setObjectName(QStringLiteral("composerStandIn"));
        composer->setPlaceholderText(QStringLiteral("Ask anything"));
        // The inner lambda takes its own copy of the pointer, so it does not depend on the test's
        // local variable. The text is read before the field is cleared, otherwise an empty
        // question would be sent.
        QObject::connect(composer, &QLineEdit::returnPressed, composer, [this, edit = composer] {
            const QString text = edit->text();
            edit->clear();
            detach(vm->sendTapped(text, {}, {}, false), QStringLiteral("stand-in send"));
        });
        return composer;
    };
    RenderServices render;
    render.animations = false;
    ChatMessageLumenoView host(screenServices(), factory, render);
    host.resize(1000, 720);
    host.show();
    settle();
    ChatGPTContentView* content = host.content();
    EXPECT_TRUE(content->isEmptyStateShown());
    // The wheel monitor belongs to the message list: it is absent while the empty state shows and
    // must be in place once there is a message.
    EXPECT_FALSE(content->isWheelMonitorInstalled());
    EXPECT_TRUE(host.settingsPanel()->isHidden());
    ASSERT_NE(composer, nullptr);

    composer->setFocus();
    QTest::keyClicks(composer, QStringLiteral("What is the capital of France?"));
    QTest::keyClick(composer, Qt::Key_Return);
    // Three things have to come together: one row in the list, a stream that has ended, and the
    // last words in the render model. The size is tested before the first message is read, so an
    // empty model just means another round of waiting.
    ASSERT_TRUE(processEventsUntil([&] {
        const QList<MessageRowView*> rows = content->messageList()->rows();
        return rows.size() == 1 && !vm->isThreadStreaming(vm->currentUUID())
            && host.model().renderModel().messages().size() == 1
            && host.model().renderModel().messages()[0].responseText.endsWith(QStringLiteral("on the Seine"));
    }));
    settle();
    // settle() does not wait for timers, so this pause lets work that is due within 200 ms run
    // before the second settle() and the checks.
    QTest::qWait(200);
    settle();
    EXPECT_FALSE(content->isEmptyStateShown());
    EXPECT_TRUE(content->isWheelMonitorInstalled());
    const chat::MessageRow& shown = host.model().renderModel().messages()[0];
    EXPECT_EQ(shown.sendText, QStringLiteral("What is the capital of France?"));
    EXPECT_TRUE(shown.responseText.startsWith(QStringLiteral("**Paris** is the capital of France.")));
    // The header now names the stored conversation.
    EXPECT_EQ(content->header()->breadcrumbText(), QStringLiteral("Zazed Edod"));
    saveShot(host, QStringLiteral("chat-answer.png"));

    // The settings toggle opens the panel beside the chat; Escape closes it.
    content->header()->settingsToggle()->click();
    settle();
    EXPECT_FALSE(host.settingsPanel()->isHidden());
    saveShot(host, QStringLiteral("chat-with-settings.png"));
    // The model is called directly instead of sending a key, so this checks what Escape leads to,
    // not how the key press is routed.
    host.model().closePanelOnEscape();
    settle();
    EXPECT_TRUE(host.settingsPanel()->isHidden());
}

TEST_F(ChatScreenViewsTest, ALongStreamedReplyIsFollowedToItsEndWithoutDrawingWhatItLeavesAboveAgain)
{
    // Each piece must cost the piece, not the part of the reply on screen: the list follows the
    // reply by moving what is shown, the prose and code card above the growing end keep their
    // places, and only what is new is drawn.
    std::vector<QByteArray> pieces { QByteArrayLiteral("An opening paragraph that runs over many lines. ").repeated(60)
        + QByteArrayLiteral("\\n\\n```python\\nprint('kept')\\n```\\n\\nThen") };
    // With 8 ms between chunks, 240 pieces keep the stream open for about 1.9 seconds (240 x 8 =
    // 1920 ms). That leaves time to reach the wanted layout and still observe many pieces after
    // it. The last one ends in "word239 and a few more", which is checked at the end.
    for (int i = 0; i < 240; ++i) {
        pieces.push_back(QByteArrayLiteral(" word") + QByteArray::number(i) + QByteArrayLiteral(" and a few more"));
    }
    // These pointers refer to the bytes held in pieces, so pieces must stay alive and unchanged
    // until streamed() has built its chunks.
    std::vector<const char*> texts;
    for (const QByteArray& piece : pieces) {
        texts.push_back(piece.constData());
    }
    server.on("POST", QStringLiteral("/v1/chat/completions"), streamed(texts, 8));
    const std::unique_ptr<ChatMessageLumenoView> asking = screenAsking(QStringLiteral("Explain at length"));
    ChatMessageLumenoView& host = *asking;
    MessageListView* list = host.content()->messageList();
    const auto streaming = [&] {
        return vm->isThreadStreaming(vm->currentUUID());
    };
    // Collects the text views outside the code card, top to bottom. findChildren() follows the
    // object tree and not the position on screen, hence the sort by height in the list. The first
    // is then the opening paragraph and the last the part that is still growing.
    const auto prose = [&] {
        QList<AutoHeightTextView*> views;
        for (AutoHeightTextView* view : list->findChildren<AutoHeightTextView*>()) {
            if (view->objectName() != QStringLiteral("code")) {
                views.append(view);
            }
        }
        std::sort(views.begin(), views.end(),
            [&](QWidget* a, QWidget* b) { return a->mapTo(list, QPoint()).y() < b->mapTo(list, QPoint()).y(); });
        return views;
    };
    // The list has scrolled the whole code card into sight, the prose after it grows, and the
    // opening paragraph is still the taller.
    ASSERT_TRUE(processEventsUntil([&] {
        const QList<AutoHeightTextView*> views = prose();
        const QList<CodeBlockView*> cards = list->findChildren<CodeBlockView*>();
        // Highlighting has to be over before the counting starts, because its late repaint of the
        // card would be counted as a paint caused by the growing reply.
        if (views.size() != 2 || cards.size() != 1 || cards.constFirst()->isHighlighting()) {
            return false;
        }
        const QWidget* card = cards.constFirst();
        // The card's bottom edge, in viewport coordinates, must lie above the viewport's lower
        // edge, and the text after it must be over 120 high.
        return card->mapTo(list->viewport(), QPoint(0, card->height())).y() < list->viewport()->height()
            && views.constLast()->height() > 120;
    }));
    // If the stream had already ended, nothing would be counted and the zero checks below would
    // pass without proving anything.
    ASSERT_TRUE(streaming());
    CodeBlockView* card = list->findChildren<CodeBlockView*>().constFirst();
    MovesAndPaints above(streaming);
    above.watch(prose().constFirst());
    above.watch(card);
    const int cardTop = card->mapTo(list->viewport(), QPoint()).y();

    ASSERT_TRUE(processEventsUntil([&] { return !streaming(); }));
    settle();

    EXPECT_EQ(above.moves, 0) << "the parts above the growing end keep their places in the reply";
    EXPECT_EQ(above.paints, 0) << "what the list scrolls up is moved on screen, not drawn again";
    // Zero moves and paints would also hold for a list that stood still, so the card must have
    // risen by more than 300. For example, a card that was at 200 has to end above -100, out of
    // sight at the top.
    EXPECT_LT(card->mapTo(list->viewport(), QPoint()).y(), cardTop - 300) << "the list followed the reply";
    // Once the reply's actions are in, the list follows to its end once more: the whole reply
    // reads on screen, its end in sight, every part as tall as its text.
    QScrollBar* bar = list->verticalScrollBar();
    ASSERT_TRUE(processEventsUntil([&] { return bar->value() == bar->maximum(); }));
    settle();
    const QList<AutoHeightTextView*> views = prose();
    ASSERT_EQ(views.size(), 2);
    AutoHeightTextView* end = views.constLast();
    EXPECT_TRUE(end->document()->toPlainText().endsWith(QStringLiteral("word239 and a few more")));
    EXPECT_TRUE(views.constFirst()->document()->toPlainText().startsWith(QStringLiteral("An opening paragraph")));
    EXPECT_EQ(card->code().trimmed(), QStringLiteral("print('kept')"));
    for (AutoHeightTextView* view : views) {
        EXPECT_TRUE(view->fitsItsText());
    }
    // The bottom edge of the last text must fall inside the viewport: above zero means it has not
    // scrolled off the top, at most the viewport's height means it is not cut off below.
    const int endBottom = end->mapTo(list->viewport(), QPoint(0, end->height())).y();
    EXPECT_GT(endBottom, 0);
    EXPECT_LE(endBottom, list->viewport()->height());
    MessageRowView* row = list->rows().constFirst();
    // The row's real height must match what its layout asks for at this width, so no gap or cut is
    // left over from an earlier, shorter state of the reply.
    EXPECT_EQ(row->height(), row->heightForWidth(row->width()));
    // The first picture is read from the screen, with whatever scrolling has moved there; the
    // second is painted anew by the widgets. Both are brought to one pixel format so that the
    // comparison sees content and not format. A strip left stale by scrolling would make them
    // differ.
    const QImage onScreen = host.screen()->grabWindow(host.winId()).toImage().convertToFormat(QImage::Format_RGB32);
    const QImage fresh = host.grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(onScreen, fresh) << "the screen reads as a fresh paint of the reply";
    saveShot(host, QStringLiteral("chat-long-reply-end.png"));
}

TEST_F(ChatScreenViewsTest, UpwardWheelDuringAStreamPausesFollowingWithAToast)
{
    // Eight pieces 150 ms apart keep the reply going for roughly 1.2 seconds, long enough for the
    // wheel steps below to arrive while it streams.
    server.on("POST", QStringLiteral("/v1/chat/completions"),
        streamed({ "one ", "two ", "three ", "four ", "five ", "six ", "seven ", "eight" }, 150));
    const std::unique_ptr<ChatMessageLumenoView> asking = screenAsking(QStringLiteral("Count slowly"));
    ChatMessageLumenoView& host = *asking;
    ASSERT_TRUE(processEventsUntil(
        [&] { return host.content()->isWheelMonitorInstalled() && vm->isThreadStreaming(vm->currentUUID()); }));
    QWidget* viewport = host.content()->messageList()->viewport();
    // A positive dy turns the wheel up, towards older text. sendEvent() delivers the event before
    // it returns, so the steps arrive in the order written.
    auto wheel = [&](int dy) {
        QWheelEvent event(QPointF(10, 10), viewport->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, dy),
            Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(viewport, &event);
    };
    // A downward step does not count towards the pause. After -120 and 120 there is one upward
    // step, and following goes on; the next 120 makes two, and following stops.
    wheel(-120);
    wheel(120);
    // The pause gives a late reaction time to show, so the check that following is still on does
    // not pass merely because it came too early.
    QTest::qWait(30);
    EXPECT_FALSE(host.model().autoScroll().isScrollMessageDisabled());
    wheel(120);
    ASSERT_TRUE(processEventsUntil([&] { return host.model().autoScroll().isScrollMessageDisabled(); }));
    EXPECT_TRUE(host.content()->isToastShown());
    // The stream ends: following resumes.
    ASSERT_TRUE(processEventsUntil([&] { return !host.model().autoScroll().isScrollMessageDisabled(); }));
    EXPECT_FALSE(vm->isThreadStreaming(vm->currentUUID()));
}

} // namespace corvane::ui::screen_test

namespace corvane::ui::screen_test {

TEST_F(ChatScreenViewsTest, NewScreenStartsQuietAndFollowing)
{
    RenderServices render;
    render.animations = false;
    // An empty composer factory is enough here, as nothing is typed or sent.
    ChatMessageLumenoView host(screenServices(), {}, render);
    host.show();
    screen_views_detail::settle();
    chat::ChatScreenModel& model = host.model();
    EXPECT_FALSE(model.showChatSettingsView.get());
    EXPECT_FALSE(model.isKnowledgeBaseVisible.get());
    EXPECT_FALSE(model.showContextView.get());
    EXPECT_FALSE(model.autoScroll().isScrollMessageDisabled());
    EXPECT_FALSE(model.autoScroll().showScrollDisabledMessage());
    EXPECT_EQ(model.autoScroll().scrollEventCount(), 0);
    // Two upward wheel steps are needed before following pauses, which is the behaviour the wheel
    // test runs through.
    EXPECT_EQ(model.autoScroll().scrollEventThreshold(), 2);
    EXPECT_TRUE(model.inputFlags().messageCommitted);
    EXPECT_FALSE(host.content()->isToastShown());
    // The banners exist from the start but carry no text, so an empty message is what marks a
    // banner as having nothing to report.
    for (ReadinessBanner* banner : host.content()->banners()) {
        EXPECT_TRUE(banner->message().isEmpty());
    }
    EXPECT_TRUE(host.bannerTexts().isEmpty());
}

TEST_F(ChatScreenViewsTest, ClassicPickers)
{
    makeScreen();
    // The change is announced before the field is set, and the picker is built afterwards, so it
    // starts from the value 20.
    vm->sendWillChange();
    threads->session().chatHistoryLimit = 20;
    ChatHistoryLimitPicker history(screen.get());
    screen_views_detail::settle();
    EXPECT_EQ(history.title(), QStringLiteral("History Inclusion"));
    // The session's start value is no row: nothing is shown as chosen.
    EXPECT_EQ(history.selectedLimit(), std::nullopt);
    ASSERT_EQ(history.actions().size(), 18);
    EXPECT_EQ(history.actions()[0]->text(), QStringLiteral("0 messages"));
    EXPECT_EQ(history.actions()[1]->text(), QStringLiteral("1 message"));
    EXPECT_EQ(history.actions()[2]->text(), QStringLiteral("2 messages"));
    // Triggering the row sets the limit on the screen at once; the picker's own selection is read
    // after settle(), when it has had time to follow the screen.
    history.actions()[2]->trigger();
    EXPECT_EQ(screen->chatHistoryLimit(), 2);
    screen_views_detail::settle();
    EXPECT_EQ(history.selectedLimit(), 2);

    // This picker is built without a screen: its selection is set from outside through
    // setSelectedFontSize(), and a choice made in it is reported through a signal.
    FontSizePicker font;
    EXPECT_EQ(font.title(), QStringLiteral("Font"));
    EXPECT_EQ(font.actions().size(), 14);
    EXPECT_EQ(font.selectedFontSize(), std::nullopt) << "no size is shown as chosen before the host sets one";
    font.setSelectedFontSize(16);
    EXPECT_EQ(font.selectedFontSize(), 16);
    // Size 16 was checked just before, so this also shows that an unknown size clears the earlier
    // choice instead of leaving it in place.
    font.setSelectedFontSize(22);
    EXPECT_EQ(font.selectedFontSize(), std::nullopt) << "a size no row has leaves no row checked";
    int chosen = 0;
    QObject::connect(&font, &FontSizePicker::fontSizeChosen, [&](int size) { chosen = size; });
    // The fifth row stands for size 12. The signal is delivered within trigger(), so the value can
    // be checked without running the event loop.
    font.actions()[4]->trigger();
    EXPECT_EQ(chosen, 12);
}

} // namespace corvane::ui::screen_test
