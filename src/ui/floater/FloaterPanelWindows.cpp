#include "ui/floater/FloaterPanelWindows.h"

#include "foundation/DebugLog.h"
#include "ui/floater/DiffFloater.h"
#include "ui/floater/FloatingButtonAppkit.h"

namespace corvane::ui {

namespace floater_detail {

// Frames arrive in logical screen coordinates; a panel covers whole pixels.
QRect panelGeometry(const QRectF& frame)
{
    return QRect(qRound(frame.x()), qRound(frame.y()), qRound(frame.width()), qRound(frame.height()));
}

} // namespace floater_detail

FloaterPanelWindows::FloaterPanelWindows(QObject* parent)
    : QObject(parent)
    , m_floatingPanel(std::make_unique<MyNSPanel>())
    , m_diffPanel(std::make_unique<MyDiffPanel>())
{
    m_floatingPanel->setWindowTitle(floaterTitle);
    m_diffPanel->setWindowTitle(diffTitle);
}

FloaterPanelWindows::~FloaterPanelWindows() = default;

bool FloaterPanelWindows::isFloaterVisible() const
{
    return m_floatingPanel->isVisible();
}

void FloaterPanelWindows::showFloater(const FloaterRequest& request)
{
    closeFloater();
    auto* button = new FloatingButtonAppkit(request.appName);
    button->isEditableArea = request.editable;
    button->textSelected = request.selectedText;
    connect(button, &FloatingButtonAppkit::actionTriggered, this,
        [this, appName = request.appName, text = request.selectedText](const QString& title) {
            closeFloater();
            Q_EMIT floaterActionTriggered(title, appName, text);
        });
    if (request.appName.isEmpty()) {
        button->removeButton();
    }
    m_floatingPanel->setContentView(button);
    m_floatingPanel->setGeometry(floater_detail::panelGeometry(request.frame));
    // Shown fresh each time (closed above), so it comes up on top without a separate raise.
    m_floatingPanel->show();
    if (request.appName.isEmpty()) {
        button->showPopover();
        m_floatingPanel->iconShown = false;
    } else {
        button->setClick();
        m_floatingPanel->iconShown = true;
    }
}

void FloaterPanelWindows::closeFloater()
{
    if (FloatingButtonAppkit* button = floaterButton()) {
        // The menu is a window of its own: hiding the panel leaves it open.
        button->closePopover();
    }
    m_floatingPanel->hide();
}

void FloaterPanelWindows::showDiff(const DiffRequest& request)
{
    // Shown fresh each time, so it comes up on top of what it replaces.
    if (m_diffPanel->isVisible()) {
        print("Closing panel");
        m_diffPanel->hide();
    }
    auto* floater = new DiffFloater(request.appName, request.count, request.diffs, request.oldText);
    m_diffPanel->setContentView(floater);
    m_diffPanel->setGeometry(floater_detail::panelGeometry(request.frame));
    m_diffPanel->show();
}

FloatingButtonAppkit* FloaterPanelWindows::floaterButton() const
{
    return qobject_cast<FloatingButtonAppkit*>(m_floatingPanel->contentView());
}

DiffFloater* FloaterPanelWindows::diffFloater() const
{
    return qobject_cast<DiffFloater*>(m_diffPanel->contentView());
}

} // namespace corvane::ui

#include "moc_FloaterPanelWindows.cpp"
