#pragma once

#include "foundation/Observable.h"
#include "support/SupportChatManager.h"

#include <QLocale>

#include <functional>

namespace corvane::support {

/// The last four messages of the conversation as the ticket's description starts: a header, one
/// "[<short date, medium time>] User|Support: <text>" entry per message, and "Additional
/// Information:" for the user to go on; "" for an empty conversation.
QString recentConversationBlock(const QList<SupportMessage>& messages, const QLocale& locale);

/// The ticket form's state: the fields, the checks and the one request. GUI thread.
class SupportTicketForm : public ObservableObject
{
    Q_OBJECT
public:
    /// The installation facts, read when the block is built.
    using Facts = std::function<SupportSystemFacts()>;

    SupportTicketForm(SupportChatManager& manager, std::shared_ptr<KeyValueStore> defaults, SupportChatContext context,
        Facts facts, QLocale locale = QLocale(), QObject* parent = nullptr);

    Published<QString> email { this };
    Published<QString> subject { this, QStringLiteral("Corvane Support Request") };
    Published<QString> body { this };
    Published<bool> isSubmitting { this, false };
    Published<bool> showSuccess { this, false };
    Published<QString> ticketId { this };

    const SupportChatContext& context() const { return m_context; }
    SupportSystemFacts facts() const { return m_facts(); }
    bool hasThread() const { return m_manager.currentThreadId.get().has_value(); }

    /// Non-blank e-mail with "@", non-blank subject and description; values are never trimmed.
    bool isValid() const;
    /// The description, then "--- System Information ---" and the seven-line block.
    QString composedBody() const;
    /// Stores the e-mail (as typed) and sends the ticket; false when invalid or already sending.
    bool submit();

    /// Where no support service is set up the ticket goes as an e-mail to `supportAddress` from
    /// the user's own mail program: "mailto:" with the subject and the composed description, the
    /// user's address named as the one to answer. Invalid when the address is not one. The e-mail
    /// typed is stored as `submit` stores it.
    QUrl mailDraft(const QString& supportAddress);
    /// The same mail as text to paste where no mail program takes the address: "To:", "Subject:"
    /// and the description.
    QString mailDraftText(const QString& supportAddress) const;

Q_SIGNALS:
    /// The request failed or was refused; `message` is what the user is shown.
    void failed(const QString& message);

private:
    /// "--- System Information ---" and the seven-line block, after two line breaks.
    QString systemSection() const;
    QCoro::Task<void> run(SupportTicketRequest request);

    SupportChatManager& m_manager;
    std::shared_ptr<KeyValueStore> m_defaults;
    SupportChatContext m_context;
    Facts m_facts;
    /// What the pre-filled description holds of the program's own words, never redacted.
    QStringList m_programParts;
};

} // namespace corvane::support
