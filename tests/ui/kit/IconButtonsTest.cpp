/*
 * Checks the small icon buttons and the add button by driving hover and clicks and reading back
 * their colours, sizes and opacity. Press feedback ends by itself after a while, so tests that
 * need the resting state run the event loop until isTapped() turns false. One test also saves a
 * strip of three buttons as a picture for viewing.
 */
#include "ui/kit/IconButtons.h"
#include "ui/kit/AddNewButtonLumeno.h"
#include "ui/theme/NamedColors.h"

#include "testing/AsyncTestSupport.h"
#include "testing/ViewChecks.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

namespace corvane::ui {
namespace {

using async_test::processEventsUntil;

// Sends an enter or a leave event directly, so a test can take the pointer away again and check
// that the resting look returns.
void hover(QWidget& widget, bool inside)
{
    if (inside) {
        QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), widget.mapToGlobal(QPointF(2, 2)));
        QCoreApplication::sendEvent(&widget, &enter);
    } else {
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(&widget, &leave);
    }
}

// The copy button copies nothing itself: every press reaches the caller once and shows the accent
// colour until a reset, with the caption unchanged.
TEST(IconButtons, CopyConfirmsEachPress)
{
    CopyToClipboardButton button;
    button.resize(button.sizeHint());
    button.show();
    QSignalSpy clicks(&button, &QAbstractButton::clicked);
    EXPECT_EQ(button.text(), QStringLiteral("Copy To Clipboard"));
    EXPECT_EQ(button.currentColor(), AssetColor::activeTextLumeno().current());
    button.click();
    EXPECT_TRUE(button.isTapped());
    EXPECT_EQ(button.currentColor(), AssetColor::darkPurple().current());
    // Pressed again while the first feedback is still showing: the click must be counted and not
    // swallowed.
    button.click();
    EXPECT_EQ(clicks.count(), 2);
    ASSERT_TRUE(processEventsUntil([&] { return !button.isTapped(); }));
    EXPECT_EQ(button.text(), QStringLiteral("Copy To Clipboard"));
}

TEST(IconButtons, PlainIconShowsItsHighlightUnderThePointer)
{
    PlainIconButtonView button(QStringLiteral("trash"));
    button.show();
    EXPECT_EQ(button.size(), QSize(30, 30));
    EXPECT_FALSE(button.drawsHighlight());
    // Remembered so that the colour after leaving can be compared with the very one seen before.
    const QColor idle = button.currentColor();
    hover(button, true);
    EXPECT_TRUE(button.drawsHighlight());
    EXPECT_NE(button.currentColor(), idle);
    hover(button, false);
    EXPECT_FALSE(button.drawsHighlight());
    EXPECT_EQ(button.currentColor(), idle);
    button.click();
    EXPECT_TRUE(button.isTapped());
    // The pointer has already left, so this colour comes from the press alone.
    EXPECT_EQ(button.currentColor(), withOpacity(AssetColor::darkPurple().current(), 0.7));
}

TEST(IconButtons, IconButtonFramesAndDimming)
{
    // A named image takes precedence over a symbol. The square flag decides the width of a symbol:
    // 23 when false, 14 when true. With neither icon the frame keeps 14 by 16 and the shown name
    // is empty.
    const struct
    {
        const char* name;
        std::optional<QString> iconName;
        std::optional<QString> systemIcon;
        std::optional<bool> square;
        QSize size;
        QString shown;
    } cases[] = {
        { "named image wins", QStringLiteral("brain"), QStringLiteral("trash"), std::nullopt, QSize(14, 16),
            QStringLiteral("brain") },
        { "symbol, wide", std::nullopt, QStringLiteral("trash"), false, QSize(23, 16), QStringLiteral("trash") },
        { "symbol, square", std::nullopt, QStringLiteral("trash"), true, QSize(14, 16), QStringLiteral("trash") },
        { "nothing", std::nullopt, std::nullopt, std::nullopt, QSize(14, 16), QString() },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        IconButtonView button(c.iconName, c.systemIcon, c.square);
        button.show();
        EXPECT_EQ(button.size(), c.size);
        EXPECT_EQ(button.shownIcon(), c.shown);
        EXPECT_EQ(button.iconOpacity(), 1.0);
        hover(button, true);
        EXPECT_EQ(button.iconOpacity(), 0.5) << "hovering dims like a press";
        hover(button, false);
        QSignalSpy clicks(&button, &QAbstractButton::clicked);
        button.click();
        EXPECT_EQ(clicks.count(), 1);
        // Hovering ended before the click, so the 0.5 here is due to the press; it goes back to
        // 1.0 only after the feedback has ended.
        EXPECT_EQ(button.iconOpacity(), 0.5);
        ASSERT_TRUE(processEventsUntil([&] { return !button.isTapped(); }));
        hover(button, false);
        EXPECT_EQ(button.iconOpacity(), 1.0);
    }
}

