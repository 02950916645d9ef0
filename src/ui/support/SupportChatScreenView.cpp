/*
 * Lays out the support chat pane: a toolbar, a landing page of question cards or the conversation,
 * a notice, and the input bar. The conversation itself lives in the manager. Its `messages` and
 * `isLoading` subscriptions call `rebuildRows()` and `refreshState()`, which derive what is shown
 * and enabled from the manager and the typed text. User actions go to the manager or through
 * `sendMessage()`, and the pane changes when the manager's values do. The widgets have to exist
 * before the first refresh, so the constructor builds them all first. A change of palette repeats
 * the styling and both updates.
 */
#include "ui/support/SupportChatScreenView.h"

#include "ui/kit/CorvaneText.h"
#include "ui/support/SupportChatWindow.h"
#include "ui/support/SupportRows.h"
#include "ui/support/SupportServiceNotice.h"
#include "ui/support/SupportStyle.h"
#include "ui/theme/CorvaneTheme.h"
#include "ui/theme/IconTable.h"

#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace corvane::ui {

using support_style::colorName;
using support_style::dark;

namespace {

// Makes a link without an icon. The symbol's name is kept as a property, so that `styleLink()` can
// draw the icon again in whatever colour the link's state calls for.
QToolButton* toolbarLink(const QString& symbol, const QString& title, QWidget* parent)
{
    auto* link = new QToolButton(parent);
    link->setText(title);
    link->setAccessibleName(title);
    link->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    link->setAutoRaise(true);
    link->setCursor(Qt::PointingHandCursor);
    link->setFont(corvaneFont(TextStyleType::regularText, 12));
    link->setProperty("symbol", symbol);
    return link;
}

/// The toolbar's row of links: on a narrow pane (half a screen) the links keep their symbols and drop
/// their titles, which their tooltips and accessible names still carry, rather than widen the window.
class LinkBar : public QWidget
{
public:
    using QWidget::QWidget;

    // Filled by `makeToolbar()` once the links exist. While it is empty the titles count as zero
    // width.
    QList<QToolButton*> links;

    // The width the row needs with symbols alone, whichever style is showing. If the row takes 600
    // with titles that make up 250 of it, this gives 350; with the titles already dropped, the row
    // takes 350, nothing is subtracted, and the answer is again 350. The layout can therefore
    // shrink the bar below the width of its titles.
    QSize minimumSizeHint() const override
    {
        const QSize full = QWidget::minimumSizeHint();
        return { full.width() - titlesWidth(false), full.height() };
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        // The symbol-only width plus all titles, so the threshold does not depend on the style
        // showing now and the links do not flip back and forth. With 350 and 250, a bar 600 wide
        // shows titles and one 599 wide does not.
        const int withTitles = minimumSizeHint().width() + titlesWidth(true);
        const Qt::ToolButtonStyle style = width() >= withTitles ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonIconOnly;
        for (QToolButton* link : std::as_const(links)) {
            link->setToolButtonStyle(style);
        }
    }

private:
    /// What the titles add to the row: those showing now, or all of them.
    int titlesWidth(bool all) const
    {
        int width = 0;
        for (const QToolButton* link : links) {
            if (all || link->toolButtonStyle() == Qt::ToolButtonTextBesideIcon) {
                // Measured with each link's own font, as the active link is set in a heavier one
                // than the rest.
                width += link->fontMetrics().size(Qt::TextShowMnemonic, link->text()).width() + 4;
            }
        }
        return width;
    }
};

// The pane paints its own background; the scrolled pages lie on it.
void seeThrough(QScrollArea* scroll)
{
    // Call this only after `setWidget()`: before it `widget()` is null, and `setWidget()` itself
    // turns the page's background filling on, which would undo this.
    scroll->viewport()->setAutoFillBackground(false);
    scroll->widget()->setAutoFillBackground(false);
    scroll->setStyleSheet(u"QScrollArea { background: transparent; }"_s);
    scroll->viewport()->setStyleSheet(u"background: transparent;"_s);
}

// Applies the active or plain look. `iconColor` replaces the colour of the icon only; the title
// keeps the colour of its state. The disabled title is that same colour at 0.4 opacity.
void styleLink(QToolButton* link, bool active, std::optional<QColor> iconColor)
{
    const QColor text
        = active ? CorvaneTheme::Primary::p500().resolve(dark()) : CorvaneTheme::Text::secondary().resolve(dark());
    link->setIcon(symbolIcon(link->property("symbol").toString(), iconColor.value_or(text), 11));
    link->setFont(corvaneFont(active ? TextStyleType::semiBold : TextStyleType::regularText, 12));
    link->setStyleSheet(u"QToolButton { color: %1; border: none; border-radius: 6px; padding: %2; background: %3; }"
                        "QToolButton:disabled { color: %4; }"_s.arg(text.name(), active ? u"4px 8px"_s : u"0px"_s,
                            active ? colorName(CorvaneTheme::Primary::subtle()) : u"transparent"_s,
                            withOpacity(text, 0.4).name(QColor::HexArgb)));
}

} // namespace

