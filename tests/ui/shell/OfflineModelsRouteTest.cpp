#include "program/Program.h"

#include "MainWindowLaunch.h"
#include "MainWindowSteps.h"
#include "ProgramOverHome.h"
#include "ai/offline/TinyGgufModel.h"

#include "ai/factory/FeatureModelStorage.h"
#include "ai/offline/OfflineRuntime.h"
#include "app/AppDelegate.h"
#include "brain/BrainViewModel.h"
#include "chat/ChatThreads.h"
#include "chat/MessageRow.h"
#include "chat/ViewModel.h"
#include "platform/AlertService.h"
#include "platform/CrashReporter.h"
#include "platform/GlobalHotKeys.h"
#include "platform/InMemoryClipboard.h"
#include "platform/desktop/PlatformServices.h"
#include "testing/AsyncTestSupport.h"
#include "testing/ScriptedServer.h"
#include "testing/ServedFile.h"
#include "testing/ViewChecks.h"
#include "ui/brain/settings/BrainSettingsLumenoView.h"
#include "ui/brain/settings/BrainSettingsSections.h"
#include "ui/brain/settings/ModelDropDown.h"
#include "ui/chat/ChatListLumenoView.h"
#include "ui/chat/ModelPopoverView.h"
#include "ui/chat/screen/ChatEmptyLumenoView.h"
#include "ui/chat/screen/ChatGPTContentView.h"
#include "ui/chat/screen/ChatMessageLumenoView.h"
#include "ui/main/BrainSidebarLumenoView.h"
#include "ui/main/LumenoMainView.h"
#include "ui/main/MainContentView.h"
#include "ui/main/SidebarItemView.h"
#include "ui/prefs/OfflineAIPane.h"
#include "ui/prefs/OfflineModelList.h"
#include "ui/prefs/PreferencesRoute.h"
#include "ui/shell/AlertPresenter.h"
#include "ui/theme/ThemeStyle.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCryptographicHash>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace corvane::ui {
namespace offline_models_route_test {

using namespace Qt::StringLiterals;
using async_test::processEventsUntil;

QString artifact(const QString& name)
{
    const QString folder = QCoreApplication::applicationDirPath() + u"/artifacts"_s;
    QDir().mkpath(folder);
    return folder + u"/"_s + name;
}

/// Sixteen gigabytes and a processor with AVX2: a model budget of 4096 MB.
DeviceFacts capableMachine()
{
    return DeviceFacts { u"x86_64"_s, u"model name\t: Test CPU 9000\nflags\t\t: fpu sse2 avx avx2 fma\n"_s,
        u"MemTotal:       16777216 kB\nMemFree:        1000 kB\n"_s, u"6.1.0-test"_s };
}

/// The program over a temporary home, opened on the main window's Offline AI pane.
class OfflineModelsRoute : public ::testing::Test
{
protected:
    void launch(bool withEngine, QString engine = QStringLiteral(CORVANE_TEST_RUNTIME))
    {
        auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
        ASSERT_NE(application, nullptr);
        AppEnvironment::Machine machine = program_over_home::machine(home, doubles.services, server.baseUrl());
        machine.deviceFacts = &capableMachine;
        if (withEngine) {
            machine.offlinePluginPaths = { engine };
        }
        if (freeSpace) {
            machine.modelsFreeSpace = freeSpace;
        }
        machine.offlineModels = models;
        if (keepDownloadAddresses) {
            machine.modelDownloadHost = QUrl();
        }
        shell = std::make_unique<Program>(*application, AppEnvironment::compose(std::move(machine)));
        main = main_window_launch::openPastRoleSheet(*shell);
        ASSERT_NE(main, nullptr);
        QTest::mouseClick(main->sidebar()->settingsButton(), Qt::LeftButton);
        main->model().selectedPreference.set(PreferenceLeftSideType::offLineAI);
        ASSERT_TRUE(processEventsUntil([&] {
            auto* route = program_over_home::findVisibleAnywhere<PreferenceLumenoView>();
            return route && (pane = qobject_cast<PreferenceLumenoOfflineAIView*>(route->pane()));
        })) << "the main window shows no Offline AI pane";
        main->window()->resize(1280, 900);
    }

    /// The shipped catalogue, with `modelId` published by the test's server at its own address as
    /// a small file (the test runtime reads none of it) whose size and checksum its entry names.
    /// Before the program starts.
    void publishOnTheServer(const QString& modelId)
    {
        const QByteArray bytes = QByteArray("GGUF") + QByteArray(8192, 'm');
        models = OfflineModelCatalogue(home.path()).availableModels();
        for (OfflineModel& model : *models) {
            if (model.id == modelId) {
                model.fileSizeBytes = bytes.size();
                model.modelSha256
                    = QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
                server.respond("GET", QUrl(model.modelDownloadURL).path(), test::ServedFile { bytes }.responder());
            }
        }
    }

    /// The program with the test's on-device runtime, on its main window past the role sheet.
    void openMainWindowOverTheRuntime()
    {
        auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
        ASSERT_NE(application, nullptr);
        AppEnvironment::Machine machine = program_over_home::machine(home, doubles.services, server.baseUrl());
        machine.deviceFacts = &capableMachine;
        machine.offlinePluginPaths = { QStringLiteral(CORVANE_TEST_RUNTIME) };
        machine.offlineModels = models;
        if (programAlerts) {
            machine.platform.alerts = programAlerts;
        }
        shell = std::make_unique<Program>(*application, AppEnvironment::compose(std::move(machine)));
        main = main_window_launch::openPastRoleSheet(*shell);
        ASSERT_NE(main, nullptr);
        main->window()->resize(1280, 900);
    }

    /// The program over the test's runtime with an on-device model chosen for the chat (and for
    /// the `alsoFor` features), on its main window past the role sheet.
    void openMainWindowChattingOnDevice(const QString& model, const QStringList& alsoFor = {})
    {
        auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
        ASSERT_NE(application, nullptr);
        AppEnvironment::Machine machine = program_over_home::machine(home, doubles.services, server.baseUrl());
        machine.deviceFacts = &capableMachine;
        machine.offlinePluginPaths = { QStringLiteral(CORVANE_TEST_RUNTIME) };
        if (programAlerts) {
            machine.platform.alerts = programAlerts;
        }
        AppEnvironment e = AppEnvironment::compose(std::move(machine));
        for (const QString& feature : QStringList { u"accuracyZazedEdod"_s } + alsoFor) {
            FeatureModelStorage(*e.synced, e.defaults.get(), false)
                .saveSelection(
                    ModelPreference { aiProvider::rawValue(AIProviderEnum::corvaneOffline), model }, feature);
        }
        shell = std::make_unique<Program>(*application, std::move(e));
        main = main_window_launch::openPastRoleSheet(*shell);
        ASSERT_NE(main, nullptr);
        main->window()->resize(1280, 900);
    }

    /// A new brain's settings from the sidebar, its advanced section open and Offline chosen:
    /// `picker` is its on-device chat-model list, shown.
    void openNewBrainsOfflineChatPicker(ModelDropDown*& picker)
    {
        QTest::mouseClick(main->sidebar()->findChild<QAbstractButton*>(u"createBrain"_s), Qt::LeftButton);
        BrainSettingsLumenoView* settings = nullptr;
        ASSERT_TRUE(processEventsUntil(
            [&] { return (settings = program_over_home::findVisibleAnywhere<BrainSettingsLumenoView>()); }));
        QTest::mouseClick(settings->advancedToggle()->button(), Qt::LeftButton);
        // Shown is not yet clickable: the section can show before its layout has given the options
        // their height, and a click on a button with no height does nothing.
        ASSERT_TRUE(processEventsUntil([&] {
            return settings->advanced() && settings->advanced()->isVisible()
                && !settings->advanced()->execution()->offlineOption()->rect().isEmpty();
        })) << "the advanced settings do not open";
        ExecutionModeSelectionView* mode = settings->advanced()->execution();
        ASSERT_TRUE(mode->offlineOption()->isEnabled()) << "the engine is installed, yet Offline cannot be chosen";
        QTest::mouseClick(mode->offlineOption(), Qt::LeftButton);
        picker = mode->chatSection()->offlinePicker();
        ASSERT_TRUE(processEventsUntil([&] { return picker->isVisible(); }))
            << "the offline choice shows no on-device models";
    }

    /// The on-device model fetched and started once, then stopped: on this computer, not running.
    void fetchThenStop(const QString& modelId)
    {
        OfflineRuntime& runtime = *shell->delegate().environment().offline;
        const std::optional<OfflineModel> model = runtime.catalogue.model(modelId);
        ASSERT_TRUE(model.has_value());
        // Its file as a finished download leaves it (the test runtime reads none of it).
        QDir().mkpath(QFileInfo(runtime.catalogue.localModelPath(*model)).absolutePath());
        QFile file(runtime.catalogue.localModelPath(*model));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("GGUF");
        file.close();
        auto loading = runtime.states->loadModel(*model);
        ASSERT_TRUE(async_test::awaitResult(std::move(loading)));
        runtime.states->unloadModel(modelId);
        ASSERT_TRUE(processEventsUntil([&] {
            return runtime.states->getState(modelId) == OfflineModelState::downloaded;
        })) << offlineModelState::caseName(runtime.states->getState(modelId)).toStdString();
    }

    /// How many times the user was asked to load the chat model.
    qsizetype loadQuestions() const
    {
        qsizetype asked = 0;
        for (const AlertQuestion& question : doubles.alerts->questions()) {
            asked += question.title == u"Chat Model Not Loaded"_s ? 1 : 0;
        }
        return asked;
    }

