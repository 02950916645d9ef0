/*
 * Provides a wrapping help caption and two one-pixel rules, each fixed in thickness, stretching
 * along its length and filled with a theme colour on every paint.
 */
#include "ui/kit/HelpAndRules.h"

#include "ui/theme/NamedColors.h"

#include <QPainter>

namespace corvane::ui {

CorvaneHelpText::CorvaneHelpText(const QString& text, qreal fontSize, QWidget* parent)
    : CorvaneText(text, TextStyleType::lightText, fontSize, KitColor::webLinkText(), 1.0, parent)
{
    // Lets a long explanation continue on further lines instead of demanding the width of its
    // whole text.
    setWordWrap(true);
}

lineView::lineView(QWidget* parent)
    : QFrame(parent)
{
    setFixedHeight(1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// Fills the whole widget and does not call QFrame's painting, so a frame style set on the rule
// would not show.
void lineView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), KitColor::lineColor().current());
}

HlineView::HlineView(QWidget* parent)
    : QFrame(parent)
{
    // Half a point wide: one device pixel at the usual density.
    setFixedWidth(1);
    // The upright counterpart of lineView: the layout may stretch its height but not its width.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
}

void HlineView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), KitColor::textFeildBorderColor().current());
}

} // namespace corvane::ui

#include "moc_HelpAndRules.cpp"
