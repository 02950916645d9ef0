#include "program/Program.h"
#include "ui/kit/SubmitButtonView.h"
#include "ui/shell/StatusBarController.h"
#include "ui/shell/WindowSlots.h"
#include "ui/templates/ShortFormViews.h"

#include "MainWindowSteps.h"
#include "ProgramOverHome.h"
#include "doubles/FileOpener.h"

#include "ai/factory/FeatureModelStorage.h"
#include "ai/factory/SavedConnectionEmbedder.h"
#include "ai/provider/ProviderMetaManager.h"
#include "app/AppDelegate.h"
#include "app/WritingCommands.h"
#include "brain/BrainViewModel.h"
#include "brain/indexing/FilePathHub.h"
#include "chat/ViewModel.h"
#include "desktop/ShellWritingHost.h"
#include "foundation/NotificationCenter.h"
#include "ingest/OfficeDocuments.h"
#include "ingest/ZipArchive.h"
#include "platform/AlertService.h"
#include "platform/FileChooser.h"
#include "process/UpdateChecks.h"
#include "redaction/BrainDirectory.h"
#include "store/PListManager.h"
#include "testing/AsyncTestSupport.h"
#include "testing/ScriptedServer.h"
#include "testing/TracedLog.h"
#include "testing/ViewChecks.h"
#include "ui/brain/knowledgebase/KnowledgeBaseLumenoView.h"
#include "ui/brain/settings/BrainSettingsLumenoView.h"
#include "ui/brain/settings/ModelDropDown.h"
#include "ui/brain/sources/AddSourcesSheet.h"
#include "ui/chat/ChatListLumenoView.h"
#include "ui/chat/ModelPopoverView.h"
#include "ui/chat/composer/ChatInputView.h"
#include "ui/chat/composer/ComposerToolbar.h"
#include "ui/chat/composer/ExpandableTaggableEditor.h"
#include "ui/chat/composer/TokenTextView.h"
#include "ui/chat/render/ContextCardsView.h"
#include "ui/chat/screen/ChatMessageLumenoView.h"
#include "ui/chat/screen/ChatSettingsView.h"
#include "ui/chat/screen/RightSideBarContexts.h"
#include "ui/classic/ErrorWindows.h"
#include "ui/dashboard/HomeDashboardView.h"
#include "ui/kit/TextFields.h"
#include "ui/kit/ToggleSwitch.h"
#include "ui/main/BrainSidebarLumenoView.h"
#include "ui/main/BrainSpotlightOverlay.h"
#include "ui/main/LumenoMainView.h"
#include "ui/main/MainContentView.h"
#include "ui/main/SidebarItemView.h"
#include "ui/prefs/AIProviderPane.h"
#include "ui/prefs/GeneralPanes.h"
#include "ui/prefs/ModelPickerPanel.h"
#include "ui/prefs/ModelSettingsPane.h"
#include "ui/prefs/OfflineAIPane.h"
#include "ui/prefs/PreferencesRoute.h"
#include "ui/prefs/ProviderConnectionSheet.h"
#include "vocabulary/ColorCode.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <nlohmann/json.hpp>

#include <atomic>
#include <future>
#include <memory>
#include <mutex>

namespace corvane::ui {
namespace ui_shell_end_to_end_test {

using async_test::processEventsUntil;
using program_over_home::findVisibleAnywhere;

const QString localModel = QStringLiteral("local-model");
const QStringList answerPieces = { QStringLiteral("The Orion launch "), QStringLiteral("is on **March 3**, "),
    QStringLiteral("at the Lisbon office.") };

QString artifactPath(const QString& name)
{
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/artifacts/end-to-end");
    QDir().mkpath(folder);
    return folder + u'/' + name;
}

void writeText(const QString& path, const QByteArray& text)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

using test_doubles::FileOpener;

/// A local OpenAI-compatible server standing in for the user's "Custom AI": streamed answers for
/// the chat, one-shot answers for the program's helper requests, vectors for embeddings.
void serveCustomAI(test::ScriptedServer& server)
{
    server.on("GET", QStringLiteral("/v1/models"),
        test::ScriptedResponse::json(R"({"object":"list","data":[{"id":"local-model","object":"model"}]})"));
    server.respond("POST", QStringLiteral("/v1/chat/completions"), [](const test::RecordedRequest& request) {
        const nlohmann::json body = nlohmann::json::parse(request.body.toStdString(), nullptr, false);
        const bool streamed = body.is_object() && body.value("stream", false);
        // Slides as the generator's prompt teaches them: "$$" for quotes, one point per line.
        const bool deck = request.body.contains("Create a presentation content for the topic");
        const std::string slides = "Output:[{$$Title$$: $$The \"Orion\" launch$$,$$Body$$: $$Lisbon\nMarch 3$$,"
                                   "$$Type$$: $$Points$$}]";
        if (!streamed && deck) {
            nlohmann::json reply = { { "id", "x" }, { "object", "chat.completion" },
                { "choices",
                    { { { "index", 0 }, { "finish_reason", "stop" },
                        { "message", { { "role", "assistant" }, { "content", slides } } } } } } };
            return test::ScriptedResponse::json(QByteArray::fromStdString(reply.dump()));
        }
        if (!streamed) {
            // The helper steps: the question needs no agent, a follow-up stays on its topic; other
            // steps get an empty list.
            std::string content = "[]";
            if (request.body.contains("canAnswerFromContext")) {
                content = R"({"canAnswerFromContext": false, "needsAgenticMode": false, "reasoning": "notes"})";
            } else if (request.body.contains("needsAgenticMode")) {
                content = R"({"needsAgenticMode": false, "reasoning": "a fact from the notes"})";
            } else if (request.body.contains("NEW QUESTION")) {
                content = R"({"needsNewSearch": false, "reasoning": "the same launch", "confidence": 0.9})";
            }
            nlohmann::json reply = { { "id", "x" }, { "object", "chat.completion" },
                { "choices",
                    { { { "index", 0 }, { "finish_reason", "stop" },
                        { "message", { { "role", "assistant" }, { "content", content } } } } } } };
            return test::ScriptedResponse::json(QByteArray::fromStdString(reply.dump()));
        }
        std::vector<QByteArray> chunks;
        for (const QString& piece : deck ? QStringList { QString::fromStdString(slides) } : answerPieces) {
            nlohmann::json delta = { { "id", "x" }, { "object", "chat.completion.chunk" },
                { "choices", { { { "index", 0 }, { "delta", { { "content", piece.toStdString() } } } } } } };
            chunks.push_back("data: " + QByteArray::fromStdString(delta.dump()) + "\n\n");
        }
        chunks.push_back("data: [DONE]\n\n");
        return test::ScriptedResponse::eventStream(std::move(chunks), std::chrono::milliseconds(20));
    });
}

template<typename T> T* findVisible(QWidget* root, const QString& name = QString())
{
    for (T* widget : root->findChildren<T*>(name)) {
        if (widget->isVisible()) {
            return widget;
        }
    }
    return nullptr;
}

/// The whole program over a temporary home: real stores, brain folders, indexing and chat, with
/// the AI services served by the scripted server and the desktop's dialogs by the platform doubles.
class EndToEndTest : public ::testing::Test
{
protected:
    EndToEndTest()
        : doubles(makeTestPlatformServices())
    {
        serveCustomAI(server);
        documents = home.filePath(QStringLiteral("Projects/Orion"));
        writeText(documents + QStringLiteral("/launch-plan.md"),
            "# Orion launch plan\n\nThe Orion launch is on March 3, at the Lisbon office. The keynote starts at "
            "10:00 and the press gets the kit a week before.\n");
        writeText(documents + QStringLiteral("/budget.txt"),
            "Orion budget: the launch event costs 42,000 euros; travel is booked through the usual agency.\n");
        // Notes that share the project's words but not the answer, so the order of the sources counts.
        writeText(documents + QStringLiteral("/team.md"),
            "# Orion team\n\nMaya leads design, Tomas the backend; the Orion team meets on Mondays.\n");
        writeText(documents + QStringLiteral("/retro.txt"),
            "Orion retrospective: the beta went well, the onboarding needs work before any launch.\n");
        writeText(documents + QStringLiteral("/vendors.md"),
            "# Vendors\n\nPrinting by Grafica, catering by Sal e Pimenta, both booked for Orion.\n");
    }

    /// The program as `main()` builds it, over a temporary home, the platform doubles and the
    /// scripted server.
    AppEnvironment environment()
    {
        AppEnvironment e = program_over_home::environment(home, doubles.services, server.baseUrl());
        // The model catalogue comes from the scripted server, so its fetch (and the providers' boot
        // after it) ends while the program runs instead of waiting on an address that never answers.
        e.defaults->setValue(
            QStringLiteral("dynamicAIModelCatalogueURL"), server.url(QStringLiteral("/catalogue.json")));

        // The user's own server, saved as "Custom AI" and chosen for the chat and the helper steps.
        ProviderMetaManager connections(ProviderMetaManager::defaultKey, e.platform.secrets.get(), e.synced.get());
        EXPECT_TRUE(async_test::awaitResult(
            connections.saveSelection(ProviderMeta { server.baseUrl().toString(), QStringLiteral("local-key") },
                aiProvider::rawValue(AIProviderEnum::lmStudio))));
        FeatureModelStorage models(*e.synced, e.defaults.get(), false);
        const ModelPreference custom { aiProvider::rawValue(AIProviderEnum::lmStudio), localModel };
        for (const QString& feature : { QStringLiteral("accuracyZazedEdod"), QStringLiteral("accuracyUtility"),
                 QStringLiteral("accuracyContent") }) {
            models.saveSelection(custom, feature);
        }
        return e;
    }

