/*
 * Small painted widgets from which the brain settings sheet is built: cards, radio rows, badges,
 * the icon tile and its picker. State comes in through setters that store a value and call
 * update(), and goes out through the clicked and iconSelected signals. Colours are kept as light
 * and dark pairs and resolved inside paintEvent, so a repaint is enough after an appearance
 * switch. The widgets know nothing of a draft or controller, so the code that hosts them has to
 * pass each new selection back in.
 */
#include "ui/brain/settings/BrainSettingsParts.h"

#include "ui/kit/BrainIconView.h"
#include "ui/kit/CorvaneText.h"
#include "ui/theme/IconTable.h"
#include "ui/theme/NamedColors.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace corvane::ui {

namespace brain_settings_parts_detail {

// Read once at the start of a paint, so that the colours of one drawing come from the same
// appearance.
bool darkNow()
{
    return CorvaneTheme::isDarkAppearance();
}

/// A painted symbol cell of the icon picker.
class IconCell : public HoverButton
{
public:
    IconCell(const QString& icon, QWidget* parent)
        : HoverButton(parent)
        , m_icon(icon)
    {
        setCheckable(true);
        setFixedSize(38, 38);
        // The accessible name doubles as the cell's key: IconPickerView compares it with symbol
        // names to find and check cells, so it has to stay the exact symbol name.
        setAccessibleName(icon);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const bool dark = darkNow();
        // The 2-point pen is centred on the outline, so the inset of 1 keeps its outer half inside
        // the widget: a 38-point cell gives a 36-point box whose stroke ends at the edge.
        const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
        // The checked look wins over hover, so a selected cell does not change under the pointer.
        if (isChecked()) {
            painter.setPen(QPen(CorvaneTheme::Primary::p500().resolve(dark), 2));
            painter.setBrush(CorvaneTheme::Primary::p200().resolve(dark));
            painter.drawRoundedRect(box, 8, 8);
        } else if (isHovered()) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(AssetColor::hoverColorLumeno().resolve(dark));
            painter.drawRoundedRect(box, 8, 8);
        }
        const QColor color = isChecked() ? CorvaneTheme::Primary::p500().resolve(dark)
                                         : AssetColor::nonActiveIconLumeno().resolve(dark);
        const QPixmap pixmap = symbolPixmap(m_icon, color, 16, devicePixelRatioF());
        // Centres the glyph in logical points: (38 - 16) / 2 = 11 from the left and the top.
        painter.drawPixmap(QPointF((width() - 16) / 2.0, (height() - 16) / 2.0), pixmap);
    }

private:
    QString m_icon;
};

} // namespace brain_settings_parts_detail

using namespace brain_settings_parts_detail;

SettingsCard::SettingsCard(QWidget* parent)
    : QFrame(parent)
    , m_fill(CorvaneTheme::Background::card())
    , m_border(CorvaneTheme::border())
{ }

// Leaving out the radius sets it to the default of 12; it does not keep a radius given earlier.
void SettingsCard::setColors(AdaptiveColor fill, AdaptiveColor border, qreal radius)
{
    m_fill = fill;
    m_border = border;
    m_radius = radius;
    update();
}

void SettingsCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool dark = darkNow();
    painter.setPen(QPen(m_border.resolve(dark), 1));
    painter.setBrush(m_fill.resolve(dark));
    // Half a point of inset puts the 1-point border wholly inside the widget, where it is not
    // clipped.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), m_radius, m_radius);
}

RadioButtonView::RadioButtonView(bool isSelected, QWidget* parent)
    : QWidget(parent)
    , m_selected(isSelected)
{
    setFixedSize(16, 16);
    // Lets a click on the ring fall through to the row that contains it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void RadioButtonView::setSelected(bool selected)
{
    m_selected = selected;
    update();
}

void RadioButtonView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool dark = darkNow();
    const QColor ring
        = m_selected ? CorvaneTheme::Primary::p500().resolve(dark) : CorvaneTheme::Gray::g300().resolve(dark);
    painter.setPen(QPen(ring, 2));
    painter.setBrush(Qt::NoBrush);
    // The stroke reaches from radius 8 in to 6, and the dot below has radius 4, which leaves a gap
    // of 2 points between them.
    painter.drawEllipse(QRectF(1, 1, 14, 14));
    if (m_selected) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(CorvaneTheme::Primary::p500().resolve(dark));
        painter.drawEllipse(QRectF(4, 4, 8, 8));
    }
}

