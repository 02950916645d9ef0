/*
 * Builds and paints one assistant action card: a structured card, a success banner or a bordered
 * card, with an optional toast and option buttons below. The constructor lays out the fixed
 * content once and then fills the changing parts of a structured card, namely badge, progress bar
 * and key-value rows, through refreshLive. When the card follows a brain, a live model announces
 * changes, and each batch of them leads to one queued refresh. Toast and option buttons report
 * their command through the commandChosen signal. The accessors at the end read back what the
 * widgets show.
 */
#include "ui/assistant/AssistantActionCardView.h"

#include "ui/assistant/AssistantPressFeedbackStyle.h"
#include "ui/assistant/AssistantSuggestionButton.h"
#include "ui/kit/ChipFlowLayout.h"
#include "ui/theme/NamedColors.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace corvane::ui {

using namespace corvane::assistant;

namespace cardview_detail {

// Keeps derived font sizes readable: with a card font of 12, atLeast(10, 12 - 3) gives 10, and
// with 16 it gives 13.
qreal atLeast(qreal floor, qreal size)
{
    return std::max(floor, size);
}

QColor primaryText()
{
    return CorvaneTheme::Text::primary().current();
}

QColor secondaryText()
{
    return AssetColor::secondaryTextLumeno().current();
}

/// The toast's action: its label in the accent colour, pressed through the shared feedback.
class ToastActionButton : public QPushButton
{
public:
    // The feedback object is a child of the button, so Qt deletes it together with the button and
    // the raw pointer needs no cleanup.
    ToastActionButton(const QString& label, QFont font)
        : QPushButton(label)
        , m_press(new AssistantPressFeedbackStyle(this))
    {
        setFlat(true);
        setCursor(Qt::PointingHandCursor);
        setFont(font);
    }

    AssistantPressFeedbackStyle* pressFeedback() const { return m_press; }

protected:
    // Replaces the whole QPushButton painting, so no native frame, focus mark or pressed look is
    // drawn.
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Runs before the label is drawn, so that any painter state it sets applies to the text
        // too.
        m_press->apply(painter, QRectF(rect()));
        painter.setFont(font());
        painter.setPen(CorvaneTheme::Primary::p400().current());
        painter.drawText(rect(), Qt::AlignCenter, text());
    }

private:
    AssistantPressFeedbackStyle* m_press;
};

/// A small painted mark: a disc or rounded square with a glyph, or a document outline.
class MarkView : public QWidget
{
public:
    enum class Shape
    {
        disc,
        roundedSquare,
        document,
    };

    // The colours are resolved by the caller and stored as plain QColor values, so a mark keeps
    // them for its lifetime. A document mark uses only the fill colour, as its stroke, and ignores
    // the glyph arguments.
    MarkView(Shape shape, QSize size, QColor fill, QString glyph, QColor glyphColor, qreal glyphSize, QWidget* parent)
        : QWidget(parent)
        , m_shape(shape)
        , m_fill(fill)
        , m_glyph(std::move(glyph))
        , m_glyphColor(glyphColor)
        , m_glyphSize(glyphSize)
    {
        setFixedSize(size);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF bounds = QRectF(rect());
        if (m_shape == Shape::document) {
            // A page with a folded corner and three text lines.
            const QRectF page = bounds.adjusted(bounds.width() * 0.18, 1, -bounds.width() * 0.18, -1);
            painter.setPen(QPen(m_fill, 1.2));
            painter.drawRoundedRect(page, 1.5, 1.5);
            for (int i = 1; i <= 3; ++i) {
                // The text strokes sit at 25, 50 and 75 percent of the page height.
                const qreal y = page.top() + page.height() * (0.25 * i);
                painter.drawLine(QPointF(page.left() + 2.5, y), QPointF(page.right() - 2.5, y));
            }
            // Leaving here also keeps a document mark away from the font code below, where its
            // glyph size of 0 would not be a valid point size.
            return;
        }
        QPainterPath path;
        if (m_shape == Shape::disc) {
            path.addEllipse(bounds);
        } else {
            path.addRoundedRect(bounds, 7, 7);
        }
        painter.fillPath(path, m_fill);
        QFont font = this->font();
        font.setPointSizeF(m_glyphSize);
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(m_glyphColor);
        painter.drawText(bounds, Qt::AlignCenter, m_glyph);
    }

private:
    Shape m_shape;
    QColor m_fill;
    QString m_glyph;
    QColor m_glyphColor;
    qreal m_glyphSize;
};

