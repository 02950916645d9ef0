#pragma once

#include <QString>
#include <QWidget>

class QHBoxLayout;
class QLineEdit;
class QVBoxLayout;

namespace corvane::templates {
class TemplateModel;
}

namespace corvane::ui {

class ActivityIndicator;
class CorvaneText;
class CopyToClipboardButton;
class SubmitButtonView;
class TextEditorView;

/// A label 5 points above its control, as one group that can be shown or hidden whole.
QWidget* labelledGroup(const QString& label, QWidget* control, QWidget* parent, int labelSize = 13);

/// A single-line field in the template look; `width` fixes its width when positive.
QLineEdit* templateField(const QString& placeholder, QWidget* parent, int width = 0);
/// A multi-line editor `height` high that shows `placeholder` while empty.
TextEditorView* templateEditor(const QString& placeholder, int height, QWidget* parent);
/// A panel's header row: the label, then `copy` at its right end.
QHBoxLayout* outputHeader(const QString& label, CopyToClipboardButton* copy, QWidget* parent);

/// The window's two columns: the form, then the output panel (the form gets the first 45 %).
void layOutColumns(QWidget* view, QWidget* form, QWidget* panel, int minimumWidth);

/// Replaces a field's text only when it differs, so typing keeps its cursor.
void showText(QLineEdit* field, const QString& text);

/// The results side of a template window: a rounded panel in the main background colour with a
/// faint outline.
class OutputPanel : public QWidget
{
    Q_OBJECT
public:
    explicit OutputPanel(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

/// A form's Submit with the spinner of its running request and the line that tells why the last
/// Submit failed. Submit stays pressable while a request runs: a new one supersedes it.
class SubmitRow : public QWidget
{
    Q_OBJECT
public:
    explicit SubmitRow(const QString& title, QWidget* parent = nullptr);

    SubmitButtonView* button() const { return m_button; }
    ActivityIndicator* spinner() const { return m_spinner; }
    CorvaneText* errorLine() const { return m_error; }
    /// Shows the model's busy state and error.
    void follow(const templates::TemplateModel& model);

private:
    SubmitButtonView* m_button;
    ActivityIndicator* m_spinner;
    CorvaneText* m_error;
};

} // namespace corvane::ui
