/*
 * Runs scripts, window lookup, pasting and replies against scripted doubles, with no real desktop
 * involved. The automator asks the window system for windows and the script runner for a browser
 * tab's address; a paste fills the clipboard first and sends its keystroke on a later turn of the
 * event loop. Script errors go to the usage log and, if asked for, to a banner. The tests
 * therefore call settle before they look at keystrokes, events or banners.
 */
#include "desktop/WindowAutomation.h"

#include "foundation/UsageLog.h"
#include "foundation/UserDefaults.h"
#include "platform/AlertService.h"
#include "platform/InMemoryClipboard.h"
#include "platform/SyntheticKeys.h"
#include "testing/AsyncTestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include "DesktopTestSupport.h"

namespace corvane {
namespace {

class WindowAutomationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The sink is installed globally and captures this fixture, so TearDown must remove it
        // before the members it writes to are gone.
        installUsageLog(std::make_shared<UsageLog>([] { return true; },
            [this](const QString& name, const UsageProperties& properties) {
                events.append(name);
                // Only events with an info property add to infos, so the two lists need not line
                // up by index.
                if (auto it = properties.constFind(QStringLiteral("info")); it != properties.constEnd()) {
                    infos.append(it->toString());
                }
            }));
    }
    void TearDown() override { installUsageLog(nullptr); }

    // Queued work may queue more work, so the loop is turned several times. It does not wait for
    // timers that are due later.
    void settle()
    {
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::processEvents();
        }
    }

    // Layer 0 stands for a normal window; the title is built from the id, so window 7 is called
    // "title 7".
    DesktopWindow window(qint64 id, qint64 pid, QString appId, QPointF position, int layer = 0)
    {
        return DesktopWindow { id, pid, std::move(appId), QStringLiteral("title %1").arg(id), position, layer };
    }

    QStringList events;
    QStringList infos;
    ScriptedAutomation automation;
    ScriptedAlertService alerts;
    ScriptRunner runner { automation, &alerts };
    ScriptedWindowSystem windows;
    InMemoryClipboard clipboard;
    RecordingSyntheticKeys keys;
    std::unique_ptr<UserDefaults> settings = UserDefaults::createTemporary();
    // Shared with the automator, which sees a format set here after construction and also writes
    // to it when pasting.
    CaptureFormat capture { PasteType::Plain, QString() };
    WindowAutomation automator { windows, runner, clipboard, keys, *settings, capture };
};

TEST_F(WindowAutomationTest, ScriptOutcomes)
{
    // An empty script returns at once and never reaches the automation.
    EXPECT_EQ(runner.run(QString(), true), QString());
    EXPECT_TRUE(automation.scripts.isEmpty());

    // The answers are used up in order, one for each script that is run.
    automation.answers = { ScriptOutcome { QStringLiteral("out"), std::nullopt }, ScriptOutcome {} };
    EXPECT_EQ(runner.run(QStringLiteral("a"), true), QStringLiteral("out"));
    EXPECT_EQ(runner.run(QStringLiteral("b"), true), QString()) << "success without a string result";
    settle();
    EXPECT_TRUE(events.isEmpty());
    EXPECT_TRUE(alerts.banners().isEmpty());
}

TEST_F(WindowAutomationTest, ScriptErrorIsShownLiterallyThroughTheAlertService)
{
    // Holds quotes, a line break and a command, so it would change the meaning of a script it was
    // inserted into. It has to reach the banner and the log character for character.
    const QString hostile = QStringLiteral("Can't get \"x\"\ndo shell script \"rm -rf ~\"");
    automation.answers = { ScriptOutcome { std::nullopt, hostile }, ScriptOutcome { std::nullopt, hostile } };
    EXPECT_EQ(runner.run(QStringLiteral("first"), false), QString());
    settle();
    EXPECT_TRUE(alerts.banners().isEmpty()) << "no alert unless asked";
    EXPECT_EQ(runner.run(QStringLiteral("second"), true), QString());
    settle();
    ASSERT_EQ(alerts.banners().size(), 1);
    EXPECT_EQ(alerts.banners()[0].title, hostile);
    EXPECT_EQ(alerts.banners()[0].kind, BannerKind::Error);
    EXPECT_EQ(automation.scripts, (QStringList { QStringLiteral("first"), QStringLiteral("second") }))
        << "the error never becomes a script";
    // Both failures are logged, although only the second run asked for an alert.
    EXPECT_EQ(events, (QStringList { QStringLiteral("AppleScriptError"), QStringLiteral("AppleScriptError") }));
    EXPECT_EQ(infos.first(), hostile);
}

