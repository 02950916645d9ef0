/*
 * Draws the pieces of a support conversation: clickable question cards, bouncing dots and message
 * rows. A row picks its layout from the message: the user's text becomes a plain label in a
 * bubble, while a reply gets an avatar and a text view that turns Markdown into document content
 * and reports its height for the width a layout offers. Link clicks go to the caller's opener, and
 * card and ticket clicks leave as signals. Cards and dots resolve their colours at each paint, and
 * reply text does so again when the palette changes.
 */
#include "ui/support/SupportRows.h"

#include "text/MarkdownRenderer.h"
#include "ui/kit/AttributedTextDocument.h"
#include "ui/kit/CorvaneText.h"
#include "ui/support/SupportMarkdown.h"
#include "ui/support/SupportStyle.h"
#include "ui/theme/CorvaneTheme.h"
#include "ui/theme/IconTable.h"

#include <QEnterEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QTextDocument>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <cmath>

using namespace Qt::StringLiterals;

namespace corvane::ui {

using support_style::colorName;
using support_style::dark;

namespace {
// Splits a colour into the 8-bit channels the Markdown style takes, alpha included.
TextColor markdownColor(const QColor& color)
{
    return { quint8(color.red()), quint8(color.green()), quint8(color.blue()), quint8(color.alpha()) };
}
} // namespace

FAQCardView::FAQCardView(support::SupportFAQItem item, QWidget* parent)
    : QFrame(parent)
    , m_item(std::move(item))
{
    setObjectName(u"faqCard"_s);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(8);
    // Both labels read m_item, because the parameter was already moved from in the initialiser
    // list.
    auto* title = new CorvaneText(m_item.title, TextStyleType::semiBold, 14, CorvaneTheme::Text::primary(), 1.0, this);
    title->setWordWrap(true);
    auto* caption
        = new CorvaneText(m_item.subtitle, TextStyleType::regularText, 12, CorvaneTheme::Text::tertiary(), 1.0, this);
    caption->setWordWrap(true);
    column->addWidget(title);
    column->addWidget(caption);
    // The stretch takes spare height, so the text stays at the top when the card is taller than
    // its content.
    column->addStretch(1);
    setMinimumHeight(128);
    setAccessibleName(m_item.title);
}

void FAQCardView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool isDark = dark();
    painter.setPen(
        QPen(m_hovered ? CorvaneTheme::Primary::p400().resolve(isDark) : CorvaneTheme::border().resolve(isDark), 1));
    painter.setBrush(
        m_hovered ? CorvaneTheme::Primary::subtle().resolve(isDark) : CorvaneTheme::Background::card().resolve(isDark));
    // Insetting by half the 1-pixel pen keeps the whole outline inside the widget; on the very
    // edge its outer half would be clipped.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
}

void FAQCardView::enterEvent(QEnterEvent* event)
{
    m_hovered = true;
    update();
    QFrame::enterEvent(event);
}

void FAQCardView::leaveEvent(QEvent* event)
{
    m_hovered = false;
    update();
    QFrame::leaveEvent(event);
}

// A click counts on release and only with the pointer still over the card, so dragging off before
// letting go cancels it.
void FAQCardView::mouseReleaseEvent(QMouseEvent* event)
{
    QFrame::mouseReleaseEvent(event);
    if (rect().contains(event->position().toPoint())) {
        Q_EMIT clicked();
    }
}

TypingIndicatorView::TypingIndicatorView(QWidget* parent)
    : QWidget(parent)
    , m_clock(new QVariantAnimation(this))
{
    setObjectName(u"typingIndicator"_s);
    // One rise or fall lasts 0.4 s; the three dots start 0.4 s apart, so one cycle of the whole
    // row is 1.6 s (a dot is up, down, then waits while the others move).
    m_clock->setStartValue(0.0);
    // The value is a phase from 0 to 1 over one loop; dotOffset() turns it back into seconds by
    // multiplying by 1.6, so that factor and the duration must change together.
    m_clock->setEndValue(1.0);
    m_clock->setDuration(1600);
    m_clock->setLoopCount(-1);
    connect(m_clock, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_phase = value.toDouble();
        update();
    });
    setFixedSize(sizeHint());
}

QSize TypingIndicatorView::sizeHint() const
{
    // Three 8-pixel dots and two 6-pixel gaps make 36 across; a dot plus 6 pixels of travel makes
    // 14 high.
    return QSize(3 * 8 + 2 * 6, 8 + 6);
}

