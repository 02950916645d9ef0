#include "ui/main/LumenoErrorView.h"

#include "ui/kit/CorvaneText.h"
#include "ui/theme/IconTable.h"
#include "ui/theme/NamedColors.h"

#include <QAbstractTextDocumentLayout>
#include <QHash>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QStyle>
#include <QTextDocument>
#include <QTextFrame>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtMath>

#include <algorithm>
#include <memory>

namespace corvane::ui {

namespace {
/// A banner's message: wrapped and selectable in a card of fixed width, so all a layout needs of it
/// is its height at the width it is given. A selectable label lays its text out anew for each size
/// it is asked and again at each resize before it paints, nine layouts of the same lines for one new
/// card; the message lays them out once, in a document set up as the label sets up its own, and
/// paints that. The label's own document is laid out only when the user reaches for the text: a
/// press, a drag or a selection to show, which it then handles and paints itself.
class BannerMessage : public CorvaneText
{
public:
    BannerMessage(const QString& text, int room, QWidget* parent)
        : CorvaneText(text, TextStyleType::regularText, 12, AssetColor::activeTextLumeno(), 1.0, parent)
        , m_room(room)
    { }

    QSize sizeHint() const override { return { m_room, heightForWidth(m_room) }; }
    QSize minimumSizeHint() const override { return sizeHint(); }
    int heightForWidth(int width) const override
    {
        if (!drawsItself()) {
            return CorvaneText::heightForWidth(width);
        }
        const QMargins margins = contentsMargins();
        const QTextDocument& lines = linesAt(width - margins.left() - margins.right());
        return qCeil(lines.size().height()) + margins.top() + margins.bottom();
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        if (!drawsItself() || hasSelectedText()) {
            CorvaneText::paintEvent(event);
            return;
        }
        // What the label draws from its own document, from the same lines.
        const QRect box = contentsRect();
        const QTextDocument& lines = linesAt(box.width());
        const qreal height = lines.size().height();
        qreal top = 0;
        if (alignment() & Qt::AlignVCenter) {
            top = qMax((box.height() - height) / 2, qreal(0));
        } else if (alignment() & Qt::AlignBottom) {
            top = qMax(box.height() - height, qreal(0));
        }
        const QRect area = QRectF(box.x(), box.y() + top, box.width(), box.height()).toAlignedRect();
        QAbstractTextDocumentLayout::PaintContext context;
        context.palette = palette();
        if (foregroundRole() != QPalette::Text && isEnabled()) {
            context.palette.setColor(QPalette::Text, context.palette.color(foregroundRole()));
        }
        QPainter painter(this);
        painter.translate(area.topLeft());
        painter.setClipRect(area.translated(-area.topLeft()));
        lines.documentLayout()->draw(&painter, context);
    }

private:
    /// The label's own way (a margin, an indent, a frame, a style sheet's colours) whenever the
    /// message's lines would not be the label's.
    bool drawsItself() const
    {
        return wordWrap() && textFormat() == Qt::PlainText && margin() == 0 && indent() <= 0 && frameWidth() == 0
            && !QWidget::style()->inherits("QStyleSheetStyle");
    }

    /// The message laid out at `width`, as the label lays out its document: its font, alignment and
    /// wrapping, no margin. Laid out again only when one of them changed.
    const QTextDocument& linesAt(int width) const
    {
        const qreal textWidth = qMax(width, 0);
        if (!m_lines || m_linesText != text() || m_lines->defaultFont() != font()) {
            m_lines = std::make_unique<QTextDocument>();
            m_lines->setUndoRedoEnabled(false);
            m_lines->setDefaultFont(font());
            QTextOption option = m_lines->defaultTextOption();
            option.setAlignment(alignment());
            option.setWrapMode(QTextOption::WordWrap);
            m_lines->setDefaultTextOption(option);
            m_lines->setTextWidth(textWidth);
            m_lines->setPlainText(text());
            // After the text: setting it gives the document a new root frame, with its margin.
            QTextFrameFormat frame = m_lines->rootFrame()->frameFormat();
            frame.setMargin(0);
            m_lines->rootFrame()->setFrameFormat(frame);
            m_linesText = text();
        } else if (m_lines->textWidth() != textWidth) {
            m_lines->setTextWidth(textWidth);
        }
        return *m_lines;
    }