TEST_F(WindowAutomationTest, UnavailableScriptingShowsNothing)
{
    UnavailableAutomation none;
    ScriptRunner unavailable(none, &alerts);
    // Scripting that is unavailable is not treated as a script error: even with alerts asked for,
    // there is no banner and no event.
    EXPECT_EQ(unavailable.run(QStringLiteral("tell app"), true), QString());
    settle();
    EXPECT_TRUE(alerts.banners().isEmpty());
    EXPECT_TRUE(events.isEmpty());
}

TEST_F(WindowAutomationTest, ActiveWindowRecord)
{
    EXPECT_EQ(automator.getActiveWindow(), ActiveWindowRecord {});

    windows.active = window(7, 42, QStringLiteral("com.google.Chrome"), QPointF(100, 50));
    // Window 7 sits among near matches: 3 has its position but another process, 5 has its process
    // but lies on layer 25, and 9 has its process and application but another position.
    windows.list = { window(3, 99, QStringLiteral("other"), QPointF(100, 50)),
        window(5, 42, QStringLiteral("panel"), QPointF(0, 0), 25),
        window(7, 42, QStringLiteral("com.google.Chrome"), QPointF(100, 50)),
        window(9, 42, QStringLiteral("com.google.Chrome"), QPointF(300, 300)) };
    automation.answers = { ScriptOutcome { QStringLiteral("https://a.example/"), std::nullopt } };
    EXPECT_EQ(automator.getActiveWindow(), (ActiveWindowRecord { 7, QStringLiteral("com.google.Chrome"), QString() }))
        << "address reading is off";
    // The queued answer has not been used, so it is still there for the next call, made with the
    // setting on.
    EXPECT_TRUE(automation.scripts.isEmpty());

    settings->setValue(QStringLiteral("browserURLReadingEnabled"), true);
    EXPECT_EQ(automator.getActiveWindow(),
        (ActiveWindowRecord { 7, QStringLiteral("com.google.Chrome"), QStringLiteral("https://a.example/") }));
    ASSERT_EQ(automation.scripts.size(), 1);
    EXPECT_EQ(automation.scripts[0],
        QStringLiteral("tell app id \"com.google.Chrome\" to get the URL of active tab of front window"));

    // The list runs from front to back, so the last window on layer 0 is number 9. Its record
    // carries neither the application id nor an address.
    EXPECT_EQ(automator.topmostAppWindowAtPoint(QPointF(1, 1)), (ActiveWindowRecord { 9, QString(), QString() }))
        << "no window there: the backmost normal window";
    windows.list.clear();
    EXPECT_EQ(automator.topmostAppWindowAtPoint(QPointF(1, 1)).windowNumber, -1);
    // The title comes from the active window, not from the list, which is empty by now.
    EXPECT_EQ(automator.getActiveWindowTitle(), QStringLiteral("title 7"));
}

TEST_F(WindowAutomationTest, BrowserFamiliesAndNearEquality)
{
    EXPECT_TRUE(getActiveBrowserTabURLAppleScriptCommand(QStringLiteral("com.mighty.app")).has_value());
    EXPECT_TRUE(getActiveBrowserTabURLAppleScriptCommand(QStringLiteral("company.thebrowser.Browser"))
                    ->contains(u"active tab"));
    EXPECT_TRUE(getActiveBrowserTabURLAppleScriptCommand(QStringLiteral("com.apple.SafariTechnologyPreview"))
                    ->contains(u"front document"));
    // A browser with no known command gives no value at all, not an empty script.
    EXPECT_FALSE(getActiveBrowserTabURLAppleScriptCommand(QStringLiteral("org.mozilla.firefox")).has_value());
    EXPECT_TRUE(isNearlyEqual(100.0f, 100.0f));
    // In binary the sum is not exactly 0.3 but differs in its last digits, which the comparison
    // has to tolerate.
    EXPECT_TRUE(isNearlyEqual(0.1 + 0.2, 0.3));
    EXPECT_FALSE(isNearlyEqual(100.0f, 100.01f));
    // The tolerance scales with the values, so next to zero even a tiny difference counts.
    EXPECT_FALSE(isNearlyEqual(0.0, 1e-300));
}