/// The tone's text colour and capsule fill.
std::pair<QColor, QColor> badgeColours(CardBadge::Tone tone)
{
    switch (tone) {
    case CardBadge::Tone::positive:
        return { CorvaneTheme::Semantic::success().current(), CorvaneTheme::Semantic::successBg().current() };
    case CardBadge::Tone::attention:
        return { CorvaneTheme::Semantic::warning().current(), CorvaneTheme::Semantic::warningBg().current() };
    case CardBadge::Tone::progress:
        // The progress tone shares the final return, which also gives the function a result for a
        // value outside the enumeration.
        break;
    }
    return { CorvaneTheme::Primary::p500().current(), CorvaneTheme::Primary::subtle().current() };
}

// Used for the header badge on every refresh and for file badges once at build time, so it has to
// handle both directions: a badge that appears and one that goes away.
void styleBadge(QLabel* pill, const std::optional<CardBadge>& badge)
{
    if (!badge) {
        pill->hide();
        pill->clear();
        return;
    }
    const auto [text, fill] = badgeColours(badge->tone);
    pill->setText(badge->text);
    // HexArgb writes the alpha channel as well, which a translucent capsule fill would lose with
    // the default colour name.
    pill->setStyleSheet(QStringLiteral("QLabel { color: %1; background: %2; border-radius: 9px; padding: 3px 9px; }")
                            .arg(text.name(QColor::HexArgb), fill.name(QColor::HexArgb)));
    pill->show();
}

} // namespace cardview_detail

using namespace cardview_detail;

// Keeps the adaptive colours themselves rather than their present values; they are resolved at
// each paint, so a repaint after an appearance change picks up the new ones.
CardSurface::CardSurface(AdaptiveColor fill, std::optional<AdaptiveColor> outline, qreal radius, QWidget* parent)
    : QFrame(parent)
    , m_fill(fill)
    , m_outline(outline)
    , m_radius(radius)
{ }

void CardSurface::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // The half-pixel inset centres the one-pixel outline on the pixel grid and keeps its outer
    // half from being clipped at the widget's edge.
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), m_radius, m_radius);
    painter.fillPath(path, m_fill.current());
    if (m_outline) {
        painter.setPen(QPen(m_outline->current(), 1.0));
        painter.drawPath(path);
    }
}

// The form is worked out from the member, not from the parameter, which has been moved from by
// then. It therefore relies on m_card being initialised before m_form. The form never changes
// afterwards, and refreshLive depends on that.
AssistantActionCardView::AssistantActionCardView(
    ActionCardPayload card, qreal fontSize, std::shared_ptr<const IndexingStatusSource> source, QWidget* parent)
    : QWidget(parent)
    , m_card(std::move(card))
    , m_fontSize(fontSize)
    , m_form(cardForm(m_card))
{
    // A card that follows no brain gets no live model at all, so it always shows what it stores.
    if (m_card.progressBrain && source) {
        m_live = std::make_unique<AssistantLiveIndexingModel>(m_card.progressBrain, std::move(source));
        connect(m_live.get(), &ObservableObject::objectWillChange, this, [this] {
            // The change is announced before it is stored: read it once the write is done.
            if (!m_refreshQueued) {
                // Several announcements before the event loop runs again lead to a single refresh;
                // refreshLive clears the flag.
                m_refreshQueued = true;
                // With this widget as the context object, Qt drops the queued call if the card is
                // destroyed first.
                QMetaObject::invokeMethod(
                    this, [this] { refreshLive(); }, Qt::QueuedConnection);
            }
        });
    }
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    switch (m_form) {
    case CardForm::structured:
        column->addWidget(structuredCard());
        break;
    case CardForm::successBanner:
        column->addWidget(successBanner());
        break;
    case CardForm::bordered: {
        // A vertical box measures an item's height for the box's whole width, past the card's
        // maximum, and the card's wrapped lines then get fewer lines' height than they are drawn
        // in. A row of its own hands the card the width it is laid out at, kept at the leading
        // edge, and measures it there.
        auto* line = new QHBoxLayout;
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(0);
        // The card takes the width up to its maximum of 420 and the trailing stretch gets the
        // rest: in a row of 600 that leaves 180 empty on the right.
        line->addWidget(borderedCard(), 1);
        line->addStretch(0);
        column->addLayout(line);
        break;
    }
    }
    if (m_card.toast) {
        column->addWidget(toastBar(*m_card.toast));
    }
    // A confirm card gets no option row here, even when its payload holds options.
    if (m_card.kind != ActionCardPayload::Kind::confirm && !m_card.options.isEmpty()) {
        column->addWidget(optionsRow());
    }
    // Must come after the form is built, since it writes to the badge, bar and row host that
    // structuredCard creates. It also gives the card its content before the live model is asked to
    // refresh.
    refreshLive();
    if (m_live) {
        m_live->refresh();
    }
}

