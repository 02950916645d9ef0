#include "ui/kit/VStackWithToast.h"

#include "ui/kit/CorvaneText.h"
#include "ui/theme/IconTable.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QVBoxLayout>

namespace corvane::ui {

namespace {
class ToastView : public QWidget
{
public:
    explicit ToastView(const QString& message, QWidget* parent)
        : QWidget(parent)
    {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(24, 16, 24, 16);
        auto* check = new QLabel(this);
        check->setPixmap(symbolPixmap(QStringLiteral("checkmark.circle.fill"),
            CorvaneTheme::Semantic::success().current(), 28, devicePixelRatioF()));
        check->setAlignment(Qt::AlignCenter);
        layout->addWidget(check);
        auto* title = new CorvaneText(message, TextStyleType::semiBold, 14, CorvaneTheme::Text::primary());
        title->setAlignment(Qt::AlignCenter);
        layout->addWidget(title);
        // Clicks anywhere on the toast reach the toast itself, which dismisses it.
        check->setAttribute(Qt::WA_TransparentForMouseEvents);
        title->setAttribute(Qt::WA_TransparentForMouseEvents);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
        painter.fillPath(path, CorvaneTheme::Background::elevated().current());
        painter.setPen(QPen(CorvaneTheme::border().current(), 1));
        painter.drawPath(path);
    }
};
} // namespace

VStackWithToast::VStackWithToast(QWidget* content, const QString& message, QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(content, 0, Qt::AlignLeft | Qt::AlignTop);
    m_toast = new ToastView(message, this);
    m_toast->hide();
    m_toast->installEventFilter(this);
    m_timer = new QTimer(this);
    m_timer->setSingleShot(true);
    m_timer->setInterval(2000);
    connect(m_timer, &QTimer::timeout, this, &VStackWithToast::hideToast);
}

void VStackWithToast::setDuration(int milliseconds)
{
    m_timer->setInterval(milliseconds);
}

bool VStackWithToast::isToastShown() const
{
    return m_toast->isVisible();
}

void VStackWithToast::setSaved(bool saved)
{
    if (saved == m_saved) {
        return;
    }
    m_saved = saved;
    if (saved) {
        placeToast();
        m_toast->show();
        m_toast->raise();
        m_timer->start();
    } else {
        m_timer->stop();
        m_toast->hide();
    }
    Q_EMIT savedChanged(saved);
}

void VStackWithToast::hideToast()
{
    setSaved(false);
}

void VStackWithToast::placeToast()
{
    m_toast->adjustSize();
    const QSize size = m_toast->sizeHint().expandedTo(QSize(140, 0));
    m_toast->setGeometry((width() - size.width()) / 2, (height() - size.height()) / 2, size.width(), size.height());
}

void VStackWithToast::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeToast();
}

bool VStackWithToast::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_toast && event->type() == QEvent::MouseButtonRelease) {
        hideToast();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace corvane::ui

#include "moc_VStackWithToast.cpp"
