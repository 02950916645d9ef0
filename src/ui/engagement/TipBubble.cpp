#include "ui/engagement/TipBubble.h"

#include "ui/engagement/TipAttachment.h"
#include "ui/kit/CorvaneText.h"
#include "ui/kit/ScreenRoom.h"
#include "ui/kit/SeeThroughWindows.h"
#include "ui/theme/CorvaneTheme.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

#include <optional>
#include <tuple>
#include <utility>

using namespace Qt::StringLiterals;

namespace corvane::ui {

using chat::TipArrowEdge;

namespace {
const char* const anchorProperty = "tipAnchor";
/// A page's own top (or bottom) margin, kept while it makes room for a card.
const char* const ownTopProperty = "tipRoomOwnTop";
const char* const ownBottomProperty = "tipRoomOwnBottom";
/// Between a card and the page content moved below it.
constexpr int roomGap = 12;

bool dark()
{
    return CorvaneTheme::isDarkAppearance();
}

/// The part of `widget` its parents leave on screen, in the window's coordinates; empty when
/// nothing of it shows.
QRect shownInWindow(const QWidget* widget)
{
    QRect shown(QPoint(0, 0), widget->size());
    const QWidget* at = widget;
    while (!at->isWindow() && at->parentWidget()) {
        shown.translate(at->pos());
        at = at->parentWidget();
        shown &= at->rect();
    }
    return shown;
}

/// The sides a card may take, the tip's own first: where that one would hide a control, below the
/// control, then above it, then on its other side, then beside it (a sidebar's row has its
/// neighbours below and above, and the page's free room beside it).
QList<TipArrowEdge> edgesToTry(TipArrowEdge preferred)
{
    QList<TipArrowEdge> edges { preferred };
    const TipArrowEdge opposite = preferred == TipArrowEdge::trailing ? TipArrowEdge::leading
        : preferred == TipArrowEdge::leading                          ? TipArrowEdge::trailing
        : preferred == TipArrowEdge::top                              ? TipArrowEdge::bottom
                                                                      : TipArrowEdge::top;
    for (const TipArrowEdge edge :
        { TipArrowEdge::top, TipArrowEdge::bottom, opposite, TipArrowEdge::leading, TipArrowEdge::trailing }) {
        if (!edges.contains(edge)) {
            edges << edge;
        }
    }
    return edges;
}
} // namespace

TipBubble::TipBubble(const engagement::TipSpec& tip, TipArrowEdge edge, QWidget* window)
    : QWidget(window)
    , m_tip(tip.id)
    , m_edge(edge)
    , m_preferred(edge)
{
    setObjectName(u"tipBubble"_s);
    makeSeeThrough(this);
    m_column = new QVBoxLayout(this);
    QVBoxLayout* column = m_column;
    column->setSpacing(6);
    m_title = new QLabel(engagement::tipText(tip.titleKey), this);
    m_title->setObjectName(u"tipTitle"_s);
    m_title->setTextFormat(Qt::PlainText);
    m_title->setWordWrap(true);
    m_title->setFont(corvaneFont(TextStyleType::semiBold, 15));
    m_message = new QLabel(engagement::tipText(tip.messageKey), this);
    m_message->setObjectName(u"tipMessage"_s);
    m_message->setTextFormat(Qt::PlainText);
    m_message->setWordWrap(true);
    m_message->setFont(corvaneFont(TextStyleType::regularText, 13));
    column->addWidget(m_title);
    column->addWidget(m_message);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    m_action = new QPushButton(tip.actionTitle, this);
    m_action->setObjectName(u"tipAction"_s);
    m_action->setCursor(Qt::PointingHandCursor);
    m_action->setFont(corvaneFont(TextStyleType::mediumText, 13));
    row->addWidget(m_action);
    column->addLayout(row);
    applyStyle();
    connect(m_action, &QPushButton::clicked, this, &TipBubble::actionPressed);
    setEdge(edge);
}

void TipBubble::setEdge(TipArrowEdge edge)
{
    m_edge = edge;
    const int a = arrowSize;
    m_column->setContentsMargins(12 + (edge == TipArrowEdge::leading ? a : 0), 12 + (edge == TipArrowEdge::top ? a : 0),
        12 + (edge == TipArrowEdge::trailing ? a : 0), 12 + (edge == TipArrowEdge::bottom ? a : 0));
    const bool sideways = edge == TipArrowEdge::leading || edge == TipArrowEdge::trailing;
    const int width = cardWidth + (sideways ? a : 0);
    setFixedWidth(width);
    setFixedHeight(m_column->heightForWidth(width) > 0 ? m_column->heightForWidth(width) : sizeHint().height());
}

QWidget* TipBubble::controlBeneath(const QPointF& global)
{
    QWidget* window = parentWidget();
    if (!window) {
        return nullptr;
    }
    // The hit test skips widgets that let the mouse through: the card does for the one look.
    setAttribute(Qt::WA_TransparentForMouseEvents, true);
    QWidget* beneath = window->childAt(window->mapFromGlobal(global).toPoint());
    setAttribute(Qt::WA_TransparentForMouseEvents, false);
    return beneath ? beneath : window;
}

void TipBubble::passOn(QMouseEvent* event)
{
    QWidget* target = m_pressedBeneath;
    if (!target) {
        event->ignore();
        return;
    }
    if (event->type() == QEvent::MouseButtonPress) {
        // A press given on by hand is not the pointer's own: the focus it would give goes by hand too.
        for (QWidget* up = target; up && !up->isWindow(); up = up->parentWidget()) {
            if (up->isEnabled() && (up->focusPolicy() & Qt::ClickFocus) == Qt::ClickFocus) {
                up->setFocus(Qt::MouseFocusReason);
                break;
            }
        }
    }
    QMouseEvent handed(event->type(), target->mapFromGlobal(event->globalPosition()), event->globalPosition(),
        event->button(), event->buttons(), event->modifiers(), event->pointingDevice());
    QCoreApplication::sendEvent(target, &handed);
    event->accept();
}

void TipBubble::mousePressEvent(QMouseEvent* event)
{
    m_pressedBeneath = controlBeneath(event->globalPosition());
    passOn(event);
}

void TipBubble::mouseDoubleClickEvent(QMouseEvent* event)
{
    m_pressedBeneath = controlBeneath(event->globalPosition());
    passOn(event);
}

void TipBubble::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons() != Qt::NoButton) {
        passOn(event);
    }
}

