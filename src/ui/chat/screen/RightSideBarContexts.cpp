/*
 * Lists the passages behind a chat reply as a scrolling column of cards and opens a card's source
 * on request. The constructor builds the frame, rebuild() takes the display order from the chat
 * model, and addCards() turns it into widgets, at first no more than 50. Reaching the end of the
 * list runs growIfAtEnd(), which adds a page. Three fields must agree: m_order holds the whole
 * order, m_cards the part of it already handled, and m_displayedItemCount how far to go. A card's
 * button calls openSource(), which reads the model again and leaves the opening to the
 * RenderServices callbacks.
 */
#include "ui/chat/screen/RightSideBarContexts.h"

#include "chat/render/ChatRenderModel.h"
#include "platform/AlertService.h"
#include "ui/kit/ActionButtons.h"
#include "ui/theme/CorvaneTheme.h"
#include "ui/theme/IconTable.h"
#include "ui/theme/NamedColors.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QTextDocument>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace corvane::ui {

namespace side_bar_detail {

// The HexArgb form keeps the alpha channel for the style sheet: opaque red becomes #ffff0000.
QString cssColor(const AdaptiveColor& color)
{
    return color.current().name(QColor::HexArgb);
}

/// One passage: its number, source, text, kind and a link to open the source.
QWidget* makeReferenceCardView(const chat::ReferenceCard& card, RightSideBarContexts* panel)
{
    // The frame has no parent until addCards() inserts it into the list's layout; up to then the
    // caller owns it.
    auto* frame = new QFrame;
    frame->setObjectName(QStringLiteral("referenceCard"));
    frame->setProperty("position", card.index);
    frame->setStyleSheet(QStringLiteral("QFrame#referenceCard { background: %1; border: 0.5px solid %2; "
                                        "border-radius: 10px; }")
                             .arg(cssColor(CorvaneTheme::Background::card()), cssColor(CorvaneTheme::border())));
    auto* column = new QVBoxLayout(frame);
    column->setContentsMargins(12, 10, 12, 10);
    column->setSpacing(8);

    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    const int side = chat::referenceBadgeSide(card.displayNumber);
    auto* badge = new QLabel(QString::number(card.displayNumber));
    badge->setObjectName(QStringLiteral("referenceBadge"));
    badge->setAlignment(Qt::AlignCenter);
    badge->setFixedSize(side, side);
    badge->setFont(pixelFont(12, QFont::DemiBold));
    badge->setStyleSheet(QStringLiteral("QLabel { color: %1; background: %2; border-radius: 6px; }")
                             .arg(cssColor(CorvaneTheme::Primary::p500()), cssColor(CorvaneTheme::Primary::subtle())));
    header->addWidget(badge);
    auto* name = plainLabel(card.fileName, 13, CorvaneTheme::Text::primary(), QFont::Medium);
    name->setObjectName(QStringLiteral("referenceName"));
    name->setWordWrap(false);
    // Ignored takes the name's own width out of the layout, so a long file name is cut at the
    // card's edge instead of pushing the card wider than a panel that has no horizontal scroll
    // bar.
    name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    header->addWidget(name, 1);
    column->addLayout(header);

    // The passage is outside text: shown from its inline Markdown, selectable, fetching nothing.
    auto* body = new AutoHeightTextView;
    body->setObjectName(QStringLiteral("referenceText"));
    auto document = std::make_shared<QTextDocument>();
    document->setDefaultFont(pixelFont(13));
    document->setMarkdown(card.text, QTextDocument::MarkdownDialectCommonMark);
    body->setSharedDocument(document);
    // The flags for links are left out, so a link inside the passage can be selected as text but
    // not clicked.
    body->setTextInteractionFlags(Qt::TextSelectableByMouse);
    body->setStyleSheet(QStringLiteral("QTextBrowser { color: %1; background: transparent; border: none; }")
                            .arg(cssColor(CorvaneTheme::Text::secondary())));
    column->addWidget(body);

    auto* footer = new QHBoxLayout;
    auto* kind = plainLabel(card.fileType, 11, CorvaneTheme::Text::tertiary(), QFont::Medium);
    kind->setObjectName(QStringLiteral("referenceKind"));
    kind->setVisible(!card.fileType.isEmpty());
    kind->setStyleSheet(QStringLiteral("QLabel { background: %1; border-radius: 4px; padding: 2px 6px; }")
                            .arg(cssColor(CorvaneTheme::Background::subtle())));
    footer->addWidget(kind);
    footer->addStretch(1);
    auto* open = new QPushButton;
    open->setObjectName(QStringLiteral("referenceOpen"));
    open->setText(QStringLiteral("Open"));
    // The committed icon set has no arrow out of a square; the share arrow is the nearest.
    open->setIcon(symbolIcon(QStringLiteral("square.and.arrow.up"), CorvaneTheme::Primary::p500().current(), 11));
    open->setFont(pixelFont(11));
    open->setCursor(Qt::PointingHandCursor);
    open->setFlat(true);
    open->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: none; background: transparent; }")
                            .arg(cssColor(CorvaneTheme::Primary::p500())));
    // The click carries the position, because the card data is gone by then and openSource()
    // builds it again from the model. With the panel as context, the connection ends when the
    // panel does.
    const int position = card.index;
    QObject::connect(open, &QPushButton::clicked, panel, [panel, position] { panel->openSource(position); });
    footer->addWidget(open);
    column->addLayout(footer);
    return frame;
}

} // namespace side_bar_detail

