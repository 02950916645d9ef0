/*
 * Checks the shared application state: its starting values, the signals around a write, and how
 * the OpenAI key is looked up. A setter emits willChange, stores the value, then emits changed,
 * both carrying the property's name. The key is not held in the state but read from the stores
 * given to setKeyStores.
 */
#include "process/AppState.h"

#include "foundation/UserDefaults.h"
#include "platform/InMemorySecretStore.h"
#include "testing/AsyncTestSupport.h"

#include "testing/TextLists.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

namespace corvane {
namespace app_state_test {

using test::texts;

TEST(AppState, StartsEmpty)
{
    AppState state;
    EXPECT_EQ(state.selectionTracker(), nullptr);
    EXPECT_EQ(state.overlayTracker(), nullptr);
    EXPECT_FALSE(state.activeOpenKey());
    EXPECT_FALSE(state.templateLoading());
    EXPECT_TRUE(state.outputText().isEmpty());
    EXPECT_TRUE(state.brainsState().isEmpty());
    EXPECT_TRUE(state.presetItems().isEmpty());
    EXPECT_EQ(state.mousePoint, QPointF(2500.0, 500.0));
    EXPECT_EQ(state.previousAppPID, 0);
    EXPECT_FALSE(state.updateAvailableFlag);
    // A fixed count, so adding or removing a menu must change this number too.
    EXPECT_EQ(state.menus().size(), 51);
}

TEST(AppState, EveryWriteNotifiesBeforeAndAfterEvenWhenUnchanged)
{
    AppState state;
    QStringList order;
    // The handler reads the property while the signal is being delivered, so the log shows whether
    // the old or the new value was in place.
    QObject::connect(&state, &AppState::willChange, [&](const QString& name) {
        order << QStringLiteral("will ") + name + QStringLiteral(" ") + state.outputText();
    });
    QObject::connect(&state, &AppState::changed, [&](const QString& name) {
        order << QStringLiteral("did ") + name + QStringLiteral(" ") + state.outputText();
    });
    state.setOutputText(QStringLiteral("x"));
    state.setOutputText(QStringLiteral("x"));
    // The first entry ends in a space because the text was still empty. The second write of "x"
    // produces both signals again, so listeners cannot take a signal as proof of a difference.
    EXPECT_EQ(order, (texts({ "will outputText ", "did outputText x", "will outputText x", "did outputText x" })));
}

TEST(AppState, OpenAIKeyIsReadFromTheSecretStoreEachTime)
{
    auto secrets = std::make_shared<InMemorySecretStore>();
    std::shared_ptr<UserDefaults> defaults = UserDefaults::createTemporary();
    AppState state;
    state.setKeyStores({ secrets, defaults, nullptr });
    // A key that was never stored reads as an empty text, not as an error.
    EXPECT_EQ(async_test::awaitResult(state.openApiKey()).value(), QString());

    // Stored after the first read and without calling setKeyStores again, so a remembered empty
    // answer would fail the next check.
    ASSERT_TRUE(async_test::awaitResult(secrets->set(
        LegacyKeyMigration::secretService, QStringLiteral("openAIKey"), SecretString(QStringLiteral("sk-test")))));
    EXPECT_EQ(async_test::awaitResult(state.openApiKey()).value(), QStringLiteral("sk-test"));
}

} // namespace app_state_test
} // namespace corvane
