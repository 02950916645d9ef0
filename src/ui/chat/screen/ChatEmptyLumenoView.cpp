/*
 * Builds and keeps up to date what a chat shows while it is empty: a greeting with an offline
 * mark, a line of source counts, the model button, a welcome card and a scrolling list of question
 * cards. The model's session signal and the widget being shown both lead to `refresh()`, which
 * compares the selected brain and role with the last ones seen and rebuilds the cards when either
 * differs. Question changes take their own path and replace the cards only if the list differs. A
 * tapped card or the welcome command hands its text to the model's `sampleTapped`. Without a model
 * the fixed widgets are still built, but no cards are made and the texts stay empty.
 */
#include "ui/chat/screen/ChatEmptyLumenoView.h"

#include "chat/screen/ChatScreenModel.h"
#include "chat/screen/ChatScreenRules.h"
#include "ui/chat/ModelPopoverView.h"
#include "ui/chat/render/RenderCommon.h"
#include "ui/chat/screen/SpotlightAnchor.h"
#include "ui/kit/CorvaneText.h"
#include "ui/kit/Headings.h"
#include "ui/kit/KitStrings.h"
#include "ui/theme/IconTable.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

namespace corvane::ui {

namespace empty_state_detail {
QColor cardFill()
{
    return AdaptiveColor::adaptive(CorvaneLight::Background::subtle(), CorvaneDark::Background::subtle()).current();
}
} // namespace empty_state_detail

// ---- offline mark ----

OfflineIndicatorIcon::OfflineIndicatorIcon(int size, AdaptiveColor color, QWidget* parent)
    : QWidget(parent)
    , m_size(size)
    , m_color(color)
{
    setObjectName(QStringLiteral("offlineIndicator"));
    setToolTip(QStringLiteral("Offline"));
    // `sizeHint()` reads `m_size`, so this must come after the member is set; called from a
    // constructor it resolves to this class's own version. A size of 16 gives a fixed 18 by 18
    // widget.
    setFixedSize(sizeHint());
}

// One pixel is added on each side so the antialiased strokes have room; `paintEvent` takes the
// same pixel off again, which leaves a drawing box of exactly `m_size`.
QSize OfflineIndicatorIcon::sizeHint() const
{
    return { m_size + 2, m_size + 2 };
}

void OfflineIndicatorIcon::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The stroke grows with the icon but not below 1.2: size 16 gives about 1.78, and sizes under
    // 10.8 stay at the floor.
    QPen pen(m_color.current(), std::max(1.2, m_size / 9.0), Qt::SolidLine, Qt::RoundCap);
    painter.setPen(pen);
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
    // The common centre of both arcs, 12% of the height above the bottom edge. For size 16 the box
    // runs from 1 to 17, so the base is at (9, 15.08), and the outer arc of radius 12 peaks at
    // about 3.08, still inside the box.
    const QPointF base(box.center().x(), box.bottom() - box.height() * 0.12);
    // Two arcs of the fan and its dot, then the slash across.
    for (const qreal radius : { box.width() * 0.75, box.width() * 0.45 }) {
        const QRectF arc(base.x() - radius, base.y() - radius, 2 * radius, 2 * radius);
        // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three o'clock:
        // this starts at 45 degrees and sweeps 90, a quarter circle centred on straight up.
        painter.drawArc(arc, 45 * 16, 90 * 16);
    }
    // The pen's round cap turns this single point into a round dot as wide as the stroke.
    painter.drawPoint(base);
    painter.drawLine(box.topLeft() + QPointF(box.width() * 0.1, 0), box.bottomRight() - QPointF(box.width() * 0.1, 0));
}

// ---- question card ----