    /// Sends `text` from the composer the window shows and waits for its turn to end.
    chat::MessageRow sendAndWait(const QString& text)
    {
        chat::ViewModel& session = shell->delegate().chatSession();
        const qsizetype before = session.messages().size();
        main_window_steps::sendFromComposer(main, text);
        EXPECT_TRUE(processEventsUntil([&] {
            return session.messages().size() > before && !session.hasActiveStreaming()
                && !session.messages().last().isInteractingWithChatGPT;
        }));
        return session.messages().isEmpty() ? chat::MessageRow() : session.messages().last();
    }

    /// Sends `text` from the general chat with `cancels` "Cancel" answers queued for the questions
    /// it meets; the turn ends with the refusal, and the title that follows it has had time to ask.
    void sendCancelled(const QString& text, int cancels)
    {
        for (int i = 0; i < cancels; ++i) {
            doubles.alerts->setNextAnswer(u"Cancel"_s);
        }
        QTest::mouseClick(main->sidebar()->defaultChatRow(), Qt::LeftButton);
        const chat::MessageRow refused = sendAndWait(text);
        EXPECT_TRUE(refused.responseError.value_or(refused.responseText).contains(u"was not started."_s))
            << refused.responseError.value_or(refused.responseText).toStdString();
        // The thread's title is asked for once the turn is stored.
        QDeadlineTimer settle(3000);
        while (!settle.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
    }

    ~OfflineModelsRoute() override
    {
        if (shell) {
            program_over_home::waitForQuietSecrets(*doubles.secrets);
        }
        applyCorvaneTheme(*qobject_cast<QApplication*>(QCoreApplication::instance()), false);
    }

    /// The widget in the light and the dark look, each picture checked for reach, overlapping
    /// buttons and cut texts and kept as an artifact, the dark one plainly darker.
    void shoot(QWidget* widget, const QString& name)
    {
        auto& application = *qobject_cast<QApplication*>(QCoreApplication::instance());
        corvane::test::view_checks::bothLooks(widget, name, [&](bool dark) {
            applyCorvaneTheme(application, dark);
            // The cards relayout after the theme's restyle: the picture waits for it.
            for (int turn = 0; turn < 3; ++turn) {
                QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
                QCoreApplication::processEvents();
            }
        });
        applyCorvaneTheme(application, false);
    }

    /// A tiny GGUF chat model in the catalogue, its file on the scripted server ("/tiny.gguf"), and
    /// the chat tab shown again so that its card is there.
    OfflineModel serveTinyModel()
    {
        QTemporaryDir made;
        const QString written = made.filePath(u"tiny.gguf"_s);
        EXPECT_TRUE(test::writeTinyChatModel(written));
        QFile source(written);
        EXPECT_TRUE(source.open(QIODevice::ReadOnly));
        const QByteArray bytes = source.readAll();
        OfflineModel tiny;
        tiny.id = u"tiny-gguf"_s;
        tiny.name = u"Tiny GGUF"_s;
        tiny.type = OfflineModelType::chat;
        tiny.version = u"1.0"_s;
        tiny.modelFileName = u"tiny.gguf"_s;
        tiny.modelDownloadURL = server.url(u"/tiny.gguf"_s).toString();
        tiny.modelSha256 = QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
        tiny.fileSizeBytes = bytes.size();
        tiny.memoryUsageMB = 64;
        tiny.contextWindow = 512;
        tiny.maxTokens = 32;
        tiny.supportsStreaming = true;
        tiny.isMLXModel = true;
        OfflineRuntime& runtime = *shell->delegate().environment().offline;
        std::vector<OfflineModel> models = runtime.catalogue.models(OfflineModelType::chat);
        models.push_back(tiny);
        runtime.catalogue.setModels(models);
        server.on("GET", u"/tiny.gguf"_s,
            test::ScriptedResponse { 200,
                { { "Content-Type", "application/octet-stream" },
                    { "Content-Length", QByteArray::number(bytes.size()) } },
                bytes });
        // The cards are made again when the tab is shown again.
        OfflineModelListView* list = pane->modelList();
        QTest::mouseClick(list->tab(OfflineModelType::embedding), Qt::LeftButton);
        QTest::mouseClick(list->tab(OfflineModelType::chat), Qt::LeftButton);
        return tiny;
    }

    /// A brain indexed by the on-device model `model`, stored as the brain settings store one.
    void storeBrain(const QString& name, const QString& model)
    {
        BrainViewModel* brains = shell->delegate().brains();
        ASSERT_NE(brains, nullptr);
        brains->addNewBrain();
        BrainItemNew draft = *brains->selectedBrain.get();
        draft.name = name;
        draft.provider = u"Corvane Offline"_s;
        draft.model = model;
        ASSERT_TRUE(brains->saveBrain(draft).ok());
    }

    /// Opens the brain as the user does: its row in the sidebar.
    void openBrain(const QString& name)
    {
        SidebarItemView* row = nullptr;
        ASSERT_TRUE(processEventsUntil([&] {
            for (SidebarItemView* shown : main->sidebar()->brainRows()) {
                row = shown->isVisible() && shown->content().title == name ? shown : row;
            }
            return row != nullptr;
        })) << "the sidebar shows no row for the brain";
        QTest::mouseClick(row, Qt::LeftButton);
    }

    QTemporaryDir home;
    test::ScriptedServer server;
    TestPlatformServices doubles = makeTestPlatformServices();
    /// When set, the program's own alert service, whose questions are drawn, in place of the double.
    std::shared_ptr<SignalAlertService> programAlerts;
    /// The room for models the program is told of; absent: the test machine's plenty.
    std::function<qint64()> freeSpace;
    /// Absent: the shipped on-device model list.
    std::optional<std::vector<OfflineModel>> models;
    /// The entries' own addresses, not moved to the test's server.
    bool keepDownloadAddresses = false;
    std::unique_ptr<Program> shell;
    LumenoMainView* main = nullptr;
    PreferenceLumenoOfflineAIView* pane = nullptr;
};

// Without the on-device engine the pane still lists what it would run, and says why none can.
TEST_F(OfflineModelsRoute, WithoutTheEngineTheCatalogueShowsWithNothingToPress)
{
    launch(false);
    ASSERT_NE(pane, nullptr);
    EXPECT_NE(pane->unavailableCard(), nullptr);
    EXPECT_EQ(pane->localModels(), nullptr);
    OfflineModelListView* list = pane->modelList();
    ASSERT_NE(list, nullptr) << "the catalogue is not in the Offline AI pane";
    const OfflineRuntime& runtime = *shell->delegate().environment().offline;
    EXPECT_EQ(list->selectedTab(), OfflineModelType::chat);
    ASSERT_EQ(list->cards().size(), qsizetype(runtime.catalogue.models(OfflineModelType::chat).size()));
    for (OfflineModelCardView* card : list->cards()) {
        EXPECT_FALSE(card->actionButton()->isEnabled()) << card->model().id.toStdString();
        EXPECT_TRUE(card->statusText().contains(u"not installed"_s)) << card->statusText().toStdString();
        EXPECT_TRUE(card->deleteButton()->isHidden());
    }
    EXPECT_EQ(list->memoryUsedText(), u"0 MB used"_s);
    EXPECT_EQ(list->availableText(), u"Available: 4096 MB"_s);
    EXPECT_EQ(list->totalText(), u"Total System: 16.0 GB"_s);

    QTest::mouseClick(list->tab(OfflineModelType::embedding), Qt::LeftButton);
    EXPECT_EQ(list->selectedTab(), OfflineModelType::embedding);
    ASSERT_EQ(list->cards().size(), 2);
    OfflineModelCardView* small = list->card(u"multilingual-e5-small"_s);
    ASSERT_NE(small, nullptr);
    QTest::mouseClick(small->specificationsToggle(), Qt::LeftButton);
    EXPECT_EQ(small->specificationTitles(),
        (QStringList { u"Version"_s, u"Size"_s, u"Memory"_s, u"Dimension"_s, u"Max Length"_s, u"Languages"_s }));
    shoot(pane, u"offline-models-unavailable"_s);

    // Back and forth: the cards come back with their specifications closed.
    QTest::mouseClick(list->tab(OfflineModelType::chat), Qt::LeftButton);
    QTest::mouseClick(list->tab(OfflineModelType::embedding), Qt::LeftButton);
    ASSERT_NE(list->card(u"multilingual-e5-small"_s), nullptr);
    EXPECT_TRUE(list->card(u"multilingual-e5-small"_s)->specificationTitles().isEmpty());
}

// With the engine installed a model is fetched and started from its card, counted in the memory
// footer, stopped, and deleted after the question.
TEST_F(OfflineModelsRoute, AModelStartsStopsAndIsDeletedFromItsCard)
{
    publishOnTheServer(u"qwen2.5:1.5b"_s);
    launch(true);
    ASSERT_NE(pane, nullptr);
    ASSERT_NE(pane->localModels(), nullptr) << "the engine is installed, yet the local models are not shown";
    EXPECT_EQ(pane->unavailableCard(), nullptr);
    OfflineModelListView* list = pane->modelList();
    ASSERT_NE(list, nullptr);
    OfflineModelCardView* card = list->card(u"qwen2.5:1.5b"_s);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->statusText(), u"Not downloaded"_s);
    EXPECT_EQ(card->actionButton()->text(), u"Download"_s);
    ASSERT_TRUE(card->actionButton()->isEnabled());

