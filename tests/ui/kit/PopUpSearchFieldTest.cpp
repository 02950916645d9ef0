#include "ui/kit/TextFields.h"

#include "testing/AsyncTestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHBoxLayout>
#include <QTest>

namespace corvane::ui {
namespace {

using async_test::processEventsUntil;

// The search field of a picker takes the keys as soon as it shows, in its own window, even when
// another field of the window had them, and the picker reads what is typed.
TEST(PopUpScreenView, TakesTheKeysWhenShownAndReportsWhatIsTyped)
{
    QWidget picker;
    auto* row = new QHBoxLayout(&picker);
    auto* other = new QLineEdit(&picker);
    row->addWidget(other);
    auto* search = new PopUpScreenView(&picker);
    search->hide();
    row->addWidget(search, 1);
    picker.resize(600, 60);
    picker.show();
    picker.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&picker));
    other->setFocus();
    ASSERT_TRUE(processEventsUntil([&] { return other->hasFocus(); }));

    QString typed;
    QObject::connect(search, &QLineEdit::textChanged, search, [&](const QString& text) { typed = text; });
    search->show();
    ASSERT_TRUE(processEventsUntil([&] { return search->hasFocus(); }));
    EXPECT_EQ(search->placeholderText(), QStringLiteral("Type here to search..."));
    EXPECT_EQ(search->height(), 35);
    EXPECT_LE(search->width(), picker.width()) << "it shrinks with its container";
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("tone"));
    EXPECT_EQ(typed, QStringLiteral("tone"));
}

} // namespace
} // namespace corvane::ui
