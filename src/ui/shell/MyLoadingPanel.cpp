/*
 * Puts a small frameless window beside a given point and keeps it tied to one application name and
 * page address. Showing the panel stores that pair and builds a new blinking mark; each later
 * status check compares the pair with the current front application and shows, hides or closes the
 * panel. Hiding keeps the pair and the mark, while closing drops both, so only another showing
 * brings the panel back into use.
 */
#include "ui/shell/MyLoadingPanel.h"

#include "foundation/DebugLog.h"
#include "ui/kit/SeeThroughWindows.h"
#include "ui/theme/IconTable.h"

#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QPalette>
#include <QPropertyAnimation>

namespace corvane::ui {

LoadingActivityIndicatorView::LoadingActivityIndicatorView(QWidget* parent, double duration)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("loadingIndicator"));
    setFixedSize(32, 32);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* effect = new QGraphicsOpacityEffect(this);
    effect->setOpacity(1.0);
    setGraphicsEffect(effect);
    m_blink = new QPropertyAnimation(effect, "opacity", this);
    m_blink->setDuration(int(duration * 1000));
    m_blink->setEasingCurve(QEasingCurve::OutCubic);
    // Out and back in, for ever: two fades per loop.
    m_blink->setKeyValueAt(0.0, 1.0);
    m_blink->setKeyValueAt(0.5, 0.0);
    m_blink->setKeyValueAt(1.0, 1.0);
    // Replaces the duration set above, since a loop now holds both fades: with the default 0.75 it
    // lasts 1500 ms.
    m_blink->setDuration(int(duration * 2000));
    m_blink->setLoopCount(-1);
    m_blink->start();
}

qreal LoadingActivityIndicatorView::opacity() const
{
    // The cast relies on the constructor having installed an opacity effect; a widget holds one
    // graphics effect, so setting another kind would break this.
    return static_cast<QGraphicsOpacityEffect*>(graphicsEffect())->opacity();
}

bool LoadingActivityIndicatorView::isBlinking() const
{
    return m_blink->state() == QAbstractAnimation::Running;
}

void LoadingActivityIndicatorView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor accent = QApplication::palette().color(QPalette::Highlight);
    painter.setPen(Qt::NoPen);
    painter.setBrush(accent);
    painter.drawRoundedRect(rect(), 8, 8);
    // A 24-pixel symbol drawn at 4 leaves a margin of 4 on each side of the 32-pixel mark.
    painter.drawPixmap(4, 4, symbolPixmap(QStringLiteral("sparkles"), Qt::white, 24, devicePixelRatioF()));
}

MyLoadingPanel::MyLoadingPanel(QWidget* parent)
    : QWidget(parent,
        Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus
            | Qt::BypassWindowManagerHint)
{
    setObjectName(QStringLiteral("loadingPanel"));
    setWindowTitle(QStringLiteral("Corvane Diff"));
    makeSeeThrough(this);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFixedSize(36, 36);
}

void MyLoadingPanel::show(const QString& appName, const QString& activeUrl, const QPoint& point)
{
    for (const QPointer<QWidget>& panel : std::as_const(m_closeFirst)) {
        if (panel && panel->isVisible()) {
            print("Closing panel");
            panel->close();
        }
    }
    // An empty name here would count as nothing being generated, and the next checkStatus() would
    // close the panel.
    m_appActive = appName;
    m_appUrl = activeUrl;
    // Each showing starts a fresh mark, so the blink restarts.
    delete m_indicator.data();
    m_indicator = new LoadingActivityIndicatorView(this);
    m_indicator->move(2, 2);
    // A child added to a parent that is already visible stays hidden until shown itself, which
    // happens when the panel is shown twice in a row.
    m_indicator->show();
    movePanel(point);
    // Qualified because the three-argument show() of this class hides the inherited one.
    QWidget::show();
    raise();
}

void MyLoadingPanel::movePanel(const QPoint& point)
{
    setGeometry(point.x() + 30, point.y() + 60, 36, 36);
    update();
}

void MyLoadingPanel::checkStatus(const QString& appName, const QString& activeUrl)
{
    if (m_appActive.isEmpty()) {
        closeIt();
    } else if (m_appActive == appName && m_appUrl == activeUrl) {
        // Both parts must match, so another page in the same browser hides the mark too.
        print("Showing");
        setVisible(true);
    } else {
        print("Pausing");
        pause();
    }
}

void MyLoadingPanel::closeIt()
{
    m_appActive.clear();
    m_appUrl.clear();
    // Deleting also empties the guarded pointer, so indicator() is null until the next show().
    delete m_indicator.data();
    close();
}

void MyLoadingPanel::pause()
{
    hide();
}

void MyLoadingPanel::makeVisible()
{
    if (!isVisible()) {
        setVisible(true);
    }
}

} // namespace corvane::ui

#include "moc_MyLoadingPanel.cpp"
