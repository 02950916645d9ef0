// Notion connected the way a user does it in the running program: a new brain offers its
// sources, Notion is chosen, a token is pasted, the pages are fetched, one is picked and added, and
// the page's text is indexed into the brain through the program's own integration parser, all
// against a local server speaking the Notion API.
#include "ui/shell/ApplicationShell.h"
#include "ui/shell/WindowSlots.h"

#include "MainWindowSteps.h"
#include "ProgramOverHome.h"

#include "app/AppDelegate.h"
#include "brain/BrainViewModel.h"
#include "support/AsyncTestSupport.h"
#include "support/ScriptedServer.h"
#include "ui/brain/filelist/BrainListViewLumeno.h"
#include "ui/brain/integrations/ConnectionSheets.h"
#include "ui/brain/integrations/IntegrationsPage.h"
#include "ui/brain/knowledgebase/KnowledgeBaseLumenoView.h"
#include "ui/brain/settings/BrainSettingsLumenoView.h"
#include "ui/brain/sources/AddSourcesSheet.h"
#include "ui/kit/AddNewButton.h"
#include "ui/kit/IntegrationButtonRow.h"
#include "ui/main/BrainSidebarLumenoView.h"
#include "ui/main/LumenoMainView.h"
#include "ui/main/SideBarIntegrationsSectionView.h"
#include "ui/main/SidebarItemView.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace corvane::ui::integrations_shell_test {

using async_test::processEventsUntil;
using program_over_home::findVisibleAnywhere;
using test::ScriptedResponse;

const QString pageHex = QStringLiteral("0123456789abcdef0123456789abcdef");
const QString pageId = QStringLiteral("01234567-89ab-cdef-0123-456789abcdef");
const QString pageUrl = QStringLiteral("https://www.notion.so/Orion-Plan-") + pageHex;

