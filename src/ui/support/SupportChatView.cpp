/*
 * Holds the send and ticket-sheet steps shared by the chat views, working on an input field that
 * the derived layout must have created before sendMessage runs.
 */
#include "ui/support/SupportChatView.h"

#include "support/SupportTicketForm.h"
#include "ui/support/CreateTicketView.h"

namespace corvane::ui {

SupportChatView::SupportChatView(support::SupportChatManager& manager, support::SupportChatContext context,
    SupportScreenServices services, QWidget* parent)
    : QWidget(parent)
    , m_manager(manager)
    , m_context(std::move(context))
    , m_services(std::move(services))
{ }

SupportChatView::~SupportChatView() = default;

CreateTicketView* SupportChatView::ticketSheet() const
{
    return m_ticket;
}

void SupportChatView::sendMessage()
{
    if (m_manager.send(m_input->toPlainText(), m_context)) {
        m_input->clear();
    }
}

void SupportChatView::openTicketSheet()
{
    if (m_ticket) {
        m_ticket->raise();
        return;
    }
    auto form
        = std::make_unique<support::SupportTicketForm>(m_manager, m_services.defaults, m_context, m_services.facts);
    m_ticket = new CreateTicketView(std::move(form), m_services, !m_manager.isServiceSetUp(), window());
    // Closing the sheet deletes it, and the QPointer m_ticket then becomes null by itself, so the
    // next call builds a new sheet instead of raising a dangling one.
    m_ticket->setAttribute(Qt::WA_DeleteOnClose);
    m_ticket->open();
}

} // namespace corvane::ui

#include "moc_SupportChatView.cpp"