SampleQuestionCard::SampleQuestionCard(chat::SuggestedQuestion question, QWidget* parent)
    : HoverButton(parent)
    , m_question(std::move(question))
{
    setObjectName(QStringLiteral("sampleQuestionCard"));
    setAccessibleName(m_question.title);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_hover.setDuration(200);
    m_hover.setEasingCurve(QEasingCurve::OutCubic);
    connect(&m_hover, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_shift = value.toReal();
        update();
    });
    connect(this, &HoverButton::hoverChanged, this, [this](bool hovered) {
        // The running animation is stopped and restarted from the current shift, not from an end
        // value, so a pointer that leaves halfway does not make the chevron jump: at 1.3 it runs
        // from 1.3 back to 0, again over the full 200 ms.
        m_hover.stop();
        m_hover.setStartValue(m_shift);
        m_hover.setEndValue(hovered ? 2.0 : 0.0);
        m_hover.start();
    });
}

// Adds up the same pieces `paintEvent` draws, so the two must change together: 18 padding, one or
// more title lines, an 8 gap, one subtitle line, 18 padding. With line spacings of 16 and 15, a
// two-line title gives 18 + 32 + 8 + 15 + 18 = 91.
int SampleQuestionCard::heightForWidth(int width) const
{
    const QFontMetrics title(pixelFont(13, QFont::DemiBold));
    const QFontMetrics subtitle(pixelFont(12, QFont::Medium));
    const int lines = int(titleLines(width).count(u'\n')) + 1;
    return 18 + title.lineSpacing() * lines + 8 + subtitle.lineSpacing() + 18;
}

// Returns the title with its line breaks already put in, so callers count newlines to learn its
// height. The cache is keyed by width alone and relies on the title and its font staying the same
// for the card's life.
QString SampleQuestionCard::titleLines(int width) const
{
    // The layouts ask for the height at a few widths over and over as the window around the cards
    // changes (a run's counts, a tour's overlay), and each paint asks again: the title is laid out
    // once per width.
    if (const auto cut = m_titleCuts.constFind(width); cut != m_titleCuts.cend()) {
        return *cut;
    }
    // Dragging a window edge passes through many widths; emptying the cache at 16 entries keeps it
    // small at the cost of laying out a few titles again.
    if (m_titleCuts.size() >= 16) {
        m_titleCuts.clear();
    }
    // The text column: the card's padding and the chevron's place taken off.
    const int textWidth = std::max(40, width - 36 - (10 + 12 + 8));
    // At width 550 the column is 550 - 36 - 30 = 484, the same width `paintEvent` gets from its
    // insets. The floor of 40 applies below a card width of 106 and keeps the width positive.
    return *m_titleCuts.insert(width, firstLines(m_question.title, pixelFont(13, QFont::DemiBold), textWidth, 2));
}

QString SampleQuestionCard::shownTitle() const
{
    return titleLines(width());
}

QSize SampleQuestionCard::sizeHint() const
{
    return { 550, heightForWidth(550) };
}

void SampleQuestionCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The growth follows the chevron's shift: 1.0 gives a scale of 1.005 and the full 2.0 gives
    // 1.01. It applies only while the card is hovered.
    const qreal scale = isHovered() ? 1.0 + 0.01 * (m_shift / 2.0) : 1.0;
    // Moving the origin to the centre and back makes the card grow evenly around its middle;
    // scaling alone would push it right and down from the top left corner.
    painter.translate(rect().center());
    painter.scale(scale, scale);
    painter.translate(-rect().center());
    QPainterPath card;
    card.addRoundedRect(QRectF(rect()), 12, 12);
    painter.fillPath(card, empty_state_detail::cardFill());

    const QRect inner = rect().adjusted(18, 18, -18, -18);
    const QRect text = inner.adjusted(0, 0, -(10 + 12 + 8), 0);
    const QFont titleFont = pixelFont(13, QFont::DemiBold);
    const QFontMetrics titleMetrics(titleFont);
    painter.setFont(titleFont);
    painter.setPen(AssetColor::primaryGrayTextColor().current());
    const QString title = titleLines(width());
    const int titleHeight = titleMetrics.lineSpacing() * int(title.count(u'\n') + 1);
    // No word-wrap flag is passed because the breaks are already in the string; wrapping again
    // here could give more lines than the height allows for.
    painter.drawText(QRect(text.left(), text.top(), text.width(), titleHeight), Qt::AlignLeft | Qt::AlignTop, title);

    const QFont subtitleFont = pixelFont(12, QFont::Medium);
    painter.setFont(subtitleFont);
    painter.setPen(AssetColor::dimHeaderTextLumeno().current());
    const int subtitleTop = text.top() + titleHeight + 8;
    // The subtitle is cut to a single line, which is all that `heightForWidth` reserves for it.
    const QString subtitle = QFontMetrics(subtitleFont).elidedText(m_question.subtitle, Qt::ElideRight, text.width());
    painter.drawText(QRect(text.left(), subtitleTop, text.width(), QFontMetrics(subtitleFont).lineSpacing()),
        Qt::AlignLeft | Qt::AlignTop, subtitle);

    const QPixmap chevron = symbolPixmap(
        QStringLiteral("chevron.right"), AssetColor::nonActiveIconLumeno().current(), 12, devicePixelRatioF());
    // The shift of 0 to 2 pixels moves the chevron to the right, into the space left free by the
    // padding.
    painter.drawPixmap(QPointF(inner.right() - 12 + m_shift, inner.top() + 2), chevron);
}

