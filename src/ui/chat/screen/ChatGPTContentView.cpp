/*
 * Lays out one chat thread as a column of header, problem banners, a two-page stack and composer,
 * and keeps it in step with the screen model. Model signals drive it: a session change picks the
 * page, a readiness change refills the banners, and a thread switch replaces the composer. User
 * actions travel the other way, so a dismissed banner clears the model's message and waits for the
 * next refresh to hide. The banner that follows the embedding monitor must be connected to it
 * before the first banner refresh, because only then is the monitor told that the banner is up.
 */
#include "ui/chat/screen/ChatGPTContentView.h"

#include "brain/EmbeddingHealthMonitor.h"
#include "chat/screen/ChatScreenModel.h"
#include "chat/screen/ChatScreenRules.h"
#include "foundation/DebugLog.h"
#include "foundation/Tasks.h"
#include "ui/chat/render/ChatBrainErrorView.h"
#include "ui/chat/render/DiagramRenderer.h"
#include "ui/chat/render/MessageListView.h"
#include "ui/chat/screen/ChatEmptyLumenoView.h"
#include "ui/chat/screen/UnifiedChatHeaderView.h"
#include "ui/kit/ActionButtons.h"
#include "ui/theme/IconTable.h"
#include "ui/theme/ThemeStyle.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <QWheelEvent>

