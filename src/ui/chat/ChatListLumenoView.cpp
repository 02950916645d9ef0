/*
 * Shows the conversation threads of the current chat session as cards in one column, with a
 * header, search field, selection bars, warning banners and composer around them. The constructor
 * builds those fixed parts once; only the scrolled content is replaced afterwards, by rebuild(),
 * which reads everything it shows from the thread list controller. Changes in the controller go
 * through scheduleRebuild(), which gathers them into one rebuild on a later turn of the event
 * loop. User actions go the other way, to the controller or out as signals. Two flags hold which
 * side panel is open, and their setters act only on a real change, so the flags can be bound to
 * outside values in both directions.
 */
#include "ui/chat/ChatListLumenoView.h"

#include "foundation/Tasks.h"
#include "platform/AlertService.h"
#include "ui/chat/ChatSearchBar.h"
#include "ui/chat/ChatThreadCardView.h"
#include "ui/chat/ChatViewsCommon.h"
#include "ui/chat/screen/ChatEmptyLumenoView.h"
#include "ui/chat/screen/ChatGPTContentView.h"
#include "ui/chat/screen/ChatSettingsView.h"
#include "ui/chat/screen/SpotlightAnchor.h"
#include "ui/kit/ActionButtons.h"
#include "ui/kit/CorvaneText.h"
#include "ui/kit/Headings.h"
#include "ui/kit/KitPainting.h"
#include "ui/kit/PlaceWatch.h"
#include "ui/theme/IconTable.h"
#include "ui/theme/NamedColors.h"
#include "ui/theme/ThemeStyle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>

namespace corvane::ui {

using namespace chatviews;

namespace {
// The widest the centred content gets; below that width it shrinks with the view.
constexpr int contentWidth = 800;

/// A symbol and a caption on a rounded fill: the Select/Cancel, select-all and delete controls.
class PillButton : public HoverButton
{
public:
    // Everything that sets one pill apart from another. It is filled by position at each use, so a
    // field added or moved here shifts the meaning of every brace list that builds one.
    struct Look
    {
        QString symbol;
        int symbolSize;
        QFont textFont;
        AdaptiveColor foreground;
        // Without a fill nothing is painted behind the symbol and caption, as for the select-all
        // control.
        std::optional<AdaptiveColor> fill;
        // The paddings apply to both sides, so each counts twice in the size hint.
        int paddingX;
        int paddingY;
        // The gap between symbol and caption; it takes no room while the caption is empty.
        int spacing;
        int radius;
        /// The caption's colour when it differs from the symbol's.
        std::optional<AdaptiveColor> textColor = std::nullopt;
    };

    PillButton(Look look, QWidget* parent)
        : HoverButton(parent)
        , m_look(std::move(look))
    {
        setFont(m_look.textFont);
    }

    // Replaces the whole look, not single fields. Symbol size, font, padding and spacing feed the
    // size hint, so the layout is told as well as the painter.
    void setLook(Look look)
    {
        m_look = std::move(look);
        setFont(m_look.textFont);
        updateGeometry();
        update();
    }

    // Symbol, gap and caption side by side, plus the padding. With a symbol of 13, a gap of 8,
    // padding of 16 by 8 and a caption 40 wide and 17 high, this gives 13 + 8 + 40 + 32 = 93 by 17
    // + 16 = 33.
    QSize sizeHint() const override
    {
        const QFontMetrics metrics(font());
        const int width
            = m_look.symbolSize + (text().isEmpty() ? 0 : m_look.spacing + metrics.horizontalAdvance(text()));
        const int height = qMax(m_look.symbolSize, metrics.height());
        return QSize(width + 2 * m_look.paddingX, height + 2 * m_look.paddingY);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The colours are resolved while painting, so a repaint is enough to pick up another
        // appearance.
        if (m_look.fill) {
            fillRounded(painter, rect(), m_look.radius, m_look.fill->current());
        }
        QColor foreground = m_look.foreground.current();
        if (!isEnabled()) {
            foreground = withOpacity(foreground, 0.4);
        }
        // Centres the symbol: in a pill 33 high, a symbol of 13 starts at 10.
        const int symbolTop = (height() - m_look.symbolSize) / 2;
        painter.drawPixmap(m_look.paddingX, symbolTop,
            symbolPixmap(m_look.symbol, foreground, m_look.symbolSize, devicePixelRatioF()));
        QColor textColor = m_look.textColor ? m_look.textColor->current() : foreground;
        if (!isEnabled()) {
            textColor = withOpacity(textColor, 0.4);
        }
        painter.setPen(textColor);
        painter.setFont(font());
        // The caption starts after the padding, symbol and gap: 16 + 13 + 8 = 37 for the Select
        // pill. The rectangle is wider than the room left, which does not matter to left-aligned
        // text.
        const QRect textRect(m_look.paddingX + m_look.symbolSize + m_look.spacing, 0, width(), height());
        painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, text());
    }

private:
    Look m_look;
};

// The kit's centred column places its content by hand and so gives a layout no size; this one
// keeps the content's height, no wider than the column, centred with 20 points at least each side.
QWidget* centred(QWidget* content, QWidget* parent)
{
    auto* column = new QWidget(parent);
    auto* row = new QHBoxLayout(column);
    row->setContentsMargins(20, 0, 20, 0);
    row->setSpacing(0);
    row->addStretch(1);
    content->setMaximumWidth(contentWidth);
    // The content's stretch of 1000 against 1 on each side gives it nearly all the width until its
    // maximum stops it; the two outer stretches then share the rest. In a parent 1200 wide, 1160
    // remain inside the margins, the content takes 800 and each side gets 180.
    row->addWidget(content, 1000);
    row->addStretch(1);
    return column;
}

// Wraps a widget in a box that carries its outer margins, so hiding the box removes the margins
// too. Used around centred(), it puts the content two levels down: content, column, box.
// refreshBars() and refreshBanners() climb exactly those two parents to reach the box, so another
// wrapper in between would make them hide the wrong widget.
QWidget* withMargins(QWidget* content, int left, int top, int right, int bottom, QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(left, top, right, bottom);
    layout->addWidget(content);
    return box;
}

QFrame* divider(qreal opacity, QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFixedHeight(1);
    // The line has no drawing of its own: it is a widget one pixel high whose background is filled
    // from the palette's Window role.
    line->setAutoFillBackground(true);
    setAdaptiveRole(line, QPalette::Window, KitColor::lineFlush(), opacity);
    return line;
}
} // namespace

