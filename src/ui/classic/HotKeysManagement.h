#pragma once

#include "desktop/ShortcutNames.h"

#include <QHash>
#include <QKeySequenceEdit>
#include <QVariantMap>
#include <QWidget>

#include <functional>
#include <optional>

class QCheckBox;
class QLabel;
class QListWidget;

namespace corvane {
class AppState;
class KeyValueStore;
} // namespace corvane

namespace corvane::ui {

/// Records one key combination for a named shortcut and stores it under the shortcut's name; the
/// clear button (or Backspace with nothing held) stores "none", which switches the shortcut off.
class NamedShortcutRecorder : public QWidget
{
    Q_OBJECT
public:
    NamedShortcutRecorder(const ShortcutName& shortcut, KeyValueStore& settings, QWidget* parent = nullptr);

    const ShortcutName& shortcut() const { return m_shortcut; }
    QKeySequenceEdit* editor() const { return m_edit; }
    QAbstractButton* clearButton() const { return m_clear; }
    /// Stores `combination` (none: cleared) and announces it.
    void record(std::optional<QKeyCombination> combination);

Q_SIGNALS:
    /// A combination was recorded or cleared.
    void recorded();

private:
    ShortcutName m_shortcut;
    KeyValueStore& m_settings;
    QKeySequenceEdit* m_edit;
    QAbstractButton* m_clear;
    bool m_syncing = false;
};

/// The "Hotkeys & Floater" tab: the floating icon and its hot key, the palette's and the quick
/// chat's shortcuts, and the applications where the hot keys step aside. Every change is stored
/// at once; the program follows the settings (the selection tracker, the grabs). Recording the
/// palette's or the chat's shortcut rebuilds the status menu, which shows them. Where the desktop
/// lets no program hold keys (Wayland), the tab says so.
class HotKeysManagement : public QWidget
{
    Q_OBJECT
public:
    HotKeysManagement(KeyValueStore& defaults, AppState& state, bool hotKeysAvailable,
        std::function<void()> rebuildStatusMenu, QWidget* parent = nullptr);

    QCheckBox* floaterIcon() const { return m_floaterIcon; }
    QCheckBox* floaterHotkey() const { return m_floaterHotkey; }
    NamedShortcutRecorder* recorder(const QString& name) const { return m_recorders.value(name); }
    QListWidget* applications() const { return m_apps; }
    /// "Hot keys are not available on this desktop." when they are not ("" otherwise).
    QString availabilityNote() const;

    static inline const QString floaterStatusKey = QStringLiteral("floaterStatus");
    static inline const QString floaterOnlyOnCmdKey = QStringLiteral("floaterOnlyOnCmd");
    static inline const QString disabledAppsKey = QStringLiteral("shortcutDisabledApps");

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void loadCheckedState();
    void saveCheckedState();

    KeyValueStore& m_defaults;
    AppState& m_state;
    QVariantMap m_checked;
    QCheckBox* m_floaterIcon;
    QCheckBox* m_floaterHotkey;
    QHash<QString, NamedShortcutRecorder*> m_recorders;
    QListWidget* m_apps;
    QLabel* m_note;
    bool m_syncing = false;
};

} // namespace corvane::ui
