#include "ui/floater/DiffFloater.h"

#include "ui/kit/CorvaneText.h"
#include "ui/theme/CorvaneTheme.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTextDocument>
#include <QToolTip>

namespace corvane::ui {

DiffFloater::DiffFloater(QString appName, int count, std::vector<WordChange> diffs, QString oldText, QWidget* parent)
    : QWidget(parent)
    , m_appName(std::move(appName))
    , m_count(count < 0 ? -1 : count)
    , m_diffs(std::move(diffs))
    , m_oldText(std::move(oldText))
{
    setAttribute(Qt::WA_TranslucentBackground);
    setCursor(Qt::PointingHandCursor);
    setFont(corvaneFont(TextStyleType::semiBold, 13));
    // Rewritten words come from a model and from the user's document: never markup.
    setToolTip(Qt::convertFromPlainText(differencesText(), Qt::WhiteSpaceNormal));
    resize(36, 36);
}

QString DiffFloater::badgeText() const
{
    if (isWaiting()) {
        return QStringLiteral("…");
    }
    return m_count > 99 ? QStringLiteral("99+") : QString::number(m_count);
}

QString DiffFloater::differencesText() const
{
    if (isWaiting()) {
        return QStringLiteral("Comparing…");
    }
    QStringList lines;
    lines.append(m_count == 1 ? QStringLiteral("1 difference") : QStringLiteral("%1 differences").arg(m_count));
    for (const WordChange& change : m_diffs) {
        switch (change.kind) {
        case WordChange::Kind::Insert:
            lines.append(u"+ " + change.word.text());
            break;
        case WordChange::Kind::Delete:
            lines.append(u"\u2212 " + change.word.text());
            break;
        case WordChange::Kind::Replace:
            lines.append(change.oldWord.text() + u" \u2192 " + change.word.text());
            break;
        }
    }
    return lines.join(u'\n');
}

void DiffFloater::showDifferences()
{
    QToolTip::showText(mapToGlobal(QPoint(width(), 0)), toolTip(), this);
}

void DiffFloater::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF circle = QRectF(rect()).adjusted(1, 1, -1, -1);
    QPainterPath path;
    path.addEllipse(circle);
    QColor fill = CorvaneTheme::Primary::p500().current();
    if (isWaiting()) {
        fill.setAlphaF(0.6);
    }
    painter.fillPath(path, fill);
    painter.setPen(Qt::white);
    QFont badgeFont = font();
    if (badgeText().size() > 2) {
        badgeFont.setPixelSize(10);
    }
    painter.setFont(badgeFont);
    painter.drawText(circle, Qt::AlignCenter, badgeText());
}

void DiffFloater::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        showDifferences();
        Q_EMIT clicked();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

} // namespace corvane::ui

#include "moc_DiffFloater.cpp"
