/*
 * Builds the small floating support window and the chat panel inside it. The panel keeps no
 * messages of its own: it subscribes to the manager's message list and pending flag, and each
 * notification redraws from the manager's current values. User input goes the other way, through
 * the inherited sendMessage and openTicketSheet or straight to the manager for a new session.
 * Colours follow two paths: painted frames resolve them at paint time, while labels and style
 * sheets hold fixed values that must be set again when the palette changes. The window itself adds
 * the header, the placement and the saved frame.
 */
#include "ui/support/SupportChatWindow.h"

#include "foundation/KeyValueStore.h"
#include "ui/kit/ActionButtons.h"
#include "ui/kit/CorvaneText.h"
#include "ui/kit/Headings.h"
#include "ui/support/SupportMarkdown.h"
#include "ui/support/SupportRows.h"
#include "ui/support/SupportServiceNotice.h"
#include "ui/support/SupportStyle.h"
#include "ui/theme/CorvaneTheme.h"
#include "ui/theme/IconTable.h"
#include "ui/theme/NamedColors.h"

#include <QGraphicsOpacityEffect>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace corvane::ui {

using support_style::colorName;
using support_style::dark;

namespace {

// Widest a message may get, in logical pixels; the reply text's own limit is derived from it, so
// the two change together.
constexpr int bubbleWidth = 280;

// Carries both a light and a dark colour in the options, each with the opacity already applied, so
// applyStyle has no need to touch these buttons.
IconButtonLumenoView* panelIconButton(const QString& symbol, qreal opacity, QWidget* parent)
{
    IconButtonLumenoView::Options options;
    options.color = { withOpacity(AssetColor::activeIconLumeno().light, opacity),
        withOpacity(AssetColor::activeIconLumeno().dark, opacity) };
    options.hoverPadding = 5;
    options.pressedColor = AssetColor::nonActiveTextLumeno();
    auto* button = new IconButtonLumenoView(symbol, options, parent);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

// A rounded fill behind a child, with the panel's faint shadow.
class BubbleFrame : public QWidget
{
public:
    BubbleFrame(AdaptiveColor fill, QWidget* parent)
        : QWidget(parent)
        , m_fill(std::move(fill))
    { }

protected:
    // Resolves the fill on each paint, so a repaint is enough to pick up another theme. The shadow
    // must be drawn first: in a frame 40 high it spans 1 to 40 and the fill then covers 0 to 39,
    // leaving one row of shadow at the bottom.
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        // The faint shadow one pixel down, drawn here: an effect would draw the text through a pixmap.
        const QRectF shape = QRectF(rect()).adjusted(0, 0, 0, -1);
        painter.setBrush(withOpacity(AssetColor::shadowLumeno().resolve(dark()), 0.08));
        painter.drawRoundedRect(shape.translated(0, 1), 16, 16);
        painter.setBrush(m_fill.resolve(dark()));
        painter.drawRoundedRect(shape, 16, 16);
    }

private:
    AdaptiveColor m_fill;
};

// Writes the colour of the current theme into the label's style sheet as a fixed value. It does
// not follow a later theme change, so a label coloured here must either be coloured again by
// applyStyle or be rebuilt. HexArgb keeps the alpha in the colour name; the plain RGB form would
// lose the opacity.
void setColor(QLabel* label, const AdaptiveColor& color, qreal opacity = 1.0)
{
    label->setStyleSheet(u"color: %1; background: transparent;"_s.arg(
        withOpacity(color.resolve(dark()), opacity).name(QColor::HexArgb)));
}

// Forces plain text because QLabel by default guesses the format and would render text that looks
// like HTML as rich text. Message content and the brain name both come through here.
QLabel* plainLabel(const QString& text, int size, QFont::Weight weight, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    QFont font = corvaneFont(TextStyleType::regularText, size);
    font.setWeight(weight);
    label->setFont(font);
    return label;
}

} // namespace

