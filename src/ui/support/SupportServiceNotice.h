#pragma once

#include "support/SupportChatContext.h"
#include "ui/support/SupportScreenServices.h"

#include <QFrame>

#include <functional>

class QLabel;
class QPushButton;

namespace corvane::ui {

/// What the support views say where no support service is set up (every fresh install), before
/// anything is typed: that questions typed here cannot be answered, and what works instead, the
/// frequently asked questions' page and an e-mail to the support address from the desktop's mail
/// program with the system information filled in. Where no mail program takes the address, the
/// mail's address, subject and text are copied for the user to paste, and the notice says so.
class SupportServiceNotice : public QFrame
{
    Q_OBJECT
public:
    /// `facts` fill the e-mail's system information when it is written.
    SupportServiceNotice(SupportScreenServices services, QWidget* parent = nullptr);

    QLabel* heading() const { return m_heading; }
    QLabel* text() const { return m_text; }
    QPushButton* faqButton() const { return m_faq; }
    QPushButton* mailButton() const { return m_mail; }
    /// What happened to the e-mail when no mail program took it; hidden until then.
    QLabel* outcome() const { return m_outcome; }

    /// Opens `mail` through the services' opener; where nothing takes it, copies `copy` and says
    /// so on `outcome`. True when a mail program took it.
    static bool openOrCopyMail(
        const SupportScreenServices& services, const QUrl& mail, const QString& copy, QLabel* outcome);
    /// The words `outcome` shows after a mail was copied instead.
    static const QString& copiedText();

private:
    SupportScreenServices m_services;
    QLabel* m_heading = nullptr;
    QLabel* m_text = nullptr;
    QPushButton* m_faq = nullptr;
    QPushButton* m_mail = nullptr;
    QLabel* m_outcome = nullptr;
};

} // namespace corvane::ui