ChatListLumenoView::ChatListLumenoView(chat::ThreadListController& controller, Environment environment, QWidget* parent)
    : QWidget(parent)
    , m_controller(controller)
    , m_environment(std::move(environment))
{
    setObjectName(QStringLiteral("chatListLumenoView"));
    setAutoFillBackground(true);
    // The settings model exists only when the environment brings chat settings with a session.
    // Without it there is neither a panel nor a header toggle, and later code tests for the
    // pointer. It must be made before buildHeader(), which decides on the toggle by it.
    if (m_environment.chatSettings && m_environment.chatSettings->session) {
        m_settingsModel = new chat::ChatScreenModel(*m_environment.chatSettings, this);
    }
    // The main column beside the chat-settings panel, which shows only while it is asked for.
    auto* mainRow = new QHBoxLayout(this);
    m_mainRow = mainRow;
    mainRow->setContentsMargins(0, 0, 0, 0);
    mainRow->setSpacing(0);
    auto* main = new QWidget(this);
    m_mainColumn = main;
    main->setObjectName(QStringLiteral("threadListColumn"));
    // The column takes all the width that the settings panel does not use.
    mainRow->addWidget(main, 1);
    if (m_settingsModel) {
        m_settingsPanel = new ChatSettingsView(m_settingsModel, this);
        m_settingsPanel->setVisible(false);
        mainRow->addWidget(m_settingsPanel);
    }
    auto* column = new QVBoxLayout(main);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_header = buildHeader();
    column->addWidget(m_header);
    // The settings panel hangs from the header's foot, wherever the header settles.
    connect(new PlaceWatch(m_header, this), &PlaceWatch::placeChanged, this, &ChatListLumenoView::refreshSettingsPanel);
    column->addWidget(divider(0.3, this));

    m_search = new ChatSearchBarLumenoView(this);
    column->addWidget(withMargins(centred(m_search, this), 0, 16, 0, 0, this));
    connect(m_search, &ChatSearchBarLumenoView::searchTextChanged, this,
        [this] { m_controller.setSearchText(m_search->searchText()); });

    m_selectionHeader = buildSelectionHeader();
    column->addWidget(withMargins(centred(m_selectionHeader, this), 0, 16, 0, 0, this));
    m_bulkBar = buildBulkBar();
    column->addWidget(withMargins(centred(m_bulkBar, this), 0, 12, 0, 0, this));

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("threadScroll"));
    // Lets the scrolled widget follow the viewport's width, which the centring of the cards
    // depends on.
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    // The view fills its own background; an unfilled viewport lets it show through behind the
    // cards.
    m_scroll->viewport()->setAutoFillBackground(false);
    column->addWidget(m_scroll, 1);
    m_readiness = new chat::ChatReadiness(m_environment.checkers, this);
    m_chatKeyBanner = new ReadinessBanner(this);
    m_chatKeyBanner->setObjectName(QStringLiteral("chatKeyBanner"));
    m_embeddingBanner = new ReadinessBanner(this);
    m_embeddingBanner->setObjectName(QStringLiteral("embeddingBanner"));
    // Both banners stand between the list and the composer. Their boxes start hidden and are shown
    // by refreshBanners() once there is a message.
    for (ReadinessBanner* banner : { m_chatKeyBanner, m_embeddingBanner }) {
        auto* holder = withMargins(centred(banner, this), 0, 8, 0, 0, this);
        holder->setVisible(false);
        column->addWidget(holder);
    }
    connect(
        m_chatKeyBanner, &ReadinessBanner::dismissed, this, [this] { m_readiness->chatAPIKeyErrorMessage.set({}); });
    m_embeddingBanner->followEmbeddingHealth(m_readiness->embeddingHealth());
    connect(m_embeddingBanner, &ReadinessBanner::dismissed, this, [this] { m_readiness->closeEmbeddingBanner(); });
    connect(m_embeddingBanner, &ReadinessBanner::newBrainRequested, this, [this] {
        if (m_environment.chatSettings && m_environment.chatSettings->createNewBrain) {
            m_environment.chatSettings->createNewBrain();
        }
    });
    // The verdicts are published before they are stored; the banners read them once stored.
    connect(m_readiness, &ObservableObject::objectWillChange, this,
        [this] { QTimer::singleShot(0, this, &ChatListLumenoView::refreshBanners); });
    column->addWidget(buildComposer());

    auto* focusSearch = new QShortcut(QKeySequence(QStringLiteral("Ctrl+K")), this);
    // The chord works only while the focus is in this view or one of its children, so other parts
    // of the window keep the key for themselves. Escape below is limited in the same way.
    focusSearch->setContext(Qt::WidgetWithChildrenShortcut);
    connect(focusSearch, &QShortcut::activated, m_search, &ChatSearchBarLumenoView::focusField);
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, &ChatListLumenoView::closePanel);

    connect(&m_controller, &chat::ThreadListController::changed, this, &ChatListLumenoView::scheduleRebuild);
    // The list of the new brain arrives a moment later; the header names the brain the user chose at once.
    connect(&m_controller.ops(), &chat::ChatThreadOps::sessionChanged, this, &ChatListLumenoView::refreshHeaderTitle);
    // The first fill runs directly, not through the queue, so the view has its content as soon as
    // it is constructed.
    rebuild();
}

