#include "ui/chat/composer/TagSuggestions.h"

#include "chat/composer/SuggestionPlacement.h"
#include "ui/kit/KitPainting.h"
#include "ui/theme/NamedColors.h"

#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace corvane::ui {

TagSuggestionRow::TagSuggestionRow(chat::TaggedName item, bool highlighted, QWidget* parent)
    : QAbstractButton(parent)
    , m_item(std::move(item))
    , m_highlighted(highlighted)
{
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(m_item.name);
}

QSize TagSuggestionRow::sizeHint() const
{
    return { 200, 8 + 36 + 8 };
}

void TagSuggestionRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(),
        m_highlighted ? withOpacity(AssetColor::darkPurple().current(), 0.3)
                      : AssetColor::contentCardLumeno().current());
    const QRectF dot(16, (height() - 24) / 2.0, 24, 24);
    painter.setPen(Qt::NoPen);
    painter.setBrush(withOpacity(AssetColor::activeTextLumeno().current(), 0.3));
    painter.drawEllipse(dot);

    const int textLeft = int(dot.right()) + 12;
    const int textWidth = std::max(0, width() - textLeft - 16);
    QFont nameFont = font();
    nameFont.setPixelSize(14);
    QFont descriptionFont = font();
    descriptionFont.setPixelSize(12);
    const QFontMetrics nameMetrics(nameFont);
    const QFontMetrics descriptionMetrics(descriptionFont);
    const int top = (height() - nameMetrics.height() - 2 - descriptionMetrics.height()) / 2;
    // Names and descriptions come from the user's workflows: drawn as plain text, never markup.
    painter.setFont(nameFont);
    painter.setPen(palette().color(QPalette::Text));
    painter.drawText(QRect(textLeft, top, textWidth, nameMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
        nameMetrics.elidedText(m_item.name, Qt::ElideRight, textWidth));
    painter.setFont(descriptionFont);
    painter.setPen(AssetColor::activeIconLumeno().current());
    painter.drawText(QRect(textLeft, top + nameMetrics.height() + 2, textWidth, descriptionMetrics.height()),
        Qt::AlignLeft | Qt::AlignVCenter, descriptionMetrics.elidedText(m_item.description, Qt::ElideRight, textWidth));
}

TagSuggestions::TagSuggestions(QWidget* parent)
    : QWidget(parent)
    , m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    setFocusPolicy(Qt::NoFocus);
}

namespace {

bool sameItems(const chat::SuggestionGroups& a, const chat::SuggestionGroups& b)
{
    if (a.keys() != b.keys()) {
        return false;
    }
    for (auto group = a.cbegin(); group != a.cend(); ++group) {
        const QList<chat::TaggedName>& other = b.value(group.key());
        if (other.size() != group.value().size()) {
            return false;
        }
        for (qsizetype i = 0; i < other.size(); ++i) {
            const chat::TaggedName& mine = group.value().at(i);
            if (mine.name != other.at(i).name || mine.description != other.at(i).description
                || mine.id != other.at(i).id || mine.groupTitle != other.at(i).groupTitle) {
                return false;
            }
        }
    }
    return true;
}

} // namespace

void TagSuggestionRow::setHighlighted(bool highlighted)
{
    if (highlighted != m_highlighted) {
        m_highlighted = highlighted;
        update();
    }
}

