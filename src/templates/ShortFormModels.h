#pragma once

#include "templates/TemplateForms.h"
#include "templates/TemplateModel.h"

namespace corvane::templates {

/// The book-notes window: takeaways, a summary by chapters or quotes of a book by its title.
class BookTemplateModel : public TemplateModel
{
    Q_OBJECT
public:
    explicit BookTemplateModel(TemplateServices& services, QObject* parent = nullptr);

    QString title;
    QString level = QStringLiteral("Takeaways");

    QString output() const { return m_output; }
    void setOutput(const QString& text);
    /// An empty title sends nothing (one of spaces is sent as typed).
    void submit();

private:
    QString m_output;
};

/// The repurpose window: the selected text as a tweet, five tweets, a LinkedIn or a Facebook post.
class RepurposeTemplateModel : public TemplateModel
{
    Q_OBJECT
public:
    explicit RepurposeTemplateModel(TemplateServices& services, QObject* parent = nullptr);

    /// The text to repurpose, cleaned once by the writing action that opened the window.
    QString input() const { return m_input; }
    void setInput(const QString& text);
    QString language;
    /// The output kind asked last (1 to 4); 0 before the first.
    int activePosition() const { return m_active; }

    QString output() const { return m_output; }
    void setOutput(const QString& text);
    /// Asks for the kind at `position`; a blank input is refused. The reply is shown as it came.
    void request(int position);

private:
    QString m_input;
    int m_active = 0;
    QString m_output;
};

/// The e-mail reply window: a positive or a negative reply to the incoming message.
class ReplyEmailModel : public TemplateModel
{
    Q_OBJECT
public:
    /// `appType` names the application the message came from ("Gmail", "LinkedIn", …).
    ReplyEmailModel(TemplateServices& services, QString appType, QObject* parent = nullptr);

    QString appType() const { return m_appType; }
    QString incoming() const { return m_incoming; }
    void setIncoming(const QString& text);
    QString hint;
    QString tone = QStringLiteral("Professional");
    /// Not asked for in the form: kept for the next template window.
    QString language;
    /// 1 after "Reply positively", 2 after "Reply negatively", 0 before either.
    int activePosition() const { return m_active; }

    QString output() const { return m_output; }
    void setOutput(const QString& text);
    void reply(bool positive);
    /// Pastes the reply into the application the message came from.
    void insert();
    void copy();

private:
    QString m_appType;
    QString m_incoming;
    int m_active = 0;
    QString m_output;
};

/// The presentation form: the slides for a title, written as a deck file.
class PresentationModel : public TemplateModel
{
    Q_OBJECT
public:
    explicit PresentationModel(TemplateServices& services, QObject* parent = nullptr);

    QString title;
    QString language;
    /// The deck written for the latest Submit; empty before it is there.
    QString savedDeck() const { return m_saved; }
    void submit();

private:
    QString m_saved;
};

} // namespace corvane::templates
