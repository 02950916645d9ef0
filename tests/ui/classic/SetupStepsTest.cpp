/*
 * Drives the two setup steps as a user would and compares what they show with what they store and
 * report. The key tests give `OpenAIKeys` an in-memory store and a check callback that appends to
 * a list, so field, store and list can be set side by side. Loading and storing run through the
 * event loop, so the tests wait for a condition before they type or read.
 */
#include "ui/classic/SetupSteps.h"

#include "ai/settings/LegacyKeyMigration.h"
#include "platform/AccessibilityDouble.h"
#include "platform/InMemorySecretStore.h"
#include "testing/AsyncTestSupport.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace corvane::ui {
namespace {

using async_test::processEventsUntil;

// An absent entry gives `nullopt` and not an empty string, so a test can tell "nothing stored"
// from "stored as empty".
std::optional<QString> storedKey(const InMemorySecretStore& secrets)
{
    const std::optional<SecretString> key
        = secrets.storedValue(LegacyKeyMigration::secretService, QStringLiteral("openAIKey"));
    return key ? std::optional<QString>(key->reveal()) : std::nullopt;
}

// Typing goes on and comes back: only the value the typing stops at is stored and checked, and an
// empty field is left alone.
TEST(OpenAIKeysTest, OnlyTheValueTheTypingStopsAtIsStoredAndChecked)
{
    auto secrets = std::make_shared<InMemorySecretStore>();
    QStringList checked;
    OpenAIKeys step(
        secrets, [&checked](const QString& key) { checked << key; }, {}, std::chrono::milliseconds(80));
    step.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&step));
    // Typing starts after the load, or the loaded value could arrive on top of the typed one.
    ASSERT_TRUE(processEventsUntil([&] { return step.isLoaded(); }));
    EXPECT_EQ(step.keyField()->echoMode(), QLineEdit::Password);
    QTest::keyClicks(step.keyField(), QStringLiteral("abc"));
    QTest::keyClick(step.keyField(), Qt::Key_Backspace);
    QTest::keyClick(step.keyField(), Qt::Key_Backspace);
    ASSERT_TRUE(processEventsUntil([&] { return !checked.isEmpty(); }));
    // 150 ms outlasts the step's 80 ms delay, so a late second check, say of "ab", would be in the
    // list by now.
    QTest::qWait(150);
    EXPECT_EQ(checked, QStringList { QStringLiteral("a") });
    EXPECT_EQ(storedKey(*secrets), QStringLiteral("a"));

    QTest::keyClick(step.keyField(), Qt::Key_Backspace);
    // An empty field triggers no check to wait for, so the end of settling is the signal.
    ASSERT_TRUE(processEventsUntil([&] { return !step.isSettling(); }));
    EXPECT_EQ(checked.size(), 1) << "an empty field is not stored or checked";
    EXPECT_EQ(storedKey(*secrets), QStringLiteral("a")) << "clearing keeps the stored key";
}

TEST(OpenAIKeysTest, AStoredKeyIsShownMaskedAndCheckedOnceWhenTheStepShows)
{
    auto secrets = std::make_shared<InMemorySecretStore>();
    // Stored before the step exists, so the check can come from loading alone: nothing is typed in
    // this test.
    ASSERT_TRUE(async_test::awaitResult(secrets->set(
        LegacyKeyMigration::secretService, QStringLiteral("openAIKey"), SecretString(QStringLiteral("sk-kept")))));
    QStringList checked;
    OpenAIKeys step(
        secrets, [&checked](const QString& key) { checked << key; }, {}, std::chrono::milliseconds(20));
    step.show();
    ASSERT_TRUE(processEventsUntil([&] { return !checked.isEmpty(); }));
    EXPECT_EQ(step.keyField()->text(), u"sk-kept");
    EXPECT_EQ(checked, QStringList { QStringLiteral("sk-kept") });
}

TEST(AccessCheckTest, SaysWhetherTheDesktopLetsTheProgramReadOtherApplications)
{
    for (bool trusted : { true, false }) {
        ScriptedAccessibility desktop;
        desktop.trusted = trusted;
        AccessCheck step(desktop);
        EXPECT_EQ(step.wasTrusted(), trusted);
        EXPECT_EQ(step.findChild<QLabel*>(QStringLiteral("accessState"))->text(),
            trusted ? u"Accessibility access is on." : u"Accessibility access is off.");
    }
}

} // namespace
} // namespace corvane::ui