// Builds the header row and fills in its title at the end. refreshHeaderTitle() uses both the
// title label and the knowledge base button, so these two must exist before that call.
QWidget* ChatListLumenoView::buildHeader()
{
    auto* header = new QWidget(this);
    header->setObjectName(QStringLiteral("header"));
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(20, 12, 20, 12);
    m_title = plainLabel(QString(), systemFont(20, QFont::Bold), AssetColor::primaryGrayTextColor(), header);
    m_title->setObjectName(QStringLiteral("headerTitle"));
    row->addWidget(m_title);
    row->addStretch(1);
    auto* knowledgeBase
        = new TextButtonLumenoView(QStringLiteral("Knowledge Base"), QStringLiteral("book"), true, header);
    knowledgeBase->setObjectName(QStringLiteral("knowledgeBaseButton"));
    // The tour opens on this button: the chat's own header, below, leaves its copy out.
    spotlightAnchor(knowledgeBase, chat::BrainSpotlightAnchorID::knowledgeBase);
    // This is the header above the brain's chat list, so the header's tips stand on its buttons.
    attachTip(knowledgeBase, chat::InAppTip::OpenKnowledgeBaseViewTip);
    m_knowledgeBaseButton = knowledgeBase;
    connect(knowledgeBase, &QAbstractButton::clicked, this, [this] {
        // The settings panel closes before the knowledge base flag flips, so the two are not open
        // together on the way.
        setRightToggleOn(false);
        setKnowledgeBaseVisible(!m_isKnowledgeBaseVisible);
    });
    row->addWidget(knowledgeBase);
    auto* newChat = new TextButtonLumenoView(QStringLiteral("New Chat"), QStringLiteral("plus"), true, header);
    newChat->setObjectName(QStringLiteral("newChatButton"));
    attachTip(newChat, chat::InAppTip::NewChatTip);
    connect(newChat, &QAbstractButton::clicked, this, [this] {
        // Only closes the settings panel and announces the wish; whoever receives the signal
        // starts the chat.
        setRightToggleOn(false);
        Q_EMIT newChatRequested();
    });
    row->addWidget(newChat);
    // The toggle is made only along with the settings panel it opens.
    if (m_settingsModel) {
        IconButtonLumenoView::Options toggleLook;
        toggleLook.hoverPadding = 5;
        auto* toggle = new IconButtonLumenoView(QStringLiteral("sidebar.squares.trailing"), toggleLook, header);
        toggle->setObjectName(QStringLiteral("chatSettingsToggle"));
        toggle->setToolTip(QStringLiteral("Toggle chat settings"));
        connect(toggle, &QAbstractButton::clicked, this, [this] {
            // The temperature field goes with the panel, so its focus flag never outlives it.
            m_settingsModel->isTemperatureFieldFocused.set(false);
            // The target state is worked out once, before the calls below emit signals that others
            // may react to.
            const bool open = !m_isRightToggleOn;
            // The knowledge panel goes before the settings panel shows: were both laid out at
            // once, the window would widen past the screen and keep that width.
            if (open) {
                setKnowledgeBaseVisible(false);
            }
            setRightToggleOn(open);
        });
        m_settingsToggle = toggle;
        row->addWidget(toggle);
    }
    refreshHeaderTitle();
    return header;
}

