#include "ui/shell/ApplicationShell.h"

#include "MainWindowLaunch.h"
#include "ProgramOverHome.h"

#include "ai/offline/OfflineRuntime.h"
#include "app/AppDelegate.h"
#include "chat/ViewModel.h"
#include "platform/AlertService.h"
#include "platform/desktop/PlatformServices.h"
#include "support/AsyncTestSupport.h"
#include "support/ScriptedServer.h"
#include "ui/main/BrainSidebarLumenoView.h"
#include "ui/main/LumenoMainView.h"
#include "ui/prefs/OfflineAIPane.h"
#include "ui/prefs/OfflineModelList.h"
#include "ui/prefs/PreferencesRoute.h"
#include "ui/theme/ThemeStyle.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QTest>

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
    void launch(bool withEngine)
    {
        auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
        ASSERT_NE(application, nullptr);
        AppEnvironment::Machine machine = program_over_home::machine(home, doubles.services, server.baseUrl());
        machine.deviceFacts = &capableMachine;
        if (withEngine) {
            machine.offlinePluginPaths = { QStringLiteral(CORVANE_TEST_RUNTIME) };
        }
        shell = std::make_unique<ApplicationShell>(*application, AppEnvironment::compose(std::move(machine)));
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

    ~OfflineModelsRoute() override
    {
        if (shell) {
            program_over_home::waitForQuietSecrets(*doubles.secrets);
        }
        applyCorvaneTheme(*qobject_cast<QApplication*>(QCoreApplication::instance()), false);
    }

    void shoot(QWidget* widget, const QString& name)
    {
        auto& application = *qobject_cast<QApplication*>(QCoreApplication::instance());
        for (bool dark : { false, true }) {
            applyCorvaneTheme(application, dark);
            // The cards relayout after the theme's restyle: the picture waits for it.
            for (int turn = 0; turn < 3; ++turn) {
                QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
                QCoreApplication::processEvents();
            }
            EXPECT_TRUE(widget->grab().save(artifact(name + (dark ? u"-dark.png"_s : u"-light.png"_s))));
        }
        applyCorvaneTheme(application, false);
    }

    QTemporaryDir home;
    test::ScriptedServer server;
    TestPlatformServices doubles = makeTestPlatformServices();
    std::unique_ptr<ApplicationShell> shell;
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

    // The runtime fetches its own models: Download loads it.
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

} // namespace offline_models_route_test
} // namespace corvane::ui