namespace corvane::ui {

namespace content_view_detail {
/// Places `content` in the middle of a full-width row, at most `maxWidth` wide and at least 20
/// from either side; the row is as tall as its content wants.
QWidget* centred(QWidget* content, QWidget* parent, int maxWidth = 800)
{
    // The row takes ownership of `content` through the layout, so deleting the row deletes the
    // content, and the content's `parentWidget()` is this row. Callers rely on both to drop a
    // composer or hide a banner's whole row.
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(20, 0, 20, 0);
    layout->addStretch(0);
    content->setMaximumWidth(maxWidth);
    content->setSizePolicy(QSizePolicy::Expanding, content->sizePolicy().verticalPolicy());
    // Only the content has a stretch factor, so it grows first; once it reaches its maximum, the
    // two spacers share the rest. A row 1000 wide leaves 960 inside the margins: 800 for the
    // content and 80 on each side. At 600 the content gets all 560.
    layout->addWidget(content, 1);
    layout->addStretch(0);
    return row;
}
} // namespace content_view_detail

using content_view_detail::centred;

// ---- banner ----

ReadinessBanner::ReadinessBanner(QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("readinessBanner"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 8, 8, 8);
    m_sign = new QLabel(this);
    m_sign->setObjectName(QStringLiteral("bannerSign"));
    m_sign->setFixedSize(14, 14);
    m_sign->hide();
    row->addWidget(m_sign);
    m_label = plainLabel({}, 12, AssetColor::activeTextLumeno().current(), QFont::Normal, this);
    m_label->setObjectName(QStringLiteral("bannerMessage"));
    m_label->setWordWrap(true);
    row->addWidget(m_label, 1);
    IconButtonLumenoView* close = IconButtonLumenoView::closeButton(12, this);
    connect(close, &QAbstractButton::clicked, this, &ReadinessBanner::dismissed);
    row->addWidget(close);
    // The action sits between the message and the close button; made after the close button, so
    // the close button stays the banner's first button.
    auto* action = new QToolButton(this);
    action->setObjectName(QStringLiteral("bannerAction"));
    action->setAutoRaise(true);
    action->setCursor(Qt::PointingHandCursor);
    action->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    QFont actionFont = action->font();
    actionFont.setPixelSize(10);
    action->setFont(actionFont);
    action->hide();
    m_action = action;
    row->insertWidget(row->indexOf(close), action);
    connect(action, &QAbstractButton::clicked, this, [this] {
        // The monitor is held weakly, so a click after it is gone does nothing.
        if (!m_monitor) {
            return;
        }
        // Asked again at the click, with the same test that chose the button's text in
        // `refreshAction()`.
        if (m_monitor->offersNewBrain()) {
            Q_EMIT newBrainRequested();
        } else {
            // The retry is started without waiting for its end; the button's disabled state and
            // turning symbol come from the `isRefreshing` subscription instead.
            detach(m_monitor->retry(), QStringLiteral("Embedding check retry"));
        }
    });
    restyle();
    hide();
}

void ReadinessBanner::changeEvent(QEvent* event)
{
    QFrame::changeEvent(event);
    // Setting the style sheet and palette in `restyle()` can raise palette events that arrive here
    // again. The flag ignores those, which would otherwise restyle the banner without end.
    if (!m_restyling && (event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange)) {
        restyle();
    }
}

void ReadinessBanner::restyle()
{
    // The colours are the theme's of the moment: taken again whenever the appearance changes.
    m_restyling = true;
    // The presence of a monitor is what tells the two looks apart. The constructor therefore gives
    // each banner the plain look first, and `followEmbeddingHealth()` switches it by setting the
    // monitor before restyling.
    if (m_monitor) {
        // The embedding banner's own look: a warning sign, a paler red, a message that can be
        // copied and an outlined action whose Retry symbol turns while its check runs.
        setStyleSheet(
            QStringLiteral("QFrame#readinessBanner { background: %1; border-radius: 6px; }"
                           "QToolButton#bannerAction { border: 1px solid %2; border-radius: 4px; padding: 4px 8px; }")
                .arg(withOpacity(AssetColor::customRedColor().current(), 0.08).name(QColor::HexArgb),
                    withOpacity(AssetColor::activeTextLumeno().current(), 0.3).name(QColor::HexArgb)));
        m_sign->setPixmap(symbolPixmap(QStringLiteral("exclamationmark.triangle"),
            AssetColor::customRedColor().current(), 14, devicePixelRatioF()));
    } else {
        setStyleSheet(QStringLiteral("QFrame#readinessBanner { background: %1; border-radius: 8px; }")
                          .arg(withOpacity(AssetColor::customRedColor().current(), 0.12).name(QColor::HexArgb)));
    }
    QPalette palette = m_label->palette();
    palette.setColor(QPalette::WindowText, AssetColor::activeTextLumeno().current());
    m_label->setPalette(palette);
    // The symbol is a pixmap in a fixed colour, so it must be drawn again after a change of look.
    // A running turn is redrawn at its current angle, so it doesn't jump back to 0.
    if (m_monitor && !m_action->isHidden()) {
        drawActionIcon(m_spin && m_spin->state() == QAbstractAnimation::Running ? m_spin->currentValue().toReal() : 0);
    }
    m_restyling = false;
}

// Meant to be called once for a banner: each call creates another animation and another
// subscription. The animation has to exist before the closing `refreshAction()`, which uses it
// unchecked whenever a monitor is set.
void ReadinessBanner::followEmbeddingHealth(EmbeddingHealthMonitor& monitor)
{
    m_monitor = &monitor;
    restyle();
    layout()->setSpacing(12);
    m_sign->show();
    m_label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_spin = new QVariantAnimation(this);
    m_spin->setStartValue(0.0);
    m_spin->setEndValue(360.0);
    m_spin->setDuration(1000);
    // A loop count of -1 repeats until stopped; 0 and 360 degrees look alike, so each one-second
    // turn runs into the next without a visible jump.
    m_spin->setLoopCount(-1);
    connect(m_spin, &QVariantAnimation::valueChanged, this,
        [this](const QVariant& angle) { drawActionIcon(angle.toReal()); });
    QPointer<ReadinessBanner> self(this);
    monitor.isRefreshing.subscribe(this, [self](const bool&) {
        if (self) {
            self->refreshAction();
        }
    });
    refreshAction();
}

void ReadinessBanner::refreshAction()
{
    // Banners without a monitor come through here too, from `setMessage()`, and keep their action
    // hidden.
    if (!m_monitor) {
        m_action->hide();
        return;
    }
    const bool newBrain = m_monitor->offersNewBrain();
    m_action->setText(newBrain ? QStringLiteral("Create New Brain") : QStringLiteral("Retry"));
    // A running check matters only to Retry. While a new brain is on offer the button stays
    // enabled, whatever the monitor is doing.
    const bool refreshing = !newBrain && m_monitor->isRefreshing.get();
    m_action->setEnabled(!refreshing);
    m_action->show();
    // `isVisible()` is also false when a parent is hidden, so no turn is started for a banner that
    // isn't on screen. The state test keeps a turn already under way from being started again.
    if (refreshing && isVisible()) {
        if (m_spin->state() != QAbstractAnimation::Running) {
            m_spin->start();
        }
    } else {
        m_spin->stop();
        // Stopping leaves the symbol at whatever angle it had reached, so it is drawn upright
        // again. This also sets the icon the first time and swaps it when the action changes
        // between retry and new brain.
        drawActionIcon(0);
    }
}

bool ReadinessBanner::isSpinning() const
{
    return m_spin && m_spin->state() == QAbstractAnimation::Running;
}

void ReadinessBanner::drawActionIcon(qreal degrees)
{
    const bool newBrain = m_monitor && m_monitor->offersNewBrain();
    const qreal ratio = devicePixelRatioF();
    QPixmap symbol = symbolPixmap(newBrain ? QStringLiteral("plus") : QStringLiteral("arrow.clockwise"),
        AssetColor::activeTextLumeno().current(), 10, ratio);
    if (degrees != 0) {
        QPixmap turned(symbol.size());
        // With the ratio set, the painter works in logical units, so (5, 5) is the middle of the
        // 10-unit symbol on dense screens as well. Moving that point to the origin, rotating and
        // moving back turns the symbol about its own centre.
        turned.setDevicePixelRatio(ratio);
        turned.fill(Qt::transparent);
        QPainter painter(&turned);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.translate(5, 5);
        painter.rotate(degrees);
        painter.translate(-5, -5);
        painter.drawPixmap(0, 0, symbol);
        painter.end();
        symbol = turned;
    }
    m_action->setIcon(QIcon(symbol));
}

void ReadinessBanner::setMessage(const QString& message)
{
    // Taken before `setVisible()`, since the monitor should hear only of real changes. Going from
    // "A" to "B" reports nothing, from "B" to empty reports `disappeared()`, and an empty message
    // on a hidden banner reports nothing.
    const bool wasShown = !isHidden();
    m_label->setText(message);
    setVisible(!message.isEmpty());
    if (m_monitor && wasShown != !message.isEmpty()) {
        // Re-checks run while the banner is on screen only.
        if (message.isEmpty()) {
            m_monitor->disappeared();
        } else {
            m_monitor->appeared();
        }
    }
    // Runs after the visibility change, so hiding the banner also stops a turning symbol.
    refreshAction();
}

QString ReadinessBanner::message() const
{
    // Goes by the banner's own hidden flag, not by `isVisible()`. The row around a banner is
    // hidden while it has no message; with `isVisible()` a new message in that hidden row would
    // read as empty and the row would stay hidden.
    return isHidden() ? QString() : m_label->text();
}

// ---- screen ----

namespace content_view_detail {

/// The line under the header, drawn in the look's line colour at each paint so it follows a change
/// of look.
class HeaderDivider : public QWidget
{
public:
    explicit HeaderDivider(QWidget* parent)
        : QWidget(parent)
    {
        setFixedHeight(1);
    }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), KitColor::lineColor().current()); }
};

} // namespace content_view_detail

