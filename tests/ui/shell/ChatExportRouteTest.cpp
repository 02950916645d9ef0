// A reply exported as a user exports it: the program composed as `main()` composes it, a chat with
// the user's own model on a scripted local server, the reply's share button, the export sheet, the
// file read back from the user's documents folder, and the sheet's word of where it went.
#include "program/Program.h"
#include "ui/shell/WindowSlots.h"

#include "MainWindowSteps.h"
#include "ProgramOverHome.h"
#include "doubles/FileOpener.h"

#include "ai/factory/FeatureModelStorage.h"
#include "ai/provider/ProviderMetaManager.h"
#include "app/AppDelegate.h"
#include "brain/BrainViewModel.h"
#include "brain/indexing/FilePathHub.h"
#include "chat/ViewModel.h"
#include "chat/render/ReplySegments.h"
#include "platform/AlertService.h"
#include "redaction/BrainDirectory.h"
#include "redaction/RedactionSettings.h"
#include "store/ObjectStore.h"
#include "store/StoreStacks.h"
#include "testing/AppearanceReading.h"
#include "testing/AsyncTestSupport.h"
#include "testing/ScriptedServer.h"
#include "testing/ViewChecks.h"
#include "ui/chat/composer/ChatInputView.h"
#include "ui/chat/composer/ComposerToolbar.h"
#include "ui/chat/composer/ExpandableTaggableEditor.h"
#include "ui/chat/composer/TokenTextView.h"
#include "ui/chat/export/ExportView.h"
#include "ui/chat/prompts/PromptLibraryLists.h"
#include "ui/chat/prompts/PromptLibraryWindow.h"
#include "ui/chat/render/ActionsView.h"
#include "ui/chat/render/MessageContentMenuItems.h"
#include "ui/chat/render/ResponseMessageActions.h"
#include "ui/kit/AddNewButtonLumeno.h"
#include "ui/kit/IconButtons.h"
#include "ui/kit/LumenoMainButton.h"
#include "ui/kit/SmallViews.h"
#include "ui/main/BrainSidebarLumenoView.h"
#include "ui/main/LumenoMainView.h"
#include "ui/main/SidebarItemView.h"
#include "ui/shell/MainWindowMaker.h"
#include "ui/theme/ThemeStyle.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace corvane::ui::chat_export_route_test {

using async_test::processEventsUntil;
using main_window_steps::visibleIn;

const QString localModel = QStringLiteral("local-model");

QString artifactPath(const QString& name)
{
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/artifacts/chat-export");
    QDir().mkpath(folder);
    return folder + u'/' + name;
}

QByteArray completion(const std::string& content)
{
    const nlohmann::json reply = { { "id", "x" }, { "object", "chat.completion" },
        { "choices",
            { { { "index", 0 }, { "finish_reason", "stop" },
                { "message", { { "role", "assistant" }, { "content", content } } } } } } };
    return QByteArray::fromStdString(reply.dump());
}

/// The user's own OpenAI-compatible server: the chat's streamed answer, the helper steps, and the
/// export's rewrite.
void serve(test::ScriptedServer& server)
{
    server.on("GET", QStringLiteral("/v1/models"),
        test::ScriptedResponse::json(R"({"object":"list","data":[{"id":"local-model","object":"model"}]})"));
    server.respond("POST", QStringLiteral("/v1/chat/completions"), [](const test::RecordedRequest& request) {
        const nlohmann::json body = nlohmann::json::parse(request.body.toStdString(), nullptr, false);
        if (!(body.is_object() && body.value("stream", false))) {
            if (request.body.contains("Make it a haiku")) {
                return test::ScriptedResponse::json(R"({"error":{"message":"The model is busy"}})", 503);
            }
            if (request.body.contains("Use markdown formatting when required")) {
                return test::ScriptedResponse::json(completion("# Launch summary\n\nOrion launches on March 3."));
            }
            if (request.body.contains("needsAgenticMode")) {
                return test::ScriptedResponse::json(
                    completion(R"({"needsAgenticMode": false, "reasoning": "a fact"})"));
            }
            return test::ScriptedResponse::json(completion("[]"));
        }
        std::vector<QByteArray> chunks;
        for (const char* piece : { "The Orion launch ", "is on **March 3**." }) {
            const nlohmann::json delta = { { "id", "x" }, { "object", "chat.completion.chunk" },
                { "choices", { { { "index", 0 }, { "delta", { { "content", piece } } } } } } };
            chunks.push_back("data: " + QByteArray::fromStdString(delta.dump()) + "\n\n");
        }
        chunks.push_back("data: [DONE]\n\n");
        return test::ScriptedResponse::eventStream(std::move(chunks), std::chrono::milliseconds(10));
    });
}

