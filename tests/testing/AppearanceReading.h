#pragma once

#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <algorithm>
#include <cmath>

/// Reads what a window shows back from its picture: the colours a user sees, whatever palette,
/// style sheet or painter put them there.
namespace corvane::ui::appearance_reading {

inline QString artifact(const QString& name)
{
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/artifacts");
    QDir().mkpath(folder);
    return folder + QLatin1Char('/') + name;
}

inline double luminance(const QColor& color)
{
    const auto channel = [](double value) {
        return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(color.redF()) + 0.7152 * channel(color.greenF()) + 0.0722 * channel(color.blueF());
}

/// The contrast of two opaque colours, 1 (none) to 21 (black on white).
inline double contrast(const QColor& a, const QColor& b)
{
    const double lighter = std::max(luminance(a), luminance(b));
    const double darker = std::min(luminance(a), luminance(b));
    return (lighter + 0.05) / (darker + 0.05);
}

/// `ink` laid over `ground` as the painter lays a translucent pen.
inline QColor over(const QColor& ink, const QColor& ground)
{
    const double alpha = ink.alphaF();
    return QColor::fromRgbF(float(ink.redF() * alpha + ground.redF() * (1 - alpha)),
        float(ink.greenF() * alpha + ground.greenF() * (1 - alpha)),
        float(ink.blueF() * alpha + ground.blueF() * (1 - alpha)));
}

/// The labels of `panel` whose text does not stand out from what the window shows behind them:
/// each label's text colour against the picture's pixel at the label's corner, where no glyph is.
/// The text is lighter than its ground in the dark look and darker in the light one, and never
/// so close to it that it vanishes (the theme's dimmed captions are meant to be quiet, not gone).
inline QStringList unreadableLabels(QWidget* panel, bool dark)
{
    QWidget* window = panel->window();
    const QImage picture = window->grab().toImage();
    const qreal ratio = picture.devicePixelRatio();
    QStringList unreadable;
    for (QLabel* label : panel->findChildren<QLabel*>()) {
        const bool rich = label->textFormat() == Qt::RichText || Qt::mightBeRichText(label->text());
        if (!label->isVisibleTo(window) || label->text().trimmed().isEmpty() || rich || label->width() < 3) {
            continue;
        }
        const QPoint corner = label->mapTo(window, QPoint(1, 1));
        if (!window->rect().contains(corner)) {
            continue;
        }
        const QColor ground = picture.pixelColor((QPointF(corner) * ratio).toPoint());
        const QColor text = over(label->palette().color(QPalette::WindowText), ground);
        const double seen = contrast(text, ground);
        const bool lighter = luminance(text) > luminance(ground);
        if (seen < 1.5 || lighter != dark) {
            unreadable.append(QStringLiteral("%1 (%2 on %3: %4)")
                                  .arg(label->text(), text.name(), ground.name(), QString::number(seen, 'f', 2)));
        }
    }
    return unreadable;
}

/// The colour the picture of `widget` shows inside its top-left corner.
inline QColor groundOf(QWidget* widget, QPoint inside = QPoint(4, 4))
{
    QWidget* window = widget->window();
    const QImage picture = window->grab().toImage();
    return picture.pixelColor((QPointF(widget->mapTo(window, inside)) * picture.devicePixelRatio()).toPoint());
}

/// What a stretch of the window shows: the colour most of it has (the ground) and the colour
/// that stands out from it most (the ink of a text, the edge of a box, a symbol).
struct Seen
{
    QColor ground;
    QColor ink;
    double contrast = 1;
    bool inkIsLighter = false;

    std::string describe() const
    {
        return QStringLiteral("%1 on %2: %3")
            .arg(ink.name(), ground.name(), QString::number(contrast, 'f', 2))
            .toStdString();
    }
};

/// Reads `area` of `widget` (its whole rectangle when empty) from the window's picture.
inline Seen seenIn(QWidget* widget, QRect area = QRect())
{
    QWidget* window = widget->window();
    const QImage picture = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const qreal ratio = picture.devicePixelRatio();
    const QRect local = area.isEmpty() ? widget->rect() : area;
    const QRect inWindow(widget->mapTo(window, local.topLeft()), local.size());
    const QRect pixels
        = QRect((QPointF(inWindow.topLeft()) * ratio).toPoint(), inWindow.size() * ratio).intersected(picture.rect());
    QHash<QRgb, int> counts;
    for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
        for (int x = pixels.left(); x <= pixels.right(); ++x) {
            ++counts[picture.pixel(x, y)];
        }
    }
    Seen seen;
    int most = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > most) {
            most = it.value();
            seen.ground = QColor(it.key());
        }
    }
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        const double against = contrast(QColor(it.key()), seen.ground);
        if (against > seen.contrast) {
            seen.contrast = against;
            seen.ink = QColor(it.key());
        }
    }
    seen.inkIsLighter = luminance(seen.ink) > luminance(seen.ground);
    return seen;
}

} // namespace corvane::ui::appearance_reading