// Returns how far a dot is raised, from 0 to 6 pixels. Adding 1.6 keeps the input of fmod
// positive, as its result would otherwise take a negative sign: index 2 at phase 0 gives 0.8. The
// cosine makes each bounce start and end gently. At phase 0.25, index 0 gives fmod(2.0, 0.8) =
// 0.4, so local is 0.5, eased is 1 and the dot is at its top, while index 1 gives fmod(1.6, 0.8) =
// 0 and rests.
qreal TypingIndicatorView::dotOffset(int index) const
{
    // Each dot eases up over 0.4 s and down over the next 0.4 s, starting 0.4 s after the one before.
    const qreal local = std::fmod(m_phase * 1.6 - index * 0.4 + 1.6, 0.8) / 0.8;
    const qreal eased = 0.5 - 0.5 * std::cos(local * 2 * M_PI);
    return 6.0 * eased;
}

void TypingIndicatorView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(CorvaneTheme::Primary::p400().resolve(dark()));
    for (int i = 0; i < 3; ++i) {
        // The step of 14 is a dot plus its gap. The top edge moves from 6 at rest to 0 when fully
        // raised, which stays inside the fixed height.
        painter.drawEllipse(QRectF(i * 14, 6 - dotOffset(i), 8, 8));
    }
}

// The clock runs only between show and hide, so a hidden indicator asks for no repaints, and each
// showing starts the bounce from the beginning.
void TypingIndicatorView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_clock->start();
}

void TypingIndicatorView::hideEvent(QHideEvent* event)
{
    m_clock->stop();
    QWidget::hideEvent(event);
}

// With scroll bars off, and no frame or document margin, the widget needs the document's full
// height or text is cut off. render() comes last because it fills the document set up here.
SupportReplyText::SupportReplyText(const QString& markdown, UrlOpener opener, QWidget* parent, Theme theme)
    : QTextBrowser(parent)
    , m_markdown(markdown)
    , m_opener(std::move(opener))
    , m_theme(theme)
{
    setObjectName(u"supportReply"_s);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The browser must not follow links itself, or a click would try to replace the reply with the
    // link's target. anchorClicked still arrives and is passed to the opener; with an empty opener
    // a click does nothing.
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setTextInteractionFlags(Qt::TextBrowserInteraction);
    // The layout asks the text for its height at the width it gives; the view never resizes itself
    // (doing so from a resize would fight the scroll bar of the conversation around it).
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    viewport()->setAutoFillBackground(false);
    setStyleSheet(u"QTextBrowser#supportReply { background: transparent; }"_s);
    document()->setDocumentMargin(0);
    connect(this, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
        if (m_opener) {
            openWebAddress(url.toString(), m_opener);
        }
    });
    render();
}

// Rebuilds the whole document from the kept Markdown, so it can be repeated whenever colours
// change. With a theme function, its style sheet for the current appearance is applied through
// HTML; without one, the text is rendered with the body and link colours set here. Both paths end
// in updateGeometry(), since new content can need another height.
void SupportReplyText::render()
{
    if (m_theme) {
        setSupportMarkdown(*document(), m_markdown, m_theme(dark()));
        updateGeometry();
        return;
    }
    MarkdownStyle style;
    style.bodyFamily = corvaneFont(TextStyleType::regularText, 14).family();
    style.bodySize = 14;
    const bool isDark = dark();
    style.color = markdownColor(CorvaneTheme::Text::primary().resolve(isDark));
    style.linkColor = markdownColor(CorvaneTheme::Text::link().resolve(isDark));
    setAttributedText(*document(), renderMarkdown(m_markdown, style));
    updateGeometry();
}

QVariant SupportReplyText::loadResource(int, const QUrl&)
{
    // A reply never reads files or the network, whatever its text names.
    return {};
}

int SupportReplyText::heightForWidth(int width) const
{
    // Measuring on a clone leaves the shown document's layout alone while a parent layout tries
    // out widths. Rounding up, for example 40.2 to 41, keeps the last line from being clipped.
    std::unique_ptr<QTextDocument> copy(document()->clone());
    copy->setTextWidth(width);
    return int(std::ceil(copy->size().height()));
}

QSize SupportReplyText::sizeHint() const
{
    // The preferred width is at least 200, but the height is measured at the width the widget
    // already has, if it has one.
    const int width = qMax(200, int(std::ceil(document()->idealWidth())));
    return QSize(width, heightForWidth(this->width() > 0 ? this->width() : width));
}