using namespace side_bar_detail;

// The model is kept by reference and must outlive the panel. The widgets are made before the
// signals are connected, since the slots use m_header, m_list and m_scroll without a null check.
RightSideBarContexts::RightSideBarContexts(chat::ChatRenderModel& source, RenderServices render, QWidget* parent)
    : QFrame(parent)
    , m_source(source)
    , m_render(std::move(render))
{
    setObjectName(QStringLiteral("referencesSideBar"));
    setAutoFillBackground(false);
    auto* column = new QVBoxLayout(this);
    // The one pixel on the left stays free for the border line that paintEvent() draws.
    column->setContentsMargins(1, 0, 0, 0);
    column->setSpacing(0);

    auto* headerRow = new QHBoxLayout;
    headerRow->setContentsMargins(16, 12, 12, 8);
    m_header = plainLabel(QString(), 12, AssetColor::dimHeaderTextLumeno(), QFont::Medium);
    m_header->setObjectName(QStringLiteral("referencesHeader"));
    headerRow->addWidget(m_header, 1);
    auto* closeButton = IconButtonLumenoView::closeButton(12, this);
    closeButton->setObjectName(QStringLiteral("referencesClose"));
    connect(closeButton, &QAbstractButton::clicked, this, &RightSideBarContexts::close);
    headerRow->addWidget(closeButton);
    column->addLayout(headerRow);

    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // Escape closes the panel only while the focus is on it or on one of its children.
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, &RightSideBarContexts::close);

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("referencesList"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_listHost = new QWidget;
    m_listHost->setObjectName(QStringLiteral("referencesListHost"));
    m_list = new QVBoxLayout(m_listHost);
    m_list->setContentsMargins(12, 4, 12, 12);
    m_list->setSpacing(10);
    // The stretch takes the spare height, so a few cards stay together at the top. It must remain
    // the last item, as addCards() inserts just before it.
    m_list->addStretch(1);
    m_scroll->setWidget(m_listHost);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_listHost->setAutoFillBackground(false);
    column->addWidget(m_scroll, 1);
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, &RightSideBarContexts::growIfAtEnd);
    // After a resize the bar can be at its end without having moved: at value 300, a maximum that
    // shrinks from 500 to 300 is enough.
    connect(m_scroll->verticalScrollBar(), &QScrollBar::rangeChanged, this, &RightSideBarContexts::growIfAtEnd);

    // The cards are renewed before the scroll, so that the picked one can be found among them. A
    // pick already handled is passed over, or each change of the model would pull the user back to
    // it.
    connect(&m_source, &chat::ChatRenderModel::sidebarChanged, this, [this] {
        rebuild();
        if (m_source.scrollToContextIndex && m_source.scrollToContextIndex != m_lastPicked) {
            scrollToPicked();
        }
    });
    rebuild();
    // The first scroll waits for the cards to be laid out.
    QTimer::singleShot(100, this, &RightSideBarContexts::scrollToPicked);
}

