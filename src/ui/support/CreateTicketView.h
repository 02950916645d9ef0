#pragma once

#include "support/SupportTicketForm.h"
#include "ui/support/SupportScreenServices.h"

#include <QDialog>

#include <memory>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;

namespace corvane {
class AlertService;
}

namespace corvane::ui {

/// The "Create Support Ticket" sheet: e-mail, subject and a description that starts with the last
/// messages of the support conversation, the system information for review, and Submit; the form
/// gives way to a confirmation with the ticket's reference. A failure is told through the alert
/// service and leaves every value in place. A request still out when the sheet closes ends
/// without effect.
///
/// Where no support service is set up (`byMail`) the sheet says so at its top and its button
/// writes the ticket as an e-mail to the support address in the desktop's mail program; where no
/// mail program takes it, the e-mail's fields are copied and the sheet says so.
class CreateTicketView : public QDialog
{
    Q_OBJECT
public:
    CreateTicketView(std::unique_ptr<support::SupportTicketForm> form, SupportScreenServices services, bool byMail,
        QWidget* parent = nullptr);
    ~CreateTicketView() override;

    support::SupportTicketForm& form() const { return *m_form; }
    QLineEdit* emailField() const { return m_email; }
    QLineEdit* subjectField() const { return m_subject; }
    QPlainTextEdit* descriptionField() const { return m_body; }
    QPushButton* submitButton() const { return m_submit; }
    QPushButton* cancelButton() const { return m_cancel; }
    QPushButton* systemInfoToggle() const { return m_infoToggle; }
    QWidget* systemInfoRows() const { return m_infoRows; }
    /// The note that only the support conversation goes with the ticket; shown with a thread.
    QLabel* privacyNote() const { return m_privacy; }
    /// The sheet's word that the ticket goes by e-mail; shown only then.
    QLabel* mailNote() const { return m_mailNote; }
    /// What became of the e-mail where no mail program took it.
    QLabel* mailOutcome() const { return m_mailOutcome; }
    bool showsConfirmation() const;
    QLabel* confirmationText() const { return m_confirmation; }
    QLabel* referenceLabel() const { return m_reference; }
    QPushButton* doneButton() const { return m_done; }

private:
    QWidget* makeHeader();
    QWidget* makeForm();
    QWidget* makeConfirmation();
    void refresh();

    void sendByMail();

    std::unique_ptr<support::SupportTicketForm> m_form;
    SupportScreenServices m_services;
    AlertService* m_alerts = nullptr;
    bool m_byMail = false;
    QLabel* m_mailNote = nullptr;
    QLabel* m_mailOutcome = nullptr;
    QStackedWidget* m_pages = nullptr;
    QLineEdit* m_email = nullptr;
    QLineEdit* m_subject = nullptr;
    QPlainTextEdit* m_body = nullptr;
    QPushButton* m_submit = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_infoToggle = nullptr;
    QWidget* m_infoRows = nullptr;
    QLabel* m_privacy = nullptr;
    QLabel* m_confirmation = nullptr;
    QLabel* m_reference = nullptr;
    QPushButton* m_done = nullptr;
};

} // namespace corvane::ui