void TipBubble::mouseReleaseEvent(QMouseEvent* event)
{
    passOn(event);
    if (event->buttons() == Qt::NoButton) {
        m_pressedBeneath = nullptr;
    }
}

int TipBubble::controlsUnder(const QRect& card) const
{
    QWidget* window = parentWidget();
    return window ? controlsCoveredBy(window, card, this) : 0;
}

int TipBubble::wordsUnder(const QRect& card) const
{
    QWidget* window = parentWidget();
    if (!window) {
        return 0;
    }
    int covered = 0;
    for (const QLabel* label : window->findChildren<QLabel*>()) {
        if (label->text().isEmpty() || isAncestorOf(label) || !label->isVisibleTo(window)) {
            continue;
        }
        const QRect words = wordsOf(label).translated(label->mapTo(window, QPoint(0, 0)));
        const QRect shown = shownInWindow(label) & words;
        if (!shown.isEmpty() && shown.intersects(card)) {
            ++covered;
        }
    }
    return covered;
}

QRect TipBubble::cardRect() const
{
    const int a = arrowSize;
    return rect().adjusted(m_edge == TipArrowEdge::leading ? a : 0, m_edge == TipArrowEdge::top ? a : 0,
        m_edge == TipArrowEdge::trailing ? -a : 0, m_edge == TipArrowEdge::bottom ? -a : 0);
}

