// The classic settings window over the composition as the classic screens' family sees it: a host
// double that holds only what that family asks for, so what each of the window's roads reaches,
// and what is left of the window once the host is gone on the way out, is read on the window.
#include "ui/shell/ClassicWiring.h"

#include "foundation/SyncedKeyValueStore.h"
#include "foundation/UserDefaults.h"
#include "host/ClassicHost.h"
#include "host/WindowRequests.h"
#include "platform/desktop/PlatformServices.h"
#include "process/AppState.h"
#include "store/StoreStacks.h"
#include "testing/AsyncTestSupport.h"
#include "ui/classic/ClassicViews.h"
#include "ui/classic/SettingsView.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace corvane::ui {
namespace {

using async_test::processEventsUntil;

/// The classic screens' host before the main store's parts exist (no brain controller, no menus),
/// as at a first launch. It is a QObject, as the composition is, so the windows' hold on it follows
/// its life; what it is asked for is kept outside it, to be read after it is gone.
class ClassicHostDouble final : public QObject, public ClassicHost
{
public:
    ClassicHostDouble(const QString& folder, AppState& state, WindowRequests& requests, QStringList& keys)
        : m_state(state)
        , m_requests(requests)
        , m_keys(keys)
        , m_synced(std::make_shared<SyncedKeyValueStore>(folder + QStringLiteral("/synced.json")))
    {
        StoreStacks::Options options;
        options.folder = folder;
        m_stores = std::make_shared<StoreStacks>(std::move(options));
    }

    bool keysHeld = false;

    std::shared_ptr<UserDefaults> defaults() const override { return m_defaults; }
    std::shared_ptr<SyncedKeyValueStore> synced() const override { return m_synced; }
    const PlatformServices& platform() const override { return m_platform.services; }
    WindowRequests& windowRequests() override { return m_requests; }
    std::shared_ptr<AIEntries> aiEntries() const override { return nullptr; }
    std::shared_ptr<StoreStacks> storeStacks() const override { return m_stores; }
    std::shared_ptr<Accessibility> accessibility() const override { return nullptr; }
    AppState& state() override { return m_state; }
    DynamicMenus* dynamicMenus() const override { return nullptr; }
    BrainViewModel* brains() const override { return nullptr; }
    bool hotKeysAvailable() const override { return keysHeld; }
    void changeOpenAIKey(const QString& key) override { m_keys.append(key); }

private:
    AppState& m_state;
    WindowRequests& m_requests;
    QStringList& m_keys;
    std::shared_ptr<UserDefaults> m_defaults = UserDefaults::createTemporary();
    std::shared_ptr<SyncedKeyValueStore> m_synced;
    std::shared_ptr<StoreStacks> m_stores;
    TestPlatformServices m_platform = makeTestPlatformServices();
};

class ClassicWiringTest : public ::testing::Test
{
protected:
    std::unique_ptr<QWidget> openSettings(int tab)
    {
        views = std::make_unique<ProgramClassicViews>(classicServicesOver(*host));
        std::unique_ptr<QWidget> window(views->makeSettingsView(tab));
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        return window;
    }

    static QAbstractButton* openBrainsButton(QWidget& window)
    {
        qobject_cast<SettingsView*>(&window)->selectTag(8);
        return window.findChild<QAbstractButton*>(QStringLiteral("openBrains"));
    }

    QTemporaryDir dir;
    AppState state;
    WindowRequests requests;
    QStringList keys;
    std::unique_ptr<ClassicHostDouble> host = std::make_unique<ClassicHostDouble>(dir.path(), state, requests, keys);
    std::unique_ptr<ProgramClassicViews> views;
};

TEST_F(ClassicWiringTest, TheBrainsTabAsksTheShellForTheDashboardAndASavedKeyReachesTheHost)
{
    std::unique_ptr<QWidget> window = openSettings(1);
    QSignalSpy asked(&requests, &WindowRequests::mainWindowRequested);

    QAbstractButton* openBrains = openBrainsButton(*window);
    ASSERT_NE(openBrains, nullptr) << "without a brain controller the tab leads to the dashboard";
    QTest::mouseClick(openBrains, Qt::LeftButton);
    ASSERT_EQ(asked.count(), 1);
    EXPECT_EQ(asked.first().first().toString(), QStringLiteral("dashboard"));

    qobject_cast<SettingsView*>(window.get())->selectTag(1);
    auto* keysTab = window->findChild<ProfileSettingsView*>();
    ASSERT_NE(keysTab, nullptr);
    ASSERT_TRUE(processEventsUntil([&] { return keysTab->isLoaded(); }));
    keysTab->keyField()->setText(QStringLiteral("sk-typed"));
    QTest::mouseClick(keysTab->saveButton(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return !keys.isEmpty(); }));
    EXPECT_EQ(keys, QStringList { QStringLiteral("sk-typed") });
}

TEST_F(ClassicWiringTest, TheKeysTabSaysSoOnlyWhereTheDesktopHoldsNoKeys)
{
    const QString refused = QStringLiteral("Hot keys are not available on this desktop.");
    for (const bool held : { false, true }) {
        SCOPED_TRACE(held ? "keys held" : "no keys");
        host->keysHeld = held;
        std::unique_ptr<QWidget> window = openSettings(5);
        bool shown = false;
        for (const QLabel* label : window->findChildren<QLabel*>()) {
            shown = shown || (label->text() == refused && label->isVisible());
        }
        EXPECT_EQ(shown, !held);
    }
}

TEST_F(ClassicWiringTest, AWindowLeftOpenOnceTheHostIsGoneAsksItNothing)
{
    std::unique_ptr<QWidget> window = openSettings(1);
    QSignalSpy asked(&requests, &WindowRequests::mainWindowRequested);
    QAbstractButton* openBrains = openBrainsButton(*window);
    ASSERT_NE(openBrains, nullptr);

    host.reset();
    QTest::mouseClick(openBrains, Qt::LeftButton);

    EXPECT_EQ(asked.count(), 0) << "the dashboard was asked of a host that is gone";
    EXPECT_TRUE(window->isVisible());
}

} // namespace
} // namespace corvane::ui
