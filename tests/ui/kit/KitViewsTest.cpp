/*
 * Drives the small kit widgets with setters and synthetic Qt events, then reads the outcome back
 * through accessors, geometry, signal spies or grabbed pixels. Tests share no widget; tabular ones
 * loop over cases inside one test, with SCOPED_TRACE naming the row that failed. Scroll bars and
 * layouts settle through posted events, so those tests run the event loop before they measure. Web
 * addresses go to recording lambdas, so a test sees what would be opened without opening it.
 */
#include "ui/kit/BrainIconView.h"
#include "ui/kit/CustomTabView.h"
#include "ui/kit/SegmentView.h"
#include "ui/kit/SmallViews.h"
#include "ui/kit/VStackWithToast.h"
#include "ui/kit/WebPageSheet.h"

#include "testing/ViewChecks.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

namespace corvane::ui {
namespace {

// Makes new labels on each call, because the click test builds one view per bar position. They
// start without a parent; that test reads currentView()->parentWidget(), so the view has to place
// them in a holder of its own.
std::vector<CustomTabView::Tab> threeTabs()
{
    return { { QStringLiteral("Chat"), QStringLiteral("paperplane"), new QLabel(QStringLiteral("one")) },
        { QStringLiteral("Brains"), QStringLiteral("brain"), new QLabel(QStringLiteral("two")) },
        { QStringLiteral("Settings"), QStringLiteral("gearshape"), new QLabel(QStringLiteral("three")) } };
}

TEST(CustomTabView, ATabViewWithNoTabsShowsNothing)
{
    CustomTabView view(CustomTabView::TabBarPosition::top, {});
    view.resize(300, 200);
    view.show();
    EXPECT_EQ(view.count(), 0);
    EXPECT_EQ(view.selection(), -1);
    EXPECT_EQ(view.currentView(), nullptr);
    EXPECT_EQ(view.tabBar(), nullptr);
    // With no tabs even index 0 is out of range, so the request must be ignored and the selection
    // stay at -1.
    view.setSelection(0);
    EXPECT_EQ(view.selection(), -1);
}

TEST(CustomTabView, AClickOnAnItemShowsItsContentAndTheBarSitsWhereAsked)
{
    for (const auto position : { CustomTabView::TabBarPosition::top, CustomTabView::TabBarPosition::bottom }) {
        const bool top = position == CustomTabView::TabBarPosition::top;
        SCOPED_TRACE(top ? "top" : "bottom");
        CustomTabView view(position, threeTabs());
        view.resize(400, 300);
        view.show();
        EXPECT_EQ(view.selection(), 0);
        // The cast gives the label only if currentView() returns the very widget handed in, not a
        // holder around it.
        EXPECT_EQ(qobject_cast<QLabel*>(view.currentView())->text(), QStringLiteral("one"));

        const auto items = view.tabBar()->findChildren<TabItemView*>();
        // Stops the test here on a wrong count, since items[2] below would read past the end of a
        // shorter list.
        ASSERT_EQ(items.size(), 3);
        QTest::mouseClick(items[2], Qt::LeftButton);
        EXPECT_EQ(view.selection(), 2);
        EXPECT_EQ(qobject_cast<QLabel*>(view.currentView())->text(), QStringLiteral("three"));
        EXPECT_TRUE(items[2]->isSelected());
        EXPECT_FALSE(items[0]->isSelected());
        if (top) {
            // geometry() is relative to the parent, so the bar is compared with the content's
            // holder. The content's own top is measured inside that holder and would say nothing
            // about the bar.
            EXPECT_LT(view.tabBar()->geometry().top(), view.currentView()->parentWidget()->geometry().top());
        } else {
            EXPECT_GT(view.tabBar()->geometry().top(), view.currentView()->parentWidget()->geometry().top());
        }
    }
}

TEST(NotificationCountView, WidthAndTextFollowTheCount)
{
    const struct
    {
        int value;
        // Width of the drawn capsule, not of the widget. It follows the value and not the text
        // length: below 10 it is 12, from 10 to 99 it is 18, from 100 it is 24. So -5 keeps 12
        // although its text has two characters, as "10" does.
        qreal width;
        const char* text;
    } cases[]
        = { { 0, 12, "0" }, { 9, 12, "9" }, { 10, 18, "10" }, { 99, 18, "99" }, { 100, 24, "99+" }, { -5, 12, "-5" } };
    NotificationCountView badge;
    badge.resize(badge.sizeHint());
    for (const auto& test : cases) {
        SCOPED_TRACE(test.value);
        badge.setValue(test.value);
        EXPECT_EQ(badge.capsuleRect().width(), test.width);
        // The capsule is centred in the 40-wide badge at every width: 18 wide, it runs from 11 to
        // 29.
        EXPECT_EQ(badge.capsuleRect().center().x(), 20);
        EXPECT_EQ(badge.displayText(), QLatin1String(test.text));
    }
    // At 0 nothing is drawn over the surface, though the badge keeps its place in the layout.
    badge.setValue(0);
    const QImage hidden = badge.grab().toImage();
    EXPECT_EQ(hidden.pixelColor(16, 6), hidden.pixelColor(0, 0));
    EXPECT_EQ(badge.sizeHint(), QSize(40, 12));
    badge.setValue(3);
    // Reads the same two pixels with a capsule present, which proves the check at 0 looked in the
    // right place. For 3 the capsule runs from 14 to 26, so (16, 6) is inside it and (0, 0)
    // outside.
    const QImage shown = badge.grab().toImage();
    EXPECT_NE(shown.pixelColor(16, 6), shown.pixelColor(0, 0));
}

TEST(CorvaneSgementView, SelectsExactMatchesAndWritesEveryPress)
{
    const QStringList items { QStringLiteral("Short"), QStringLiteral("Medium"), QStringLiteral("Long") };
    const struct
    {
        const char* name;
        QString selected;
        // Index of the one segment expected to be active. No index equals -1, so those rows demand
        // that all three are inactive: text that matches no item exactly, case included, selects
        // nothing.
        int active;
    } cases[] = { { "exact", QStringLiteral("Medium"), 1 }, { "other case", QStringLiteral("medium"), -1 },
        { "absent", QString(), -1 } };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        CorvaneSgementView view(items, test.selected);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(view.segments()[std::size_t(i)]->isActive(), i == test.active);
        }
    }

