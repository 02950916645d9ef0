/*
 * Collects what the blog, e-mail and copywriting forms hold, builds a TemplateRequest from it and
 * keeps the reply in the same model. The three submit() methods share one path: store the
 * language, build the request, set its temperature from the creativity level, then call start()
 * with a callback that splits or cleans the reply into fields. The blog model also moves through
 * stages, and its headings and outline text have to change together.
 */
#include "templates/WriterModels.h"

#include "foundation/KeyValueStore.h"

namespace corvane::templates {

BlogTemplateModel::BlogTemplateModel(TemplateServices& services, QObject* parent)
    : TemplateModel(services, parent)
    , m_language(defaultLanguage(services.settings()))
{ }

// Compares before writing, so setting a field to the value it already has causes no announcement.
// `field` must be a member of this model.
void BlogTemplateModel::assign(QString& field, const QString& value)
{
    if (field != value) {
        field = value;
        announce();
    }
}

// Announces even if the stage stays the same. Leaving the full stage does not bring back the
// earlier creativity level.
void BlogTemplateModel::setStage(const QString& stage)
{
    m_stage = stage;
    if (stage == blogStage::full) {
        m_creativity = QStringLiteral("Highly Creative");
    }
    announce();
}

void BlogTemplateModel::setCreativity(const QString& level)
{
    // The post is always written with the higher creativity.
    assign(m_creativity, m_stage == blogStage::full ? QStringLiteral("Highly Creative") : level);
}

// An index outside the list is ignored. The outline text is rebuilt from the remaining headings,
// which replaces text set through setOutlineText(): dropping index 1 of A, B, C leaves "A\nC".
void BlogTemplateModel::removeHeading(int index)
{
    if (index < 0 || index >= m_headings.size()) {
        return;
    }
    m_headings.removeAt(index);
    m_outlineText = m_headings.join(u'\n');
    announce();
}

void BlogTemplateModel::submit()
{
    // A blank language is not stored, so the remembered one stays; the request still receives the
    // field as typed.
    if (!m_language.trimmed().isEmpty()) {
        settings().setValue(languageKey, m_language);
    }
    // Filled by position, and the members are all strings, so a changed order in BlogEntries would
    // still compile but put values in the wrong fields.
    BlogEntries entries { m_stage, m_description, m_keywords, m_audience, m_language, m_title, m_sectionCount,
        m_outlineText };
    std::optional<TemplateRequest> request = blogRequest(entries);
    if (!request) {
        refuse(m_stage == blogStage::ideas ? QStringLiteral("Describe your blog first.")
                                           : QStringLiteral("Enter a blog title first."));
        return;
    }
    request->temperature = temperatureFor(m_creativity);
    // The callback gets its own copy of the stage, because m_stage may have changed by the time
    // the reply arrives.
    const QString stage = m_stage;
    start(*request, [this, stage](const QString& reply) {
        const QString text = reply.trimmed();
        if (stage == blogStage::ideas) {
            m_ideas = listWithoutNumbers(text);
        } else if (stage == blogStage::outline) {
            // A new outline replaces both forms at once: "1. Intro", a blank line and "2. Setup"
            // give two headings and the text "Intro\nSetup".
            m_headings = listWithoutNumbers(text);
            m_outlineText = m_headings.join(u'\n');
        } else {
            m_fullBlog = text;
        }
    });
}

bool BlogTemplateModel::canGoNext() const
{
    return m_stage != blogStage::full && (!m_title.isEmpty() || !m_headings.isEmpty());
}

// Goes through setStage() so that entering the full stage also raises the creativity. It does not
// check canGoNext(), and on the last stage it does nothing.
void BlogTemplateModel::next()
{
    if (m_stage == blogStage::ideas) {
        setStage(blogStage::outline);
    } else if (m_stage == blogStage::outline) {
        setStage(blogStage::full);
    }
}

// On the ideas stage this is the chosen title, not the list of ideas.
QString BlogTemplateModel::copyText() const
{
    if (m_stage == blogStage::ideas) {
        return m_title;
    }
    if (m_stage == blogStage::outline) {
        return m_outlineText;
    }
    return m_fullBlog;
}

EmailTemplateModel::EmailTemplateModel(TemplateServices& services, QObject* parent)
    : TemplateModel(services, parent)
{
    entries.language = defaultLanguage(services.settings());
}

void EmailTemplateModel::setSubject(const QString& text)
{
    m_subject = text;
    announce();
}

void EmailTemplateModel::setBody(const QString& text)
{
    m_body = text;
    announce();
}

void EmailTemplateModel::submit()
{
    rememberLanguage(settings(), entries.language);
    TemplateRequest request = emailRequest(entries);
    request.temperature = temperatureFor(creativity);
    start(request, [this](const QString& reply) {
        const EmailReply split = splitEmailReply(reply);
        // "Hello\nDear all" sets the subject to "Hello" and the body to "Dear all".
        if (split.subject) {
            m_subject = *split.subject;
        }
        m_body = split.body;
    });
}

CopyTemplateModel::CopyTemplateModel(TemplateServices& services, QObject* parent)
    : TemplateModel(services, parent)
{
    m_entries.kind = copyKind::blogHeadline;
    m_entries.language = defaultLanguage(services.settings());
    // The form shows the kind's own placeholder from the start.
    setKind(m_entries.kind);
}

void CopyTemplateModel::setKind(const QString& kind)
{
    m_entries.kind = kind;
    // A kind without its own texts clears the placeholder but keeps the label of the previous
    // kind.
    m_placeholder = copyPlaceholder(kind).value_or(QString());
    m_label = copyLabel(kind).value_or(m_label);
    announce();
}

void CopyTemplateModel::setDescription(const QString& text)
{
    m_entries.description = text;
    announce();
}

void CopyTemplateModel::setMode(const QString& mode)
{
    m_entries.mode = mode;
    announce();
}

void CopyTemplateModel::setLanguage(const QString& language)
{
    m_entries.language = language;
    announce();
}

void CopyTemplateModel::setOutput(const QString& text)
{
    m_output = text;
    announce();
}

void CopyTemplateModel::submit()
{
    rememberLanguage(settings(), m_entries.language);
    // Passed by reference: the period that copyRequest() may add lands in m_entries, so the form
    // and the request hold the same description.
    std::optional<TemplateRequest> request = copyRequest(m_entries);
    if (!request) {
        refuse(QStringLiteral("Describe what the copy is about first."));
        return;
    }
    request->temperature = temperatureFor(creativity);
    start(*request, [this](const QString& reply) { m_output = headlineList(reply); });
}

} // namespace corvane::templates

#include "moc_WriterModels.cpp"