BadgeLabelView::BadgeLabelView(const QString& text, AdaptiveColor color, AdaptiveColor bgColor, QWidget* parent)
    : QWidget(parent)
    , m_text(text)
    , m_color(color)
    , m_bgColor(bgColor)
{
    setFont(corvaneFont(TextStyleType::mediumText, 10));
    // Layouts must keep to sizeHint(), since the text is painted on one line without wrapping or
    // shortening.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize BadgeLabelView::sizeHint() const
{
    const QFontMetrics metrics(font());
    // Adds 6 points at each side and 2 above and below: text 50 wide and 13 high gives 62 by 17.
    return { metrics.horizontalAdvance(m_text) + 12, metrics.height() + 4 };
}

void BadgeLabelView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool dark = darkNow();
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_bgColor.resolve(dark));
    painter.drawRoundedRect(QRectF(rect()), 4, 4);
    painter.setPen(m_color.resolve(dark));
    painter.drawText(rect(), Qt::AlignCenter, m_text);
}

// Takes over the badge, which becomes a child of the row once the layouts are attached. Each child
// lets mouse events through, because one that took them would leave a dead spot in the clickable
// row.
RadioOptionButton::RadioOptionButton(const QString& title, const QString& caption, QWidget* badge, QWidget* parent)
    : HoverButton(parent)
    , m_radio(new RadioButtonView(false, this))
{
    setAccessibleName(title);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(m_radio, 0, Qt::AlignTop);
    auto* column = new QVBoxLayout;
    column->setSpacing(caption.isEmpty() ? 0 : 2);
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(8);
    auto* titleText = new CorvaneText(title, TextStyleType::mediumText, 14, AssetColor::activeTextLumeno());
    titleText->setAttribute(Qt::WA_TransparentForMouseEvents);
    titleRow->addWidget(titleText);
    if (badge) {
        badge->setAttribute(Qt::WA_TransparentForMouseEvents);
        titleRow->addWidget(badge, 0, Qt::AlignVCenter);
    }
    titleRow->addStretch();
    column->addLayout(titleRow);
    if (!caption.isEmpty()) {
        auto* captionText = new CorvaneText(caption, TextStyleType::regularText, 12, CorvaneTheme::Text::muted());
        captionText->setAttribute(Qt::WA_TransparentForMouseEvents);
        column->addWidget(captionText);
    }
    row->addLayout(column, 1);
}

// Moves the mark without emitting anything. A click does not call it, so the owner has to do so
// once the choice is stored.
void RadioOptionButton::setSelected(bool selected)
{
    m_radio->setSelected(selected);
}

void RadioOptionButton::paintEvent(QPaintEvent*)
{
    // The radio and the texts are children; the row itself only takes the click.
}

void RadioOptionButton::changeEvent(QEvent* event)
{
    HoverButton::changeEvent(event);
    if (event->type() == QEvent::EnabledChange) {
        // The effect covers the children too, so radio, texts and badge dim together. Setting a
        // new effect deletes the one before, so repeated changes do not pile up.
        auto* dim = new QGraphicsOpacityEffect(this);
        dim->setOpacity(isEnabled() ? 1.0 : 0.45);
        setGraphicsEffect(dim);
    }
}

bool RadioOptionButton::isSelected() const
{
    return m_radio->isSelected();
}

BrainIconPickerButton::BrainIconPickerButton(const QString& icon, QWidget* parent)
    : HoverButton(parent)
    , m_icon(icon)
{
    // 58 leaves room for the badge, which overhangs the 52-point tile at the lower right.
    setFixedSize(sizeHint());
    setAccessibleName(QStringLiteral("Brain icon"));
}

void BrainIconPickerButton::setIcon(const QString& icon)
{
    m_icon = icon;
    update();
}

void BrainIconPickerButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool dark = darkNow();
    const QColor brand = CorvaneTheme::Primary::p500().resolve(dark);
    painter.setPen(Qt::NoPen);
    painter.setBrush(brand);
    painter.drawRoundedRect(QRectF(0, 0, 52, 52), 12, 12);
    // A temporary icon widget that is never shown serves as a stamp for this one paint. No layout
    // sizes it, hence the resize below. An empty name falls back to the folder symbol.
    BrainIconView icon(m_icon.isEmpty() ? QStringLiteral("folder") : m_icon, 24, AdaptiveColor::fixed(Qt::white));
    icon.resize(icon.sizeHint());
    painter.save();
    painter.translate((52 - icon.width()) / 2.0, (52 - icon.height()) / 2.0);
    // Only the children are drawn, so the widget's own background does not cover the brand colour
    // of the tile.
    icon.render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
    painter.restore();
    // Works out to 36, so the circle spans 36 to 56, and its 2-point outline ends at 57 of the 58
    // points available.
    const QRectF badge(52 + 4 - 22 + 2, 52 + 4 - 22 + 2, 20, 20);
    painter.setPen(QPen(Qt::white, 2));
    painter.setBrush(brand);
    painter.drawEllipse(badge);
    const QPixmap pencil = symbolPixmap(QStringLiteral("pencil"), Qt::white, 10, devicePixelRatioF());
    painter.drawPixmap(QPointF(badge.center().x() - 5, badge.center().y() - 5), pencil);
}

const QStringList& IconPickerView::icons()
{
    static const QStringList list { QStringLiteral("brain.head.profile"), QStringLiteral("briefcase"),
        QStringLiteral("magnifyingglass"), QStringLiteral("note.text"), QStringLiteral("sparkles"),
        QStringLiteral("book"), QStringLiteral("folder"), QStringLiteral("lightbulb"), QStringLiteral("paperplane"),
        QStringLiteral("heart"), QStringLiteral("star"), QStringLiteral("house") };
    return list;
}

// A selected icon that is not in icons() is kept in m_selected but leaves every cell unchecked.
IconPickerView::IconPickerView(const QString& selectedIcon, QWidget* parent)
    : QFrame(parent)
    , m_selected(selectedIcon)
{
    auto* card = new SettingsCard(this);
    card->setColors(AssetColor::contentCardLumeno(), KitColor::textFeildBorderColor(), 12);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(card);
    auto* grid = new QGridLayout(card);
    grid->setContentsMargins(12, 12, 12, 12);
    grid->setSpacing(6);
    for (int i = 0; i < icons().size(); ++i) {
        const QString icon = icons().at(i);
        auto* cell = new IconCell(icon, card);
        cell->setChecked(icon == selectedIcon);
        // A checkable button flips itself when clicked, so a second click on the chosen cell would
        // clear it. Setting all cells again restores it and unchecks the others.
        connect(cell, &QAbstractButton::clicked, this, [this, icon] {
            m_selected = icon;
            for (QAbstractButton* other : std::as_const(m_cells)) {
                other->setChecked(other->accessibleName() == icon);
            }
            // Comes last, so a listener already finds the new value in selectedIcon(). It is also
            // sent when the same icon is clicked again.
            Q_EMIT iconSelected(icon);
        });
        m_cells.append(cell);
        // Six cells to a row: index 7 lands in row 1, column 1.
        grid->addWidget(cell, i / 6, i % 6);
    }
}

// Null when the name is not among icons().
QAbstractButton* IconPickerView::cell(const QString& icon) const
{
    for (QAbstractButton* cell : m_cells) {
        if (cell->accessibleName() == icon) {
            return cell;
        }
    }
    return nullptr;
}

// Takes over `content` by making it a child of the block, so hiding or deleting the block does the
// same to the content. The left margin of 28 equals the 16-point radio plus the 12-point spacing
// of RadioOptionButton, which puts the guide line under the start of the option's title.
QWidget* guidedBlock(QWidget* content, QWidget* parent)
{
    auto* block = new QWidget(parent);
    auto* row = new QHBoxLayout(block);
    row->setContentsMargins(28, 0, 0, 0);
    row->setSpacing(0);
    auto* guide = new SettingsCard(block);
    guide->setColors(CorvaneTheme::Gray::g200(), CorvaneTheme::Gray::g200(), 1);
    guide->setFixedWidth(2);
    row->addWidget(guide);
    row->addSpacing(4);
    content->setParent(block);
    row->addWidget(content, 1);
    return block;
}

} // namespace corvane::ui

#include "moc_BrainSettingsParts.cpp"
