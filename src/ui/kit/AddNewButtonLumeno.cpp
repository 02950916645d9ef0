/*
 * Paints a rounded, filled button with its content laid out from the left: symbol, picture, title,
 * then a hint at the right edge. contentWidth adds up the same icon sizes and gaps that paintEvent
 * steps through, so a change to one must be made in the other. applySelectionStyle stands apart
 * from the button: it restyles a given widget as a list entry through its palette and a style
 * sheet.
 */
#include "ui/kit/AddNewButtonLumeno.h"

#include "ui/kit/CorvaneText.h"
#include "ui/kit/KitPainting.h"
#include "ui/theme/IconTable.h"
#include "ui/theme/NamedColors.h"

#include <QPainter>
#include <QPainterPath>

namespace corvane::ui {

AddNewButtonLumeno::AddNewButtonLumeno(const QString& title, Options options, QWidget* parent)
    : HoverButton(parent)
    , m_options(std::move(options))
{
    setObjectName(QStringLiteral("addNewButton"));
    setText(title);
    setAccessibleName(title);
    setFont(corvaneFont(TextStyleType::regularText, 12));
    setFixedHeight(m_options.height);
    setSizePolicy(m_options.helpText ? QSizePolicy::Expanding : QSizePolicy::Fixed, QSizePolicy::Fixed);
}

AddNewButtonLumeno::AddNewButtonLumeno(const QString& title, QWidget* parent)
    : AddNewButtonLumeno(title, Options(), parent)
{ }

QColor AddNewButtonLumeno::currentBackground() const
{
    // A disabled button keeps its own background even under the pointer.
    return isHovered() && isEnabled() ? CorvaneTheme::Primary::p600().current() : m_options.backgroundColor.current();
}

void AddNewButtonLumeno::setBackgroundColor(AdaptiveColor color)
{
    // Setting the same colour again costs no repaint, so callers can pass it on every state
    // change.
    if (m_options.backgroundColor == color) {
        return;
    }
    m_options.backgroundColor = std::move(color);
    update();
}

int AddNewButtonLumeno::contentWidth() const
{
    const QFontMetrics metrics(font());
    const int spacing = 6;
    // A 60 pixel title with a symbol gives 60 + 14 + 6 = 80; sizeHint adds the 20 pixel margin on
    // both sides and asks for 120.
    int width = metrics.horizontalAdvance(text());
    if (m_options.systemIcon) {
        width += 14 + spacing;
    }
    if (m_options.localIcon) {
        width += 25 + spacing;
    }
    if (m_options.helpText) {
        width += spacing + metrics.horizontalAdvance(*m_options.helpText);
    }
    return width;
}

QSize AddNewButtonLumeno::sizeHint() const
{
    return { contentWidth() + 40, m_options.height };
}

QSize AddNewButtonLumeno::minimumSizeHint() const
{
    return sizeHint();
}

void AddNewButtonLumeno::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), 8, 8);
    painter.setClipPath(shape);
    painter.fillPath(shape, currentBackground());
    QRect inner = rect().adjusted(20, 0, -20, 0);
    // At height 35 the middle is 17, so the symbol covers rows 10 to 23 and the picture rows 5 to
    // 29.
    const int middle = rect().center().y();
    if (m_options.systemIcon) {
        painter.drawPixmap(QRect(inner.left(), middle - 7, 14, 14),
            symbolPixmap(*m_options.systemIcon, Qt::white, 14, devicePixelRatioF()));
        // The left edge moves only past an icon that is drawn, so a missing one leaves no gap.
        inner.setLeft(inner.left() + 14 + 6);
    }
    if (m_options.localIcon) {
        painter.drawPixmap(QRect(inner.left(), middle - 12, 25, 25),
            symbolPixmap(*m_options.localIcon, Qt::white, 25, devicePixelRatioF()));
        inner.setLeft(inner.left() + 25 + 6);
    }
    painter.setFont(font());
    const QColor foreground = m_options.foregroundColor.current();
    painter.setPen(foreground);
    painter.drawText(inner.adjusted(0, 1, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, text());
    if (m_options.helpText) {
        painter.setPen(withOpacity(foreground, 0.5));
        painter.drawText(inner.adjusted(0, 3, 0, 0), Qt::AlignVCenter | Qt::AlignRight, *m_options.helpText);
    }
}

void applySelectionStyle(QWidget* entry, bool isSelected, std::optional<AdaptiveColor> selectedBG)
{
    const QColor text = (isSelected ? AssetColor::activeTextLumeno() : AssetColor::nonActiveTextLumeno()).current();
    const QColor background
        = isSelected ? selectedBG.value_or(AssetColor::selectedBGLumeno()).current() : QColor(Qt::transparent);
    // Starting from the entry's own palette keeps the roles not set here.
    QPalette palette = entry->palette();
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::Text, text);
    entry->setPalette(palette);
    // The style rule below selects by object name, which keeps it off the entry's children; an
    // entry that already has a name keeps it.
    if (entry->objectName().isEmpty()) {
        entry->setObjectName(QStringLiteral("selectableEntry"));
    }
    // A plain QWidget subclass does not paint a style sheet background without this attribute.
    entry->setAttribute(Qt::WA_StyledBackground, true);
    // The ARGB form carries the alpha, so an unselected entry gets #00000000. The colours are
    // fixed as text at this call.
    entry->setStyleSheet(QStringLiteral("#%1 { background: %2; border-radius: 8px; color: %3; }")
                             .arg(entry->objectName(), background.name(QColor::HexArgb), text.name(QColor::HexArgb)));
    entry->setProperty("selectedEntry", isSelected);
}

} // namespace corvane::ui

#include "moc_AddNewButtonLumeno.cpp"
