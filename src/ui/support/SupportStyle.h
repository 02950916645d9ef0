#pragma once

#include "ui/theme/CorvaneTheme.h"

#include <QString>

namespace corvane::ui::support_style {

/// The support views resolve their colours for the appearance of the moment, as style sheets
/// need names, and style again when the appearance changes.
inline bool dark()
{
    return CorvaneTheme::isDarkAppearance();
}

inline QString colorName(const AdaptiveColor& color)
{
    return color.resolve(dark()).name(QColor::HexArgb);
}

} // namespace corvane::ui::support_style