// `m_diagrams` is built from the member `m_render`, not from the moved-from parameter, so
// `m_render` must stay declared before it. Without a factory for diagrams, the source renderer
// stands in.
ChatGPTContentView::ChatGPTContentView(
    chat::ChatScreenModel* model, ComposerFactory composer, RenderServices render, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
    , m_composerFactory(std::move(composer))
    , m_render(std::move(render))
    , m_diagrams(m_render.diagramRenderer ? m_render.diagramRenderer(m_render)
                                          : std::make_unique<SourceDiagramRenderer>(14, m_render))
{
    setObjectName(QStringLiteral("chatContent"));
    setAcceptDrops(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 4);
    layout->setSpacing(0);
    m_header = new UnifiedChatHeaderView(model, { true, false }, this);
    layout->addWidget(m_header);
    layout->addWidget(new content_view_detail::HeaderDivider(this));

    auto* column = new QWidget(this);
    column->setObjectName(QStringLiteral("chatColumn"));
    auto* columnLayout = new QVBoxLayout(column);
    columnLayout->setContentsMargins(0, 0, 0, 0);
    columnLayout->setSpacing(0);
    m_brainBanner = new ReadinessBanner(column);
    m_chatKeyBanner = new ReadinessBanner(column);
    m_embeddingBanner = new ReadinessBanner(column);
    // The brain-file banner with its own actions takes the plain banner's place when the screen
    // can check brain files again.
    auto* brainErrorRow = new QWidget(column);
    m_brainErrorHolder = new QVBoxLayout(brainErrorRow);
    m_brainErrorHolder->setContentsMargins(20, 10, 20, 0);
    columnLayout->addWidget(brainErrorRow);
    for (ReadinessBanner* banner : { m_brainBanner, m_chatKeyBanner, m_embeddingBanner }) {
        QWidget* holder = centred(banner, column);
        columnLayout->addWidget(holder);
    }
    m_pages = new QStackedWidget;
    m_list = new MessageListView(&model->renderModel(), m_render, m_diagrams.get(), m_pages);
    // The order of adding matters: the list is page 0 and the empty state page 1, and `refresh()`
    // and `isEmptyStateShown()` use these numbers.
    m_pages->addWidget(m_list);
    // The welcome scrolls when the window is short: a tall welcome must never squeeze the composer
    // below it down to a line.
    auto* emptyScroll = new QScrollArea(m_pages);
    emptyScroll->setObjectName(QStringLiteral("emptyStateScroll"));
    emptyScroll->setFrameShape(QFrame::NoFrame);
    // The page is stretched to fill the viewport while there is room, and scrolls once its minimum
    // height no longer fits.
    emptyScroll->setWidgetResizable(true);
    emptyScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    emptyScroll->viewport()->setAutoFillBackground(false);
    auto* emptyPage = new QWidget;
    emptyPage->setAutoFillBackground(false);
    auto* emptyLayout = new QVBoxLayout(emptyPage);
    emptyLayout->setContentsMargins(0, 0, 0, 0);
    m_empty = new ChatEmptyLumenoView(model);
    emptyLayout->addWidget(centred(m_empty, emptyPage), 1);
    emptyScroll->setWidget(emptyPage);
    m_pages->addWidget(emptyScroll);
    columnLayout->addWidget(m_pages, 1);
    m_toast = new QLabel(chat::autoScrollPausedMessage, column);
    m_toast->setObjectName(QStringLiteral("autoScrollToast"));
    m_toast->setTextFormat(Qt::PlainText);
    followAppearance(m_toast, [toast = m_toast] {
        toast->setStyleSheet(QStringLiteral("QLabel#autoScrollToast { background: %1; color: %2; border-radius: 10px; "
                                            "padding: 8px 14px; }")
                                 .arg(AssetColor::contentCardLumeno().current().name(),
                                     AssetColor::activeTextLumeno().current().name()));
    });
    // A plain label has no click signal, so `eventFilter()` watches for the mouse release that
    // dismisses the toast.
    m_toast->installEventFilter(this);
    m_toast->hide();
    m_toastTimer = new QTimer(this);
    m_toastTimer->setSingleShot(true);
    m_toastTimer->setInterval(2000);
    connect(m_toastTimer, &QTimer::timeout, this, &ChatGPTContentView::hideToast);
    // The holder stays in the column for the life of the screen, so a replaced composer comes back
    // in the same place.
    m_composerHolder = new QWidget(column);
    m_composerLayout = new QVBoxLayout(m_composerHolder);
    m_composerLayout->setContentsMargins(0, 0, 0, 16);
    columnLayout->addWidget(m_composerHolder);
    layout->addWidget(column, 1);
    makeComposer();

    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // Escape is taken only while the focus is in this view or one of its children, which leaves it
    // free for other parts of the window.
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, [this] {
        if (m_model) {
            m_model->closePanelOnEscape();
        }
    });

    // Dismissing clears the message in the model rather than hiding the banner, so a later
    // `refreshBanners()` doesn't bring the same message back.
    connect(m_brainBanner, &ReadinessBanner::dismissed, this,
        [this] { m_model->readiness().brainFileErrorMessage.set({}); });
    connect(m_chatKeyBanner, &ReadinessBanner::dismissed, this,
        [this] { m_model->readiness().chatAPIKeyErrorMessage.set({}); });
    // Must come before the first `refreshBanners()` below: a message set earlier would show the
    // banner without calling the monitor's `appeared()`.
    m_embeddingBanner->followEmbeddingHealth(m_model->readiness().embeddingHealth());
    connect(
        m_embeddingBanner, &ReadinessBanner::dismissed, this, [this] { m_model->readiness().closeEmbeddingBanner(); });
    connect(m_embeddingBanner, &ReadinessBanner::newBrainRequested, this, [this] { m_model->createNewBrain(); });
    // The refresh waits for the next turn of the event loop, so it reads the messages after the
    // code that raised the signal has finished. Several signals in a row only repeat the same
    // refresh.
    connect(&model->readiness(), &ObservableObject::objectWillChange, this,
        [this] { QTimer::singleShot(0, this, &ChatGPTContentView::refreshBanners); });
    connect(model, &chat::ChatScreenModel::sessionChanged, this, &ChatGPTContentView::refresh);
    connect(model, &chat::ChatScreenModel::threadSwitched, this, &ChatGPTContentView::makeComposer);
    connect(&model->autoScroll(), &chat::ChatAutoScroll::scrollToBottom, this, &ChatGPTContentView::scrollListToBottom);
    connect(&model->autoScroll(), &chat::ChatAutoScroll::stateChanged, this, [this] {
        if (!m_model) {
            return;
        }
        if (m_model->autoScroll().showScrollDisabledMessage()) {
            // The toast is in no layout, so it has to be sized before its width can centre it: in
            // a column 900 wide, a toast 300 wide goes to x = 300.
            m_toast->adjustSize();
            m_toast->move((m_toast->parentWidget()->width() - m_toast->width()) / 2, 16);
            m_toast->show();
            m_toast->raise();
            // Starting a running timer restarts it, so a further state change gives the toast its
            // full two seconds again.
            m_toastTimer->start();
        } else {
            m_toast->hide();
        }
    });
    // The signals report later changes only, so the present state is taken over by hand once.
    refresh();
    refreshBanners();
}

