// The export sheet offscreen: its opening state, the format cards, the locked instruction of
// presentations, and an export through its button and its chord.
#include "ui/chat/export/ExportView.h"

#include "platform/AlertService.h"
#include "platform/InMemoryClipboard.h"
#include "support/AsyncTestSupport.h"
#include "support/TestGate.h"
#include "support/ViewChecks.h"
#include "ui/kit/AddNewButton.h"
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
        auto view = std::make_unique<ExportView>(QStringLiteral("The reply"), QStringLiteral("The question"), services);
        view->resize(400, 350);
        view->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        view->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(view.get()));
        return view;
    }

    QTemporaryDir dir;
    HeldModel model;
    InMemoryClipboard clipboard;
    ScriptedAlertService alerts;
    QStringList opened;
    /// Whether the desktop has an application for the written file.
    bool desktopOpensFiles = true;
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

    QTest::mouseClick(view->copyButton(), Qt::LeftButton);
    EXPECT_EQ(clipboard.text(), u"The reply");
}

// A desktop with no application for the written file: the sheet says where the file is, rather
// than the export seeming to do nothing.
TEST_F(ExportViewTest, AnExportNoApplicationOpensSaysWhereTheFileIs)
{
    desktopOpensFiles = false;
    auto view = open();
    QTest::mouseClick(view->cards()[2], Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return view->hint()->text() == u"TXT"; }));
    QTest::mouseClick(view->exportButton(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return opened.size() == 1 && view->exportButton()->isVisible(); }));
    ASSERT_TRUE(QFile::exists(opened.first()));
    ASSERT_EQ(alerts.banners().size(), 1);
    const Banner& said = alerts.banners().first();
    EXPECT_EQ(said.kind, BannerKind::Info);
    EXPECT_EQ(said.title, u"Export saved");
    EXPECT_EQ(said.message,
        QStringLiteral("No application on this computer opens it. The file is saved as ")
            + QDir::toNativeSeparators(opened.first()) + u'.');

    // Where the desktop opens it, nothing more is said.
    desktopOpensFiles = true;
    QTest::mouseClick(view->exportButton(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return opened.size() == 2 && view->exportButton()->isVisible(); }));
    EXPECT_EQ(alerts.banners().size(), 1);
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
