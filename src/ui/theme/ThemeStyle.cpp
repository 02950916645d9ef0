#include "ui/theme/ThemeStyle.h"

#include "ui/theme/CorvaneTheme.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QProxyStyle>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <QWidget>

#include <algorithm>
#include <map>

namespace corvane::ui {

namespace theme_style_detail {

class AppearanceFollower : public QObject
{
public:
    AppearanceFollower(QWidget* view, std::function<void()> restyle)
        : QObject(view)
        , m_restyle(std::move(restyle))
    {
        view->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const bool paletteChanged
            = event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange;
        if (paletteChanged && !m_restyling) {
            // Setting a style sheet or a palette inside the handler sends another palette change.
            m_restyling = true;
            m_restyle();
            m_restyling = false;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_restyle;
    bool m_restyling = false;
};

/// The tokens a view's palette roles follow; one per view, found again by its name.
class AdaptiveRoles : public QObject
{
public:
    explicit AdaptiveRoles(QWidget* view)
        : QObject(view)
        , m_view(view)
    {
        setObjectName(QString::fromLatin1(objectNameOf));
        new AppearanceFollower(view, [this] { apply(); });
    }

    static constexpr const char* objectNameOf = "corvaneAdaptiveRoles";

    void set(QPalette::ColorRole role, AdaptiveColor color, qreal opacity)
    {
        m_roles[role] = { color, opacity };
        apply();
    }

private:
    void apply()
    {
        QPalette palette = m_view->palette();
        bool changed = false;
        for (const auto& [role, token] : m_roles) {
            const QColor color = withOpacity(token.first.current(), token.second);
            // A role set explicitly stays in the palette's resolve mask even when its colour
            // already matches, so the application's next palette cannot overwrite it.
            if (palette.color(role) != color || !palette.isBrushSet(QPalette::Active, role)) {
                palette.setColor(role, color);
                changed = true;
            }
        }
        if (changed) {
            m_view->setPalette(palette);
        }
    }

    QWidget* m_view;
    std::map<QPalette::ColorRole, std::pair<AdaptiveColor, qreal>> m_roles;
};

/// Fusion with the theme's own check box and scroll bar thumb: Fusion edges the box with the
/// window colour darkened, which all but vanishes on the dark window and stays faint on the light
/// one, and fills the thumb with the button colour, which on the light theme is the white of the
/// cards it scrolls over.
class CorvaneStyle : public QProxyStyle
{
public:
    CorvaneStyle()
        : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion")))
    { }

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
        const QWidget* widget) const override
    {
        const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
        if (control != CC_ScrollBar || !bar || !(bar->subControls & SC_ScrollBarSlider)) {
            QProxyStyle::drawComplexControl(control, option, painter, widget);
            return;
        }
        QStyleOptionSlider rest = *bar;
        rest.subControls &= ~SC_ScrollBarSlider;
        QProxyStyle::drawComplexControl(control, &rest, painter, widget);
        const QRect slider = subControlRect(control, bar, SC_ScrollBarSlider, widget);
        if (slider.isEmpty() || bar->minimum == bar->maximum) {
            return;
        }
        // A pill inset from the groove's edges, the way the macOS scroller draws its knob; darker
        // while the pointer is on it or drags it.
        const bool active
            = (bar->activeSubControls & SC_ScrollBarSlider) && (bar->state & (State_MouseOver | State_Sunken));
        const QColor knob = withOpacity(CorvaneTheme::Text::tertiary().current(), active ? 0.75 : 0.5);
        const bool vertical = bar->orientation == Qt::Vertical;
        const QRectF pill
            = QRectF(slider).adjusted(vertical ? 3 : 1, vertical ? 1 : 3, vertical ? -3 : -1, vertical ? -1 : -3);
        const qreal radius = std::min(pill.width(), pill.height()) / 2;
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(knob);
        painter->drawRoundedRect(pill, radius, radius);
        painter->restore();
    }

    void drawPrimitive(
        PrimitiveElement element, const QStyleOption* option, QPainter* painter, const QWidget* widget) const override
    {
        if (element != PE_IndicatorCheckBox) {
            QProxyStyle::drawPrimitive(element, option, painter, widget);
            return;
        }
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        const bool enabled = option->state & State_Enabled;
        const bool on = option->state & (State_On | State_NoChange);
        const QColor accent = CorvaneTheme::Primary::p500().current();
        const QColor edge = !enabled ? CorvaneTheme::Text::muted().current()
            : on                     ? accent
                                     : CorvaneTheme::Text::tertiary().current();
        QColor fill = on ? accent : CorvaneTheme::Background::card().current();
        if (on && !enabled) {
            fill = CorvaneTheme::Text::muted().current();
        }
        const QRectF box = QRectF(option->rect).adjusted(1, 1, -1, -1);
        QPainterPath shape;
        shape.addRoundedRect(box, 3, 3);
        painter->fillPath(shape, fill);
        painter->setPen(QPen(on ? fill : edge, 1.2));
        painter->drawPath(shape);
        if (on) {
            painter->setPen(QPen(QColor(Qt::white), 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            const qreal w = box.width();
            const qreal h = box.height();
            if (option->state & State_NoChange) {
                painter->drawLine(QPointF(box.left() + w * 0.25, box.center().y()),
                    QPointF(box.right() - w * 0.25, box.center().y()));
            } else {
                const QPointF mark[] = { { box.left() + w * 0.22, box.top() + h * 0.52 },
                    { box.left() + w * 0.42, box.top() + h * 0.72 }, { box.left() + w * 0.78, box.top() + h * 0.30 } };
                painter->drawPolyline(mark, 3);
            }
        }
        painter->restore();
    }
};

} // namespace theme_style_detail

QPalette corvanePalette(bool dark)
{
    auto pick = [dark](const AdaptiveColor& color) {
        return color.resolve(dark);
    };
    QPalette palette;
    palette.setColor(QPalette::Window, pick(CorvaneTheme::Background::app()));
    palette.setColor(QPalette::WindowText, pick(CorvaneTheme::Text::primary()));
    palette.setColor(QPalette::Base, pick(CorvaneTheme::Background::card()));
    palette.setColor(QPalette::AlternateBase, pick(CorvaneTheme::Background::subtle()));
    palette.setColor(QPalette::ToolTipBase, pick(CorvaneTheme::Background::elevated()));
    palette.setColor(QPalette::ToolTipText, pick(CorvaneTheme::Text::primary()));
    palette.setColor(QPalette::PlaceholderText, pick(CorvaneTheme::Text::muted()));
    palette.setColor(QPalette::Text, pick(CorvaneTheme::Text::primary()));
    palette.setColor(QPalette::Button, pick(CorvaneTheme::Background::elevated()));
    palette.setColor(QPalette::ButtonText, pick(CorvaneTheme::Text::primary()));
    palette.setColor(QPalette::BrightText, pick(CorvaneTheme::Semantic::error()));
    palette.setColor(QPalette::Highlight, pick(CorvaneTheme::Primary::p500()));
    palette.setColor(QPalette::HighlightedText, QColor(Qt::white));
    palette.setColor(QPalette::Link, pick(CorvaneTheme::Text::link()));
    palette.setColor(QPalette::LinkVisited, pick(CorvaneTheme::Primary::p700()));
    palette.setColor(QPalette::Light, pick(CorvaneTheme::Gray::g50()));
    palette.setColor(QPalette::Midlight, pick(CorvaneTheme::Gray::g200()));
    palette.setColor(QPalette::Mid, pick(CorvaneTheme::Gray::g300()));
    palette.setColor(QPalette::Dark, pick(CorvaneTheme::Gray::g400()));
    palette.setColor(QPalette::Shadow, pick(CorvaneTheme::Shadow::medium()));
    const QColor disabledText = pick(CorvaneTheme::Text::muted());
    for (const QPalette::ColorRole role : { QPalette::WindowText, QPalette::Text, QPalette::ButtonText }) {
        palette.setColor(QPalette::Disabled, role, disabledText);
    }
    return palette;
}

QFont corvaneBaseFont()
{
    QFont font(QStringLiteral("Inter"));
    font.setPixelSize(13);
    return font;
}

void applyCorvaneTheme(QApplication& application, bool dark)
{
    if (!dynamic_cast<theme_style_detail::CorvaneStyle*>(application.style())) {
        QApplication::setStyle(new theme_style_detail::CorvaneStyle);
    }
    QApplication::setFont(corvaneBaseFont());
    QApplication::setPalette(corvanePalette(dark));
    // Custom-painted widgets resolve tokens when they paint; make every one repaint now. Qt tells
    // only child widgets of a new application palette, and only once the event loop runs, so
    // every widget (windows too) hears of it here; views that keep a colour of their own
    // (CorvaneText) take the new form on this event.
    QEvent changed(QEvent::ApplicationPaletteChange);
    for (QWidget* widget : QApplication::allWidgets()) {
        QCoreApplication::sendEvent(widget, &changed);
        widget->update();
    }
}

void followAppearance(QWidget* view, std::function<void()> restyle)
{
    restyle();
    new theme_style_detail::AppearanceFollower(view, std::move(restyle));
}

void setAdaptiveRole(QWidget* view, QPalette::ColorRole role, AdaptiveColor color, qreal opacity)
{
    using theme_style_detail::AdaptiveRoles;
    auto* roles
        = view->findChild<AdaptiveRoles*>(QString::fromLatin1(AdaptiveRoles::objectNameOf), Qt::FindDirectChildrenOnly);
    if (!roles) {
        roles = new AdaptiveRoles(view);
    }
    roles->set(role, color, opacity);
}

} // namespace corvane::ui
