#include "ui/floater/FloatingButtonAppkit.h"

#include "ui/floater/FloaterMenus.h"
#include "ui/floater/MarkButton.h"
#include "ui/kit/SeeThroughWindows.h"

#include <QContextMenuEvent>
#include <QGraphicsOpacityEffect>
#include <QMenu>
#include <QVBoxLayout>

namespace corvane::ui {

namespace floater_detail {

constexpr qreal armedOpacity = 0.65;

} // namespace floater_detail

FloatingButtonAppkit::FloatingButtonAppkit(QString appName, QWidget* parent)
    : QWidget(parent)
    , m_appName(std::move(appName))
{
    makeSeeThrough(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_button = new MarkButton(15, this);
    layout->addWidget(m_button);
    resize(32, 32);
}

FloatingButtonAppkit::~FloatingButtonAppkit() = default;

void FloatingButtonAppkit::removeButton()
{
    delete m_button;
}

void FloatingButtonAppkit::setClick()
{
    if (!m_button) {
        return;
    }
    auto* effect = new QGraphicsOpacityEffect(m_button);
    effect->setOpacity(floater_detail::armedOpacity);
    m_button->setGraphicsEffect(effect);
    // Armed once per view: the tracker builds a fresh view for every selection.
    m_button->disconnect(this);
    connect(m_button, &QPushButton::clicked, this, &FloatingButtonAppkit::paletteRequested);
}

void FloatingButtonAppkit::showPopover()
{
    if (!m_menu) {
        m_menu = makeFloaterMenu(
            m_entries, this, [this](const inplace::FloaterCommand& command) { Q_EMIT commandChosen(command); });
        connect(m_menu, &QMenu::aboutToHide, this, &FloatingButtonAppkit::actionMenuClosed);
    }
    m_menu->popup(mapToGlobal(QPoint(0, height())));
}

bool FloatingButtonAppkit::isPopoverShown() const
{
    return m_menu && m_menu->isVisible();
}

void FloatingButtonAppkit::closePopover()
{
    if (m_menu) {
        m_menu->hide();
    }
    if (m_switchOffMenu) {
        m_switchOffMenu->hide();
    }
}

void FloatingButtonAppkit::showSwitchOffMenu(QPoint globalPosition)
{
    delete m_switchOffMenu;
    m_switchOffMenu = makeFloaterMenu(inplace::floaterSwitchOffMenu(m_appName), this,
        [this](const inplace::FloaterCommand& command) { Q_EMIT commandChosen(command); });
    m_switchOffMenu->popup(globalPosition);
}

void FloatingButtonAppkit::contextMenuEvent(QContextMenuEvent* event)
{
    showSwitchOffMenu(event->globalPos());
    event->accept();
}

} // namespace corvane::ui

#include "moc_FloatingButtonAppkit.cpp"
