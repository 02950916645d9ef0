#include "ui/overlay/QuickActionBarWindow.h"

#include "support/AsyncTestSupport.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

namespace corvane::ui {
namespace {

class ListedContent final : public QuickActionContentSource
{
public:
    QList<inplace::QuickFilter> itemsFor(const QString& term) override
    {
        searches.append(term);
        return inplace::searchFilters(term, snippets, {});
    }
    void activated(const inplace::QuickFilter& item, bool openWindow) override
    {
        runs.append({ item.instruction, openWindow });
    }
    void entered(const QString& instruction, bool openWindow) override { typed.append({ instruction, openWindow }); }
    void cancelled() override { ++cancels; }

    QList<inplace::QuickFilter> snippets { { QStringLiteral("Sign-off"), QStringLiteral("Add my sign-off"), true } };
    QStringList searches;
    QList<std::pair<QString, bool>> runs;
    QList<std::pair<QString, bool>> typed;
    int cancels = 0;
};

TEST(QuickActionBarWindow, KeystrokesSearchOnceAfterTheyStop)
{
    ListedContent content;
    QuickActionBarWindow bar(content);
    bar.present(QString(), true);
    EXPECT_EQ(content.searches, QStringList { QString() }) << "a search at once on present";
    ASSERT_EQ(bar.results()->count(), 1);
    QTest::keyClicks(bar.field(), QStringLiteral("sig"));
    EXPECT_EQ(content.searches.size(), 1);
    ASSERT_TRUE(async_test::processEventsUntil([&] { return content.searches.size() == 2; }));
    EXPECT_EQ(content.searches.last(), QStringLiteral("sig"));
    QTest::keyClick(bar.field(), Qt::Key_Return);
    ASSERT_EQ(content.runs.size(), 1);
    EXPECT_EQ(content.runs.first().first, QStringLiteral("Add my sign-off"));
    EXPECT_FALSE(bar.isVisible());
}

TEST(QuickActionBarWindow, ReturnReportsTheFieldAsItReadsNow)
{
    ListedContent content;
    content.snippets.clear();
    QuickActionBarWindow bar(content);
    bar.present(QString(), false);
    // Return right after typing, before the search of the last keystrokes.
    QTest::keyClicks(bar.field(), QStringLiteral("Make it shorter"));
    QTest::keyClick(bar.field(), Qt::Key_Return);
    ASSERT_EQ(content.typed.size(), 1);
    EXPECT_EQ(content.typed.first(), std::make_pair(QStringLiteral("Make it shorter"), false));
    EXPECT_TRUE(content.runs.isEmpty());

    QuickActionBarWindow other(content);
    other.present(QString(), true);
    QTest::keyClick(other.field(), Qt::Key_Escape);
    EXPECT_EQ(content.cancels, 1);
    EXPECT_EQ(content.typed.size(), 1);
}

} // namespace
} // namespace corvane::ui