// Brings the title and the knowledge base button in line with the session and the panel flag. It
// runs on a session change, on a change of the flag and at the start of every rebuild, and may be
// repeated freely because it only sets values.
void ChatListLumenoView::refreshHeaderTitle()
{
    const chat::ChatSessionState& session = m_controller.ops().session();
    const QString& brain = session.selectedBrain;
    // The general chat is the one without a brain id: a brain called "default" shows its name.
    const bool plain = !session.selectedBrainId || brain.startsWith(chat::automaticBrainPrefix);
    // Without a brain id, or with a name that starts with the automatic prefix, the title is the
    // fixed caption. A brain with an id and the name "Recipes" shows "Recipes".
    m_title->setText(plain ? QStringLiteral("Zazed Edod") : brain);
    // The panel has its own close button: the header offers to open it only while it is away.
    m_knowledgeBaseButton->setVisible(
        !m_isKnowledgeBaseVisible && m_environment.hasSelectedBrain && m_environment.hasSelectedBrain());
}

QWidget* ChatListLumenoView::buildSelectionHeader()
{
    auto* header = new QWidget(this);
    header->setObjectName(QStringLiteral("selectionHeader"));
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(3, 0, 3, 0);
    row->setSpacing(12);
    m_count = plainLabel(QString(), systemFont(13, QFont::Medium), CorvaneTheme::Text::secondary(), header);
    m_count->setObjectName(QStringLiteral("conversationCount"));
    row->addWidget(m_count);
    row->addStretch(1);
    // Made without a caption: refreshBars() sets it, and swaps the look whenever select mode
    // changes.
    m_selectButton = new PillButton({ QStringLiteral("checkmark.circle"), 13, systemFont(14, QFont::Medium),
                                        CorvaneTheme::Primary::p500(), CorvaneTheme::Primary::subtle(), 16, 8, 8, 8 },
        header);
    m_selectButton->setObjectName(QStringLiteral("selectButton"));
    connect(m_selectButton, &QAbstractButton::clicked, this, [this] {
        // One button serves both ways. The mode lives in the controller, so the click changes no
        // widget here; the bars read the mode again at the next rebuild.
        if (m_controller.isSelectMode()) {
            m_controller.exitSelectMode();
        } else {
            m_controller.enterSelectMode();
        }
    });
    row->addWidget(m_selectButton);
    return header;
}

QWidget* ChatListLumenoView::buildBulkBar()
{
    // A bare widget that paints the rounded strip behind the bar's controls.
    class Bar : public QWidget
    {
    public:
        using QWidget::QWidget;

    protected:
        void paintEvent(QPaintEvent*) override
        {
            QPainter painter(this);
            painter.setRenderHint(QPainter::Antialiasing);
            // The fill is inset by 3 on each side to line up with the margins of the selection
            // header above.
            fillRounded(painter, QRectF(rect()).adjusted(3, 0, -3, 0), 10, CorvaneTheme::Primary::subtle().current());
        }
    };
    auto* bar = new Bar(this);
    bar->setObjectName(QStringLiteral("bulkBar"));
    auto* row = new QHBoxLayout(bar);
    // The 3 skips the inset of the painted strip and the 14 is the padding inside it. In a bar 800
    // wide the strip runs from 3 to 797 and the controls from 17 to 783.
    row->setContentsMargins(3 + 14, 10, 3 + 14, 10);
    row->setSpacing(12);
    // No fill and no padding make this pill look like a checkbox with a label. The caption keeps
    // the primary text colour while the symbol changes colour in refreshBars().
    m_selectAll
        = new PillButton({ QStringLiteral("square"), 16, systemFont(13, QFont::Medium), CorvaneTheme::Text::secondary(),
                             std::nullopt, 0, 0, 10, 0, CorvaneTheme::Text::primary() },
            bar);
    m_selectAll->setObjectName(QStringLiteral("selectAllButton"));
    connect(m_selectAll, &QAbstractButton::clicked, &m_controller, &chat::ThreadListController::toggleSelectAll);
    row->addWidget(m_selectAll);
    row->addStretch(1);
    m_deleteAll = new PillButton({ QStringLiteral("trash"), 12, systemFont(14, QFont::Medium),
                                     CorvaneTheme::Semantic::error(), CorvaneTheme::Semantic::errorBg(), 16, 8, 8, 8 },
        bar);
    m_deleteAll->setText(QStringLiteral("Delete all"));
    m_deleteAll->setObjectName(QStringLiteral("deleteAllButton"));
    connect(m_deleteAll, &QAbstractButton::clicked, this, &ChatListLumenoView::confirmBulkDelete);
    row->addWidget(m_deleteAll);
    return bar;
}