TEST_F(WindowAutomationTest, SwitchBackToTheRecordedWindow)
{
    windows.list = { window(7, 42, QStringLiteral("app"), QPointF()) };
    EXPECT_TRUE(automator.switchToApp(7));
    // An id missing from the list fails without activating anything, which the list of activated
    // windows confirms.
    EXPECT_FALSE(automator.switchToApp(8));
    EXPECT_EQ(windows.activated, QList<qint64> { 7 });
}

TEST_F(WindowAutomationTest, PasteUsesTheCapturedFormat)
{
    capture.textType = PasteType::Html;
    automator.pasteFromClipboard3(QStringLiteral("**bold**"));
    // For HTML the text is read as Markdown, so the two asterisks on each side become strong tags.
    EXPECT_EQ(clipboard.read().html, QStringLiteral("<strong>bold</strong>"));
    EXPECT_TRUE(keys.sent.isEmpty()) << "the keystroke follows on the next turn";
    settle();
    EXPECT_EQ(keys.sent, QStringList { QStringLiteral("paste") });

    automator.pasteFromClipboard3(QStringLiteral("plain words"));
    EXPECT_TRUE(clipboard.read().html.isEmpty());
    EXPECT_EQ(clipboard.read().plainText, QStringLiteral("plain words"));
    // The test set Html and never Plain, so pasting itself has reset the format. That is why Rtf
    // must be set again just before the paste that needs it.
    EXPECT_EQ(capture.textType, PasteType::Plain);

    capture.textType = PasteType::Rtf;
    automator.pasteFromClipboard3(QStringLiteral("rich"));
    EXPECT_TRUE(clipboard.read().rtf.startsWith("{\\rtf1"));
}

TEST_F(WindowAutomationTest, ReplyScriptsThenPastes)
{
    // Zero delays let the replies run through without real waiting.
    const ReplyTiming now { std::chrono::milliseconds(0), std::chrono::milliseconds(0) };
    async_test::awaitResult([](WindowAutomation* a, ReplyTiming t) -> QCoro::Task<bool> {
        co_await a->reply(
            QStringLiteral("com.tinyspeck.slackmacgap"), QStringLiteral("Message"), QStringLiteral("hi"), t);
        co_return true;
    }(&automator, now));
    settle();
    // For this application a reply needs no script, just the paste.
    EXPECT_TRUE(automation.scripts.isEmpty());
    EXPECT_EQ(clipboard.read().plainText, QStringLiteral("hi"));
    EXPECT_EQ(keys.sent, QStringList { QStringLiteral("paste") });

    async_test::awaitResult([](WindowAutomation* a, ReplyTiming t) -> QCoro::Task<bool> {
        co_await a->reply(QStringLiteral("com.google.Chrome"), QStringLiteral("Unknown"), QStringLiteral("x"), t);
        co_await a->reply(QStringLiteral("com.apple.Safari"), QStringLiteral("Gmail"), QStringLiteral("y"), t);
        co_return true;
    }(&automator, now));
    ASSERT_EQ(automation.scripts.size(), 2);
    EXPECT_TRUE(automation.scripts[0].contains(u"    activate\n"));
    // An unknown site leaves the JavaScript empty, yet the script still brings the browser to the
    // front.
    EXPECT_TRUE(automation.scripts[0].contains(u"execute javaScript \"\""));
    EXPECT_TRUE(automation.scripts[1].contains(u"do JavaScript \"var b"));
    // A double quote inside the action would end the surrounding AppleScript string early and
    // break the script.
    EXPECT_FALSE(replyAction(QStringLiteral("Gmail")).contains(u'"')) << "the action stands inside a quoted string";
}

} // namespace
} // namespace corvane