// The order matters: toolbar, pages, notice and input bar come first, because `applyStyle()`,
// `rebuildRows()` and `refreshState()` use their members unchecked. `context` and `services` have
// been moved into the base, so the body reads `m_services`.
SupportChatScreenView::SupportChatScreenView(support::SupportChatManager& manager, support::SupportChatContext context,
    SupportScreenServices services, QWidget* parent)
    : SupportChatView(manager, std::move(context), std::move(services), parent)
{
    setObjectName(u"supportChatScreen"_s);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(makeToolbar());
    auto* divider = new QFrame(this);
    divider->setObjectName(u"supportDivider"_s);
    divider->setFixedHeight(1);
    column->addWidget(divider);
    m_pages = new QStackedWidget(this);
    // The landing has to be page 0 and the conversation page 1; `refreshState()` and
    // `showsLanding()` go by these numbers.
    m_pages->addWidget(makeLanding());
    m_pages->addWidget(makeConversation());
    column->addWidget(m_pages, 1);
    // Said before anything is typed: where nothing answers, the field would only take words in.
    auto* noticeRow = new QHBoxLayout;
    noticeRow->setContentsMargins(24, 12, 24, 0);
    m_notice = new SupportServiceNotice(m_services, this);
    m_notice->setMaximumWidth(920);
    noticeRow->addWidget(m_notice, 1);
    column->addLayout(noticeRow);
    column->addWidget(makeInputBar());

    m_manager.messages.subscribe(this, [this](const QList<support::SupportMessage>&) {
        rebuildRows();
        refreshState();
    });
    // A reply starting or ending changes no message, so the rows are left as they are.
    m_manager.isLoading.subscribe(this, [this](bool) { refreshState(); });
    applyStyle();
    rebuildRows();
    refreshState();
}

void SupportChatScreenView::applyStyle()
{
    // Colours are resolved for the appearance of the moment; a change of appearance styles again.
    QColor outline = CorvaneTheme::Primary::p400().resolve(dark());
    outline.setAlphaF(0.5);
    // One sheet on the pane styles its children by object name, so renaming a child takes its rule
    // away. The colours go in as fixed values, which is why a new appearance needs this method run
    // again.
    setStyleSheet(
        u"QFrame#supportDivider { background: %1; border: none; }"
        "QPushButton#createTicket { color: %2; background: %3; border: none; border-radius: 8px; padding: 10px 20px; }"
        "QPushButton#createTicket:hover { background: %4; }"
        "QFrame#supportInputBar { background: %5; border: 1px solid %6; border-radius: 14px; }"
        "QPlainTextEdit#supportInput { background: transparent; border: none; color: %7; }"
        "QPushButton#supportSend { background: %2; border: none; border-radius: 8px; }"_s.arg(
            colorName(CorvaneTheme::border()), colorName(CorvaneTheme::Primary::p500()),
            colorName(CorvaneTheme::Primary::subtle()), colorName(CorvaneTheme::Interactive::hover()),
            colorName(CorvaneTheme::Background::card()), outline.name(QColor::HexArgb),
            colorName(CorvaneTheme::Text::primary())));
    m_createTicket->setIcon(symbolIcon(u"plus"_s, CorvaneTheme::Primary::p500().resolve(dark()), 14));
}

void SupportChatScreenView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Setting a style sheet can raise a palette change of its own. The flag keeps that from
    // starting another round inside this one.
    if (event->type() == QEvent::PaletteChange && !m_restyling) {
        m_restyling = true;
        applyStyle();
        rebuildRows();
        refreshState();
        m_restyling = false;
    }
}

SupportChatScreenView::~SupportChatScreenView() = default;

