/*
 * Exercises the buttons of the kit through hover, press, screen-reader naming and delayed actions.
 * Hover is simulated by the two helpers, which deliver their event before they return. Fades,
 * pressed looks and queued actions need the event loop, so the tests shorten the durations and
 * then poll or process events. Two tests delete a button while its work is still pending, to hold
 * the rule that such work ends with the button.
 */
#include "ui/kit/ActionButtons.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QEnterEvent>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

namespace corvane::ui {
namespace {

// Sends the event directly, so the widget needs neither to be shown nor to lie under the real
// pointer. The three points are the local, window and global positions.
void enter(QWidget* widget)
{
    QEnterEvent event(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QCoreApplication::sendEvent(widget, &event);
}

void leave(QWidget* widget)
{
    QEvent event(QEvent::Leave);
    QCoreApplication::sendEvent(widget, &event);
}

TEST(PrimaryPurpleButton, IsAtLeast42HighAndFillsWithTheHoverColourWhileHovered)
{
    PrimaryPurpleButton plain(QStringLiteral("Upgrade"));
    EXPECT_EQ(plain.sizeHint().height(), 42);
    // A badge that is passed but empty is not the same as no badge: it still makes the button more
    // than 16 pixels wider.
    PrimaryPurpleButton emptyBadge(QStringLiteral("Upgrade"), {}, QString());
    EXPECT_GT(emptyBadge.sizeHint().width(), plain.sizeHint().width() + 16);

    // With no fade the fill changes at once, so it can be compared directly after each event.
    plain.setHoverDuration(0);
    plain.resize(plain.sizeHint());
    EXPECT_EQ(plain.currentFill(), CorvaneTheme::Primary::p500().current());
    enter(&plain);
    EXPECT_EQ(plain.currentFill(), CorvaneTheme::Primary::p600().current());
    leave(&plain);
    EXPECT_EQ(plain.currentFill(), CorvaneTheme::Primary::p500().current());

    // With the fade on, the hovered colour is reached when the fade ends.
    PrimaryPurpleButton fading(QStringLiteral("Upgrade"));
    fading.setHoverDuration(20);
    enter(&fading);
    // Runs the event loop and compares again until the colours match or the time limit of the
    // macro passes.
    QTRY_COMPARE(fading.currentFill(), CorvaneTheme::Primary::p600().current());
}

TEST(PrimaryGradientActionButtonLumeno, ShowsPlusUnlessTheCallerPassesNone)
{
    EXPECT_EQ(PrimaryGradientActionButtonLumeno(QStringLiteral("Add")).systemIcon(), QStringLiteral("plus"));
    // An explicit nullopt means no symbol, whereas leaving the argument out gives "plus".
    EXPECT_EQ(PrimaryGradientActionButtonLumeno(QStringLiteral("Add"), std::nullopt).systemIcon(), std::nullopt);
    PrimaryGradientActionButtonLumeno button(QStringLiteral("Add"));
    button.resize(300, button.sizeHint().height());
    // Taken before the hover, as the picture the hovered one is compared with at the same point.
    const QImage rest = button.grab().toImage();
    enter(&button);
    EXPECT_NE(button.grab().toImage().pixelColor(4, button.height() / 2), rest.pixelColor(4, button.height() / 2));
}

TEST(IconButtonLumenoView, EachPressKeepsTheActiveColourForItsOwnWhile)
{
    IconButtonLumenoView::Options options;
    options.pressedColor = AdaptiveColor::fixed(Qt::red);
    options.pressedMilliseconds = 30;
    IconButtonLumenoView button(QStringLiteral("doc.on.doc"), options);
    button.resize(button.sizeHint());
    QSignalSpy clicks(&button, &QAbstractButton::clicked);
    EXPECT_FALSE(button.isPressedLook());
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(clicks.count(), 1);
    // The click has already been released here, so the look is held by its own delay and not by
    // the mouse button.
    EXPECT_TRUE(button.isPressedLook());
    QTRY_VERIFY(!button.isPressedLook());

    // A reset scheduled by a button that is gone does nothing.
    auto* gone = new IconButtonLumenoView(QStringLiteral("doc.on.doc"), options);
    gone->click();
    delete gone;
    // Longer than the 30 ms delay, so a reset that had outlived its button would run inside this
    // test.
    QTest::qWait(50);
}

TEST(IconButtonLumenoView, TheCloseButtonHasAHoverBackgroundAndNoCaption)
{
    // The factory returns a raw pointer, which the test takes over and frees.
    std::unique_ptr<IconButtonLumenoView> close(IconButtonLumenoView::closeButton());
    EXPECT_EQ(close->sizeHint(), QSize(25, 25));
    EXPECT_FALSE(close->drawsHoverBackground());
    close->show();
    enter(close.get());
    EXPECT_TRUE(close->drawsHoverBackground());
    // Hidden under the pointer, it gets no leave; it must not come back highlighted.
    close->hide();
    // hide() has to clear the hover by itself, because only an enter was ever sent.
    EXPECT_FALSE(close->drawsHoverBackground());
}

TEST(IconButtonLumenoView, ASymbolAloneIsNamedByItsTooltipForAScreenReader)
{
    const auto spoken = [](QWidget* button) {
        // Asks for the name as a screen reader would; a widget without an interface reads as
        // unnamed.
        QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(button);
        return reader ? reader->text(QAccessible::Name) : QString();
    };
    IconButtonLumenoView send(QStringLiteral("paperplane.fill"), {});
    // Without title or tooltip the name is empty; the symbol's own name is not read out in its
    // place.
    EXPECT_EQ(spoken(&send), QString());
    send.setToolTip(QStringLiteral("Send"));
    EXPECT_EQ(spoken(&send), QStringLiteral("Send"));
    send.setToolTip(QStringLiteral("Stop"));
    EXPECT_EQ(spoken(&send), QStringLiteral("Stop")) << "a later tooltip renames it";
    // A name given on purpose, or a title the button shows, is what it is called.
    IconButtonLumenoView named(QStringLiteral("xmark"), {});
    // Set before the tooltip, to show that a later tooltip does not overwrite it.
    named.setAccessibleName(QStringLiteral("Close the sheet"));
    named.setToolTip(QStringLiteral("Close"));
    EXPECT_EQ(spoken(&named), QStringLiteral("Close the sheet"));
    IconButtonLumenoView titled(QStringLiteral("plus"), { .title = QStringLiteral("New Chat") });
    titled.setToolTip(QStringLiteral("Start a chat"));
    EXPECT_EQ(spoken(&titled), QStringLiteral("New Chat"));
}

TEST(NewChatButtonLumenoView, RunsItsActionAfterTheClickAndNotOnceItIsGone)
{
    NewChatButtonLumenoView button;
    button.resize(200, button.sizeHint().height());
    QSignalSpy triggered(&button, &NewChatButtonLumenoView::triggered);
    // Starts as true, so the check below also fails if the handler never runs.
    bool ranDuringClick = true;
    QObject::connect(&button, &QAbstractButton::clicked, &button, [&] { ranDuringClick = triggered.count() > 0; });
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_FALSE(ranDuringClick);
    // The click has only queued the action; it arrives when events are processed on the next line.
    EXPECT_EQ(triggered.count(), 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(triggered.count(), 1);

    int late = 0;
    auto* doomed = new NewChatButtonLumenoView;
    QObject::connect(doomed, &NewChatButtonLumenoView::triggered, [&late] { ++late; });
    doomed->click();
    // Deleted between the click and the delivery, so the queued action must be dropped and late
    // stays 0.
    delete doomed;
    QCoreApplication::processEvents();
    EXPECT_EQ(late, 0);
}

TEST(LearnMoreButtonView, OpensHttpAndHttpsOnly)
{
    const struct
    {
        const char* address;
        int opened;
    } cases[] = { { "https://support.corvane.app/articles/x", 1 }, { "file:///etc/hosts", 0 }, { "", 0 },
        { "corvane://x", 0 } };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.address);
        int opened = 0;
        // The opener passed in only counts its calls, so no browser starts. For the other three
        // addresses it must not be called at all.
        LearnMoreButtonView button(QString::fromLatin1(test.address), [&opened](const QUrl&) {
            ++opened;
            return true;
        });
        button.resize(button.sizeHint());
        QTest::mouseClick(&button, Qt::LeftButton);
        EXPECT_EQ(opened, test.opened);
    }
}

} // namespace
} // namespace corvane::ui
