#include "ui/theme/CorvaneTheme.h"

#include <QApplication>
#include <QPalette>

namespace corvane::ui {

namespace {
QColor hex(const char* rgb)
{
    return QColor(QString::fromLatin1(rgb));
}
} // namespace

QColor AdaptiveColor::current() const
{
    return resolve(CorvaneTheme::isDarkAppearance());
}

namespace CorvaneTheme {

AdaptiveColor Text::secondary()
{
    return AdaptiveColor::adaptive(hex("#5C5C66"), hex("#B8B8C2"));
}

AdaptiveColor Background::card()
{
    return AdaptiveColor::adaptive(hex("#FFFFFF"), hex("#1E1E1E"));
}

AdaptiveColor Background::subtle()
{
    return AdaptiveColor::adaptive(hex("#F9F9FA"), hex("#1A1A1A"));
}

AdaptiveColor Primary::p500()
{
    return AdaptiveColor::adaptive(hex("#6E6CA8"), hex("#6E6CA8"));
}

bool isDarkAppearance()
{
    return QApplication::palette().color(QPalette::Window).lightnessF() < 0.5;
}

} // namespace CorvaneTheme
} // namespace corvane::ui