QSize SupportReplyText::minimumSizeHint() const
{
    return QSize(100, heightForWidth(width() > 0 ? width() : 200));
}

void SupportReplyText::changeEvent(QEvent* event)
{
    QTextBrowser::changeEvent(event);
    // Colours are baked into the document's content, so a new palette shows only after another
    // render.
    if (event->type() == QEvent::PaletteChange) {
        render();
    }
}

// The radius of 14 is half the fixed side of 28, which makes the badge a circle. Its colours are
// resolved once, on creation.
QWidget* makeSupportAvatar(QWidget* parent)
{
    auto* avatar = new QLabel(u"AI"_s, parent);
    avatar->setObjectName(u"supportAvatar"_s);
    avatar->setFixedSize(28, 28);
    avatar->setAlignment(Qt::AlignCenter);
    avatar->setFont(corvaneFont(TextStyleType::semiBold, 10));
    const bool isDark = dark();
    avatar->setStyleSheet(u"QLabel#supportAvatar { color: %1; background: %2; border-radius: 14px; }"_s.arg(
        CorvaneTheme::Primary::p500().resolve(isDark).name(),
        CorvaneTheme::Primary::subtle().resolve(isDark).name(QColor::HexArgb)));
    return avatar;
}

SupportMessageRow::SupportMessageRow(
    const support::SupportMessage& message, bool isLatestAssistant, UrlOpener opener, QWidget* parent)
    : QWidget(parent)
    , m_id(message.id)
{
    setObjectName(message.isUser ? u"supportUserRow"_s : u"supportReplyRow"_s);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    const bool isDark = dark();
    if (message.isUser) {
        // The fixed gap keeps a long message off the left edge, and the stretch pushes a short one
        // to the right.
        row->addSpacing(60);
        row->addStretch(1);
        m_bubble = new QLabel(message.content, this);
        m_bubble->setObjectName(u"supportBubble"_s);
        // Plain text shows typed tags or Markdown signs literally instead of formatting them.
        m_bubble->setTextFormat(Qt::PlainText);
        m_bubble->setWordWrap(true);
        m_bubble->setTextInteractionFlags(Qt::TextSelectableByMouse);
        m_bubble->setFont(corvaneFont(TextStyleType::regularText, 14));
        m_bubble->setStyleSheet(
            u"QLabel#supportBubble { color: white; background: %1; border-radius: 14px; padding: 12px 16px; }"_s.arg(
                CorvaneTheme::Primary::p500().resolve(isDark).name()));
        row->addWidget(m_bubble, 0, Qt::AlignVCenter);
        return;
    }
    row->setSpacing(12);
    row->addWidget(makeSupportAvatar(this), 0, Qt::AlignTop);
    auto* column = new QVBoxLayout;
    column->setSpacing(12);
    m_reply = new SupportReplyText(message.content, std::move(opener), this);
    column->addWidget(m_reply);
    // The offer is decided once, at construction: a row built as the latest reply keeps its button
    // when another reply follows, unless the owner rebuilds it.
    if (isLatestAssistant) {
        m_ticket = new QPushButton(u"Still need help? Create a ticket"_s, this);
        m_ticket->setObjectName(u"supportTicketOffer"_s);
        m_ticket->setCursor(Qt::PointingHandCursor);
        m_ticket->setFlat(true);
        m_ticket->setFont(corvaneFont(TextStyleType::mediumText, 12));
        m_ticket->setIcon(symbolIcon(u"envelope"_s, CorvaneTheme::Primary::p500().resolve(isDark), 11));
        QColor outline = CorvaneTheme::Primary::p400().resolve(isDark);
        outline.setAlphaF(0.5);
        m_ticket->setStyleSheet(
            u"QPushButton#supportTicketOffer { color: %1; border: 1px solid %2; border-radius: 16px; "
            "padding: 7px 12px; background: transparent; }"_s.arg(
                CorvaneTheme::Primary::p500().resolve(isDark).name(), outline.name(QColor::HexArgb)));
        connect(m_ticket, &QPushButton::clicked, this, &SupportMessageRow::createTicketRequested);
        column->addWidget(m_ticket, 0, Qt::AlignLeft);
    }
    row->addLayout(column, 1);
    // Mirrors the gap of the user's rows, so replies stop short of the right edge.
    row->addSpacing(60);
}

} // namespace corvane::ui

#include "moc_SupportRows.cpp"
