#pragma once

#include "ui/theme/CorvaneTheme.h"

#include <QLabel>

#include <optional>

namespace corvane::ui {

/// The application's text styles.
enum class TextStyleType
{
    lightText,
    mediumText,
    regularText,
    extraLight,
    semiBold,
    bold,
    italic,
};

/// A line of plain text in one of the application's text styles, size (pixels), colour and opacity.
/// Text from outside is never interpreted as markup.
class CorvaneText : public QLabel
{
    Q_OBJECT
public:
    CorvaneText(const QString& text, TextStyleType style, qreal size, AdaptiveColor color, qreal opacity = 1.0,
        QWidget* parent = nullptr);

    TextStyleType style() const { return m_style; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void applyColor();

    TextStyleType m_style;
    AdaptiveColor m_color;
    qreal m_opacity;
};

/// The font of a text style at a pixel size (the design's typeface, Inter).
QFont corvaneFont(TextStyleType style, qreal pixelSize);

/// The face name of a style ("Inter-Light" …) and back; the reading is exact and case-sensitive.
QString rawValue(TextStyleType style);
std::optional<TextStyleType> textStyleFromRaw(QStringView raw);

/// The kit's fixed text styles: a face, a size and a colour each.
enum class KitTextStyle
{
    header,
    bold,
    body,
    light,
    link,
    regular,
    regularFlush,
    lumenoHeader,
    alert,
};

/// A plain-text label in one of the fixed styles.
CorvaneText* makeKitText(KitTextStyle style, const QString& text, QWidget* parent = nullptr);

} // namespace corvane::ui