    /// The program started as `main()` starts it, over `configured`, once its launch has run.
    std::unique_ptr<Program> launch(AppEnvironment configured)
    {
        auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
        EXPECT_NE(application, nullptr);
        auto shell = std::make_unique<Program>(*application, std::move(configured));
        QSignalSpy launched(&shell->delegate(), &AppDelegate::didFinishLaunching);
        QSignalSpy jobs(&shell->delegate(), &AppDelegate::launchJobsFinished);
        shell->shell().start();
        // The launch's own reads (saved connections, run-once loads) end before the test does.
        EXPECT_TRUE(processEventsUntil([&] { return launched.count() > 0 && jobs.count() > 0; }));
        return shell;
    }

    /// The window's picture, kept with the end-to-end artifacts, checked for reach, overlapping
    /// buttons and cut texts.
    QImage shoot(QWidget* window, const QString& name)
    {
        return corvane::test::view_checks::checkedShot(window, artifactPath(name));
    }

    /// The program started as a first launch starts it, with nothing set up: no saved provider and
    /// the seeded model choices, after `earlier` wrote what an earlier version left.
    std::unique_ptr<Program> launchFresh(const std::function<void(AppEnvironment&)>& earlier = {})
    {
        AppEnvironment e = program_over_home::environment(home, doubles.services, server.baseUrl());
        e.defaults->setValue(
            QStringLiteral("dynamicAIModelCatalogueURL"), server.url(QStringLiteral("/catalogue.json")));
        if (earlier) {
            earlier(e);
        }
        return launch(std::move(e));
    }

    /// Preferences opened from the main window's sidebar.
    PreferenceLumenoView* openPreferences(QWidget* window, LumenoMainView* main)
    {
        QTest::mouseClick(main->sidebar()->settingsButton(), Qt::LeftButton);
        PreferenceLumenoView* preferences = nullptr;
        EXPECT_TRUE(processEventsUntil([&] { return (preferences = findVisible<PreferenceLumenoView>(window)); }));
        return preferences;
    }

    /// Preferences of the main window a first launch opens; null when either did not open.
    PreferenceLumenoView* preferencesOfNewWindow(Program& shell, QWidget*& window)
    {
        LumenoMainView* main = nullptr;
        openMainWindow(shell, window, main);
        return HasFatalFailure() ? nullptr : openPreferences(window, main);
    }

    template<typename Pane>
    Pane* openPane(QWidget* window, PreferenceLumenoView* preferences, PreferenceLeftSideType which)
    {
        QTest::mouseClick(preferences->paneList()->row(which), Qt::LeftButton);
        Pane* pane = nullptr;
        EXPECT_TRUE(processEventsUntil([&] { return (pane = findVisible<Pane>(window)); }));
        return pane;
    }

    /// The Ollama sheet of the main window a first launch opens, from its gear in the Offline AI
    /// pane; null when it did not open.
    ProviderConnectionSheet* openOllamaSheet(Program& shell, AIProviderBlock*& ollama)
    {
        QWidget* window = nullptr;
        PreferenceLumenoView* preferences = preferencesOfNewWindow(shell, window);
        if (!preferences) {
            ADD_FAILURE() << "no preferences";
            return nullptr;
        }
        auto* offline = openPane<PreferenceLumenoOfflineAIView>(window, preferences, PreferenceLeftSideType::offLineAI);
        ollama = offline ? offline->ollamaBlock() : nullptr;
        if (!ollama) {
            ADD_FAILURE() << "no Ollama block";
            return nullptr;
        }
        return openSheetOf(*ollama);
    }

    /// The connection sheet of a provider's block, from its gear; null when it did not open.
    ProviderConnectionSheet* openSheetOf(AIProviderBlock& block)
    {
        QTest::mouseClick(block.gear(), Qt::LeftButton);
        ProviderConnectionSheet* sheet = nullptr;
        if (!processEventsUntil([&] { return (sheet = block.sheet()) && sheet->isVisible(); })) {
            ADD_FAILURE() << "the sheet did not open";
            return nullptr;
        }
        return sheet;
    }

    /// The chat's row ("Zazed Edod") of the Model Settings pane, opened; null when either is missing.
    ModelFeatureRow* chatModelRow(QWidget* window, PreferenceLumenoView* preferences)
    {
        auto* models = openPane<ModelSettingsPane>(window, preferences, PreferenceLeftSideType::modelSettings);
        ModelFeatureRow* chat = nullptr;
        for (ModelFeatureRow* candidate : models ? models->rows() : QList<ModelFeatureRow*>()) {
            chat = candidate->feature().title == u"Zazed Edod" ? candidate : chat;
        }
        return chat;
    }

    /// What each Model Settings row shows, by feature title, read from a freshly opened pane.
    std::map<QString, QString> shownModels(QWidget* window, PreferenceLumenoView* preferences)
    {
        // Another pane first, so the rows are built again from what is stored.
        openPane<AIProviderPane>(window, preferences, PreferenceLeftSideType::aiProviders);
        std::map<QString, QString> shown;
        if (auto* models = openPane<ModelSettingsPane>(window, preferences, PreferenceLeftSideType::modelSettings)) {
            for (ModelFeatureRow* row : models->rows()) {
                shown[row->feature().title] = row->displayText();
            }
        }
        return shown;
    }

    /// The providers whose row shows "Connected" beside its name, as the pane draws them.
    static QStringList connectedRows(AIProviderPane* pane)
    {
        QStringList connected;
        for (AIProviderBlock* block : pane->blocks()) {
            QWidget* mark = block->connectedMark();
            const auto* words = mark->findChild<CorvaneText*>();
            const auto* title = block->header()->findChild<CorvaneText*>(QStringLiteral("providerTitle"));
            if (mark->isVisible() && words && words->text() == QStringLiteral("Connected") && title) {
                connected << title->text();
            }
        }
        return connected;
    }

    /// Types an address and a key into a provider's sheet and saves it once its check passed;
    /// true when the sheet closed.
    bool connectProvider(QWidget* window, PreferenceLumenoView* preferences, AIProviderEnum provider,
        const QString& address, const QString& key)
    {
        auto* providers = openPane<AIProviderPane>(window, preferences, PreferenceLeftSideType::aiProviders);
        AIProviderBlock* block = providers ? providers->block(provider) : nullptr;
        if (!block) {
            ADD_FAILURE() << "no block for " << aiProvider::rawValue(provider).toStdString();
            return false;
        }
        ProviderConnectionSheet* sheet = openSheetOf(*block);
        if (!sheet) {
            return false;
        }
        sheet->urlField()->clear();
        QTest::keyClicks(sheet->urlField(), address);
        sheet->keyField()->clear();
        QTest::keyClicks(sheet->keyField(), key);
        EXPECT_TRUE(processEventsUntil([&] { return !sheet->model().checking.get(); }));
        QTest::mouseClick(sheet->saveButton(), Qt::LeftButton);
        return processEventsUntil([&] { return block->sheet() == nullptr; });
    }

    /// Shows the main window as a first launch does and answers its question for the role.
    void openMainWindow(Program& shell, QWidget*& window, LumenoMainView*& main)
    {
        shell.shell().showMainWindow();
        ASSERT_TRUE(processEventsUntil([&] {
            window = shell.shell().windows().window(WindowSlots::mainWindow);
            return window && window->isVisible() && window->findChild<LumenoMainView*>();
        }));
        main = window->findChild<LumenoMainView*>();
        // The window shows its busy mark first and builds its content on the next turn.
        ASSERT_TRUE(processEventsUntil([&] { return main->sidebar() && main->sidebar()->isVisible(); }));
        ASSERT_NE(shell.delegate().brains(), nullptr);
        shoot(window, QStringLiteral("0-opened.png"));

        // A first window asks for the user's role.
        ASSERT_TRUE(processEventsUntil([&] { return main->roleSheet() && main->roleSheet()->isVisible(); }));
        const QList<QPushButton*> roles = main->roleSheet()->roleCards();
        const auto writer = std::find_if(
            roles.begin(), roles.end(), [](QPushButton* card) { return card->text() == QStringLiteral("Writer"); });
        ASSERT_NE(writer, roles.end());
        QTest::mouseClick(*writer, Qt::LeftButton);
        QTest::mouseClick(main->roleSheet()->saveButton(), Qt::LeftButton);
        ASSERT_TRUE(processEventsUntil([&] { return !main->roleSheet(); }));
    }

    /// "Open" on the reference of the plan opens the plan itself with its application; where no
    /// application opens it, the user is told so and where the file is.
    void openThePlanFromItsReference(RightSideBarContexts& drawer)
    {
        const QString plan = QDir(documents).filePath(QStringLiteral("launch-plan.md"));
        QWidget* open = nullptr;
        for (QWidget* card : drawer.findChildren<QWidget*>(QStringLiteral("referenceCard"))) {
            auto* name = card->findChild<QLabel*>(QStringLiteral("referenceName"));
            if (name && name->text() == u"launch-plan.md") {
                open = card->findChild<QAbstractButton*>(QStringLiteral("referenceOpen"));
            }
        }
        ASSERT_NE(open, nullptr);
        doubles.alerts->clearRecords();
        {
            FileOpener opener;
            ASSERT_TRUE(corvane::test::view_checks::click(open));
            EXPECT_EQ(opener.opened, QStringList { plan });
        }
        EXPECT_TRUE(doubles.alerts->banners().isEmpty());
        // This desktop has no application for it.
        ASSERT_TRUE(corvane::test::view_checks::click(open));
        ASSERT_EQ(doubles.alerts->banners().size(), 1);
        const Banner said = doubles.alerts->banners().first();
        EXPECT_EQ(said.kind, BannerKind::Info);
        EXPECT_EQ(said.title, QStringLiteral("The file could not be opened"));
        EXPECT_EQ(said.message,
            QStringLiteral("No application on this computer opens it. It is at ") + QDir::toNativeSeparators(plan)
                + u'.');
        doubles.alerts->clearRecords();
    }