// ---- empty state ----

namespace {

/// The empty state's column asks its page for the least height it can take at a width: the page
/// then scrolls only once the questions' list has given way, not as soon as it is shorter than
/// everything at its ease (a wrapped text makes the page ask that of its content).
class LeastHeightColumn : public QVBoxLayout
{
public:
    using QVBoxLayout::QVBoxLayout;
    int heightForWidth(int width) const override
    {
        // The least height is worked out through this same call.
        if (m_asking) {
            return QVBoxLayout::heightForWidth(width);
        }
        // `minimumHeightForWidth` calls the virtual `heightForWidth` to work out its figures and
        // so lands back here. The flag sends that inner call to the base class; without it the two
        // would call each other until the stack ran out.
        m_asking = true;
        const int least = minimumHeightForWidth(width);
        m_asking = false;
        return least;
    }

private:
    // Mutable because the layout interface makes `heightForWidth` const; true only during the
    // nested call.
    mutable bool m_asking = false;
};

} // namespace

// The size hint depends on the cards and on the current width, and layouts keep hints they have
// already asked for. `eventFilter` and `resizeEvent` therefore call `updateGeometry()` whenever
// one of those two changes.
SampleQuestionsScroll::SampleQuestionsScroll(QWidget* parent)
    : QScrollArea(parent)
{
    // It takes the height its cards need and no more: the room left over goes around the
    // content, and short of room it gives way and scrolls.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

QSize SampleQuestionsScroll::sizeHint() const
{
    const QSize own = QScrollArea::sizeHint();
    const QWidget* list = widget();
    if (!list || !list->layout()) {
        return own;
    }
    // Height depends on how the titles wrap, so the present width is used, with the default hint
    // standing in while there is none.
    const int width = this->width() > 0 ? this->width() : own.width();
    const int content = list->layout()->hasHeightForWidth() ? list->layout()->totalHeightForWidth(width)
                                                            : list->layout()->totalSizeHint().height();
    // Cards needing 300 ask for 300; cards needing 520 under a maximum of 400 ask for 400 and the
    // rest scrolls.
    return { own.width(), std::min(content, maximumHeight()) };
}

// `QScrollArea::setWidget` installs the area as an event filter on its widget, so no extra
// installation is needed. The base call must stay: it updates the scroll bars when the list is
// resized.
bool SampleQuestionsScroll::eventFilter(QObject* watched, QEvent* event)
{
    // Cards come and go inside the list; the room asked of the page follows them.
    if (watched == widget() && event->type() == QEvent::LayoutRequest) {
        updateGeometry();
    }
    return QScrollArea::eventFilter(watched, event);
}

void SampleQuestionsScroll::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    // A card's title wraps to more lines in a narrower list.
    if (event->size().width() != event->oldSize().width()) {
        // A change of height alone is passed over, since the hint does not depend on it and asking
        // again would only cause another layout pass.
        updateGeometry();
    }
}

