#include "ui/kit/KitExtensions.h"

#include "foundation/DebugLog.h"
#include "ui/theme/IconTable.h"

#include <QBoxLayout>
#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPainter>
#include <QPalette>
#include <QToolButton>
#include <QTransform>

#include <cmath>

namespace corvane::ui {

QImage imageRotatedByDegrees(const QImage& image, qreal degrees)
{
    // Screen y grows downwards, so the design's counter-clockwise turn is a negative angle here.
    QTransform turn;
    turn.rotate(-degrees);
    const QRectF bounds = turn.mapRect(QRectF(QPointF(0, 0), QSizeF(image.size())));
    const QSize size(int(std::ceil(bounds.width() - 1e-6)), int(std::ceil(bounds.height() - 1e-6)));
    QImage rotated(size, QImage::Format_ARGB32_Premultiplied);
    rotated.fill(Qt::transparent);
    QPainter painter(&rotated);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.translate(size.width() / 2.0, size.height() / 2.0);
    painter.rotate(-degrees);
    painter.translate(-image.width() / 2.0, -image.height() / 2.0);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(QPointF(0, 0), image);
    return rotated;
}

namespace kit_extensions_detail {

/// Follows the pointer over a title bar, whatever its size, and tells the button.
class TrackingHelper : public QObject
{
public:
    TrackingHelper(QWidget* bar, std::function<void(bool over)> onHover)
        : QObject(bar)
        , m_onHover(std::move(onHover))
    {
        bar->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Enter) {
            m_onHover(true);
        } else if (event->type() == QEvent::Leave) {
            m_onHover(false);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void(bool)> m_onHover;
};

} // namespace kit_extensions_detail

QAbstractButton* addTitleActionButton(QWidget* titleBar, std::function<void()> action)
{
    auto* title = titleBar ? titleBar->findChild<QLabel*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    auto* row = titleBar ? qobject_cast<QBoxLayout*>(titleBar->layout()) : nullptr;
    const int at = row && title ? row->indexOf(title) : -1;
    if (at < 0) {
        print("A title action needs a title bar with a title label in its row");
        return nullptr;
    }
    auto* button = new QToolButton(titleBar);
    button->setObjectName(QStringLiteral("titleActionButton"));
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setIcon(symbolIcon(QStringLiteral("chevron.down"), titleBar->palette().color(QPalette::WindowText), 7));
    button->setIconSize(QSize(7, 7));
    button->setFixedWidth(7);
    button->setEnabled(false);
    auto* shown = new QGraphicsOpacityEffect(button);
    shown->setOpacity(0);
    button->setGraphicsEffect(shown);
    QObject::connect(button, &QToolButton::clicked, button, [action = std::move(action)] {
        if (action) {
            action();
        }
    });
    row->insertWidget(at + 1, button);
    new kit_extensions_detail::TrackingHelper(titleBar, [button, shown](bool over) {
        button->setEnabled(over);
        shown->setOpacity(over ? 1 : 0);
    });
    return button;
}

} // namespace corvane::ui
