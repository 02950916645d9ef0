#include "ui/kit/ShortcutGlassButtonLumeno.h"

#include "ui/kit/CorvaneText.h"
#include "ui/kit/KitPainting.h"
#include "ui/theme/IconTable.h"

#include <QGraphicsDropShadowEffect>

namespace corvane::ui {

QStringList shortcutModifierIcons(const std::optional<RecordedShortcut>& shortcut)
{
    if (!shortcut) {
        return { QStringLiteral("control") };
    }
    // The design's Control, Option, Shift and Command are Meta, Alt, Shift and Ctrl here.
    const std::pair<Qt::KeyboardModifier, const char*> order[] = { { Qt::MetaModifier, "control" },
        { Qt::AltModifier, "option" }, { Qt::ShiftModifier, "shift" }, { Qt::ControlModifier, "command" } };
    QStringList icons;
    for (const auto& [flag, name] : order) {
        if (shortcut->modifiers.testFlag(flag)) {
            icons << QLatin1String(name);
        }
    }
    return icons;
}

QString shortcutKeyText(const std::optional<RecordedShortcut>& shortcut)
{
    if (!shortcut) {
        return QStringLiteral("Space");
    }
    const std::pair<Qt::Key, char16_t> named[]
        = { { Qt::Key_Return, u'\u21A9' }, { Qt::Key_Backspace, u'\u232B' }, { Qt::Key_Escape, u'\u238B' },
              { Qt::Key_Tab, u'\u21E5' }, { Qt::Key_Up, u'\u2191' }, { Qt::Key_Down, u'\u2193' },
              { Qt::Key_Left, u'\u2190' }, { Qt::Key_Right, u'\u2192' }, { Qt::Key_Home, u'\u2196' },
              { Qt::Key_End, u'\u2198' }, { Qt::Key_PageUp, u'\u21DE' }, { Qt::Key_PageDown, u'\u21DF' } };
    if (shortcut->key == Qt::Key_Space) {
        return QStringLiteral("Space");
    }
    for (const auto& [key, glyph] : named) {
        if (shortcut->key == key) {
            return QString(QChar(glyph));
        }
    }
    QString text = shortcut->displayText;
    for (const char16_t glyph : { u'\u2303', u'\u2325', u'\u21E7', u'\u2318' }) {
        text.remove(QChar(glyph));
    }
    return text.isEmpty() ? QStringLiteral("?") : text.toUpper();
}

ShortcutGlassButtonLumeno::ShortcutGlassButtonLumeno(const QString& title, std::optional<QStringList> shortcutIcons,
    std::optional<QString> shortcutText, QWidget* parent)
    : HoverButton(parent)
    , m_icons(std::move(shortcutIcons))
    , m_text(std::move(shortcutText))
{
    setText(title);
    setFont(corvaneFont(TextStyleType::mediumText, 13));
    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setColor(QColor(0, 0, 0, 15));
    shadow->setBlurRadius(10);
    shadow->setOffset(0, 6);
    setGraphicsEffect(shadow);
}

int ShortcutGlassButtonLumeno::shortcutWidth() const
{
    if (!showsShortcut()) {
        return 0;
    }
    int width = int(m_icons.value_or(QStringList()).size()) * (12 + 2);
    if (m_text) {
        width += QFontMetrics(font()).horizontalAdvance(*m_text);
    }
    return width + 8;
}

QSize ShortcutGlassButtonLumeno::sizeHint() const
{
    const QFontMetrics metrics(font());
    return QSize(shortcutWidth() + metrics.horizontalAdvance(text()) + 32, metrics.height() + 20);
}

void ShortcutGlassButtonLumeno::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor purple = CorvaneTheme::Primary::p500().current();
    const qreal hover = isHovered() ? 0.94 : 1.0;
    QLinearGradient gradient(rect().topLeft(), rect().bottomRight());
    gradient.setColorAt(0, withOpacity(purple, 0.10 * hover));
    gradient.setColorAt(1, withOpacity(purple, 0.04 * hover));
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    fillRounded(painter, box, 10, withOpacity(CorvaneTheme::Background::elevated().current(), 0.7));
    fillRounded(painter, box, 10, gradient);
    painter.setPen(QPen(withOpacity(purple, 0.25), 1));
    painter.drawRoundedRect(box, 10, 10);

    const QColor shortcutInk = CorvaneTheme::Text::tertiary().current();
    int x = 16;
    for (const QString& icon : m_icons.value_or(QStringList())) {
        painter.drawPixmap(QPoint(x, (height() - 12) / 2), symbolPixmap(icon, shortcutInk, 12, devicePixelRatioF()));
        x += 12 + 2;
    }
    painter.setFont(font());
    if (m_text) {
        painter.setPen(shortcutInk);
        painter.drawText(QRect(x, 0, width() - x, height()), Qt::AlignVCenter | Qt::AlignLeft, *m_text);
        x += QFontMetrics(font()).horizontalAdvance(*m_text);
    }
    if (showsShortcut()) {
        x += 8;
    }
    painter.setPen(CorvaneTheme::Text::primary().current());
    painter.drawText(QRect(x, 0, width() - x, height()), Qt::AlignVCenter | Qt::AlignLeft, text());
}

} // namespace corvane::ui

#include "moc_ShortcutGlassButtonLumeno.cpp"