// Uses the composer supplied by the environment, if its factory is set and returns a widget.
// Otherwise a plain one-line field takes its place, which sends its text on Return.
QWidget* ChatListLumenoView::buildComposer()
{
    auto* box = new QWidget(this);
    box->setObjectName(QStringLiteral("composer"));
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 12, 0, 16);
    if (m_environment.composer) {
        m_composerView = m_environment.composer(box);
        if (m_composerView) {
            row->addWidget(centred(m_composerView, box));
            return box;
        }
    }
    m_composer = new QLineEdit(box);
    m_composer->setPlaceholderText(QStringLiteral("Ask anything..."));
    m_composer->setFont(systemFont(14));
    m_composer->setMinimumHeight(44);
    connect(m_composer, &QLineEdit::returnPressed, this, [this] {
        const QString text = m_composer->text().trimmed();
        // Input of nothing but spaces sends nothing and stays in the field.
        if (text.isEmpty()) {
            return;
        }
        // The field is emptied before the signal goes out, so a receiver that puts new text into
        // it does not lose that text. The message itself is already held in the local copy.
        m_composer->clear();
        Q_EMIT sendMessageRequested(text);
    });
    row->addWidget(centred(m_composer, box));
    return box;
}

// The one place that changes the settings flag. The flag and the panel are up to date before the
// signal is emitted, so a receiver that reads them sees the new state. A call with the present
// value does nothing, which ends the round trip between this view and a bound flag.
void ChatListLumenoView::setRightToggleOn(bool on)
{
    if (on != m_isRightToggleOn) {
        m_isRightToggleOn = on;
        refreshSettingsPanel();
        Q_EMIT rightToggleChanged(on);
    }
}

void ChatListLumenoView::refreshSettingsPanel()
{
    if (m_settingsPanel) {
        // The last argument is the header's lower edge in this view's coordinates: a header 52
        // high at the top gives 52. It is 0 while there is no header.
        placeSidePanel(*this, *m_mainRow, *m_mainColumn, *m_settingsPanel, m_isRightToggleOn,
            m_header ? m_header->mapTo(this, QPoint(0, m_header->height())).y() : 0);
    }
}

void ChatListLumenoView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The panel's place depends on the size of the view, so it is worked out again after every
    // resize.
    refreshSettingsPanel();
}

// Opens the knowledge base panel, settings panel first out of the way. Unlike the header button it
// does not toggle, so a second call leaves the panel open.
void ChatListLumenoView::addSource()
{
    setRightToggleOn(false);
    setKnowledgeBaseVisible(true);
}

// Ties the two panel flags to outside values in both directions. The view first takes over the
// outside values and only then connects, so its own starting state never overwrites them. Every
// call adds connections and removes none, so bind a view once.
void ChatListLumenoView::bindPanelFlags(Published<bool>& rightToggle, Published<bool>& knowledgeBase)
{
    setRightToggleOn(rightToggle.get());
    setKnowledgeBaseVisible(knowledgeBase.get());
    rightToggle.subscribe(this, [this](const bool& on) { setRightToggleOn(on); });
    knowledgeBase.subscribe(this, [this](const bool& visible) { setKnowledgeBaseVisible(visible); });
    // The handlers below keep these bare pointers, so both outside flags must live as long as this
    // view can still emit.
    Published<bool>* right = &rightToggle;
    Published<bool>* side = &knowledgeBase;
    connect(this, &ChatListLumenoView::rightToggleChanged, this, [right](bool on) {
        // A value that already matches is not set again, so a change that came from outside does
        // not travel back.
        if (right->get() != on) {
            right->set(on);
        }
    });
    connect(this, &ChatListLumenoView::knowledgeBaseVisibleChanged, this, [side](bool visible) {
        if (side->get() != visible) {
            side->set(visible);
        }
    });
}

// Keeps the flag, updates the header button that offers the panel, and announces the change. The
// panel itself is not part of this view: showing it is up to the receiver of the signal.
void ChatListLumenoView::setKnowledgeBaseVisible(bool visible)
{
    if (visible != m_isKnowledgeBaseVisible) {
        m_isKnowledgeBaseVisible = visible;
        refreshHeaderTitle();
        Q_EMIT knowledgeBaseVisibleChanged(visible);
    }
}

// Closes one panel per call, the settings panel first. With both flags on, the first Escape closes
// the settings and the second the knowledge base; with none on, nothing happens.
void ChatListLumenoView::closePanel()
{
    if (m_isRightToggleOn) {
        setRightToggleOn(false);
        if (m_settingsModel) {
            m_settingsModel->isTemperatureFieldFocused.set(false);
        }
    } else if (m_isKnowledgeBaseVisible) {
        setKnowledgeBaseVisible(false);
    }
}

