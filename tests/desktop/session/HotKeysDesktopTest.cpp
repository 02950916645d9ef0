/*
 * Sends synthetic key chords into a running desktop session and checks which of them a
 * GlobalHotKeys grab answers to. One test follows a single grab from press to release, and the
 * other lets two instances compete for the same combination.
 */
#include "DesktopSession.h"

#include "platform/desktop/X11HotKeys.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

namespace corvane {
namespace {

// Presses the keys in the order given and lets them go in reverse, so modifiers listed first are
// held around the last key: Control, Shift, F9 down, then F9, Shift, Control up.
void chord(std::initializer_list<const char*> keys)
{
    for (const char* name : keys) {
        desktop::x11::key(name, true);
    }
    for (auto it = std::rbegin(keys); it != std::rend(keys); ++it) {
        desktop::x11::key(*it, false);
    }
}

TEST(HotKeysDesktop, GrabbedCombinationFiresOnceOnReleaseAndNotAfterRelease)
{
    // Keys go nowhere while nothing has the focus; the other application in front takes them.
    ASSERT_TRUE(desktop::Peer::instance().focus(QStringLiteral("notes")));
    std::unique_ptr<GlobalHotKeys> keys = createGlobalHotKeys();
    ASSERT_TRUE(keys->isAvailable());
    QSignalSpy released(keys.get(), &GlobalHotKeys::released);
    ASSERT_TRUE(
        keys->grab(QStringLiteral("probe"), QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_F9)));

    chord({ "Control_L", "Shift_L", "F9" });
    ASSERT_TRUE(desktop::waitUntil([&] { return released.size() == 1; }));
    EXPECT_EQ(released.front().at(0).toString(), QStringLiteral("probe"));

    // Without its modifiers the key is not the shortcut.
    chord({ "F9" });
    keys->release(QStringLiteral("probe"));
    chord({ "Control_L", "Shift_L", "F9" });
    // The predicate is never true, so this waits out its whole limit and gives a wrong signal time
    // to arrive. A count still at 1 then covers both chords sent since the first.
    desktop::waitUntil([] { return false; }, 300);
    EXPECT_EQ(released.size(), 1);
}

TEST(HotKeysDesktop, CombinationAnotherClientHoldsIsRefused)
{
    std::unique_ptr<GlobalHotKeys> first = createGlobalHotKeys();
    std::unique_ptr<GlobalHotKeys> second = createGlobalHotKeys();
    const QKeyCombination combination(Qt::ControlModifier | Qt::AltModifier, Qt::Key_F10);
    ASSERT_TRUE(first->grab(QStringLiteral("one"), combination));
    EXPECT_FALSE(second->grab(QStringLiteral("two"), combination));
    first->release(QStringLiteral("one"));
    EXPECT_TRUE(second->grab(QStringLiteral("two"), combination));
}

} // namespace
} // namespace corvane
