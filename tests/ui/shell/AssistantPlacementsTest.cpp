// The assistant's views where the main window places them: the welcome in the empty chat and the
// numbered choice dock above the composer. Screenshots in both looks under "artifacts/".

#include "assistant/ActionCard.h"
#include "assistant/cards/AssistantWelcomeCopy.h"
#include "chat/composer/MentionEditorModel.h"
#include "chat/screen/ChatScreenTestSupport.h"
#include "testing/ViewChecks.h"
#include "ui/assistant/AssistantSuggestionButton.h"
#include "ui/assistant/AssistantWelcomeView.h"
#include "ui/assistant/ChoiceDockView.h"
#include "ui/chat/screen/ChatEmptyLumenoView.h"
#include "ui/shell/MainWindowMaker.h"
#include "ui/theme/ThemeStyle.h"

#include <QApplication>
#include <QDir>
#include <QPointer>
#include <QVBoxLayout>

namespace corvane::ui::placements_test {

using async_test::processEventsUntil;

namespace placements_detail {

QString artifact(const QString& name)
{
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/artifacts");
    QDir().mkpath(folder);
    return folder + QLatin1Char('/') + name;
}

// Builds a question whose commands stand in the same order as its options, so a row index leads to
// its command: questionCard(3) gives "use brain 1" to "use brain 3", and the row at index 1 stands
// for "use brain 2". The last option alone has the quiet style. If the card can't be encoded,
// `cardJson` is left empty.
chat::ComposerChoiceCard questionCard(int optionCount)
{
    assistant::ActionCardPayload card;
    card.kind = assistant::ActionCardPayload::Kind::confirm;
    card.title = QStringLiteral("Which brain should hold these files?");
    chat::ComposerChoiceCard shown;
    for (int i = 1; i <= optionCount; ++i) {
        const QString command = QStringLiteral("use brain %1").arg(i);
        card.options.append({ QString::number(i), QStringLiteral("Brain %1").arg(i), command,
            i == optionCount ? assistant::ActionCardOption::Style::quiet
                             : assistant::ActionCardOption::Style::normal });
        shown.optionCommands.append(command);
    }
    shown.cardJson = card.encode().valueOr(QByteArray());
    return shown;
}

} // namespace placements_detail

using namespace placements_detail;

class AssistantPlacementsTest : public ::testing::Test, public chat::test::ChatScreenFixture
{
protected:
    // look() changes the palette and font of the whole application. Putting them back in the
    // destructor covers a test that an ASSERT ends early, so the look doesn't carry over into the
    // next test.
    ~AssistantPlacementsTest() override
    {
        QApplication::setPalette(palette);
        QApplication::setFont(font);
    }

    void look(bool dark) { applyCorvaneTheme(*qobject_cast<QApplication*>(QCoreApplication::instance()), dark); }

    /// A composer of the open chat.
    std::unique_ptr<ChatInputView> composer()
    {
        // The services hold plain pointers to the fixture's session, state and settings, so the
        // returned view must not outlive the fixture. Because `shared` is passed by address, what
        // a test sets on it later reaches the view already shown.
        chat::ChatInputServices services;
        services.session = vm.get();
        services.shared = &shared;
        services.mode = chat::ChatInputMode::activeConversation;
        services.defaults = defaults.get();
        ChatInputViewOptions options;
        // The composer takes its dock from this factory, which is why the tests can cast the
        // dock's card view to ChoiceDockView.
        options.makeChoiceDock = assistantChoiceDock();
        auto view = std::make_unique<ChatInputView>(services, std::move(options));
        view->resize(640, 360);
        // isVisible() is true only when the ancestors are shown too, so the tests that wait for
        // the dock need the composer itself on screen.
        view->show();
        return view;
    }