// Reads the message only during construction and keeps just its id, so a changed message or theme
// needs a new bubble. The side comes from where the stretch sits: before the stack it pushes a
// user's message to the right, after it a reply stays on the left.
MessageBubbleView::MessageBubbleView(const support::SupportMessage& message, UrlOpener opener, QWidget* parent)
    : QWidget(parent)
    , m_id(message.id)
{
    setObjectName(message.isUser ? u"supportPanelUserBubble"_s : u"supportPanelReplyBubble"_s);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    if (message.isUser) {
        row->addStretch(1);
    }
    auto* stack = new QWidget(this);
    stack->setMaximumWidth(bubbleWidth);
    auto* column = new QVBoxLayout(stack);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    const Qt::Alignment edge = message.isUser ? Qt::AlignRight : Qt::AlignLeft;
    m_bubble = new BubbleFrame(message.isUser ? AdaptiveColor { withOpacity(AssetColor::activeIconLumeno().light, 0.7),
                                   withOpacity(AssetColor::activeIconLumeno().dark, 0.7) }
                                              : AssetColor::contentCardLumeno(),
        stack);
    auto* inside = new QVBoxLayout(m_bubble);
    inside->setContentsMargins(12, 8, 12, 8);
    if (message.isUser) {
        // What the user typed, as typed: Markdown characters stay characters.
        m_user = plainLabel(message.content, 13, QFont::Normal, m_bubble);
        m_user->setWordWrap(true);
        m_user->setTextInteractionFlags(Qt::TextSelectableByMouse);
        setColor(m_user, AssetColor::contentCardLumeno());
        inside->addWidget(m_user);
    } else {
        m_reply = new SupportReplyText(message.content, std::move(opener), m_bubble, &markdown_theme::customSupport);
        // The 24 is the bubble's left and right margins of 12 each, so the text gets at most 280 -
        // 24 = 256 and the padded bubble still fits its stack. Change the margins and this number
        // together.
        m_reply->setMaximumWidth(bubbleWidth - 24);
        inside->addWidget(m_reply);
    }
    column->addWidget(m_bubble, 0, edge);
    // The timestamp is converted to local time before the date is dropped, and the user's locale
    // picks the short form, such as 24-hour or AM/PM.
    m_time = plainLabel(
        QLocale().toString(message.timestamp.toLocalTime().time(), QLocale::ShortFormat), 10, QFont::Normal, stack);
    m_time->setObjectName(u"supportPanelTime"_s);
    setColor(m_time, AssetColor::secondaryTextLumeno());
    column->addWidget(m_time, 0, edge);
    row->addWidget(stack, 0, Qt::AlignVCenter);
    if (!message.isUser) {
        row->addStretch(1);
    }
}

// The parts are made first because the handlers and the three closing calls use their widgets
// without null checks. Those calls are needed besides the subscriptions: they show a conversation
// the manager already holds, without waiting for its next change.
SupportChatContentView::SupportChatContentView(support::SupportChatManager& manager,
    support::SupportChatContext context, SupportScreenServices services, QWidget* parent)
    : SupportChatView(manager, std::move(context), std::move(services), parent)
{
    setObjectName(u"supportChatContent"_s);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(makeContextBar());
    auto* divider = new QFrame(this);
    divider->setObjectName(u"supportPanelDivider"_s);
    divider->setFixedHeight(1);
    column->addWidget(divider);
    column->addWidget(makeConversation(), 1);
    // Said before anything is typed: where nothing answers, the field would only take words in.
    auto* noticeRow = new QHBoxLayout;
    noticeRow->setContentsMargins(12, 8, 12, 0);
    m_notice = new SupportServiceNotice(m_services, this);
    noticeRow->addWidget(m_notice);
    column->addLayout(noticeRow);
    column->addWidget(makeInputRow());

    // Rows are replaced before the state is refreshed, and the scroll is only queued, so it runs
    // once both have changed what the layout has to show.
    m_manager.messages.subscribe(this, [this](const QList<support::SupportMessage>&) {
        rebuildBubbles();
        refreshState();
        scrollToEnd();
    });
    // A change of the pending flag alone shows or hides the typing row but does not scroll.
    m_manager.isLoading.subscribe(this, [this](bool) { refreshState(); });
    applyStyle();
    rebuildBubbles();
    refreshState();
}

SupportChatContentView::~SupportChatContentView() = default;