ChatGPTContentView::~ChatGPTContentView()
{
    if (m_wheelMonitor) {
        // The list still exists here, because child widgets are deleted by the `QWidget`
        // destructor after this body.
        m_list->viewport()->removeEventFilter(this);
    }
}

void ChatGPTContentView::makeComposer()
{
    // A new thread gets a composer with fresh state.
    // The centring frame goes with its composer: it must never outlive the widget it places.
    if (m_composerFrame) {
        // Hidden at once, as the deletion waits for the event loop and the old composer would
        // otherwise share the holder with the new one. The delay also keeps a composer alive while
        // one of its own handlers is still on the stack.
        m_composerFrame->hide();
        m_composerFrame->deleteLater();
    }
    if (!m_composerFactory) {
        return;
    }
    // The composer is made without a parent; `centred()` then gives it to its row. A factory that
    // returns null leaves the holder without a new composer.
    QWidget* composer = m_composerFactory(nullptr);
    if (!composer) {
        return;
    }
    composer->setMinimumHeight(20);
    m_composer = composer;
    m_composerFrame = centred(composer, m_composerHolder);
    m_composerLayout->addWidget(m_composerFrame);
}

void ChatGPTContentView::refresh()
{
    if (!m_model) {
        return;
    }
    const bool hasTurns = m_model->hasMessages();
    // Can be called any number of times: the flag below makes sure the wheel filter is installed
    // or removed only when turns appear or go away.
    m_pages->setCurrentIndex(hasTurns ? 0 : 1);
    // Wheel steps are counted only while turns are shown.
    if (hasTurns && !m_wheelMonitor) {
        print(QStringLiteral("Sr"));
        m_list->viewport()->installEventFilter(this);
        m_wheelMonitor = true;
    } else if (!hasTurns && m_wheelMonitor) {
        print(QStringLiteral("DISAPPEAR view"));
        m_list->viewport()->removeEventFilter(this);
        m_wheelMonitor = false;
    }
}