    // Both are read as the fixture is constructed, before a test can call look(), so they hold the
    // look that the destructor restores.
    const QPalette palette = QApplication::palette();
    const QFont font = QApplication::font();
    chat::ComposerSessionState shared;
    /// What reached the session from the composer, as the user's turns of the open chat.
    QStringList sentQuestions() const
    {
        QStringList questions;
        for (const chat::MessageRow& row : vm->messages()) {
            questions << row.typedQuestion();
        }
        return questions;
    }
};

TEST_F(AssistantPlacementsTest, TheEmptyChatWelcomesWithTheAssistantsWordsAndItsCommandGoesToTheComposer)
{
    makeScreen();
    for (const bool dark : { false, true }) {
        look(dark);
        // A new host is built for each look. It owns the layout and the empty chat as its children
        // and takes them along at the end of the pass.
        QWidget host;
        auto* layout = new QVBoxLayout(&host);
        auto* empty = new ChatEmptyLumenoView(screen.get(), &host);
        layout->addWidget(empty);
        placeAssistantWelcome(&host);
        host.resize(900, 760);
        host.show();
        auto* welcome = host.findChild<AssistantWelcomeView*>();
        ASSERT_NE(welcome, nullptr);
        ASSERT_TRUE(processEventsUntil([&] { return welcome->isVisible(); }));
        EXPECT_EQ(welcome->lines().size(), 3);
        EXPECT_EQ(welcome->lines().first(), assistant::AssistantWelcomeCopy::identity(std::nullopt));
        corvane::test::view_checks::checkedShot(&host,
            artifact(
                dark ? QStringLiteral("empty-chat-welcome-dark.png") : QStringLiteral("empty-chat-welcome-light.png")));
        welcome->startButton()->click();
        EXPECT_EQ(vm->inputMessage, QStringLiteral("create a brain")) << "put into the composer, not sent";
        EXPECT_TRUE(vm->messages().isEmpty());
        // The session outlives the host, so the command is cleared here; otherwise the dark pass
        // would find the text of the light one and prove nothing about its own click.
        vm->inputMessage.clear();
    }

    // A brain of the user's own: the welcome goes.
    QWidget host;
    auto* empty = new ChatEmptyLumenoView(screen.get(), &host);
    placeAssistantWelcome(&host);
    host.show();
    // The names are set before the signal is sent by hand, so whoever reads them in response to
    // changed() finds the new brain.
    brains->names = { QStringLiteral("Sales") };
    Q_EMIT brains->changed();
    ASSERT_TRUE(processEventsUntil([empty] { return !empty->isWelcomeShown(); }));
}

TEST_F(AssistantPlacementsTest, TheComposerDrawsTheQuestionAsTheNumberedDockAndSendsTheChosenCommand)
{
    auto view = composer();
    // The dock follows the shared state and is not called directly, so the test waits for it to
    // show before it reads the rows.
    shared.activeChoiceAsk.set(questionCard(3));
    ASSERT_TRUE(processEventsUntil([&] { return view->choiceDock()->isVisible(); }));
    auto* dock = qobject_cast<ChoiceDockView*>(view->choiceDock()->cardView());
    ASSERT_NE(dock, nullptr);
    ASSERT_EQ(dock->rows().size(), 3);
    EXPECT_TRUE(dock->rows().at(0)->isSelected()) << "an empty composer highlights row 1";
    EXPECT_EQ(dock->rows().at(1)->option().label, QStringLiteral("Brain 2"));

    // A pending confirmation highlights nothing; the same dock stays.
    shared.assistantPendingSlotKey.set(QStringLiteral("confirmation"));
    ASSERT_TRUE(processEventsUntil([&] { return !dock->rows().at(0)->isSelected(); }));
    EXPECT_EQ(view->choiceDock()->cardView(), dock);

    // The chosen command is sent as any message is, and answered by the scripted model.
    corvane::test::ScriptedResponse answer
        = corvane::test::ScriptedResponse::eventStream({ corvane::test::sseChunk("Done."), corvane::test::sseDone() });
    answer.headers.push_back({ "Content-Type", "text/event-stream" });
    // The reply is scripted before the click, as the click is what sends the message that asks for
    // it.
    server.on("POST", QStringLiteral("/v1/chat/completions"), answer);
    dock->rows().at(1)->click();
    // The wait ends when the question is among the session's messages; the reply may still be on
    // its way.
    ASSERT_TRUE(processEventsUntil([&] { return !sentQuestions().isEmpty(); }));
    EXPECT_EQ(sentQuestions(), QStringList { QStringLiteral("use brain 2") });
}

TEST_F(AssistantPlacementsTest, AnExpandedDockStaysExpandedWhileItsCardStays)
{
    auto view = composer();
    // Eight options are more than the five rows a collapsed dock shows, so there is something left
    // to load: the rows go from 5 to 8 once the button is clicked.
    shared.activeChoiceAsk.set(questionCard(8));
    ASSERT_TRUE(processEventsUntil([&] { return view->choiceDock()->cardView() != nullptr; }));
    auto* dock = qobject_cast<ChoiceDockView*>(view->choiceDock()->cardView());
    ASSERT_NE(dock, nullptr);
    EXPECT_EQ(dock->rows().size(), 5);
    dock->loadAllButton()->click();
    ASSERT_TRUE(processEventsUntil([&] { return dock->rows().size() == 8; }));

    // Typing moves the highlight on the same dock; it is not rebuilt collapsed.
    shared.fontSize.set(shared.fontSize.get());
    // One turn of the loop gives a queued refresh the chance to run. Without it the comparison
    // below could pass simply because nothing had happened yet.
    QCoreApplication::processEvents();
    EXPECT_EQ(view->choiceDock()->cardView(), dock);
    EXPECT_TRUE(dock->showsAll());

    // A different question starts a fresh, collapsed dock (the new one may reuse the old one's address).
    QPointer<ChoiceDockView> old(dock);
    // Seven options still exceed five rows, so a collapsed dock and an expanded one differ for
    // this card as well.
    shared.activeChoiceAsk.set(questionCard(7));
    // The QPointer turns null when the old dock is destroyed, which shows the replacement even
    // where comparing addresses would not.
    ASSERT_TRUE(processEventsUntil([&] { return !old && view->choiceDock()->cardView(); }));
    auto* fresh = qobject_cast<ChoiceDockView*>(view->choiceDock()->cardView());
    ASSERT_NE(fresh, nullptr);
    EXPECT_FALSE(fresh->showsAll());
}

TEST_F(AssistantPlacementsTest, DockLooksRightInBothLooks)
{
    for (const bool dark : { false, true }) {
        look(dark);
        auto view = composer();
        shared.activeChoiceAsk.set(questionCard(3));
        ASSERT_TRUE(processEventsUntil([&] { return view->choiceDock()->cardView() != nullptr; }));
        QCoreApplication::processEvents();
        corvane::test::view_checks::checkedShot(view.get(),
            artifact(dark ? QStringLiteral("composer-dock-dark.png") : QStringLiteral("composer-dock-light.png")));
        // `shared` lives on across both looks while the composer is made anew, so the card is
        // withdrawn here and the next composer starts without one.
        shared.activeChoiceAsk.set(std::nullopt);
    }
}

} // namespace corvane::ui::placements_test