// Both labels take their text from m_context once, here; a context without a brain name shows the
// fixed default. The brain label gets no colour yet, which applyStyle supplies.
QWidget* SupportChatContentView::makeContextBar()
{
    auto* bar = new QWidget(this);
    bar->setObjectName(u"supportContextBar"_s);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(12, 6, 12, 6);
    m_pane = new CorvaneText(
        m_context.currentPane + u":"_s, TextStyleType::regularText, 12, AssetColor::activeTextLumeno(), 1.0, bar);
    m_pane->setObjectName(u"supportContextPane"_s);
    row->addWidget(m_pane);
    m_brain = plainLabel(m_context.brainName.value_or(u"Zazed Edod"_s), 11, QFont::Normal, bar);
    m_brain->setObjectName(u"supportContextBrain"_s);
    row->addWidget(m_brain);
    row->addStretch(1);
    m_ticketButton = panelIconButton(u"envelope"_s, 0.5, bar);
    m_ticketButton->setObjectName(u"supportContextTicket"_s);
    m_ticketButton->setToolTip(u"Create support ticket"_s);
    m_ticketButton->setAccessibleName(u"Create support ticket"_s);
    connect(m_ticketButton, &QAbstractButton::clicked, this, &SupportChatContentView::openTicketSheet);
    row->addWidget(m_ticketButton);
    return bar;
}

// Leaves its labels uncoloured and the symbol without a picture; applyStyle fills in both from
// m_tinted and m_emptySymbol. The list holds bare pointers, so a label entered in it must live as
// long as the view and must not be deleted alone.
QWidget* SupportChatContentView::makeEmptyState(QWidget* parent)
{
    auto* empty = new QWidget(parent);
    empty->setObjectName(u"supportPanelEmpty"_s);
    auto* column = new QVBoxLayout(empty);
    column->setContentsMargins(0, 40, 0, 40);
    column->setSpacing(20);
    column->setAlignment(Qt::AlignCenter);
    m_emptySymbol = new QLabel(empty);
    m_emptySymbol->setObjectName(u"supportPanelEmptySymbol"_s);
    column->addWidget(m_emptySymbol, 0, Qt::AlignHCenter);
    auto* title = plainLabel(u"How can we help you today?"_s, 16, QFont::Medium, empty);
    title->setObjectName(u"supportPanelEmptyTitle"_s);
    m_tinted.append({ title, AssetColor::activeTextLumeno() });
    column->addWidget(title, 0, Qt::AlignHCenter);
    auto* offers = new QVBoxLayout;
    offers->setSpacing(10);
    for (const QString& line : { u"Ask us anything about Corvane"_s, u"or"_s }) {
        auto* label = plainLabel(line, 13, QFont::Normal, empty);
        m_tinted.append({ label, AssetColor::secondaryTextLumeno() });
        offers->addWidget(label, 0, Qt::AlignHCenter);
    }
    auto* create = new TextButtonLumenoView(u"Create Ticket"_s, u"envelope"_s, true, empty);
    create->setObjectName(u"supportPanelCreateTicket"_s);
    create->setCursor(Qt::PointingHandCursor);
    connect(create, &QAbstractButton::clicked, this, &SupportChatContentView::openTicketSheet);
    m_emptyTicket = create;
    offers->addWidget(create, 0, Qt::AlignHCenter);
    column->addLayout(offers);
    return empty;
}

