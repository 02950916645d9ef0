/*
 * Shows a card's title above numbered option rows and turns a click on a row into commandChosen
 * with that option's command. rebuildRows() creates the rows, either capped with a button that
 * loads the rest or complete inside a scroll area. The selected number is set from outside and
 * kept by the view, so that rebuilt rows can take it up again; a click does not move it. Rows
 * measure and paint their own text, and both sides have to follow the same arithmetic.
 */
#include "ui/assistant/ChoiceDockView.h"

#include "assistant/cards/ChoiceDock.h"
#include "ui/assistant/AssistantPressFeedbackStyle.h"
#include "ui/theme/CorvaneTheme.h"
#include "ui/theme/NamedColors.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace corvane::ui {

using namespace corvane::assistant;

namespace choicedock_detail {
// The row's two size methods and its paintEvent all use these values, so that the measured text
// width is the one painted.
constexpr int rowPaddingH = 12;
constexpr int rowPaddingV = 6;
constexpr int rowSpacing = 8;
constexpr int outerPadding = 4;
} // namespace choicedock_detail

using namespace choicedock_detail;

ChoiceDockRow::ChoiceDockRow(int number, ActionCardOption option, qreal fontSize, QWidget* parent)
    : QAbstractButton(parent)
    , m_number(number)
    , m_option(std::move(option))
    , m_fontSize(fontSize)
    , m_press(new AssistantPressFeedbackStyle(this))
{
    // Reads the member, because the parameter has already been moved from.
    setText(m_option.label);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void ChoiceDockRow::setSelected(bool selected)
{
    if (m_selected != selected) {
        m_selected = selected;
        update();
    }
}

QFont ChoiceDockRow::numberFont() const
{
    QFont font = this->font();
    font.setPointSizeF(m_fontSize);
    font.setWeight(QFont::Medium);
    return font;
}

QFont ChoiceDockRow::labelFont() const
{
    QFont font = this->font();
    font.setPointSizeF(m_fontSize);
    // The weight changes the text's width, so measuring and painting both get their font here.
    font.setWeight(m_option.style == ActionCardOption::Style::quiet ? QFont::Normal : QFont::Medium);
    return font;
}

int ChoiceDockRow::numberWidth() const
{
    // The width follows the digits, so the label of row 10 starts further right than that of row
    // 9.
    return int(std::ceil(QFontMetricsF(numberFont()).horizontalAdvance(QString::number(m_number) + u'.')));
}

QSize ChoiceDockRow::sizeHint() const
{
    const QFontMetricsF metrics(labelFont());
    // Room for the return glyph is reserved whether or not the row is selected, so selecting a row
    // does not rewrap its label. At font size 13 this is 10 + 8 = 18; at 11 the glyph is held at
    // 9, giving 17.
    const int glyph = int(std::max<qreal>(9, m_fontSize - 3)) + rowSpacing;
    return QSize(2 * outerPadding + 2 * rowPaddingH + numberWidth() + rowSpacing
            + int(std::ceil(metrics.horizontalAdvance(text()))) + glyph,
        int(std::ceil(metrics.height())) + 2 * rowPaddingV);
}

int ChoiceDockRow::heightForWidth(int width) const
{
    const QFontMetricsF metrics(labelFont());
    const int glyph = int(std::max<qreal>(9, m_fontSize - 3)) + rowSpacing;
    // With width 300, font size 13 and a number 15 wide: 300 - 8 - 24 - 15 - 8 - 18 = 227 for the
    // label.
    const qreal inner
        = std::max<qreal>(1, width - 2 * outerPadding - 2 * rowPaddingH - numberWidth() - rowSpacing - glyph);
    const QRectF bound = metrics.boundingRect(QRectF(0, 0, inner, 1e6), Qt::TextWordWrap, text());
    // At least one line high, even for an empty label.
    return int(std::ceil(std::max(bound.height(), metrics.height()))) + 2 * rowPaddingV;
}

void ChoiceDockRow::enterEvent(QEnterEvent* event)
{
    m_hovering = true;
    update();
    QAbstractButton::enterEvent(event);
}

void ChoiceDockRow::leaveEvent(QEvent* event)
{
    m_hovering = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void ChoiceDockRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Only the sides are inset; the gap between rows comes from the layout's spacing.
    const QRectF bounds = QRectF(rect()).adjusted(outerPadding, 0, -outerPadding, 0);
    m_press->apply(painter, bounds);
    QPainterPath shape;
    shape.addRoundedRect(bounds, 8, 8);
    const QColor accent = CorvaneTheme::Primary::p500().current();
    // Selection wins over hover, so a selected row keeps its accent fill under the pointer.
    if (m_selected) {
        painter.fillPath(shape, withOpacity(accent, 0.12));
    } else if (m_hovering) {
        painter.fillPath(shape, CorvaneTheme::Interactive::hover().current());
    }
    const QRectF content = bounds.adjusted(rowPaddingH, rowPaddingV, -rowPaddingH, -rowPaddingV);
    painter.setFont(numberFont());
    painter.setPen(accent);
    // Top alignment keeps the number beside the first line of a label that wraps.
    painter.drawText(content, Qt::AlignLeft | Qt::AlignTop, QString::number(m_number) + u'.');
    const qreal glyphSize = std::max<qreal>(9, m_fontSize - 3);
    const qreal labelLeft = content.left() + numberWidth() + rowSpacing;
    // The example of heightForWidth again: the content runs from 16 to 284, the label starts at 16
    // + 15 + 8 = 39, and 284 - 39 - 10 - 8 leaves the same 227.
    const QRectF label(
        labelLeft, content.top(), content.right() - labelLeft - glyphSize - rowSpacing, content.height());
    painter.setFont(labelFont());
    painter.setPen(m_option.style == ActionCardOption::Style::quiet ? AssetColor::secondaryTextLumeno().current()
                                                                    : palette().color(QPalette::WindowText));
    painter.drawText(label, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text());
    if (m_selected) {
        // The return key's glyph: Return sends this row.
        QFont glyph = this->font();
        glyph.setPointSizeF(glyphSize);
        glyph.setWeight(QFont::DemiBold);
        painter.setFont(glyph);
        painter.setPen(AssetColor::secondaryTextLumeno().current());
        // Drawn at the right edge, in the strip the label's rectangle leaves free.
        painter.drawText(content, Qt::AlignRight | Qt::AlignTop, QStringLiteral("↵"));
    }
}

ChoiceDockView::ChoiceDockView(
    ActionCardPayload card, qreal fontSize, std::optional<int> selectedNumber, QWidget* parent)
    : QWidget(parent)
    , m_card(std::move(card))
    , m_fontSize(fontSize)
    , m_selected(selectedNumber)
{
    auto* stack = new QVBoxLayout(this);
    // 8 points inside the box and 8 more below it, between the dock and the input box.
    stack->setContentsMargins(0, 0, 0, 16);
    stack->setSpacing(2);
    auto* title = new QLabel(m_card.title);
    title->setTextFormat(Qt::PlainText);
    title->setWordWrap(true);
    QFont font = title->font();
    // A font size of 14 gives 12; 12 would give 10 and is raised to 11.
    font.setPointSizeF(std::max<qreal>(11, fontSize - 2));
    font.setWeight(QFont::DemiBold);
    title->setFont(font);
    QPalette palette = title->palette();
    palette.setColor(QPalette::WindowText, AssetColor::secondaryTextLumeno().current());
    title->setPalette(palette);
    title->setContentsMargins(16, 10, 16, 4);
    stack->addWidget(title);
    // The list has a host of its own, so that rebuildRows() can empty its layout without touching
    // the title.
    m_listHost = new QWidget;
    m_listLayout = new QVBoxLayout(m_listHost);
    m_listLayout->setContentsMargins(0, 0, 0, 0);
    m_listLayout->setSpacing(2);
    stack->addWidget(m_listHost);
    rebuildRows();
}

void ChoiceDockView::setSelectedNumber(std::optional<int> number)
{
    // Kept even if no present row has this number: an option beyond the collapsed rows gets its
    // highlight once the full list is built.
    m_selected = number;
    for (ChoiceDockRow* row : std::as_const(m_rows)) {
        // An empty optional equals no number, so passing none clears the highlight on each row.
        row->setSelected(number == row->number());
    }
}

void ChoiceDockView::rebuildRows()
{
    // takeAt() hands over the layout item, which has to be deleted here; deleting it does not
    // delete its widget, so that is handled separately.
    while (QLayoutItem* item = m_listLayout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            // Deferred because this can run inside the click of the load button, which is one of
            // the widgets being removed and must outlive its own signal.
            widget->deleteLater();
        }
        delete item;
    }
    // The old rows go with their host, so the pointers to them are dropped before new ones are
    // added.
    m_rows.clear();
    m_loadAll = nullptr;
    const qsizetype shown
        = m_showsAll ? m_card.options.size() : std::min<qsizetype>(m_card.options.size(), ChoiceDock::collapsedRowCap);
    QWidget* rowsHost = new QWidget;
    auto* rowsLayout = new QVBoxLayout(rowsHost);
    rowsLayout->setContentsMargins(0, 0, 0, 0);
    rowsLayout->setSpacing(2);
    for (qsizetype i = 0; i < shown; ++i) {
        // Numbers start at 1 while options are indexed from 0. They follow the card's order, so a
        // row keeps its number when the list expands.
        auto* row = new ChoiceDockRow(int(i + 1), m_card.options.at(i), m_fontSize);
        row->setSelected(m_selected == int(i + 1));
        // The lambda holds its own copy of the command, so a click needs no lookup in the card.
        const QString command = m_card.options.at(i).command;
        connect(row, &QAbstractButton::clicked, this, [this, command] { Q_EMIT commandChosen(command); });
        rowsLayout->addWidget(row);
        m_rows.append(row);
    }
    if (m_showsAll) {
        auto* scroll = new QScrollArea;
        // Makes the rows follow the viewport's width, so that long labels wrap instead of
        // scrolling sideways.
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        scroll->setMaximumHeight(ChoiceDock::expandedMaxHeight);
        // The scroll area takes ownership of the host and, through it, of the rows.
        scroll->setWidget(rowsHost);
        m_listLayout->addWidget(scroll);
        // Every option is in the list now, so the load button below is not needed.
        return;
    }
    m_listLayout->addWidget(rowsHost);
    // Strictly more: with exactly as many options as the cap, nothing is hidden and no button
    // appears. Its label gives the total, not the number still hidden.
    if (m_card.options.size() > ChoiceDock::collapsedRowCap) {
        auto* loadAll = new QPushButton(QStringLiteral("⌄  Load all (%1)").arg(m_card.options.size()));
        loadAll->setFlat(true);
        loadAll->setCursor(Qt::PointingHandCursor);
        QFont font = loadAll->font();
        font.setPointSizeF(std::max<qreal>(11, m_fontSize - 1));
        font.setWeight(QFont::Medium);
        loadAll->setFont(font);
        loadAll->setStyleSheet(
            QStringLiteral("QPushButton { color: %1; border: none; text-align: left; padding: 6px 16px; }")
                .arg(AssetColor::secondaryTextLumeno().current().name(QColor::HexArgb)));
        connect(loadAll, &QPushButton::clicked, this, [this] {
            // Set first, because rebuildRows() reads it to choose between the capped list and the
            // scroll area.
            m_showsAll = true;
            rebuildRows();
        });
        m_listLayout->addWidget(loadAll);
        m_loadAll = loadAll;
    }
}

void ChoiceDockView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // The box stops 8 points above the widget's bottom, plus half a pixel for the outline: in a
    // widget 200 high it runs from 0.5 to 191.5. The strip below stays unpainted and belongs to
    // the layout's bottom margin, so the two have to change together.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -8.5);
    path.addRoundedRect(box, 12, 12);
    painter.fillPath(path, AssetColor::contentCardLumeno().current());
    painter.setPen(QPen(withOpacity(KitColor::gray().current(), 0.2), 1));
    painter.drawPath(path);
}

} // namespace corvane::ui

#include "moc_ChoiceDockView.cpp"
