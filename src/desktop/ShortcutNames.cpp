/*
 * Defines the built-in shortcuts with their default combinations, resolves each one against the
 * settings, and turns a combination into text for display or for a menu entry. A shortcut object
 * holds no user state: current, isRecorded and record work on the store passed in, under the same
 * settings key, so a recorded change shows at the next current call. The combination current
 * returns can then go to keyNames for words, or to toMenuItemKeyEquivalent and toMenuItemModifiers
 * for the two halves of a menu shortcut.
 */
#include "desktop/ShortcutNames.h"

namespace corvane {

namespace {
constexpr Qt::KeyboardModifiers controlCommand = Qt::ControlModifier | Qt::MetaModifier;

// Without `stored`, the name also serves as the storage name. Changing a storage name orphans what
// users recorded under the old one, and the default applies again.
ShortcutName make(const char* name, QKeyCombination combination, const char* label, const char* stored = nullptr)
{
    const QString text = QString::fromLatin1(name);
    return { text, stored ? QString::fromLatin1(stored) : text, combination, QString::fromLatin1(label) };
}
} // namespace

namespace shortcuts {
// These constants are built during static initialisation, so static initialisers in other source
// files must not rely on them or on all().
const ShortcutName floaterCmdShortcut
    = make("floaterCmdShortcut", QKeyCombination(Qt::ControlModifier, Qt::Key_Slash), "Floater menu");
// Not Ctrl+Space: on Linux desktops that is the usual switch of input methods and keyboard layouts.
const ShortcutName superCmdShortcut = make("superCmdShortcut",
    QKeyCombination(Qt::ControlModifier | Qt::AltModifier, Qt::Key_Space), "Zudav adiduda", "superCmdShortcutDefault");
const ShortcutName zazedEdodShortcut
    = make("zazedEdodShortcut", QKeyCombination(controlCommand, Qt::Key_T), "Zazed edod");
const ShortcutName hotKeyContinue
    = make("hotKeyContinue", QKeyCombination(controlCommand, Qt::Key_C), "Continue writing");
const ShortcutName hotKeySmart = make("hotKeySmart", QKeyCombination(controlCommand, Qt::Key_S), "Smart write");
const ShortcutName hotKeyGrammar = make("hotKeyGrammar", QKeyCombination(controlCommand, Qt::Key_G), "Fix grammar");
const ShortcutName hotKeyEmail = make("hotKeyEmail", QKeyCombination(controlCommand, Qt::Key_E), "Write email");
// Shares the B key with duzevAriziShortCut; only the modifiers, Ctrl+Shift here and Ctrl+Super
// there, keep the two defaults apart.
const ShortcutName hotKeyBlog
    = make("hotKeyBlog", QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_B), "Write blog");
const ShortcutName hotKeyProf = make("hotKeyProf", QKeyCombination(controlCommand, Qt::Key_P), "Professional rewrite");
const ShortcutName hotKeyViral = make("hotKeyViral", QKeyCombination(controlCommand, Qt::Key_V), "Viral mode");
const ShortcutName hotKeyBrevane = make("hotKeyBrevane", QKeyCombination(controlCommand, Qt::Key_Z), "Brevane mode");
const ShortcutName hotKeyRepurpose
    = make("hotKeyRepurpose", QKeyCombination(controlCommand, Qt::Key_U), "Repurpose content");
const ShortcutName hotKeyTranscribe
    = make("hotKeyTranscribe", QKeyCombination(controlCommand, Qt::Key_M), "Transcribe");
const ShortcutName hotKeyEmailReply
    = make("hotKeyEmailReply", QKeyCombination(controlCommand, Qt::Key_R), "Smart reply");
const ShortcutName audioCmdShortcut
    = make("audioCmdShortcut", QKeyCombination(controlCommand, Qt::Key_A), "Record audio");
const ShortcutName duzevAriziShortCut = make("duzevAriziShortCut", QKeyCombination(controlCommand, Qt::Key_B), "");

const QList<ShortcutName>& all()
{
    // Filled with copies on the first call. A new shortcut has to be added here as well, or byName
    // will not find it.
    static const QList<ShortcutName> names { floaterCmdShortcut, superCmdShortcut, zazedEdodShortcut, hotKeyContinue,
        hotKeySmart, hotKeyGrammar, hotKeyEmail, hotKeyBlog, hotKeyProf, hotKeyViral, hotKeyBrevane, hotKeyRepurpose,
        hotKeyTranscribe, hotKeyEmailReply, audioCmdShortcut, duzevAriziShortCut };
    return names;
}

// Matches `name`, not `storedName`: "superCmdShortcut" is found, "superCmdShortcutDefault" gives
// null. The pointer refers to the copy inside all(), so its address differs from that of the
// constant of the same name.
const ShortcutName* byName(const QString& name)
{
    for (const ShortcutName& shortcut : all()) {
        if (shortcut.name == name) {
            return &shortcut;
        }
    }
    return nullptr;
}
} // namespace shortcuts

std::optional<QKeyCombination> ShortcutName::current(const KeyValueStore& settings) const
{
    const std::optional<QVariant> stored = settings.value(settingsKey());
    if (!stored) {
        return defaultCombination;
    }
    bool ok = false;
    const int combined = stored->toInt(&ok);
    // A stored value that does not convert to a number counts as absent here, although isRecorded
    // still reports it.
    if (!ok) {
        return defaultCombination;
    }
    // Has to come before the conversion below, which would turn 0 into a combination without a key
    // instead of "switched off".
    if (combined == 0) {
        return std::nullopt;
    }
    return QKeyCombination::fromCombined(combined);
}

