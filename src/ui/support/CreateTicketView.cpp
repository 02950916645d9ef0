/*
 * Shows a modal dialog in which the user writes a support ticket, then sends it through the form
 * object or as a mail draft. Two stacked pages share the dialog: the fields at index 0 and the
 * thank-you text at index 1. What the user types goes straight into the form; the form's change
 * signal comes back as a queued refresh(), which sets the enabled state, the labels and the
 * current page from the form's values. Failures take a separate path, to an alert that runs
 * detached. By mail, the form only supplies the draft, and the dialog closes once the draft is
 * handed over.
 */
#include "ui/support/CreateTicketView.h"

#include "foundation/Tasks.h"
#include "platform/AlertService.h"
#include "ui/kit/CorvaneText.h"
#include "ui/support/SupportServiceNotice.h"
#include "ui/support/SupportStyle.h"
#include "ui/theme/CorvaneTheme.h"
#include "ui/theme/IconTable.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QStackedWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace corvane::ui {

using support_style::colorName;
using support_style::dark;

namespace {

// Gives bare declarations with no selector, so a caller either sets them on a simple widget as
// they are or wraps them in a selector of its own, as the description box does. The colours are
// written in as text when the field is built, and refresh() does not renew them.
QString fieldStyle()
{
    return u"background: %1; color: %2; border: 1px solid %3; border-radius: 8px; padding: 10px;"_s.arg(
        colorName(CorvaneTheme::Background::card()), colorName(CorvaneTheme::Text::primary()),
        colorName(CorvaneTheme::border()));
}

// The label is rich text so that the star can have its own colour, which is why the caller's text
// is escaped first: a "<" in it would otherwise be read as the start of a tag. "Subject" with
// `required` set becomes "Subject" followed by a coloured star.
QWidget* fieldLabel(const QString& text, bool required, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::RichText);
    label->setText(text.toHtmlEscaped()
        + (required ? u" <span style=\"color:%1\">*</span>"_s.arg(colorName(CorvaneTheme::Primary::p500()))
                    : QString()));
    label->setFont(corvaneFont(TextStyleType::semiBold, 13));
    return label;
}

QWidget* caption(const QString& text, QWidget* parent)
{
    auto* label = new CorvaneText(text, TextStyleType::regularText, 11, CorvaneTheme::Text::tertiary(), 1.0, parent);
    label->setWordWrap(true);
    return label;
}

// Matches the whole name, case included: "AppStore" gives "Corvane for Linux (App Store)", while
// "appstore", an empty name or any other value falls through to the plain "Corvane for Linux".
QString platformDisplay(const QString& platform)
{
    if (platform == u"Tovalo") {
        return u"Tovalo for Linux"_s;
    }
    if (platform == u"AppStore") {
        return u"Corvane for Linux (App Store)"_s;
    }
    return u"Corvane for Linux"_s;
}

// Both parameters are taken by value because the coroutine runs on after the signal handler that
// started it has returned, when a reference to the signal's message could dangle. If the alert
// service is already gone, the message is dropped without a word.
QCoro::Task<void> showFailure(QPointer<AlertService> alerts, QString message)
{
    if (!alerts) {
        co_return;
    }
    auto asking = alerts->ask(AlertQuestion { u"Error"_s, message, { u"OK"_s }, AlertStyle::Warning });
    co_await std::move(asking);
}

} // namespace