    /// Creates the brain "Orion" from the sidebar and indexes the project folder into it through the
    /// sources sheet it offers; the brain's chat shows, with the knowledge base beside it.
    void indexOrion(Program& shell, QWidget* window, LumenoMainView* main)
    {
        BrainViewModel* brains = shell.delegate().brains();
        // 1. "New Brain" in the sidebar opens the creation sheet; the brain is named and saved.
        auto* create = main->sidebar()->findChild<QAbstractButton*>(QStringLiteral("createBrain"));
        ASSERT_NE(create, nullptr);
        QTest::mouseClick(create, Qt::LeftButton);
        BrainSettingsLumenoView* sheet = nullptr;
        ASSERT_TRUE(processEventsUntil([&] {
            sheet = findVisible<BrainSettingsLumenoView>(window);
            return sheet != nullptr;
        }));
        auto* name = sheet->findChild<QLineEdit*>(QStringLiteral("nameField"));
        ASSERT_NE(name, nullptr);
        QTest::keyClicks(name, QStringLiteral("Orion"));
        shoot(sheet->window(), QStringLiteral("1-new-brain.png"));
        auto* save = sheet->findChild<QAbstractButton*>(QStringLiteral("primaryButton"));
        ASSERT_NE(save, nullptr);
        ASSERT_TRUE(processEventsUntil([&] { return save->isEnabled(); }));
        QTest::mouseClick(save, Qt::LeftButton);
        ASSERT_TRUE(processEventsUntil([&] {
            const auto selected = brains->selectedBrain.get();
            return selected && selected->name == QStringLiteral("Orion") && !brains->newlyAddedBrain.get()
                && !findVisible<BrainSettingsLumenoView>(window);
        }));

        // Selecting the first brain starts the guided tour a moment later, and the tour closes the
        // knowledge base. It waits on a control the brain's chat shows, so it is ended with Escape here,
        // before the brain is opened, rather than left to race what follows.
        ASSERT_NO_FATAL_FAILURE(main_window_steps::closeOfferAndEndTour(main));

        // 2. The brain's row opens its knowledge base, which offers an empty brain its sources.
        SidebarItemView* row = nullptr;
        ASSERT_TRUE(processEventsUntil([&] {
            const QList<SidebarItemView*> rows = main->sidebar()->brainRows();
            row = rows.size() == 1 && rows.first() && rows.first()->isVisible() ? rows.first() : nullptr;
            return row != nullptr;
        }));
        EXPECT_EQ(row->content().title, QStringLiteral("Orion"));
        QTest::mouseClick(row, Qt::LeftButton);
        sources::AddSourcesSheet* offer = nullptr;
        const bool offered = processEventsUntil([&] {
            offer = findVisibleAnywhere<sources::AddSourcesSheet>();
            return offer != nullptr;
        });
        shoot(window, QStringLiteral("2-brain-selected.png"));
        ASSERT_TRUE(offered);

        // 3. The project folder is dropped on the sheet and indexed.
        shoot(offer->window(), QStringLiteral("3-add-sources.png"));
        auto mime = std::make_unique<QMimeData>();
        mime->setUrls({ QUrl::fromLocalFile(documents) });
        QWidget* zone = offer->dropZone();
        const QPoint at = zone->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(zone, &enter);
        ASSERT_TRUE(enter.isAccepted());
        QDropEvent drop(at, Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(zone, &drop);
        ASSERT_TRUE(processEventsUntil([&] { return brains->lastReport.get().has_value(); }));
        ASSERT_TRUE(processEventsUntil([&] { return !findVisibleAnywhere<sources::AddSourcesSheet>(); }));

        // Behind the sheet, the brain's chat with the knowledge base beside it.
        ASSERT_TRUE(processEventsUntil([&] {
            return main->model().route.get() == SegmentIcon::chat && findVisible<KnowledgeBaseLumenoView>(window)
                && findVisible<ChatInputView>(window);
        }));
        shoot(window, QStringLiteral("3-indexed.png"));
    }

    /// Creates the brain "Orion" from the sidebar, indexes the project folder into it and asks it two
    /// questions through the window, checking what the local server heard.
    void askOrion(Program& shell, QWidget* window, LumenoMainView* main)
    {
        ASSERT_NO_FATAL_FAILURE(indexOrion(shell, window, main));

        // 4. A question typed in the list's composer starts a chat, answered from the brain with its sources.
        auto* composer = findVisible<ChatInputView>(window);
        ASSERT_NE(composer, nullptr);
        TokenTextView* text = composer->editor()->textView();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        QTest::mouseClick(text->viewport(), Qt::LeftButton);
        ASSERT_TRUE(processEventsUntil([&] { return QApplication::focusWidget() == text; }));
        QTest::keyClicks(text, QStringLiteral("When is the Orion launch?"));
        ASSERT_TRUE(processEventsUntil(
            [&] { return composer->toolbar()->shownAction() == chat::ChatInputModel::ActionButton::Send; }));
        QTest::keyClick(text, Qt::Key_Return);
        chat::ViewModel& session = shell.delegate().chatSession();
        const QString answer = answerPieces.join(QString());
        ASSERT_TRUE(processEventsUntil([&] {
            return !session.messages().isEmpty() && !session.hasActiveStreaming()
                && session.messages().last().responseText == answer;
        }));
        ContextCardsView* cards = nullptr;
        ASSERT_TRUE(processEventsUntil([&] {
            cards = findVisible<ContextCardsView>(window);
            return cards && !cards->tiles().isEmpty();
        }));
        shoot(window, QStringLiteral("4-answered.png"));
        // The answered chat at the two common screen sizes, in both looks: the composer keeps its
        // height, the sources stay beside the answer and the reply's actions stay in view.
        window->showNormal();
        for (const int code : { 1, 2 }) {
            writeColorCode(*shell.delegate().environment().defaults, code);
            for (const QSize size : { QSize(1280, 800), QSize(1920, 1080) }) {
                window->resize(size);
                ASSERT_TRUE(processEventsUntil([&] { return window->size() == size; }));
                QCoreApplication::processEvents();
                // The chat the question opened has a composer of its own.
                auto* shown = findVisible<ChatInputView>(window);
                ASSERT_NE(shown, nullptr);
                EXPECT_GE(shown->height(), 80) << size.width();
                // The question, the answer and the composer take the new look's colours: dark text
                // on a light window, light text on a dark one.
                const bool dark = code == 2;
                EXPECT_EQ(shown->palette().color(QPalette::Window).lightnessF() < 0.5, dark);
                QLabel* question = nullptr;
                ASSERT_TRUE(processEventsUntil([&] {
                    question = window->findChild<QLabel*>(QStringLiteral("userBubble"));
                    auto* sources = findVisible<ContextCardsView>(window);
                    return question && question->isVisible() && question->height() > 0
                        && (question->palette().color(QPalette::WindowText).lightnessF() > 0.5) == dark && sources
                        && !sources->tiles().isEmpty() && sources->height() > 0;
                }));
                QCoreApplication::processEvents();
                shoot(window,
                    QStringLiteral("4-answered-%1x%2-%3.png")
                        .arg(size.width())
                        .arg(size.height())
                        .arg(dark ? QStringLiteral("dark") : QStringLiteral("light")));
            }
        }
        writeColorCode(*shell.delegate().environment().defaults, 0);
        window->showMaximized();
        // A new look makes the reply's parts again (on the next turn of the event loop).
        QCoreApplication::processEvents();
        ASSERT_TRUE(processEventsUntil([&] {
            cards = findVisible<ContextCardsView>(window);
            return cards && !cards->tiles().isEmpty();
        }));
        // The first source is the note that holds the answer.
        auto* firstTitle = cards->tiles().first()->findChild<QLabel*>(QStringLiteral("cardTitle"));
        ASSERT_NE(firstTitle, nullptr);
        QStringList titles;
        for (QWidget* tile : cards->tiles()) {
            if (auto* title = tile->findChild<QLabel*>(QStringLiteral("cardTitle"))) {
                titles << title->text();
            }
        }
        EXPECT_TRUE(firstTitle->text().contains(QStringLiteral("launch-plan"))) << titles.join(u", ").toStdString();

        // A source opens the references beside the chat, at the two common screen sizes: the chat
        // narrows so no line of it lies under them, and the last turn's sources stay whole.
        window->showNormal();
        for (const QSize size : { QSize(1280, 720), QSize(1440, 900) }) {
            window->resize(size);
            ASSERT_TRUE(processEventsUntil([&] { return window->size() == size; }));
            ASSERT_TRUE(processEventsUntil([&] {
                cards = findVisible<ContextCardsView>(window);
                return cards && !cards->tiles().isEmpty();
            }));
            ASSERT_TRUE(corvane::test::view_checks::click(cards->tiles().first()));
            ChatMessageLumenoView* chat = nullptr;
            ASSERT_TRUE(processEventsUntil([&] {
                chat = findVisible<ChatMessageLumenoView>(window);
                return chat && chat->referencesPanel() && chat->referencesPanel()->isVisible();
            })) << "the source did not open the references";
            RightSideBarContexts* drawer = chat->referencesPanel();
            // The passages the answer drew on, each once: the block the answer sent is none of them.
            EXPECT_EQ(drawer->headerText(), QStringLiteral("References [%1]").arg(cards->tiles().size()));
            shoot(window, QStringLiteral("4-references-%1x%2.png").arg(size.width()).arg(size.height()));
            const QRect drawn(drawer->mapTo(window, QPoint()), drawer->size());
            const QRect text(chat->content()->mapTo(window, QPoint()), chat->content()->size());
            EXPECT_LE(text.right(), drawn.left()) << "the references lie over the chat";
            cards = findVisible<ContextCardsView>(window);
            ASSERT_NE(cards, nullptr);
            const QRect row(cards->mapTo(window, QPoint()), cards->size());
            EXPECT_LE(row.right(), drawn.left()) << "the sources run under the references";
            EXPECT_GE(cards->viewport()->height(), cards->widget()->height()) << "the sources are cut below";
            if (size == QSize(1280, 720)) {
                ASSERT_NO_FATAL_FAILURE(openThePlanFromItsReference(*drawer));
            }
            // The indexing note may still stand over the drawer's header: the user closes it first.
            auto* close = drawer->findChild<QAbstractButton*>(QStringLiteral("referencesClose"));
            ASSERT_NE(close, nullptr);
            const auto under = [&] {
                return window->childAt(close->mapTo(window, close->rect().center()));
            };
            for (QWidget* note = under(); note; note = note->parentWidget()) {
                if (note->objectName() == QStringLiteral("bannerCard")) {
                    ASSERT_TRUE(corvane::test::view_checks::click(
                        note->findChild<QAbstractButton*>(QStringLiteral("bannerClose"))));
                    break;
                }
            }
            ASSERT_TRUE(processEventsUntil([&] { return under() == close || close->isAncestorOf(under()); }))
                << "something stays over the references' close button";
            ASSERT_TRUE(corvane::test::view_checks::click(close));
            ASSERT_TRUE(processEventsUntil([&] { return !chat->referencesPanel(); }));
        }
        window->showMaximized();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));