void TipBubble::placeBeside(const QRect& target)
{
    // The tip's own side, unless the card would stand over a control there (a narrow column
    // beside the control leaves it no room): a card in the way of what it explains hides it.
    // Where every side covers some control, the side that leaves the target clear and covers the
    // fewest others wins; only a window too small to hold the card beside the target sees it
    // covered, as little as the sides allow.
    // Words under the card (a heading, a count) come after controls: hidden for as long as the
    // tip shows, they are still better hidden than a control the user needs.
    struct Side
    {
        TipArrowEdge edge;
        qint64 targetCovered;
        int othersCovered;
        int wordsCovered;
    };
    std::optional<Side> best;
    for (const TipArrowEdge edge : edgesToTry(m_preferred)) {
        setEdge(edge);
        const QRect card(originBeside(target), size());
        const QRect onTarget = card & target;
        const Side side { edge, onTarget.isEmpty() ? 0 : qint64(onTarget.width()) * onTarget.height(),
            controlsUnder(card), wordsUnder(card) };
        if (side.targetCovered == 0 && side.othersCovered == 0 && side.wordsCovered == 0) {
            best = side;
            break;
        }
        const auto rank = [](const Side& s) {
            return std::tuple(s.targetCovered > 0, s.othersCovered, s.wordsCovered, s.targetCovered);
        };
        if (!best || rank(side) < rank(*best)) {
            best = side;
        }
    }
    setEdge(best ? best->edge : m_preferred);
    m_clear = best && best->targetCovered == 0 && best->othersCovered == 0 && best->wordsCovered == 0;
    const QPoint origin = originBeside(target);
    move(origin);
    raise();
    update();
}

QRect TipBubble::rectOn(TipArrowEdge edge, const QRect& target)
{
    const TipArrowEdge taken = m_edge;
    const QPoint arrow = m_arrowPoint;
    setEdge(edge);
    const QRect card(originBeside(target), size());
    setEdge(taken);
    m_arrowPoint = arrow;
    return card;
}

QPoint TipBubble::originBeside(const QRect& target)
{
    QWidget* window = parentWidget();
    const QSize size = this->size();
    QPoint origin;
    QPoint tipPoint;
    switch (m_edge) {
    case TipArrowEdge::top:
        tipPoint = QPoint(target.center().x(), target.bottom() + 1);
        origin = QPoint(tipPoint.x() - size.width() / 2, tipPoint.y());
        break;
    case TipArrowEdge::bottom:
        tipPoint = QPoint(target.center().x(), target.top() - 1);
        origin = QPoint(tipPoint.x() - size.width() / 2, tipPoint.y() - size.height());
        break;
    case TipArrowEdge::trailing:
        tipPoint = QPoint(target.left() - 1, target.center().y());
        origin = QPoint(tipPoint.x() - size.width(), tipPoint.y() - size.height() / 2);
        break;
    case TipArrowEdge::leading:
        tipPoint = QPoint(target.right() + 1, target.center().y());
        origin = QPoint(tipPoint.x(), tipPoint.y() - size.height() / 2);
        break;
    }
    if (window) {
        origin.setX(std::clamp(origin.x(), 0, std::max(0, window->width() - size.width())));
        origin.setY(std::clamp(origin.y(), 0, std::max(0, window->height() - size.height())));
    }
    m_arrowPoint = tipPoint - origin;
    return origin;
}

void TipBubble::applyStyle()
{
    const bool isDark = dark();
    QColor accent = CorvaneTheme::Primary::p500().resolve(isDark);
    accent.setAlphaF(0.9);
    setStyleSheet(
        u"QLabel#tipTitle, QLabel#tipMessage { color: %1; background: transparent; }"
        "QPushButton#tipAction { color: white; background: %2; border: none; border-radius: 6px; padding: 5px 14px; }"_s
            .arg(CorvaneTheme::Text::primary().resolve(isDark).name(), accent.name(QColor::HexArgb)));
}

void TipBubble::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // A card shown while the appearance changes takes the new text colours. Setting the style
    // sheet may itself announce a palette change, which must not restyle again.
    if (event->type() == QEvent::PaletteChange && !m_restyling) {
        m_restyling = true;
        applyStyle();
        m_restyling = false;
    }
}