// `m_alerts` is filled from `m_services` and not from the parameter, which has been moved from by
// then. The dialog owns the form from here on.
CreateTicketView::CreateTicketView(
    std::unique_ptr<support::SupportTicketForm> form, SupportScreenServices services, bool byMail, QWidget* parent)
    : QDialog(parent)
    , m_form(std::move(form))
    , m_services(std::move(services))
    , m_alerts(m_services.alerts)
    , m_byMail(byMail)
{
    setObjectName(u"createTicketSheet"_s);
    setWindowTitle(u"Create Support Ticket"_s);
    setWindowModality(Qt::WindowModal);
    setFixedSize(640, 740);
    setStyleSheet(u"QDialog#createTicketSheet { background: %1; }"_s.arg(colorName(CorvaneTheme::Background::app())));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(makeHeader());
    m_pages = new QStackedWidget(this);
    // The order of these two calls fixes the page numbers: showsConfirmation() and refresh() both
    // count on the confirmation being index 1.
    m_pages->addWidget(makeForm());
    m_pages->addWidget(makeConfirmation());
    column->addWidget(m_pages, 1);

    // Queued, so refresh() runs from the event loop after the code that changed the form has
    // finished, and reads the values as they stand then, even if the signal comes ahead of the
    // change. Several changes in a row queue several refreshes, which does no harm because
    // refresh() only copies state. A call still waiting when the dialog is destroyed is discarded.
    connect(m_form.get(), &support::SupportTicketForm::objectWillChange, this,
        [this] { QMetaObject::invokeMethod(this, &CreateTicketView::refresh, Qt::QueuedConnection); });
    // The alert waits for the user's answer, so it is detached and the form's signal returns at
    // once. The page does not change, and the text stays in the fields for another try.
    connect(m_form.get(), &support::SupportTicketForm::failed, this,
        [this](const QString& message) { detach(showFailure(m_alerts, message), u"Ticket failure alert"_s); });
    // Called directly for the first state, as the form may not signal before the user types. It
    // has to come after both pages are built, since it uses widgets of each.
    refresh();
}

CreateTicketView::~CreateTicketView() = default;

QWidget* CreateTicketView::makeHeader()
{
    auto* header = new QWidget(this);
    header->setObjectName(u"ticketHeader"_s);
    // The object name in the selector keeps the background on the header alone; without it the
    // rule would reach the labels and the button inside too.
    header->setStyleSheet(
        u"QWidget#ticketHeader { background: %1; }"_s.arg(colorName(CorvaneTheme::Background::card())));
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(16, 16, 16, 16);
    row->setSpacing(12);
    auto* tile = new QLabel(header);
    tile->setFixedSize(44, 44);
    tile->setAlignment(Qt::AlignCenter);
    // Drawn for the pixel ratio and the light or dark theme in force while the dialog is built; it
    // is not drawn again later.
    tile->setPixmap(
        symbolPixmap(u"envelope"_s, CorvaneTheme::Primary::p500().resolve(dark()), 18, devicePixelRatioF()));
    tile->setStyleSheet(u"background: %1; border-radius: 10px;"_s.arg(colorName(CorvaneTheme::Primary::subtle())));
    row->addWidget(tile);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    titles->addWidget(new CorvaneText(
        u"Create Support Ticket"_s, TextStyleType::semiBold, 17, CorvaneTheme::Text::primary(), 1.0, header));
    titles->addWidget(new CorvaneText(u"Our team usually responds within 24 hours."_s, TextStyleType::regularText, 12,
        CorvaneTheme::Text::tertiary(), 1.0, header));
    row->addLayout(titles);
    row->addStretch(1);
    auto* close = new QPushButton(header);
    close->setObjectName(u"ticketClose"_s);
    close->setAccessibleName(u"Close"_s);
    close->setFlat(true);
    close->setCursor(Qt::PointingHandCursor);
    close->setIcon(symbolIcon(u"xmark"_s, CorvaneTheme::Text::tertiary().resolve(dark()), 15));
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    row->addWidget(close);
    return header;
}