    int m_room;
    mutable std::unique_ptr<QTextDocument> m_lines;
    mutable QString m_linesText;
};

/// The card's close button: a grey disc under the cross. Painted, not styled: a style sheet of its
/// own would give each new card a style to build and polish when a run's success comes up.
class BannerCloseButton : public QToolButton
{
public:
    using QToolButton::QToolButton;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(128, 128, 128, 153));
        painter.drawEllipse(QRectF(rect()));
        const QSize mark = icon().actualSize(iconSize());
        icon().paint(&painter, QRect(QPoint((width() - mark.width()) / 2, (height() - mark.height()) / 2), mark));
    }
};
} // namespace

LumenoErrorItemView::LumenoErrorItemView(LumenoErrorItem item, bool contactSupport, int maxWidth, QWidget* parent)
    : QWidget(parent)
    , m_item(std::move(item))
{
    setObjectName(QStringLiteral("bannerCard"));
    setFixedWidth(maxWidth);
    auto* layout = new QVBoxLayout(this);
    // The card is drawn 9 points in, under the close button that straddles its corner.
    const int vertical = contactSupport ? 20 : 25;
    layout->setContentsMargins(9 + 14, 9 + vertical / 2, 14, vertical / 2);
    const QMargins margins = layout->contentsMargins();
    m_message = new BannerMessage(m_item.message, maxWidth - margins.left() - margins.right(), this);
    m_message->setObjectName(QStringLiteral("bannerMessage"));
    m_message->setWordWrap(true);
    m_message->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(m_message);
    if (!m_item.actionTitle.isEmpty()) {
        m_action = new QPushButton(m_item.actionTitle, this);
        m_action->setObjectName(QStringLiteral("bannerAction"));
        m_action->setCursor(Qt::PointingHandCursor);
        m_action->setFont(corvaneFont(TextStyleType::regularText, 12));
        connect(m_action, &QPushButton::clicked, this, &LumenoErrorItemView::actionRequested);
        layout->addWidget(m_action, 0, Qt::AlignRight);
    }
    if (contactSupport) {
        m_support = new QPushButton(QStringLiteral("Contact support"), this);
        m_support->setObjectName(QStringLiteral("contactSupport"));
        m_support->setCursor(Qt::PointingHandCursor);
        m_support->setFlat(true);
        m_support->setFont(corvaneFont(TextStyleType::regularText, 12));
        connect(m_support, &QPushButton::clicked, this, &LumenoErrorItemView::contactSupportRequested);
        layout->addWidget(m_support, 0, Qt::AlignRight);
    }
    m_close = new BannerCloseButton(this);
    m_close->setObjectName(QStringLiteral("bannerClose"));
    m_close->setAccessibleName(QStringLiteral("Close"));
    m_close->setCursor(Qt::PointingHandCursor);
    m_close->setAutoRaise(true);
    m_close->setFixedSize(18, 18);
    m_close->setIcon(symbolIcon(QStringLiteral("xmark"), Qt::white, 10));
    m_close->move(0, 0);
    connect(m_close, &QToolButton::clicked, this, &LumenoErrorItemView::closeRequested);
}

QColor LumenoErrorItemView::borderColor() const
{
    const bool dark = CorvaneTheme::isDarkAppearance();
    switch (m_item.type) {
    case LumenoErrorType::error:
        return CorvaneTheme::Semantic::error().resolve(dark);
    case LumenoErrorType::warning:
        return CorvaneTheme::Semantic::warning().resolve(dark);
    case LumenoErrorType::success:
        return CorvaneTheme::Semantic::success().resolve(dark);
    case LumenoErrorType::info:
        return CorvaneTheme::Semantic::info().resolve(dark);
    }
    return {};
}

QColor LumenoErrorItemView::fillColor() const
{
    const bool dark = CorvaneTheme::isDarkAppearance();
    switch (m_item.type) {
    case LumenoErrorType::error:
        return CorvaneTheme::Semantic::errorBg().resolve(dark);
    case LumenoErrorType::warning:
        return CorvaneTheme::Semantic::warningBg().resolve(dark);
    case LumenoErrorType::success:
        return CorvaneTheme::Semantic::successBg().resolve(dark);
    case LumenoErrorType::info:
        return CorvaneTheme::Semantic::infoBg().resolve(dark);
    }
    return {};
}