void TipBubble::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool isDark = dark();
    const QRectF card = QRectF(cardRect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath path;
    path.addRoundedRect(card, 10, 10);
    const qreal a = arrowSize;
    QPolygonF arrow;
    switch (m_edge) {
    case TipArrowEdge::top: {
        const qreal x = std::clamp<qreal>(m_arrowPoint.x(), card.left() + 16, card.right() - 16);
        arrow << QPointF(x - a, card.top() + 1) << QPointF(x, card.top() - a) << QPointF(x + a, card.top() + 1);
        break;
    }
    case TipArrowEdge::bottom: {
        const qreal x = std::clamp<qreal>(m_arrowPoint.x(), card.left() + 16, card.right() - 16);
        arrow << QPointF(x - a, card.bottom() - 1) << QPointF(x, card.bottom() + a)
              << QPointF(x + a, card.bottom() - 1);
        break;
    }
    case TipArrowEdge::trailing: {
        const qreal y = std::clamp<qreal>(m_arrowPoint.y(), card.top() + 16, card.bottom() - 16);
        arrow << QPointF(card.right() - 1, y - a) << QPointF(card.right() + a, y) << QPointF(card.right() - 1, y + a);
        break;
    }
    case TipArrowEdge::leading: {
        const qreal y = std::clamp<qreal>(m_arrowPoint.y(), card.top() + 16, card.bottom() - 16);
        arrow << QPointF(card.left() + 1, y - a) << QPointF(card.left() - a, y) << QPointF(card.left() + 1, y + a);
        break;
    }
    }
    QPainterPath arrowPath;
    arrowPath.addPolygon(arrow);
    path = path.united(arrowPath);
    painter.setPen(QPen(CorvaneTheme::border().resolve(isDark), 1));
    painter.setBrush(CorvaneTheme::Background::elevated().resolve(isDark));
    painter.drawPath(path);
}

TipAnchor::TipAnchor(QWidget* host, chat::InAppTip tip, engagement::TipEngine& engine)
    : QObject(host)
    , m_host(host)
    , m_tip(tip)
    , m_engine(&engine)
{
    host->setProperty(anchorProperty, QVariant::fromValue<QObject*>(this));
    host->installEventFilter(this);
    connect(&engine, &engagement::TipEngine::eligibilityChanged, this, [this](chat::InAppTip changed) {
        // After the event: a control that let the tip go may be in the middle of its destruction,
        // and placing the card reads the window's controls.
        if (changed == m_tip) {
            queueRefresh();
        }
    });
    refresh();
}

TipAnchor::~TipAnchor()
{
    hideBubble();
}

void TipAnchor::hideBubble()
{
    if (m_bubble) {
        m_bubble->hide();
        m_bubble->deleteLater();
        m_bubble = nullptr;
        if (m_engine) {
            m_engine->release(m_tip, this);
        }
        fitRooms();
    }
}

namespace {

/// Where `page` starts in `window` when nothing is scrolled: a scroll area's page is measured from
/// the area's view, so a page scrolled down does not ask for more room.
int unscrolledTop(const QWidget* page, const QWidget* window)
{
    const QWidget* parent = page->parentWidget();
    const auto* area = parent ? qobject_cast<const QAbstractScrollArea*>(parent->parentWidget()) : nullptr;
    const QWidget* from = area && area->viewport() == parent ? parent : page;
    return from->mapTo(window, QPoint(0, 0)).y();
}

} // namespace