        // What the server heard: the question, grounded in the brain's own text, with the saved key,
        // for the model chosen for the chat.
        bool grounded = false;
        for (const test::RecordedRequest& request : server.requestsTo("POST", QStringLiteral("/v1/chat/completions"))) {
            EXPECT_EQ(request.header("Authorization"), "Bearer local-key");
            EXPECT_TRUE(request.body.contains("\"model\":\"local-model\"")) << request.body.left(200).toStdString();
            grounded
                = grounded || (request.body.contains("\"stream\":true") && request.body.contains("press gets the kit"));
        }
        EXPECT_TRUE(grounded);

        // 5. A follow-up on the same launch is judged by the classifier and answered from the thread's
        // context, without searching the brain again.
        const qsizetype answered = session.messages().size();
        // The chat that the first question opened has a composer of its own.
        ChatInputView* chatComposer = nullptr;
        ASSERT_TRUE(processEventsUntil([&] {
            chatComposer = findVisible<ChatInputView>(window);
            return chatComposer != nullptr;
        }));
        TokenTextView* followUp = chatComposer->editor()->textView();
        QTest::mouseClick(followUp->viewport(), Qt::LeftButton);
        ASSERT_TRUE(processEventsUntil([&] { return QApplication::focusWidget() == followUp; }));
        QTest::keyClicks(followUp, QStringLiteral("Who gets the press kit?"));
        ASSERT_TRUE(processEventsUntil(
            [&] { return chatComposer->toolbar()->shownAction() == chat::ChatInputModel::ActionButton::Send; }));
        QTest::keyClick(followUp, Qt::Key_Return);
        ASSERT_TRUE(processEventsUntil([&] {
            return session.messages().size() > answered && !session.hasActiveStreaming()
                && session.messages().last().responseText == answer;
        })) << session.messages().size()
            << " rows, the last: " << session.messages().last().sendText.toStdString() << " -> "
            << session.messages().last().responseText.toStdString();
        bool judged = false;
        QString lastPrompt;
        for (const test::RecordedRequest& request : server.requestsTo("POST", QStringLiteral("/v1/chat/completions"))) {
            judged = judged || request.body.contains("NEW QUESTION: Who gets the press kit?");
            const nlohmann::json body = nlohmann::json::parse(request.body.toStdString(), nullptr, false);
            if (body.is_object() && body.value("stream", false) && !body["messages"].empty()) {
                lastPrompt = QString::fromStdString(body["messages"].back().dump());
            }
        }
        EXPECT_TRUE(judged) << "the follow-up was put to the classifier";
        EXPECT_TRUE(lastPrompt.contains(QStringLiteral("Who gets the press kit?"))) << lastPrompt.toStdString();
        EXPECT_FALSE(lastPrompt.contains(QStringLiteral("<Context>")))
            << "no second search: " << lastPrompt.toStdString();
    }

    QTemporaryDir home;
    test::ScriptedServer server;
    TestPlatformServices doubles;
    QString documents;
};

TEST_F(EndToEndTest, ABrainIsCreatedIndexedAndAskedThroughTheMainWindow)
{
    const std::unique_ptr<Program> program = launch(environment());
    ASSERT_TRUE(program->delegate().hasFinishedLaunching());
    Program& shell = *program;

    QWidget* window = nullptr;
    LumenoMainView* main = nullptr;
    openMainWindow(shell, window, main);
    if (HasFatalFailure()) {
        return;
    }
    askOrion(shell, window, main);
}

/// The parts of a source card: its title, its passage and the file's type under them.
struct SourceCardParts
{
    QLabel* title = nullptr;
    QLabel* passage = nullptr;
    QLabel* type = nullptr;
};

SourceCardParts partsOf(QWidget* card)
{
    SourceCardParts parts { card->findChild<QLabel*>(QStringLiteral("cardTitle")),
        card->findChild<QLabel*>(QStringLiteral("cardPreview")), nullptr };
    // The type is the card's lowest line of words.
    for (QLabel* label : card->findChildren<QLabel*>()) {
        if (label != parts.title && label != parts.passage && label->isVisible() && !label->text().isEmpty()
            && label->objectName() != QStringLiteral("cardBadge")
            && (!parts.type || label->mapTo(card, QPoint()).y() > parts.type->mapTo(card, QPoint()).y())) {
            parts.type = label;
        }
    }
    return parts;
}

// A brain's answer shows its sources as cards under it; with the chat's largest font picked in the
// chat's settings, each card's lines still stand one under the other: the title, the passage, then
// the file's type, none running over the next, all inside the card and the strip.
TEST_F(EndToEndTest, AtTheLargestChatFontASourceCardsPassageStaysAboveItsLabel)
{
    const std::unique_ptr<Program> program = launch(environment());
    Program& shell = *program;
    QWidget* window = nullptr;
    LumenoMainView* main = nullptr;
    ASSERT_NO_FATAL_FAILURE(openMainWindow(shell, window, main));
    ASSERT_NO_FATAL_FAILURE(indexOrion(shell, window, main));
    ASSERT_NO_FATAL_FAILURE(main_window_steps::sendFromComposer(main, QStringLiteral("When is the Orion launch?")));
    chat::ViewModel& session = shell.delegate().chatSession();
    ASSERT_TRUE(processEventsUntil([&] {
        return !session.messages().isEmpty() && !session.hasActiveStreaming()
            && session.messages().last().responseText == answerPieces.join(QString());
    }));
    ASSERT_TRUE(processEventsUntil([&] {
        auto* cards = findVisible<ContextCardsView>(window);
        return cards && !cards->tiles().isEmpty();
    })) << "the answer shows no sources";

    DropDownRow* font = main_window_steps::openChatFontRow(main);
    ASSERT_NE(font, nullptr);
    QStringList offered;
    ASSERT_NO_FATAL_FAILURE(main_window_steps::chooseChatFont(font, QStringLiteral("29 pt"), &offered));
    EXPECT_EQ(offered.value(offered.size() - 1), QStringLiteral("29 pt")) << "29 pt is not the largest size";
    // The answer's parts are made again at the new size.
    ContextCardsView* cards = nullptr;
    ASSERT_TRUE(processEventsUntil([&] {
        cards = findVisible<ContextCardsView>(window);
        const QLabel* title = cards && !cards->tiles().isEmpty()
            ? cards->tiles().first()->findChild<QLabel*>(QStringLiteral("cardTitle"))
            : nullptr;
        return title && title->font().pixelSize() == 27;
    })) << "the sources did not take the new font";
    corvane::test::view_checks::letTheLoopRun(100);
    int checked = 0;
    for (QWidget* card : cards->tiles()) {
        if (card->objectName() != QStringLiteral("contextCard")) {
            continue;
        }
        const SourceCardParts parts = partsOf(card);
        ASSERT_TRUE(parts.title && parts.passage && parts.type);
        SCOPED_TRACE(parts.title->text().toStdString());
        const auto frameOf = [card](const QWidget* part) {
            return QRect(part->mapTo(card, QPoint()), part->size());
        };
        EXPECT_LE(frameOf(parts.title).bottom(), frameOf(parts.passage).top()) << "the title runs into the passage";
        EXPECT_LE(frameOf(parts.passage).bottom(), frameOf(parts.type).top())
            << "the passage runs over the file's type by "
            << frameOf(parts.passage).bottom() - frameOf(parts.type).top() + 1 << " px";
        EXPECT_TRUE(card->rect().contains(frameOf(parts.type))) << "the file's type is cut by the card";
        EXPECT_GE(cards->viewport()->height(), card->height()) << "the card is cut by the strip";
        ++checked;
    }
    EXPECT_GT(checked, 0);
    shoot(window, QStringLiteral("5-sources-at-the-largest-font.png"));
}

// With the tracing switch on and every area's log enabled, a brain made from a folder that holds a
// person's private notes, indexed and asked, leaves no trace of what the user or the files wrote
// in the log: not the brain's name, the question, the file text, the folders, the files' names, the
// home folder, the server's address or the key.
TEST_F(EndToEndTest, TheTracedLogHoldsNoneOfTheUsersWordsNamesOrPaths)
{
    writeText(documents + QStringLiteral("/Kowalski Private/anna.kowalski@example.org contract.md"),
        "# Agreement\n\nSigned by Anna Kowalski (anna.kowalski@example.org), Rua Augusta 27, on the usual terms.\n");
    test::TracedLog log;
    AppEnvironment configured = environment();
    configured.defaults->setValue(AppDelegate::traceSwitchKey, QStringLiteral("1"));
    const std::unique_ptr<Program> program = launch(std::move(configured));
    Program& shell = *program;
    QWidget* window = nullptr;
    LumenoMainView* main = nullptr;
    openMainWindow(shell, window, main);
    if (HasFatalFailure()) {
        return;
    }
    askOrion(shell, window, main);
    if (HasFatalFailure()) {
        return;
    }
    // The switch was on: the log has lines to check.
    ASSERT_GT(log.lines().size(), 50);
    log.expectNoLineHolds({ home.path(), QDir::toNativeSeparators(home.path()), QStringLiteral("Projects/"),
        QStringLiteral("Kowalski"), QStringLiteral("anna.kowalski@example.org"), QStringLiteral("Rua Augusta"),
        QStringLiteral("launch-plan"), QStringLiteral("retro.txt"), QStringLiteral("vendors.md"),
        QStringLiteral("team.md"), QStringLiteral("Orion"), QStringLiteral("Lisbon"), QStringLiteral("42,000"),
        QStringLiteral("Grafica"), QStringLiteral("Pimenta"), QStringLiteral("Maya"), QStringLiteral("press kit"),
        QStringLiteral("March 3"), QStringLiteral("local-key"), server.baseUrl().authority() });
}

// A new user sets Corvane up from the window alone: Preferences from the sidebar, the address of
// their own server (given with "/v1") and its key typed into the Custom AI sheet and saved, the
// chat and helper models picked in the model settings; then a brain is made and asked. The test
// writes no setting itself.
TEST_F(EndToEndTest, ANewUserConnectsTheirServerInPreferencesAndAsksABrain)
{
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    ASSERT_NE(application, nullptr);
    Program shell(*application, program_over_home::environment(home, doubles.services, server.baseUrl()));
    QSignalSpy launched(&shell.delegate(), &AppDelegate::didFinishLaunching);
    shell.shell().start();
    ASSERT_TRUE(processEventsUntil([&] { return launched.count() > 0; }));
    QWidget* window = nullptr;
    LumenoMainView* main = nullptr;
    openMainWindow(shell, window, main);
    if (HasFatalFailure()) {
        return;
    }

    QTest::mouseClick(main->sidebar()->settingsButton(), Qt::LeftButton);
    PreferenceLumenoView* preferences = nullptr;
    ASSERT_TRUE(processEventsUntil([&] { return (preferences = findVisible<PreferenceLumenoView>(window)); }));
    QTest::mouseClick(preferences->paneList()->row(PreferenceLeftSideType::aiProviders), Qt::LeftButton);
    AIProviderPane* providers = nullptr;
    ASSERT_TRUE(processEventsUntil([&] { return (providers = findVisible<AIProviderPane>(window)); }));
    AIProviderBlock* custom = providers->block(AIProviderEnum::lmStudio);
    ASSERT_NE(custom, nullptr);
    corvane::test::view_checks::letTheLoopRun(50);
    EXPECT_TRUE(connectedRows(providers).isEmpty()) << "nothing is set up yet";
    QTest::mouseClick(custom->gear(), Qt::LeftButton);
    ProviderConnectionSheet* sheet = nullptr;
    ASSERT_TRUE(processEventsUntil([&] { return (sheet = custom->sheet()) && sheet->isVisible(); }));
    sheet->urlField()->clear();
    QTest::keyClicks(sheet->urlField(), server.baseUrl().toString() + QStringLiteral("/v1"));
    QTest::keyClicks(sheet->keyField(), QStringLiteral("local-key"));
    ASSERT_TRUE(processEventsUntil([&] {
        const QList<QCheckBox*> rows = sheet->modelRows();
        return !sheet->model().checking.get() && rows.size() == 1 && rows.first()->text() == localModel;
    }));
    shoot(sheet, QStringLiteral("p1-custom-ai.png"));
    QTest::mouseClick(sheet->saveButton(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return custom->sheet() == nullptr; }));
    // The row says so at once, and again when the pane is built anew; no other row claims it.
    EXPECT_TRUE(processEventsUntil([&] {
        return connectedRows(providers) == QStringList { QStringLiteral("Custom AI") };
    })) << connectedRows(providers).join(QStringLiteral(", ")).toStdString();
    shoot(window, QStringLiteral("p1-custom-ai-connected.png"));
    QTest::mouseClick(preferences->paneList()->row(PreferenceLeftSideType::general), Qt::LeftButton);
    QTest::mouseClick(preferences->paneList()->row(PreferenceLeftSideType::aiProviders), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return (providers = findVisible<AIProviderPane>(window)); }));
    EXPECT_TRUE(processEventsUntil([&] {
        return connectedRows(providers) == QStringList { QStringLiteral("Custom AI") };
    })) << connectedRows(providers).join(QStringLiteral(", ")).toStdString();

    QTest::mouseClick(preferences->paneList()->row(PreferenceLeftSideType::modelSettings), Qt::LeftButton);
    ModelSettingsPane* models = nullptr;
    ASSERT_TRUE(processEventsUntil([&] { return (models = findVisible<ModelSettingsPane>(window)); }));
    for (const QString& feature : { QStringLiteral("Zazed Edod"), QStringLiteral("Utility") }) {
        ModelFeatureRow* row = nullptr;
        for (ModelFeatureRow* candidate : models->rows()) {
            row = candidate->feature().title == feature ? candidate : row;
        }
        ASSERT_NE(row, nullptr);
        QTest::mouseClick(row->button(), Qt::LeftButton);
        ASSERT_TRUE(processEventsUntil([&] { return row->popup() && row->popup()->isVisible(); }));
        // The service set up a moment ago is a collapsed group of the picker: the user opens it.
        QAbstractButton* group = row->popup()->groupHeader(QStringLiteral("Custom AI"));
        ASSERT_NE(group, nullptr) << feature.toStdString();
        QTest::mouseClick(group, Qt::LeftButton);
        QAbstractButton* pick = nullptr;
        ASSERT_TRUE(processEventsUntil([&] {
            return (pick = row->popup()->modelRow(QStringLiteral("Custom AI"), localModel));
        })) << feature.toStdString();
        QTest::mouseClick(pick, Qt::LeftButton);
        ASSERT_TRUE(processEventsUntil([&] { return row->popup() == nullptr; }));
        EXPECT_EQ(row->displayText(), localModel + QStringLiteral(" (Custom AI)"));
    }
    shoot(window, QStringLiteral("p2-models-picked.png"));

    askOrion(shell, window, main);
}

