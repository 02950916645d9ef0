#pragma once

#include <QWidget>

#include <array>

class QComboBox;
class QLineEdit;

namespace corvane::templates {
class BookTemplateModel;
class PresentationModel;
class ReplyEmailModel;
class RepurposeTemplateModel;
class TemplateServices;
} // namespace corvane::templates

namespace corvane::ui {

class ActivityIndicator;
class CopyToClipboardButton;
class CorvaneSgementView;
class CorvaneText;
class OptionButton;
class SubmitButtonView;
class SubmitRow;
class TextEditorView;

/// The book-notes window: a book title and the kind of notes on the left, the notes on the right.
class BookView : public QWidget
{
    Q_OBJECT
public:
    explicit BookView(templates::TemplateServices& services, QWidget* parent = nullptr);

    templates::BookTemplateModel& model() const { return *m_model; }
    QLineEdit* titleField() const { return m_title; }
    CorvaneSgementView* levelSelector() const { return m_level; }
    SubmitRow* submitRow() const { return m_submit; }
    TextEditorView* outputEditor() const { return m_output; }
    CopyToClipboardButton* copyButton() const { return m_copy; }

private:
    void refresh();

    templates::BookTemplateModel* m_model;
    QLineEdit* m_title;
    CorvaneSgementView* m_level;
    SubmitRow* m_submit;
    TextEditorView* m_output;
    CopyToClipboardButton* m_copy;
};

/// The repurpose window: the text, four kinds of post (the one asked last marked) and the post.
class RepurposeView : public QWidget
{
    Q_OBJECT
public:
    explicit RepurposeView(templates::TemplateServices& services, QWidget* parent = nullptr);

    templates::RepurposeTemplateModel& model() const { return *m_model; }
    QLineEdit* languageField() const { return m_language; }
    TextEditorView* inputEditor() const { return m_input; }
    /// "Single Tweet", "Five Tweets", "LinkedIn Post", "Facebook Post".
    OptionButton* kindButton(int position) const { return m_kinds.at(position - 1); }
    ActivityIndicator* spinner() const { return m_spinner; }
    CorvaneText* errorLine() const { return m_error; }
    TextEditorView* outputEditor() const { return m_output; }
    CopyToClipboardButton* copyButton() const { return m_copy; }

private:
    void refresh();

    templates::RepurposeTemplateModel* m_model;
    QLineEdit* m_language;
    TextEditorView* m_input;
    std::array<OptionButton*, 4> m_kinds {};
    ActivityIndicator* m_spinner;
    CorvaneText* m_error;
    TextEditorView* m_output;
    CopyToClipboardButton* m_copy;
};

/// The e-mail reply window: the message, a hint, the tone and the two reply buttons, the reply
/// with "Copy To Clipboard" and "Insert".
class ReplyEmailView : public QWidget
{
    Q_OBJECT
public:
    ReplyEmailView(templates::TemplateServices& services, const QString& appType, QWidget* parent = nullptr);

    templates::ReplyEmailModel& model() const { return *m_model; }
    TextEditorView* incomingEditor() const { return m_incoming; }
    TextEditorView* hintEditor() const { return m_hint; }
    QComboBox* tonePicker() const { return m_tone; }
    OptionButton* positiveButton() const { return m_positive; }
    OptionButton* negativeButton() const { return m_negative; }
    ActivityIndicator* spinner() const { return m_spinner; }
    TextEditorView* outputEditor() const { return m_output; }
    SubmitButtonView* copyButton() const { return m_copy; }
    SubmitButtonView* insertButton() const { return m_insert; }

private:
    void refresh();

    templates::ReplyEmailModel* m_model;
    SubmitButtonView* m_copy;
    SubmitButtonView* m_insert;
    TextEditorView* m_incoming;
    TextEditorView* m_hint;
    QComboBox* m_tone;
    OptionButton* m_positive;
    OptionButton* m_negative;
    ActivityIndicator* m_spinner;
    CorvaneText* m_error;
    TextEditorView* m_output;
};

/// The presentation form: a title and a target language; Submit asks for the slides, which are
/// written as a deck file whose name the window then shows.
class PresentationView : public QWidget
{
    Q_OBJECT
public:
    explicit PresentationView(templates::TemplateServices& services, QWidget* parent = nullptr);

    templates::PresentationModel& model() const { return *m_model; }
    QLineEdit* titleField() const { return m_title; }
    QLineEdit* languageField() const { return m_language; }
    SubmitButtonView* submitButton() const;
    SubmitRow* submitRow() const { return m_submit; }
    bool isWaitHintVisible() const;
    CorvaneText* savedLine() const { return m_saved; }

private:
    void refresh();

    templates::PresentationModel* m_model;
    QLineEdit* m_title;
    QLineEdit* m_language;
    SubmitRow* m_submit;
    CorvaneText* m_waitHint;
    CorvaneText* m_saved;
};

} // namespace corvane::ui
