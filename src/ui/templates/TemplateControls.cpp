/*
 * Paints the look of the template forms' small controls by hand. A field gets its rounded box from
 * an event filter that draws beneath the line edit's own text, and an option button draws its
 * outline from two numbers, its own position and the row's active one. Colours are looked up at
 * each paint, so a new look needs only a repaint.
 */
#include "ui/templates/TemplateControls.h"

#include "ui/kit/CorvaneText.h"
#include "ui/theme/NamedColors.h"

#include <QEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>

namespace corvane::ui {

namespace template_controls_detail {

// Draws the field's box under the text on every paint, in the look in force at that moment.
class FieldBox : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            auto* field = static_cast<QWidget*>(watched);
            // The painter lives only inside this block: it must end before the line edit opens its
            // own on the same widget.
            QPainter painter(field);
            painter.setRenderHint(QPainter::Antialiasing);
            QPainterPath box;
            box.addRoundedRect(QRectF(field->rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
            painter.fillPath(box, withOpacity(KitColor::background(), 0.5));
            const std::optional<AdaptiveColor> border = namedColor(u"textFeildBorderColor");
            painter.setPen(QPen(withOpacity(border ? border->current() : KitColor::gray().current(), 0.6), 1));
            painter.drawPath(box);
        }
        // False lets the paint event go on to the line edit, which then draws its text over the
        // box.
        return false;
    }
};

} // namespace template_controls_detail

// Call it once per field, which owns the filter: a second box over the first would raise the fill
// from 0.5 to 0.75 strength. Frame and base colour are cleared because the field paints after the
// box and would cover it.
void applyTemplateFieldStyle(QLineEdit* field)
{
    field->setFrame(false);
    field->setTextMargins(8, 8, 8, 8);
    QPalette palette = field->palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    field->setPalette(palette);
    field->installEventFilter(new template_controls_detail::FieldBox(field));
}

CorvaneText* templateLabel(const QString& text, QWidget* parent, int size)
{
    return new CorvaneText(text, TextStyleType::regularText, size, KitColor::primary4(), 1.0, parent);
}

OptionButton::OptionButton(const QString& title, int position, QWidget* parent)
    : QAbstractButton(parent)
    , m_position(position)
{
    setText(title);
    setFont(corvaneFont(TextStyleType::regularText, 13));
    setCursor(Qt::PointingHandCursor);
}

// A click does not mark the button by itself; the owner must pass the new number to every button
// of the row, or the old mark stays.
void OptionButton::setActivePosition(int active)
{
    m_active = active;
    update();
}

QSize OptionButton::sizeHint() const
{
    // A label of 90 by 16 gives 90 + 30 + 2 = 122 wide and 16 + 10 + 2 = 28 high.
    const QSize label = fontMetrics().size(Qt::TextSingleLine, text());
    return { label.width() + 2 * 15 + 2, label.height() + 2 * 5 + 2 };
}

void OptionButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath outline;
    outline.addRoundedRect(QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5), 6, 6);
    painter.setPen(
        QPen(isMarked() ? KitColor::secondary().current() : withOpacity(KitColor::primary3().current(), 0.2), 1));
    painter.drawPath(outline);
    // Replaces the outline's pen, or the title would be drawn in the marked or faint outline
    // colour.
    painter.setPen(KitColor::primary4().current());
    painter.drawText(rect(), Qt::AlignCenter, text());
}

} // namespace corvane::ui

#include "moc_TemplateControls.cpp"
