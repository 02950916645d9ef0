#pragma once

#include "ui/theme/CorvaneTheme.h"

#include <QColor>
#include <QLinearGradient>
#include <QRectF>

namespace corvane::ui::onboarding {

/// The fixed accent colours of the onboarding pages: the same in both appearances.
namespace EngineAccent {
QColor indigo();
QColor purple();
QColor emerald();
/// Indigo to purple, top-leading to bottom-trailing corner of `rect`.
QLinearGradient gradient(const QRectF& rect);
QColor glassFill();
QColor glassStroke();
} // namespace EngineAccent

/// The onboarding always draws in the light appearance: every token resolves to its light form.
inline QColor onboardingColor(const AdaptiveColor& token)
{
    return token.light;
}

} // namespace corvane::ui::onboarding