// The fields sit in a scroll area, while the mail outcome and the footer are added below it and so
// stay in view. Text flows one way: each field starts with the form's value and then writes every
// edit back to it. refresh() never sets a field's text, so it cannot move the cursor, but a later
// change of the form's text from elsewhere would not show here either.
QWidget* CreateTicketView::makeForm()
{
    auto* page = new QWidget(this);
    auto* pageColumn = new QVBoxLayout(page);
    pageColumn->setContentsMargins(0, 0, 0, 0);
    pageColumn->setSpacing(0);
    auto* scroll = new QScrollArea(page);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget(scroll);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(20);

    // Both texts are put in by one arg() call, so a "%2" inside the first would not be mistaken
    // for the place of the second.
    m_mailNote = new QLabel(
        u"%1 The ticket goes as an e-mail to %2 from your mail program, with what you write "
        "here and the system information filled in."_s.arg(support::noSupportServiceText, m_services.supportAddress),
        content);
    m_mailNote->setObjectName(u"ticketMailNote"_s);
    m_mailNote->setWordWrap(true);
    m_mailNote->setFont(corvaneFont(TextStyleType::regularText, 12));
    m_mailNote->setStyleSheet(
        u"QLabel#ticketMailNote { color: %1; background: %2; border: 1px solid %3; border-radius: 8px; padding: 8px; }"_s
            .arg(colorName(CorvaneTheme::Text::primary()), colorName(CorvaneTheme::Semantic::warningBg()),
                colorName(CorvaneTheme::Semantic::warning())));
    // Decided once: how the ticket goes out does not change while the dialog lives, so refresh()
    // leaves this note alone.
    m_mailNote->setVisible(m_byMail);
    column->addWidget(m_mailNote);

    // Stacks label, control and note with less space between them (8) than between groups (20), so
    // each note reads as part of its field. An empty note adds no caption. The captures by
    // reference are sound because the lambda is called only within this method.
    auto group = [&](const QString& label, bool required, QWidget* control, const QString& note) {
        auto* box = new QVBoxLayout;
        box->setSpacing(8);
        box->addWidget(fieldLabel(label, required, content));
        box->addWidget(control);
        if (!note.isEmpty()) {
            box->addWidget(caption(note, content));
        }
        column->addLayout(box);
    };
    m_email = new QLineEdit(m_form->email.get(), content);
    m_email->setObjectName(u"ticketEmail"_s);
    m_email->setPlaceholderText(u"you@example.com"_s);
    m_email->setStyleSheet(fieldStyle());
    // textEdited reports the user's edits only, not text set by the program, so filling the field
    // from code would not write to the form.
    connect(m_email, &QLineEdit::textEdited, this, [this](const QString& text) { m_form->email.set(text); });
    group(u"Email address"_s, true, m_email, u"We'll send updates and follow-ups to this address."_s);
    m_subject = new QLineEdit(m_form->subject.get(), content);
    m_subject->setObjectName(u"ticketSubject"_s);
    m_subject->setPlaceholderText(u"Brief description of your issue"_s);
    m_subject->setStyleSheet(fieldStyle());
    connect(m_subject, &QLineEdit::textEdited, this, [this](const QString& text) { m_form->subject.set(text); });
    group(u"Subject"_s, true, m_subject, QString());
    m_body = new QPlainTextEdit(m_form->body.get(), content);
    // Tab moves on to the next control instead of putting a tab character into the description, so
    // the form can be walked through by keyboard.
    m_body->setTabChangesFocus(true);
    m_body->setObjectName(u"ticketDescription"_s);
    m_body->setPlaceholderText(u"Please describe your issue in detail..."_s);
    m_body->setMinimumHeight(120);
    // The type selector keeps the border and padding on the box itself and off its inner widgets,
    // such as the scroll bars.
    m_body->setStyleSheet(u"QPlainTextEdit { %1 }"_s.arg(fieldStyle()));
    // This signal carries no text, so the whole description is read again on each change. Unlike
    // textEdited it also fires for changes made by the program.
    connect(m_body, &QPlainTextEdit::textChanged, this, [this] { m_form->body.set(m_body->toPlainText()); });
    group(u"Description"_s, true, m_body,
        u"Include steps to reproduce if possible — this helps us resolve issues faster."_s);

    auto* card = new QFrame(content);
    card->setObjectName(u"systemInfoCard"_s);
    card->setStyleSheet(u"QFrame#systemInfoCard { background: %1; border: 1px solid %2; border-radius: 10px; }"_s.arg(
        colorName(CorvaneTheme::Background::subtle()), colorName(CorvaneTheme::border())));
    auto* cardColumn = new QVBoxLayout(card);
    cardColumn->setContentsMargins(0, 0, 0, 0);
    m_infoToggle = new QPushButton(u"System Information  ·  Auto-attached"_s, card);
    m_infoToggle->setObjectName(u"systemInfoToggle"_s);
    m_infoToggle->setFlat(true);
    m_infoToggle->setCursor(Qt::PointingHandCursor);
    m_infoToggle->setCheckable(true);
    m_infoToggle->setIcon(symbolIcon(u"checkmark"_s, CorvaneTheme::Semantic::success().resolve(dark()), 12));
    m_infoToggle->setStyleSheet(u"QPushButton { text-align: left; padding: 12px; border: none; color: %1; }"_s.arg(
        colorName(CorvaneTheme::Text::primary())));
    cardColumn->addWidget(m_infoToggle);
    m_infoRows = new QWidget(card);
    auto* rows = new QFormLayout(m_infoRows);
    rows->setContentsMargins(12, 12, 12, 12);
    rows->setVerticalSpacing(6);
    // Read once while the page is built; the rows keep these values for as long as the dialog is
    // open.
    const support::SupportSystemFacts facts = m_form->facts();
    const QList<std::pair<QString, QString>> values { { u"App Version"_s, m_form->context().appVersion },
        { u"Platform"_s, platformDisplay(facts.platform) }, { u"AI Engine"_s, facts.aiEngine },
        { u"Anonymous ID"_s, facts.anonymousId }, { u"OS Version"_s, facts.osVersion },
        { u"Hardware"_s, facts.hardware }, { u"Current Pane"_s, m_form->context().currentPane } };
    for (const auto& [name, value] : values) {
        auto* label
            = new CorvaneText(name, TextStyleType::mediumText, 11, CorvaneTheme::Text::tertiary(), 1.0, m_infoRows);
        label->setFixedWidth(140);
        auto* shown
            = new CorvaneText(value, TextStyleType::regularText, 11, CorvaneTheme::Text::primary(), 1.0, m_infoRows);
        // Lets the user mark and copy a value, such as the anonymous ID.
        shown->setTextInteractionFlags(Qt::TextSelectableByMouse);
        shown->setWordWrap(true);
        rows->addRow(label, shown);
    }
    // Hidden to match the toggle, which starts unchecked. The toggle signals only a change, so if
    // the two started out of step, they would stay reversed.
    m_infoRows->setVisible(false);
    cardColumn->addWidget(m_infoRows);
    connect(m_infoToggle, &QPushButton::toggled, m_infoRows, &QWidget::setVisible);
    group(u"System Information"_s, false, card,
        u"System info is automatically collected and attached. Expand to review before sending."_s);

    // Whether this note shows is left to refresh(), which ties it to the form having a thread.
    m_privacy = new QLabel(u"Only your Support Chat conversation will be included with this ticket — your other chats "
                           "and Brains are never attached."_s,
        content);
    m_privacy->setObjectName(u"ticketPrivacyNote"_s);
    m_privacy->setWordWrap(true);
    m_privacy->setFont(corvaneFont(TextStyleType::regularText, 11));
    m_privacy->setStyleSheet(
        u"QLabel#ticketPrivacyNote { color: %1; background: %2; border-radius: 6px; padding: 8px; }"_s.arg(
            colorName(CorvaneTheme::Text::secondary()), colorName(CorvaneTheme::Primary::subtle())));
    column->addWidget(m_privacy);
    column->addStretch(1);
    scroll->setWidget(content);
    pageColumn->addWidget(scroll, 1);
    // Beside the button it answers, above the footer, where the scrolled form cannot hide it.
    m_mailOutcome = new QLabel(page);
    // sendByMail() passes this label along with the draft; until then it stays hidden and takes no
    // room in the column.
    m_mailOutcome->setObjectName(u"ticketMailOutcome"_s);
    m_mailOutcome->setWordWrap(true);
    m_mailOutcome->setFont(corvaneFont(TextStyleType::semiBold, 12));
    m_mailOutcome->setStyleSheet(
        u"QLabel#ticketMailOutcome { color: %1; background: %2; border: 1px solid %3; border-radius: 8px; "
        "padding: 8px; margin: 8px 16px 0px 16px; }"_s.arg(colorName(CorvaneTheme::Text::primary()),
            colorName(CorvaneTheme::Semantic::warningBg()), colorName(CorvaneTheme::Semantic::warning())));
    m_mailOutcome->hide();
    pageColumn->addWidget(m_mailOutcome);

    auto* footer = new QWidget(page);
    auto* footerRow = new QHBoxLayout(footer);
    footerRow->setContentsMargins(16, 12, 16, 12);
    footerRow->setSpacing(12);
    auto* consent = caption(
        u"By submitting, you agree to our support team using this information to investigate your issue."_s, footer);
    // The cap makes the sentence wrap, leaving the rest of the 640-wide footer to the two buttons.
    consent->setMaximumWidth(260);
    footerRow->addWidget(consent);
    footerRow->addStretch(1);
    m_cancel = new QPushButton(u"Cancel"_s, footer);
    m_cancel->setObjectName(u"ticketCancel"_s);
    m_cancel->setCursor(Qt::PointingHandCursor);
    m_cancel->setStyleSheet(
        u"QPushButton { color: %1; border: 1px solid %2; border-radius: 8px; padding: 9px 18px; }"_s.arg(
            colorName(CorvaneTheme::Text::secondary()), colorName(CorvaneTheme::border())));
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    footerRow->addWidget(m_cancel);
    m_submit = new QPushButton(u"Submit ticket"_s, footer);
    m_submit->setObjectName(u"ticketSubmit"_s);
    m_submit->setCursor(Qt::PointingHandCursor);
    m_submit->setIcon(symbolIcon(u"paperplane"_s, Qt::white, 12));
    // On a button, right-to-left layout only swaps the icon and the text, so the paper plane comes
    // after the words.
    m_submit->setLayoutDirection(Qt::RightToLeft);
    // The disabled fill is the normal colour at half opacity. Its name has to be in the HexArgb
    // form, because the default "#RRGGBB" form would drop the alpha and the button would look the
    // same in both states.
    m_submit->setStyleSheet(
        u"QPushButton { color: white; background: %1; border: none; border-radius: 8px; padding: 9px 18px; }"
        "QPushButton:disabled { background: %2; }"_s.arg(colorName(CorvaneTheme::Primary::p500()),
            withOpacity(CorvaneTheme::Primary::p500().resolve(dark()), 0.5).name(QColor::HexArgb)));
    connect(m_submit, &QPushButton::clicked, this, [this] {
        if (m_byMail) {
            sendByMail();
        } else {
            m_form->submit();
        }
    });
    footerRow->addWidget(m_submit);
    pageColumn->addWidget(footer);

    // Ctrl+Escape cancels and Ctrl+Return submits, each only while its button takes clicks.
    auto* cancelKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Escape), page);
    // The shortcut belongs to the form page and not to the dialog, so it falls silent once the
    // confirmation page has taken the form's place. Going through click() gives the key the same
    // path as the mouse.
    connect(cancelKey, &QShortcut::activated, this, [this] {
        if (m_cancel->isEnabled() && m_cancel->isVisible()) {
            m_cancel->click();
        }
    });
    // Belongs to the dialog because it serves both pages: it submits on the form and presses Done
    // on the confirmation. `m_done` does not exist yet at this point; the handler reads it only
    // when the key is pressed, after makeConfirmation() has set it.
    auto* submitKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Return), this);
    connect(submitKey, &QShortcut::activated, this, [this] {
        if (showsConfirmation()) {
            m_done->click();
        } else if (m_submit->isEnabled()) {
            m_submit->click();
        }
    });
    return page;
}

