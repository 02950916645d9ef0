#pragma once

#include <QKeyCombination>
#include <QWidget>

#include <functional>
#include <optional>

class QKeySequenceEdit;
class QLabel;

namespace corvane {
class ToneShortcuts;
}

namespace corvane::ui {

/// Records the system-wide shortcut kept under one name (a tone's or a snippet's): shows the
/// combination stored there, stores the first chord the user presses, and clears it with the
/// field's clear button. Where the desktop offers no global shortcuts (Wayland) it still records
/// and says that the shortcut is inactive. `changed` follows every stored change.
class ShortcutRecorder : public QWidget
{
    Q_OBJECT
public:
    ShortcutRecorder(ToneShortcuts& shortcuts, QString name, QWidget* parent = nullptr);

    const QString& name() const { return m_name; }
    /// Binds the recorder to another name (a tone that was renamed, a new snippet).
    void setName(const QString& name);
    QKeySequenceEdit* field() const { return m_field; }
    /// "inactive" note shown where global shortcuts cannot work.
    QLabel* note() const { return m_note; }
    /// Stores a combination as the user's key press would; none clears it.
    void record(std::optional<QKeyCombination> combination);

Q_SIGNALS:
    void changed(std::optional<QKeyCombination> combination);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showStored();

    ToneShortcuts* m_shortcuts;
    QString m_name;
    QKeySequenceEdit* m_field;
    QLabel* m_note;
    /// Set from a key press in the field until its recording ends: the field empties itself as a
    /// recording starts and ends without a chord, which is not the user clearing the shortcut.
    bool m_recording = false;
};

} // namespace corvane::ui