// Fixes the column order that rebuildBubbles counts on: the empty page at index 0, then the typing
// row, then the spacer. Bubbles go in between the first two, so anything added above them shifts
// their starting index.
QWidget* SupportChatContentView::makeConversation()
{
    m_conversation = new QScrollArea(this);
    m_conversation->setObjectName(u"supportPanelConversation"_s);
    m_conversation->setWidgetResizable(true);
    m_conversation->setFrameShape(QFrame::NoFrame);
    m_conversation->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget(m_conversation);
    m_column = new QVBoxLayout(content);
    m_column->setContentsMargins(16, 16, 16, 16);
    m_column->setSpacing(12);
    m_empty = makeEmptyState(content);
    m_column->addWidget(m_empty, 1);
    m_typing = new QWidget(content);
    m_typing->setObjectName(u"supportPanelTyping"_s);
    auto* typing = new QHBoxLayout(m_typing);
    typing->setContentsMargins(16, 0, 16, 0);
    typing->addWidget(new TypingIndicatorView(m_typing));
    auto* typingText = plainLabel(u"Support is typing..."_s, 12, QFont::Normal, m_typing);
    m_tinted.append({ typingText, AssetColor::secondaryTextLumeno() });
    typing->addWidget(typingText);
    typing->addStretch(1);
    m_column->addWidget(m_typing);
    // With a stretch of 0 the spacer yields to the empty page's stretch of 1 while that page is
    // visible, which lets the page fill the height and centre its content.
    m_column->addStretch(0);
    m_conversation->setWidget(content);
    // Must come after setWidget, which switches the content's automatic background fill on. With
    // it left on, the panel's own background from paintEvent would be covered.
    content->setAutoFillBackground(false);
    m_conversation->viewport()->setAutoFillBackground(false);
    m_conversation->setStyleSheet(u"QScrollArea { background: transparent; }"_s);
    return m_conversation;
}

QWidget* SupportChatContentView::makeInputRow()
{
    auto* holder = new QWidget(this);
    auto* outer = new QHBoxLayout(holder);
    outer->setContentsMargins(12, 12, 12, 12);
    m_inputRow = new QFrame(holder);
    m_inputRow->setObjectName(u"supportPanelInputRow"_s);
    auto* row = new QHBoxLayout(m_inputRow);
    row->setContentsMargins(8, 8, 8, 8);
    row->setSpacing(8);
    m_startOver = panelIconButton(u"arrow.clockwise"_s, 0.5, m_inputRow);
    m_startOver->setObjectName(u"supportPanelStartOver"_s);
    m_startOver->setToolTip(u"Start new conversation"_s);
    m_startOver->setAccessibleName(u"Start new conversation"_s);
    // Touches no widget here; the panel changes only through what the manager's subscriptions
    // report.
    connect(m_startOver, &QAbstractButton::clicked, this, [this] { m_manager.startNewSession(); });
    row->addWidget(m_startOver);
    m_input = new SupportInputEdit(m_inputRow);
    m_input->setObjectName(u"supportPanelInput"_s);
    m_input->setPlaceholderText(u"Type your message..."_s);
    m_input->setAccessibleName(u"Type your message..."_s);
    m_input->setFont(corvaneFont(TextStyleType::regularText, 13));
    m_input->setFrameShape(QFrame::NoFrame);
    m_input->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_input->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_input->document()->setDocumentMargin(10);
    connect(m_input, &SupportInputEdit::sendRequested, this, &SupportChatContentView::sendMessage);
    // Both slots also run when sendMessage clears the field after a successful send, which dims
    // the send button and shrinks the field back to one line without extra calls.
    connect(m_input, &QPlainTextEdit::textChanged, this, &SupportChatContentView::refreshState);
    connect(m_input, &QPlainTextEdit::textChanged, this, &SupportChatContentView::fitInput);
    row->addWidget(m_input, 1);
    m_send = panelIconButton(u"paperplane.fill"_s, 1.0, m_inputRow);
    m_send->setObjectName(u"supportPanelSend"_s);
    m_send->setAccessibleName(u"Send"_s);
    // refreshState casts this effect without checking its type, so the button must keep a
    // QGraphicsOpacityEffect for as long as the panel lives.
    m_send->setGraphicsEffect(new QGraphicsOpacityEffect(m_send));
    connect(m_send, &QAbstractButton::clicked, this, &SupportChatContentView::sendMessage);
    row->addWidget(m_send);
    outer->addWidget(m_inputRow);
    fitInput();
    return holder;
}

