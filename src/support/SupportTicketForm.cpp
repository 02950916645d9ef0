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

QString recentConversationBlock(const QList<SupportMessage>& messages, const QLocale& locale)
{
    if (messages.isEmpty()) {
        return QString();
    }
    const qsizetype first = messages.size() >= 5 ? messages.size() - 4 : 0;
    QString block = u"--- Recent Conversation History ---\n\n"_s;
    // The block's time style stops at the seconds: the short time format with them added.
    QString timeFormat = locale.timeFormat(QLocale::ShortFormat);
    if (!timeFormat.contains(u's')) {
        timeFormat.replace(u"mm"_s, u"mm:ss"_s);
    }
    for (qsizetype i = first; i < messages.size(); ++i) {
        const SupportMessage& message = messages[i];
        const QString when = locale.toString(message.timestamp.date(), QLocale::ShortFormat) + u", "_s
            + locale.toString(message.timestamp.time(), timeFormat);
        block += u'[' + when + u"] "_s + (message.isUser ? u"User"_s : u"Support"_s) + u": "_s + message.content
            + u"\n\n"_s;
    }
    block += u"--- End of Conversation History ---\n\nAdditional Information:\n"_s;
    return block;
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
    body.set(recentConversationBlock(m_manager.messages.get(), locale));
}

bool SupportTicketForm::isValid() const
{
    const QString address = email.get().trimmed();
    return !address.isEmpty() && address.contains(u'@') && !subject.get().trimmed().isEmpty()
        && !body.get().trimmed().isEmpty();
}

QString SupportTicketForm::systemSection() const
{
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
    isSubmitting.set(true);
    m_defaults->setValue(emailKey, email.get());
    SupportTicketRequest request;
    request.email = email.get();
    request.subject = subject.get();
    // The system facts are the program's words: redaction must not rewrite a version or the
    // anonymous id, only what the user wrote above them.
    request.body = body.get() + programText::ours(systemSection());
    request.sessionId = m_manager.sessionId();
    request.userId = m_manager.userId();
    request.threadId = m_manager.currentThreadId.get();
    request.context = m_context;
    detach(run(std::move(request)), u"Support ticket"_s);
    return true;
}

QCoro::Task<void> SupportTicketForm::run(SupportTicketRequest request)
{
    QPointer<SupportTicketForm> self(this);
    auto filing = m_manager.api().createTicket(std::move(request));
    Result<SupportTicketReceipt> receipt = co_await std::move(filing);
    if (!self) {
        co_return;
    }
    self->isSubmitting.set(false);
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
