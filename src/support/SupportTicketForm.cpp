/*
 * Prepares a support ticket, prefilled from the recent conversation, and sends it through the
 * support client or hands it over as an e-mail draft. The constructor fills the description and
 * remembers which pieces the program wrote; submit marks those pieces for redaction to leave
 * alone, and the coroutine behind it reports the outcome through the published fields or the
 * failed signal.
 */
#include "support/SupportTicketForm.h"

#include "foundation/KeyValueStore.h"
#include "foundation/Tasks.h"
#include "redaction/ProgramText.h"

#include <QPointer>

using namespace Qt::StringLiterals;

namespace corvane::support {

namespace {
const QString emailKey = u"support_email"_s;
}

namespace support_ticket_detail {

struct ConversationBlock
{
    QString text;
    /// What of `text` the program wrote: its headings and each message's stamp.
    QStringList programParts;
};

ConversationBlock conversationBlock(const QList<SupportMessage>& messages, const QLocale& locale)
{
    if (messages.isEmpty()) {
        return {};
    }
    // Up to four messages are quoted whole; with five the loop starts at index 1, with seven at
    // index 3.
    const qsizetype first = messages.size() >= 5 ? messages.size() - 4 : 0;
    const QString opening = u"--- Recent Conversation History ---\n\n"_s;
    const QString closing = u"--- End of Conversation History ---\n\nAdditional Information:\n"_s;
    ConversationBlock made { opening, { opening, closing } };
    // The block's time style stops at the seconds: the short time format with them added.
    QString timeFormat = locale.timeFormat(QLocale::ShortFormat);
    // "HH:mm" becomes "HH:mm:ss" and "h:mm AP" becomes "h:mm:ss AP"; a format that already has
    // seconds is left alone, or they would appear twice.
    if (!timeFormat.contains(u's')) {
        timeFormat.replace(u"mm"_s, u"mm:ss"_s);
    }
    for (qsizetype i = first; i < messages.size(); ++i) {
        const SupportMessage& message = messages[i];
        const QString when = locale.toString(message.timestamp.date(), QLocale::ShortFormat) + u", "_s
            + locale.toString(message.timestamp.time(), timeFormat);
        // The stamp is built once and used for both the text and the list, so the two match
        // character for character. The message content is left out of the list and stays open to
        // redaction.
        const QString stamp = u'[' + when + u"] "_s + (message.isUser ? u"User"_s : u"Support"_s) + u": "_s;
        made.text += stamp + message.content + u"\n\n"_s;
        made.programParts.append(stamp);
    }
    made.text += closing;
    return made;
}

} // namespace support_ticket_detail

QString recentConversationBlock(const QList<SupportMessage>& messages, const QLocale& locale)
{
    return support_ticket_detail::conversationBlock(messages, locale).text;
}

SupportTicketForm::SupportTicketForm(SupportChatManager& manager, std::shared_ptr<KeyValueStore> defaults,
    SupportChatContext context, Facts facts, QLocale locale, QObject* parent)
    : ObservableObject(parent)
    , m_manager(manager)
    , m_defaults(std::move(defaults))
    , m_context(std::move(context))
    , m_facts(std::move(facts))
{
    email.set(m_defaults->stringValue(emailKey));
    support_ticket_detail::ConversationBlock block
        = support_ticket_detail::conversationBlock(m_manager.messages.get(), locale);
    body.set(block.text);
    // Kept as strings, not positions, because the user can edit the description before sending and
    // positions would shift.
    m_programParts = std::move(block.programParts);
}

bool SupportTicketForm::isValid() const
{
    const QString address = email.get().trimmed();
    return !address.isEmpty() && address.contains(u'@') && !subject.get().trimmed().isEmpty()
        && !body.get().trimmed().isEmpty();
}

QString SupportTicketForm::systemSection() const
{
    // The facts are read anew on each call, while the context stays as it was when the form was
    // made; the app version and pane lines therefore do not change while the form is open.
    return u"\n\n--- System Information ---\n"_s + systemInformationBlock(m_context, m_facts());
}

QString SupportTicketForm::composedBody() const
{
    return body.get() + systemSection();
}

bool SupportTicketForm::submit()
{
    if (!isValid() || isSubmitting.get()) {
        return false;
    }
    // Set before the run starts, so a second click is refused. The run lowers it on success and
    // failure alike, and a failed ticket can be sent again.
    isSubmitting.set(true);
    m_defaults->setValue(emailKey, email.get());
    SupportTicketRequest request;
    request.email = email.get();
    request.subject = subject.get();
    // The system facts, the quoted conversation's stamps and headings are the program's words:
    // redaction must not rewrite a version, the anonymous id or a stamp's date, only what the user
    // (or the conversation) wrote.
    request.body = programText::oursWherever(body.get(), m_programParts) + programText::ours(systemSection());
    // The ids are read at sending, not when the form opened, so a thread that began in between is
    // the one named.
    request.sessionId = m_manager.sessionId();
    request.userId = m_manager.userId();
    request.threadId = m_manager.currentThreadId.get();
    request.context = m_context;
    detach(run(std::move(request)), u"Support ticket"_s);
    return true;
}

namespace {

QString mailText(const QString& email, const QString& description)
{
    return u"Please answer to: "_s + email + u"\n\n"_s + description;
}

} // namespace

QUrl SupportTicketForm::mailDraft(const QString& supportAddress)
{
    m_defaults->setValue(emailKey, email.get());
    // The plain composed text is used, without the marks submit adds, because it goes to the
    // user's mail program and not through the client's redaction.
    return supportMailUrl(supportAddress, subject.get(), mailText(email.get(), composedBody()));
}

QString SupportTicketForm::mailDraftText(const QString& supportAddress) const
{
    return u"To: "_s + supportAddress + u"\nSubject: "_s + subject.get() + u"\n\n"_s
        + mailText(email.get(), composedBody());
}

QCoro::Task<void> SupportTicketForm::run(SupportTicketRequest request)
{
    QPointer<SupportTicketForm> self(this);
    auto filing = m_manager.api().createTicket(std::move(request));
    Result<SupportTicketReceipt> receipt = co_await std::move(filing);
    // The form was closed while the ticket was out. The request is not called back; only its
    // outcome goes unreported.
    if (!self) {
        co_return;
    }
    self->isSubmitting.set(false);
    // A receipt alone is not success: one accepted and one rejected address counts as a failure. A
    // refused ticket then shows the fixed text below, a failed request the error's own message.
    if (receipt && receipt->delivered()) {
        self->ticketId.set(receipt->messageId);
        self->showSuccess.set(true);
        co_return;
    }
    Q_EMIT self->failed(receipt ? u"Ticket creation failed. Please check your email address and try again."_s
                                : receipt.error().message());
}

} // namespace corvane::support

#include "moc_SupportTicketForm.cpp"