// Sets again everything that holds a resolved colour outside the bubbles: the labels, the symbol's
// pixmap and the style sheet. It runs at the end of construction and on each handled palette
// change. The pixmap is also drawn for the current device pixel ratio.
void SupportChatContentView::applyStyle()
{
    setColor(m_brain, AssetColor::secondaryTextLumeno());
    for (const auto& [label, color] : std::as_const(m_tinted)) {
        setColor(label, color);
    }
    if (m_emptySymbol) {
        m_emptySymbol->setPixmap(symbolPixmap(u"bubble.left.and.bubble.right"_s,
            withOpacity(AssetColor::nonActiveIconLumeno().resolve(dark()), 0.3), 48, devicePixelRatioF()));
    }
    setStyleSheet(
        u"QFrame#supportPanelDivider { background: %1; border: none; }"
        "QWidget#supportContextBar { background: %2; }"
        "QFrame#supportPanelInputRow { background: %2; border-radius: 12px; }"
        "QPlainTextEdit#supportPanelInput { background: %2; color: %3; border: 1px solid %4; "
        "border-radius: 8px; }"_s.arg(colorName(CorvaneTheme::border()), colorName(AssetColor::contentCardLumeno()),
            colorName(AssetColor::activeTextLumeno()), colorName(AssetColor::selectedBGLumeno())));
}

// Setting style sheets can itself send a palette change, so m_restyling stops the handler from
// entering itself again. The bubbles are rebuilt because their label colours were fixed at
// creation. No scroll to the end is requested, as no message has arrived.
void SupportChatContentView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange && !m_restyling) {
        m_restyling = true;
        applyStyle();
        rebuildBubbles();
        m_restyling = false;
    }
}

void SupportChatContentView::fitInput()
{
    // One line to four as the text grows; only beyond four does the field scroll.
    const int line = QFontMetrics(m_input->font()).lineSpacing();
    // A plain text document reports its height in lines, not pixels, with wrapped lines counted,
    // which is why the result can be clamped to 1 to 4 and multiplied by the line spacing.
    const int needed = int(m_input->document()->size().height());
    const int lines = std::clamp(needed, 1, 4);
    // The document margin counts at the top and bottom, as does the frame. With a margin of 10, no
    // frame and a line spacing of 16, this gives 24: one line makes a field 40 high, and six lines
    // are clamped to four, making 88 with the scroll bar allowed.
    const int margins = int(m_input->document()->documentMargin() * 2) + m_input->frameWidth() * 2 + 4;
    m_input->setVerticalScrollBarPolicy(needed > 4 ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    m_input->setFixedHeight(lines * line + margins);
}

// Replaces all bubbles instead of comparing old and new. With three messages the new ones take
// indexes 1, 2 and 3, and the typing row moves to 4. New bubbles share the typing row's parent,
// the scrolled content widget.
void SupportChatContentView::rebuildBubbles()
{
    for (MessageBubbleView* bubble : std::as_const(m_bubbles)) {
        m_column->removeWidget(bubble);
        // Hidden at once: the deletion waits for the event loop, and it must not show till then.
        bubble->hide();
        bubble->deleteLater();
    }
    // Emptied before the new bubbles are added, so the list never keeps a pointer to one that is
    // waiting for deletion.
    m_bubbles.clear();
    int index = 1;
    for (const support::SupportMessage& message : m_manager.messages.get()) {
        auto* bubble = new MessageBubbleView(message, m_services.openUrl, m_typing->parentWidget());
        m_column->insertWidget(index++, bubble);
        m_bubbles.append(bubble);
    }
}

// Derives every visible state afresh from the manager and the input text, so it can be called at
// any time and in any order of notifications. The field stays enabled while a reply is pending, so
// the next question can be drafted.
void SupportChatContentView::refreshState()
{
    const bool empty = m_manager.messages.get().isEmpty();
    const bool loading = m_manager.isLoading.get();
    m_empty->setVisible(empty);
    m_typing->setVisible(loading);
    const bool answered = m_manager.isServiceSetUp();
    m_notice->setVisible(!answered);
    m_input->setEnabled(answered);
    m_input->setPlaceholderText(answered ? u"Type your message..."_s : u"No support service answers here"_s);
    // Text of only spaces or line breaks trims to nothing and keeps the button off. This governs
    // the button alone: Return calls sendMessage directly, where the manager's send has the final
    // say.
    const bool canSend = !m_input->toPlainText().trimmed().isEmpty() && !loading && answered;
    m_send->setEnabled(canSend);
    static_cast<QGraphicsOpacityEffect*>(m_send->graphicsEffect())->setOpacity(canSend ? 1.0 : 0.4);
}

void SupportChatContentView::scrollToEnd()
{
    // After the layout has taken the new rows: the typing row while a reply is pending, else the
    // newest message, lies at the bottom edge.
    QTimer::singleShot(0, m_conversation, [this] {
        QScrollBar* bar = m_conversation->verticalScrollBar();
        bar->setValue(bar->maximum());
    });
}

// Fills only the rounded shape; outside its corners the window's card colour shows through.
void SupportChatContentView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), 16, 16);
    painter.fillPath(shape, AssetColor::LumenoBgColor().resolve(dark()));
}

