#pragma once

#include "overlay/SmartReplyViewModel.h"

#include <QWidget>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace corvane::ui {

class ActivityIndicator;
class BoundPicker;

/// The compact reply form over the smart reply model: the attitude, a tone and a brain (each a
/// picker that shows the model's choice, and no item before it has one), the hint,
/// the main button ("Smart Fill" while "Insert by default" is on, else "Generate"), the busy mark,
/// and once there is a reply its editor with "Copy" and "Smart Fill". A failed run shows why.
class ReplyPopupView : public QWidget
{
    Q_OBJECT
public:
    explicit ReplyPopupView(overlay::SmartReplyViewModel& model, QWidget* parent = nullptr);

    QRadioButton* positive() const { return m_positive; }
    QRadioButton* negative() const { return m_negative; }
    BoundPicker* tones() const { return m_tones; }
    BoundPicker* brains() const { return m_brains; }
    QPlainTextEdit* hint() const { return m_hint; }
    QPushButton* mainButton() const { return m_main; }
    QCheckBox* insertSwitch() const { return m_insert; }
    ActivityIndicator* spinner() const { return m_spinner; }
    QWidget* outputBlock() const { return m_output; }
    QPlainTextEdit* outputEditor() const { return m_outputText; }
    QLabel* errorLabel() const { return m_error; }

private:
    void refresh();

    overlay::SmartReplyViewModel& m_model;
    QRadioButton* m_positive;
    QRadioButton* m_negative;
    BoundPicker* m_tones;
    BoundPicker* m_brains;
    QPlainTextEdit* m_hint;
    QPushButton* m_main;
    QCheckBox* m_insert;
    ActivityIndicator* m_spinner;
    QLabel* m_error;
    QWidget* m_output;
    QPlainTextEdit* m_outputText;
};

} // namespace corvane::ui