    CorvaneSgementView view(items, QStringLiteral("Short"));
    view.resize(400, view.height());
    view.show();
    QSignalSpy writes(&view, &CorvaneSgementView::selectedItemWritten);
    QTest::mouseClick(view.segments()[2], Qt::LeftButton);
    QTest::mouseClick(view.segments()[2], Qt::LeftButton);
    // The second press hits the segment that is already selected and still counts. The signal
    // reports a write, not a change, so a receiver must accept the same value twice.
    EXPECT_EQ(writes.count(), 2);
    EXPECT_EQ(view.selectedItem(), QStringLiteral("Long"));
    EXPECT_TRUE(view.segments()[2]->isActive());
    EXPECT_FALSE(view.segments()[0]->isActive());
    // A row that fits shows no scroll bar and is as high as its pills.
    QCoreApplication::processEvents();
    EXPECT_FALSE(view.horizontalScrollBar()->isVisible());
    EXPECT_EQ(view.height(), view.segments()[0]->sizeHint().height());

    CorvaneSgementView empty({}, QString());
    EXPECT_TRUE(empty.segments().empty());
}

TEST(CorvaneSgementView, ARowWiderThanItsPlaceShowsItsBarAndTurnsWithTheWheel)
{
    // The row is a child of a wider window, so its width can go from 200 to 600 and back without
    // the window being resized.
    QWidget window;
    window.resize(700, 80);
    auto* view = new CorvaneSgementView({ QStringLiteral("Friendly"), QStringLiteral("Formal"),
                                            QStringLiteral("Academical"), QStringLiteral("Childish") },
        QStringLiteral("Formal"), &window);
    view->setGeometry(0, 0, 200, view->height());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    corvane::test::view_checks::letTheLoopRun(20);
    QScrollBar* bar = view->horizontalScrollBar();
    // A maximum above 0 means the pills really overflow 200 pixels. Without that the checks on the
    // bar and on the wheel would have nothing to test.
    ASSERT_GT(bar->maximum(), 0);
    EXPECT_TRUE(bar->isVisible()) << "the pills past the edge are seen to be there";
    EXPECT_EQ(view->height(), view->segments()[0]->sizeHint().height() + bar->sizeHint().height())
        << "the bar sits below the pills, not over them";
    // The second call, in the streamed message, is evaluated only when the check fails.
    EXPECT_TRUE(corvane::test::view_checks::unreachableControls(&window).isEmpty())
        << corvane::test::view_checks::unreachableControls(&window).join(QLatin1Char('\n')).toStdString();

    // Wide enough, it is one row of whole pills again.
    view->setGeometry(0, 0, 600, view->height());
    corvane::test::view_checks::letTheLoopRun(20);
    EXPECT_EQ(view->height(), view->segments()[0]->sizeHint().height());
    EXPECT_TRUE(corvane::test::view_checks::unreachableControls(&window).isEmpty())
        << corvane::test::view_checks::unreachableControls(&window).join(QLatin1Char('\n')).toStdString();
    // Narrow again, because at 600 the row fits and the bar would have no range for the wheel to
    // move through.
    view->setGeometry(0, 0, 200, view->height());
    corvane::test::view_checks::letTheLoopRun(20);

    // An upright turn of a mouse wheel scrolls the row sideways.
    const QPoint at = view->viewport()->rect().center();
    // The angle delta is one notch downwards, 120 eighths of a degree, with no horizontal part.
    // The bar can therefore move only if the view turns vertical wheel movement into sideways
    // scrolling.
    QWheelEvent turn(QPointF(at), QPointF(view->viewport()->mapToGlobal(at)), QPoint(), QPoint(0, -120), Qt::NoButton,
        Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(view->viewport(), &turn);
    EXPECT_GT(bar->value(), 0);
}

TEST(VStackWithToast, ShowsWhileSavedAndClearsTheFlagWhenItGoes)
{
    VStackWithToast host(new QLabel(QStringLiteral("content")));
    host.resize(300, 200);
    host.show();
    QSignalSpy saved(&host, &VStackWithToast::savedChanged);
    EXPECT_FALSE(host.isToastShown());

    host.setSaved(true);
    EXPECT_TRUE(host.isToastShown());
    // A click dismisses the toast at once and also clears the saved flag, so the owner can set it
    // again for the next showing.
    QTest::mouseClick(host.toast(), Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_FALSE(host.isToastShown());
    EXPECT_FALSE(host.saved());

    host.setDuration(10);
    host.setSaved(true);
    // Polls while running the event loop, which the toast's timed end needs in order to happen.
    // The duration was shortened before setSaved so that this showing uses it.
    QTRY_VERIFY(!host.isToastShown());
    EXPECT_FALSE(host.saved());
    // Four changes: set, cleared by the click, set again, cleared when the time ran out.
    EXPECT_EQ(saved.count(), 4);
}

TEST(WebPage, EmbedsOnlyHttpsYouTubeEmbedAddressesOnTheExactHosts)
{
    // An address passes only with the https scheme, a listed host matched whole and a path under a
    // lower-case /embed/. The refused rows hold the right text in the wrong part: in a query, at
    // the front of a longer host, or before an @, where it is user info and the host is
    // evil.example. A plain substring search would accept them.
    const struct
    {
        const char* name;
        const char* address;
        bool embedded;
    } cases[] = {
        { "standard", "https://www.youtube.com/embed/abc123", true },
        { "bare host", "https://youtube.com/embed/abc123?start=3", true },
        { "no-cookie", "https://www.youtube-nocookie.com/embed/abc123", true },
        { "upper-case path", "https://www.youtube.com/EMBED/abc123", false },
        { "plain http", "http://www.youtube.com/embed/abc123", false },
        { "marker in the query", "https://evil.example/?x=youtube.com/embed/abc", false },
        { "look-alike host", "https://youtube.com.evil.example/embed/abc", false },
        { "script", "javascript:alert(1)//youtube.com/embed/x", false },
        { "user info", "https://youtube.com@evil.example/embed/abc", false },
        { "watch page", "https://www.youtube.com/watch?v=abc", false },
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(youtubeEmbedPage(QString::fromLatin1(test.address)).has_value(), test.embedded);
    }
    // The address ends up inside an HTML attribute, so its & must come out as &amp; while the rest
    // of the query stays as it was.
    const std::optional<QString> page = youtubeEmbedPage(QStringLiteral("https://www.youtube.com/embed/abc?si=1&t=2"));
    ASSERT_TRUE(page);
    EXPECT_TRUE(page->contains(QStringLiteral("src=\"https://www.youtube.com/embed/abc?si=1&amp;t=2\"")))
        << page->toStdString();
    EXPECT_TRUE(page->contains(QStringLiteral("referrerpolicy=\"strict-origin-when-cross-origin\"")));
}

TEST(WebPage, OpensOnlyHttpAndHttpsThroughTheOpener)
{
    const struct
    {
        const char* address;
        bool opened;
    } cases[] = {
        { "https://support.corvane.app/articles/x", true },
        { "http://example.com/", true },
        { "file:///etc/passwd", false },
        { "javascript:alert(1)", false },
        { "corvane://open", false },
        { "not a url", false },
        { "", false },
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.address);
        QList<QUrl> opened;
        // This opener accepts whatever it gets, so a false result can come only from the check on
        // the address. The list shows in addition that a refused address never reached the opener.
        const bool result = openWebAddress(QString::fromLatin1(test.address), [&opened](const QUrl& url) {
            opened << url;
            return true;
        });
        EXPECT_EQ(result, test.opened);
        EXPECT_EQ(opened.size(), test.opened ? 1 : 0);
    }
}

TEST(WebViewSheet, OpensTheAddressOnceAndAsksToCloseInTheSameTurn)
{
    for (const auto& [address, opens] :
        { std::pair { "https://corvane.app/tips/1", true }, std::pair { "file:///home/me/notes", false } }) {
        SCOPED_TRACE(address);
        int opened = 0;
        WebViewSheet sheet(QString::fromLatin1(address), [&opened](const QUrl&) {
            ++opened;
            return true;
        });
        // Attached before show(), because the sheet asks to close during that call. The count is
        // read without running the event loop, so a delayed request would fail the test.
        QSignalSpy close(&sheet, &WebViewSheet::closeRequested);
        sheet.show();
        EXPECT_EQ(close.count(), 1);
        sheet.hide();
        // A second showing neither opens the address again nor repeats the close request. The
        // refused file address behaves alike, except that its opener is never called.
        sheet.show();
        EXPECT_EQ(opened, opens ? 1 : 0);
        EXPECT_EQ(close.count(), 1);
        QTest::mouseClick(sheet.findChild<QWidget*>(QStringLiteral("closeButton")), Qt::LeftButton);
        EXPECT_EQ(close.count(), 2);
    }
}

TEST(BrainIconView, TellsSymbolNamesFromGlyphs)
{
    // Characters are counted as a reader sees them, not as QString units: the emoji is two units
    // and "\r\n" two code points, yet each is one character and so no symbol name. Length alone
    // does not decide either, as the emoji followed by a dot is two characters and still a glyph.
    const struct
    {
        const char* name;
        QString icon;
        bool symbol;
    } cases[] = {
        { "emoji", QString::fromUtf8("\U0001F9E0"), false },
        { "accented letter", QString::fromUtf8("\u00e9"), false },
        { "one letter", QStringLiteral("a"), false },
        { "two letters", QStringLiteral("ab"), true },
        { "dotted name", QStringLiteral("star.fill"), true },
        { "line break is one character", QStringLiteral("\r\n"), false },
        { "empty", QString(), false },
        { "emoji with a dot", QString::fromUtf8("\U0001F9E0."), false },
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(isSFSymbol(test.icon), test.symbol);
    }
    // An empty icon falls back to the folder symbol.
    EXPECT_EQ(BrainIconView(QString()).symbolName(), QStringLiteral("folder"));
    EXPECT_EQ(BrainIconView(QString::fromUtf8("\U0001F9E0")).glyph(), QString::fromUtf8("\U0001F9E0"));
}

TEST(BrainIconNameView, NamesTheDefaultChatAndShortensLongNamesByCharacters)
{
    const QString thumbs = QString::fromUtf8("\U0001F44D\U0001F3FD");
    // 29 letters, one emoji and an x make 31 characters but 34 UTF-16 units, as the thumb and its
    // skin tone take four. Shortening to 30 characters drops only the x; cutting at 30 units would
    // split the emoji's first surrogate pair.
    const QString long31 = QString(29, u'n') + thumbs + QStringLiteral("x");
    const struct
    {
        const char* name;
        // No value at all means the default chat. A brain without a name is still a brain and
        // shows a fallback name, so the two must not be merged.
        std::optional<SelectedBrainInfo> brain;
        QString shown;
        bool defaultChat;
    } cases[] = {
        { "no brain", std::nullopt, QStringLiteral("Zazed Edod"), true },
        { "a brain named DEFAULT is a brain", SelectedBrainInfo { QStringLiteral("DEFAULT"), {} },
            QStringLiteral("DEFAULT"), false },
        { "nameless", SelectedBrainInfo { std::nullopt, {} }, QStringLiteral("Corvane"), false },
        { "thirty", SelectedBrainInfo { QString(30, u'a'), {} }, QString(30, u'a'), false },
        { "emoji at thirty kept whole", SelectedBrainInfo { long31, {} },
            QString(29, u'n') + thumbs + QStringLiteral("..."), false },
    };
    // One view serves all the cases, so each call has to replace both the name and the default
    // flag left by the case before.
    BrainIconNameView view;
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        view.setSelectedBrain(test.brain);
        EXPECT_EQ(view.shownName(), test.shown);
        EXPECT_EQ(view.isDefaultChat(), test.defaultChat);
    }
    view.setSelectedBrain(SelectedBrainInfo { QStringLiteral("Work"), QStringLiteral("star.fill") });
    EXPECT_EQ(view.iconView()->symbolName(), QStringLiteral("star.fill"));
}

