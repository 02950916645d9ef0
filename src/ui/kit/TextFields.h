#pragma once

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>

namespace corvane::ui {

/// The main window's boxed multi-line field: 582 × 44, Inter 12 with 4 points between lines, a
/// rounded 1-point border and an optional soft background; it scrolls without scroll bars and
/// never grows. `setString` replaces the text only when it differs (the cursor stays); every edit
/// is written back through `stringEdited`.
class TextEditorLumenoView : public QWidget
{
    Q_OBJECT
public:
    explicit TextEditorLumenoView(const QString& string = {}, bool bgColorNeeded = true, QWidget* parent = nullptr);

    void setString(const QString& string);
    QString string() const { return m_editor->toPlainText(); }
    bool bgColorNeeded() const { return m_bgColorNeeded; }
    QPlainTextEdit* editor() const { return m_editor; }

Q_SIGNALS:
    void stringEdited(const QString& string);

protected:
    /// A box of any size: the editor fills it inside `padding`, under corners of `radius`.
    TextEditorLumenoView(const QString& string, bool bgColorNeeded, qreal radius, int padding, QWidget* parent);
    void paintEvent(QPaintEvent* event) override;

private:
    void setUpEditor(const QString& string);
    void applyLineSpacing();

    QPlainTextEdit* m_editor;
    bool m_bgColorNeeded;
    qreal m_radius = 6;
    bool m_applying = false;
};

/// The program's standard multi-line editor (prompts, instructions, notes, replies): Inter 12 with
/// 4 points between lines inside 8 of padding, a 1-point border under corners of 12, and a soft
/// background unless `bgColorNeeded` is false. It scrolls without scroll bars and draws no
/// placeholder: `label` is only kept.
class TextEditorView : public TextEditorLumenoView
{
    Q_OBJECT
public:
    TextEditorView(const QString& string, const QString& label, bool bgColorNeeded = true, QWidget* parent = nullptr);
    QString label() const { return m_label; }

private:
    QString m_label;
};

/// The classic windows' text-field look: 8 of padding on a tinted box under corners of 4
/// with a faint border, at least 250 wide.
void applyCorvaneTextFieldStyle(QLineEdit* field);
/// A colour as a style sheet writes it, opacity kept.
QString cssColor(const QColor& color);

/// A secondary action: a filled block with a white bold label at most 180 wide, dimmed to half
/// while pressed.
class CorvaneSecondaryStyleButton : public QPushButton
{
    Q_OBJECT
public:
    explicit CorvaneSecondaryStyleButton(const QString& title, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

/// A one-line field drawn as a small editor box: white, a faint 1-point border under corners of 4,
/// 8 of padding, `label` as its placeholder.
class TextEditorViewNew : public QLineEdit
{
    Q_OBJECT
public:
    TextEditorViewNew(const QString& string, const QString& label, QWidget* parent = nullptr);
    QString label() const { return m_label; }

private:
    QString m_label;
};

/// A borderless title field ("Enter a title..."). It takes focus once when first shown with an
/// empty text, never again on later updates (no focus stealing), writes every keystroke through
/// `textEdited`, and `setTitle` replaces the text only when it differs.
class FancyTextField : public QLineEdit
{
    Q_OBJECT
public:
    explicit FancyTextField(QWidget* parent = nullptr);
    void setTitle(const QString& title);

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool m_focusedOnce = false;
};

/// The pop-up search field ("Type here to search...", Inter Light 18, 35 high): it prefers 981
/// wide but shrinks with its container, and takes focus in its own window when shown.
class PopUpScreenView : public QLineEdit
{
    Q_OBJECT
public:
    explicit PopUpScreenView(QWidget* parent = nullptr);
    QSize sizeHint() const override { return QSize(981, 35); }

protected:
    void showEvent(QShowEvent* event) override;
};

/// The command palette's input: plain text that grows from 22 to 66 high with its content and
/// then scrolls. A bare Return is not a new line: it goes to the window (`returnPressed`);
/// Alt+Return inserts a line break.
class FocusableTextField : public QTextEdit
{
    Q_OBJECT
public:
    explicit FocusableTextField(const QString& placeholder = {}, QWidget* parent = nullptr);

    /// Replaces the text only when it differs, keeping the cursor where it still fits.
    void setPlainTextKeepingCursor(const QString& text);
    /// Takes focus a moment later (once), as the design's focus request does.
    void requestFocus();

Q_SIGNALS:
    void returnPressed();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void fitHeight();
};

} // namespace corvane::ui
