// The export sheet offscreen: its opening state, the format cards, the locked instruction of
// presentations, an export through its button and its chord, and what it says of the file it wrote.
#include "ui/chat/export/ExportView.h"

#include "platform/AlertService.h"
#include "platform/InMemoryClipboard.h"
#include "testing/AsyncTestSupport.h"
#include "testing/TestGate.h"
#include "testing/ViewChecks.h"
#include "ui/kit/AddNewButtonLumeno.h"
#include "ui/theme/ThemeStyle.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace corvane::ui {
namespace {

using async_test::processEventsUntil;

/// Answers each prompt when the test releases it.
class HeldModel : public chat::ExportModel
{
public:
    QCoro::Task<Result<QString>> complete(QString prompt, ActiveBrain, CancelToken) override
    {
        prompts << prompt;
        co_await release.wait();
        co_return QStringLiteral("# Rewritten");
    }
    QStringList prompts;
    corvane::test::TestGate release;
};

class ExportViewTest : public ::testing::Test
{
protected:
    std::unique_ptr<ExportView> open()
    {
        chat::ExportSheetServices services;
        services.environment.exportsFolder = dir.filePath(QStringLiteral("exports"));
        services.environment.model = &model;
        services.clipboard = &clipboard;
        services.alerts = &alerts;
        services.openFile = [this](const QString& path) {
            opened << path;
            return desktopOpensFiles;
        };
        services.revealFile = [this](const QString& path) {
            revealed << path;
            return desktopHasFileManager;
        };
        auto view = std::make_unique<ExportView>(QStringLiteral("The reply"), QStringLiteral("The question"), services);
        view->resize(400, 350);
        view->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        view->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(view.get()));
        return view;
    }

    /// The exports go to a folder of the user's, read back as the sheet shows it.
    QTemporaryDir dir { QDir::homePath() + QStringLiteral("/exports-XXXXXX") };
    QString shownExports() const { return QStringLiteral("~/%1/exports").arg(QFileInfo(dir.path()).fileName()); }
    HeldModel model;
    InMemoryClipboard clipboard;
    ScriptedAlertService alerts;
    QStringList opened;
    QStringList revealed;
    /// Whether the desktop has an application for the written file.
    bool desktopOpensFiles = true;
    bool desktopHasFileManager = true;
};

TEST_F(ExportViewTest, OpensOnPdfAndPresentationsLockTheInstructionButKeepIt)
{
    auto view = open();
    ASSERT_EQ(view->cards().size(), 5);
    EXPECT_TRUE(view->cards()[0]->isSelected());
    EXPECT_EQ(view->hint()->text(), u"PDF");
    EXPECT_TRUE(view->placeholder()->isVisible());
    EXPECT_TRUE(view->optionalNote()->isVisible());
    EXPECT_TRUE(view->exportButton()->isVisible());
    // Where the files will go is said before any is written; there is nothing to show yet.
    EXPECT_EQ(view->notice()->text(), QStringLiteral("Exports are saved in %1.").arg(shownExports()));
    EXPECT_FALSE(view->revealButton()->isVisible());

    QTest::keyClicks(view->instructionField(), QStringLiteral("Shorter"));
    EXPECT_FALSE(view->placeholder()->isVisible());
    QTest::mouseClick(view->cards()[4], Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return view->hint()->text() == u"Slides"; }));
    EXPECT_TRUE(view->cards()[4]->isSelected());
    EXPECT_FALSE(view->cards()[0]->isSelected());
    EXPECT_FALSE(view->instructionField()->isEnabled());
    EXPECT_EQ(view->instructionField()->text(), u"Shorter");
    EXPECT_FALSE(view->optionalNote()->isVisible());
    QTest::mouseClick(view->cards()[3], Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return view->hint()->text() == u"MD"; }));
    EXPECT_TRUE(view->instructionField()->isEnabled());
    EXPECT_TRUE(view->optionalNote()->isVisible());
}