    // Download fetches the published file, checked, and Start runs it.
    QTest::mouseClick(card->actionButton(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return card->statusText() == u"Ready to start"_s; }))
        << card->statusText().toStdString() << " / " << card->refusal().toStdString();
    EXPECT_EQ(card->actionButton()->text(), u"Start"_s);
    QTest::mouseClick(card->actionButton(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return card->statusText() == u"Running now"_s; }))
        << card->statusText().toStdString() << " / " << card->refusal().toStdString();
    EXPECT_EQ(card->actionButton()->text(), u"Stop"_s);
    EXPECT_TRUE(card->isOutlined());
    EXPECT_FALSE(card->deleteButton()->isHidden());
    ASSERT_TRUE(processEventsUntil([&] { return list->memoryUsedText() == u"1536 MB used"_s; }))
        << list->memoryUsedText().toStdString();
    EXPECT_EQ(list->availableText(), u"Available: 2560 MB"_s);
    EXPECT_NEAR(list->usage(), 1536.0 / 4096.0, 1e-9);
    shoot(pane, u"offline-models-running"_s);

    QTest::mouseClick(card->actionButton(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return card->statusText() == u"Ready to start"_s; }))
        << card->statusText().toStdString();
    EXPECT_EQ(card->actionButton()->text(), u"Start"_s);
    EXPECT_FALSE(card->isOutlined());
    ASSERT_TRUE(processEventsUntil([&] { return list->memoryUsedText() == u"0 MB used"_s; }));

    // "No" keeps the model; "Yes" deletes it.
    doubles.alerts->setNextAnswer(u"No"_s);
    QTest::mouseClick(card->deleteButton(), Qt::LeftButton);
    QCoreApplication::processEvents();
    ASSERT_FALSE(doubles.alerts->questions().isEmpty());
    EXPECT_EQ(doubles.alerts->questions().last().title, u"Are you sure you want to delete Qwen 2.5 1.5B Model?"_s);
    EXPECT_EQ(card->statusText(), u"Ready to start"_s);
    doubles.alerts->setNextAnswer(u"Yes"_s);
    QTest::mouseClick(card->deleteButton(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return card->statusText() == u"Not downloaded"_s; }))
        << card->statusText().toStdString();
    EXPECT_TRUE(card->deleteButton()->isHidden());
}

// The runtime's trail and tags reach the crash reporter the program was started with: the launch
// opens the session, a started model names itself on every later report, a stopped one no more.
TEST_F(OfflineModelsRoute, TheRuntimesTrailAndTagsReachTheProgramsCrashReporter)
{
    publishOnTheServer(u"qwen2.5:1.5b"_s);
    launch(true);
    ASSERT_NE(pane, nullptr);
    const auto phases = [&] {
        QStringList names;
        for (const CrashBreadcrumb& crumb : doubles.crashReporter->breadcrumbs()) {
            EXPECT_EQ(crumb.category, u"mlx"_s);
            names << crumb.data.value(u"phase"_s).toString();
        }
        return names;
    };
    ASSERT_TRUE(processEventsUntil([&] { return phases().contains(u"recovery"_s); }));
    const std::vector<CrashBreadcrumb> atLaunch = doubles.crashReporter->breadcrumbs();
    const auto opening = std::find_if(atLaunch.begin(), atLaunch.end(),
        [](const CrashBreadcrumb& crumb) { return crumb.message == u"offline-ai session started"_s; });
    ASSERT_NE(opening, atLaunch.end());
    EXPECT_EQ(opening->data.value(u"hadCrashMarker"_s), false);
    EXPECT_EQ(opening->data.value(u"osBuild"_s), u"6.1.0-test"_s);
    EXPECT_EQ(opening->data.value(u"chipBrand"_s), u"Test CPU 9000"_s);

    OfflineModelCardView* card = pane->modelList()->card(u"qwen2.5:1.5b"_s);
    ASSERT_NE(card, nullptr);
    QTest::mouseClick(card->actionButton(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return card->statusText() == u"Ready to start"_s; }))
        << card->refusal().toStdString();
    QTest::mouseClick(card->actionButton(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return card->statusText() == u"Running now"_s; }))
        << card->refusal().toStdString();
    const QStringList loaded = phases();
    EXPECT_LT(loaded.indexOf(u"load.start"_s), loaded.indexOf(u"load.complete"_s));
    CrashScope scope = doubles.crashReporter->scope();
    EXPECT_EQ(scope.tags.value(u"mlx.modelId"_s), u"qwen2.5:1.5b"_s);
    EXPECT_EQ(scope.tags.value(u"mlx.osBuild"_s), u"6.1.0-test"_s);

    QTest::mouseClick(card->actionButton(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return card->statusText() == u"Ready to start"_s; }));
    scope = doubles.crashReporter->scope();
    EXPECT_FALSE(scope.tags.contains(u"mlx.modelId"_s));
    EXPECT_EQ(scope.tags.value(u"mlx.chipBrand"_s), u"Test CPU 9000"_s);
}

// The llama.cpp runtime the build places beside the program: the pane offers the catalogue, and a
// GGUF model with a download of its own is fetched and checked by the program, then started on the
// processor from its card.
TEST_F(OfflineModelsRoute, WithTheProcessorRuntimeAGgufModelIsFetchedCheckedAndStarted)
{
    launch(true, QStringLiteral(CORVANE_LLAMA_RUNTIME));
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->unavailableCard(), nullptr);
    ASSERT_NE(pane->localModels(), nullptr) << "the runtime is installed, yet the local models are not shown";
    OfflineModelListView* list = pane->modelList();
    ASSERT_NE(list, nullptr);
    OfflineRuntime& runtime = *shell->delegate().environment().offline;
    ASSERT_TRUE(runtime.runtime.isAvailable());
    for (OfflineModelCardView* card : list->cards()) {
        EXPECT_FALSE(card->statusText().contains(u"not installed"_s)) << card->statusText().toStdString();
    }

    const OfflineModel tiny = serveTinyModel();
    OfflineModelCardView* card = list->card(u"tiny-gguf"_s);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->statusText(), u"Not downloaded"_s);
    EXPECT_EQ(card->actionButton()->text(), u"Download"_s);

    QTest::mouseClick(card->actionButton(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return card->statusText() == u"Ready to start"_s; }))
        << card->statusText().toStdString() << " / " << card->refusal().toStdString();
    EXPECT_TRUE(QFile::exists(runtime.catalogue.localModelPath(tiny)));
    EXPECT_EQ(card->actionButton()->text(), u"Start"_s);

    QTest::mouseClick(card->actionButton(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return card->statusText() == u"Running now"_s; }))
        << card->statusText().toStdString() << " / " << card->refusal().toStdString();
    EXPECT_EQ(card->actionButton()->text(), u"Stop"_s);
    ASSERT_TRUE(processEventsUntil([&] { return list->memoryUsedText() == u"64 MB used"_s; }))
        << list->memoryUsedText().toStdString();
    ASSERT_TRUE(runtime.states->getLoadedChatEngine(tiny.id));
    shoot(pane, u"offline-models-processor-runtime"_s);

    QTest::mouseClick(card->actionButton(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return card->statusText() == u"Ready to start"_s; }))
        << card->statusText().toStdString();
}

// The ranking model has its own tab: downloaded from its card (fetched and checked like any other),
// it is ready where passages are ranked, with nothing to start.
TEST_F(OfflineModelsRoute, TheRankingModelIsOfferedInItsOwnTabAndIsReadyOnceDownloaded)
{
    publishOnTheServer(u"bge-reranker-v2-m3"_s);
    launch(true, QStringLiteral(CORVANE_LLAMA_RUNTIME));
    ASSERT_NE(pane, nullptr);
    OfflineModelListView* list = pane->modelList();
    ASSERT_NE(list, nullptr);
    ASSERT_NE(list->tab(OfflineModelType::reranker), nullptr);
    EXPECT_EQ(list->tab(OfflineModelType::reranker)->text(), u"Ranking Models  1"_s);
    EXPECT_EQ(list->card(u"bge-reranker-v2-m3"_s), nullptr) << "not among the chat models";
    QTest::mouseClick(list->tab(OfflineModelType::reranker), Qt::LeftButton);
    OfflineModelCardView* card = nullptr;
    ASSERT_TRUE(processEventsUntil([&] { return (card = list->card(u"bge-reranker-v2-m3"_s)); }));
    EXPECT_EQ(card->actionButton()->text(), u"Download"_s);
    EXPECT_TRUE(card->actionButton()->isEnabled());

    QTest::mouseClick(card->actionButton(), Qt::LeftButton);
    const QString ready = u"Ready: ranks the passages of answers on this computer"_s;
    ASSERT_TRUE(processEventsUntil([&] { return card->statusText() == ready; }))
        << card->statusText().toStdString() << " / " << card->refusal().toStdString();
    EXPECT_EQ(card->actionButton()->text(), u"Downloaded"_s);
    EXPECT_FALSE(card->actionButton()->isEnabled());
    const OfflineRuntime& runtime = *shell->delegate().environment().offline;
    const std::optional<OfflineModel> ranking = runtime.catalogue.model(u"bge-reranker-v2-m3"_s);
    ASSERT_TRUE(ranking);
    EXPECT_TRUE(runtime.catalogue.isDownloaded(*ranking));
    shoot(pane, u"offline-models-ranking-tab"_s);
}