void LumenoErrorItemView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool dark = CorvaneTheme::isDarkAppearance();
    // The close button straddles the card's corner: the card starts a little in.
    const QRectF card = QRectF(rect()).adjusted(9, 9, -1, -1);
    QPainterPath path;
    path.addRoundedRect(card, 8, 8);
    painter.fillPath(path, AssetColor::contentCardLumeno().resolve(dark));
    painter.fillPath(path, fillColor());
    painter.setPen(QPen(borderColor(), 2));
    painter.drawPath(path);
}

LumenoErrorView::LumenoErrorView(mainwindow::BannerStackModel& model, BannerServices services, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
    , m_services(std::move(services))
{
    setObjectName(QStringLiteral("bannerStack"));
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(8, 8, 8, 8);
    m_column->setSpacing(6);
    refresh();
}

LumenoErrorItemView* LumenoErrorView::makeCard(const LumenoErrorItem& item, bool contactSupport)
{
    auto* card = new LumenoErrorItemView(item, contactSupport, cardWidth(), this);
    const QUuid id = item.id;
    connect(card, &LumenoErrorItemView::closeRequested, this, [this, id] { m_model.removeError(id); });
    if (item.copyText.isEmpty()) {
        connect(card, &LumenoErrorItemView::actionRequested, this, [this, id] { m_model.act(id); });
    } else {
        // The card stays, so the text can be copied again; its button says the copy was made.
        connect(card, &LumenoErrorItemView::actionRequested, this, [this, card, text = item.copyText] {
            const bool copied = m_services.copyText && m_services.copyText(text);
            card->actionButton()->setText(copied ? QStringLiteral("Copied") : QStringLiteral("Not Copied"));
        });
    }
    const QString message = item.message;
    connect(card, &LumenoErrorItemView::contactSupportRequested, this, [this, message] {
        if (!m_services.mailContext || !m_services.openUrl) {
            return;
        }
        const QUrl url = mainwindow::supportMailUrl(message, m_services.mailContext());
        if (url.isValid()) {
            m_services.openUrl(url);
        }
    });
    return card;
}

int LumenoErrorView::cardWidth() const
{
    return m_cardWidth > 0 ? std::min(m_cardWidth, m_model.maxCardWidth()) : m_model.maxCardWidth();
}

void LumenoErrorView::setCardWidth(int width)
{
    const int before = cardWidth();
    m_cardWidth = width;
    if (cardWidth() != before) {
        m_shown.reset();
        refresh();
    }
}

int LumenoErrorView::heightAtCardWidth(int width) const
{
    const QMargins margins = m_column->contentsMargins();
    int height = margins.top() + margins.bottom();
    for (const LumenoErrorItemView* card : m_cards) {
        const int own = card->heightForWidth(width);
        height += (own > 0 ? own : card->sizeHint().height()) + (card == m_cards.first() ? 0 : m_column->spacing());
    }
    return height;
}

void LumenoErrorView::refresh()
{
    // The owner calls this at each change of its brains, which an indexing run makes many times a
    // second; cards made again for the same banners would be laid out and painted anew each time.
    const QList<LumenoErrorItem> items = m_model.items();
    if (m_shown && *m_shown == items) {
        return;
    }
    m_shown = items;
    // A card whose banner is still there stays as it is: a banner added beside others (a run's
    // success over a warning) builds and lays out its own card only.
    QHash<QUuid, LumenoErrorItemView*> previous;
    for (LumenoErrorItemView* card : std::as_const(m_cards)) {
        m_column->removeWidget(card);
        previous.insert(card->item().id, card);
    }
    m_cards.clear();
    for (const LumenoErrorItem& item : items) {
        const bool support = m_model.offersContactSupport(item);
        LumenoErrorItemView* card = previous.take(item.id);
        if (card
            && (card->item() != item || (card->contactSupportButton() != nullptr) != support
                || card->maximumWidth() != cardWidth())) {
            previous.insert(item.id, card);
            card = nullptr;
        }
        if (!card) {
            card = makeCard(item, support);
        }
        m_column->addWidget(card);
        m_cards.append(card);
        m_model.scheduleAutoDismiss(item);
    }
    for (LumenoErrorItemView* card : std::as_const(previous)) {
        card->hide();
        card->deleteLater();
    }
    // Nothing to show: the stack takes no space and lets every click through.
    setVisible(!items.isEmpty());
    adjustSize();
}

} // namespace corvane::ui

#include "moc_LumenoErrorView.cpp"