// Builds the page with its two changing labels empty; refresh() fills in the address and the
// reference once the form reports success.
QWidget* CreateTicketView::makeConfirmation()
{
    auto* page = new QWidget(this);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(40, 40, 40, 40);
    column->setSpacing(16);
    column->addStretch(1);
    auto* mark = new QLabel(page);
    mark->setAlignment(Qt::AlignCenter);
    mark->setPixmap(symbolPixmap(
        u"checkmark.circle.fill"_s, CorvaneTheme::Semantic::success().resolve(dark()), 52, devicePixelRatioF()));
    column->addWidget(mark);
    auto* title
        = new CorvaneText(u"Ticket submitted"_s, TextStyleType::semiBold, 19, CorvaneTheme::Text::primary(), 1.0, page);
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title);
    m_confirmation = new QLabel(page);
    m_confirmation->setObjectName(u"ticketConfirmation"_s);
    m_confirmation->setTextFormat(Qt::RichText);
    m_confirmation->setWordWrap(true);
    m_confirmation->setAlignment(Qt::AlignCenter);
    // refresh() works out the label's height from its current width, so the width must be fixed
    // beforehand. Otherwise the height would be reckoned for whatever width the label had before
    // its page was laid out.
    m_confirmation->setFixedWidth(380);
    m_confirmation->setStyleSheet(u"color: %1;"_s.arg(colorName(CorvaneTheme::Text::secondary())));
    m_confirmation->setFont(corvaneFont(TextStyleType::regularText, 13));
    column->addWidget(m_confirmation, 0, Qt::AlignHCenter);
    m_reference = new QLabel(page);
    m_reference->setObjectName(u"ticketReference"_s);
    // Plain text, so a ticket id is shown character for character and never read as markup, unlike
    // the confirmation above it, which needs rich text for the bold address.
    m_reference->setTextFormat(Qt::PlainText);
    m_reference->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_reference->setStyleSheet(
        u"QLabel#ticketReference { color: %1; background: %2; border-radius: 14px; padding: 7px 12px; }"_s.arg(
            colorName(CorvaneTheme::Text::tertiary()), colorName(CorvaneTheme::Background::subtle())));
    column->addWidget(m_reference, 0, Qt::AlignHCenter);
    m_done = new QPushButton(u"Done"_s, page);
    m_done->setObjectName(u"ticketDone"_s);
    m_done->setCursor(Qt::PointingHandCursor);
    m_done->setStyleSheet(
        u"QPushButton { color: white; background: %1; border: none; border-radius: 8px; padding: 9px 28px; }"_s.arg(
            colorName(CorvaneTheme::Primary::p500())));
    connect(m_done, &QPushButton::clicked, this, &QDialog::accept);
    column->addWidget(m_done, 0, Qt::AlignHCenter);
    column->addStretch(1);
    return page;
}

