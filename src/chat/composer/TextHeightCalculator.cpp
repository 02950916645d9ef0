/*
 * Turns measured layout values into a bounded editor height and publishes it through
 * textFieldHeight.
 */
#include "chat/composer/TextHeightCalculator.h"

#include "foundation/DebugLog.h"

#include <algorithm>
#include <cmath>

namespace corvane::chat {

qreal composerContainerWidth(qreal width)
{
    return std::max<qreal>(width - 14, 100);
}

qreal composerTextHeight(bool empty, qreal fontLineHeight, qreal usedHeight)
{
    if (empty) {
        return composerEmptyTextHeight;
    }
    // A line height of 17 and a used height of 40.2 give max(19, 41) + 20 = 61.
    const qreal height = std::max(fontLineHeight + 2, std::ceil(usedHeight)) + 20;
    return std::min(height, composerMaxTextHeight);
}

TextHeightCalculator::TextHeightCalculator(qreal initialHeight, QObject* parent)
    : ObservableObject(parent)
    , textFieldHeight(this, initialHeight)
{ }

void TextHeightCalculator::calculateHeight(bool empty, qreal fontLineHeight, qreal usedHeight)
{
    const qreal height = composerTextHeight(empty, fontLineHeight, usedHeight);
    // Compares with the last published height, so small steps add up: from 61, 62 is held back and
    // 63 is published.
    if (std::abs(height - textFieldHeight.get()) > 1) {
        textFieldHeight.set(height);
        print(QStringLiteral("Heigh changed"), height);
    }
}

} // namespace corvane::chat

#include "moc_TextHeightCalculator.cpp"