bool TipAnchor::fitRooms()
{
    // The card's window, not the host's: the host may be on its way out.
    QWidget* window = m_bubble ? m_bubble->parentWidget() : m_roomWindow.data();
    m_roomWindow = window;
    if (!window) {
        return false;
    }
    bool moved = false;
    for (QWidget* page : pagesMakingRoomFor(m_tip, window)) {
        QLayout* layout = page->layout();
        if (!layout) {
            continue;
        }
        QMargins margins = layout->contentsMargins();
        const bool foot = tipRoomOf(page) == TipRoom::foot;
        const char* const ownProperty = foot ? ownBottomProperty : ownTopProperty;
        const QVariant own = page->property(ownProperty);
        const int ownMargin = own.isValid() ? own.toInt() : (foot ? margins.bottom() : margins.top());
        int margin = ownMargin;
        const bool shown = m_bubble && m_bubble->isVisible() && page->isVisible();
        if (shown && foot) {
            // A card standing clear on its own side needs no room; anywhere else it stands over
            // the control, in room the page leaves above it (the other sides covered something).
            if (!(m_bubble->edge() == m_bubble->ownEdge() && m_bubble->standsClear())) {
                const QRect target(m_host->mapTo(window, QPoint(0, 0)), m_host->size());
                const QRect above = m_bubble->rectOn(TipArrowEdge::bottom, target);
                const int pageEnd = page->mapTo(window, QPoint(0, page->height())).y();
                margin = std::max(ownMargin, pageEnd - above.top() + roomGap);
            }
            page->setProperty(ownProperty, ownMargin);
        } else if (shown) {
            const int below = m_bubble->geometry().bottom() + 1 + roomGap - unscrolledTop(page, window);
            margin = std::max(ownMargin, below);
            page->setProperty(ownProperty, ownMargin);
        } else {
            page->setProperty(ownProperty, QVariant());
        }
        if ((foot ? margins.bottom() : margins.top()) != margin) {
            foot ? margins.setBottom(margin) : margins.setTop(margin);
            layout->setContentsMargins(margins);
            moved = true;
        }
    }
    if (moved) {
        // Laid out now: the card's side is chosen by what lies where it would stand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    }
    return moved;
}

void TipAnchor::watchParents()
{
    QList<QPointer<QWidget>> parents;
    for (QWidget* up = m_host->parentWidget(); up; up = up->isWindow() ? nullptr : up->parentWidget()) {
        parents << QPointer<QWidget>(up);
    }
    if (parents == m_watched) {
        return;
    }
    for (const QPointer<QWidget>& old : std::as_const(m_watched)) {
        if (old && !parents.contains(old)) {
            old->removeEventFilter(this);
        }
    }
    for (const QPointer<QWidget>& parent : std::as_const(parents)) {
        if (!m_watched.contains(parent)) {
            parent->installEventFilter(this);
        }
    }
    m_watched = parents;
}

namespace {

/// Whether some of the host shows: a control scrolled out of its view, or clipped away by a
/// parent, has no card beside it.
bool partlyShown(const QWidget* host)
{
    return !shownInWindow(host).isEmpty();
}

/// Whether another layer of the window (a sheet and its scrim) lies over the host's middle: a card
/// beside a control the user cannot reach would stand over that layer and point at nothing usable.
bool coveredInWindow(const QWidget* host, const QWidget* window, const QWidget* bubble)
{
    const QWidget* top = window->childAt(host->mapTo(window, host->rect().center()));
    if (!top || top == host || host->isAncestorOf(top) || top->isAncestorOf(host)) {
        return false;
    }
    return !(bubble && (top == bubble || bubble->isAncestorOf(top)));
}

} // namespace

void TipAnchor::refresh()
{
    QWidget* window = m_host->window();
    watchParents();
    const bool onScreen = m_host->isVisible() && window && window->isVisible() && partlyShown(m_host)
        && !coveredInWindow(m_host, window, m_bubble);
    if (!m_host->isVisible()) {
        m_dismissed = false;
    }
    if (m_dismissed) {
        hideBubble();
        return;
    }
    const bool held = isTipHeld(m_host) || (window && isTipHeld(window));
    if (!m_engine || !onScreen || held || !m_engine->eligible(m_tip) || !m_engine->claim(m_tip, this)) {
        hideBubble();
        return;
    }
    if (m_bubble && m_bubble->parentWidget() != window) {
        hideBubble();
        m_engine->claim(m_tip, this);
    }
    if (!m_bubble) {
        m_bubble = new TipBubble(engagement::tipSpec(m_tip), chat::inAppTip::arrowEdge(m_tip), window);
        connect(m_bubble, &TipBubble::actionPressed, this, [this] {
            if (m_engine) {
                m_engine->performAction(m_tip);
            }
        });
        m_bubble->show();
    }
    const QRect target(m_host->mapTo(window, QPoint(0, 0)), m_host->size());
    m_bubble->placeBeside(target);
    // The page that makes room moves its content below the card; the card then takes the side
    // that is clear now, and the room follows that side once more.
    if (fitRooms()) {
        m_bubble->placeBeside(target);
        fitRooms();
    }
}

void TipAnchor::dismiss()
{
    m_dismissed = true;
    hideBubble();
}

void TipAnchor::queueRefresh()
{
    // After the event: the host's new geometry and visibility are in place by then. One refresh
    // serves a burst of events (a view that builds many children at once).
    if (m_refreshQueued) {
        return;
    }
    m_refreshQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_refreshQueued = false;
            refresh();
        },
        Qt::QueuedConnection);
}

