/*
 * Checks a service row under three aspects: the text or link symbol at its end, its background,
 * and where it takes clicks. The rows are built directly and read through getters, a signal spy or
 * a grabbed image, without being shown.
 */
#include "ui/kit/IntegrationButtonRow.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

namespace corvane::ui {
namespace {

TEST(IntegrationButtonRow, TheTrailingPartFollowsTheConnection)
{
    const struct
    {
        const char* name;
        int files;
        bool connected;
        QString trailing;
        bool link;
    } cases[] = {
        { "connected, none", 0, true, QString(), false },
        { "connected, twelve", 12, true, QStringLiteral("12"), false },
        { "not connected", 12, false, QString(), true },
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        IntegrationButtonRow row(QPixmap(), QStringLiteral("Notion"), test.files, test.connected);
        EXPECT_EQ(row.trailingText(), test.trailing);
        EXPECT_EQ(row.showsLinkSymbol(), test.link);
        EXPECT_EQ(row.toolTip(), test.link ? QStringLiteral("Connect Notion") : QString());
    }
}

TEST(IntegrationButtonRow, SelectedKeepsItsBackgroundAndTheConnectorAreaClicks)
{
    IntegrationButtonRow selected(QPixmap(), QStringLiteral("Drive"), 3, true, true);
    EXPECT_TRUE(selected.drawsBackground());
    IntegrationButtonRow row(QPixmap(), QStringLiteral("Drive"), 3, true);
    EXPECT_FALSE(row.drawsBackground());
    row.resize(row.sizeHint());
    QSignalSpy clicks(&row, &QAbstractButton::clicked);
    // The click lands near the top edge, away from the middle, so the row itself has to take
    // clicks there.
    QTest::mouseClick(&row, Qt::LeftButton, {}, QPoint(30, 5));
    EXPECT_EQ(clicks.count(), 1);

    QPixmap red(16, 16);
    red.fill(Qt::red);
    IntegrationButtonRow tinted(red, QStringLiteral("Notes"), 0, true);
    tinted.resize(tinted.sizeHint());
    const QImage image = tinted.grab().toImage();
    // x is 69, where the final 8 is half the 16 pixel pixmap. Equal channels mean grey, so the
    // pixmap's own red (255, 0, 0) would fail.
    const QColor icon = image.pixelColor(20 + 35 + 6 + 8, tinted.height() / 2);
    EXPECT_EQ(icon.red(), icon.green());
    EXPECT_EQ(icon.green(), icon.blue());
}

} // namespace
} // namespace corvane::ui
