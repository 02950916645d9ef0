// The follow-up chips under a reply, the suggestion pill's hover and hit area, and the shared press
// feedback, offscreen with animations off; screenshots under "artifacts/assistant-chips".

#include "ui/assistant/HappyChipsView.h"
#include "foundation/UsageLog.h"
#include "testing/AsyncTestSupport.h"
#include "testing/ViewChecks.h"
#include "ui/assistant/AssistantActionCardView.h"
#include "ui/assistant/AssistantPressFeedbackStyle.h"
#include "ui/assistant/AssistantSuggestionButton.h"
#include "ui/assistant/ChoiceDockView.h"
#include "ui/theme/ThemeStyle.h"

#include <QApplication>
#include <QDir>
#include <QEnterEvent>
#include <QFontMetricsF>
#include <QTest>

#include <gtest/gtest.h>

namespace corvane::ui {
namespace {

using async_test::processEventsUntil;

// Drives follow-up chips, suggestion pills and other pressable controls with synthetic mouse and
// hover events, and checks what they report, how they are laid out and how they look while
// pressed. The chip tests build their view from the same three chips, whose labels differ in
// length and whose commands differ in kind, so that wrapping and classification both have
// something to work on. EventLog replaces the installed usage log with one that writes into lists,
// so it has to exist before the tap it observes. Durations are set to zero where a finished state
// is read straight after an event; one case keeps the fade to see it take time.
QList<chat::HappyChip> threeChips()
{
    return {
        { QStringLiteral("Summarise the launch plan for the whole team"), QStringLiteral("summarise launch plan") },
        { QStringLiteral("Who owns the budget?"), QStringLiteral("Who owns the budget?") },
        // A question-like label with a command that is not a question.
        { QStringLiteral("Open the notes?"), QStringLiteral("open notes") },
    };
}

QString shotPath(const QString& name)
{
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/artifacts/assistant-chips");
    QDir().mkpath(folder);
    return folder + u'/' + name;
}

// The installed log holds a callback that captures this object. The destructor body therefore
// uninstalls it while both lists still exist. Entry i of one list belongs to entry i of the other,
// as one call appends to both.
struct EventLog
{
    EventLog()
    {
        installUsageLog(std::make_shared<UsageLog>([] { return true; },
            [this](const QString& name, const UsageProperties& properties) {
                entries.append(name);
                // The parameter hides the member of the same name, so the member has to be reached
                // through this.
                this->properties.append(properties);
            }));
    }
    ~EventLog() { installUsageLog(nullptr); }
    QStringList entries;
    QList<UsageProperties> properties;
};

TEST(HappyChipsViewTest, ATapRecordsPositionAndShapeBeforeTheCommandGoesOn)
{
    EventLog log;
    QStringList handed;
    HappyChipsView view(threeChips(), 14, [&](const QString& command) {
        // The event is already recorded when the command is handed on.
        EXPECT_EQ(log.entries.size(), handed.size() + 1);
        // Appending after the check keeps this list one behind the log: at the second tap there
        // are two events and one handed command.
        handed.append(command);
    });
    // Chips wrap, so the view's height follows from its width and both have to be set together.
    view.resize(600, view.heightForWidth(600));
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    // The position is the zero-based index in threeChips(). The shape follows the command and not
    // the label: chip 2 reads "Open the notes?" but sends "open notes", so it counts as a command.
    // The order 1, 2, 0 differs from the list's order, so a running count of taps could not pass
    // for the position.
    const struct
    {
        int position;
        const char* shape;
        const char* command;
    } cases[] = {
        { 1, "question", "Who owns the budget?" },
        { 2, "command", "open notes" },
        { 0, "command", "summarise launch plan" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.position);
        QTest::mouseClick(view.chipButtons().at(c.position), Qt::LeftButton);
        // What is handed on is the chip's command, not its label: chip 0 passes "summarise launch
        // plan".
        ASSERT_EQ(handed.last(), QString::fromUtf8(c.command));
        EXPECT_EQ(log.entries.last(), QStringLiteral("Assistant.Happy.ChipTapped"));
        const UsageProperties& properties = log.properties.last();
        // Only where and what kind: never the chip's words.
        EXPECT_EQ(properties.keys(), (QStringList { QStringLiteral("position"), QStringLiteral("shape") }));
        EXPECT_TRUE(*properties.constFind(QStringLiteral("position")) == UsageValue(c.position));
        EXPECT_TRUE(*properties.constFind(QStringLiteral("shape")) == UsageValue(QString::fromUtf8(c.shape)));
    }
}

TEST(HappyChipsViewTest, ChipsReflowWhenNarrowedAndNoLabelIsCut)
{
    QWidget host;
    // The host is the parent and deletes the view, so the bare pointer needs no owner here.
    auto* view = new HappyChipsView(
        threeChips(), 14, [](const QString&) {}, &host);
    // Sizes host and view by hand, then runs events so that pending layout and paint work is done
    // before positions are read.
    const auto layOut = [&](int width) {
        host.resize(width, view->heightForWidth(width));
        view->setGeometry(0, 0, width, view->heightForWidth(width));
        QCoreApplication::processEvents();
    };
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    layOut(600);
    // Chips in one row share their top edge, so the number of distinct y values is the number of
    // rows.
    QSet<int> rowsWide;
    for (AssistantSuggestionButton* chip : view->chipButtons()) {
        rowsWide.insert(chip->y());
    }
    corvane::test::view_checks::checkedShot(&host, shotPath(QStringLiteral("chips-600.png")));
    layOut(240);
    QSet<int> rowsNarrow;
    for (AssistantSuggestionButton* chip : view->chipButtons()) {
        SCOPED_TRACE(chip->text().toStdString());
        rowsNarrow.insert(chip->y());
        // Inside the row, and tall enough for its whole wrapped label.
        EXPECT_GE(chip->x(), 0);
        // QRect::right() is x + width - 1, so 239 is the last column of a 240 pixel wide view. The
        // bottom check below subtracts one for the same reason.
        EXPECT_LE(chip->geometry().right(), 239);
        EXPECT_GE(chip->height(), chip->heightForWidth(chip->width()));
        EXPECT_LE(chip->geometry().bottom(), view->height() - 1);
    }
    // Three chips make at most three rows, so this also requires that at 600 pixels at least two
    // chips share a row.
    EXPECT_GT(rowsNarrow.size(), rowsWide.size());
    corvane::test::view_checks::checkedShot(&host, shotPath(QStringLiteral("chips-240.png")));

    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    ASSERT_NE(application, nullptr);
    // The palette belongs to the whole application and would carry over into later tests, so it is
    // kept here and put back after the light theme.
    const QPalette before = QApplication::palette();
    applyCorvaneTheme(*application, true);
    QCoreApplication::processEvents();
    // The host has no layout of its own: it is laid out again for the new look, as a window's
    // layout would do.
    layOut(240);
    corvane::test::view_checks::checkedShot(&host, shotPath(QStringLiteral("chips-240-dark.png")));
    applyCorvaneTheme(*application, false);
    QApplication::setPalette(before);
}

TEST(HappyChipsViewTest, ThePillFillsOnHoverAndAnswersOnlyInsideItsCapsule)
{
    AssistantSuggestionButton pill(QStringLiteral("Show my brains"), 14, false);
    // With no duration the hover progress jumps to its end value, so it can be compared exactly
    // with 0.0 and 1.0.
    pill.setAnimationDuration(0);
    pill.resize(pill.sizeHint());
    pill.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&pill));
    // Wherever the platform put the pointer, the pill starts unhovered.
    QEvent leave(QEvent::Leave);
    // sendEvent() delivers before it returns and does not take ownership, so the progress can be
    // read on the next line and the same stack event can be sent again.
    QCoreApplication::sendEvent(&pill, &leave);
    EXPECT_EQ(pill.hoverProgress(), 0.0);
    // The pill is a top-level widget, so its local and window positions are the same; only the
    // global one has to be mapped.
    QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), pill.mapToGlobal(QPointF(10, 10)));
    QCoreApplication::sendEvent(&pill, &enter);
    EXPECT_TRUE(pill.isHovering());
    EXPECT_EQ(pill.hoverProgress(), 1.0);
    QCoreApplication::sendEvent(&pill, &leave);
    EXPECT_EQ(pill.hoverProgress(), 0.0);

    int clicks = 0;
    QObject::connect(&pill, &QAbstractButton::clicked, &pill, [&] { ++clicks; });
    // The corner lies outside the rounded end; the middle is inside.
    QTest::mouseClick(&pill, Qt::LeftButton, {}, QPoint(1, 1));
    EXPECT_EQ(clicks, 0);
    QTest::mouseClick(&pill, Qt::LeftButton, {}, pill.rect().center());
    EXPECT_EQ(clicks, 1);

    // With the fade on, hovering eases in over its 0.12 s.
    AssistantSuggestionButton easing(QStringLiteral("Later"), 14, false);
    easing.show();
    // The leave event is sent with no duration so that the pill is at exactly 0.0 before the fade
    // is switched on. A pointer resting over it could otherwise leave it hovered, and there would
    // be nothing to ease in.
    easing.setAnimationDuration(0);
    QCoreApplication::sendEvent(&easing, &leave);
    easing.setAnimationDuration(AssistantSuggestionButton::hoverFadeMs);
    QCoreApplication::sendEvent(&easing, &enter);
    // No events have run since the enter event, so the fade cannot have finished. The wait below
    // runs the event loop, which the animation needs to advance.
    EXPECT_LT(easing.hoverProgress(), 1.0);
    EXPECT_TRUE(processEventsUntil([&] { return easing.hoverProgress() == 1.0; }));
}