ChatEmptyLumenoView::ChatEmptyLumenoView(chat::ChatScreenModel* model, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
{
    setObjectName(QStringLiteral("chatEmptyState"));
    auto* outer = new LeastHeightColumn(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // The room the content does not need goes above and below it, the chat's own spacer below:
    // left to the layout, it opened between the heading and its questions.
    outer->addSpacing(10);
    // This stretch and the equal one at the end share the spare height, which keeps the content
    // near the middle.
    outer->addStretch(1);
    auto* column = new QVBoxLayout;
    column->setSpacing(24);
    column->setContentsMargins(12, 12 + 50, 12, 12);
    outer->addLayout(column);

    auto* header = new QVBoxLayout;
    header->setSpacing(20);
    header->setContentsMargins(0, 0, 0, 24);
    auto* greetingRow = new QHBoxLayout;
    greetingRow->setSpacing(8);
    greetingRow->addStretch(1);
    m_greeting = plainLabel({}, 24, AssetColor::primaryGrayTextColor(), QFont::Bold, this);
    m_greeting->setObjectName(QStringLiteral("greeting"));
    greetingRow->addWidget(m_greeting);
    m_offline = new OfflineIndicatorIcon(16,
        { withOpacity(AssetColor::nonActiveIconLumeno().light, 0.6),
            withOpacity(AssetColor::nonActiveIconLumeno().dark, 0.6) },
        this);
    greetingRow->addWidget(m_offline);
    greetingRow->addStretch(1);
    header->addLayout(greetingRow);
    m_subtitle = new QWidget(this);
    m_subtitle->setObjectName(QStringLiteral("subtitle"));
    auto* subtitleRow = new QHBoxLayout(m_subtitle);
    subtitleRow->setContentsMargins(0, 0, 0, 0);
    subtitleRow->setSpacing(0);
    header->addWidget(m_subtitle, 0, Qt::AlignHCenter);
    // The chat's model can be changed before the first question, without opening the settings.
    m_modelButton = new ModelPopoverButtonView(m_model, this);
    header->addWidget(m_modelButton, 0, Qt::AlignHCenter);
    column->addLayout(header);

    m_welcome = new QFrame(this);
    m_welcome->setObjectName(QStringLiteral("assistantWelcome"));
    {
        auto* row = new QHBoxLayout(m_welcome);
        row->setContentsMargins(16, 12, 16, 12);
        row->addWidget(plainLabel(QStringLiteral("I can set up your first brain from your files."), 13,
            AssetColor::dimHeaderTextLumeno(), QFont::Normal, m_welcome));
        auto* command = new TextButtonLumenoView(QStringLiteral("create a brain"), QStringLiteral("plus"));
        command->setObjectName(QStringLiteral("welcomeCommand"));
        m_welcomeCommand = command;
        connect(command, &QAbstractButton::clicked, this, [this] { tapCommand(QStringLiteral("create a brain")); });
        row->addWidget(command);
        row->addStretch(1);
    }
    m_welcome->setMaximumWidth(800);
    column->addWidget(m_welcome);

    auto* questions = new QVBoxLayout;
    questions->setSpacing(12);
    questions->setContentsMargins(0, 24, 0, 0);
    CorvaneText* caption = makeCapitalHeaderText(QStringLiteral("TRY ASKING"), 12, this);
    caption->setContentsMargins(16 + 4, 0, 4, 0);
    questions->addWidget(caption);
    auto* scroll = new SampleQuestionsScroll(this);
    scroll->setObjectName(QStringLiteral("sampleQuestions"));
    attachTip(scroll, chat::InAppTip::TrySampleQuestionsTip);
    scroll->setFrameShape(QFrame::NoFrame);
    // The list is resized to the viewport's width, so titles wrap to fit; with the horizontal bar
    // switched off, a wider list could not be scrolled sideways.
    scroll->setWidgetResizable(true);
    scroll->setMaximumHeight(400);
    scroll->setMaximumWidth(800);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_cardsColumn = new QWidget;
    m_cardsLayout = new QVBoxLayout(m_cardsColumn);
    m_cardsLayout->setContentsMargins(16, 16, 16, 16);
    m_cardsLayout->setSpacing(20);
    // The closing stretch keeps a short list at the top. `recomputeQuestions` inserts cards by
    // position from 0, so they land ahead of it.
    m_cardsLayout->addStretch(1);
    scroll->setWidget(m_cardsColumn);
    questions->addWidget(scroll);
    column->addLayout(questions);
    outer->addStretch(1);

    if (m_model) {
        connect(m_model, &chat::ChatScreenModel::sessionChanged, this, &ChatEmptyLumenoView::refresh);
        // Questions made for the brain while its empty chat shows replace the role's at once.
        if (chat::ChatScreenBrains* brains = m_model->brains()) {
            connect(brains, &chat::ChatScreenBrains::questionsChanged, this, &ChatEmptyLumenoView::questionsChanged);
        }
    }
    // The last seen brain and role are filled in before the first `refresh()`, which then finds no
    // change; otherwise it could build the cards a second time right after `recomputeQuestions()`.
    m_lastBrain = m_model ? m_model->selectedBrain() : QString();
    m_isFromBrain = m_model && m_model->isBrainChat();
    m_lastRole = m_model ? m_model->userRole() : QString();
    recomputeQuestions();
    refresh();
}

void ChatEmptyLumenoView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!m_model) {
        return;
    }
    // Read again before the cards are rebuilt, because this flag chooses which list of questions
    // the model is asked for.
    m_isFromBrain = m_model->isBrainChat();
    recomputeQuestions();
    loadCountForSelectedBrain();
    refresh();
}