// The first provider a new user connects offers, once, to serve every feature still on the seeded
// choice of a service that cannot answer; a row the user picked stays, and a provider connected
// later asks nothing.
TEST_F(EndToEndTest, TheFirstProviderConnectedOffersItsModelsOnceAndKeepsPickedRows)
{
    // Translate was picked by hand in an earlier version, on a service whose key is gone.
    const ModelPreference picked { aiProvider::rawValue(AIProviderEnum::openAI), QStringLiteral("gpt-4o") };
    const std::unique_ptr<Program> program = launchFresh([&](AppEnvironment& e) {
        FeatureModelStorage(*e.synced, e.defaults.get(), false)
            .saveSelection(picked, QStringLiteral("accuracyTranslate"));
    });
    QWidget* window = nullptr;
    PreferenceLumenoView* preferences = preferencesOfNewWindow(*program, window);
    ASSERT_NE(preferences, nullptr);
    const std::map<QString, QString> seeded = shownModels(window, preferences);
    ASSERT_EQ(seeded.size(), 11U);
    EXPECT_EQ(seeded.at(QStringLiteral("Translate")), QStringLiteral("gpt-4o (OpenAI)"));

    doubles.alerts->setNextAnswer(QStringLiteral("Yes"));
    ASSERT_TRUE(connectProvider(window, preferences, AIProviderEnum::lmStudio,
        server.baseUrl().toString() + QStringLiteral("/v1"), QStringLiteral("local-key")));
    ASSERT_EQ(doubles.alerts->questions().size(), 1);
    const AlertQuestion offer = doubles.alerts->questions().first();
    EXPECT_EQ(offer.title, QStringLiteral("Use Custom AI for your features?"));
    // The offer is what the user came for: Return takes it.
    EXPECT_EQ(offer.buttons, (QStringList { QStringLiteral("Yes"), QStringLiteral("Not now") }));
    EXPECT_TRUE(offer.message.contains(QStringLiteral("9 features"))) << offer.message.toStdString();

    const std::map<QString, QString> adopted = shownModels(window, preferences);
    ASSERT_EQ(adopted.size(), 11U);
    for (const auto& [title, shown] : adopted) {
        // The server lists no model of the indexing kind, so that row keeps what it had.
        const QString expected = title == u"Translate" ? QStringLiteral("gpt-4o (OpenAI)")
            : title == u"Indexing Model"               ? seeded.at(title)
                                                       : localModel + QStringLiteral(" (Custom AI)");
        EXPECT_EQ(shown.toStdString(), expected.toStdString()) << title.toStdString();
    }
    shoot(window, QStringLiteral("offer-adopted.png"));

    // A second provider connected later asks nothing and moves no row.
    ASSERT_TRUE(connectProvider(
        window, preferences, AIProviderEnum::openAIAzure, server.baseUrl().toString(), QStringLiteral("azure-key")));
    EXPECT_EQ(doubles.alerts->questions().size(), 1);
    EXPECT_EQ(shownModels(window, preferences), adopted);
}

/// The models a picker lists under `provider` once its group is open, or why it lists none.
QStringList openedGroupRows(ModelPickerPanel& picker, const QString& provider)
{
    QAbstractButton* header = nullptr;
    if (!processEventsUntil([&] {
            header = picker.groupHeader(provider);
            return header && header->isVisible() && !header->rect().isEmpty();
        })) {
        return { QStringLiteral("no group: ") + picker.groupTitles().join(u", ") };
    }
    const auto rowsOf = [&] {
        QStringList rows;
        for (const QString& row : picker.visibleRows()) {
            if (row.startsWith(provider + u'/')) {
                rows << row.mid(provider.size() + 1);
            }
        }
        return rows;
    };
    if (rowsOf().isEmpty() && picker.emptyText().isEmpty()) {
        QTest::mouseClick(header, Qt::LeftButton);
        processEventsUntil([&] { return !rowsOf().isEmpty() || !picker.emptyText().isEmpty(); });
    }
    const QStringList rows = rowsOf();
    return rows.isEmpty() ? QStringList { picker.emptyText() } : rows;
}