QWidget* SupportChatScreenView::makeToolbar()
{
    auto* bar = new LinkBar(this);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(16, 12, 16, 12);
    row->setSpacing(16);
    m_createTicket = new QPushButton(u"Create Ticket"_s, bar);
    m_createTicket->setObjectName(u"createTicket"_s);
    m_createTicket->setCursor(Qt::PointingHandCursor);
    m_createTicket->setToolTip(u"Create a support ticket"_s);
    m_createTicket->setFont(corvaneFont(TextStyleType::mediumText, 14));
    connect(m_createTicket, &QPushButton::clicked, this, &SupportChatScreenView::openTicketSheet);
    row->addWidget(m_createTicket);
    row->addStretch(1);
    m_faq = toolbarLink(u"questionmark.circle"_s, u"FAQ"_s, bar);
    m_docs = toolbarLink(u"doc.text"_s, u"Support Docs"_s, bar);
    m_videos = toolbarLink(u"play.rectangle.fill"_s, u"Video Tutorials"_s, bar);
    m_clear = toolbarLink(u"trash"_s, u"Clear Chat"_s, bar);
    m_window = toolbarLink(u"bubble.left.and.bubble.right"_s, u"Open in Window"_s, bar);
    connect(m_window, &QToolButton::clicked, this, &SupportChatScreenView::openSupportWindow);
    // There is no direct switch to the landing: it is shown while the message list is empty, so
    // the way back to the questions is to have the manager clear the messages.
    connect(m_faq, &QToolButton::clicked, this, [this] { m_manager.clearMessages(); });
    connect(m_docs, &QToolButton::clicked, this, [this] { openWebAddress(m_services.docsUrl, m_services.openUrl); });
    connect(
        m_videos, &QToolButton::clicked, this, [this] { openWebAddress(m_services.videosUrl, m_services.openUrl); });
    connect(m_clear, &QToolButton::clicked, this, [this] { m_manager.startNewSession(); });
    row->addWidget(m_faq);
    // A divider goes before each of these, so FAQ, added above, starts the group without one. The
    // dividers share the object name of the line below the toolbar and so take its style rule.
    for (QToolButton* link : { m_docs, m_videos, m_clear, m_window }) {
        auto* divider = new QFrame(bar);
        divider->setObjectName(u"supportDivider"_s);
        divider->setFixedSize(1, 14);
        row->addWidget(divider);
        row->addWidget(link);
    }
    // Set last, once all five links exist, since the bar's width calculations run over this list.
    bar->links = { m_faq, m_docs, m_videos, m_clear, m_window };
    return bar;
}

QWidget* SupportChatScreenView::makeLanding()
{
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(u"supportLanding"_s);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget(scroll);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(16, 40, 16, 24);
    column->setSpacing(24);
    auto* heading = new CorvaneText(
        u"Corvane Support Chat Bot"_s, TextStyleType::bold, 26, CorvaneTheme::Text::primary(), 1.0, content);
    heading->setAlignment(Qt::AlignCenter);
    column->addWidget(heading);
    auto* block = new QWidget(content);
    block->setMaximumWidth(820);
    auto* blockColumn = new QVBoxLayout(block);
    blockColumn->setContentsMargins(0, 0, 0, 0);
    blockColumn->setSpacing(16);
    blockColumn->addWidget(new CorvaneText(
        u"Frequently asked questions"_s, TextStyleType::regularText, 13, CorvaneTheme::Text::tertiary(), 1.0, block));
    auto* grid = new QGridLayout;
    grid->setSpacing(16);
    const QList<support::SupportFAQItem>& items = support::supportFAQ::current(m_services.tovaloEdition);
    for (int i = 0; i < items.size(); ++i) {
        auto* card = new FAQCardView(items[i], block);
        // The title is copied into the slot, as the click comes long after the loop has ended.
        // `m_input` is read at the click; it does not exist yet while the landing is being built.
        connect(card, &FAQCardView::clicked, this, [this, title = items[i].title] {
            // The card's question replaces whatever was typed and goes at once.
            m_input->setPlainText(title);
            sendMessage();
        });
        // Three cards to a row: the fifth item, `i` = 4, lands in row 1, column 1.
        grid->addWidget(card, i / 3, i % 3);
        m_cards.append(card);
    }
    for (int c = 0; c < 3; ++c) {
        // Equal shares for all three columns, so cards keep the same width even where a row is not
        // full.
        grid->setColumnStretch(c, 1);
    }
    blockColumn->addLayout(grid);
    column->addWidget(block, 0, Qt::AlignHCenter);
    column->addStretch(1);
    scroll->setWidget(content);
    seeThrough(scroll);
    return scroll;
}

