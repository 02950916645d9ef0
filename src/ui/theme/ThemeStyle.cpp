#include "ui/theme/ThemeStyle.h"

#include "ui/theme/CorvaneTheme.h"

#include <QApplication>
#include <QEvent>
#include <QStyle>
#include <QStyleFactory>
#include <QWidget>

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
    if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"))) {
        if (QString::compare(application.style()->name(), QStringLiteral("fusion"), Qt::CaseInsensitive) != 0) {
            QApplication::setStyle(fusion);
        } else {
            delete fusion;
        }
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