TEST(IntegrationsShellTest, ANotionPageChosenInTheAddSourcesSheetIsIndexedIntoTheBrain)
{
    QTemporaryDir home;
    test::ScriptedServer server;
    TestPlatformServices doubles = makeTestPlatformServices();
    server.on("POST", QStringLiteral("/v1/search"),
        ScriptedResponse::json(QStringLiteral(R"({"object":"list","has_more":false,"next_cursor":null,"results":[
            {"object":"page","id":"%1","url":"%2","properties":{"Name":{"type":"title","title":[{"plain_text":"Orion Plan"}]}}}]})")
                                   .arg(pageId, pageUrl)
                                   .toUtf8()));
    server.on("GET", QStringLiteral("/v1/pages/") + pageId,
        ScriptedResponse::json(
            QStringLiteral(R"({"object":"page","id":"%1","url":"%2"})").arg(pageId, pageUrl).toUtf8()));
    server.on("GET", QStringLiteral("/v1/blocks/") + pageId + QStringLiteral("/children"),
        ScriptedResponse::json(R"({"object":"list","has_more":false,"next_cursor":null,"results":[
            {"type":"heading_1","heading_1":{"rich_text":[{"plain_text":"Orion launch"}]}},
            {"type":"paragraph","paragraph":{"rich_text":[{"plain_text":"The Orion launch is on March 3 in Lisbon."}]}}]})"));

    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    ASSERT_NE(application, nullptr);
    ApplicationShell shell(*application, program_over_home::environment(home, doubles.services, server.baseUrl()));
    QSignalSpy launched(&shell.delegate(), &AppDelegate::didFinishLaunching);
    shell.start();
    ASSERT_TRUE(processEventsUntil([&] { return launched.count() > 0; }));
    shell.showMainWindow();
    QWidget* window = nullptr;
    ASSERT_TRUE(processEventsUntil([&] {
        window = shell.windows().window(WindowSlots::mainWindow);
        return window && window->isVisible() && window->findChild<LumenoMainView*>();
    }));
    LumenoMainView* main = window->findChild<LumenoMainView*>();
    ASSERT_TRUE(processEventsUntil([&] { return main->sidebar() && main->sidebar()->isVisible(); }));
    BrainViewModel* brains = shell.delegate().brains();
    ASSERT_TRUE(processEventsUntil([&] { return main->roleSheet() && main->roleSheet()->isVisible(); }));
    QTest::mouseClick(main->roleSheet()->roleCards().first(), Qt::LeftButton);
    QTest::mouseClick(main->roleSheet()->saveButton(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return !main->roleSheet(); }));

    QTest::mouseClick(main->sidebar()->findChild<QAbstractButton*>(QStringLiteral("createBrain")), Qt::LeftButton);
    BrainSettingsLumenoView* settings = nullptr;
    ASSERT_TRUE(processEventsUntil([&] { return (settings = findVisibleAnywhere<BrainSettingsLumenoView>()); }));
    QTest::keyClicks(settings->findChild<QLineEdit*>(QStringLiteral("nameField")), QStringLiteral("Orion Notes"));
    auto* save = settings->findChild<QAbstractButton*>(QStringLiteral("primaryButton"));
    ASSERT_TRUE(processEventsUntil([&] { return save->isEnabled(); }));
    QTest::mouseClick(save, Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] {
        const auto selected = brains->selectedBrain.get();
        return selected && selected->name == QStringLiteral("Orion Notes") && !brains->newlyAddedBrain.get()
            && !findVisibleAnywhere<BrainSettingsLumenoView>();
    }));
    ASSERT_TRUE(processEventsUntil([&] { return !main->model().currentTourAnchor().isEmpty(); }));
    QTest::keyClick(window, Qt::Key_Escape);
    ASSERT_TRUE(processEventsUntil([&] { return main->model().currentTourAnchor().isEmpty(); }));
    SidebarItemView* row = nullptr;
    ASSERT_TRUE(processEventsUntil([&] {
        const QList<SidebarItemView*> rows = main->sidebar()->brainRows();
        row = rows.size() == 1 && rows.first()->isVisible() ? rows.first() : nullptr;
        return row != nullptr;
    }));
    QTest::mouseClick(row, Qt::LeftButton);
    sources::AddSourcesSheet* offer = nullptr;
    ASSERT_TRUE(processEventsUntil([&] { return (offer = findVisibleAnywhere<sources::AddSourcesSheet>()); }));

    for (sources::SourceOptionRow* option : offer->optionRows()) {
        if (option->option().name == u"Notion") {
            QTest::mouseClick(option, Qt::LeftButton);
        }
    }
    NotionConnectionView* notion = nullptr;
    ASSERT_TRUE(processEventsUntil([&] { return (notion = findVisibleAnywhere<NotionConnectionView>()); }));
    QTest::keyClicks(notion->tokenField(), QStringLiteral("ntn_orion"));
    QTest::mouseClick(notion->fetchButton(), Qt::LeftButton);
    ASSERT_TRUE(
        processEventsUntil([&] { return notion->pageList()->isVisible() && notion->pageList()->count() == 1; }));
    notion->pageList()->item(0)->setCheckState(Qt::Checked);
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/artifacts");
    QDir().mkpath(folder);
    EXPECT_TRUE(window->grab().save(folder + QStringLiteral("/integrations-notion-in-window.png")));
    QTest::mouseClick(notion->addButton(), Qt::LeftButton);

    ASSERT_TRUE(processEventsUntil([&] { return brains->lastReport.get().has_value(); }));
    EXPECT_EQ(brains->lastReport.get()->indexed, 1);
    EXPECT_EQ(brains->lastReport.get()->failed, 0);
    EXPECT_FALSE(server.requestsTo("GET", QStringLiteral("/v1/blocks/") + pageId + QStringLiteral("/children")).empty())
        << "the page was read through the program's Notion source";
    for (const test::RecordedRequest& request : server.requestsTo("GET", QStringLiteral("/v1/pages/") + pageId)) {
        EXPECT_EQ(request.header("authorization"), QByteArray("Bearer ntn_orion")) << "the stored token reads the page";
    }
    EXPECT_FALSE(findVisibleAnywhere<sources::AddSourcesSheet>());

    // The connected integration is a branch of the panel's integrations; it opens its own files.
    SideBarIntegrationsSectionView* section = nullptr;
    IntegrationButtonRow* connected = nullptr;
    ASSERT_TRUE(processEventsUntil([&] {
        auto* panel = main_window_steps::visibleIn<KnowledgeBaseLumenoView>(window);
        section = panel ? qobject_cast<SideBarIntegrationsSectionView*>(panel->integrationsSection()) : nullptr;
        connected = nullptr;
        for (IntegrationButtonRow* row : section ? section->rows() : QList<IntegrationButtonRow*>()) {
            connected = section->recordOf(row) ? row : connected;
        }
        return connected != nullptr;
    }));
    connected->click();
    BrainListViewLumeno* files = nullptr;
    ASSERT_TRUE(processEventsUntil([&] {
        files = findVisibleAnywhere<BrainListViewLumeno>();
        return files && files->rows().size() == 1;
    }));
    EXPECT_EQ(files->window()->objectName(), QStringLiteral("integrationFiles"));
    EXPECT_EQ(main->model().selectedContent.get(), indexing::BrainFileType::Integrations);
    QPointer<QWidget> sheet(files->window());
    sheet->close();
    ASSERT_TRUE(processEventsUntil([&] { return !sheet; }));
    EXPECT_EQ(main->model().selectedContent.get(), indexing::BrainFileType::File) << "closing goes back to the files";
    EXPECT_FALSE(main->model().externalIntegrationID.get().has_value());
}

