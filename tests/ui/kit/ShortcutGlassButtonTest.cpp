/*
 * Checks how a recorded shortcut is turned into modifier icons and a key label, and whether the
 * button shows that shortcut. The first test feeds one optional shortcut to both helper functions
 * and compares the two results with a table row. The second builds the button with and without a
 * shortcut and compares the size hints.
 */
#include "ui/kit/ShortcutGlassButtonLumeno.h"

#include <gtest/gtest.h>

namespace corvane::ui {
namespace {

TEST(ShortcutHelper, NamesModifiersInTheirFixedOrderAndTheKeyByItsGlyph)
{
    const struct
    {
        // Goes into the trace, so a failing row can be told from the others in the loop.
        const char* name;
        // An empty optional yields the same icon and label as the recorded Control-Space row below
        // it.
        std::optional<RecordedShortcut> shortcut;
        QStringList icons;
        QString text;
    } cases[] = {
        { "none recorded", std::nullopt, { QStringLiteral("control") }, QStringLiteral("Space") },
        { "default", RecordedShortcut { Qt::Key_Space, Qt::MetaModifier, QString::fromUtf8("\u2303Space") },
            { QStringLiteral("control") }, QStringLiteral("Space") },
        { "command shift K",
            RecordedShortcut { Qt::Key_K, Qt::ShiftModifier | Qt::ControlModifier, QString::fromUtf8("\u21E7\u2318k") },
            { QStringLiteral("shift"), QStringLiteral("command") }, QStringLiteral("K") },
        { "option return", RecordedShortcut { Qt::Key_Return, Qt::AltModifier, {} }, { QStringLiteral("option") },
            QString::fromUtf8("\u21A9") },
        { "right arrow", RecordedShortcut { Qt::Key_Right, Qt::MetaModifier, {} }, { QStringLiteral("control") },
            QString::fromUtf8("\u2192") },
        { "control j", RecordedShortcut { Qt::Key_J, Qt::MetaModifier, QString::fromUtf8("\u2303j") },
            { QStringLiteral("control") }, QStringLiteral("J") },
        { "digit", RecordedShortcut { Qt::Key_5, Qt::ControlModifier, QString::fromUtf8("\u23185") },
            { QStringLiteral("command") }, QStringLiteral("5") },
        { "only glyphs",
            RecordedShortcut { Qt::Key_F13, Qt::ControlModifier | Qt::AltModifier, QString::fromUtf8("\u2325\u2318") },
            { QStringLiteral("option"), QStringLiteral("command") }, QStringLiteral("?") },
        { "no modifiers", RecordedShortcut { Qt::Key_F5, {}, QStringLiteral("F5") }, {}, QStringLiteral("F5") },
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(shortcutModifierIcons(test.shortcut), test.icons);
        EXPECT_EQ(shortcutKeyText(test.shortcut), test.text);
    }
}

TEST(ShortcutGlassButtonLumeno, ShowsTheDefaultShortcutUnlessTheCallerPassesNone)
{
    ShortcutGlassButtonLumeno withDefault(QStringLiteral("Ask Corvane"));
    ShortcutGlassButtonLumeno titleOnly(QStringLiteral("Ask Corvane"), std::nullopt, std::nullopt);
    EXPECT_TRUE(withDefault.showsShortcut());
    EXPECT_FALSE(titleOnly.showsShortcut());
    // The shortcut has to add more than 24 to the width, so a button that merely reports a
    // shortcut without reserving room for it fails here.
    EXPECT_GT(withDefault.sizeHint().width(), titleOnly.sizeHint().width() + 2 * 12);
}

} // namespace
} // namespace corvane::ui
