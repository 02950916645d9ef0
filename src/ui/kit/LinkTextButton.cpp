/*
 * Draws a title with an arrow as a link and hands its address to a callback on a click. The
 * address is kept as given and judged only at the click, by the same static check that callers can
 * ask beforehand. Enter and leave events set the hover flag, and the next paint reads it to choose
 * the colour.
 */
#include "ui/kit/LinkTextButton.h"

#include "ui/kit/CorvaneText.h"
#include "ui/theme/NamedColors.h"

#include <QPainter>

namespace corvane::ui {

namespace link_text_detail {
// The outward arrow after the title.
const QString arrow = QStringLiteral(" \u2197");
} // namespace link_text_detail

LinkTextButton::LinkTextButton(
    QString url, const QString& title, std::function<bool(const QUrl&)> open, QWidget* parent)
    : QAbstractButton(parent)
    , m_url(std::move(url))
    , m_open(std::move(open))
{
    setText(title);
    setFont(corvaneFont(TextStyleType::lightText, 12));
    setCursor(Qt::PointingHandCursor);
    connect(this, &QAbstractButton::clicked, this, [this] {
        // Calling an empty std::function throws, so a button made without a callback must stop
        // here. The callback's bool result is not used.
        if (const std::optional<QUrl> target = openable(m_url); target && m_open) {
            m_open(*target);
        }
    });
}

std::optional<QUrl> LinkTextButton::openable(const QString& text)
{
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    // Text without a scheme fails here because its scheme is empty, and so does a mail address
    // link.
    if (!url.isValid() || (scheme != u"http" && scheme != u"https") || url.host().isEmpty()) {
        return std::nullopt;
    }
    return url;
}

QSize LinkTextButton::sizeHint() const
{
    const QFontMetrics metrics(font());
    // The arrow is measured with the title because paintEvent draws both as one string. Of the 6
    // extra pixels, 2 are the left inset used there.
    return { metrics.horizontalAdvance(text() + link_text_detail::arrow) + 6, metrics.height() + 4 };
}

void LinkTextButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen((m_hovered ? KitColor::checkMarkColor() : KitColor::webLinkText()).current());
    painter.drawText(rect().adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, text() + link_text_detail::arrow);
}

void LinkTextButton::enterEvent(QEnterEvent* event)
{
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void LinkTextButton::leaveEvent(QEvent* event)
{
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

} // namespace corvane::ui

#include "moc_LinkTextButton.cpp"