// The knowledge-base panel lists the brain's integrations under its sources: a default one not
// connected yet opens its connection sheet, "more" opens the page of them all.
TEST(IntegrationsShellTest, ThePanelsIntegrationsOpenAConnectionSheetAndThePage)
{
    QTemporaryDir home;
    test::ScriptedServer server;
    TestPlatformServices doubles = makeTestPlatformServices();
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    ASSERT_NE(application, nullptr);
    ApplicationShell shell(*application, program_over_home::environment(home, doubles.services, server.baseUrl()));
    LumenoMainView* main = nullptr;
    main_window_steps::openMainWindow(shell, main);
    if (HasFatalFailure()) {
        return;
    }
    main_window_steps::createBrain(main, shell.delegate().brains(), QStringLiteral("Orion Notes"));
    if (HasFatalFailure()) {
        return;
    }
    main_window_steps::openOnlyBrain(main);
    if (HasFatalFailure()) {
        return;
    }
    QPointer<sources::AddSourcesSheet> offer;
    ASSERT_TRUE(processEventsUntil([&] { return (offer = findVisibleAnywhere<sources::AddSourcesSheet>()); }));
    QTest::mouseClick(offer->closeButton(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return !offer; }));

    QWidget* window = main->window();
    SideBarIntegrationsSectionView* section = nullptr;
    ASSERT_TRUE(processEventsUntil([&] {
        auto* panel = main_window_steps::visibleIn<KnowledgeBaseLumenoView>(window);
        section = panel ? qobject_cast<SideBarIntegrationsSectionView*>(panel->integrationsSection()) : nullptr;
        return section && section->isVisible() && !section->rows().isEmpty();
    }));
    // The section lies under the sources, at the foot of the panel's scrolling part.
    auto* scroll = window->findChild<QScrollArea*>(QStringLiteral("knowledgeBaseScroll"));
    ASSERT_NE(scroll, nullptr);
    ASSERT_TRUE(processEventsUntil([&] { return scroll->verticalScrollBar()->maximum() > 0; }));
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents();
    }
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents();
    }
    EXPECT_TRUE(section->visibleRegion().boundingRect().height() > 0);
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/artifacts");
    QDir().mkpath(folder);
    EXPECT_TRUE(window->grab().save(folder + QStringLiteral("/integrations-in-knowledge-base.png")));
    IntegrationButtonRow* notionRow = nullptr;
    for (IntegrationButtonRow* row : section->rows()) {
        notionRow = row->text() == u"Notion" ? row : notionRow;
    }
    ASSERT_NE(notionRow, nullptr);
    QTest::mouseClick(notionRow, Qt::LeftButton);
    NotionConnectionView* notion = nullptr;
    ASSERT_TRUE(processEventsUntil([&] { return (notion = findVisibleAnywhere<NotionConnectionView>()); }));
    QPointer<QWidget> sheet(notion->window());
    sheet->close();
    ASSERT_TRUE(processEventsUntil([&] { return !sheet || !sheet->isVisible(); }));

    QTest::mouseClick(section->moreButton(), Qt::LeftButton);
    IntegrationsPage* page = nullptr;
    ASSERT_TRUE(processEventsUntil([&] { return (page = findVisibleAnywhere<IntegrationsPage>()); }));
    EXPECT_FALSE(page->cards().isEmpty());
}

} // namespace corvane::ui::integrations_shell_test