TEST(BackgroundHoverableView, DrawsItsBackgroundWhileHoveredOrAsked)
{
    BackgroundHoverableView view(new QLabel(QStringLiteral("Row")));
    view.resize(120, 30);
    EXPECT_FALSE(view.drawsBackground());
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QCoreApplication::sendEvent(&view, &enter);
    EXPECT_TRUE(view.drawsBackground());
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&view, &leave);
    EXPECT_FALSE(view.drawsBackground());
    // The pointer has left by now, so this flag alone must be enough to draw the background.
    view.setShowBackground(true);
    EXPECT_TRUE(view.drawsBackground());
    EXPECT_EQ(view.cursor().shape(), Qt::PointingHandCursor);
}

TEST(CenteredContentView, CentresAtMostTheMaximumWidthWithMinimumPadding)
{
    // Content width is the smaller of 800 and the width less 20 on either side, never below 0, and
    // the rest is split evenly. 1200 gives 800 with 200 left over per side; 600 gives 560 and 20;
    // 30 would give -10, so it becomes 0 with the left edge at 15.
    const struct
    {
        int width;
        int content;
        int left;
    } cases[] = { { 1200, 800, 200 }, { 600, 560, 20 }, { 30, 0, 15 } };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.width);
        auto* content = new QWidget;
        CenteredContentView view(content);
        view.resize(test.width, 100);
        // Qt holds back the resize event of a hidden widget until it is shown, so the content has
        // its geometry only after this call.
        view.show();
        EXPECT_EQ(content->geometry().width(), test.content);
        EXPECT_EQ(content->geometry().left(), test.left);
    }
}

} // namespace
} // namespace corvane::ui