QString RightSideBarContexts::headerText() const
{
    return m_header->text();
}

// The number in the header counts the whole content list, with blank passages and those not yet
// paged in: 120 passages give "References [120]" while m_cards holds 50 entries.
void RightSideBarContexts::rebuild()
{
    m_header->setText(QStringLiteral("References [%1]").arg(m_source.contentList.size()));
    const QList<int> order = chat::referenceDisplayOrder(m_source.contentList, m_source.contextDisplayIndices);
    // With an unchanged order the present cards stay, and with them the scroll position and any
    // selected text.
    if (order == m_order && !m_cards.isEmpty()) {
        return;
    }
    m_order = order;
    // Deleting a card also takes it out of the layout. A blank passage has a null pointer here,
    // for which delete does nothing.
    for (const auto& [position, card] : m_cards) {
        delete card;
    }
    m_cards.clear();
    // The count reached by scrolling survives a rebuild: after growing to 100, a new order of 80
    // passages gets min(80, 100) = 80 entries at once.
    addCards(std::min<int>(m_order.size(), m_displayedItemCount));
}

// Continues after the entries already held: with 50 held and upTo 100 it handles places 50 to 99
// of the order. upTo must not exceed the size of m_order; both callers ensure that with std::min.
void RightSideBarContexts::addCards(int upTo)
{
    for (int i = m_cards.size(); i < upTo; ++i) {
        const int position = m_order.at(i);
        QWidget* view = nullptr;
        if (std::optional<chat::ReferenceCard> card
            = chat::makeReferenceCard(m_source.contentList, m_source.contextDisplayIndices, position)) {
            nameWebSource(*card);
            view = makeReferenceCardView(*card, this);
            // With three cards the layout holds four items, so the new card goes to index 3 and
            // the stretch moves to 4.
            m_list->insertWidget(m_list->count() - 1, view);
        }
        // A blank passage holds its place in the order without a card.
        m_cards.append({ position, view });
    }
}

void RightSideBarContexts::nameWebSource(chat::ReferenceCard& card) const
{
    // A page reads by the title its brain keeps for it; an address's last piece says nothing.
    const QUrl address(card.fileNameFullPath, QUrl::StrictMode);
    if (!(address.scheme() == u"http" || address.scheme() == u"https") || address.host().isEmpty()) {
        return;
    }
    // The title callback is optional, and a title of spaces alone counts as none; the host stands
    // in for both.
    const QString title = m_render.webSourceTitle
        ? m_render.webSourceTitle(m_source.selectedBrain(), card.fileNameFullPath).trimmed()
        : QString();
    card.fileName = title.isEmpty() ? address.host() : title;
}

// With 120 passages the count goes from 50 to 100 and then to min(120, 150) = 120. After that the
// entries held equal the order's size and nothing more is added.
void RightSideBarContexts::growIfAtEnd()
{
    QScrollBar* bar = m_scroll->verticalScrollBar();
    const int held = m_cards.size();
    // A maximum of 0 means that there is nothing to scroll, as before the first layout. Without
    // this test a value of 0 would pass for the end of the list.
    if (held >= m_order.size() || bar->maximum() == 0 || bar->value() < bar->maximum()) {
        return;
    }
    m_displayedItemCount = std::min<int>(m_order.size(), m_displayedItemCount + m_pageSize);
    addCards(m_displayedItemCount);
}

QList<int> RightSideBarContexts::shownPositions() const
{
    QList<int> positions;
    for (const auto& [position, card] : m_cards) {
        if (card) {
            positions.append(position);
        }
    }
    return positions;
}

