#include "DesktopSession.h"

#include "platform/Automation.h"

#include <gtest/gtest.h>

#include <optional>

namespace corvane::desktop {
namespace {

std::optional<DesktopWindow> listed(WindowSystem& windows, qint64 id)
{
    for (const DesktopWindow& window : windows.windows()) {
        if (window.windowId == id) {
            return window;
        }
    }
    return std::nullopt;
}

struct TitleCase
{
    const char* name;
    WindowNames names;
    QString title;
};

class WindowTitleTest : public ::testing::TestWithParam<TitleCase>
{
};

TEST_P(WindowTitleTest, ReadsTheNameTheWindowSet)
{
    auto windows = createWindowSystem();
    ASSERT_TRUE(windows->isAvailable());
    const qint64 id = x11::createWindow(GetParam().names);
    std::optional<DesktopWindow> window;
    // The window manager lists a window once it has taken it in.
    EXPECT_TRUE(waitUntil([&] { return (window = listed(*windows, id)).has_value(); }));
    x11::destroyWindow(id);
    ASSERT_TRUE(window.has_value());
    EXPECT_EQ(window->title, GetParam().title);
}

INSTANTIATE_TEST_SUITE_P(Titles, WindowTitleTest,
    ::testing::Values(
        // xterm names its window this way: WM_NAME only.
        TitleCase {
            "OldNameOnly", { QByteArray(), "user@host: ~/notes", "STRING" }, QStringLiteral("user@host: ~/notes") },
        TitleCase { "OldNameInLatin1", { QByteArray(), "Caf\xe9 menu", "STRING" }, QStringLiteral("Café menu") },
        TitleCase {
            "OldNameInUtf8", { QByteArray(), "\xe6\x97\xa5\xe8\xa8\x98", "UTF8_STRING" }, QStringLiteral("日記") },
        TitleCase { "OldNameInCompoundText", { QByteArray(), "Caf\xe9 cr\xe8me", "COMPOUND_TEXT" },
            QStringLiteral("Café crème") },
        TitleCase {
            "NewNameWins", { "R\xc3\xa9sum\xc3\xa9 draft", "Resume draft", "STRING" }, QStringLiteral("Résumé draft") },
        TitleCase { "NoName", { QByteArray(), QByteArray(), "STRING" }, QString() }),
    [](const ::testing::TestParamInfo<TitleCase>& info) { return std::string(info.param.name); });

TEST(WindowList, FindsAndActivatesTheOtherApplication)
{
    Peer& peer = Peer::instance();
    ASSERT_NE(peer.windowId(), 0);
    auto windows = createWindowSystem();
    std::optional<DesktopWindow> window;
    ASSERT_TRUE(waitUntil([&] { return (window = listed(*windows, peer.windowId())).has_value(); }));
    EXPECT_EQ(window->title, QStringLiteral("Peer notes — draft"));
    EXPECT_EQ(window->pid, peer.processId());
    EXPECT_EQ(window->layer, 0);

    const qint64 other = x11::createWindow({ QByteArray("In front"), QByteArray(), "STRING" });
    ASSERT_TRUE(waitUntil([&] { return listed(*windows, other).has_value(); }));
    ASSERT_TRUE(windows->activate(other));
    // One read per check: the window manager may change the active window between two reads.
    const auto isActive = [&windows](qint64 id) {
        const std::optional<DesktopWindow> active = windows->activeWindow();
        return active && active->windowId == id;
    };
    EXPECT_TRUE(waitUntil([&] { return isActive(other); }));
    ASSERT_TRUE(windows->activate(peer.windowId()));
    EXPECT_TRUE(waitUntil([&] { return isActive(peer.windowId()); }));
    x11::destroyWindow(other);
}

// Windows come and go between two reads; one that is gone is no window, not an error that ends
// the program (Xlib's own handler would).
TEST(WindowList, AWindowThatIsGoneIsNone)
{
    auto windows = createWindowSystem();
    ASSERT_TRUE(Peer::instance().focus(QStringLiteral("notes")));
    const std::optional<DesktopWindow> before = windows->activeWindow();
    ASSERT_TRUE(before.has_value());
    const qint64 gone = x11::createWindow({ QByteArray("Short-lived"), QByteArray(), "STRING" });
    x11::destroyWindow(gone);
    x11::announceActiveWindow(gone);
    EXPECT_FALSE(windows->activeWindow().has_value());
    EXPECT_FALSE(listed(*windows, gone).has_value());
    // Put back what the window manager said, which it never changed.
    x11::announceActiveWindow(before->windowId);
    EXPECT_EQ(windows->activeWindow().value_or(DesktopWindow {}).windowId, before->windowId);
}

} // namespace
} // namespace corvane::desktop
