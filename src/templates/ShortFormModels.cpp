#include "templates/ShortFormModels.h"

#include "foundation/KeyValueStore.h"

namespace corvane::templates {

BookTemplateModel::BookTemplateModel(TemplateServices& services, QObject* parent)
    : TemplateModel(services, parent)
{ }

void BookTemplateModel::setOutput(const QString& text)
{
    m_output = text;
    announce();
}

void BookTemplateModel::submit()
{
    const std::optional<TemplateRequest> request = bookRequest(level, title);
    if (title.isEmpty() || !request) {
        refuse(QStringLiteral("Enter a book title first."));
        return;
    }
    start(*request, [this](const QString& reply) { m_output = reply.trimmed(); });
}

RepurposeTemplateModel::RepurposeTemplateModel(TemplateServices& services, QObject* parent)
    : TemplateModel(services, parent)
    , language(defaultLanguage(services.settings()))
{ }

void RepurposeTemplateModel::setInput(const QString& text)
{
    m_input = text;
    announce();
}

void RepurposeTemplateModel::setOutput(const QString& text)
{
    m_output = text;
    announce();
}

void RepurposeTemplateModel::request(int position)
{
    // The input was cleaned when the window opened; cleaning it again would drop a one-line text
    // shorter than a heading.
    const std::optional<TemplateRequest> asked = repurposeRequest(position, language, m_input);
    if (!asked) {
        return;
    }
    m_active = position;
    if (repurposeStoresLanguage(position)) {
        rememberLanguage(settings(), language);
    }
    if (m_input.trimmed().isEmpty()) {
        refuse(QStringLiteral("There is no text to repurpose: select some text and run Repurpose again."));
        return;
    }
    start(*asked, [this](const QString& reply) { m_output = reply; });
}

ReplyEmailModel::ReplyEmailModel(TemplateServices& services, QString appType, QObject* parent)
    : TemplateModel(services, parent)
    , language(defaultLanguage(services.settings()))
    , m_appType(std::move(appType))
{ }

void ReplyEmailModel::setIncoming(const QString& text)
{
    m_incoming = text;
    announce();
}

void ReplyEmailModel::setOutput(const QString& text)
{
    m_output = text;
    announce();
}

void ReplyEmailModel::reply(bool positive)
{
    const TemplateRequest request = replyRequest(positive, ReplyEntries { m_appType, hint, tone, m_incoming });
    m_active = positive ? 1 : 2;
    rememberLanguage(settings(), language);
    start(request, [this](const QString& answer) { m_output = answer.trimmed(); });
}

void ReplyEmailModel::insert()
{
    m_services.insertIntoSource(m_output);
}

void ReplyEmailModel::copy()
{
    m_services.copyText(m_output);
}

PresentationModel::PresentationModel(TemplateServices& services, QObject* parent)
    : TemplateModel(services, parent)
    , language(defaultLanguage(services.settings()))
{ }

void PresentationModel::submit()
{
    rememberLanguage(settings(), language);
    m_saved.clear();
    const QString deckTitle = title;
    start(presentationRequest(title, language), [this, deckTitle](const QString& reply) {
        const Result<QString> written = m_services.writeDeck(reply, deckTitle);
        if (written) {
            m_saved = written.value();
        } else {
            refuse(written.error().message());
        }
    });
}

} // namespace corvane::templates

#include "moc_ShortFormModels.cpp"