QByteArray packageArchive()
{
    QFile file(QStringLiteral(CORVANE_TEST_DATA_DIR "/ai/offline/package.zip"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

/// An indexing model whose files the scripted server holds, its archive's checksum `archive`'s and
/// its vocabulary's `vocabulary`'s.
OfflineModel servedModel(const QString& id, const test::ScriptedServer& server, const QByteArray& archive = {},
    const QByteArray& vocabulary = "v")
{
    OfflineModel model;
    model.id = id;
    model.name = u"Served "_s + id;
    model.type = OfflineModelType::embedding;
    model.modelFileName = u"pkg.mlpackage"_s;
    model.modelDownloadURL = server.url(u"/"_s + id + u".zip"_s).toString();
    model.vocabFileName = id + u".vocab"_s;
    model.vocabDownloadURL = server.url(u"/"_s + id + u".vocab"_s).toString();
    model.fileSizeBytes = 4096;
    model.modelSha256 = QString::fromLatin1(QCryptographicHash::hash(archive, QCryptographicHash::Sha256).toHex());
    model.vocabSha256 = QString::fromLatin1(QCryptographicHash::hash(vocabulary, QCryptographicHash::Sha256).toHex());
    model.memoryUsageMB = 64;
    return model;
}

/// The model's files served in two halves a while apart, so that a screen can be read while they come.
void serveSlowly(test::ScriptedServer& server, const QString& id, const QByteArray& archive)
{
    test::ScriptedResponse slow;
    slow.headers
        = { { "Content-Type", "application/octet-stream" }, { "Content-Length", QByteArray::number(archive.size()) } };
    const qsizetype half = archive.size() / 2;
    // The second half comes late enough for a test to look at the download under way, take a
    // screenshot and read its alerts, also under a sanitizer on a loaded machine.
    slow.chunks.push_back({ archive.left(half), std::chrono::milliseconds(300) });
    slow.chunks.push_back({ archive.mid(half), std::chrono::milliseconds(2500) });
    server.on("GET", u"/"_s + id + u".zip"_s, slow);
}

// The chat offers a brain's missing on-device model: after "Download & Start" the chat shows the
// download's progress and starts the model only once its files are here; a download that fails
// says so and starts nothing.
// A model of the catalogue with no download and no file here is shown, never offered: its card
// says why and has nothing to press.
TEST_F(OfflineModelsRoute, AModelWithNothingToFetchIsShownWithItsReasonAndNothingToPress)
{
    launch(true, QStringLiteral(CORVANE_LLAMA_RUNTIME));
    ASSERT_NE(pane, nullptr);
    OfflineModelListView* list = pane->modelList();
    ASSERT_NE(list, nullptr);
    OfflineModelCardView* card = list->card(u"smolLM:135m"_s);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->statusText(), u"Unavailable: this model has no download for this computer yet"_s);
    EXPECT_FALSE(card->actionButton()->isEnabled());
    OfflineModelCardView* published = list->card(u"qwen3.5:2b"_s);
    ASSERT_NE(published, nullptr);
    EXPECT_TRUE(published->actionButton()->isEnabled()) << "a model with a download is offered";
    EXPECT_EQ(published->actionButton()->text(), u"Download"_s);
}

/// The titles and texts of the questions the program's alert service shows now.
QStringList shownNotices(Program& shell)
{
    QStringList shown;
    for (QDialog* open : shell.shell().alerts()->openDialogs()) {
        shown.append(open->findChild<QLabel*>(u"alertTitle"_s)->text() + u": "_s
            + open->findChild<QLabel*>(u"alertMessage"_s)->text());
    }
    return shown;
}

// The catalogue's models with neither a download nor files here are in no picker: not in the
// chat's model picker, nor in a brain's chat-model or indexing-model list; the models that can be
// downloaded are.
TEST_F(OfflineModelsRoute, AModelThatCannotBeHadIsInNoPicker)
{
    ASSERT_NO_FATAL_FAILURE(openMainWindowOverTheRuntime());
    const QString offline = u"Corvane Offline"_s;
    const QStringList unobtainable { u"smolLM:135m"_s, u"mistral:7b"_s, u"multilingual-e5-large"_s };

    ASSERT_NO_FATAL_FAILURE(main_window_steps::openNewGeneralChat(main));
    ChatEmptyLumenoView* empty = nullptr;
    ASSERT_TRUE(processEventsUntil(
        [&] { return (empty = main_window_steps::visibleIn<ChatEmptyLumenoView>(main->window())); }));
    ModelPopoverButtonView* button = empty->modelButton();
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
    ModelPopoverView* popover = nullptr;
    ASSERT_TRUE(processEventsUntil([&] {
        popover = button->popover();
        return popover && popover->isVisible() && popover->groupTitles().contains(offline);
    })) << (popover ? popover->groupTitles().join(u',').toStdString() : std::string("no picker"));
    if (!popover->isExpanded(offline)) {
        ASSERT_TRUE(processEventsUntil([&] {
            QWidget* header = popover->groupHeader(offline);
            return header && corvane::test::view_checks::isShown(header) && !header->rect().isEmpty();
        }));
        QTest::mouseClick(popover->groupHeader(offline), Qt::LeftButton);
    }
    ASSERT_TRUE(processEventsUntil([&] { return popover->modelRow(offline, u"qwen2.5:1.5b"_s); }))
        << popover->visibleRows().join(u", "_s).toStdString();
    const QStringList rows = popover->visibleRows().filter(offline + u'/');
    for (const QString& id : unobtainable) {
        EXPECT_FALSE(rows.contains(offline + u'/' + id)) << rows.join(u", "_s).toStdString();
    }
    EXPECT_EQ(rows.size(), 7) << rows.join(u", "_s).toStdString();
    QTest::keyClick(popover->searchField(), Qt::Key_Escape);

    ModelDropDown* picker = nullptr;
    ASSERT_NO_FATAL_FAILURE(openNewBrainsOfflineChatPicker(picker));
    QTest::mouseClick(picker->button(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return picker->row(offline, u"qwen2.5:1.5b"_s) != nullptr; }))
        << picker->sections().join(u", "_s).toStdString();
    for (const QString& id : unobtainable) {
        EXPECT_EQ(picker->row(offline, id), nullptr) << id.toStdString();
    }
    corvane::test::view_checks::checkedShot(picker->panel(), artifact(u"brain-offline-chat-models.png"_s));
}

// A brain whose chat model was chosen before it could not be had says once, in words, that it
// cannot run here and which model to choose instead: no "Load Model", and opening the brain again
// or asking it says it in the reply without a second notice.
TEST_F(OfflineModelsRoute, ABrainsChatModelThatCannotBeHadIsToldOnceWithWhatToChooseInstead)
{
    programAlerts = std::make_shared<SignalAlertService>();
    ASSERT_NO_FATAL_FAILURE(openMainWindowOverTheRuntime());
    // The program's own alert service draws its questions: the test answers them on screen.
    BrainViewModel* brains = shell->delegate().brains();
    ASSERT_NE(brains, nullptr);
    brains->addNewBrain();
    BrainItemNew draft = *brains->selectedBrain.get();
    draft.name = u"Small talk"_s;
    draft.defaultChatProvider = aiProvider::rawValue(AIProviderEnum::corvaneOffline);
    draft.defaultChatModel = u"smolLM:135m"_s;
    ASSERT_TRUE(brains->saveBrain(draft).ok());

    ASSERT_NO_FATAL_FAILURE(openBrain(u"Small talk"_s));
    QDialog* notice = nullptr;
    ASSERT_TRUE(processEventsUntil([&] {
        const QList<QDialog*> open = shell->shell().alerts()->openDialogs();
        notice = open.isEmpty() ? nullptr : open.first();
        return notice != nullptr;
    })) << "opening the brain says nothing of its model";
    EXPECT_EQ(notice->findChild<QLabel*>(u"alertTitle"_s)->text(), u"Model Not Available"_s);
    const QString said = notice->findChild<QLabel*>(u"alertMessage"_s)->text();
    EXPECT_TRUE(said.contains(u"\"SmolLM 135M\" is not on this computer"_s)) << said.toStdString();
    EXPECT_TRUE(said.contains(u"such as \"Qwen 3.5 2B\""_s)) << said.toStdString();
    QStringList offered;
    for (QPushButton* button : notice->findChildren<QPushButton*>()) {
        offered.append(button->text());
    }
    EXPECT_EQ(offered, QStringList { u"OK"_s });
    corvane::test::view_checks::checkedShot(notice, artifact(u"model-not-available.png"_s));
    ASSERT_TRUE(corvane::test::view_checks::click(notice->findChild<QPushButton*>(u"alertButton0"_s)));
    ASSERT_TRUE(processEventsUntil([&] { return shell->shell().alerts()->openDialogs().isEmpty(); }));

    // Opening it again says nothing more; a question to it is answered with the reason.
    QTest::mouseClick(main->sidebar()->defaultChatRow(), Qt::LeftButton);
    ASSERT_NO_FATAL_FAILURE(openBrain(u"Small talk"_s));
    corvane::test::view_checks::letTheLoopRun(500);
    EXPECT_TRUE(shownNotices(*shell).isEmpty()) << shownNotices(*shell).join(u"; "_s).toStdString();
    chat::ViewModel& session = shell->delegate().chatSession();
    main_window_steps::sendFromComposer(main, u"Hello there"_s);
    ASSERT_TRUE(processEventsUntil([&] {
        return !session.messages().isEmpty() && session.messages().last().sendText == u"Hello there"_s
            && !session.hasActiveStreaming() && !session.messages().last().isInteractingWithChatGPT;
    })) << "the question got no reply";
    const chat::MessageRow row = session.messages().last();
    const QString reply = row.responseError.value_or(row.responseText);
    EXPECT_TRUE(reply.contains(u"cannot run here"_s)) << reply.toStdString();
    EXPECT_TRUE(reply.contains(u"'Qwen 3.5 2B'"_s)) << reply.toStdString();
    EXPECT_TRUE(shownNotices(*shell).isEmpty()) << shownNotices(*shell).join(u"; "_s).toStdString();
}

// The chat's own model chosen before it could not be had: the first message says once, in words,
// that it cannot run here and what to choose instead, with no "Load Model"; the next messages say
// it in their replies only.
TEST_F(OfflineModelsRoute, AChatModelThatCannotBeHadIsToldOnceAndNeverOfferedALoad)
{
    programAlerts = std::make_shared<SignalAlertService>();
    ASSERT_NO_FATAL_FAILURE(openMainWindowChattingOnDevice(u"mistral:7b"_s));
    QTest::mouseClick(main->sidebar()->defaultChatRow(), Qt::LeftButton);
    chat::ViewModel& session = shell->delegate().chatSession();
    QStringList told;
    for (const QString& text : { u"Hello there"_s, u"Are you there?"_s }) {
        main_window_steps::sendFromComposer(main, text);
        ASSERT_TRUE(processEventsUntil([&] {
            for (QDialog* open : shell->shell().alerts()->openDialogs()) {
                told.append(shownNotices(*shell));
                QStringList offered;
                for (QPushButton* button : open->findChildren<QPushButton*>()) {
                    offered.append(button->text());
                }
                EXPECT_EQ(offered, QStringList { u"OK"_s });
                corvane::test::view_checks::click(open->findChild<QPushButton*>(u"alertButton0"_s));
            }
            return !session.messages().isEmpty() && session.messages().last().sendText == text
                && !session.hasActiveStreaming() && !session.messages().last().isInteractingWithChatGPT;
        })) << "\""
            << text.toStdString() << "\" got no reply";
        const chat::MessageRow row = session.messages().last();
        const QString reply = row.responseError.value_or(row.responseText);
        EXPECT_TRUE(reply.contains(u"'Mistral 7B Instruct v0.3' is not on this computer"_s)) << reply.toStdString();
        EXPECT_TRUE(reply.contains(u"such as 'Qwen 3.5 2B'"_s)) << reply.toStdString();
    }
    ASSERT_EQ(told.size(), 1) << told.join(u"; "_s).toStdString();
    EXPECT_TRUE(told.first().startsWith(u"Model Not Available: "_s)) << told.first().toStdString();
    EXPECT_TRUE(told.first().contains(u"cannot run here"_s)) << told.first().toStdString();
}

// A stored entry whose file would come over plain http from another computer is never offered,
// and its card says why.
TEST_F(OfflineModelsRoute, AStoredModelOverPlainHttpIsShownRefusedWithItsReason)
{
    models = OfflineModelCatalogue(home.path()).availableModels();
    for (OfflineModel& model : *models) {
        if (model.id == u"qwen3.5:2b"_s) {
            model.modelDownloadURL.replace(u"https://huggingface.co"_s, u"http://models.example"_s);
        }
    }
    keepDownloadAddresses = true;
    launch(true, QStringLiteral(CORVANE_LLAMA_RUNTIME));
    ASSERT_NE(pane, nullptr);
    OfflineModelCardView* card = pane->modelList()->card(u"qwen3.5:2b"_s);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->statusText(),
        u"Unavailable: This model's download address is not https: models are downloaded only over https or from "
        u"this computer."_s);
    EXPECT_FALSE(card->actionButton()->isEnabled());
    ASSERT_NE(pane->modelList()->card(u"qwen3.5:4b"_s), nullptr);
    EXPECT_TRUE(pane->modelList()->card(u"qwen3.5:4b"_s)->actionButton()->isEnabled()) << "its https neighbour is";

    // The runtime runs its models on the processor: unloading frees the computer's memory.
    QStringList unloadTexts;
    for (QLabel* text : pane->findChild<QWidget*>(u"autoUnload"_s)->findChildren<QLabel*>()) {
        unloadTexts << text->text();
    }
    EXPECT_TRUE(unloadTexts.contains(u"Free memory by unloading offline AI models that haven't been used for a while. "
                                     u"They will reload automatically on the next message."_s))
        << unloadTexts.join(u" | "_s).toStdString();
}