// The models the user ticked in their server's sheet are what every chat picker offers of it: the
// Model Settings rows of the chat and the palette, the chat's own picker, a new brain's chat
// picker and the assistant's model switch. So they stay after a relaunch with that server down,
// when no live list can come.
TEST_F(EndToEndTest, EveryChatPickerOffersTheTickedModelsOfASavedServerAlsoWhenItIsDown)
{
    auto own = std::make_unique<test::ScriptedServer>();
    own->on("GET", QStringLiteral("/v1/models"),
        test::ScriptedResponse::json(
            R"({"object":"list","data":[{"id":"own-model","object":"model"},{"id":"other-model","object":"model"}]})"));
    const QString custom = aiProvider::rawValue(AIProviderEnum::lmStudio);
    const QStringList ticked { QStringLiteral("own-model"), QStringLiteral("other-model") };
    int brains = 0;
    for (const bool down : { false, true }) {
        SCOPED_TRACE(down ? "relaunched with the server down" : "once saved");
        if (down) {
            own.reset();
        }
        const std::unique_ptr<Program> program = launchFresh();
        QWidget* window = nullptr;
        LumenoMainView* main = nullptr;
        openMainWindow(*program, window, main);
        ASSERT_FALSE(HasFatalFailure());
        PreferenceLumenoView* preferences = openPreferences(window, main);
        ASSERT_NE(preferences, nullptr);
        if (!down) {
            auto* pane = openPane<AIProviderPane>(window, preferences, PreferenceLeftSideType::aiProviders);
            AIProviderBlock* block = pane ? pane->block(AIProviderEnum::lmStudio) : nullptr;
            ASSERT_NE(block, nullptr);
            ProviderConnectionSheet* sheet = openSheetOf(*block);
            ASSERT_NE(sheet, nullptr);
            sheet->urlField()->clear();
            QTest::keyClicks(sheet->urlField(), own->baseUrl().toString() + QStringLiteral("/v1"));
            QTest::keyClicks(sheet->keyField(), QStringLiteral("own-key"));
            ASSERT_TRUE(processEventsUntil([&] {
                QStringList listed;
                for (QCheckBox* row : sheet->modelRows()) {
                    if (row->isChecked()) {
                        listed << row->text();
                    }
                }
                return !sheet->model().checking.get() && listed == ticked;
            })) << "the sheet does not tick the server's two models";
            doubles.alerts->setNextAnswer(QStringLiteral("Yes"));
            QTest::mouseClick(sheet->saveButton(), Qt::LeftButton);
            ASSERT_TRUE(processEventsUntil([&] { return block->sheet() == nullptr; }));
        }

        // Model Settings: the chat's row and the palette's.
        auto* models = openPane<ModelSettingsPane>(window, preferences, PreferenceLeftSideType::modelSettings);
        ASSERT_NE(models, nullptr);
        for (const QString& feature : { QStringLiteral("Zazed Edod"), QStringLiteral("Zudav Adiduda") }) {
            ModelFeatureRow* row = nullptr;
            for (ModelFeatureRow* candidate : models->rows()) {
                row = candidate->feature().title == feature ? candidate : row;
            }
            ASSERT_NE(row, nullptr) << feature.toStdString();
            // The offer put the row on the server; the assistant's switch below moves the chat's.
            EXPECT_TRUE(row->displayText().endsWith(u" (Custom AI)")) << row->displayText().toStdString();
            QTest::mouseClick(row->button(), Qt::LeftButton);
            ASSERT_TRUE(processEventsUntil([&] { return row->popup() && row->popup()->isVisible(); }));
            EXPECT_EQ(openedGroupRows(*row->popup(), custom), ticked) << feature.toStdString();
            if (!down) {
                shoot(row->popup(), QStringLiteral("saved-models-settings.png"));
            }
            QTest::keyClick(row->popup(), Qt::Key_Escape);
            ASSERT_TRUE(processEventsUntil([&] { return row->popup() == nullptr || !row->popup()->isVisible(); }));
        }

        // The chat's picker, in the general chat's settings.
        QTest::mouseClick(main->sidebar()->defaultChatRow(), Qt::LeftButton);
        ChatListLumenoView* list = nullptr;
        ASSERT_TRUE(processEventsUntil([&] { return (list = findVisible<ChatListLumenoView>(window)); }));
        QTest::mouseClick(list->settingsToggle(), Qt::LeftButton);
        ASSERT_TRUE(processEventsUntil([&] { return list->settingsPanel() && list->settingsPanel()->isVisible(); }));
        DropDownRow* modelRow = list->settingsPanel()->row(ChatSettingsEnum::model);
        ASSERT_NE(modelRow, nullptr);
        ASSERT_TRUE(processEventsUntil([&] {
            return corvane::test::view_checks::isShown(modelRow->button()) && !modelRow->button()->rect().isEmpty();
        }));
        ASSERT_TRUE(corvane::test::view_checks::click(modelRow->button()));
        QPointer<ModelPopoverView> chatPicker;
        ASSERT_TRUE(processEventsUntil([&] {
            chatPicker = qobject_cast<ModelPopoverView*>(modelRow->popup());
            return chatPicker && chatPicker->isVisible();
        }));
        EXPECT_EQ(openedGroupRows(*chatPicker, custom), ticked);
        if (!down) {
            shoot(chatPicker, QStringLiteral("saved-models-chat.png"));
        }
        QTest::keyClick(chatPicker, Qt::Key_Escape);

        // A new brain's chat picker.
        ASSERT_NO_FATAL_FAILURE(main_window_steps::createBrain(main, program->delegate().brains(),
            QStringLiteral("Notes %1").arg(++brains), [&](BrainSettingsLumenoView* brainSheet) {
                // The chat model is one of the sheet's advanced settings.
                QTest::mouseClick(brainSheet->advancedToggle()->button(), Qt::LeftButton);
                ModelDropDown* brainPicker = nullptr;
                ASSERT_TRUE(processEventsUntil([&] {
                    brainPicker = findVisible<ModelDropDown>(brainSheet, QStringLiteral("chatPicker"));
                    return brainPicker != nullptr;
                }));
                brainPicker->open();
                ASSERT_TRUE(processEventsUntil([&] { return brainPicker->isOpen(); }));
                for (const QString& model : ticked) {
                    EXPECT_NE(brainPicker->row(custom, model), nullptr)
                        << model.toStdString() << " in " << brainPicker->sections().join(u", ").toStdString();
                }
                brainPicker->close();
            }));

        // The assistant's switch, from the general chat's composer.
        QTest::mouseClick(main->sidebar()->defaultChatRow(), Qt::LeftButton);
        ASSERT_TRUE(processEventsUntil([&] { return findVisible<ChatListLumenoView>(window) != nullptr; }));
        chat::ViewModel& session = program->delegate().chatSession();
        const qsizetype before = session.messages().size();
        ASSERT_NO_FATAL_FAILURE(main_window_steps::sendFromComposer(main, QStringLiteral("switch to other-model")));
        ASSERT_TRUE(processEventsUntil([&] {
            return session.messages().size() > before && !session.hasActiveStreaming()
                && !session.messages().last().responseText.isEmpty();
        }));
        EXPECT_EQ(session.session().currentModel, (ModelPreference { custom, QStringLiteral("other-model") }))
            << session.messages().last().responseText.toStdString();
    }
}

// Ollama, connected from the Offline AI pane, is offered under the name the pane shows.
TEST_F(EndToEndTest, TheOfferForOllamaNamesItAsThePaneDoes)
{
    const std::unique_ptr<Program> program = launchFresh();
    AIProviderBlock* ollama = nullptr;
    ProviderConnectionSheet* sheet = openOllamaSheet(*program, ollama);
    ASSERT_NE(sheet, nullptr);
    doubles.alerts->setNextAnswer(QStringLiteral("Yes"));
    sheet->urlField()->clear();
    QTest::keyClicks(sheet->urlField(), server.baseUrl().toString());
    ASSERT_TRUE(processEventsUntil([&] { return !sheet->model().checking.get() && !sheet->modelRows().isEmpty(); }));
    QTest::mouseClick(sheet->saveButton(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return ollama->sheet() == nullptr; }));
    ASSERT_EQ(doubles.alerts->questions().size(), 1);
    const AlertQuestion offer = doubles.alerts->questions().first();
    EXPECT_EQ(offer.title.toStdString(), "Use Ollama for your features?");
    EXPECT_TRUE(offer.message.contains(QStringLiteral(" Use Ollama's models for them?")))
        << offer.message.toStdString();
}