// Runs at every showing, not just the first: the threads are loaded and both keys checked again
// each time.
void ChatListLumenoView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_controller.loadData();
    validateChatAPIKey();
    validateEmbeddingAPIKey();
    // "5 min. ago" is true only when written: while the list shows, its cards follow the clock.
    if (!m_clockTick) {
        m_clockTick = new QTimer(this);
        m_clockTick->setInterval(1000);
        connect(m_clockTick, &QTimer::timeout, this, [this] {
            // Only the time text of the existing cards is renewed. A rebuild every second would
            // replace cards under the pointer.
            for (ChatThreadCardView* card : cards()) {
                card->showTimeAgo(
                    chat::ThreadSummaries::formatTimeAgo(m_controller.summaries().getDateUpdated(card->chatData())));
            }
        });
    }
    m_clockTick->start();
}

void ChatListLumenoView::hideEvent(QHideEvent* event)
{
    // The timer is made at the first showing, so a hide that comes earlier finds none.
    if (m_clockTick) {
        m_clockTick->stop();
    }
    QWidget::hideEvent(event);
}

// What is checked is the provider of the session's current model, read at the moment of the call.
void ChatListLumenoView::validateChatAPIKey()
{
    m_readiness->validateChatAPIKey(m_controller.ops().session().currentModel.provider);
}

// Without a callback for the selected brain's record, the check is handed no record.
void ChatListLumenoView::validateEmbeddingAPIKey()
{
    // The session's brain name decides whether there is anything to check; the record the window
    // selected supplies what is checked.
    m_readiness->validateEmbeddingAPIKey(m_controller.ops().session().selectedBrain,
        m_environment.selectedBrainRecord ? m_environment.selectedBrainRecord() : std::nullopt);
}

void ChatListLumenoView::refreshBanners()
{
    // Both messages are set before the loop, which decides from them which boxes to show.
    m_chatKeyBanner->setMessage(m_readiness->chatAPIKeyErrorMessage.get());
    m_embeddingBanner->setMessage(m_readiness->embeddingErrorMessage.get());
    for (ReadinessBanner* banner : { m_chatKeyBanner, m_embeddingBanner }) {
        // The holder around the centred column keeps no empty gap while its banner is hidden.
        banner->parentWidget()->parentWidget()->setVisible(!banner->message().isEmpty());
    }
}

// The suggested questions appear only in the empty state, so while thread cards are shown a change
// in them needs no rebuild.
void ChatListLumenoView::questionsChanged()
{
    if (m_controller.showsSuggestions()) {
        scheduleRebuild();
    }
}

// Any number of changes before the queued call runs lead to a single rebuild.
void ChatListLumenoView::scheduleRebuild()
{
    if (m_rebuildPending) {
        return;
    }
    m_rebuildPending = true;
    // The change may come from inside a card's own click; the cards are replaced once it returns.
    QTimer::singleShot(0, this, [this] {
        // The mark is cleared before the rebuild, so a change that arrives during it queues
        // another one and is not dropped.
        m_rebuildPending = false;
        rebuild();
    });
}

// Brings the count line, the Select pill and the bulk bar in line with the controller.
void ChatListLumenoView::refreshBars()
{
    const QList<chat::ChatData>& visible = m_controller.visibleChatData();
    const bool selecting = m_controller.isSelectMode();
    // Both parents up is the margin box from withMargins(), so its gap goes along with the bar. A
    // search that matches nothing therefore leaves no empty strip.
    m_selectionHeader->parentWidget()->parentWidget()->setVisible(!visible.isEmpty());
    m_bulkBar->parentWidget()->parentWidget()->setVisible(selecting && !visible.isEmpty());
    m_count->setText(conversationsText(visible.size()));
    // The member has a more general type; the cast holds because buildSelectionHeader() always
    // makes a PillButton. The same goes for the select-all button and buildBulkBar().
    auto* select = static_cast<PillButton*>(m_selectButton);
    select->setText(selecting ? QStringLiteral("Cancel") : QStringLiteral("Select"));
    select->setLook({ selecting ? QStringLiteral("xmark") : QStringLiteral("checkmark.circle"), selecting ? 12 : 13,
        systemFont(14, QFont::Medium), CorvaneTheme::Primary::p500(), CorvaneTheme::Primary::subtle(), 16, 8, 8, 8 });
    const bool all = m_controller.allVisibleSelected();
    static_cast<PillButton*>(m_selectAll)
        ->setLook({ all ? QStringLiteral("checkmark.square.fill") : QStringLiteral("square"), 16,
            systemFont(13, QFont::Medium), all ? CorvaneTheme::Primary::p500() : CorvaneTheme::Text::secondary(),
            std::nullopt, 0, 0, 10, 0, CorvaneTheme::Text::primary() });
    m_selectAll->setText(QStringLiteral("%1 selected").arg(m_controller.selectedCount()));
    // The caption was set after the look and its width counts in the size hint: "10 selected"
    // needs more room than "9 selected".
    m_selectAll->updateGeometry();
    // With nothing selected the button is off, and the pill paints itself faded.
    m_deleteAll->setEnabled(m_controller.selectedCount() > 0);
}

