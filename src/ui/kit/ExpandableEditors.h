#pragma once

#include <QWidget>

class QPlainTextEdit;

namespace corvane::ui {

class CorvaneText;

/// A chat-input editor whose height grows with its text in steps of 50 per measured line, up to
/// 300; the editor is drawn 20 higher than that. It mirrors each edit as the session's input text
/// (a text of only blanks is wiped), marks the input as committed on every edit and shows a
/// placeholder while empty once the input was committed. A host can clear it with `setEmptyInput`.
class TextEditorExpandable : public QWidget
{
    Q_OBJECT
public:
    explicit TextEditorExpandable(const QString& string = {}, QWidget* parent = nullptr);

    /// The content height from the line count: lines of `stringWidth` in `editorWidth`, 50 each,
    /// never below `currentHeight`, at most 300. A zero width with text counts as endless lines.
    static int heightForText(qreal stringWidth, qreal editorWidth, int currentHeight);

    QString string() const;
    int textFieldHeight() const { return m_textFieldHeight; }
    void setTextFieldHeight(int height);
    QString inputMessage() const { return m_inputMessage; }
    bool messageCommitted() const { return m_messageCommitted; }
    void setMessageCommitted(bool committed);
    QPlainTextEdit* editor() const { return m_editor; }
    bool isPlaceholderShown() const;

    /// What appearing does: the editor takes the session's current input text.
    void takeInputMessage(const QString& inputMessage);
    /// A clear request from the host: true empties the text.
    void setEmptyInput(bool empty);
    /// The line-count height of the current text at the editor's current width.
    int getNewHeight() const;

Q_SIGNALS:
    void inputMessageChanged(const QString& inputMessage);
    void textFieldHeightChanged(int height);
    void messageCommittedChanged(bool committed);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void textDidChange();
    void updatePlaceholder();

    QPlainTextEdit* m_editor;
    CorvaneText* m_placeholder;
    int m_textFieldHeight = 0;
    qreal m_textEditorWidth = 100;
    bool m_messageCommitted = false;
    QString m_inputMessage;
    bool m_wiping = false;
};

/// A plain multi-line text area kept in step with one text: `setText` from outside replaces what it
/// shows only when it differs (typing never loses the caret), and every edit reports the new text.
class TextAreaExpandable : public QWidget
{
    Q_OBJECT
public:
    explicit TextAreaExpandable(QWidget* parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString& text);
    QPlainTextEdit* editor() const { return m_editor; }

Q_SIGNALS:
    void textEdited(const QString& text);

private:
    QPlainTextEdit* m_editor;
    QString m_text;
};

} // namespace corvane::ui
