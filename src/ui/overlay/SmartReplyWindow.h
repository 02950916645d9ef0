#pragma once

#include "overlay/SmartReplyViewModel.h"

#include <QWidget>

class QButtonGroup;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace corvane::ui {

class ActivityIndicator;

/// The smart reply window's content over its model: "Smart Reply" and a close button, the
/// "Type", "Tone" and "Duzev Arizi" rows of choices, the hint, the generated reply once there is
/// one (and why there is none after a failure), then Smart Fill and Generate, or the spinner while
/// a reply is written. The buttons start no second run while one is under way.
class SmartReplyWindow : public QWidget
{
    Q_OBJECT
public:
    explicit SmartReplyWindow(overlay::SmartReplyViewModel& model, QWidget* parent = nullptr);

    QPlainTextEdit* hintEditor() const { return m_hint; }
    QPlainTextEdit* replyEditor() const { return m_reply; }
    QWidget* generatedSection() const { return m_generated; }
    QPushButton* generateButton() const { return m_generate; }
    QPushButton* smartFillButton() const { return m_smartFill; }
    /// Beside the generated reply: generates it again.
    QPushButton* regenerateButton() const { return m_regenerate; }
    ActivityIndicator* spinner() const { return m_spinner; }
    QLabel* errorLabel() const { return m_error; }
    /// The choice buttons of a row, in order.
    QList<QAbstractButton*> pills(overlay::SmartReplyOptions option) const;

Q_SIGNALS:
    void closeRequested();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* makeRow(const QString& title, overlay::SmartReplyOptions option);
    void refresh();
    QString chosen(overlay::SmartReplyOptions option) const;

    overlay::SmartReplyViewModel& m_model;
    QHash<int, QButtonGroup*> m_groups;
    QPlainTextEdit* m_hint = nullptr;
    QWidget* m_generated = nullptr;
    QPlainTextEdit* m_reply = nullptr;
    QLabel* m_error = nullptr;
    QWidget* m_buttons = nullptr;
    QPushButton* m_generate = nullptr;
    QPushButton* m_smartFill = nullptr;
    QPushButton* m_regenerate = nullptr;
    ActivityIndicator* m_spinner = nullptr;
};

} // namespace corvane::ui