void ChatEmptyLumenoView::loadCountForSelectedBrain()
{
    chat::ChatScreenBrains* brains = m_model ? m_model->brains() : nullptr;
    const std::optional<QUuid> id = brains ? brains->selectedBrainId() : std::nullopt;
    // The count is requested once per change of brain, though this runs on every refresh. Having
    // no brain is remembered too, so going from one brain to none and back asks again.
    if (id != m_countedBrain) {
        m_countedBrain = id;
        if (id) {
            brains->loadFileCountIfNeeded(*id);
        }
    }
}

void ChatEmptyLumenoView::questionsChanged()
{
    if (!m_model) {
        return;
    }
    // The cards themselves are the record of what is shown; comparing their questions with the
    // model's list also catches a change of order.
    QList<chat::SuggestedQuestion> shown;
    for (const SampleQuestionCard* card : std::as_const(m_cards)) {
        shown.append(card->question());
    }
    // Questions kept for another brain leave these cards as they are, under the pointer.
    if (m_model->sampleQuestions(m_isFromBrain) != shown) {
        recomputeQuestions();
    }
}

void ChatEmptyLumenoView::recomputeQuestions()
{
    for (SampleQuestionCard* card : std::as_const(m_cards)) {
        // Deletion is deferred because a rebuild may be reached from a card's own click, while
        // that card is still delivering the signal. Until the event loop removes them, the old
        // cards sit in the layout behind the new ones.
        card->deleteLater();
    }
    m_cards.clear();
    if (!m_model) {
        return;
    }
    int position = 0;
    for (const chat::SuggestedQuestion& question : m_model->sampleQuestions(m_isFromBrain)) {
        auto* card = new SampleQuestionCard(question, m_cardsColumn);
        // The title is copied into the handler, since `question` refers to an element of a
        // temporary list that is gone once the loop ends.
        connect(card, &QAbstractButton::clicked, this, [this, title = question.title] {
            if (m_model) {
                m_model->sampleTapped(title);
            }
        });
        m_cardsLayout->insertWidget(position++, card);
        m_cards.append(card);
    }
}