// The Ollama sheet opens on the address the program asks Ollama at, the default one when nothing is
// saved, and says at once whether a server answers there, before the user types anything.
TEST_F(EndToEndTest, TheOllamaSheetChecksTheAddressItOpensOn)
{
    struct Case
    {
        const char* name;
        QUrl root;
        bool answers;
    };
    const std::vector<Case> cases {
        { "a server answers", server.baseUrl(), true },
        { "nothing listens there", QUrl(QStringLiteral("http://127.0.0.1:9")), false },
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        AppEnvironment::Machine machine = program_over_home::machine(home, doubles.services, server.baseUrl());
        machine.chatEndpoints[AIProviderEnum::offlineAI] = row.root;
        AppEnvironment e = AppEnvironment::compose(std::move(machine));
        e.defaults->setValue(
            QStringLiteral("dynamicAIModelCatalogueURL"), server.url(QStringLiteral("/catalogue.json")));
        const std::unique_ptr<Program> program = launch(std::move(e));
        // The launch lists the models of the server there already; the sheet's own check comes after.
        const std::size_t listsBefore = server.requestsTo("GET", QStringLiteral("/v1/models")).size();
        AIProviderBlock* ollama = nullptr;
        ProviderConnectionSheet* sheet = openOllamaSheet(*program, ollama);
        ASSERT_NE(sheet, nullptr);
        ASSERT_TRUE(processEventsUntil([&] { return !sheet->urlField()->text().isEmpty(); }));
        EXPECT_EQ(sheet->urlField()->text(), row.root.toString());
        // Nothing was typed: the address the sheet opened on is asked by itself.
        ASSERT_TRUE(processEventsUntil([&] {
            return !sheet->model().checking.get()
                && (row.answers ? !sheet->modelRows().isEmpty() : sheet->model().showErrorMessage.get());
        }));
        if (row.answers) {
            EXPECT_GT(server.requestsTo("GET", QStringLiteral("/v1/models")).size(), listsBefore);
            ASSERT_EQ(sheet->modelRows().size(), 1);
            EXPECT_EQ(sheet->modelRows().first()->text(), localModel);
            EXPECT_TRUE(sheet->shownError().isEmpty()) << sheet->shownError().toStdString();
        } else {
            EXPECT_EQ(sheet->shownError(), QStringLiteral("Server not connected"));
            EXPECT_TRUE(sheet->modelRows().isEmpty());
        }
        shoot(sheet,
            QStringLiteral("ollama-opened-") + QString::fromLatin1(row.answers ? "answering" : "silent")
                + QStringLiteral(".png"));
        QTest::mouseClick(sheet->closeButton(), Qt::LeftButton);
        ASSERT_TRUE(processEventsUntil([&] { return ollama->sheet() == nullptr || !ollama->sheet()->isVisible(); }));
    }
}

// An Azure OpenAI resource's models are its deployments: once it is connected the model pickers
// offer them, and they still do after the program starts again.
TEST_F(EndToEndTest, AConnectedAzureResourceOffersItsDeploymentsInThePickers)
{
    server.on("GET", QStringLiteral("/openai/deployments"),
        test::ScriptedResponse::json(R"({"data":[{"id":"gpt-4o-deploy","model":"gpt-4o","status":"succeeded"}]})"));
    const QString azure = aiProvider::rawValue(AIProviderEnum::openAIAzure);
    for (const bool restarted : { false, true }) {
        SCOPED_TRACE(restarted ? "after a restart" : "once connected");
        const std::unique_ptr<Program> program = launchFresh();
        QWidget* window = nullptr;
        PreferenceLumenoView* preferences = preferencesOfNewWindow(*program, window);
        ASSERT_NE(preferences, nullptr);
        if (!restarted) {
            doubles.alerts->setNextAnswer(QStringLiteral("Not now"));
            ASSERT_TRUE(connectProvider(window, preferences, AIProviderEnum::openAIAzure, server.baseUrl().toString(),
                QStringLiteral("azure-key")));
        }
        ModelFeatureRow* chat = chatModelRow(window, preferences);
        ASSERT_NE(chat, nullptr);
        QTest::mouseClick(chat->button(), Qt::LeftButton);
        ASSERT_TRUE(processEventsUntil([&] { return chat->popup() && chat->popup()->isVisible(); }));
        QAbstractButton* group = nullptr;
        ASSERT_TRUE(processEventsUntil([&] { return (group = chat->popup()->groupHeader(azure)) != nullptr; }));
        QTest::mouseClick(group, Qt::LeftButton);
        EXPECT_TRUE(
            processEventsUntil([&] { return chat->popup()->modelRow(azure, QStringLiteral("gpt-4o-deploy")); }));
        QTest::keyClick(chat->popup(), Qt::Key_Escape);
    }
}

// Deployments the resource lists only after the picker opened (a slow service, or the set-up that
// a fresh model catalogue starts again) join the open picker instead of leaving it without them.
TEST_F(EndToEndTest, DeploymentsListedAfterThePickerOpenedJoinIt)
{
    // The service's answer waits, once held, until the test lets it go.
    struct Gate
    {
        std::promise<void> opening;
        std::shared_future<void> opened = opening.get_future().share();
        std::atomic<bool> held { false };
        std::once_flag once;
        void release()
        {
            std::call_once(once, [this] { opening.set_value(); });
        }
    };
    auto gate = std::make_shared<Gate>();
    // The server's threads must not be left waiting when the test ends early.
    const std::unique_ptr<Gate, void (*)(Gate*)> releaseAtEnd(gate.get(), [](Gate* held) { held->release(); });
    server.respond("GET", QStringLiteral("/openai/deployments"), [gate](const test::RecordedRequest&) {
        if (gate->held) {
            gate->opened.wait();
        }
        return test::ScriptedResponse::json(
            R"({"data":[{"id":"gpt-4o-deploy","model":"gpt-4o","status":"succeeded"}]})");
    });
    const QString azure = aiProvider::rawValue(AIProviderEnum::openAIAzure);
    {
        const std::unique_ptr<Program> first = launchFresh();
        QWidget* window = nullptr;
        PreferenceLumenoView* preferences = preferencesOfNewWindow(*first, window);
        ASSERT_NE(preferences, nullptr);
        doubles.alerts->setNextAnswer(QStringLiteral("Not now"));
        ASSERT_TRUE(connectProvider(window, preferences, AIProviderEnum::openAIAzure, server.baseUrl().toString(),
            QStringLiteral("azure-key")));
    }

    gate->held = true;
    const std::size_t askedBefore = server.requestsTo("GET", QStringLiteral("/openai/deployments")).size();
    const std::unique_ptr<Program> program = launchFresh();
    QWidget* window = nullptr;
    PreferenceLumenoView* preferences = preferencesOfNewWindow(*program, window);
    ASSERT_NE(preferences, nullptr);
    ModelFeatureRow* chat = chatModelRow(window, preferences);
    ASSERT_NE(chat, nullptr);
    ASSERT_TRUE(processEventsUntil([&] {
        return server.requestsTo("GET", QStringLiteral("/openai/deployments")).size() > askedBefore;
    })) << "the restarted program asks the resource for its deployments";
    QTest::mouseClick(chat->button(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return chat->popup() && chat->popup()->isVisible(); }));
    // Its group opens on what the resource offers so far: not the deployment it has yet to list.
    QAbstractButton* group = nullptr;
    ASSERT_TRUE(processEventsUntil([&] { return (group = chat->popup()->groupHeader(azure)) != nullptr; }))
        << chat->popup()->groupTitles().join(u", ").toStdString();
    QTest::mouseClick(group, Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] {
        QAbstractButton* now = chat->popup()->groupHeader(azure);
        return now && now != group;
    }));
    EXPECT_EQ(chat->popup()->modelRow(azure, QStringLiteral("gpt-4o-deploy")), nullptr);

    gate->release();
    EXPECT_TRUE(processEventsUntil([&] { return chat->popup()->modelRow(azure, QStringLiteral("gpt-4o-deploy")); }))
        << chat->popup()->visibleRows().join(u", ").toStdString();
}

// "Not now" leaves every row as it was, and the offer is not made again when a provider that
// could still serve those rows is saved later.
TEST_F(EndToEndTest, NotNowKeepsTheSeededRowsAndTheOfferIsNotMadeAgain)
{
    const std::unique_ptr<Program> program = launchFresh();
    QWidget* window = nullptr;
    PreferenceLumenoView* preferences = preferencesOfNewWindow(*program, window);
    ASSERT_NE(preferences, nullptr);
    const std::map<QString, QString> seeded = shownModels(window, preferences);

    doubles.alerts->setNextAnswer(QStringLiteral("Not now"));
    ASSERT_TRUE(connectProvider(window, preferences, AIProviderEnum::lmStudio,
        server.baseUrl().toString() + QStringLiteral("/v1"), QStringLiteral("local-key")));
    ASSERT_EQ(doubles.alerts->questions().size(), 1);
    EXPECT_EQ(shownModels(window, preferences), seeded);

    ASSERT_TRUE(connectProvider(window, preferences, AIProviderEnum::lmStudio,
        server.baseUrl().toString() + QStringLiteral("/v1"), QStringLiteral("local-key-2")));
    EXPECT_EQ(doubles.alerts->questions().size(), 1);
    EXPECT_EQ(shownModels(window, preferences), seeded);
}

// A new user's status menu holds only the ways into the windows and the palette, because "Hide
// Writing Features from the Status Menu" starts on; turning it off in General brings the writing
// commands back at the top of the menu.
TEST_F(EndToEndTest, ANewUsersStatusMenuHidesTheWritingFeaturesUntilGeneralShowsThem)
{
    const std::unique_ptr<Program> program = launchFresh();
    ASSERT_NE(program->shell().statusBar(), nullptr);
    const auto menuTexts = [&program] {
        QStringList texts;
        for (QAction* action : program->shell().statusBar()->statusBarMenu().actions()) {
            texts << action->text();
        }
        return texts;
    };
    const QStringList writing { QStringLiteral("Rewrite"), QStringLiteral("Continue writing"),
        QStringLiteral("Fix grammar"), QStringLiteral("Smart write"), QStringLiteral("Snippets") };
    for (const QString& feature : writing) {
        EXPECT_FALSE(menuTexts().contains(feature)) << feature.toStdString();
    }
    EXPECT_TRUE(menuTexts().contains(QStringLiteral("Home")));

    QWidget* window = nullptr;
    PreferenceLumenoView* preferences = preferencesOfNewWindow(*program, window);
    ASSERT_NE(preferences, nullptr);
    auto* general = openPane<PreferenceLumenoGeneralView>(window, preferences, PreferenceLeftSideType::general);
    ASSERT_NE(general, nullptr);
    LumenoGeneralActionView* hide = general->row(GeneralPreferncesLumenoEnum::Modern);
    ASSERT_NE(hide, nullptr);
    EXPECT_TRUE(hide->toggle()->isChecked());
    QTest::mouseClick(hide->toggle(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return menuTexts().mid(0, writing.size()) == writing; }))
        << menuTexts().join(u", ").toStdString();
}

