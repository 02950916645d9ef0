/*
 * Lets the user record one key combination for a named entry of ToneShortcuts and keeps the field
 * in step with what is stored. An event filter on the field and its child widgets notes whether a
 * key or the mouse was pressed last, which tells an empty field at the start of a recording from
 * one that was cleared. Changes go through record(), which stores, redraws and then announces
 * them.
 */
#include "ui/prefs/ShortcutRecorder.h"

#include "prefs/PreferencesServices.h"

#include <QHBoxLayout>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QSignalBlocker>

namespace corvane::ui {

ShortcutRecorder::ShortcutRecorder(ToneShortcuts& shortcuts, QString name, QWidget* parent)
    : QWidget(parent)
    , m_shortcuts(&shortcuts)
    , m_name(std::move(name))
{
    setObjectName(QStringLiteral("shortcutRecorder"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    m_field = new QKeySequenceEdit(this);
    m_field->setClearButtonEnabled(true);
    m_field->setFixedWidth(130);
    row->addWidget(m_field);
    m_note = new QLabel(QStringLiteral("inactive"), this);
    m_note->setObjectName(QStringLiteral("shortcutInactive"));
    m_note->setToolTip(QStringLiteral("This desktop does not let applications use system-wide shortcuts."));
    m_note->setVisible(!shortcuts.active());
    row->addWidget(m_note);
    // Only the first chord is a shortcut: recording ends with it. A recording that ended without
    // one (a modifier pressed alone) leaves the stored shortcut as it was; only the clear button
    // clears it.
    m_field->installEventFilter(this);
    for (QWidget* part : m_field->findChildren<QWidget*>()) {
        part->installEventFilter(this);
    }
    connect(m_field, &QKeySequenceEdit::editingFinished, this, [this] {
        m_recording = false;
        const QKeySequence sequence = m_field->keySequence();
        if (sequence.isEmpty()) {
            showStored();
            return;
        }
        record(sequence[0]);
    });
    // QKeySequenceEdit also empties itself when a recording starts. The filter has seen the key
    // press by then, so m_recording is true and the stored shortcut survives.
    connect(m_field, &QKeySequenceEdit::keySequenceChanged, this, [this](const QKeySequence& sequence) {
        if (sequence.isEmpty() && !m_recording) {
            record(std::nullopt);
        }
    });
    showStored();
}

bool ShortcutRecorder::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        m_recording = true;
    } else if (event->type() == QEvent::MouseButtonPress) {
        // The clear button, or a click that starts over.
        m_recording = false;
    }
    return QWidget::eventFilter(watched, event);
}

// A shortcut stored under the old name stays there; the field just turns to the new one.
void ShortcutRecorder::setName(const QString& name)
{
    m_name = name;
    showStored();
}

void ShortcutRecorder::showStored()
{
    // Without this, showing an entry that has no shortcut would look like a press of the clear
    // button.
    const QSignalBlocker quiet(m_field);
    const std::optional<QKeyCombination> stored = m_shortcuts->recorded(m_name);
    m_field->setKeySequence(stored ? QKeySequence(*stored) : QKeySequence());
}

void ShortcutRecorder::record(std::optional<QKeyCombination> combination)
{
    // An unchanged value is neither stored nor announced; two empty optionals compare equal, so
    // clearing an empty entry stops here.
    if (m_shortcuts->recorded(m_name) == combination) {
        return;
    }
    m_shortcuts->record(m_name, combination);
    showStored();
    Q_EMIT changed(combination);
}

} // namespace corvane::ui

#include "moc_ShortcutRecorder.cpp"