// Card geometry and the scroll value both count from the top of m_listHost, so they compare
// directly. A card at y 100 that is 100 high has its bottom at 199: at value 198 it is still the
// top one, at 200 it is passed.
int RightSideBarContexts::topVisiblePosition() const
{
    const int top = m_scroll->verticalScrollBar()->value();
    for (const auto& [position, card] : m_cards) {
        if (card && card->geometry().bottom() > top) {
            return position;
        }
    }
    return -1;
}

void RightSideBarContexts::scrollToPicked()
{
    m_lastPicked = m_source.scrollToContextIndex;
    if (!m_lastPicked) {
        return;
    }
    for (const auto& [position, card] : m_cards) {
        if (position == *m_lastPicked && card) {
            // Freshly inserted cards may not have been placed yet; this sets their geometry before
            // it is read.
            m_listHost->layout()->activate();
            // The top margin stays in view: the first card lies at y 4 and gives value 0. The bar
            // clamps a value beyond its range, so one of the last cards may stop below the top
            // edge.
            m_scroll->verticalScrollBar()->setValue(card->geometry().top() - m_list->contentsMargins().top());
            return;
        }
    }
}

// The model changes before the signal goes out, so a slot already finds the pick cleared and the
// side bar marked as not shown.
void RightSideBarContexts::close()
{
    m_source.scrollToContextIndex.reset();
    m_source.showRightSidebar = false;
    Q_EMIT closeRequested();
}

void RightSideBarContexts::openSource(int position)
{
    const std::optional<chat::ReferenceCard> card
        = chat::makeReferenceCard(m_source.contentList, m_source.contextDisplayIndices, position);
    if (!card || card->fileNameFullPath.isEmpty()) {
        return;
    }
    // The source came with retrieved text, which documents and shared brains write: a web source
    // opens only as a web address, and a local one only when it is a file of a brain.
    const QString& path = card->fileNameFullPath;
    const QUrl address(path, QUrl::StrictMode);
    // A web scheme ends in this branch either way, so an address without a host is never tried as
    // a file. A path such as "C:/a.pdf" has the scheme "c" and goes on to the checks below.
    if (address.scheme() == u"http" || address.scheme() == u"https") {
        if (address.isValid() && !address.host().isEmpty() && m_render.openUrl) {
            m_render.openUrl(address);
        }
        return;
    }
    // A relative path would depend on the program's working directory, and "://" points to an
    // address of some other scheme.
    if (!QFileInfo(path).isAbsolute() || path.contains(QStringLiteral("://"))) {
        return;
    }
    // This comes before the look at the disk, so a path that is no brain source gets no message on
    // whether it exists. Without the callback no local file opens.
    if (!m_render.isBrainSource || !m_render.isBrainSource(m_source.selectedBrain(), path)) {
        return;
    }
    const QFileInfo file(path);
    if (!file.exists()) {
        showOpenFailure(QStringLiteral("It is no longer at ") + QDir::toNativeSeparators(path) + u'.');
        return;
    }
    // A document opens with its default application; a program or a launcher is only shown in its
    // folder, so that "Open" never runs what a brain holds.
    const bool runnable = isRunnableFile(path);
    // A callback that is not set counts as a failure, like one that returns false, and leads to
    // the message below.
    const bool opened
        = runnable ? m_render.revealFile && m_render.revealFile(path) : m_render.openFile && m_render.openFile(path);
    if (!opened) {
        // Without an application for it (or a file manager) the click would seem to do nothing.
        showOpenFailure((runnable ? QStringLiteral("No file manager on this computer shows it. It is at ")
                                  : QStringLiteral("No application on this computer opens it. It is at "))
            + QDir::toNativeSeparators(path) + u'.');
    }
}

void RightSideBarContexts::showOpenFailure(const QString& message)
{
    if (m_render.alerts) {
        m_render.alerts->showInfo(QStringLiteral("The file could not be opened"), message);
    }
}

void RightSideBarContexts::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The background goes first, or it would cover the border. Both colours are resolved at each
    // paint.
    painter.fillRect(rect(), CorvaneTheme::Background::app().current());
    painter.fillRect(QRect(0, 0, 1, height()), CorvaneTheme::border().current());
}

} // namespace corvane::ui

#include "moc_RightSideBarContexts.cpp"
