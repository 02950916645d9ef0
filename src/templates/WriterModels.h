#pragma once

#include "templates/TemplateForms.h"
#include "templates/TemplateModel.h"

#include <QStringList>

namespace corvane::templates {

/// The blog writer: title ideas from a description, an outline for a title, then the post from the
/// title and the outline. A reply fills the stage it was asked for, even if the user moved on.
class BlogTemplateModel : public TemplateModel
{
    Q_OBJECT
public:
    explicit BlogTemplateModel(TemplateServices& services, QObject* parent = nullptr);

    QString stage() const { return m_stage; }
    /// Choosing "Full Blog" turns the creativity to "Highly Creative".
    void setStage(const QString& stage);
    QString title() const { return m_title; }
    void setTitle(const QString& title) { assign(m_title, title); }
    QString description() const { return m_description; }
    void setDescription(const QString& text) { assign(m_description, text); }
    QString keywords() const { return m_keywords; }
    void setKeywords(const QString& text) { assign(m_keywords, text); }
    QString audience() const { return m_audience; }
    void setAudience(const QString& text) { assign(m_audience, text); }
    QString language() const { return m_language; }
    void setLanguage(const QString& text) { assign(m_language, text); }
    QString creativity() const { return m_creativity; }
    void setCreativity(const QString& level);
    QString sectionCount() const { return m_sectionCount; }
    void setSectionCount(const QString& count) { assign(m_sectionCount, count); }
    /// The outline the post is written from: the last outline's headings, as the user edits them.
    QString outlineText() const { return m_outlineText; }
    void setOutlineText(const QString& text) { assign(m_outlineText, text); }

    QStringList ideas() const { return m_ideas; }
    QStringList headings() const { return m_headings; }
    QString fullBlog() const { return m_fullBlog; }
    void setFullBlog(const QString& text) { assign(m_fullBlog, text); }
    /// Drops the heading at `index`; the outline text follows.
    void removeHeading(int index);

    /// Asks for the current stage's result; a blank required field refuses with a message.
    void submit();
    /// "Next" is offered before the last stage once a title is chosen or an outline exists.
    bool canGoNext() const;
    void next();
    /// What the copy button copies on the current stage.
    QString copyText() const;

private:
    void assign(QString& field, const QString& value);

    QString m_stage = blogStage::ideas;
    QString m_title;
    QString m_description;
    QString m_keywords;
    QString m_audience;
    QString m_language;
    QString m_creativity = QStringLiteral("Default");
    QString m_sectionCount = QStringLiteral("6");
    QString m_outlineText;
    QStringList m_ideas;
    QStringList m_headings;
    QString m_fullBlog;
};

/// The e-mail writer: one Submit asks for a subject line and a body.
class EmailTemplateModel : public TemplateModel
{
    Q_OBJECT
public:
    explicit EmailTemplateModel(TemplateServices& services, QObject* parent = nullptr);

    EmailEntries entries;
    QString creativity = QStringLiteral("Default");

    QString subject() const { return m_subject; }
    void setSubject(const QString& text);
    QString body() const { return m_body; }
    void setBody(const QString& text);
    /// Sends the form as it is; a reply without a line break keeps the subject.
    void submit();

private:
    QString m_subject;
    QString m_body;
};

/// The copywriting window: five candidate blog titles, e-mail subjects or ad titles.
class CopyTemplateModel : public TemplateModel
{
    Q_OBJECT
public:
    explicit CopyTemplateModel(TemplateServices& services, QObject* parent = nullptr);

    QString kind() const { return m_entries.kind; }
    /// Also sets the description's label and placeholder; the other entries stay.
    void setKind(const QString& kind);
    QString label() const { return m_label; }
    QString placeholder() const { return m_placeholder; }
    QString description() const { return m_entries.description; }
    void setDescription(const QString& text);
    QString mode() const { return m_entries.mode; }
    void setMode(const QString& mode);
    QString language() const { return m_entries.language; }
    void setLanguage(const QString& language);
    QString creativity = QStringLiteral("Default");

    QString output() const { return m_output; }
    void setOutput(const QString& text);
    /// A blank description is refused; one without a final period gets it, in the form too.
    void submit();

private:
    CopyEntries m_entries;
    QString m_label = QStringLiteral("Describe your blog");
    QString m_placeholder = QStringLiteral("Type the blog information");
    QString m_output = QStringLiteral("\n");
};

} // namespace corvane::templates
