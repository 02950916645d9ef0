#pragma once

#include "foundation/UserDefaults.h"

#include <QKeyCombination>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace corvane {

/// A named system-wide shortcut: where the user's combination is kept and what it is until the
/// user records another. Command is the Super key here (Qt's Meta).
struct ShortcutName
{
    QString name;
    QString storedName;
    QKeyCombination defaultCombination;
    /// The label of the shortcuts settings table; empty for the one it does not list.
    QString label;

    /// The user's combination: the recorded one, else the default. None when the user cleared it,
    /// which switches the shortcut off. Kept in the settings under "shortcut." + `storedName` as
    /// Qt's combined key code, 0 for cleared.
    std::optional<QKeyCombination> current(const KeyValueStore& settings) const;
    /// Whether the user recorded (or cleared) one, as opposed to the default applying.
    bool isRecorded(const KeyValueStore& settings) const;
    void record(KeyValueStore& settings, std::optional<QKeyCombination> combination) const;
    QString settingsKey() const { return QStringLiteral("shortcut.") + storedName; }
};

namespace shortcuts {
extern const ShortcutName floaterCmdShortcut;
extern const ShortcutName superCmdShortcut;
extern const ShortcutName zazedEdodShortcut;
extern const ShortcutName hotKeyContinue;
extern const ShortcutName hotKeySmart;
extern const ShortcutName hotKeyGrammar;
extern const ShortcutName hotKeyEmail;
extern const ShortcutName hotKeyBlog;
extern const ShortcutName hotKeyProf;
extern const ShortcutName hotKeyViral;
extern const ShortcutName hotKeyBrevane;
extern const ShortcutName hotKeyRepurpose;
extern const ShortcutName hotKeyTranscribe;
extern const ShortcutName hotKeyEmailReply;
extern const ShortcutName audioCmdShortcut;
extern const ShortcutName duzevAriziShortCut;

/// The sixteen, in the order of the shortcuts settings table (the unlisted one last).
const QList<ShortcutName>& all();
const ShortcutName* byName(const QString& name);
} // namespace shortcuts

/// The keys of `combination` as this desktop names them, modifiers first in the order Ctrl, Alt,
/// Shift, Super, then the key itself ("Space", "J"): what a user is told to press.
QStringList keyNames(QKeyCombination combination);

/// The text of a menu entry's key for `combination`: the platform's characters for named keys
/// (Space, Return, arrows, F1–F12…), else the key's own text in lower case.
QString toMenuItemKeyEquivalent(QKeyCombination combination);
/// The modifiers a menu shows: Control, Option (Alt), Shift and Command (Meta); others dropped.
Qt::KeyboardModifiers toMenuItemModifiers(QKeyCombination combination);

} // namespace corvane
