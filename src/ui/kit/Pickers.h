#pragma once

#include <QComboBox>

namespace corvane::ui {

/// A 250-wide pop-up choice bound to a string. Filling it never writes a selection the user did
/// not make, and a value that is not among the items shows no item and is kept as it is.
class BoundPicker : public QComboBox
{
    Q_OBJECT
public:
    explicit BoundPicker(QWidget* parent = nullptr);

    void setItems(const QStringList& items);
    void setSelection(const QString& value);
    QString selection() const { return m_selection; }

Q_SIGNALS:
    /// The user chose an item.
    void selectionChosen(const QString& value);

private:
    void showSelection();

    QString m_selection;
};

/// The tone choices: the user's tones, then "Professional", "Casual" and "Friendly" (duplicates
/// kept, in order).
QStringList toneChoices(const QStringList& userTones);

/// The brain choices: every name except those whose lower-cased form begins with "xauto" (the
/// program's own automatic brains).
QStringList brainChoices(const QStringList& brainNames);

} // namespace corvane::ui