TEST_F(OfflineModelsRoute, TheChatStartsAModelItFetchedOnlyOnceItsFilesAreHere)
{
    ASSERT_NO_FATAL_FAILURE(openMainWindowOverTheRuntime());
    QTest::mouseClick(main->sidebar()->defaultChatRow(), Qt::LeftButton);
    // A new chat of the general chat, as its "New Chat" starts one.
    ASSERT_TRUE(shell->delegate().chatThreads().ops().startNewChat().ok());
    ChatMessageLumenoView* chat = nullptr;
    ASSERT_TRUE(processEventsUntil([&] {
        return (chat = main_window_steps::visibleIn<ChatMessageLumenoView>(main->window()));
    })) << "the sidebar's chat row opens no chat";

    OfflineRuntime& runtime = *shell->delegate().environment().offline;
    std::vector<OfflineModel> models = runtime.catalogue.models(OfflineModelType::chat);
    // The archive comes in four pieces a while apart: the chat shows how far it has come. The last
    // piece comes late enough for the test to read the download under way on a loaded machine.
    const QByteArray archive = packageArchive();
    ASSERT_FALSE(archive.isEmpty());
    models.push_back(servedModel(u"served"_s, server, archive));
    models.push_back(servedModel(u"missing"_s, server));
    runtime.catalogue.setModels(models);
    test::ScriptedResponse slow;
    slow.headers
        = { { "Content-Type", "application/octet-stream" }, { "Content-Length", QByteArray::number(archive.size()) } };
    const qsizetype quarter = archive.size() / 4;
    for (int piece = 0; piece < 4; ++piece) {
        slow.chunks.push_back({ archive.mid(piece * quarter, piece == 3 ? -1 : quarter),
            std::chrono::milliseconds(piece == 3 ? 2000 : 250) });
    }
    server.on("GET", u"/served.zip"_s, slow);
    server.on("GET", u"/served.vocab"_s, test::ScriptedResponse { 200, { { "Content-Type", "text/plain" } }, "v" });

    // The chat moves to a brain indexed by the served model, as selecting it in the sidebar does.
    BrainItemNew brain;
    brain.name = u"Local"_s;
    brain.provider = u"Corvane Offline"_s;
    brain.model = u"served"_s;
    doubles.alerts->clearRecords();
    doubles.alerts->setNextAnswer(u"Download & Start"_s);
    doubles.alerts->setNextAnswer(u"OK"_s);
    doubles.alerts->setNextAnswer(u"OK"_s);
    shell->delegate().chatSession().updateChatViewModel(brain);

    QStringList seen;
    QList<OfflineModelState> statesWhileDownloading;
    const auto progressShown = [&] {
        const QStringList texts = chat->bannerTexts();
        for (const QString& text : texts) {
            if (text.startsWith(u"Downloading Served served... "_s) && !seen.contains(text)) {
                seen.append(text);
                statesWhileDownloading.append(runtime.states->getState(u"served"_s));
            }
        }
        return !seen.isEmpty() && seen.last() != u"Downloading Served served... 0%"_s;
    };
    ASSERT_TRUE(processEventsUntil(progressShown)) << chat->bannerTexts().join(u" | "_s).toStdString();
    EXPECT_TRUE(chat->findChild<QWidget*>(u"chatMessagesOverlay"_s)->isVisible());
    // The banner is seen, not only written: the overlay is as tall as its wrapped words.
    auto* overlay = chat->findChild<QWidget*>(u"chatMessagesOverlay"_s);
    auto* banner = overlay->findChild<QLabel*>(u"sessionBanner"_s);
    ASSERT_NE(banner, nullptr);
    EXPECT_GE(overlay->height(), banner->heightForWidth(overlay->width()));
    EXPECT_GT(banner->height(), 0);
    corvane::test::view_checks::checkedShot(main->window(), artifact(u"chat-model-download-progress.png"_s));
    ASSERT_GE(doubles.alerts->questions().size(), 2);
    EXPECT_EQ(doubles.alerts->questions().at(0).title, u"Offline Embedding Model Required"_s);
    EXPECT_EQ(doubles.alerts->questions().at(1).title, u"Download Started"_s);
    EXPECT_FALSE(runtime.catalogue.isDownloaded(*runtime.catalogue.model(u"served"_s)));

    // Once the files are placed the model is started; this runtime has no indexing engine, so the
    // start fails and says so, after the download and never before it.
    ASSERT_TRUE(processEventsUntil([&] {
        progressShown();
        return doubles.alerts->questions().size() == 3;
    })) << chat->bannerTexts().join(u" | "_s).toStdString();
    EXPECT_EQ(doubles.alerts->questions().at(2).title, u"Embedding Model Loading Failed"_s);
    EXPECT_TRUE(runtime.catalogue.isDownloaded(*runtime.catalogue.model(u"served"_s)));
    for (const OfflineModelState state : statesWhileDownloading) {
        EXPECT_EQ(state, OfflineModelState::downloading);
    }
    ASSERT_TRUE(processEventsUntil([&] { return chat->bannerTexts().isEmpty(); }))
        << chat->bannerTexts().join(u" | "_s).toStdString();

    // The server has no files for the other model: the download fails, and nothing is started.
    doubles.alerts->clearRecords();
    doubles.alerts->setNextAnswer(u"Download & Start"_s);
    doubles.alerts->setNextAnswer(u"OK"_s);
    doubles.alerts->setNextAnswer(u"OK"_s);
    brain.name = u"Other"_s;
    brain.model = u"missing"_s;
    shell->delegate().chatSession().updateChatViewModel(brain);
    ASSERT_TRUE(processEventsUntil([&] { return doubles.alerts->questions().size() == 3; }));
    const AlertQuestion failure = doubles.alerts->questions().at(2);
    EXPECT_EQ(failure.title, u"Download Failed"_s);
    EXPECT_EQ(failure.style, AlertStyle::Critical);
    EXPECT_TRUE(failure.message.startsWith(
        u"The indexing model \"Served missing\" could not be downloaded, so it was not started.\n\n"_s))
        << failure.message.toStdString();
    for (int turn = 0; turn < 20; ++turn) {
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(doubles.alerts->questions().size(), 3) << "a model that was not downloaded was started";
    EXPECT_NE(runtime.states->getState(u"missing"_s), OfflineModelState::loaded);
    EXPECT_FALSE(runtime.catalogue.isDownloaded(*runtime.catalogue.model(u"missing"_s)));
    EXPECT_TRUE(processEventsUntil([&] { return chat->bannerTexts().isEmpty(); }));
}

// A message to an on-device chat model that is not started asks the user once whether to start
// it, whatever in the message needs the model (the sorting of the question, the answer, the
// title): "Cancel" ends the message with the reason, and the next message asks again.
TEST_F(OfflineModelsRoute, AMessageToAStoppedOnDeviceModelAsksOnceAndCancelEndsIt)
{
    ASSERT_NO_FATAL_FAILURE(openMainWindowChattingOnDevice(u"qwen2.5:1.5b"_s));
    ASSERT_NO_FATAL_FAILURE(fetchThenStop(u"qwen2.5:1.5b"_s));
    OfflineRuntime& runtime = *shell->delegate().environment().offline;
    ASSERT_NO_FATAL_FAILURE(sendCancelled(u"Hello there"_s, 12));
    EXPECT_EQ(loadQuestions(), 1);
    EXPECT_NE(runtime.states->getState(u"qwen2.5:1.5b"_s), OfflineModelState::loaded) << "Cancel started the model";

    const chat::MessageRow second = sendAndWait(u"Are you there?"_s);
    EXPECT_TRUE(second.responseError.value_or(second.responseText).contains(u"was not started."_s))
        << second.responseError.value_or(second.responseText).toStdString();
    EXPECT_EQ(loadQuestions(), 2) << "the next message asks again, once";
}

// A request to an on-device chat model whose files are not on this computer is not offered a load
// that cannot work: the question on screen says the model is not here and offers its download in
// Offline AI or another provider, and opens what the user picks. The chat's messages then say why
// nothing answered and are not asked about again while the model is still missing.
TEST_F(OfflineModelsRoute, ARequestToAnOnDeviceModelThatIsNotHereOffersItsDownloadOnce)
{
    programAlerts = std::make_shared<SignalAlertService>();
    ASSERT_NO_FATAL_FAILURE(openMainWindowChattingOnDevice(u"qwen2.5:1.5b"_s, { u"accuracyGrammar"_s }));
    ASSERT_NE(shell->shell().alerts(), nullptr);
    ClipboardContent selected;
    selected.plainText = u"helo wrld"_s;
    ASSERT_TRUE(doubles.clipboard->write(selected, ClipboardMode::Selection));
    ASSERT_TRUE(doubles.hotKeys->press(QKeyCombination(Qt::ControlModifier | Qt::MetaModifier, Qt::Key_G)));
    QDialog* question = nullptr;
    ASSERT_TRUE(processEventsUntil([&] {
        const QList<QDialog*> open = shell->shell().alerts()->openDialogs();
        question = open.isEmpty() ? nullptr : open.first();
        return question != nullptr;
    })) << "the writing action asked nothing";
    EXPECT_EQ(question->findChild<QLabel*>(u"alertTitle"_s)->text(), u"Chat Model Not Downloaded"_s);
    EXPECT_TRUE(question->findChild<QLabel*>(u"alertMessage"_s)->text().contains(u"is not on this computer yet"_s));
    QStringList offered;
    for (QPushButton* button : question->findChildren<QPushButton*>()) {
        offered.append(button->text());
    }
    EXPECT_FALSE(offered.contains(u"Load Model"_s)) << offered.join(u", "_s).toStdString();
    EXPECT_TRUE(offered.contains(u"Choose AI Provider"_s)) << offered.join(u", "_s).toStdString();
    corvane::test::view_checks::checkedShot(question, artifact(u"chat-model-not-downloaded.png"_s));
    auto* download = question->findChild<QPushButton*>(u"alertButton0"_s);
    ASSERT_TRUE(download && download->text() == u"Open Offline AI"_s);
    ASSERT_TRUE(corvane::test::view_checks::click(download));
    ASSERT_TRUE(processEventsUntil([&] {
        auto* route = program_over_home::findVisibleAnywhere<PreferenceLumenoView>();
        return route && qobject_cast<PreferenceLumenoOfflineAIView*>(route->pane());
    })) << "Offline AI did not open";
    // The pane opens on the main window's route, which the window opener makes anew: the window
    // the test held before is gone.
    main = program_over_home::findVisibleAnywhere<LumenoMainView>();
    ASSERT_NE(main, nullptr);

    QTest::mouseClick(main->sidebar()->defaultChatRow(), Qt::LeftButton);
    for (const QString& text : { u"Hello there"_s, u"Are you there?"_s }) {
        // Each message here starts a chat of its own: its row is the session's last.
        chat::ViewModel& session = shell->delegate().chatSession();
        main_window_steps::sendFromComposer(main, text);
        ASSERT_TRUE(processEventsUntil([&] {
            return !session.messages().isEmpty() && session.messages().last().sendText == text
                && !session.hasActiveStreaming() && !session.messages().last().isInteractingWithChatGPT;
        })) << "\""
            << text.toStdString() << "\" got no reply";
        const chat::MessageRow row = session.messages().last();
        EXPECT_TRUE(row.responseError.value_or(row.responseText).contains(u"is not on this computer yet"_s))
            << row.responseError.value_or(row.responseText).toStdString();
        QStringList asked;
        for (QDialog* open : shell->shell().alerts()->openDialogs()) {
            asked.append(open->findChild<QLabel*>(u"alertTitle"_s)->text());
        }
        EXPECT_TRUE(asked.isEmpty()) << "\"" << text.toStdString()
                                     << "\" asked again: " << asked.join(u", "_s).toStdString();
    }
}

// A "Cancel" in the chat holds for that message only: a writing action on the same stopped model
// asks for itself, and "Load Model" there starts the model and answers the selection with it.
TEST_F(OfflineModelsRoute, ACancelInTheChatLeavesAnotherFeatureToAskForItself)
{
    ASSERT_NO_FATAL_FAILURE(openMainWindowChattingOnDevice(u"qwen2.5:1.5b"_s, { u"accuracyGrammar"_s }));
    ASSERT_NO_FATAL_FAILURE(fetchThenStop(u"qwen2.5:1.5b"_s));
    OfflineRuntime& runtime = *shell->delegate().environment().offline;
    ASSERT_NO_FATAL_FAILURE(sendCancelled(u"Hello there"_s, 1));
    ASSERT_EQ(loadQuestions(), 1);

    doubles.alerts->setNextAnswer(u"Load Model"_s);
    ClipboardContent selected;
    selected.plainText = u"helo wrld"_s;
    ASSERT_TRUE(doubles.clipboard->write(selected, ClipboardMode::Selection));
    ASSERT_TRUE(doubles.hotKeys->press(QKeyCombination(Qt::ControlModifier | Qt::MetaModifier, Qt::Key_G)));
    EXPECT_TRUE(processEventsUntil([&] { return loadQuestions() == 2; }))
        << "the writing action was refused by the chat's answer, without asking";
    EXPECT_TRUE(processEventsUntil([&] {
        return runtime.states->getState(u"qwen2.5:1.5b"_s) == OfflineModelState::loaded;
    })) << offlineModelState::caseName(runtime.states->getState(u"qwen2.5:1.5b"_s)).toStdString();
    EXPECT_EQ(loadQuestions(), 2);
}

// "Load Model" starts the model for the whole message: the answer comes from it and nothing in
// that message asks again.
TEST_F(OfflineModelsRoute, AMessageToAStoppedOnDeviceModelIsAnsweredOnceLoadModelStartsIt)
{
    ASSERT_NO_FATAL_FAILURE(openMainWindowChattingOnDevice(u"qwen2.5:1.5b"_s));
    ASSERT_NO_FATAL_FAILURE(fetchThenStop(u"qwen2.5:1.5b"_s));
    OfflineRuntime& runtime = *shell->delegate().environment().offline;
    QTest::mouseClick(main->sidebar()->defaultChatRow(), Qt::LeftButton);
    doubles.alerts->clearRecords();
    doubles.alerts->setNextAnswer(u"Load Model"_s);
    const chat::MessageRow reply = sendAndWait(u"Hello there"_s);
    EXPECT_EQ(reply.responseError.value_or(QString()).toStdString(), "");
    EXPECT_TRUE(reply.responseText.contains(u"reply to: "_s)) << reply.responseText.toStdString();
    EXPECT_EQ(runtime.states->getState(u"qwen2.5:1.5b"_s), OfflineModelState::loaded);
    QDeadlineTimer settle(3000);
    while (!settle.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    EXPECT_EQ(loadQuestions(), 1);
}

// An on-device chat model chosen for a new brain and accepted with "Download & Start" is fetched
// from its published address, checked, and started.
TEST_F(OfflineModelsRoute, AnOnDeviceChatModelChosenForABrainIsStartedAfterDownloadAndStart)
{
    publishOnTheServer(u"qwen2.5:1.5b"_s);
    ASSERT_NO_FATAL_FAILURE(openMainWindowOverTheRuntime());
    OfflineRuntime& runtime = *shell->delegate().environment().offline;

    ModelDropDown* picker = nullptr;
    ASSERT_NO_FATAL_FAILURE(openNewBrainsOfflineChatPicker(picker));

    doubles.alerts->clearRecords();
    doubles.alerts->setNextAnswer(u"Download & Start"_s);
    doubles.alerts->setNextAnswer(u"OK"_s);
    QTest::mouseClick(picker->button(), Qt::LeftButton);
    QAbstractButton* row = nullptr;
    ASSERT_TRUE(processEventsUntil([&] { return (row = picker->row(u"Corvane Offline"_s, u"qwen2.5:1.5b"_s)); }))
        << picker->sections().join(u", "_s).toStdString();
    QTest::mouseClick(row, Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] {
        return runtime.states->getState(u"qwen2.5:1.5b"_s) == OfflineModelState::loaded;
    })) << offlineModelState::caseName(runtime.states->getState(u"qwen2.5:1.5b"_s)).toStdString();
    QStringList titles;
    for (const AlertQuestion& question : doubles.alerts->questions()) {
        titles.append(question.title);
    }
    EXPECT_EQ(titles, (QStringList { u"Offline Model Required"_s, u"Download Started"_s }));
    EXPECT_TRUE(runtime.downloads->downloadErrors().empty());
    EXPECT_TRUE(runtime.catalogue.isDownloaded(*runtime.catalogue.model(u"qwen2.5:1.5b"_s)));
}