bool ShortcutName::isRecorded(const KeyValueStore& settings) const
{
    return settings.contains(settingsKey());
}

void ShortcutName::record(KeyValueStore& settings, std::optional<QKeyCombination> combination) const
{
    // Clearing writes 0 rather than removing the entry, since a missing entry would bring the
    // default back. Ctrl+/ is stored as 0x04000000 + 0x2F = 67108911.
    settings.setValue(settingsKey(), combination ? combination->toCombined() : 0);
}

namespace {

/// The key's name as desktops print it on key caps and in menus ("Space", "F5", "A").
QString keyName(Qt::Key key)
{
    if (key >= Qt::Key_F1 && key <= Qt::Key_F35) {
        // Qt numbers the function keys consecutively: F5 lies 4 after F1, and adding 1 gives "F5".
        return QStringLiteral("F") + QString::number(int(key - Qt::Key_F1) + 1);
    }
    // Space must be listed here because the Latin-1 range below starts after 0x20; the other keys
    // have codes far above that range.
    static const std::pair<Qt::Key, const char*> named[] = { { Qt::Key_Space, "Space" }, { Qt::Key_Return, "Return" },
        { Qt::Key_Enter, "Enter" }, { Qt::Key_Tab, "Tab" }, { Qt::Key_Backspace, "Backspace" },
        { Qt::Key_Escape, "Esc" }, { Qt::Key_Delete, "Del" }, { Qt::Key_Insert, "Ins" }, { Qt::Key_Home, "Home" },
        { Qt::Key_End, "End" }, { Qt::Key_PageUp, "PgUp" }, { Qt::Key_PageDown, "PgDown" }, { Qt::Key_Up, "Up" },
        { Qt::Key_Down, "Down" }, { Qt::Key_Left, "Left" }, { Qt::Key_Right, "Right" } };
    for (const auto& [named_key, name] : named) {
        if (key == named_key) {
            return QString::fromLatin1(name);
        }
    }
    // Printable keys carry their Latin-1 code in Qt's key numbers; letters are the upper case.
    if (key > 0x20 && key <= 0xFF) {
        return QString(QChar(static_cast<char16_t>(key)));
    }
    return {};
}

} // namespace

QStringList keyNames(QKeyCombination combination)
{
    const Qt::KeyboardModifiers modifiers = combination.keyboardModifiers();
    // The array order is the output order, whatever order the flags were combined in:
    // Ctrl+Alt+Space gives "Ctrl", "Alt", "Space".
    const std::pair<Qt::KeyboardModifier, const char*> order[] = { { Qt::ControlModifier, "Ctrl" },
        { Qt::AltModifier, "Alt" }, { Qt::ShiftModifier, "Shift" }, { Qt::MetaModifier, "Super" } };
    QStringList names;
    for (const auto& [flag, name] : order) {
        if (modifiers.testFlag(flag)) {
            names << QString::fromLatin1(name);
        }
    }
    // A key without a name is left out, so the list can hold modifiers alone or be empty.
    if (const QString key = keyName(combination.key()); !key.isEmpty()) {
        names << key;
    }
    return names;
}

QString toMenuItemKeyEquivalent(QKeyCombination combination)
{
    const Qt::Key key = combination.key();
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12) {
        // The characters run consecutively from F1 at 0xF704, so F12 becomes 0xF70F. F13 and above
        // match nothing further down and give an empty string.
        return QString(QChar(0xF704 + (key - Qt::Key_F1)));
    }
    switch (key) {
    case Qt::Key_Space:
        return QStringLiteral(" ");
    case Qt::Key_Return:
        return QString(QChar(0x000D));
    case Qt::Key_Backspace:
        return QString(QChar(0x0008));
    case Qt::Key_Escape:
        return QString(QChar(0x001B));
    case Qt::Key_Tab:
        return QString(QChar(0x0009));
    case Qt::Key_Up:
        return QString(QChar(0xF700));
    case Qt::Key_Down:
        return QString(QChar(0xF701));
    case Qt::Key_Left:
        return QString(QChar(0xF702));
    case Qt::Key_Right:
        return QString(QChar(0xF703));
    case Qt::Key_Home:
        return QString(QChar(0xF729));
    case Qt::Key_End:
        return QString(QChar(0xF72B));
    case Qt::Key_PageUp:
        return QString(QChar(0xF72C));
    case Qt::Key_PageDown:
        return QString(QChar(0xF72D));
    default:
        break;
    }
    // Printable keys carry their Latin-1 code in Qt's key numbers; letters are the upper case.
    if (key >= 0x20 && key <= 0xFF) {
        // Ctrl+Super+T yields "t". Lower case loses nothing, as Shift is reported separately by
        // toMenuItemModifiers.
        return QString(QChar(static_cast<char16_t>(key))).toLower();
    }
    return {};
}

Qt::KeyboardModifiers toMenuItemModifiers(QKeyCombination combination)
{
    // The mask strips flags such as the keypad modifier, so Ctrl with a keypad digit shows as
    // plain Ctrl.
    return combination.keyboardModifiers()
        & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier | Qt::MetaModifier);
}

} // namespace corvane