void ChatGPTContentView::refreshBanners()
{
    if (!m_model) {
        return;
    }
    const QString brainMessage = m_model->readiness().brainFileErrorMessage.get();
    if (m_render.brainFiles) {
        const QString brain = m_model->selectedBrain();
        // A banner belongs to one brain and one showing: a new message for another brain, or
        // after the banner went away, gets a fresh one with idle buttons.
        if (m_brainError && (brainMessage.isEmpty() || m_brainError->property("brain").toString() != brain)) {
            // Deleted directly and not later, because that clears the weak pointer at once and the
            // next test can make the new view in the same pass. A view made for brain "A" is
            // replaced this way when the message now belongs to "B".
            delete m_brainError.data();
        }
        if (!brainMessage.isEmpty() && !m_brainError) {
            // The binding is handed over to the view, so its functions hold the model weakly: once
            // the model is gone, reads give an empty string and writes do nothing.
            QPointer<chat::ChatScreenModel> model = m_model;
            BrainErrorBinding binding;
            binding.message = [model] {
                return model ? model->readiness().brainFileErrorMessage.get() : QString();
            };
            binding.setMessage = [model](const QString& message) {
                if (model) {
                    model->readiness().brainFileErrorMessage.set(message);
                }
            };
            binding.selectedBrain = [model] {
                return model ? model->selectedBrain() : QString();
            };
            m_brainError = new ChatBrainErrorView(std::move(binding), brain, m_render.brainFiles, this);
            m_brainError->setProperty("brain", brain);
            m_brainErrorHolder->addWidget(m_brainError);
        }
        if (m_brainError) {
            // Also reached by a view kept from an earlier pass, which is how new words for the
            // same brain get into it.
            m_brainError->refresh();
        }
        // The whole row is hidden, since its top margin of 10 would otherwise leave a gap above
        // the chat.
        m_brainErrorHolder->parentWidget()->setVisible(m_brainError != nullptr);
        // The plain banner is emptied so the same error isn't shown twice.
        m_brainBanner->setMessage(QString());
    } else {
        m_brainErrorHolder->parentWidget()->setVisible(false);
        m_brainBanner->setMessage(brainMessage);
    }
    m_chatKeyBanner->setMessage(m_model->readiness().chatAPIKeyErrorMessage.get());
    m_embeddingBanner->setMessage(m_model->readiness().embeddingErrorMessage.get());
    // Comes after all messages are set, because each row's visibility is read back from its
    // banner.
    for (ReadinessBanner* banner : { m_brainBanner, m_chatKeyBanner, m_embeddingBanner }) {
        banner->parentWidget()->setVisible(!banner->message().isEmpty());
    }
}