void TagSuggestions::setContent(const chat::SuggestionGroups& groups, int selectedIndex, qreal width)
{
    if (int(width) == m_width && sameItems(groups, m_shown)) {
        // The highlight counts within each group, as the rows were made.
        const QList<TagSuggestionRow*> shown = rows();
        qsizetype next = 0;
        for (const QList<chat::TaggedName>& group : std::as_const(m_shown)) {
            for (qsizetype i = 0; i < group.size() && next < shown.size(); ++i) {
                shown.at(next++)->setHighlighted(i == selectedIndex);
            }
        }
        return;
    }
    m_shown = groups;
    m_width = int(width);
    // Rows are shown as they are added: Qt shows a widget added to a shown list only on a later
    // turn and leaves it out of the size hint until then, so the list sized below would keep no
    // room for it (an empty panel while the user narrows an open list).
    while (QLayoutItem* item = m_layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // QMap keeps the titles in ascending order.
    for (auto group = groups.cbegin(); group != groups.cend(); ++group) {
        if (group.value().isEmpty()) {
            continue;
        }
        auto* header = new QLabel(group.key().toUpper(), this);
        header->setTextFormat(Qt::PlainText);
        QFont headerFont = header->font();
        headerFont.setPixelSize(12);
        headerFont.setWeight(QFont::DemiBold);
        header->setFont(headerFont);
        QPalette palette = header->palette();
        palette.setColor(QPalette::WindowText, KitColor::gray().current());
        header->setPalette(palette);
        header->setContentsMargins(16, 8, 16, 8);
        m_layout->addWidget(header);
        header->show();
        for (qsizetype i = 0; i < group.value().size(); ++i) {
            auto* row = new TagSuggestionRow(group.value().at(i), i == selectedIndex, this);
            connect(row, &QAbstractButton::clicked, this, [this, item = row->item()] { Q_EMIT tagSelected(item); });
            m_layout->addWidget(row);
            row->show();
        }
    }
    setFixedWidth(int(width));
    adjustSize();
}

void TagSuggestions::forgetShown()
{
    m_shown.clear();
    m_width = -1;
}

QList<TagSuggestionRow*> TagSuggestions::rows() const
{
    return findChildren<TagSuggestionRow*>(Qt::FindDirectChildrenOnly);
}

QStringList TagSuggestions::headers() const
{
    QStringList titles;
    for (QLabel* label : findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
        titles << label->text();
    }
    return titles;
}

FloatingPanelSuggestions::FloatingPanelSuggestions(QWidget* anchor)
    : QFrame(anchor->window())
    , m_anchor(anchor)
    , m_scroll(new QScrollArea(this))
    , m_list(new TagSuggestions)
{
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_ShowWithoutActivating);
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidget(m_list);
    m_scroll->viewport()->setAutoFillBackground(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scroll);
    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setColor(QColor(0, 0, 0, 51));
    shadow->setBlurRadius(10);
    shadow->setOffset(0, 2);
    setGraphicsEffect(shadow);
    connect(m_list, &TagSuggestions::tagSelected, this, &FloatingPanelSuggestions::tagSelected);
    window()->installEventFilter(this);
    anchor->installEventFilter(this);
    hide();
}

FloatingPanelSuggestions::~FloatingPanelSuggestions() = default;

void FloatingPanelSuggestions::update(
    const chat::SuggestionGroups& groups, int selectedIndex, qreal width, bool isActive)
{
    if (!m_anchor || !isActive || !chat::hasSuggestions(groups)) {
        closeSuggestionWindow();
        return;
    }
    m_width = std::max(width, qreal(100));
    m_list->setContent(groups, selectedIndex, std::ceil(m_width));
    place();
    if (!isVisible()) {
        show();
    }
    raise();
}

void FloatingPanelSuggestions::closeSuggestionWindow()
{
    hide();
    m_list->forgetShown();
}

void FloatingPanelSuggestions::place()
{
    if (!m_anchor) {
        return;
    }
    QWidget* host = parentWidget();
    const QRectF anchor(m_anchor->mapTo(host, QPoint(0, 0)), m_anchor->size());
    const qreal fitting = m_list->sizeHint().height();
    const QRectF placed = chat::suggestionPanelRect(anchor, fitting, m_width, QRectF(host->rect()));
    setGeometry(placed.toRect());
}

bool FloatingPanelSuggestions::eventFilter(QObject* watched, QEvent* event)
{
    if (isVisible() && (event->type() == QEvent::Resize || event->type() == QEvent::Move)) {
        place();
    }
    return QFrame::eventFilter(watched, event);
}

void FloatingPanelSuggestions::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    fillRounded(painter, QRectF(rect()), 6, AssetColor::contentCardLumeno().current());
}

} // namespace corvane::ui

#include "moc_TagSuggestions.cpp"
