#include "inplace/DiffBadgeRules.h"

#include <algorithm>
#include <cmath>

namespace corvane::inplace {

int diffBadgeSeconds(std::optional<double> setting)
{
    if (!setting || !std::isfinite(*setting)) {
        return 3;
    }
    return static_cast<int>(std::floor(std::clamp(*setting, 0.0, 10.0)));
}

QSize diffWindowSize(qsizetype characters)
{
    const int width = characters < 50 ? 250 : characters < 100 ? 450 : characters < 500 ? 600 : 900;
    const int height = characters < 100 ? 150 : characters < 200 ? 220 : characters < 500 ? 300 : 500;
    return { width, height };
}

} // namespace corvane::inplace
