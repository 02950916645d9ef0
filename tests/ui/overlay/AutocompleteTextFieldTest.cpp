#include "ui/overlay/AutocompleteTextField.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListWidget>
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
    QFocusEvent focusIn(QEvent::FocusIn);
    QCoreApplication::sendEvent(view.field(), &focusIn);
    EXPECT_TRUE(view.suggestions()->isVisible());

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
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
    EXPECT_EQ(view.field()->text(), QStringLiteral("cherry"));
    EXPECT_FALSE(list->isVisible());
    EXPECT_LE(list->maximumHeight(), 150);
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