void ChatEmptyLumenoView::refresh()
{
    if (!m_model) {
        return;
    }
    const QString brain = m_model->selectedBrain();
    const QString role = m_model->userRole();
    if (brain != m_lastBrain) {
        m_lastBrain = brain;
        m_isFromBrain = chat::isBrainChat(brain);
        recomputeQuestions();
    } else if (role != m_lastRole) {
        if (!chat::isBrainChat(brain)) {
            m_isFromBrain = false;
        }
        recomputeQuestions();
    }
    // Stored whichever branch ran: if brain and role change together, the first branch rebuilds
    // once, and without this the next call would take the role for new and rebuild again.
    m_lastRole = role;
    loadCountForSelectedBrain();

    chat::ChatScreenBrains* brains = m_model->brains();
    m_greeting->setText(chat::emptyStateGreeting(m_isFromBrain, brains ? brains->selectedBrainName() : std::nullopt));
    m_offline->setVisible(brains && brains->isCurrentChatOffline(m_model->currentModel().provider));
    const bool welcome = !m_isFromBrain && chat::welcomeCardApplies(brains ? brains->brainNames() : QStringList());
    m_welcome->setVisible(welcome);
    rebuildSubtitle();
}

// Uses the model without a check and relies on `refresh()` having made it. A file count not yet
// cached is shown as 0.
void ChatEmptyLumenoView::rebuildSubtitle()
{
    chat::ChatScreenBrains* brains = m_model->brains();
    const std::optional<QUuid> id = brains ? brains->selectedBrainId() : std::nullopt;
    const int documents = id ? brains->cachedFileCount(*id).value_or(0) : 0;
    const chat::EmptyStateSubtitle subtitle = chat::emptyStateSubtitle(
        m_isFromBrain, documents, brains ? brains->webpagesCount() : 0, brains ? brains->integrationsCount() : 0);
    // The sentence starts out empty, so the row is also checked: the first call builds it even if
    // the new sentence is empty too.
    if (subtitle.sentence() == m_subtitleSentence && !m_subtitle->layout()->isEmpty()) {
        return;
    }
    m_subtitleSentence = subtitle.sentence();
    QLayout* row = m_subtitle->layout();
    // `takeAt` hands over the layout item, and deleting an item does not delete its widget, so
    // both are deleted.
    while (QLayoutItem* item = row->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const AdaptiveColor dim = AssetColor::dimHeaderTextLumeno();
    row->addWidget(new CorvaneText(subtitle.lead, TextStyleType::regularText, 14, dim, 1.0, m_subtitle));
    for (const chat::SubtitleItem& item : subtitle.items) {
        if (!item.separator.isEmpty()) {
            row->addWidget(new CorvaneText(item.separator, TextStyleType::regularText, 14, dim, 1.0, m_subtitle));
        }
        row->addWidget(new CorvaneText(item.count + QLatin1Char(' ') + item.label, TextStyleType::semiBold, 14,
            AssetColor::primaryGrayTextColor(), 1.0, m_subtitle));
    }
}

QString ChatEmptyLumenoView::greetingText() const
{
    return m_greeting->text();
}

QString ChatEmptyLumenoView::subtitleText() const
{
    return m_subtitleSentence;
}

// Asks `isHidden()` rather than `isVisible()`, so the answer reflects what `refresh()` set even
// while the whole empty state is off screen.
bool ChatEmptyLumenoView::isOfflineMarkShown() const
{
    return !m_offline->isHidden();
}

bool ChatEmptyLumenoView::isWelcomeShown() const
{
    return !m_welcome->isHidden();
}

QList<SampleQuestionCard*> ChatEmptyLumenoView::cards() const
{
    return m_cards;
}

// Replaces the card's built-in row with the given view; null leaves the card empty. Whether the
// card shows is still decided by `refresh()`.
void ChatEmptyLumenoView::setWelcomeView(QWidget* view)
{
    QLayout* layout = m_welcome->layout();
    while (QLayoutItem* item = layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // The button it pointed to was deleted with the row above, so the pointer is cleared.
    m_welcomeCommand = nullptr;
    layout->setContentsMargins(0, 0, 0, 0);
    if (view) {
        view->setParent(m_welcome);
        layout->addWidget(view);
    }
}

void ChatEmptyLumenoView::tapCommand(const QString& text)
{
    if (m_model) {
        m_model->sampleTapped(text);
    }
}

} // namespace corvane::ui

#include "moc_ChatEmptyLumenoView.cpp"