bool TipAnchor::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::ParentChange:
        if (watched == m_host || m_watched.contains(qobject_cast<QWidget*>(watched))) {
            queueRefresh();
        }
        break;
    case QEvent::DynamicPropertyChange:
        // A hold on the control, or on its whole window.
        if (watched == m_host || m_watched.contains(qobject_cast<QWidget*>(watched))) {
            queueRefresh();
        }
        break;
    case QEvent::ChildAdded:
    case QEvent::ChildRemoved:
        // A sheet laid over the window, or taken away, is a child of the window or of a parent
        // of the host: the card goes with it, or comes back.
        // A child that goes may be half destroyed already: only one that comes is asked what it is.
        if (m_watched.contains(qobject_cast<QWidget*>(watched))
            && (event->type() == QEvent::ChildRemoved || static_cast<QChildEvent*>(event)->child()->isWidgetType())) {
            queueRefresh();
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

TipPresenter::TipPresenter(engagement::TipEngine& engine, QObject* parent)
    : QObject(parent)
    , m_engine(engine)
{
    qApp->installEventFilter(this);
    for (QWidget* top : QApplication::topLevelWidgets()) {
        for (QWidget* control : top->findChildren<QWidget*>()) {
            if (control->isVisible()) {
                adopt(control);
            }
        }
    }
}

TipPresenter::~TipPresenter()
{
    qApp->removeEventFilter(this);
}

TipAnchor* TipPresenter::anchorOf(const QWidget* host)
{
    return qobject_cast<TipAnchor*>(host->property(anchorProperty).value<QObject*>());
}

void TipPresenter::adopt(QWidget* control)
{
    if (anchorOf(control)) {
        return;
    }
    if (const std::optional<chat::InAppTip> tip = attachedTip(control)) {
        m_anchors.removeIf([](const QPointer<TipAnchor>& anchor) { return anchor.isNull(); });
        m_anchors.append(new TipAnchor(control, *tip, m_engine));
    }
}

QList<TipAnchor*> TipPresenter::shownIn(const QWidget* window) const
{
    QList<TipAnchor*> shown;
    // An anchor lives on its control, somewhere under the window; its card is the window's child.
    for (TipAnchor* anchor : window->findChildren<TipAnchor*>()) {
        if (anchor->bubble() && anchor->bubble()->isVisible() && anchor->bubble()->parentWidget() == window) {
            shown.append(anchor);
        }
    }
    return shown;
}

void TipPresenter::layerChanged(QWidget* window)
{
    if (m_layeredWindows.contains(window)) {
        return;
    }
    m_layeredWindows.append(window);
    // One look per window and turn: a layer shows together with all its children.
    if (m_layeredWindows.size() == 1) {
        QMetaObject::invokeMethod(
            this,
            [this] {
                const QList<QPointer<QWidget>> windows = std::exchange(m_layeredWindows, {});
                const QList<QPointer<TipAnchor>> anchors = m_anchors;
                for (const QPointer<TipAnchor>& anchor : anchors) {
                    const auto* host = anchor ? qobject_cast<const QWidget*>(anchor->parent()) : nullptr;
                    if (host && windows.contains(host->window())) {
                        anchor->queueRefresh();
                    }
                }
            },
            Qt::QueuedConnection);
    }
}

bool TipPresenter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        adopt(static_cast<QWidget*>(watched));
    }
    if ((event->type() == QEvent::Show || event->type() == QEvent::Hide) && watched->isWidgetType()) {
        // A widget over its parent rather than laid out in it is a layer over other controls (the
        // tour's backdrop): the cards beneath it point at what the user cannot reach while it shows.
        auto* layer = static_cast<QWidget*>(watched);
        QWidget* parent = layer->parentWidget();
        if (!layer->isWindow() && parent && parent->layout() && parent->layout()->indexOf(layer) < 0
            && !qobject_cast<TipBubble*>(layer)) {
            layerChanged(layer->window());
        }
    }
    const bool key = event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride;
    if (key && watched->isWidgetType()) {
        const auto* pressed = static_cast<QKeyEvent*>(event);
        if (pressed->key() == Qt::Key_Escape && pressed->modifiers() == Qt::NoModifier) {
            // Escape puts away the cards of the window it was pressed in, as it closes a popover;
            // with none shown it goes on to the focused control untouched.
            const QList<TipAnchor*> shown = shownIn(static_cast<QWidget*>(watched)->window());
            if (!shown.isEmpty()) {
                event->accept();
                if (event->type() == QEvent::KeyPress) {
                    for (TipAnchor* anchor : shown) {
                        anchor->dismiss();
                    }
                }
                return true;
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace corvane::ui

#include "moc_TipBubble.cpp"