// Keeps 20 pixels from the right and bottom edges. For an available area of 1920 by 1040 at (0, 0)
// and a window of 400 by 600, the origin is (1500, 420). Adding the area's own x and y keeps this
// right when it does not start at zero.
QPoint SupportChatWindow::bottomRightOrigin(const QRect& available, const QSize& size)
{
    return QPoint(
        available.x() + available.width() - size.width() - 20, available.y() + available.height() - size.height() - 20);
}

// The Tool flag makes this a separate window even with a parent, which still owns and deletes it.
SupportChatWindow::SupportChatWindow(support::SupportChatManager& manager, support::SupportChatContext context,
    SupportScreenServices services, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint)
    , m_defaults(services.defaults)
{
    setObjectName(u"supportChatWindow"_s);
    setWindowTitle(u"Support Chat"_s);
    setMinimumSize(minimumFrame);
    setMaximumSize(maximumFrame);
    resize(initialSize);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* headerBar = new QWidget(this);
    headerBar->setObjectName(u"supportWindowHeader"_s);
    auto* headerRow = new QHBoxLayout(headerBar);
    headerRow->setContentsMargins(16, 12, 16, 12);
    m_header = plainLabel(u"Support Chat"_s, 14, QFont::DemiBold, headerBar);
    headerRow->addWidget(m_header);
    headerRow->addStretch(1);
    column->addWidget(headerBar);
    auto* divider = new QFrame(this);
    divider->setObjectName(u"supportWindowDivider"_s);
    divider->setFixedHeight(1);
    column->addWidget(divider);
    // The services are moved away here, so m_defaults has to be taken from them earlier, in the
    // initializer list.
    m_content = new SupportChatContentView(manager, std::move(context), std::move(services), this);
    column->addWidget(m_content, 1);
    setStyleSheet(
        u"QFrame#supportWindowDivider { background: %1; border: none; }"_s.arg(colorName(CorvaneTheme::border())));

    // No store, no saved value and data that restoreGeometry rejects all lead to the bottom-right
    // corner. The resize above must already have happened, because that position is computed from
    // the current size.
    const QByteArray saved
        = m_defaults ? QByteArray::fromBase64(m_defaults->stringValue(frameKey).toLatin1()) : QByteArray();
    if (saved.isEmpty() || !restoreGeometry(saved)) {
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            move(bottomRightOrigin(screen->availableGeometry(), size()));
        }
    }
}

SupportChatWindow::~SupportChatWindow() = default;

// A window that is merely covered by others or minimised still counts as visible in Qt, so
// toggling hides it.
void SupportChatWindow::toggleWindow()
{
    if (isVisible()) {
        hideWindow();
    } else {
        showWindow();
    }
}

void SupportChatWindow::showWindow()
{
    show();
    raise();
    activateWindow();
}

void SupportChatWindow::hideWindow()
{
    hide();
}

// Saving here covers both hideWindow and closing by the title bar, since each hides the widget.
void SupportChatWindow::hideEvent(QHideEvent* event)
{
    saveFrame();
    QWidget::hideEvent(event);
}

// Base64 turns the binary geometry into ASCII, so it survives storage as a string; the constructor
// reverses exactly these steps under the same key. Without a store nothing is saved.
void SupportChatWindow::saveFrame()
{
    if (m_defaults) {
        m_defaults->setValue(frameKey, QString::fromLatin1(saveGeometry().toBase64()));
    }
}

void SupportChatWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), CorvaneTheme::Background::card().resolve(dark()));
}

} // namespace corvane::ui

#include "moc_SupportChatWindow.cpp"
