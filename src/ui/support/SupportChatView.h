#pragma once

#include "support/SupportChatManager.h"
#include "ui/support/SupportInputEdit.h"
#include "ui/support/SupportScreenServices.h"

#include <QPointer>
#include <QWidget>

namespace corvane::ui {

class CreateTicketView;

/// The manager's one support conversation as a view, what the main window's pane and the support
/// window's panel both are: each lays the conversation out its own way, and both send one question
/// at a time through the manager and open the ticket form over their window in the same way.
class SupportChatView : public QWidget
{
    Q_OBJECT
public:
    ~SupportChatView() override;

    SupportInputEdit* input() const { return m_input; }
    /// The open ticket sheet, or null.
    CreateTicketView* ticketSheet() const;

    /// Sends the input's text when the manager takes it; the field is emptied only then, so Return
    /// while a reply is pending sends nothing and keeps the text.
    void sendMessage();
    /// Opens the ticket form over the window, or raises the one already open.
    void openTicketSheet();

protected:
    SupportChatView(support::SupportChatManager& manager, support::SupportChatContext context,
        SupportScreenServices services, QWidget* parent);

    support::SupportChatManager& m_manager;
    support::SupportChatContext m_context;
    SupportScreenServices m_services;
    /// Made and laid out by the view's own layout.
    SupportInputEdit* m_input = nullptr;

private:
    QPointer<CreateTicketView> m_ticket;
};

} // namespace corvane::ui