// Replaces all the scrolled content with a new widget built from the controller's present state.
// The header and the bars are refreshed first, so they are current even when a held card puts the
// rest off.
void ChatListLumenoView::rebuild()
{
    refreshHeaderTitle();
    refreshBars();
    // A card held down stays until it is let go: the release goes where the press went, so a card
    // made anew in between would never get it and the click would be lost.
    for (ChatThreadCardView* card : cards()) {
        if (card->isPressed()) {
            // The card's pressEnded handler in rebuildRows() picks this mark up and queues the
            // rebuild that is given up here.
            m_rebuildOnRelease = true;
            return;
        }
    }
    // The position belongs to the content about to be removed, so it is kept and put back at the
    // end.
    const int scrolled = m_scroll->verticalScrollBar()->value();
    auto* content = new QWidget();
    content->setObjectName(QStringLiteral("threadContent"));
    auto* rows = new QVBoxLayout(content);
    rows->setSpacing(12);
    rows->setContentsMargins(0, 16, 0, 40);
    // The old button goes with the old content; rebuildRows() sets the pointer again only if it
    // makes a new one.
    m_older = nullptr;
    if (m_controller.showsSuggestions()) {
        // The empty state starts lower than the cards: 40 from the top instead of 16.
        rows->setContentsMargins(0, 40, 0, 40);
        rows->addWidget(buildEmptyState());
    } else {
        rebuildRows(rows);
    }
    // Takes up the spare height, so a few cards stay at the top and do not spread over the
    // viewport.
    rows->addStretch(1);
    // takeWidget() hands the old content back to the caller, so it has to be deleted here.
    // deleteLater() leaves that to the event loop, after any handler still running in it.
    if (QWidget* old = m_scroll->takeWidget()) {
        old->deleteLater();
    }
    // The wrapper has no parent because the scroll area takes ownership of it. m_content keeps the
    // inner widget, which is where cards() and questionButtons() search.
    m_scroll->setWidget(centred(content, nullptr));
    m_content = content;
    // The scroll bar limits the value to its range, so a list that became shorter ends up at its
    // foot.
    m_scroll->verticalScrollBar()->setValue(scrolled);
}

// Fills the column with one card per visible thread, then a note when a search finds nothing or a
// button for older threads. The note needs a search text and the button needs none, so they never
// appear together.
void ChatListLumenoView::rebuildRows(QVBoxLayout* rows)
{
    chat::ThreadListController& list = m_controller;
    for (const chat::ChatData& row : list.visibleChatData()) {
        // The card gets a snapshot of its thread. Later changes reach the list through another
        // rebuild, except the time text, which the clock in showEvent() renews.
        ChatThreadCardView::Inputs inputs;
        inputs.chatData = row;
        inputs.messageCount = list.summaries().getMessageCount(row);
        inputs.timeAgo = chat::ThreadSummaries::formatTimeAgo(list.summaries().getDateUpdated(row));
        inputs.isSelectMode = list.isSelectMode();
        inputs.isChecked = list.isChecked(row.origID);
        // Made without a parent; adding it to the layout below gives it one.
        auto* card = new ChatThreadCardView(std::move(inputs), m_environment.alerts);
        connect(card, &ChatThreadCardView::openRequested, this, [this](const chat::ChatData& opened) {
            // Opening a thread closes the settings panel, as resetting the selection does.
            setRightToggleOn(false);
            m_controller.open(opened);
        });
        connect(card, &ChatThreadCardView::toggleSelectionRequested, &m_controller,
            &chat::ThreadListController::toggleSelection);
        connect(card, &ChatThreadCardView::pressEnded, this, [this] {
            // Reads and clears the mark in one step, so one postponed rebuild is queued once and
            // an ordinary release queues none. It is queued, not run at once, because the card is
            // still handling its own release.
            if (std::exchange(m_rebuildOnRelease, false)) {
                scheduleRebuild();
            }
        });
        connect(card, &ChatThreadCardView::clearMessagesConfirmed, this, [this](const QUuid& id) {
            m_controller.ops().clearAllMessages(id);
            m_controller.ops().list().toggleReloader();
        });
        connect(card, &ChatThreadCardView::deleteConfirmed, this, [this](const QUuid& id) {
            m_controller.ops().deleteThread(id);
            m_controller.ops().list().toggleReloader();
        });
        rows->addWidget(card);
    }
    // The search reads titles only; a blank page would read as though the threads were gone.
    if (!list.searchText().isEmpty() && list.visibleChatData().isEmpty()) {
        auto* none = plainLabel(
            QStringLiteral("No conversation title contains \u201C") + list.searchText() + QStringLiteral("\u201D"),
            systemFont(13, QFont::Medium), CorvaneTheme::Text::secondary());
        none->setObjectName(QStringLiteral("noTitleMatches"));
        none->setWordWrap(true);
        none->setAlignment(Qt::AlignHCenter);
        // The label contains what the user typed. Left to detect the format itself, it could take
        // a search for "<b>" as markup and not show it.
        none->setTextFormat(Qt::PlainText);
        rows->addWidget(none);
    }
    // Older threads are a click away; the search already reaches all of them.
    if (list.searchText().isEmpty() && list.hasMore()) {
        auto* older = new TextButtonLumenoView(QStringLiteral("Show older conversations"));
        older->setObjectName(QStringLiteral("olderButton"));
        connect(older, &QAbstractButton::clicked, &m_controller, &chat::ThreadListController::loadMore);
        rows->addWidget(older, 0, Qt::AlignHCenter);
        m_older = older;
    }
}