ChatBrainErrorView* ChatGPTContentView::brainErrorBanner() const
{
    return m_brainError.data();
}

bool ChatGPTContentView::isEmptyStateShown() const
{
    return m_pages->currentIndex() == 1;
}

void ChatGPTContentView::scrollListToBottom()
{
    QScrollBar* bar = m_list->verticalScrollBar();
    // Jumps to the end of the range as it is now; turns that grow afterwards need another
    // `scrollToBottom` signal.
    bar->setValue(bar->maximum());
}

void ChatGPTContentView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, such as restoring a minimised window,
    // and don't count as the screen appearing.
    if (m_model && !event->spontaneous()) {
        m_model->screenAppeared();
    }
}

void ChatGPTContentView::hideToast()
{
    // Shared by the timer and a click on the toast; either way the model is told, so its own state
    // doesn't keep the message up.
    m_toast->hide();
    if (m_model) {
        m_model->autoScroll().toastDismissed();
    }
}

bool ChatGPTContentView::isToastShown() const
{
    return !m_toast->isHidden();
}

bool ChatGPTContentView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_toast && event->type() == QEvent::MouseButtonRelease) {
        hideToast();
    }
    if (m_model && event->type() == QEvent::Wheel && watched == m_list->viewport()) {
        const auto* wheel = static_cast<QWheelEvent*>(event);
        // The wheel's angle is preferred, and the pixel distance is used when there is no vertical
        // angle. An angle of 120 gives true, -120 gives false, and a touchpad step with angle 0
        // and 3 pixels gives true.
        const int delta = wheel->angleDelta().y() != 0 ? wheel->angleDelta().y() : wheel->pixelDelta().y();
        m_model->autoScroll().wheelScrolled(delta > 0);
    }
    // Neither case above consumes its event, so the list still scrolls on the wheel steps counted
    // here.
    return QWidget::eventFilter(watched, event);
}

void ChatGPTContentView::dragEnterEvent(QDragEnterEvent* event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    // The emptiness test is needed because `all_of` is true for an empty list, which would accept
    // a drag of plain text. One web link among several files is enough to turn the whole drag
    // down.
    const bool files
        = !urls.isEmpty() && std::all_of(urls.cbegin(), urls.cend(), [](const QUrl& url) { return url.isLocalFile(); });
    if (files) {
        event->acceptProposedAction();
    } else {
        event->ignore();
    }
}

void ChatGPTContentView::dropEvent(QDropEvent* event)
{
    QList<QUrl> urls;
    for (const QUrl& url : event->mimeData()->urls()) {
        // The drop is filtered on its own, so the model gets local files only, whatever the drag
        // check decided.
        if (url.isLocalFile()) {
            urls << url;
        }
    }
    event->acceptProposedAction();
    if (m_model) {
        m_model->dropFiles(urls);
    }
}

} // namespace corvane::ui

#include "moc_ChatGPTContentView.cpp"
