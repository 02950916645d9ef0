#include "ui/kit/IntegrationButtonRow.h"

#include "ui/kit/CorvaneText.h"
#include "ui/kit/KitPainting.h"
#include "ui/theme/IconTable.h"

namespace corvane::ui {

IntegrationButtonRow::IntegrationButtonRow(
    const QPixmap& icon, const QString& title, int fileCount, bool isConnected, bool isSelected, QWidget* parent)
    : HoverButton(parent)
    , m_fileCount(fileCount)
    , m_connected(isConnected)
    , m_selected(isSelected)
{
    setText(title);
    setFont(corvaneFont(TextStyleType::regularText, 12));
    if (!icon.isNull()) {
        // Every integration icon shows in grey tones, keeping its transparency.
        QImage grey = icon.toImage().convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < grey.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(grey.scanLine(y));
            for (int x = 0; x < grey.width(); ++x) {
                const int value = qGray(line[x]);
                line[x] = qRgba(value, value, value, qAlpha(line[x]));
            }
        }
        m_greyIcon = grey;
    }
    if (!isConnected) {
        setToolTip(QStringLiteral("Connect ") + title);
    }
}

QString IntegrationButtonRow::trailingText() const
{
    return m_connected && m_fileCount > 0 ? QString::number(m_fileCount) : QString();
}

void IntegrationButtonRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const int left = 20;
    QPen dashed(KitColor::textFeildBorderColor().current(), 1, Qt::CustomDashLine, Qt::FlatCap, Qt::MiterJoin);
    dashed.setDashPattern({ 2, 3 });
    painter.setPen(dashed);
    const qreal middle = left + 17.5;
    painter.drawLine(QPointF(middle, 0), QPointF(middle, height()));
    painter.drawLine(QPointF(middle, height() / 2.0), QPointF(middle + 18, height() / 2.0));

    const QRectF row(left + 35, 2, 160, height() - 4);
    if (drawsBackground()) {
        fillRounded(painter, row, 6, AssetColor::selectedBGLumeno().current());
    }
    const QRect inner = row.toRect().adjusted(6, 0, -6, 0);
    int x = inner.left();
    if (!m_greyIcon.isNull()) {
        painter.drawImage(QRect(x, inner.center().y() - 8, 16, 16), m_greyIcon);
    }
    x += 16 + 6;
    const QColor ink = AssetColor::activeIconLumeno().current();
    int trailing = 0;
    if (showsLinkSymbol()) {
        trailing = 12;
        painter.drawPixmap(QPoint(inner.right() - 12, inner.center().y() - 6),
            symbolPixmap(QStringLiteral("link"), AssetColor::dimHeaderTextLumeno().current(), 12, devicePixelRatioF()));
    } else if (!trailingText().isEmpty()) {
        const QFont small = corvaneFont(TextStyleType::regularText, 10);
        painter.setFont(small);
        painter.setPen(withOpacity(ink, 0.5));
        trailing = QFontMetrics(small).horizontalAdvance(trailingText());
        painter.drawText(inner, Qt::AlignVCenter | Qt::AlignRight, trailingText());
    }
    painter.setFont(font());
    painter.setPen(ink);
    const QFontMetrics metrics(font());
    const int available = qMax(0, inner.right() - trailing - 6 - x);
    painter.drawText(QRect(x, inner.top(), available, inner.height()), Qt::AlignVCenter | Qt::AlignLeft,
        metrics.elidedText(text(), Qt::ElideRight, available));
}

} // namespace corvane::ui

#include "moc_IntegrationButtonRow.cpp"