// The chat checks an on-device model with the readiness check the brain screens use, in the chat's
// own words: moving to a brain that chats on a model not on this computer offers its download.
TEST_F(OfflineModelsRoute, TheChatOffersTheDownloadOfABrainsOnDeviceModelInItsOwnWords)
{
    launch(true);
    const std::shared_ptr<OfflineRuntime> runtime = shell->delegate().environment().offline;
    ASSERT_NE(runtime, nullptr);
    const std::vector<OfflineModel> models = runtime->catalogue.models(OfflineModelType::chat);
    ASSERT_FALSE(models.empty());
    const OfflineModel& model = models.front();

    BrainItemNew brain;
    brain.name = u"Local notes"_s;
    brain.defaultChatProvider = aiProvider::rawValue(AIProviderEnum::corvaneOffline);
    brain.defaultChatModel = model.id;
    doubles.alerts->setNextAnswer(u"Cancel"_s);
    shell->delegate().chatSession().updateChatViewModel(brain);

    ASSERT_TRUE(processEventsUntil([&] { return !doubles.alerts->questions().isEmpty(); }));
    const AlertQuestion& offer = doubles.alerts->questions().first();
    EXPECT_EQ(offer.title, u"Offline Model Required"_s);
    EXPECT_TRUE(offer.message.startsWith(u"The chat model \""_s + model.name + u"\" needs to be downloaded"_s))
        << offer.message.toStdString();
    EXPECT_EQ(offer.buttons, (QStringList { u"Download & Start"_s, u"Cancel"_s }));
    EXPECT_EQ(runtime->states->getState(model.id), OfflineModelState::notDownloaded) << "Cancel downloads nothing";
}