using test_doubles::FileOpener;

TEST(ChatExportRouteTest, AReplyIsExportedThroughItsShareButtonIntoTheExportsFolder)
{
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    ASSERT_NE(application, nullptr);
    QTemporaryDir home;
    test::ScriptedServer server;
    serve(server);
    TestPlatformServices doubles = makeTestPlatformServices();
    AppEnvironment environment = program_over_home::environment(home, doubles.services, server.baseUrl());
    ProviderMetaManager connections(
        ProviderMetaManager::defaultKey, environment.platform.secrets.get(), environment.synced.get());
    ASSERT_TRUE(async_test::awaitResult(
        connections.saveSelection(ProviderMeta { server.baseUrl().toString(), QStringLiteral("local-key") },
            aiProvider::rawValue(AIProviderEnum::lmStudio))));
    FeatureModelStorage models(*environment.synced, environment.defaults.get(), false);
    const ModelPreference custom { aiProvider::rawValue(AIProviderEnum::lmStudio), localModel };
    for (const QString& feature : { QStringLiteral("accuracyZazedEdod"), QStringLiteral("accuracyUtility") }) {
        models.saveSelection(custom, feature);
    }
    const QString appFolder = environment.brainPaths->getAppDirectory();
    // The user's documents folder of this test's home.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    ASSERT_TRUE(documents.startsWith(QDir::homePath() + u'/')) << documents.toStdString();
    FileOpener opener;

    Program shell(*application, std::move(environment));
    LumenoMainView* main = nullptr;
    main_window_steps::openMainWindow(shell, main);
    if (HasFatalFailure()) {
        return;
    }
    QWidget* window = main->window();

    // A question answered by the user's model.
    // The sidebar's chat row opens the chat.
    ASSERT_NE(main->sidebar()->defaultChatRow(), nullptr);
    QTest::mouseClick(main->sidebar()->defaultChatRow(), Qt::LeftButton);
    ChatInputView* composer = nullptr;
    ASSERT_TRUE(processEventsUntil([&] { return (composer = visibleIn<ChatInputView>(window)); }));
    // The chat settings' model choice: the user's own server.
    shell.delegate().chatSession().onTapModelSettings(custom);
    TokenTextView* text = composer->editor()->textView();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    QTest::mouseClick(text->viewport(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return QApplication::focusWidget() == text; }));
    QTest::keyClicks(text, QStringLiteral("When is the Orion launch?"));
    ASSERT_TRUE(processEventsUntil(
        [&] { return composer->toolbar()->shownAction() == chat::ChatInputModel::ActionButton::Send; }));
    QTest::keyClick(text, Qt::Key_Return);
    ASSERT_TRUE(processEventsUntil([&] { return composer->model().text().isEmpty(); })) << "the composer sent nothing";
    chat::ViewModel& session = shell.delegate().chatSession();
    ASSERT_TRUE(processEventsUntil([&] {
        return !session.messages().isEmpty() && !session.hasActiveStreaming()
            && session.messages().last().responseText == u"The Orion launch is on **March 3**.";
    })) << session.messages().size()
        << " rows; "
        << (session.messages().isEmpty() ? std::string()
                                         : session.messages().last().responseText.toStdString() + " / "
                       + session.messages().last().responseError.value_or(QString()).toStdString())
        << "; requests: " << server.requestsTo("POST", QStringLiteral("/v1/chat/completions")).size() << "; banners: "
        << (doubles.alerts->banners().isEmpty()
                   ? std::string()
                   : QString(doubles.alerts->banners().last().title + u" / " + doubles.alerts->banners().last().message)
                         .toStdString());

    // The question opened a chat of its own, with its own screen and composer.
    ChatInputView* chatComposer = nullptr;
    ASSERT_TRUE(processEventsUntil([&] {
        chatComposer = visibleIn<ChatInputView>(window);
        return chatComposer && chatComposer != composer
            && chatComposer->toolbar()->shownAction() == chat::ChatInputModel::ActionButton::PromptLibrary;
    }));

    // "Save prompt" beside the question keeps it as a prompt of the user's own.
    MessageContentMenuItems* items = nullptr;
    ASSERT_TRUE(processEventsUntil([&] { return (items = visibleIn<MessageContentMenuItems>(window)); }));
    ASSERT_FALSE(items->menuButton()->menu()->actions().isEmpty());
    EXPECT_EQ(items->menuButton()->menu()->actions().first()->text(), u"Save prompt");
    items->menuButton()->menu()->actions().first()->trigger();
    EXPECT_TRUE(items->savedToast()->isVisible());
    Result<QList<CustomPrompt>> saved = shell.delegate().stores().prompts().viewContext().fetch<CustomPrompt>();
    ASSERT_TRUE(saved.ok());
    ASSERT_EQ(saved->size(), 1);
    EXPECT_EQ(saved->first().prompt, u"When is the Orion launch?");
    EXPECT_EQ(saved->first().category, u"My Prompts");
    QTest::mouseClick(chatComposer->toolbar()->promptLibraryButton(), Qt::LeftButton);
    PromptLibraryMainView* library = nullptr;
    ASSERT_TRUE(processEventsUntil(
        [&] { return (library = program_over_home::findVisibleAnywhere<PromptLibraryMainView>()); }));
    EXPECT_EQ(library->model().selectedCategory(), u"All") << "the default brain opens the whole library";
    ASSERT_TRUE(processEventsUntil([&] { return !library->leftColumn()->list()->rows().isEmpty(); }));
    EXPECT_EQ(library->leftColumn()->list()->headers().last(), u"My Prompts");
    EXPECT_EQ(library->leftColumn()->list()->rows().last()->prompt().prompt, u"When is the Orion launch?");
    library->close();
    ASSERT_TRUE(processEventsUntil([&] { return !program_over_home::findVisibleAnywhere<PromptLibraryMainView>(); }));

    // The closed library gave the activation back to the main window; a popup opened before that
    // would close with the application's inactive moment.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    ASSERT_TRUE(processEventsUntil([&] { return QGuiApplication::applicationState() == Qt::ApplicationActive; }));

    // The reply's share button opens the export sheet.
    ActionsView* share = nullptr;
    ASSERT_TRUE(processEventsUntil([&] { return (share = visibleIn<ActionsView>(window)); }));
    ASSERT_TRUE(corvane::test::view_checks::click(share->button()));
    ASSERT_TRUE(processEventsUntil([&] { return share->rows() && share->rows()->exportView(); }));
    auto* sheet = qobject_cast<ExportView*>(share->rows()->exportView());
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(processEventsUntil([&] { return sheet->isVisible(); }));
    EXPECT_TRUE(sheet->cards().first()->isSelected());
    EXPECT_EQ(sheet->hint()->text(), u"PDF");
    EXPECT_TRUE(sheet->placeholder()->isVisible());
    {
        // The sheet as shown: on the screen, its Export in reach.
        const QPointer<QWidget> popover(share->popover());
        corvane::test::view_checks::checkedShot(popover, artifactPath(QStringLiteral("export-sheet-light.png")));
        ASSERT_TRUE(popover) << "the export sheet closed by itself";
        EXPECT_TRUE(corvane::test::view_checks::staysOnScreen(popover));
    }

    // Escape closes the sheet where the keyboard is, though the chat around the reply answers
    // Escape too.
    {
        QWidget* keyboard = QApplication::focusWidget();
        if (!keyboard || !share->popover()->isAncestorOf(keyboard)) {
            keyboard = share->popover();
        }
        QTest::keyClick(keyboard, Qt::Key_Escape);
        EXPECT_TRUE(processEventsUntil([&] { return !share->showPopover(); })) << "Escape left the export sheet open";
    }
    // One click on the reply's Copy beside the open sheet closes the sheet and copies.
    {
        auto* actions = qobject_cast<ResponseMessageActions*>(share->parentWidget());
        ASSERT_NE(actions, nullptr);
        ASSERT_NE(actions->copyButton(), nullptr);
        share->setShowPopover(true);
        ASSERT_TRUE(processEventsUntil([&] { return share->popover() && share->popover()->isVisible(); }));
        ASSERT_TRUE(corvane::test::view_checks::click(qobject_cast<QWidget*>(actions->copyButton())));
        EXPECT_TRUE(processEventsUntil([&] { return !share->showPopover(); }));
        EXPECT_TRUE(actions->isCopyConfirmed()) << "the click that closed the sheet did not copy";
    }
    // The offscreen platform lets the application go inactive a moment after a popup opens, which
    // closes popups, so the export itself is driven on the sheet the same render services make for
    // this reply, held in a window of its own.
    share->setShowPopover(false);
    ASSERT_TRUE(processEventsUntil([&] { return !share->showPopover(); }));
    const RenderServices render = mainWindowRenderServices(shell.delegate(), nullptr, nullptr);
    ASSERT_TRUE(render.exportView);
    std::unique_ptr<QWidget> held(
        render.exportView(chat::cleanedReplyText(session.messages().last().responseText), QString(), nullptr));
    sheet = qobject_cast<ExportView*>(held.get());
    ASSERT_NE(sheet, nullptr);
    sheet->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet));
    sheet->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(sheet));

    // Before anything is written the sheet says where exports go: a folder the user sees.
    const QString shownDocuments = QStringLiteral("~/") + QDir::home().relativeFilePath(documents);
    EXPECT_EQ(sheet->notice()->text(), QStringLiteral("Exports are saved in %1.").arg(shownDocuments));
    EXPECT_FALSE(sheet->revealButton()->isVisible());

    // Markdown, rewritten by the user's instruction, lands in the documents folder and is opened.
    QTest::mouseClick(sheet->cards()[3], Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return sheet->hint()->text() == u"MD"; }));
    QTest::keyClicks(sheet->instructionField(), QStringLiteral("Make it a summary"));
    QTest::mouseClick(sheet->exportButton(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return opener.opened.size() == 1; }));
    const QString written = opener.opened.first();
    EXPECT_EQ(QFileInfo(written).absolutePath(), QDir(documents).absolutePath());
    EXPECT_FALSE(written.startsWith(appFolder)) << "written into the application folder";
    for (const QString& part : QDir::home().relativeFilePath(written).split(u'/')) {
        EXPECT_FALSE(part.startsWith(u'.')) << "a hidden folder: " << written.toStdString();
    }
    EXPECT_EQ(QFileInfo(written).fileName(), u"#_Launch_summary__Orion_l.md");
    ASSERT_TRUE(processEventsUntil([&] { return sheet->revealButton()->isVisible(); }));
    EXPECT_EQ(
        sheet->notice()->text(), QStringLiteral("Saved as #_Launch_summary__Orion_l.md in %1.").arg(shownDocuments));
    corvane::test::view_checks::checkedShot(sheet, artifactPath(QStringLiteral("export-sheet-saved.png")));
    // "Show in File Manager" opens the folder through the desktop's opener, never the file itself.
    QTest::mouseClick(sheet->revealButton(), Qt::LeftButton);
    ASSERT_EQ(opener.opened.size(), 2);
    EXPECT_EQ(QDir(opener.opened.last()).absolutePath(), QDir(documents).absolutePath());
    opener.opened.removeLast();
    QFile file(written);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "# Launch summary\n\nOrion launches on March 3.");
    bool rewrote = false;
    for (const test::RecordedRequest& request : server.requestsTo("POST", QStringLiteral("/v1/chat/completions"))) {
        rewrote = rewrote || request.body.contains("Make it a summary. Use markdown formatting when required.\\n\\n");
    }
    EXPECT_TRUE(rewrote);
    ASSERT_TRUE(processEventsUntil([&] { return sheet->exportButton()->isVisible(); }));

    // An export the model fails: the sheet says why and where nothing new went, and no longer
    // shows the file before as if this export had made it.
    sheet->instructionField()->clear();
    QTest::keyClicks(sheet->instructionField(), QStringLiteral("Make it a haiku"));
    QTest::mouseClick(sheet->exportButton(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return sheet->notice()->text().startsWith(u"The export failed: "_qs); }))
        << sheet->notice()->text().toStdString();
    EXPECT_TRUE(sheet->notice()->text().contains(shownDocuments)) << sheet->notice()->text().toStdString();
    EXPECT_TRUE(sheet->notice()->text().contains(u"busy"_qs)) << sheet->notice()->text().toStdString();
    EXPECT_FALSE(sheet->notice()->text().contains(u"Saved as"_qs));
    EXPECT_FALSE(sheet->revealButton()->isVisible()) << "the folder of a file this export did not write";
    EXPECT_EQ(opener.opened.size(), 1) << "nothing new was opened";
    corvane::test::view_checks::checkedShot(sheet, artifactPath(QStringLiteral("export-sheet-failed.png")));

    // The PDF of the same reply sits beside it.
    QTest::mouseClick(sheet->cards()[0], Qt::LeftButton);
    sheet->instructionField()->clear();
    sheet->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(sheet));
    QTest::keyClick(sheet->instructionField(), Qt::Key_Return, Qt::ControlModifier);
    ASSERT_TRUE(processEventsUntil([&] { return opener.opened.size() == 2; }))
        << (doubles.alerts->banners().isEmpty() ? std::string()
                                                : doubles.alerts->banners().last().message.toStdString());
    EXPECT_EQ(QFileInfo(opener.opened.last()).fileName(), u"The_Orion_launch_is_on_Ma.pdf");
    EXPECT_TRUE(QFile::exists(opener.opened.last()));
    // Escape closes the sheet, from its instruction field too.
    QTest::keyClick(sheet->instructionField(), Qt::Key_Escape);
    EXPECT_TRUE(processEventsUntil([&] { return !sheet->isVisible(); })) << "Escape left the export sheet open";

    // The sheet in the dark appearance, from the share button again.
    applyCorvaneTheme(*application, true);
    held.reset();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    // The reply may have made its parts again since (a new look, a changed message): the share
    // button is looked up afresh.
    ASSERT_TRUE(processEventsUntil([&] { return (share = visibleIn<ActionsView>(window)); }));
    share->setShowPopover(true);
    ASSERT_TRUE(processEventsUntil([&] { return share->rows() && share->rows()->exportView(); }));
    {
        // The sheet as shown: on the screen, its Export in reach.
        const QPointer<QWidget> popover(share->popover());
        corvane::test::view_checks::checkedShot(popover, artifactPath(QStringLiteral("export-sheet-dark.png")));
        ASSERT_TRUE(popover) << "the export sheet closed by itself";
        EXPECT_TRUE(corvane::test::view_checks::staysOnScreen(popover));
    }
    share->setShowPopover(false);
    ASSERT_TRUE(processEventsUntil([&] { return !share->showPopover(); }));

    // The conversation shown across the switch: its header's breadcrumb and the reply's export
    // button stand out from the window in the look of the moment, the dark one and the light one again.
    for (const bool dark : { true, false }) {
        SCOPED_TRACE(dark ? "dark" : "light");
        applyCorvaneTheme(*application, dark);
        QCoreApplication::processEvents();
        auto* breadcrumb = window->findChild<QAbstractButton*>(QStringLiteral("breadcrumb"));
        ASSERT_NE(breadcrumb, nullptr);
        ASSERT_TRUE(processEventsUntil([&] { return (share = visibleIn<ActionsView>(window)); }));
        for (QWidget* part : std::initializer_list<QWidget*> { breadcrumb, share->button() }) {
            const appearance_reading::Seen seen = appearance_reading::seenIn(part);
            EXPECT_GE(seen.contrast, 3.0) << part->objectName().toStdString() << ": " << seen.describe();
            EXPECT_EQ(seen.inkIsLighter, dark) << part->objectName().toStdString() << ": " << seen.describe();
        }
        corvane::test::view_checks::checkedShot(window,
            artifactPath(dark ? QStringLiteral("conversation-dark.png") : QStringLiteral("conversation-light.png")));
    }
}

