/*
 * Paints a provider's mark as a coloured disc with the first letter of its title, both derived
 * from the enum value.
 */
#include "ui/prefs/ProviderLogo.h"

#include "ui/kit/CorvaneText.h"

#include <QPainter>

namespace corvane::ui {

ProviderLogo::ProviderLogo(AIProviderEnum provider, QWidget* parent)
    : QWidget(parent)
    , m_provider(provider)
{
    const int side = provider == AIProviderEnum::corvane ? 18 : 20;
    setFixedSize(side, side);
}

void ProviderLogo::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Steps of 47 keep neighbouring providers apart in colour: value 7 gives 329, and value 8
    // gives 376, which wraps to 16.
    const int hue = (int(m_provider) * 47) % 360;
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromHsl(hue, 110, 120));
    painter.drawEllipse(rect());
    painter.setPen(Qt::white);
    painter.setFont(corvaneFont(TextStyleType::semiBold, height() * 0.55));
    painter.drawText(rect(), Qt::AlignCenter, aiProvider::title(m_provider).left(1));
}

} // namespace corvane::ui

#include "moc_ProviderLogo.cpp"