TEST_F(ExportViewTest, ExportWritesTheFileAndTheChordDoesNothingWhileItRuns)
{
    auto view = open();
    QTest::mouseClick(view->cards()[3], Qt::LeftButton);
    QTest::keyClicks(view->instructionField(), QStringLiteral("Shorter"));
    QTest::keyClick(view->instructionField(), Qt::Key_Return, Qt::ControlModifier);
    EXPECT_FALSE(view->exportButton()->isVisible());
    EXPECT_TRUE(view->exportingRow()->isVisible());
    // A second chord while the first export runs starts nothing.
    QTest::keyClick(view->instructionField(), Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(model.prompts.size(), 1);
    model.release.open();
    ASSERT_TRUE(processEventsUntil([&] { return opened.size() == 1; }))
        << alerts.banners().size()
        << (alerts.banners().isEmpty() ? std::string() : alerts.banners().first().message.toStdString()) << " prompts "
        << model.prompts.size() << " files "
        << QDir(dir.filePath(QStringLiteral("exports"))).entryList(QDir::Files).join(u',').toStdString()
        << " processing " << view->model().isProcessing.get();
    ASSERT_TRUE(processEventsUntil([&] { return view->exportButton()->isVisible(); }));
    EXPECT_EQ(model.prompts.size(), 1);
    EXPECT_EQ(QFileInfo(opened.first()).fileName(), u"#_Rewritten.md");
    const QString folder = shownExports();
    EXPECT_EQ(view->notice()->text(), QStringLiteral("Saved as #_Rewritten.md in %1.").arg(folder));
    EXPECT_TRUE(alerts.banners().isEmpty());

    // "Show in File Manager" hands the file written, and only on the click.
    ASSERT_TRUE(view->revealButton()->isVisible());
    EXPECT_TRUE(revealed.isEmpty());
    QTest::mouseClick(view->revealButton(), Qt::LeftButton);
    EXPECT_EQ(revealed, QStringList { opened.first() });
    EXPECT_EQ(view->notice()->text(), QStringLiteral("Saved as #_Rewritten.md in %1.").arg(folder));

    QTest::mouseClick(view->copyButton(), Qt::LeftButton);
    EXPECT_EQ(clipboard.text(), u"The reply");
}

// A desktop with no application for the written file and no file manager: the sheet says where
// the file is in words, rather than the export seeming to do nothing.
TEST_F(ExportViewTest, ADesktopThatOpensNothingIsToldWhereTheFileIs)
{
    desktopOpensFiles = false;
    desktopHasFileManager = false;
    auto view = open();
    QTest::mouseClick(view->cards()[2], Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return view->hint()->text() == u"TXT"; }));
    QTest::mouseClick(view->exportButton(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return opened.size() == 1 && view->exportButton()->isVisible(); }));
    ASSERT_TRUE(QFile::exists(opened.first()));
    const QString name = QFileInfo(opened.first()).fileName();
    const QString folder = shownExports();
    ASSERT_TRUE(processEventsUntil([&] { return view->revealButton()->isVisible(); }));
    EXPECT_EQ(view->notice()->text(),
        QStringLiteral("Saved as %1 in %2. No application on this computer opens it.").arg(name, folder));
    EXPECT_EQ(view->notice()->toolTip(), QDir::toNativeSeparators(opened.first()));

    QTest::mouseClick(view->revealButton(), Qt::LeftButton);
    ASSERT_EQ(revealed.size(), 1);
    ASSERT_TRUE(processEventsUntil([&] { return view->notice()->text().startsWith(u"No file manager"); }));
    EXPECT_EQ(view->notice()->text(),
        QStringLiteral("No file manager opens folders on this computer. %1 is in %2.").arg(name, folder));
    // The longest word it gives keeps all its lines in the sheet's width.
    const QString shots = QCoreApplication::applicationDirPath() + QStringLiteral("/artifacts/chat-export");
    QDir().mkpath(shots);
    corvane::test::view_checks::checkedShot(view.get(), shots + QStringLiteral("/export-view-no-file-manager.png"));

    // The next export, on a desktop that opens it, says only where it went; a second file of the
    // same reply never replaces the first.
    desktopOpensFiles = true;
    QTest::mouseClick(view->exportButton(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return opened.size() == 2 && view->exportButton()->isVisible(); }));
    EXPECT_NE(opened.last(), opened.first());
    EXPECT_TRUE(QFile::exists(opened.first()));
    ASSERT_TRUE(processEventsUntil([&] { return view->notice()->text().startsWith(u"Saved as"); }));
    EXPECT_EQ(
        view->notice()->text(), QStringLiteral("Saved as %1 in %2.").arg(QFileInfo(opened.last()).fileName(), folder));
    EXPECT_TRUE(alerts.banners().isEmpty());
}

// Folders under the user's home read as "~/…"; others stay whole.
TEST(ExportViewFolders, AFolderUnderTheHomeReadsFromTheTilde)
{
    const QString home = QDir::homePath();
    const struct
    {
        QString folder;
        QString shown;
    } cases[] = {
        { home + QStringLiteral("/Documents"), QStringLiteral("~/Documents") },
        { home + QStringLiteral("/Documents/"), QStringLiteral("~/Documents") },
        { home, QStringLiteral("~") },
        { home + QStringLiteral("-other/Documents"), home + QStringLiteral("-other/Documents") },
        { QStringLiteral("/srv/shared/exports"), QStringLiteral("/srv/shared/exports") },
    };
    for (const auto& one : cases) {
        EXPECT_EQ(ExportView::shownFolder(one.folder), one.shown) << one.folder.toStdString();
    }
}

TEST_F(ExportViewTest, LooksRightInLightAndDark)
{
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    ASSERT_NE(application, nullptr);
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/artifacts/chat-export");
    QDir().mkpath(folder);
    for (const bool dark : { false, true }) {
        applyCorvaneTheme(*application, dark);
        auto view = open();
        QCoreApplication::processEvents();
        corvane::test::view_checks::checkedShot(view.get(),
            folder + (dark ? QStringLiteral("/export-view-dark.png") : QStringLiteral("/export-view-light.png")));
    }
    applyCorvaneTheme(*application, false);
}

} // namespace
} // namespace corvane::ui
