/*
 * Drives a suggestion field, a view that wraps it and a floating panel as real widgets. Events and
 * text go in through the inner line edit, and the outcome is read back from the suggestion list's
 * visibility and contents. The wrapper is tested through that same list, so both tests rely on how
 * the field filters.
 */
#include "ui/overlay/AutocompleteTextField.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListWidget>
#include <QStyle>
#include <QTest>

namespace corvane::ui {
namespace {

TEST(AutocompleteTextField, ListsTheSuggestionsHoldingTheTextWhileEditing)
{
    AutocompleteTextField view;
    view.show();
    EXPECT_EQ(view.field()->placeholderText(), QStringLiteral("Ask me"));
    EXPECT_EQ(view.shownSuggestions().size(), 5);
    EXPECT_FALSE(view.suggestions()->isVisible());
    // The focus event is sent by hand, so the list's opening does not depend on the window system
    // giving this window the focus.
    QFocusEvent focusIn(QEvent::FocusIn);
    QCoreApplication::sendEvent(view.field(), &focusIn);
    EXPECT_TRUE(view.suggestions()->isVisible());

    // Matching ignores case and finds the text anywhere in a word. Of the five suggestions, "e"
    // leaves out just "banana", and "zz" leaves an empty list.
    const struct
    {
        const char* typed;
        QStringList shown;
    } cases[] = {
        { "an", { QStringLiteral("banana") } },
        { "AN", { QStringLiteral("banana") } },
        { "e",
            { QStringLiteral("apple"), QStringLiteral("cherry"), QStringLiteral("date"),
                QStringLiteral("elderberry") } },
        { "zz", {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        view.field()->setText(QString::fromUtf8(c.typed));
        EXPECT_EQ(view.shownSuggestions(), c.shown);
    }
    view.field()->setText(QStringLiteral("ch"));
    QListWidget* list = view.suggestions();
    // The viewport is the widget that takes an item view's mouse events, and visualItemRect is in
    // its coordinates. "ch" has left "cherry" as the first row.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
    EXPECT_EQ(view.field()->text(), QStringLiteral("cherry"));
    EXPECT_FALSE(list->isVisible());
    EXPECT_LE(list->maximumHeight(), 150);
}

TEST(SuperCommandView, ShowsTheCommandFieldInsideTheDefaultPadding)
{
    SuperCommandView view;
    view.resize(400, 300);
    view.show();
    ASSERT_NE(view.field(), nullptr);
    EXPECT_TRUE(view.command().isEmpty());
    const int margin = view.style()->pixelMetric(QStyle::PM_LayoutLeftMargin, nullptr, &view);
    EXPECT_GT(margin, 0);
    EXPECT_EQ(view.field()->geometry().left(), margin);
    EXPECT_EQ(view.field()->geometry().top(), view.style()->pixelMetric(QStyle::PM_LayoutTopMargin, nullptr, &view));
    // QRect::right() is left + width - 1, hence the extra 1. With a margin of 9 in a view 400
    // wide, right() is 390 and 400 - 390 - 1 = 9.
    EXPECT_EQ(view.width() - view.field()->geometry().right() - 1, margin);
    // The field inside works as it does alone.
    QFocusEvent focusIn(QEvent::FocusIn);
    QCoreApplication::sendEvent(view.field()->field(), &focusIn);
    QTest::keyClicks(view.field()->field(), QStringLiteral("BERR"));
    EXPECT_TRUE(view.field()->suggestions()->isVisible());
    EXPECT_EQ(view.field()->shownSuggestions(), QStringList { QStringLiteral("elderberry") });
}

TEST(CommandPanel, FloatsWithoutTakingTheKeyboard)
{
    CommandPanel panel;
    EXPECT_TRUE(panel.windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
    EXPECT_TRUE(panel.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(panel.testAttribute(Qt::WA_ShowWithoutActivating));
}

} // namespace
} // namespace corvane::ui
