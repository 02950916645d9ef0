#include "ui/floater/FloaterPanelWindows.h"

#include "foundation/DebugLog.h"
#include "foundation/KeyValueStore.h"
#include "inplace/DiffBadgeRules.h"
#include "text/ExpiringFlags.h"
#include "ui/floater/DiffFloater.h"
#include "ui/floater/FloatingButtonAppkit.h"
#include "ui/floater/TextDiffView.h"
#include "ui/kit/ScreenRoom.h"

#include <QCursor>
#include <QLabel>
#include <QMenu>
#include <QTimer>

namespace corvane::ui {

namespace floater_detail {

// Frames arrive in logical screen coordinates; a panel covers whole pixels.
// A selection that ends by the screen's right or bottom edge would put the panel beside the
// pointer and past the edge, where it cannot be clicked: it moves in to stay whole on screen.
QRect panelGeometry(const QRectF& frame)
{
    const QRect asked(qRound(frame.x()), qRound(frame.y()), qRound(frame.width()), qRound(frame.height()));
    return movedInto(asked, screenRoomAt(asked.topLeft()));
}

constexpr std::chrono::milliseconds helpDelay { 700 };
constexpr std::chrono::milliseconds helpShown { 3000 };

} // namespace floater_detail

FloaterPanelWindows::FloaterPanelWindows(
    KeyValueStore& settings, ExpiringFlags& pausedApps, const inplace::FloaterMenuSource& lists, QObject* parent)
    : QObject(parent)
    , m_settings(settings)
    , m_pausedApps(pausedApps)
    , m_lists(lists)
    , m_floatingPanel(std::make_unique<MyNSPanel>())
    , m_diffPanel(std::make_unique<MyDiffPanel>())
{
    m_floatingPanel->setWindowTitle(floaterTitle);
    m_diffPanel->setWindowTitle(diffTitle);
}

FloaterPanelWindows::~FloaterPanelWindows()
{
    delete m_diffWindow.data();
}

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
    button->setActionEntries(inplace::floaterActionMenu(
        inplace::FloaterContext { request.editable, request.appId, QString() }, m_lists.floaterMenuLists()));
    connect(button, &FloatingButtonAppkit::paletteRequested, this, [this] {
        closeFloater();
        Q_EMIT paletteRequested();
    });
    connect(button, &FloatingButtonAppkit::actionMenuClosed, this, &FloaterPanelWindows::closeFloater);
    connect(
        button, &FloatingButtonAppkit::commandChosen, this, [this, request](const inplace::FloaterCommand& command) {
            closeFloater();
            switch (command.kind) {
            case inplace::FloaterCommand::Kind::SwitchOff:
                m_pausedApps.setBoolean(true, command.seconds, command.value);
                break;
            case inplace::FloaterCommand::Kind::Settings:
                Q_EMIT settingsRequested(command.value);
                break;
            default:
                Q_EMIT floaterCommand(command, request.appName, request.appId, request.selectedText);
                break;
            }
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
        QTimer::singleShot(floater_detail::helpDelay, button, [this, button] { offerHelp(button); });
    }
}

void FloaterPanelWindows::offerHelp(FloatingButtonAppkit* view)
{
    if (m_settings.boolValue(inplace::helpShownKey) || !m_floatingPanel->isVisible()
        || m_floatingPanel->contentView() != view) {
        return;
    }
    m_helpBubble = offerFirstUseHelp(m_settings, view, m_floatingPanel.get());
}

QLabel* offerFirstUseHelp(KeyValueStore& settings, QWidget* owner, const QWidget* panel)
{
    if (settings.boolValue(inplace::helpShownKey)) {
        return nullptr;
    }
    // Marked before showing: the bubble is offered once, shown or not.
    settings.setValue(inplace::helpShownKey, true);
    auto* bubble = new QLabel(inplace::helpText, owner, Qt::ToolTip);
    bubble->setMargin(5);
    bubble->adjustSize();
    bubble->move(panel->mapToGlobal(QPoint(0, -bubble->height() - 4)));
    bubble->show();
    QTimer::singleShot(floater_detail::helpShown, bubble, &QWidget::close);
    return bubble;
}

void FloaterPanelWindows::closeFloater()
{
    // Closing the menu reports its close, which lands here again.
    if (m_closing) {
        return;
    }
    m_closing = true;
    if (FloatingButtonAppkit* button = floaterButton()) {
        // The menus and the bubble are windows of their own: hiding the panel leaves them open.
        button->closePopover();
    }
    if (m_helpBubble) {
        m_helpBubble->close();
    }
    m_floatingPanel->hide();
    m_closing = false;
}

void FloaterPanelWindows::showDiff(const DiffRequest& request)
{
    // Shown fresh each time, so it comes up on top of what it replaces.
    if (m_diffPanel->isVisible()) {
        print("Closing panel");
        m_diffPanel->hide();
    }
    auto* floater = new DiffFloater(request.appName, request.count, request.diffs, request.oldText);
    connect(floater, &DiffFloater::closeRequested, this, [this, floater] {
        // A countdown of a badge that was replaced since ends without touching the newer one.
        if (diffFloater() == floater) {
            m_diffPanel->hide();
        }
    });
    connect(floater, &DiffFloater::clicked, this, [this, floater] {
        openDiffWindow(*floater);
        m_diffPanel->hide();
    });
    connect(floater, &DiffFloater::commandChosen, this, [this](const inplace::FloaterCommand& command) {
        m_diffPanel->hide();
        if (command.kind == inplace::FloaterCommand::Kind::Settings) {
            Q_EMIT settingsRequested(command.value);
        }
    });
    m_diffPanel->setContentView(floater);
    m_diffPanel->setGeometry(floater_detail::panelGeometry(request.frame));
    m_diffPanel->show();
    // A waiting badge times out too: a comparison that never comes must not leave it blinking.
    const ReadResult<double> timeout = m_settings.read<double>(QStringLiteral("diffTimeout"));
    const int seconds = inplace::diffBadgeSeconds(timeout.found() ? std::optional(timeout.value) : std::nullopt);
    floater->closeAfter(std::chrono::seconds(seconds));
}

void FloaterPanelWindows::openDiffWindow(const DiffFloater& floater)
{
    delete m_diffWindow.data();
    auto* window = new MyDiffPanel;
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(diffTitle);
    window->setMinimumHeight(100);
    window->setMaximumHeight(500);
    window->setContentView(new TextDiffView(floater.oldText(), floater.diffs()));
    // It opens at the pointer, moved in (and on a small screen made smaller) where the pointer is
    // near the screen's edge, so the words it compares are not cut off there.
    const QPoint pointer = QCursor::pos();
    const QRect room = screenRoomAt(pointer);
    const QSize size = inplace::diffWindowSize(floater.oldText().size()).boundedTo(room.size());
    window->setGeometry(movedInto(QRect(pointer, size), room));
    m_diffWindow = window;
    window->show();
}

FloatingButtonAppkit* FloaterPanelWindows::floaterButton() const
{
    return qobject_cast<FloatingButtonAppkit*>(m_floatingPanel->contentView());
}

DiffFloater* FloaterPanelWindows::diffFloater() const
{
    return qobject_cast<DiffFloater*>(m_diffPanel->contentView());
}

TextDiffView* FloaterPanelWindows::diffView() const
{
    return m_diffWindow ? qobject_cast<TextDiffView*>(m_diffWindow->contentView()) : nullptr;
}

} // namespace corvane::ui

#include "moc_FloaterPanelWindows.cpp"