AssistantActionCardView::~AssistantActionCardView() = default;

// Returns a label without a parent; the layout it is added to hands it to the widget that owns
// that layout. The colour goes into the palette as a fixed value.
QLabel* AssistantActionCardView::text(const QString& value, qreal size, QFont::Weight weight, const QColor& color)
{
    auto* label = new QLabel(value);
    QFont font = label->font();
    font.setPointSizeF(size);
    font.setWeight(weight);
    label->setFont(font);
    label->setWordWrap(true);
    // Titles, file names and values may contain "<" or "&"; without this, Qt could take such text
    // for rich text and interpret it.
    label->setTextFormat(Qt::PlainText);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

// Creates the fixed parts in full, but leaves the badge, the bar and the key-value host empty for
// refreshLive. This is the only form that sets those member pointers.
QWidget* AssistantActionCardView::structuredCard()
{
    auto* surface = new CardSurface(CorvaneTheme::Background::card(), CorvaneTheme::border(), 12);
    surface->setObjectName(QStringLiteral("structuredCard"));
    auto* stack = new QVBoxLayout(surface);
    stack->setContentsMargins(12, 12, 12, 12);
    stack->setSpacing(12);

    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    header->addWidget(text(m_card.title, m_fontSize, QFont::DemiBold, primaryText()), 1);
    m_badge = new QLabel;
    QFont badgeFont = m_badge->font();
    badgeFont.setPointSizeF(atLeast(10, m_fontSize - 3));
    badgeFont.setWeight(QFont::Medium);
    m_badge->setFont(badgeFont);
    m_badge->setObjectName(QStringLiteral("headerBadge"));
    header->addWidget(m_badge, 0, Qt::AlignVCenter);
    stack->addLayout(header);

    m_bar = new QProgressBar;
    // A thousand steps show progress in tenths of a percent; shownProgress divides by the same
    // number, so both must change together with refreshLive.
    m_bar->setRange(0, 1000);
    m_bar->setTextVisible(false);
    // The radius of 3 in the style below is half this height, which gives the bar round ends.
    m_bar->setFixedHeight(6);
    m_bar->setStyleSheet(QStringLiteral("QProgressBar { border: none; border-radius: 3px; background: %1; }"
                                        "QProgressBar::chunk { border-radius: 3px; background: %2; }")
                             .arg(CorvaneTheme::border().current().name(QColor::HexArgb),
                                 CorvaneTheme::Semantic::success().current().name(QColor::HexArgb)));
    stack->addWidget(m_bar);

    // The rows get a widget of their own so that they can be hidden as a group and rebuilt without
    // touching the rest of the card.
    m_kvHost = new QWidget;
    m_kvLayout = new QVBoxLayout(m_kvHost);
    m_kvLayout->setContentsMargins(0, 0, 0, 0);
    m_kvLayout->setSpacing(0);
    stack->addWidget(m_kvHost);

    if (m_card.fileRows) {
        auto* files = new QVBoxLayout;
        files->setSpacing(0);
        const qreal metaSize = atLeast(10, m_fontSize - 3);
        for (const CardFileRow& file : *m_card.fileRows) {
            auto* row = new QHBoxLayout;
            row->setContentsMargins(0, 6, 0, 6);
            row->setSpacing(8);
            // The mark grows with the text: a card font of 14 gives 12 * 1.4 = 16.8, cut to 16
            // pixels.
            const int mark = int(atLeast(10, m_fontSize - 2) * 1.4);
            row->addWidget(new MarkView(MarkView::Shape::document, QSize(mark, mark), secondaryText(), QString(),
                               QColor(), 0, nullptr),
                0, Qt::AlignVCenter);
            row->addWidget(text(file.name, atLeast(11, m_fontSize - 1), QFont::Medium, primaryText()), 1);
            if (file.meta) {
                row->addWidget(text(*file.meta, metaSize, QFont::Normal, secondaryText()), 0, Qt::AlignVCenter);
            }
            if (file.badge) {
                auto* pill = new QLabel;
                QFont font = pill->font();
                font.setPointSizeF(metaSize);
                font.setWeight(QFont::Medium);
                pill->setFont(font);
                styleBadge(pill, file.badge);
                row->addWidget(pill, 0, Qt::AlignVCenter);
            }
            files->addLayout(row);
        }
        stack->addLayout(files);
    }

    if (m_card.steps) {
        auto* steps = new QVBoxLayout;
        steps->setSpacing(8);
        for (qsizetype i = 0; i < m_card.steps->size(); ++i) {
            auto* row = new QHBoxLayout;
            row->setSpacing(10);
            // Steps are numbered from 1. The disc is aligned to the top so that it stays beside
            // the first line when a long step wraps.
            row->addWidget(new MarkView(MarkView::Shape::disc, QSize(20, 20), CorvaneTheme::Primary::subtle().current(),
                               QString::number(i + 1), CorvaneTheme::Primary::p500().current(),
                               atLeast(10, m_fontSize - 3), nullptr),
                0, Qt::AlignTop);
            row->addWidget(text(m_card.steps->at(i), atLeast(11, m_fontSize - 1), QFont::Normal, primaryText()), 1);
            steps->addLayout(row);
        }
        stack->addLayout(steps);
    }
    return surface;
}

// The subtitle is optional, and without it the title stands alone beside the mark. The surface has
// no outline.
QWidget* AssistantActionCardView::successBanner()
{
    auto* surface = new CardSurface(CorvaneTheme::Semantic::successBg(), std::nullopt, 12);
    surface->setObjectName(QStringLiteral("successBanner"));
    auto* row = new QHBoxLayout(surface);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(12);
    row->addWidget(new MarkView(MarkView::Shape::disc, QSize(22, 22), CorvaneTheme::Semantic::success().current(),
                       QStringLiteral("✓"), Qt::white, 11, nullptr),
        0, Qt::AlignTop);
    auto* lines = new QVBoxLayout;
    lines->setSpacing(2);
    lines->addWidget(text(m_card.title, m_fontSize, QFont::Normal, primaryText()));
    if (m_card.subtitle) {
        lines->addWidget(text(*m_card.subtitle, atLeast(10, m_fontSize - 3), QFont::Normal, secondaryText()));
    }
    row->addLayout(lines, 1);
    return surface;
}

QWidget* AssistantActionCardView::borderedCard()
{
    const bool error = m_card.kind == ActionCardPayload::Kind::error;
    auto* surface = new CardSurface(
        error ? CorvaneTheme::Semantic::errorBg() : CorvaneTheme::Background::card(), CorvaneTheme::border(), 8);
    surface->setObjectName(QStringLiteral("borderedCard"));
    // The constructor's extra row for this form exists because of this limit.
    surface->setMaximumWidth(420);
    auto* row = new QHBoxLayout(surface);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(12);
    QColor fill;
    QString glyph;
    // Only the error kind also changes the card's background; the other kinds differ just in the
    // mark's colour and glyph.
    switch (m_card.kind) {
    case ActionCardPayload::Kind::result:
        fill = QColor(0x34, 0xC7, 0x59);
        glyph = QStringLiteral("✓");
        break;
    case ActionCardPayload::Kind::confirm:
        // Taken from the widget palette, so the question mark follows the application's selection
        // colour as it is when the card is built.
        fill = palette().color(QPalette::Highlight);
        glyph = QStringLiteral("?");
        break;
    case ActionCardPayload::Kind::error:
        fill = QColor(0xFF, 0x95, 0x00);
        glyph = QStringLiteral("!");
        break;
    case ActionCardPayload::Kind::info:
        fill = KitColor::gray().current();
        glyph = QStringLiteral("i");
        break;
    }
    row->addWidget(new MarkView(MarkView::Shape::roundedSquare, QSize(28, 28), fill, glyph, Qt::white, 13, nullptr), 0,
        Qt::AlignVCenter);
    auto* lines = new QVBoxLayout;
    lines->setSpacing(2);
    lines->addWidget(text(m_card.title, m_fontSize, QFont::Medium, primaryText()));
    if (m_card.subtitle) {
        lines->addWidget(text(*m_card.subtitle, atLeast(10, m_fontSize - 3), QFont::Normal, secondaryText()));
    }
    row->addLayout(lines, 1);
    return surface;
}

QWidget* AssistantActionCardView::toastBar(const CardToast& toast)
{
    // The same near-black in light and dark appearance.
    auto* surface = new CardSurface(AdaptiveColor::fixed(QColor::fromRgbF(0.12, 0.12, 0.12)), std::nullopt, 10);
    surface->setObjectName(QStringLiteral("toastBar"));
    auto* row = new QHBoxLayout(surface);
    row->setContentsMargins(12, 10, 12, 10);
    // Fixed white, because the bar behind it is dark in both appearances and a theme text colour
    // could become unreadable.
    row->addWidget(text(toast.label, atLeast(11, m_fontSize - 1), QFont::Normal, Qt::white), 1);
    QFont font = this->font();
    font.setPointSizeF(atLeast(10, m_fontSize - 2));
    font.setWeight(QFont::DemiBold);
    auto* action = new ToastActionButton(toast.actionLabel, font);
    // The handler captures its own copy of the command, so it does not depend on the toast
    // reference after this method returns.
    const QString command = toast.command;
    connect(action, &QPushButton::clicked, this, [this, command] { Q_EMIT commandChosen(command); });
    row->addWidget(action, 0, Qt::AlignVCenter);
    m_toastButton = action;
    return surface;
}

// The buttons belong to the returned host; m_optionButtons only keeps pointers to them, in the
// order of the card's options.
QWidget* AssistantActionCardView::optionsRow()
{
    auto* host = new QWidget;
    host->setObjectName(QStringLiteral("cardOptions"));
    auto* flow = new ChipFlowLayout(host, 8);
    for (const ActionCardOption& option : m_card.options) {
        auto* button = new AssistantSuggestionButton(
            option.label, m_fontSize, option.style == ActionCardOption::Style::quiet, host);
        button->setObjectName(option.id);
        // The option is captured by value, so each button keeps its own.
        connect(button, &QAbstractButton::clicked, this, [this, option] {
            // The tap is recorded before the signal goes out, so the record is made before any
            // connected slot reacts to the command.
            recordOptionTap(m_card, option);
            Q_EMIT commandChosen(option.command);
        });
        flow->addWidget(button);
        m_optionButtons.append(button);
    }
    return host;
}

// Brings the changing parts in line with the current counts. It may run any number of times,
// because every pass sets the badge and bar anew and rebuilds all rows.
void AssistantActionCardView::refreshLive()
{
    // Cleared before anything else, so that a change announced during this pass queues another
    // one. It is also cleared for forms that have nothing to refresh, as otherwise the flag would
    // block later requests.
    m_refreshQueued = false;
    if (m_form != CardForm::structured) {
        return;
    }
    // Without a live model the helpers get default counts, and the card shows what its payload
    // stores.
    const LiveCounts live = m_live ? m_live->counts() : LiveCounts {};
    styleBadge(m_badge, headerBadge(m_card, live));
    const std::optional<double> value = progressValue(m_card, live);
    m_bar->setVisible(value.has_value());
    // A value of 0.375 becomes 375. The value has to lie between 0 and 1, since QProgressBar
    // ignores a number outside its range and would keep the previous one.
    m_bar->setValue(value ? int(std::lround(*value * 1000.0)) : 0);

    // takeAt passes ownership of the item to the caller, and deleting an item does not delete its
    // widget, so both are deleted. Immediate deletion means that shownKeyValueRows never finds old
    // rows next to new ones.
    while (QLayoutItem* item = m_kvLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const std::optional<QList<CardKeyValueRow>> rows = displayKvRows(m_card, live);
    // No list hides the host; an empty list leaves it visible without rows.
    m_kvHost->setVisible(rows.has_value());
    if (!rows) {
        return;
    }
    const qreal size = atLeast(11, m_fontSize - 1);
    for (qsizetype i = 0; i < rows->size(); ++i) {
        const CardKeyValueRow& entry = rows->at(i);
        // Dividers go between rows only: three rows get two.
        if (i > 0) {
            auto* divider = new QFrame;
            divider->setObjectName(QStringLiteral("kvDivider"));
            divider->setFixedHeight(1);
            divider->setStyleSheet(QStringLiteral("QFrame#kvDivider { background: %1; }")
                                       .arg(CorvaneTheme::border().current().name(QColor::HexArgb)));
            m_kvLayout->addWidget(divider);
        }
        // Each row is one widget, so the cleanup loop above removes its labels and inner layout
        // along with it.
        auto* row = new QWidget;
        // shownKeyValueRows finds rows and labels by these object names, so a renamed one would
        // vanish from its result.
        row->setObjectName(QStringLiteral("kvRow"));
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 6, 0, 6);
        line->setSpacing(12);
        QLabel* label = text(entry.label, size, QFont::Normal, secondaryText());
        label->setObjectName(QStringLiteral("kvLabel"));
        line->addWidget(label, 1);
        QLabel* value = text(entry.value, size, entry.emphasized ? QFont::DemiBold : QFont::Normal,
            entry.emphasized ? CorvaneTheme::Semantic::success().current() : primaryText());
        value->setObjectName(QStringLiteral("kvValue"));
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        line->addWidget(value, 0);
        m_kvLayout->addWidget(row);
    }
}

// isVisibleTo asks whether the badge would show if this card were shown, so the answer is right
// even before the window opens. The const_cast is there only because Qt's parameter is not const.
// Forms without a badge give an empty string.
QString AssistantActionCardView::headerBadgeText() const
{
    return m_badge && m_badge->isVisibleTo(const_cast<AssistantActionCardView*>(this)) ? m_badge->text() : QString();
}

// Reads the rounded value back from the bar: a progress of 0.4567 was stored as 457 and comes out
// as 0.457. A hidden or absent bar gives nothing, which differs from a visible bar at 0.
std::optional<double> AssistantActionCardView::shownProgress() const
{
    if (!m_bar || !m_bar->isVisibleTo(const_cast<AssistantActionCardView*>(this))) {
        return std::nullopt;
    }
    return m_bar->value() / 1000.0;
}

QStringList AssistantActionCardView::shownKeyValueRows() const
{
    QStringList rows;
    if (!m_kvHost) {
        return rows;
    }
    // Direct children with the row name only, which leaves the dividers out. Rows come in the
    // order they were created, the order on screen.
    for (QWidget* row : m_kvHost->findChildren<QWidget*>(QStringLiteral("kvRow"), Qt::FindDirectChildrenOnly)) {
        auto* label = row->findChild<QLabel*>(QStringLiteral("kvLabel"));
        auto* value = row->findChild<QLabel*>(QStringLiteral("kvValue"));
        if (label && value) {
            // A row labelled Files with the value 12 becomes "Files: 12".
            rows.append(label->text() + QStringLiteral(": ") + value->text());
        }
    }
    return rows;
}

} // namespace corvane::ui

#include "moc_AssistantActionCardView.cpp"