// "Home" in the status menu opens the main window on the dashboard.
TEST_F(EndToEndTest, HomeInTheStatusMenuOpensTheDashboard)
{
    const std::unique_ptr<Program> program = launch(environment());
    ASSERT_NE(program->shell().statusBar(), nullptr);
    QAction* home = nullptr;
    for (QAction* action : program->shell().statusBar()->statusBarMenu().actions()) {
        home = action->text() == QLatin1String("Home") ? action : home;
    }
    ASSERT_NE(home, nullptr);
    home->trigger();
    ASSERT_TRUE(
        processEventsUntil([&] { return findVisibleAnywhere<dashboard_view::HomeDashboardView>() != nullptr; }));
    QWidget* window = program->shell().windows().window(WindowSlots::mainWindow);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->findChild<LumenoMainView*>()->model().route.get(), SegmentIcon::dashboard);
}

// "Summarize", "Counter argument" and "Explain code" are answered in the main window's chat: the
// command's prompt, with the user's text, is sent there on the user's behalf.
TEST_F(EndToEndTest, SummarizeOpensTheChatWithTheAnswer)
{
    const std::unique_ptr<Program> program = launch(environment());
    ASSERT_TRUE(program->delegate().hasFinishedLaunching());
    Program& shell = *program;

    shell.delegate().writing().runWritingAction(
        QStringLiteral("Summarize"), QStringLiteral("The press kit ships on Friday."));
    QWidget* window = nullptr;
    ASSERT_TRUE(processEventsUntil([&] {
        window = shell.shell().windows().window(WindowSlots::mainWindow);
        return window && window->isVisible() && window->findChild<LumenoMainView*>();
    }));
    chat::ViewModel& session = shell.delegate().chatSession();
    const QString answer = answerPieces.join(QString());
    ASSERT_TRUE(processEventsUntil([&] {
        return !session.messages().isEmpty() && !session.hasActiveStreaming()
            && session.messages().last().responseText == answer;
    })) << session.messages().size()
        << " rows"
        << (session.messages().isEmpty() ? std::string()
                                         : ", the last answer: " + session.messages().last().responseText.toStdString()
                       + " / error: " + session.messages().last().responseError.value_or(QString()).toStdString()
                       + " / streaming: " + std::to_string(session.hasActiveStreaming()) + " / requests: "
                       + std::to_string(server.requestsTo("POST", QStringLiteral("/v1/chat/completions")).size()));
    auto* main = window->findChild<LumenoMainView*>();
    EXPECT_EQ(main->model().route.get(), SegmentIcon::chat);
    shoot(window, QStringLiteral("summarize-in-chat.png"));

    bool asked = false;
    for (const test::RecordedRequest& request : server.requestsTo("POST", QStringLiteral("/v1/chat/completions"))) {
        asked = asked
            || (request.body.contains("\"stream\":true") && request.body.contains("The press kit ships on Friday."));
    }
    EXPECT_TRUE(asked);
}

// "Explain code" is asked in the chat like the summaries; once its answer is whole it also opens in
// the explain window, where "Tell me more" goes on from it.
TEST_F(EndToEndTest, AnExplanationOfCodeAnsweredInTheChatOpensInTheExplainWindow)
{
    const std::unique_ptr<Program> program = launch(environment());
    ASSERT_TRUE(program->delegate().hasFinishedLaunching());
    Program& shell = *program;

    shell.delegate().writing().runWritingAction(QStringLiteral("Explain code"), QStringLiteral("total += price"));
    chat::ViewModel& session = shell.delegate().chatSession();
    const QString answer = answerPieces.join(QString());
    ExplainView* explain = nullptr;
    ASSERT_TRUE(processEventsUntil([&] {
        QWidget* window = shell.shell().windows().window(QStringLiteral("explainWindow"));
        explain = window && window->isVisible() ? window->findChild<ExplainView*>() : nullptr;
        return explain != nullptr;
    })) << "the explain window opens once the chat has the answer";
    EXPECT_EQ(explain->window()->windowTitle(), QStringLiteral("Corvane - Code Explanation"));
    EXPECT_EQ(explain->editor()->string(), answer.trimmed());
    ASSERT_FALSE(session.messages().isEmpty());
    EXPECT_EQ(session.messages().last().responseText, answer) << "the chat keeps the answer as well";
    EXPECT_TRUE(session.messages().last().sendText.contains(u"total += price"));
    shoot(explain->window(), QStringLiteral("explain-code-window.png"));
}

// With a release feed that publishes a newer version, the launch's check shows the update dialog
// and the status menu offers "Update available", which shows it again.
TEST_F(EndToEndTest, ANewerReleaseReachesTheStatusMenuAndTheUpdateDialog)
{
    test::ScriptedResponse feed;
    feed.headers = { { "Content-Type", "application/rss+xml" } };
    feed.body = R"(<rss xmlns:sparkle="http://www.andymatuschak.org/xml-namespaces/sparkle" version="2.0"><channel>)"
                R"(<item><title>Next</title><sparkle:version>99.0</sparkle:version></item></channel></rss>)";
    server.on("GET", QStringLiteral("/feed.xml"), feed);
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    ASSERT_NE(application, nullptr);
    AppEnvironment configured = environment();
    configured.defaults->setValue(releaseFeed::addressKey, server.url(QStringLiteral("/feed.xml")).toString());
    Program shell(*application, std::move(configured));
    shell.shell().start();
    ASSERT_TRUE(processEventsUntil([&] { return doubles.alerts->questions().size() == 1; }));
    EXPECT_EQ(doubles.alerts->questions()[0].title, QStringLiteral("Update available"));

    QAction* entry = nullptr;
    ASSERT_TRUE(processEventsUntil([&] {
        for (QAction* action : shell.shell().statusBar()->statusBarMenu().actions()) {
            entry = action->text() == QLatin1String("Update available") ? action : entry;
        }
        return entry != nullptr;
    }));
    // At the end of the status menu; where the menu is the main window's own, Quit stays last.
    const QList<QAction*> entries = shell.shell().statusBar()->statusBarMenu().actions();
    if (shell.shell().statusBar()->isTrayAvailable()) {
        EXPECT_EQ(entries.last(), entry) << "at the end of the menu";
    } else {
        ASSERT_GE(entries.size(), 2);
        EXPECT_EQ(entries.last()->text(), QStringLiteral("Quit"));
        EXPECT_EQ(entries[entries.size() - 2], entry) << "just before Quit";
    }
    entry->trigger();
    ASSERT_TRUE(processEventsUntil([&] { return doubles.alerts->questions().size() == 2; }));
    EXPECT_EQ(server.requestsTo("GET", QStringLiteral("/feed.xml")).size(), 1u);
}

// "Create a presentation" opens the presentation form; its Submit asks the utility model with the
// generator's prompt, and the slides that come back are written as a presentation file.
TEST_F(EndToEndTest, ACreatedPresentationIsWrittenAsAPresentationFile)
{
    const std::unique_ptr<Program> program = launch(environment());
    ASSERT_TRUE(program->delegate().hasFinishedLaunching());
    Program& shell = *program;
    const QString decks = home.filePath(QStringLiteral("Decks"));
    shell.delegate().environment().writingHost->setPresentationFolder(decks);

    shell.delegate().writing().runWritingAction(QStringLiteral("Create a presentation"), QStringLiteral("Orion"));
    PresentationView* form = nullptr;
    ASSERT_TRUE(processEventsUntil([&] {
        QWidget* window = shell.shell().windows().window(QStringLiteral("presentWindow"));
        form = window && window->isVisible() ? window->findChild<PresentationView*>() : nullptr;
        return form != nullptr;
    }));
    EXPECT_EQ(form->window()->windowTitle(), QStringLiteral("Corvane - Presentation"));
    QTest::keyClicks(form->titleField(), QStringLiteral("Orion launch"));
    form->languageField()->clear();
    QTest::keyClicks(form->languageField(), QStringLiteral("Portuguese"));
    shoot(form->window(), QStringLiteral("presentation-form.png"));
    QTest::mouseClick(form->submitButton(), Qt::LeftButton);

    QString deck;
    ASSERT_TRUE(processEventsUntil([&] {
        const QStringList written = QDir(decks).entryList({ QStringLiteral("*.pptx") }, QDir::Files);
        deck = written.isEmpty() ? QString() : QDir(decks).filePath(written.first());
        return !deck.isEmpty();
    }));
    EXPECT_EQ(QFileInfo(deck).fileName(), QStringLiteral("Orion launch.pptx"));
    Result<ZipArchive> archive = ZipArchive::open(deck);
    ASSERT_TRUE(archive);
    const Result<QString> text = pptxText(archive.value());
    ASSERT_TRUE(text) << text.error().describe().toStdString();
    EXPECT_EQ(text.value().trimmed(), QStringLiteral("Orion launch\n\nThe \"Orion\" launch\nLisbon\nMarch 3"));
    EXPECT_EQ(shell.delegate().environment().defaults->stringValue(QStringLiteral("myLangPref")),
        QStringLiteral("Portuguese"));
    bool asked = false;
    for (const test::RecordedRequest& request : server.requestsTo("POST", QStringLiteral("/v1/chat/completions"))) {
        // "Orion" may leave as a placeholder: it is a given name too.
        asked = asked || request.body.contains(R"( launch\"\nOutput (Write it in Portuguese.):)");
        const nlohmann::json body = nlohmann::json::parse(request.body.toStdString(), nullptr, false);
        if (request.body.contains("Output (Write it in Portuguese.)") && body.contains("messages")) {
            EXPECT_EQ(body["messages"][0].value("role", ""), "system");
            EXPECT_NE(
                body["messages"][0].value("content", "").find("create content for presentation"), std::string::npos)
                << "the presentation's system message is sent";
        }
    }
    EXPECT_TRUE(asked);
    ASSERT_TRUE(processEventsUntil([&] { return !form->isWaitHintVisible(); }));
}

} // namespace ui_shell_end_to_end_test
} // namespace corvane::ui
