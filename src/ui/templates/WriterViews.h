#pragma once

#include <QStringList>
#include <QWidget>

class QAbstractButton;
class QButtonGroup;
class QLineEdit;
class QStackedWidget;
class QVBoxLayout;

namespace corvane::templates {
class BlogTemplateModel;
class EmailTemplateModel;
class CopyTemplateModel;
class TemplateServices;
} // namespace corvane::templates

namespace corvane::ui {

class CopyToClipboardButton;
class CorvaneSgementView;
class CorvaneText;
class SubmitButtonView;
class SubmitRow;
class TextEditorView;

/// The blog writer: the stage's form on the left; on the right the stage's result (title ideas to
/// choose from, outline headings to thin out, the editable post), its copy button and "Next".
class BlogView : public QWidget
{
    Q_OBJECT
public:
    explicit BlogView(templates::TemplateServices& services, QWidget* parent = nullptr);

    templates::BlogTemplateModel& model() const { return *m_model; }
    CorvaneSgementView* stageSelector() const { return m_stage; }
    QLineEdit* titleField() const { return m_title; }
    TextEditorView* descriptionEditor() const { return m_description; }
    TextEditorView* outlineEditor() const { return m_outline; }
    QLineEdit* keywordsField() const { return m_keywords; }
    QLineEdit* languageField() const { return m_language; }
    SubmitRow* submitRow() const { return m_submit; }
    /// The title ideas as radio buttons, in list order.
    QList<QAbstractButton*> ideaButtons() const;
    /// The outline's remove buttons, one per heading.
    QList<QAbstractButton*> removeButtons() const;
    /// The outline rows' texts ("1. Heading").
    QStringList outlineRows() const;
    TextEditorView* postEditor() const { return m_post; }
    CopyToClipboardButton* copyButton() const { return m_copy; }
    SubmitButtonView* nextButton() const { return m_next; }

private:
    void refresh();
    void showIdeas();
    void showHeadings();

    templates::BlogTemplateModel* m_model;
    CorvaneSgementView* m_stage;
    QWidget* m_titleGroup;
    QLineEdit* m_title;
    QWidget* m_descriptionGroup;
    TextEditorView* m_description;
    QWidget* m_outlineGroup;
    TextEditorView* m_outline;
    QWidget* m_keywordsGroup;
    QLineEdit* m_keywords;
    CorvaneSgementView* m_creativity;
    QLineEdit* m_language;
    QWidget* m_audienceGroup;
    QLineEdit* m_audience;
    QWidget* m_sectionsGroup;
    CorvaneSgementView* m_sections;
    SubmitRow* m_submit;
    CopyToClipboardButton* m_copy;
    QStackedWidget* m_results;
    QWidget* m_ideas;
    QVBoxLayout* m_ideasColumn;
    QButtonGroup* m_ideaGroup;
    QStringList m_shownIdeas;
    QWidget* m_headings;
    QVBoxLayout* m_headingsColumn;
    QStringList m_shownHeadings;
    TextEditorView* m_post;
    SubmitButtonView* m_next;
};

/// The e-mail writer: what the e-mail is for, its points, audience, tone, language and creativity
/// on the left; the subject and the body, editable and each with a copy button, on the right.
class EmailView : public QWidget
{
    Q_OBJECT
public:
    explicit EmailView(templates::TemplateServices& services, QWidget* parent = nullptr);

    templates::EmailTemplateModel& model() const { return *m_model; }
    QLineEdit* purposeField() const { return m_purpose; }
    TextEditorView* pointsEditor() const { return m_points; }
    QLineEdit* audienceField() const { return m_audience; }
    CorvaneSgementView* toneSelector() const { return m_tone; }
    QLineEdit* languageField() const { return m_language; }
    SubmitRow* submitRow() const { return m_submit; }
    QLineEdit* subjectField() const { return m_subject; }
    TextEditorView* bodyEditor() const { return m_body; }
    CopyToClipboardButton* subjectCopy() const { return m_subjectCopy; }
    CopyToClipboardButton* bodyCopy() const { return m_bodyCopy; }

private:
    void refresh();

    templates::EmailTemplateModel* m_model;
    QLineEdit* m_purpose;
    TextEditorView* m_points;
    QLineEdit* m_audience;
    CorvaneSgementView* m_tone;
    QLineEdit* m_language;
    CorvaneSgementView* m_creativity;
    SubmitRow* m_submit;
    QLineEdit* m_subject;
    TextEditorView* m_body;
    CopyToClipboardButton* m_subjectCopy;
    CopyToClipboardButton* m_bodyCopy;
};

/// The copywriting window: the kind of copy, its description, creativity, mode and language on the
/// left; the candidates, one per line and editable, on the right.
class CopyView : public QWidget
{
    Q_OBJECT
public:
    explicit CopyView(templates::TemplateServices& services, QWidget* parent = nullptr);

    templates::CopyTemplateModel& model() const { return *m_model; }
    CorvaneSgementView* kindSelector() const { return m_kind; }
    CorvaneText* descriptionLabel() const { return m_label; }
    TextEditorView* descriptionEditor() const { return m_description; }
    QWidget* subjectModes() const { return m_subjectModesGroup; }
    QWidget* adModes() const { return m_adModesGroup; }
    QWidget* languageGroup() const { return m_languageGroup; }
    QLineEdit* languageField() const { return m_language; }
    SubmitRow* submitRow() const { return m_submit; }
    TextEditorView* outputEditor() const { return m_output; }
    CopyToClipboardButton* copyButton() const { return m_copy; }

private:
    void refresh();

    templates::CopyTemplateModel* m_model;
    CorvaneSgementView* m_kind;
    CorvaneText* m_label;
    TextEditorView* m_description;
    CorvaneSgementView* m_creativity;
    QWidget* m_subjectModesGroup;
    CorvaneSgementView* m_subjectModes;
    QWidget* m_adModesGroup;
    CorvaneSgementView* m_adModes;
    QWidget* m_languageGroup;
    QLineEdit* m_language;
    SubmitRow* m_submit;
    TextEditorView* m_output;
    CopyToClipboardButton* m_copy;
};

} // namespace corvane::ui