// Closes the dialog only when the helper reports that the draft was handed over; otherwise the
// dialog stays open with the user's text intact. An accepted dialog can therefore mean a mail
// draft as well as a submitted ticket.
void CreateTicketView::sendByMail()
{
    // The button follows the form through a queued refresh() and can lag behind the latest edit,
    // so validity is asked of the form itself once more.
    if (!m_form->isValid()) {
        return;
    }
    const QUrl mail = m_form->mailDraft(m_services.supportAddress);
    if (SupportServiceNotice::openOrCopyMail(
            m_services, mail, m_form->mailDraftText(m_services.supportAddress), m_mailOutcome)) {
        // The mail program has the ticket; the user sends it from there.
        accept();
    }
}

bool CreateTicketView::showsConfirmation() const
{
    return m_pages->currentIndex() == 1;
}

// Copies the form's state into the widgets and changes nothing in the form, so it can run at any
// time and as often as needed. It must not write to the form's fields, or each run could queue the
// next.
void CreateTicketView::refresh()
{
    const bool submitting = m_form->isSubmitting.get();
    // The fields are locked while a request runs so that the text on screen stays the text that
    // was submitted. Cancel is locked with them, which also turns off its keyboard shortcut.
    for (QWidget* field : std::initializer_list<QWidget*> { m_email, m_subject, m_body, m_cancel }) {
        field->setEnabled(!submitting);
    }
    m_submit->setEnabled(!submitting && m_form->isValid());
    // A running submission comes first, then the mail wording: idle gives "Write E-mail" or
    // "Submit ticket" by mode, and submitting gives "Submitting…" in both.
    m_submit->setText(submitting ? u"Submitting…"_s : m_byMail ? u"Write E-mail"_s : u"Submit ticket"_s);
    m_privacy->setVisible(m_form->hasThread());
    // Leads one way only: no branch returns to the form page, so a finished ticket cannot be
    // edited and sent again from this dialog. Within the block the text is set before the height,
    // which is measured from that text.
    if (m_form->showSuccess.get()) {
        m_pages->setCurrentIndex(1);
        // The address is the user's own text: escaped, then set in bold.
        m_confirmation->setText(
            u"Our team usually responds within 24 hours. We'll reach out to <b>%1</b> with an update."_s.arg(
                m_form->email.get().toHtmlEscaped()));
        // Centred in its column, the label gets the height of its hint, not of its wrapped lines.
        m_confirmation->setFixedHeight(m_confirmation->heightForWidth(m_confirmation->width()));
        m_reference->setText(u"Reference: "_s + m_form->ticketId.get());
        // With no id the line is hidden, as it would otherwise read "Reference: " with nothing
        // after it.
        m_reference->setVisible(!m_form->ticketId.get().isEmpty());
    }
}

} // namespace corvane::ui

#include "moc_CreateTicketView.cpp"
