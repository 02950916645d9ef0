/*
 * Draws a brain's icon, alone or beside its name. An icon string is either a symbol name or text
 * such as an emoji, and isSFSymbol decides which. For any string exactly one of symbolName and
 * glyph is non-empty, and both sizing and painting rely on that. BrainIconNameView changes its
 * icon and label together in setSelectedBrain.
 */
#include "ui/kit/BrainIconView.h"

#include "foundation/Graphemes.h"
#include "ui/kit/CorvaneText.h"
#include "ui/theme/IconTable.h"
#include "ui/theme/NamedColors.h"

#include <QHBoxLayout>
#include <QPainter>

namespace corvane::ui {

namespace {
const QString defaultIcon = QStringLiteral("folder");
} // namespace

bool isSFSymbol(const QString& iconString)
{
    if (iconString.isEmpty()) {
        return false;
    }
    const QStringList clusters = graphemes(iconString);
    for (const QString& cluster : clusters) {
        // A carriage return and line feed form one grapheme of two units, so the size test alone
        // would reject it.
        const bool ascii = (cluster.size() == 1 && cluster.at(0).unicode() < 128) || cluster == u"\r\n";
        if (!ascii) {
            return false;
        }
    }
    // "folder" has six graphemes and counts as a symbol; a lone "a" has one and no dot, so it is
    // drawn as text.
    return iconString.contains(u'.') || clusters.size() > 1;
}

QString truncatedBrainName(const QString& name)
{
    const QStringList clusters = graphemes(name);
    // Counting graphemes keeps the cut from splitting an emoji. A name of 30 stays whole; one of
    // 31 becomes its first 30 and three dots.
    if (clusters.size() <= 30) {
        return name;
    }
    return clusters.mid(0, 30).join(QString()) + QStringLiteral("...");
}

BrainIconView::BrainIconView(const QString& iconString, int size, std::optional<AdaptiveColor> color, QWidget* parent)
    : QWidget(parent)
    , m_iconString(iconString)
    , m_size(size)
    , m_color(color)
{ }

void BrainIconView::setIconString(const QString& iconString)
{
    m_iconString = iconString;
    // A glyph can need more room than a symbol, so a new string may change the size hint.
    updateGeometry();
    update();
}

QString BrainIconView::symbolName() const
{
    if (m_iconString.isEmpty()) {
        return defaultIcon;
    }
    return isSFSymbol(m_iconString) ? m_iconString : QString();
}

QString BrainIconView::glyph() const
{
    return symbolName().isEmpty() ? m_iconString : QString();
}

QSize BrainIconView::sizeHint() const
{
    if (!glyph().isEmpty()) {
        QFont font = this->font();
        font.setPixelSize(m_size);
        const QFontMetrics metrics(font);
        // Text can be wider or taller than its pixel size, so m_size is only the lower bound.
        return QSize(qMax(m_size, metrics.horizontalAdvance(glyph())), qMax(m_size, metrics.height()));
    }
    return QSize(m_size, m_size);
}

void BrainIconView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Without a colour of its own the icon takes the surrounding text colour.
    const QColor color = m_color ? m_color->current() : palette().color(QPalette::WindowText);
    const QString symbol = symbolName();
    if (!symbol.isEmpty()) {
        const QPixmap pixmap = symbolPixmap(symbol, color, m_size, devicePixelRatioF());
        // A size 20 symbol in a 40 by 30 widget lands at (10, 5).
        painter.drawPixmap(QPoint((width() - m_size) / 2, (height() - m_size) / 2), pixmap);
        return;
    }
    QFont font = this->font();
    font.setPixelSize(m_size);
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(rect(), Qt::AlignCenter, glyph());
}

BrainIconNameView::BrainIconNameView(QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    m_icon = new BrainIconView(QStringLiteral("brain"), 20, AssetColor::activeIconLumeno(), this);
    layout->addWidget(m_icon, 0, Qt::AlignTop);
    m_name = new CorvaneText(QString(), TextStyleType::bold, 20, AssetColor::primaryGrayTextColor());
    layout->addWidget(m_name, 0, Qt::AlignTop);
    layout->addStretch(1);
    // This call needs both children in place, since it writes to the icon and the label.
    setSelectedBrain(std::nullopt);
}

bool BrainIconNameView::isDefaultChat() const
{
    // A brain handed in is a brain, whatever it is called; the general chat hands in none.
    return !m_brain.has_value();
}

QString BrainIconNameView::shownName() const
{
    QString name;
    if (isDefaultChat()) {
        name = QStringLiteral("Zazed Edod");
    } else if (m_brain->name) {
        // Only an absent name falls through to the fallback; a present but empty one is shown
        // empty.
        name = *m_brain->name;
    } else {
        name = QStringLiteral("Corvane");
    }
    return truncatedBrainName(name);
}

void BrainIconNameView::setSelectedBrain(std::optional<SelectedBrainInfo> brain)
{
    // The brain is stored first because isDefaultChat and shownName read it. A brain with an empty
    // icon string gets the folder symbol from BrainIconView.
    m_brain = std::move(brain);
    // The branded mark stands for the default chat; the program's own brain symbol draws it.
    m_icon->setIconString(isDefaultChat() ? QStringLiteral("brain") : m_brain->iconString);
    m_name->setText(shownName());
}

} // namespace corvane::ui

#include "moc_BrainIconView.cpp"
