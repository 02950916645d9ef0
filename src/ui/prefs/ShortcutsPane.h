#pragma once

#include <QWidget>

#include <memory>

class QCheckBox;

namespace corvane {
class NewPreferencesVM;
class ToneShortcuts;
} // namespace corvane

namespace corvane::ui {

class ShortcutRecorder;

/// The applications that were in front during this run, each with a box that is checked while the
/// system-wide shortcuts stay on there; a click switches them off (or on) for that application and
/// stores the whole list. The quick-chat shortcut is never switched off. Nothing opens it yet.
class manageHotkeysPopUp : public QWidget
{
    Q_OBJECT
public:
    manageHotkeysPopUp(NewPreferencesVM& preferences, QWidget* parent = nullptr);
    QList<QCheckBox*> boxes() const { return m_boxes; }

private:
    void refresh();

    NewPreferencesVM* m_preferences;
    QList<QCheckBox*> m_boxes;
};

/// The "Shortcuts" pane: the program's named system-wide shortcuts, fifteen rows of a label and a
/// recorder that shows the user's combination (the default until one is recorded) and stores a
/// new one, or none, which switches the shortcut off. A change of the palette's or the quick
/// chat's shortcut rebuilds the status menu, which shows them. Where the desktop lets no program
/// take keys, the pane says the shortcuts are unavailable.
class HotkeyPreferncesCallerView : public QWidget
{
    Q_OBJECT
public:
    HotkeyPreferncesCallerView(const QString& heading, NewPreferencesVM& preferences, QWidget* parent = nullptr);
    ~HotkeyPreferncesCallerView() override;

    /// The row labels in order.
    QStringList labels() const;
    QList<ShortcutRecorder*> recorders() const { return m_recorders; }
    /// The shown note while shortcuts are unavailable here; null otherwise.
    QWidget* unavailableNote() const { return m_unavailable; }
    /// The label of a table row: the first reads "Floater menu (Deprecated)".
    static QString rowLabel(const QString& name);

private:
    std::unique_ptr<ToneShortcuts> m_store;
    QList<ShortcutRecorder*> m_recorders;
    QStringList m_labels;
    QWidget* m_unavailable = nullptr;
};

} // namespace corvane::ui
