// The release-notes sheet as the main window draws it.
#include "ui/engagement/WhatsNewDialog.h"
#include "engagement/WhatsNewManager.h"
#include "testing/ViewChecks.h"
#include "ui/theme/ThemeStyle.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace corvane::ui {
namespace {

TEST(WhatsNewDialog, ShowsTheTitleAndEveryFeatureAndContinueCloses)
{
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    // The checks below hold for the first entry of the collection, so a new first entry means a
    // new title and feature count here.
    const engagement::ReleaseNotes notes = engagement::WhatsNewManager::collection().first();
    const QString folder = QCoreApplication::applicationDirPath() + u"/artifacts"_s;
    QDir().mkpath(folder);
    for (const bool dark : { false, true }) {
        applyCorvaneTheme(*application, dark);
        // The dialog is built inside the loop, after the theme is set: the click on the button
        // closes it, so the second look needs a fresh one.
        WhatsNewDialog dialog(notes);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        EXPECT_EQ(dialog.size(), QSize(600, 700));
        EXPECT_EQ(dialog.titleLabel()->text(), u"What's New in Corvane 12.0");
        EXPECT_EQ(dialog.featureRows().size(), 3);
        corvane::test::view_checks::checkedShot(
            &dialog, folder + (dark ? u"/whats-new-dark.png"_s : u"/whats-new-light.png"_s));
        // The spy must be connected before the click. The click is delivered synchronously, so the
        // signal can be counted straight after it without running the event loop.
        QSignalSpy finished(&dialog, &QDialog::finished);
        QTest::mouseClick(dialog.continueButton(), Qt::LeftButton);
        EXPECT_EQ(finished.count(), 1);
        EXPECT_FALSE(dialog.isVisible());
    }
    // Puts back the light look for the tests that share this application.
    applyCorvaneTheme(*application, false);
}

} // namespace
} // namespace corvane::ui