// A rewrite on export carries the reply's text to the model: it leaves under the setting of the
// brain the chat is in, so a brain set to "Always On" sends no address while redaction is off
// elsewhere, and the written file has the address back; the chat without a brain keeps the
// general setting.
TEST(ChatExportRouteTest, ARewriteOnExportIsRedactedUnderTheChatsBrainSetting)
{
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    ASSERT_NE(application, nullptr);
    QTemporaryDir home;
    test::ScriptedServer server;
    server.on("GET", QStringLiteral("/v1/models"),
        test::ScriptedResponse::json(R"({"object":"list","data":[{"id":"local-model","object":"model"}]})"));
    // The rewrite repeats whatever it was given for the address.
    server.respond("POST", QStringLiteral("/v1/chat/completions"), [](const test::RecordedRequest& request) {
        const QString body = QString::fromUtf8(request.body);
        const QRegularExpressionMatch placeholder = QRegularExpression(QStringLiteral("EMAIL_[0-9]+")).match(body);
        const std::string address = placeholder.hasMatch() ? placeholder.captured().toStdString()
            : body.contains(u"ann.lee@example.com")        ? std::string("ann.lee@example.com")
                                                           : std::string("nobody");
        return test::ScriptedResponse::json(completion("# Contact\n\nWrite to " + address + "."));
    });
    TestPlatformServices doubles = makeTestPlatformServices();
    AppEnvironment environment = program_over_home::environment(home, doubles.services, server.baseUrl());
    ProviderMetaManager connections(
        ProviderMetaManager::defaultKey, environment.platform.secrets.get(), environment.synced.get());
    ASSERT_TRUE(async_test::awaitResult(
        connections.saveSelection(ProviderMeta { server.baseUrl().toString(), QStringLiteral("local-key") },
            aiProvider::rawValue(AIProviderEnum::lmStudio))));
    FeatureModelStorage models(*environment.synced, environment.defaults.get(), false);
    const ModelPreference custom { aiProvider::rawValue(AIProviderEnum::lmStudio), localModel };
    for (const QString& feature : { QStringLiteral("accuracyZazedEdod"), QStringLiteral("accuracyUtility") }) {
        models.saveSelection(custom, feature);
    }
    FileOpener opener;

    Program shell(*application, std::move(environment));
    LumenoMainView* main = nullptr;
    main_window_steps::openMainWindow(shell, main);
    if (HasFatalFailure()) {
        return;
    }
    shell.delegate().environment().redactionSettings->setEnabled(false);
    BrainViewModel* brains = shell.delegate().brains();
    ASSERT_NE(brains, nullptr);
    brains->addNewBrain();
    BrainItemNew draft = *brains->selectedBrain.get();
    draft.name = QStringLiteral("Clients");
    draft.smartRedactionModeRaw = qint16(BrainSmartRedactionMode::alwaysEnable);
    ASSERT_TRUE(brains->saveBrain(draft).ok());
    ASSERT_TRUE(brains->selectedBrain.get()->brainId.has_value());
    const QUuid brain = *brains->selectedBrain.get()->brainId;
    chat::ViewModel& session = shell.delegate().chatSession();
    session.onTapModelSettings(custom);

    const RenderServices render = mainWindowRenderServices(shell.delegate(), nullptr, nullptr);
    ASSERT_TRUE(render.exportView);
    // Exports the reply as Markdown rewritten by an instruction; the last rewrite request and the
    // written file's content.
    const auto exportReply = [&](QByteArray& request, QByteArray& written) {
        const std::size_t asked = server.requestsTo("POST", QStringLiteral("/v1/chat/completions")).size();
        const qsizetype opened = opener.opened.size();
        std::unique_ptr<QWidget> held(
            render.exportView(QStringLiteral("Ann is at ann.lee@example.com."), QString(), nullptr));
        auto* sheet = qobject_cast<ExportView*>(held.get());
        ASSERT_NE(sheet, nullptr);
        sheet->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet));
        QTest::mouseClick(sheet->cards()[3], Qt::LeftButton);
        ASSERT_TRUE(processEventsUntil([&] { return sheet->hint()->text() == u"MD"; }));
        QTest::keyClicks(sheet->instructionField(), QStringLiteral("Make it a contact note"));
        QTest::mouseClick(sheet->exportButton(), Qt::LeftButton);
        ASSERT_TRUE(processEventsUntil([&] { return opener.opened.size() == opened + 1; }))
            << (doubles.alerts->banners().isEmpty() ? std::string()
                                                    : doubles.alerts->banners().last().message.toStdString());
        const std::vector<test::RecordedRequest> requests
            = server.requestsTo("POST", QStringLiteral("/v1/chat/completions"));
        ASSERT_EQ(requests.size(), asked + 1);
        request = requests.back().body;
        QFile file(opener.opened.last());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        written = file.readAll();
    };

    // The brain's chat: its row in the sidebar.
    SidebarItemView* row = nullptr;
    ASSERT_TRUE(processEventsUntil([&] {
        const QList<SidebarItemView*> rows = main->sidebar()->brainRows();
        row = rows.size() == 1 && rows.first()->isVisible() ? rows.first() : nullptr;
        return row != nullptr;
    })) << main->sidebar()->brainRows().size();
    EXPECT_EQ(row->content().title, u"Clients");
    QTest::mouseClick(row, Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return session.session().selectedBrainId == brain; }));
    QByteArray request;
    QByteArray written;
    ASSERT_NO_FATAL_FAILURE(exportReply(request, written));
    EXPECT_TRUE(request.contains("Make it a contact note")) << request.toStdString();
    EXPECT_FALSE(request.contains("ann.lee@example.com")) << request.toStdString();
    EXPECT_EQ(written, "# Contact\n\nWrite to ann.lee@example.com.");

    // The chat without a brain follows the general setting, which is off.
    QTest::mouseClick(main->sidebar()->defaultChatRow(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return !session.session().selectedBrainId.has_value(); }));
    ASSERT_NO_FATAL_FAILURE(exportReply(request, written));
    EXPECT_TRUE(request.contains("ann.lee@example.com")) << request.toStdString();
    EXPECT_EQ(written, "# Contact\n\nWrite to ann.lee@example.com.");
}

} // namespace corvane::ui::chat_export_route_test