// A brain indexed by an on-device model that is not on this computer: opening the brain offers
// the model, and "Download" fetches it and starts it once its files are here, as the offer says.
// A download that fails says so and starts nothing.
TEST_F(OfflineModelsRoute, ABrainsIndexingModelFetchedFromItsOfferIsStartedOnceItsFilesAreHere)
{
    ASSERT_NO_FATAL_FAILURE(openMainWindowOverTheRuntime());
    OfflineRuntime& runtime = *shell->delegate().environment().offline;
    std::vector<OfflineModel> models = runtime.catalogue.models(OfflineModelType::chat);
    const QByteArray archive = packageArchive();
    ASSERT_FALSE(archive.isEmpty());
    models.push_back(servedModel(u"served"_s, server, archive));
    models.push_back(servedModel(u"missing"_s, server));
    runtime.catalogue.setModels(models);
    serveSlowly(server, u"served"_s, archive);
    server.on("GET", u"/served.vocab"_s, test::ScriptedResponse { 200, { { "Content-Type", "text/plain" } }, "v" });

    // The chat asks about the brain's model too, in its own words, and in no fixed order with the
    // brain screen's offer: whichever asks first holds the model, and the other asks nothing while
    // that question is open or its download runs. Its first button downloads, in either words.
    const QString chatOffer = u"Offline Embedding Model Required"_s;
    const QString brainOffer = u"Indexing Model Required"_s;
    const auto titles = [&] {
        QStringList seen;
        for (const AlertQuestion& question : doubles.alerts->questions()) {
            seen.append(question.title);
        }
        return seen;
    };
    const auto question = [&](const QString& title) {
        for (const AlertQuestion& asked : doubles.alerts->questions()) {
            if (asked.title == title) {
                return asked;
            }
        }
        return AlertQuestion {};
    };
    const auto answerOffers = [&] {
        doubles.alerts->clearRecords();
        // The offer, "Download Started", and the failure that ends it.
        for (int answer = 0; answer < 3; ++answer) {
            doubles.alerts->setNextAnswer(0);
        }
    };
    // The failure's title, in the words of the screen whose offer was asked.
    const auto failedStartTitle = [&] {
        return titles().value(0) == chatOffer ? u"Embedding Model Loading Failed"_s : u"Model Loading Failed"_s;
    };
    // When the model is started, and whether its files were here by then.
    QList<std::pair<OfflineModelState, bool>> servedStates;
    QObject::connect(runtime.states.get(), &OfflineModelStateManager::stateChanged, main,
        [&](const QString& id, OfflineModelState state) {
            if (id == u"served"_s) {
                servedStates.append({ state, runtime.catalogue.isDownloaded(*runtime.catalogue.model(id)) });
            }
        });

    answerOffers();
    storeBrain(u"Local"_s, u"served"_s);
    openBrain(u"Local"_s);
    ChatListLumenoView* screen = nullptr;
    ASSERT_TRUE(processEventsUntil([&] {
        screen = main_window_steps::visibleIn<ChatListLumenoView>(main->window());
        return screen && screen->embeddingBanner()->isVisible();
    })) << "the brain's screen shows no banner for its missing model";
    // Depending on which screen asked first, the download may be under way by the time it shows.
    const QString downloading = u"Offline embedding model 'Served served' is currently downloading ("_s;
    EXPECT_TRUE(screen->embeddingBanner()->message() == u"Offline embedding model 'Served served' is not downloaded."_s
        || screen->embeddingBanner()->message().startsWith(downloading))
        << screen->embeddingBanner()->message().toStdString();
    // Whichever screen runs the download, the banner follows it, and shows how far it has come.
    const auto bannerShows = [&](const QString& start) {
        return screen->isVisible() && screen->embeddingBanner()->isVisible()
            && screen->embeddingBanner()->message().startsWith(start);
    };
    ASSERT_TRUE(processEventsUntil([&] { return bannerShows(downloading) && !bannerShows(downloading + u"0%"_s); }))
        << screen->embeddingBanner()->message().toStdString();
    EXPECT_TRUE(screen->embeddingBanner()->message().endsWith(u"%). Please wait for completion."_s))
        << screen->embeddingBanner()->message().toStdString();
    shoot(main->window(), u"indexing-banner-downloading"_s);
    ASSERT_TRUE(processEventsUntil([&] { return titles().size() >= 2; })) << titles().join(u", "_s).toStdString();
    ASSERT_TRUE(titles().value(0) == brainOffer || titles().value(0) == chatOffer)
        << titles().join(u", "_s).toStdString();
    EXPECT_EQ(titles().value(1), u"Download Started"_s);
    if (titles().value(0) == brainOffer) {
        const AlertQuestion offer = question(brainOffer);
        EXPECT_EQ(offer.buttons, (QStringList { u"Download"_s, u"Cancel"_s }));
        EXPECT_TRUE(offer.message.startsWith(u"In order to index your data, we need to download and run"_s));
    }
    // The archive is still on its way: nothing is started before its files are here.
    EXPECT_FALSE(runtime.catalogue.isDownloaded(*runtime.catalogue.model(u"served"_s)));
    EXPECT_EQ(runtime.states->getState(u"served"_s), OfflineModelState::downloading);

    // Once the files are placed the model is started. This runtime has no indexing engine, so the
    // start fails, and says so after the download.
    ASSERT_TRUE(processEventsUntil([&] { return titles().size() == 3; })) << titles().join(u", "_s).toStdString();
    const AlertQuestion failedStart = question(failedStartTitle());
    EXPECT_EQ(titles().last(), failedStart.title);
    EXPECT_EQ(failedStart.style, AlertStyle::Critical);
    EXPECT_TRUE(failedStart.message.contains(u"\"Served served\""_s)) << failedStart.message.toStdString();
    EXPECT_TRUE(runtime.catalogue.isDownloaded(*runtime.catalogue.model(u"served"_s)));
    const auto started = std::find_if(servedStates.cbegin(), servedStates.cend(),
        [](const std::pair<OfflineModelState, bool>& seen) { return seen.first == OfflineModelState::loading; });
    ASSERT_NE(started, servedStates.cend()) << "the downloaded model was never started";
    EXPECT_TRUE(started->second) << "the model was started before its files were here";
    EXPECT_EQ(titles().count(chatOffer) + titles().count(brainOffer), 1) << titles().join(u", "_s).toStdString();
    EXPECT_EQ(titles().count(u"Download Started"_s), 1) << "the model was fetched twice";
    // The banner no longer says the model is on its way: it failed to start.
    ASSERT_TRUE(processEventsUntil([&] {
        return bannerShows(
            u"Offline embedding model 'Served served' failed to load. Please check Preferences → Offline "
            u"tab."_s);
    })) << screen->embeddingBanner()->message().toStdString();
    corvane::test::view_checks::checkedShot(main->window(), artifact(u"indexing-model-one-offer.png"_s));

    // The server has no files for the other brain's model: the download fails, says so, and
    // nothing is started. The scripted answers come at once and the download fails at once, so
    // the other screen may ask only after all of that has ended: never while it runs.
    answerOffers();
    storeBrain(u"Other"_s, u"missing"_s);
    openBrain(u"Other"_s);
    ASSERT_TRUE(processEventsUntil([&] { return titles().size() >= 3; })) << titles().join(u", "_s).toStdString();
    EXPECT_TRUE(titles().value(0) == brainOffer || titles().value(0) == chatOffer)
        << titles().join(u", "_s).toStdString();
    EXPECT_EQ(titles().mid(1, 2), (QStringList { u"Download Started"_s, u"Download Failed"_s }));
    const AlertQuestion failedDownload = question(u"Download Failed"_s);
    EXPECT_EQ(failedDownload.style, AlertStyle::Critical);
    EXPECT_TRUE(failedDownload.message.startsWith(
        u"The indexing model \"Served missing\" could not be downloaded, so it was not started.\n\n"_s))
        << failedDownload.message.toStdString();
    // The brain's screen shows why, and the screen that did not ask follows the failure rather
    // than asking again: one failure, said once.
    ASSERT_TRUE(processEventsUntil([&] {
        return bannerShows(u"Offline embedding model 'Served missing' could not be downloaded ("_s);
    })) << screen->embeddingBanner()->message().toStdString();
    EXPECT_TRUE(screen->embeddingBanner()->message().endsWith(u"). Please check Preferences → Offline tab."_s))
        << screen->embeddingBanner()->message().toStdString();
    shoot(main->window(), u"indexing-banner-failed"_s);
    for (int turn = 0; turn < 20; ++turn) {
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(titles().size(), 3) << titles().join(u", "_s).toStdString();
    EXPECT_FALSE(runtime.catalogue.isDownloaded(*runtime.catalogue.model(u"missing"_s)));
    EXPECT_NE(runtime.states->getState(u"missing"_s), OfflineModelState::loading);
    EXPECT_NE(runtime.states->getState(u"missing"_s), OfflineModelState::loaded);
}

// An indexing model this runtime can run: once the download the brain's offer started has come
// and the model is started, the brain's screen shows no banner.
// The chat column of a brain's thread checks the brain's indexing model when it opens, through its
// thread screen: the screen's own banner names the model missing from this computer.
TEST_F(OfflineModelsRoute, ABrainsChatColumnChecksItsIndexingModelWhenItOpens)
{
    ASSERT_NO_FATAL_FAILURE(openMainWindowOverTheRuntime());
    OfflineRuntime& runtime = *shell->delegate().environment().offline;
    std::vector<OfflineModel> models = runtime.catalogue.models(OfflineModelType::chat);
    models.push_back(servedModel(u"served"_s, server));
    runtime.catalogue.setModels(models);
    // Every offer is declined: nothing is fetched, so the model stays missing.
    for (int answer = 0; answer < 4; ++answer) {
        doubles.alerts->setNextAnswer(u"Cancel"_s);
    }
    storeBrain(u"Local"_s, u"served"_s);
    const std::optional<BrainItemNew> brain = shell->delegate().brains()->selectedBrain.get();
    ASSERT_TRUE(brain && brain->brainId);

    QMenu menu;
    QAction* newChat = main_window_steps::brainMenuEntry(main, menu, *brain->brainId, u"New Chat"_s);
    ASSERT_NE(newChat, nullptr);
    newChat->trigger();
    ChatGPTContentView* thread = nullptr;
    ASSERT_TRUE(processEventsUntil([&] {
        auto* column = main_window_steps::visibleIn<ContentRightSideCallerView>(main->window());
        thread = column && column->chatView() ? column->chatView()->findChild<ChatGPTContentView*>() : nullptr;
        return thread && thread->isVisible() && thread->banners().at(2)->isVisible();
    })) << "the thread's screen shows no banner for the brain's missing model";
    EXPECT_EQ(thread->banners().at(2)->message(), u"Offline embedding model 'Served served' is not downloaded."_s);
    EXPECT_EQ(runtime.states->getState(u"served"_s), OfflineModelState::notDownloaded) << "declined: nothing fetched";
}

TEST_F(OfflineModelsRoute, TheBrainsBannerIsGoneOnceItsIndexingModelIsReady)
{
    ASSERT_NO_FATAL_FAILURE(openMainWindowOverTheRuntime());
    OfflineRuntime& runtime = *shell->delegate().environment().offline;
    QFile package(QStringLiteral(CORVANE_TEST_DATA_DIR "/ai/offline/embedding-package.zip"));
    ASSERT_TRUE(package.open(QIODevice::ReadOnly));
    const QByteArray archive = package.readAll();
    const QByteArray vocabulary = "[PAD]\n[UNK]\n[CLS]\n[SEP]\ntest\n";
    OfflineModel runnable = servedModel(u"runnable"_s, server, archive, vocabulary);
    runnable.tokenizerType = u"wordpiece"_s;
    runnable.maxSequenceLength = 8;
    std::vector<OfflineModel> models = runtime.catalogue.models(OfflineModelType::chat);
    models.push_back(runnable);
    runtime.catalogue.setModels(models);
    serveSlowly(server, runnable.id, archive);
    server.on(
        "GET", u"/runnable.vocab"_s, test::ScriptedResponse { 200, { { "Content-Type", "text/plain" } }, vocabulary });

    // The offer, whichever screen asks it, "Download Started", and nothing after.
    doubles.alerts->clearRecords();
    doubles.alerts->setNextAnswer(0);
    doubles.alerts->setNextAnswer(0);
    storeBrain(u"Ready"_s, runnable.id);
    openBrain(u"Ready"_s);
    ChatListLumenoView* screen = nullptr;
    ASSERT_TRUE(processEventsUntil([&] {
        screen = main_window_steps::visibleIn<ChatListLumenoView>(main->window());
        return screen && screen->embeddingBanner()->isVisible()
            && screen->embeddingBanner()->message().startsWith(
                u"Offline embedding model 'Served runnable' is currently downloading ("_s);
    })) << (screen ? screen->embeddingBanner()->message().toStdString() : std::string());

    ASSERT_TRUE(processEventsUntil([&] { return runtime.states->getState(runnable.id) == OfflineModelState::loaded; }))
        << offlineModelState::caseName(runtime.states->getState(runnable.id)).toStdString() << " "
        << screen->embeddingBanner()->message().toStdString();
    ASSERT_TRUE(processEventsUntil([&] { return !screen->embeddingBanner()->isVisible(); }))
        << screen->embeddingBanner()->message().toStdString();
    EXPECT_EQ(screen->embeddingBanner()->message(), QString());
    QStringList titles;
    for (const AlertQuestion& question : doubles.alerts->questions()) {
        titles.append(question.title);
    }
    EXPECT_EQ(titles.size(), 2) << titles.join(u", "_s).toStdString();
    EXPECT_EQ(titles.value(1), u"Download Started"_s);
}

// Whether a model fits is asked of the room where models are kept, at each Download: too little
// refuses it before anything is fetched, and once there is room the same card fetches it.
TEST_F(OfflineModelsRoute, ADownloadTheDiskHasNoRoomForIsRefusedUntilThereIsRoom)
{
    qint64 room = 1024;
    freeSpace = [&room] {
        return room;
    };
    launch(true, QStringLiteral(CORVANE_LLAMA_RUNTIME));
    ASSERT_NE(pane, nullptr);
    ASSERT_NE(pane->modelList(), nullptr);
    const OfflineModel tiny = serveTinyModel();
    OfflineModelCardView* card = pane->modelList()->card(tiny.id);
    ASSERT_NE(card, nullptr);

    QTest::mouseClick(card->actionButton(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return card->refusal() == u"Not enough disk space available"_s; }))
        << card->statusText().toStdString() << " / " << card->refusal().toStdString();
    EXPECT_EQ(card->statusText(), u"Not downloaded"_s);
    EXPECT_TRUE(server.requestsTo("GET", u"/tiny.gguf"_s).empty()) << "nothing is fetched without room";

    room = qint64(64) << 30;
    QTest::mouseClick(card->actionButton(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return card->statusText() == u"Ready to start"_s; }))
        << card->statusText().toStdString() << " / " << card->refusal().toStdString();
    EXPECT_EQ(server.requestsTo("GET", u"/tiny.gguf"_s).size(), 1U);
}

} // namespace offline_models_route_test
} // namespace corvane::ui
