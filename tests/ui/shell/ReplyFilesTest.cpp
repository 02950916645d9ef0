// A reply's file opens from where the program's own tools wrote it, with the render services the
// main window's chat screen is built with; a file anywhere else is refused.

#include "app/AppDelegate.h"
#include "app/WorkflowWiring.h"
#include "program/Program.h"
#include "ui/shell/MainWindowMaker.h"

#include "app/ExportWiring.h"
#include "brain/indexing/FilePathHub.h"
#include "testing/AsyncTestSupport.h"
#include "testing/MachineOverHome.h"
#include "ui/chat/render/FileArtifactsView.h"
#include "workflow/engine/AgentWorkflowManager.h"
#include "workflow/tools/ExportToolLogic.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace corvane::ui {
namespace ui_shell_reply_files_test {

TEST(ReplyFilesTest, AFileTheProgramExportedOpensAndOneElsewhereDoesNot)
{
    // The cast gives null when the running instance is not a QApplication, and the assertion ends
    // the test before the pointer is dereferenced for the program.
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    ASSERT_NE(application, nullptr);
    QTemporaryDir home;
    AppEnvironment environment = test::composeOffline(test::machineOverHome(home, makeTestPlatformServices().services));
    Program shell(*application, std::move(environment));
    bool launched = false;
    // Connected before start(), so a launch that finishes inside that call still sets the flag the
    // wait below reads.
    QObject::connect(&shell.delegate(), &AppDelegate::didFinishLaunching, application, [&] { launched = true; });
    shell.shell().start();
    ASSERT_TRUE(async_test::processEventsUntil([&] { return launched; }));

    // A workflow's export, written by the program's own export tool into the chat export's folder.
    const WorkflowRunServices run = shell.delegate().workflowWiring().workflowRunServices();
    ASSERT_NE(run.tools, nullptr);
    ExportToolLogic tool(run.tools->services());
    Agent agent;
    AgentAction action;
    action.type = ActionType::md;
    agent.actions = { action };
    const QString input = QStringLiteral("# Notes");
    const Result<ToolResult> exported = async_test::awaitResult(tool.execute(
        ToolCall { agent, input, {}, WorkflowContext(input, QStringLiteral("Active")), true, CancelToken() }));
    ASSERT_TRUE(exported.ok());
    // Exactly one artifact is expected for the single md action; stopping here also keeps the
    // index 0 below in range, and the tool's content is printed on failure.
    ASSERT_EQ(exported->metadata.fileArtifacts.size(), 1) << exported->content.toStdString();
    const QString ours = exported->metadata.fileArtifacts[0].toLocalFile();
    ASSERT_TRUE(QFile::exists(ours));
    EXPECT_EQ(
        QFileInfo(ours).absolutePath(), QDir(shell.delegate().exports().environment().exportsFolder).absolutePath());
    // This file is really created, folder first because open() makes no directories, so its
    // refusal cannot come from a missing file.
    const QString elsewhere = home.filePath(QStringLiteral("Documents/private.md"));
    QDir().mkpath(QFileInfo(elsewhere).path());
    QFile other(elsewhere);
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write("# Mine");
    other.close();

    RenderServices render = mainWindowRenderServices(shell.delegate(), nullptr, nullptr);
    EXPECT_FALSE(render.artifactFolders.isEmpty());
    QStringList opened;
    // Only the opener is replaced, leaving artifactFolders as built; it records each path that
    // gets through and reports success without starting a desktop application.
    render.openFile = [&](const QString& path) {
        opened << path;
        return true;
    };
    FileArtifactsView strip({ ours, elsewhere }, 14, render);
    strip.open(ours);
    strip.open(elsewhere);
    // Both paths were listed in the strip and asked for, so a list holding ours alone shows the
    // second was stopped before the opener.
    EXPECT_EQ(opened, QStringList { ours });
}

} // namespace ui_shell_reply_files_test
} // namespace corvane::ui
