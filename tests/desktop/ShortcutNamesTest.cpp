/*
 * Checks the shortcut table against literal values: its size, some stored names and defaults, and
 * that no two defaults collide. One entry is then taken through record and current on temporary
 * settings, and key combinations are turned into the key string and modifiers of a menu item. A
 * stored name is part of the settings key, so changing one would leave combinations already
 * recorded under the old key.
 */
#include "desktop/ShortcutNames.h"

#include <gtest/gtest.h>

namespace corvane {
namespace {

constexpr Qt::KeyboardModifiers controlCommandNames = Qt::ControlModifier | Qt::MetaModifier;

TEST(ShortcutNames, SixteenNamesWithTheirStoredNamesAndDefaults)
{
    ASSERT_EQ(shortcuts::all().size(), 16);
    EXPECT_EQ(shortcuts::superCmdShortcut.storedName, QStringLiteral("superCmdShortcutDefault"));
    // Ctrl+Space switches input methods on Linux desktops.
    EXPECT_EQ(shortcuts::superCmdShortcut.defaultCombination,
        QKeyCombination(Qt::ControlModifier | Qt::AltModifier, Qt::Key_Space));
    EXPECT_EQ(
        shortcuts::hotKeyBlog.defaultCombination, QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_B));
    EXPECT_EQ(shortcuts::duzevAriziShortCut.defaultCombination, QKeyCombination(controlCommandNames, Qt::Key_B));
    EXPECT_TRUE(shortcuts::duzevAriziShortCut.label.isEmpty()) << "not listed in the settings table";
    QSet<int> combinations;
    for (const ShortcutName& shortcut : shortcuts::all()) {
        // superCmdShortcut is the one entry allowed to differ, as it is stored under
        // superCmdShortcutDefault; a mismatch in another entry fails here.
        if (shortcut.name != shortcut.storedName) {
            EXPECT_EQ(shortcut.name, QStringLiteral("superCmdShortcut"));
        }
        // toCombined packs key and modifiers into one integer, so Ctrl+Shift+B and Ctrl+Meta+B
        // stay distinct, while a repeated default leaves the set smaller than 16.
        combinations.insert(shortcut.defaultCombination.toCombined());
    }
    EXPECT_EQ(combinations.size(), 16) << "no two defaults share a combination";
}

TEST(ShortcutNames, RecordedClearedAndDefault)
{
    auto settings = UserDefaults::createTemporary();
    const ShortcutName& palette = shortcuts::superCmdShortcut;
    EXPECT_EQ(palette.current(*settings), palette.defaultCombination);
    EXPECT_FALSE(palette.isRecorded(*settings));

    const QKeyCombination chosen(Qt::AltModifier | Qt::MetaModifier, Qt::Key_K);
    palette.record(*settings, chosen);
    EXPECT_EQ(palette.current(*settings), chosen);
    EXPECT_TRUE(settings->contains(QStringLiteral("shortcut.superCmdShortcutDefault")));

    // Recording nullopt is itself stored, which keeps a cleared shortcut apart from one never
    // recorded.
    palette.record(*settings, std::nullopt);
    EXPECT_FALSE(palette.current(*settings).has_value()) << "a cleared shortcut is off, not back to its default";
}

TEST(ShortcutNames, MenuKeyEquivalents)
{
    struct Case
    {
        QKeyCombination combination;
        QString expected;
    };
    // Letters are expected in lower case, and keys without a character of their own as a code from
    // the Unicode private use area.
    const Case cases[] = {
        { QKeyCombination(controlCommandNames, Qt::Key_A), QStringLiteral("a") },
        { QKeyCombination(Qt::ControlModifier, Qt::Key_Space), QStringLiteral(" ") },
        { QKeyCombination(Qt::MetaModifier, Qt::Key_F5), QString(QChar(0xF708)) },
        { QKeyCombination(Qt::AltModifier, Qt::Key_Down), QString(QChar(0xF701)) },
        { QKeyCombination(Qt::ControlModifier, Qt::Key_Return), QString(QChar(0x000D)) },
        { QKeyCombination(Qt::ControlModifier, Qt::Key_PageDown), QString(QChar(0xF72D)) },
        { QKeyCombination(Qt::ControlModifier, Qt::Key_Slash), QStringLiteral("/") },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(toMenuItemKeyEquivalent(c.combination), c.expected) << c.combination.toCombined();
    }
}

TEST(ShortcutNames, MenuModifiersDropOtherFlags)
{
    const Qt::KeyboardModifiers four = Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier | Qt::MetaModifier;
    EXPECT_EQ(toMenuItemModifiers(QKeyCombination(four, Qt::Key_K)), four);
    // The keypad and group switch flags are masked out, leaving only Control of the three.
    EXPECT_EQ(toMenuItemModifiers(
                  QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier | Qt::GroupSwitchModifier, Qt::Key_K)),
        Qt::KeyboardModifiers(Qt::ControlModifier));
}

} // namespace
} // namespace corvane
