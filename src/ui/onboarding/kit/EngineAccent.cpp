/*
 * Supplies the fixed accent and glass colours of the onboarding pages, parsing each hex colour
 * once, on its first use, and handing out copies.
 */
#include "ui/onboarding/kit/EngineAccent.h"

namespace corvane::ui::onboarding::EngineAccent {

QColor indigo()
{
    static const QColor color = colorFromHex(u"6366F1");
    return color;
}

QColor purple()
{
    static const QColor color = colorFromHex(u"A855F7");
    return color;
}

QColor emerald()
{
    static const QColor color = colorFromHex(u"10B981");
    return color;
}

QLinearGradient gradient(const QRectF& rect)
{
    // The end points are in the painter's coordinates, so the rectangle given should be the one
    // being filled; another one shifts the blend.
    QLinearGradient gradient(rect.topLeft(), rect.bottomRight());
    gradient.setColorAt(0, indigo());
    gradient.setColorAt(1, purple());
    return gradient;
}

QColor glassFill()
{
    return withOpacity(Qt::white, 0.72);
}

QColor glassStroke()
{
    return withOpacity(Qt::white, 0.9);
}

} // namespace corvane::ui::onboarding::EngineAccent