TEST(HappyChipsViewTest, PillsToastActionAndDockRowsShareThePressFeedback)
{
    AssistantSuggestionButton pill(QStringLiteral("Go"), 14, false);
    assistant::ActionCardOption option;
    option.label = QStringLiteral("Documents");
    option.command = QStringLiteral("use docs");
    ChoiceDockRow row(1, option, 14);
    // This list and the list of buttons below run in parallel: styles[i] belongs to buttons[i].
    QList<AssistantPressFeedbackStyle*> styles { pill.pressFeedback(), row.pressFeedback() };
    for (AssistantPressFeedbackStyle* style : styles) {
        ASSERT_NE(style, nullptr);
        style->setDuration(0);
    }
    QList<QAbstractButton*> buttons { &pill, &row };
    for (qsizetype i = 0; i < buttons.size(); ++i) {
        SCOPED_TRACE(i);
        buttons[i]->resize(120, 40);
        buttons[i]->show();
        // Press and release are sent separately, since the pressed look exists only between them.
        // A mouseClick() would be back at 1.0 before anything could be read.
        QTest::mousePress(buttons[i], Qt::LeftButton, {}, buttons[i]->rect().center());
        EXPECT_DOUBLE_EQ(styles[i]->scale(), AssistantPressFeedbackStyle::pressedScale);
        EXPECT_DOUBLE_EQ(styles[i]->opacity(), AssistantPressFeedbackStyle::pressedOpacity);
        QTest::mouseRelease(buttons[i], Qt::LeftButton, {}, buttons[i]->rect().center());
        EXPECT_DOUBLE_EQ(styles[i]->scale(), 1.0);
        EXPECT_DOUBLE_EQ(styles[i]->opacity(), 1.0);
    }

    // The toast's action is pressed the same way.
    assistant::ActionCardPayload card;
    card.kind = assistant::ActionCardPayload::Kind::result;
    card.title = QStringLiteral("Indexed");
    card.toast
        = assistant::CardToast { QStringLiteral("3 files added"), QStringLiteral("Undo"), QStringLiteral("undo") };
    AssistantActionCardView view(card, 14, nullptr);
    view.show();
    auto* action = qobject_cast<QAbstractButton*>(view.toastButton());
    ASSERT_NE(action, nullptr);
    // The button is known here only as a QAbstractButton, so its style is found through the object
    // tree, which needs the style to be the button's child.
    auto* style = action->findChild<AssistantPressFeedbackStyle*>();
    ASSERT_NE(style, nullptr);
    style->setDuration(0);
    QTest::mousePress(action, Qt::LeftButton, {}, action->rect().center());
    EXPECT_DOUBLE_EQ(style->scale(), AssistantPressFeedbackStyle::pressedScale);
    QTest::mouseRelease(action, Qt::LeftButton, {}, action->rect().center());
    EXPECT_DOUBLE_EQ(style->opacity(), 1.0);
}

} // namespace
} // namespace corvane::ui
