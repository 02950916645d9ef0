#pragma once

#include <QPlainTextEdit>

namespace corvane::ui {

/// The message field: Return sends, Shift+Return starts a new line at the caret.
class SupportInputEdit : public QPlainTextEdit
{
    Q_OBJECT
public:
    using QPlainTextEdit::QPlainTextEdit;

Q_SIGNALS:
    void sendRequested();

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace corvane::ui
