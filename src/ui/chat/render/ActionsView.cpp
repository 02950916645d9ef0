#include "ui/chat/render/ActionsView.h"

#include "ui/kit/AnchoredPopup.h"
#include "ui/kit/SmallViews.h"
#include "ui/theme/IconTable.h"
#include "ui/theme/NamedColors.h"
#include "ui/theme/ThemeStyle.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QVBoxLayout>

namespace corvane::ui {

namespace actions_view_detail {

/// The popover window: the kit's anchored panel (Escape closes it whatever shortcut the chat around
/// the reply has for Escape, and a click beside it still reaches its target), placed by the share
/// button. A press on the share button only closes it, so that the release does not open it again.
class ExportPopover : public AnchoredPopup
{
public:
    ExportPopover(QWidget* anchor, std::function<void()> closed, std::function<void()> pressedOnAnchor)
        : AnchoredPopup(anchor)
        , m_anchor(anchor)
        , m_closed(std::move(closed))
        , m_pressedOnAnchor(std::move(pressedOnAnchor))
    {
        setObjectName(QStringLiteral("exportPopover"));
        setFrameShape(QFrame::NoFrame);
    }
    /// Forgets the owner (it is being destroyed).
    void release() { m_closed = nullptr; }

protected:
    void hideEvent(QHideEvent* event) override
    {
        AnchoredPopup::hideEvent(event);
        if (auto closed = std::exchange(m_closed, nullptr)) {
            closed();
        }
    }

    void mousePressEvent(QMouseEvent* event) override
    {
        const QRect anchorOnScreen(m_anchor->mapToGlobal(QPoint(0, 0)), m_anchor->size());
        if (anchorOnScreen.contains(event->globalPosition().toPoint()) && m_pressedOnAnchor) {
            m_pressedOnAnchor();
        }
        AnchoredPopup::mousePressEvent(event);
    }

private:
    QWidget* m_anchor;
    std::function<void()> m_closed;
    std::function<void()> m_pressedOnAnchor;
};

} // namespace actions_view_detail

ActionsRows::ActionsRows(
    const QString& messageToCopy, const QString& lastQuery, const ExportViewFactory& exportView, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("actionsRows"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(5);
    if (exportView) {
        m_exportView = exportView(messageToCopy, lastQuery, this);
    }
    if (m_exportView) {
        layout->addWidget(m_exportView);
    }
    layout->addStretch(1);
}

ActionsView::ActionsView(QString messageToCopy, QString lastQuery, ExportViewFactory exportView, QWidget* parent)
    : QWidget(parent)
    , m_message(std::move(messageToCopy))
    , m_query(std::move(lastQuery))
    , m_exportView(std::move(exportView))
{
    setObjectName(QStringLiteral("exportReply"));
    setMaximumHeight(30);
    setCursor(Qt::PointingHandCursor);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(5, 0, 5, 0);
    auto* icon = new QLabel(this);
    // The copy and delete symbols' colour beside it: "Primary1.1" is a fill, next to invisible as ink
    // on the window in either look.
    followAppearance(icon, [icon] {
        icon->setPixmap(symbolPixmap(QStringLiteral("square.and.arrow.up"), AssetColor::secondaryTextLumeno().current(),
            16, icon->devicePixelRatioF()));
    });
    icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_button = new BackgroundHoverableView(icon, false, this);
    m_button->setObjectName(QStringLiteral("exportButton"));
    m_button->setToolTip(QStringLiteral("Export"));
    row->addWidget(m_button);
    connect(m_button, &BackgroundHoverableView::clicked, this, [this] {
        // The release of the press that just closed the popover is not a new press.
        if (m_closedByAnchorPress.isValid() && m_closedByAnchorPress.elapsed() < 500) {
            m_closedByAnchorPress.invalidate();
            return;
        }
        setShowPopover(!showPopover());
    });
}

ActionsView::~ActionsView()
{
    if (auto* popover = static_cast<actions_view_detail::ExportPopover*>(m_popover)) {
        popover->release();
        delete popover;
    }
}

ActionsRows* ActionsView::rows() const
{
    return m_popover ? m_popover->findChild<ActionsRows*>() : nullptr;
}

void ActionsView::setShowPopover(bool show)
{
    if (show == showPopover()) {
        return;
    }
    if (show) {
        openPopover();
    } else {
        closePopover();
    }
}

void ActionsView::openPopover()
{
    auto* popover = new actions_view_detail::ExportPopover(
        m_button,
        [this] {
            m_popover = nullptr;
            Q_EMIT showPopoverChanged(false);
        },
        [this] { m_closedByAnchorPress.start(); });
    m_popover = popover;
    followAppearance(popover, [popover] {
        popover->setStyleSheet(QStringLiteral("QFrame#exportPopover { background: %1; border-radius: 10px; }")
                                   .arg(AssetColor::contentCardLumeno().current().name(QColor::HexArgb)));
    });
    auto* layout = new QVBoxLayout(popover);
    layout->setContentsMargins(10, 10, 10, 10);
    auto* rows = new ActionsRows(m_message, m_query, m_exportView, popover);
    const int needed
        = rows->hasHeightForWidth() ? rows->heightForWidth(contentSize.width()) : rows->sizeHint().height();
    rows->setFixedSize(contentSize.width(), std::max(contentSize.height(), needed));
    layout->addWidget(rows);
    popover->adjustSize();
    // Below the button, its arrow edge on top, kept inside the window where it fits there (else on
    // the button's screen): above the button when there is no room below (a reply low in the
    // window), so its Export button stays reachable and the sheet never hangs below the window.
    QPoint at = m_button->mapToGlobal(QPoint(m_button->width() / 2 - popover->width() / 2, m_button->height() + 4));
    if (const QScreen* screen = m_button->screen()) {
        QRect area = screen->availableGeometry();
        const QRect inWindow = m_button->window()->geometry().intersected(area);
        if (inWindow.width() >= popover->width() && inWindow.height() >= popover->height()) {
            area = inWindow;
        }
        at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() - popover->width())));
        if (at.y() + popover->height() - 1 > area.bottom()) {
            at.setY(m_button->mapToGlobal(QPoint(0, 0)).y() - 4 - popover->height());
        }
        at.setY(std::clamp(at.y(), area.top(), std::max(area.top(), area.bottom() - popover->height() + 1)));
    }
    popover->move(at);
    popover->show();
    Q_EMIT showPopoverChanged(true);
}

void ActionsView::closePopover()
{
    if (m_popover) {
        // Hiding clears the flag and announces it; the window deletes itself afterwards.
        m_popover->close();
    }
}

} // namespace corvane::ui

#include "moc_ActionsView.cpp"