// Builds the suggestions shown in place of the cards. The widget is returned without a parent and
// gets one when rebuild() adds it to its layout.
QWidget* ChatListLumenoView::buildEmptyState()
{
    auto* empty = new QWidget();
    empty->setObjectName(QStringLiteral("emptyState"));
    attachTip(empty, chat::InAppTip::StartNewChatTip);
    auto* stack = new QVBoxLayout(empty);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(12);
    auto* heading = makeCapitalHeaderText(QStringLiteral("TRY ASKING"), 12, empty);
    heading->setContentsMargins(16 + 4, 0, 4, 0);
    stack->addWidget(heading);
    const chat::ThreadListController& list = m_controller;
    const chat::ChatSessionState& session = const_cast<chat::ThreadListController&>(list).ops().session();
    const QString& brain = session.selectedBrain;
    // Whether the questions come from a brain depends on both the window's selection and the
    // session's brain id; an unset callback counts as no brain selected.
    const bool fromBrain = chat::isFromBrain(
        m_environment.hasSelectedBrain && m_environment.hasSelectedBrain(), session.selectedBrainId);
    auto* grid = new QVBoxLayout();
    grid->setSpacing(20);
    for (const chat::SuggestedQuestion& question :
        chat::getQuestionsToDisplay(fromBrain, brain, m_environment.questions)) {
        // The same card as the empty chat's: a title of two lines at most, ending in "…" where it
        // needs more, however narrow the column (the knowledge panel open beside it).
        auto* card = new SampleQuestionCard(question, empty);
        // questionButtons() finds the cards by this name, so the two must change together.
        card->setObjectName(QStringLiteral("questionCard"));
        card->setText(question.title);
        // The handler runs long after the loop, when the reference to the question is no longer
        // valid, so it keeps its own copy of the title. The click sends it through the same signal
        // as text typed in the plain composer field.
        const QString title = question.title;
        connect(card, &QAbstractButton::clicked, this, [this, title] { Q_EMIT sendMessageRequested(title); });
        grid->addWidget(card);
    }
    stack->addLayout(grid);
    return empty;
}

// Searches the current content each time, so there is no separate list of cards to keep in step
// with rebuilds. Empty before the first rebuild and while the suggestions are shown.
QList<ChatThreadCardView*> ChatListLumenoView::cards() const
{
    return m_content ? m_content->findChildren<ChatThreadCardView*>() : QList<ChatThreadCardView*>();
}

QList<HoverButton*> ChatListLumenoView::questionButtons() const
{
    QList<HoverButton*> buttons;
    if (!m_content) {
        return buttons;
    }
    for (HoverButton* button : m_content->findChildren<HoverButton*>()) {
        // The content can hold other buttons too, so the type alone does not pick out the
        // questions.
        if (button->objectName() == QStringLiteral("questionCard")) {
            buttons.append(button);
        }
    }
    return buttons;
}

// Asks before deleting the selected threads; without a selection or an alert service nothing
// happens. The count is used only for the wording: 1 gives "Delete 1 conversation?" and 3 gives
// "Delete 3 conversations?". What is deleted is up to the controller at the time of the answer.
void ChatListLumenoView::confirmBulkDelete()
{
    const int count = m_controller.selectedCount();
    if (count == 0 || !m_environment.alerts) {
        return;
    }
    AlertQuestion question {
        QStringLiteral("Delete %1 conversation%2?").arg(count).arg(count == 1 ? QString() : QStringLiteral("s")),
        QStringLiteral("This will permanently remove the selected conversations and their messages."),
        { QStringLiteral("Delete"), QStringLiteral("Cancel") }, AlertStyle::Warning
    };
    // The answer may come after this view is gone. The guarded pointer is then null and the
    // deletion is skipped.
    QPointer<ChatListLumenoView> self(this);
    confirmThen(
        m_environment.alerts, std::move(question), this,
        [self] {
            if (self) {
                self->m_controller.performBulkDelete();
            }
        },
        QStringLiteral("Bulk delete confirmation"));
}

} // namespace corvane::ui

#include "moc_ChatListLumenoView.cpp"
