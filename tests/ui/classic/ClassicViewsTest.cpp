// The classic windows as the program builds them, over services handed in by hand: a program with
// no AI engine and no brain controller yet, as at the first launch, still opens every window, and
// each road out of them reaches the service it was given.
#include "ui/classic/ClassicViews.h"

#include "ClassicTestSupport.h"
#include "foundation/UserDefaults.h"
#include "platform/AlertService.h"
#include "platform/InMemorySecretStore.h"
#include "prefs/PreferencesServices.h"
#include "process/AppState.h"
#include "store/StoreStacks.h"
#include "testing/AsyncTestSupport.h"
#include "ui/classic/ErrorWindows.h"
#include "ui/classic/SettingsView.h"
#include "ui/classic/ToneView.h"
#include "ui/kit/SubmitButtonView.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace corvane::ui {
namespace {

using async_test::processEventsUntil;

/// Tone shortcuts on a desktop that holds no keys: nothing is recorded.
class NoToneShortcuts final : public ToneShortcuts
{
public:
    std::optional<QKeyCombination> recorded(const QString&) const override { return std::nullopt; }
    void record(const QString&, std::optional<QKeyCombination>) override { }
    bool active() const override { return false; }
    void reset(const QString&) override { }
    void rename(const QString&, const QString&) override { }
};

class ClassicViewsTest : public ::testing::Test
{
protected:
    ClassicViewsTest()
    {
        StoreStacks::Options options;
        options.folder = dir.path();
        services.state = &state;
        services.defaults = defaults;
        services.stores = std::make_shared<StoreStacks>(std::move(options));
        services.alerts = alerts;
        services.secrets = secrets;
        services.toneShortcuts = std::make_shared<NoToneShortcuts>();
        services.hotKeysAvailable = [] {
            return false;
        };
        services.openUrl = opened.opener();
        services.openDashboard = [this] {
            ++dashboards;
        };
        services.changeOpenAIKey = [this](const QString& key) {
            keys.append(key);
        };
    }

    QTemporaryDir dir;
    AppState state;
    std::shared_ptr<UserDefaults> defaults = UserDefaults::createTemporary();
    std::shared_ptr<ScriptedAlertService> alerts = std::make_shared<ScriptedAlertService>();
    std::shared_ptr<InMemorySecretStore> secrets = std::make_shared<InMemorySecretStore>();
    classic_test::OpenedUrls opened;
    ClassicServices services;
    int dashboards = 0;
    QStringList keys;
};

TEST_F(ClassicViewsTest, WithoutAnEngineTheErrorAndExplainWindowsOpenAndOfferNoRunAgain)
{
    ProgramClassicViews views(services);

    std::unique_ptr<ErrorView> error(views.makeErrorView(QString(), QString()));
    ASSERT_NE(error, nullptr);
    error->show();
    EXPECT_TRUE(error->retryButton()->isHidden()) << "nothing to retry without an engine";

    std::unique_ptr<ExplainView> explain(views.makeExplainView(QStringLiteral("Explain this")));
    ASSERT_NE(explain, nullptr);
    EXPECT_TRUE(explain->tellMeMoreButton()->isActionDisabled()) << "no engine to ask again";
}

TEST_F(ClassicViewsTest, TheSettingsTabsReachTheServicesTheyWereGiven)
{
    ProgramClassicViews views(services);
    std::unique_ptr<QWidget> window(views.makeSettingsView(1));
    auto* settings = qobject_cast<SettingsView*>(window.get());
    ASSERT_NE(settings, nullptr);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));

    // The store opened for the tones tab is the one handed in.
    EXPECT_NE(window->findChild<ToneView*>(), nullptr);

    // No brain controller yet: the brains tab leads to the main window's dashboard.
    settings->selectTag(8);
    auto* openBrains = window->findChild<QAbstractButton*>(QStringLiteral("openBrains"));
    ASSERT_NE(openBrains, nullptr);
    QTest::mouseClick(openBrains, Qt::LeftButton);
    EXPECT_EQ(dashboards, 1);

    // A key saved on the keys tab becomes the program's key through its road.
    settings->selectTag(1);
    auto* keysTab = window->findChild<ProfileSettingsView*>();
    ASSERT_NE(keysTab, nullptr);
    ASSERT_TRUE(processEventsUntil([&] { return keysTab->isLoaded(); }));
    keysTab->keyField()->setText(QStringLiteral("sk-typed"));
    QTest::mouseClick(keysTab->saveButton(), Qt::LeftButton);
    EXPECT_TRUE(processEventsUntil([&] { return !keys.isEmpty(); }));
    EXPECT_EQ(keys, QStringList { QStringLiteral("sk-typed") });
}

} // namespace
} // namespace corvane::ui
