/*
 * Lays out a warning card whose two buttons work from the notice's own copy of the services. The
 * FAQ button passes on its address and nothing more. The mail button gathers the system facts,
 * writes them both into a mail link and into a plain-text copy, and gives the two to
 * openOrCopyMail. That static step tries the link first, falls back to the clipboard, and reports
 * on the label it is handed.
 */
#include "ui/support/SupportServiceNotice.h"

#include "support/SupportChatAPI.h"
#include "ui/kit/CorvaneText.h"
#include "ui/kit/WebPageSheet.h"
#include "ui/support/SupportStyle.h"
#include "ui/theme/CorvaneTheme.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace corvane::ui {

using support_style::colorName;

namespace {

// Plain text keeps an inserted support address from being read as markup, and mouse selection lets
// the user copy it from the card.
QLabel* wrapped(const QString& text, TextStyleType style, int size, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setFont(corvaneFont(style, size));
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

} // namespace

const QString& SupportServiceNotice::copiedText()
{
    static const QString text = u"No mail program answered. The e-mail's address, subject and text are copied: paste "
                                "them into the mail you use."_s;
    return text;
}

bool SupportServiceNotice::openOrCopyMail(
    const SupportScreenServices& services, const QUrl& mail, const QString& copy, QLabel* outcome)
{
    // An invalid link or an unset opener goes straight to the clipboard, and only an opener that
    // returns true counts as having taken the mail. In that case the clipboard is left alone and
    // the message of an earlier failed try is hidden.
    if (mail.isValid() && services.openUrl && services.openUrl(mail)) {
        outcome->hide();
        return true;
    }
    QGuiApplication::clipboard()->setText(copy);
    outcome->setText(copiedText());
    outcome->show();
    return false;
}

SupportServiceNotice::SupportServiceNotice(SupportScreenServices services, QWidget* parent)
    : QFrame(parent)
    , m_services(std::move(services))
{
    setObjectName(u"supportServiceNotice"_s);
    // The frame rule is tied to the object name set above because QLabel is itself a QFrame; the
    // two names must stay equal.
    setStyleSheet(
        u"QFrame#supportServiceNotice { background: %1; border: 1px solid %2; border-radius: 10px; }"
        "QLabel { color: %3; background: transparent; border: none; }"
        "QPushButton { color: %4; background: %5; border: none; border-radius: 8px; padding: 7px 14px; }"_s.arg(
            colorName(CorvaneTheme::Semantic::warningBg()), colorName(CorvaneTheme::Semantic::warning()),
            colorName(CorvaneTheme::Text::primary()), colorName(CorvaneTheme::Primary::p500()),
            colorName(CorvaneTheme::Primary::subtle())));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(14, 12, 14, 12);
    column->setSpacing(8);
    m_heading = wrapped(support::noSupportServiceText, TextStyleType::semiBold, 13, this);
    column->addWidget(m_heading);
    m_text = wrapped(u"Questions typed here cannot be answered. The frequently asked questions may hold your answer, "
                     "or write to %1 from your mail program: the e-mail starts with this computer's system "
                     "information."_s.arg(m_services.supportAddress),
        TextStyleType::regularText, 12, this);
    column->addWidget(m_text);
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    m_faq = new QPushButton(u"Open FAQ"_s, this);
    m_faq->setCursor(Qt::PointingHandCursor);
    connect(m_faq, &QPushButton::clicked, this, [this] { openWebAddress(m_services.faqUrl, m_services.openUrl); });
    row->addWidget(m_faq);
    m_mail = new QPushButton(u"E-mail Support"_s, this);
    m_mail->setCursor(Qt::PointingHandCursor);
    connect(m_mail, &QPushButton::clicked, this, [this] {
        // Facts are gathered once per click, so the link and the clipboard text describe the same
        // state. Without a callback both use default-constructed facts.
        const support::SupportSystemFacts facts = m_services.facts ? m_services.facts() : support::SupportSystemFacts();
        const QString subject = u"Corvane Support Request"_s;
        openOrCopyMail(m_services, support::supportEmailUrl(m_services.supportAddress, subject, facts),
            u"To: "_s + m_services.supportAddress + u"\nSubject: "_s + subject + u"\n"_s
                + support::supportEmailBody(facts),
            m_outcome);
    });
    row->addWidget(m_mail);
    row->addStretch(1);
    column->addLayout(row);
    // Hidden from the start, so it takes no room in the column until a mail was copied. The click
    // handler reads this member only when it runs, so it may be set after the connect.
    m_outcome = wrapped(QString(), TextStyleType::regularText, 12, this);
    m_outcome->setObjectName(u"supportMailOutcome"_s);
    m_outcome->hide();
    column->addWidget(m_outcome);
}

} // namespace corvane::ui

#include "moc_SupportServiceNotice.cpp"