QWidget* SupportChatScreenView::makeConversation()
{
    m_conversation = new QScrollArea(this);
    m_conversation->setObjectName(u"supportConversation"_s);
    m_conversation->setWidgetResizable(true);
    m_conversation->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget(m_conversation);
    auto* outer = new QHBoxLayout(content);
    outer->setContentsMargins(24, 24, 24, 24);
    auto* column = new QWidget(content);
    column->setMaximumWidth(900);
    m_rowsColumn = new QVBoxLayout(column);
    m_rowsColumn->setContentsMargins(0, 0, 0, 0);
    m_rowsColumn->setSpacing(36);
    // Stays below the messages: `rebuildRows()` inserts the rows above it, and the stretch after
    // it takes the spare height. The rows are also given this widget's parent as their own, so it
    // has to be made before the first rebuild.
    m_typing = new QWidget(column);
    m_typing->setObjectName(u"supportTypingRow"_s);
    auto* typingRow = new QHBoxLayout(m_typing);
    typingRow->setContentsMargins(0, 0, 0, 0);
    typingRow->setSpacing(12);
    typingRow->addWidget(makeSupportAvatar(m_typing), 0, Qt::AlignTop);
    auto* indicator = new TypingIndicatorView(m_typing);
    typingRow->addWidget(indicator, 0, Qt::AlignTop);
    typingRow->addStretch(1);
    m_rowsColumn->addWidget(m_typing);
    m_rowsColumn->addStretch(1);
    outer->addWidget(column, 1);
    m_conversation->setWidget(content);
    seeThrough(m_conversation);
    return m_conversation;
}

QWidget* SupportChatScreenView::makeInputBar()
{
    auto* holder = new QWidget(this);
    auto* outer = new QHBoxLayout(holder);
    outer->setContentsMargins(24, 16, 24, 16);
    auto* bar = new QFrame(holder);
    bar->setObjectName(u"supportInputBar"_s);
    bar->setMaximumWidth(920);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(16, 12, 8, 12);
    row->setSpacing(12);
    m_input = new SupportInputEdit(bar);
    m_input->setObjectName(u"supportInput"_s);
    // Tab moves on to the next control instead of typing a tab character.
    m_input->setTabChangesFocus(true);
    m_input->setPlaceholderText(u"Type your message..."_s);
    m_input->setAccessibleName(u"Type your message..."_s);
    m_input->setFont(corvaneFont(TextStyleType::regularText, 14));
    m_input->setFrameShape(QFrame::NoFrame);
    m_input->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    connect(m_input, &SupportInputEdit::sendRequested, this, &SupportChatScreenView::sendMessage);
    // From here on a change of text runs `refreshState()`, which uses `m_send`. That button is
    // made further down, so no text may be set in between.
    connect(m_input, &QPlainTextEdit::textChanged, this, &SupportChatScreenView::refreshState);
    connect(m_input, &QPlainTextEdit::textChanged, this, &SupportChatScreenView::fitInput);
    // Gives the empty field its starting height. The font has to be set before this, because the
    // height is worked out from its line spacing.
    fitInput();
    row->addWidget(m_input, 1);
    m_send = new QPushButton(bar);
    m_send->setObjectName(u"supportSend"_s);
    m_send->setAccessibleName(u"Send"_s);
    m_send->setCursor(Qt::PointingHandCursor);
    m_send->setFixedSize(34, 34);
    m_send->setIcon(symbolIcon(u"paperplane"_s, Qt::white, 14));
    connect(m_send, &QPushButton::clicked, this, &SupportChatScreenView::sendMessage);
    row->addWidget(m_send, 0, Qt::AlignBottom);
    outer->addWidget(bar, 1);
    return holder;
}

void SupportChatScreenView::fitInput()
{
    // The field grows with its text from four lines to ten, then scrolls.
    const int line = QFontMetrics(m_input->font()).lineSpacing();
    // For a plain text edit the document's height is counted in lines, not pixels, with wrapped
    // lines included. Two lines give 4, six give 6 and fifteen give 10. With a line spacing of 17,
    // a document margin of 4 and no frame, the smallest field is 4 * 17 + 8 = 76 high.
    const int lines = std::clamp(int(m_input->document()->size().height()), 4, 10);
    const int margins = int(m_input->document()->documentMargin() * 2) + m_input->frameWidth() * 2;
    m_input->setFixedHeight(lines * line + margins);
}

bool SupportChatScreenView::showsLanding() const
{
    return m_pages->currentIndex() == 0;
}