TEST(IconButtons, CloseMarkDefaultsAndChoices)
{
    CloseButton plain;
    EXPECT_EQ(plain.markColor(), AssetColor::dimHeaderTextLumeno().current());
    EXPECT_EQ(plain.markSize(), 20);
    CloseButton small(KitColor::alertColor(), 14);
    EXPECT_EQ(small.markColor(), KitColor::alertColor().current());
    EXPECT_EQ(small.markSize(), 14);
    QSignalSpy clicks(&small, &QAbstractButton::clicked);
    small.click();
    EXPECT_EQ(clicks.count(), 1);
    const QString dir = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("kit-artifacts"));
    // mkpath() also succeeds when the folder is already there, so repeated runs need no clean-up.
    QDir().mkpath(dir);
    // Declared before its buttons, which are stack objects too. Locals are destroyed in reverse
    // order, so the buttons go first and detach themselves before the strip would delete its
    // children.
    QWidget strip;
    strip.resize(200, 40);
    CopyToClipboardButton copy(&strip);
    copy.move(4, 8);
    PlainIconButtonView trash(QStringLiteral("trash"), &strip);
    trash.move(130, 5);
    CloseButton close(std::nullopt, 16, &strip);
    close.move(170, 10);
    strip.show();
    corvane::test::view_checks::checkedShot(&strip, QDir(dir).filePath(QStringLiteral("icon-buttons.png")));
}

} // namespace
} // namespace corvane::ui

namespace corvane::ui {
namespace {

TEST(AddNewButton, WidthHoverAndSelectionStyle)
{
    AddNewButtonLumeno plain(QStringLiteral("New Brain"));
    EXPECT_EQ(plain.height(), 35);
    // Without a hint the width is the text plus 40, so a caption 70 wide gives 110, and the fixed
    // policy stops a layout from stretching it.
    EXPECT_EQ(plain.sizeHint().width(), QFontMetrics(plain.font()).horizontalAdvance(QStringLiteral("New Brain")) + 40);
    EXPECT_EQ(plain.sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);

    AddNewButtonLumeno::Options options;
    options.helpText = QStringLiteral("⌘N");
    options.backgroundColor = KitColor::alertColor();
    options.height = 28;
    AddNewButtonLumeno hinted(QStringLiteral("New Chat"), options);
    QWidget row;
    auto* layout = new QHBoxLayout(&row);
    // The layout makes the button a child of row, although it lives on the stack. It has to be
    // released again before row is destroyed, as happens further down.
    layout->addWidget(&hinted);
    row.resize(400, 60);
    row.show();
    // Lets the pending layout run, so that the width read below is the one the row really gave.
    QCoreApplication::processEvents();
    EXPECT_EQ(hinted.height(), 28);
    EXPECT_GT(hinted.width(), 300) << "with a hint it takes the width it is offered";
    EXPECT_EQ(hinted.currentBackground(), KitColor::alertColor().current());
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), hinted.mapToGlobal(QPointF(2, 2)));
    QCoreApplication::sendEvent(&hinted, &enter);
    // The hover colour replaces even a background chosen through the options.
    EXPECT_EQ(hinted.currentBackground(), CorvaneTheme::Primary::p600().current());
    QSignalSpy clicks(&hinted, &QAbstractButton::clicked);
    hinted.click();
    EXPECT_EQ(clicks.count(), 1);
    layout->removeWidget(&hinted);
    // Without this, row would be destroyed first, as the later local, and would call delete on a
    // stack object. Taking the button out of the layout alone leaves the parent unchanged.
    hinted.setParent(nullptr);

    QLabel entry(QStringLiteral("Model Settings"));
    applySelectionStyle(&entry, true);
    EXPECT_EQ(entry.palette().color(QPalette::WindowText), AssetColor::activeTextLumeno().current());
    // HexArgb writes the alpha first, as #AARRGGBB, so the style sheet must use the same form to
    // match.
    EXPECT_TRUE(entry.styleSheet().contains(AssetColor::selectedBGLumeno().current().name(QColor::HexArgb)));
    applySelectionStyle(&entry, false);
    EXPECT_EQ(entry.palette().color(QPalette::WindowText), AssetColor::nonActiveTextLumeno().current());
    // Zero alpha: the deselected entry gets a fully transparent background instead of the selected
    // one.
    EXPECT_TRUE(entry.styleSheet().contains(QStringLiteral("#00000000")));
}

} // namespace
} // namespace corvane::ui