void SupportChatScreenView::openSupportWindow()
{
    // One window per main window, kept by it: the pane is made anew on every visit.
    QWidget* host = window();
    // Only direct children are searched, which is where the window goes when it is created with
    // `host` as its parent. Context and services are handed over at creation only; a later call
    // just shows the window that is there.
    auto* floating = host->findChild<SupportChatWindow*>(QString(), Qt::FindDirectChildrenOnly);
    if (!floating) {
        floating = new SupportChatWindow(m_manager, m_context, m_services, host);
    }
    floating->showWindow();
}

// Replaces all rows with new ones for the manager's current messages. It touches only the rows, so
// callers follow it with `refreshState()` for the page, the typing row and the buttons.
void SupportChatScreenView::rebuildRows()
{
    for (SupportMessageRow* row : std::as_const(m_rows)) {
        // Taken out of the layout now, not at deletion, so that the positions counted from 0 below
        // belong to the new rows alone.
        m_rowsColumn->removeWidget(row);
        // Hidden at once: the deletion waits for the event loop, and it must not show till then.
        row->hide();
        row->deleteLater();
    }
    m_rows.clear();
    const std::optional<QUuid> latest = m_manager.latestReplyId();
    int index = 0;
    for (const support::SupportMessage& message : m_manager.messages.get()) {
        auto* row = new SupportMessageRow(
            message, !message.isUser && latest == message.id, m_services.openUrl, m_typing->parentWidget());
        connect(row, &SupportMessageRow::createTicketRequested, this, &SupportChatScreenView::openTicketSheet);
        // The new rows take the positions from 0 up and push the typing row down: three messages
        // fill 0 to 2, the typing row is then at 3 and the stretch at 4.
        m_rowsColumn->insertWidget(index++, row);
        m_rows.append(row);
    }
}

// Derives page, links, notice, input and Send from the manager and the field's text, keeping no
// state of its own. It can therefore be called after any change, in any order, and runs on each
// edit of the text as well.
void SupportChatScreenView::refreshState()
{
    const bool empty = m_manager.messages.get().isEmpty();
    const bool loading = m_manager.isLoading.get();
    m_pages->setCurrentIndex(empty ? 0 : 1);
    m_typing->setVisible(loading);
    // FAQ is marked active exactly while the landing is showing; the other links have no active
    // state.
    styleLink(m_faq, empty, std::nullopt);
    styleLink(m_docs, false, std::nullopt);
    styleLink(m_videos, false, QColor(0xFF, 0, 0));
    styleLink(m_clear, false, std::nullopt);
    styleLink(m_window, false, std::nullopt);
    m_clear->setEnabled(!empty);
    const bool answered = m_manager.isServiceSetUp();
    m_notice->setVisible(!answered);
    m_input->setEnabled(answered);
    m_input->setPlaceholderText(answered ? u"Type your message..."_s : u"No support service answers here"_s);
    // A question card sends its question: with no service to ask, it would go nowhere.
    for (FAQCardView* card : std::as_const(m_cards)) {
        card->setEnabled(answered);
    }
    // Text of nothing but spaces or line breaks counts as empty.
    const bool hasText = !m_input->toPlainText().trimmed().isEmpty();
    // Needs text, no reply pending and a service. With text typed while a reply is pending, the
    // button is disabled but stays at full opacity.
    m_send->setEnabled(hasText && !loading && answered);
    // Dimmed for an empty message only; a pending reply disables without dimming.
    auto* dim = qobject_cast<QGraphicsOpacityEffect*>(m_send->graphicsEffect());
    // Made on the first run and reused after that, as this method runs with each keystroke.
    if (!dim) {
        dim = new QGraphicsOpacityEffect(m_send);
        m_send->setGraphicsEffect(dim);
    }
    dim->setOpacity(hasText ? 1.0 : 0.5);
    scrollToBottom();
}

void SupportChatScreenView::scrollToBottom()
{
    // Put off to the next turn of the event loop: rows just added have not been laid out yet, so
    // the scroll bar's maximum would still be the old one. With the scroll area as context, the
    // call is dropped if the area is destroyed first.
    QTimer::singleShot(0, m_conversation, [scroll = QPointer<QScrollArea>(m_conversation)] {
        if (scroll) {
            scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
        }
    });
}

// Fills the pane behind the transparent scroll areas. The colour is resolved at each paint, so
// unlike the style sheet it needs no renewing when the appearance changes.
void SupportChatScreenView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), CorvaneTheme::Background::card().resolve(dark()));
}

} // namespace corvane::ui

#include "moc_SupportChatScreenView.cpp"
