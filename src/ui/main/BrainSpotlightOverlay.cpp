#include "ui/main/BrainSpotlightOverlay.h"

#include "mainwindow/BrainSpotlightSteps.h"
#include "ui/engagement/TipAttachment.h"
#include "ui/kit/CorvaneText.h"
#include "ui/theme/CorvaneTheme.h"
#include "ui/theme/NamedColors.h"
#include "ui/theme/ThemeStyle.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace corvane::ui {

namespace spotlight_overlay_detail {

/// The caption card: a rounded panel in the card colour.
class SpotlightCard : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
        painter.fillPath(shape, CorvaneTheme::Background::card().current());
        QColor edge = CorvaneTheme::border().current();
        painter.setPen(QPen(edge, 1));
        painter.drawPath(shape);
    }
};

QLabel* cardText(int pixelSize, QFont::Weight weight, const AdaptiveColor& color, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    QFont font = corvaneBaseFont();
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    label->setFont(font);
    // The card is painted in the appearance of the moment; its text has to follow it too.
    setAdaptiveRole(label, QPalette::WindowText, color);
    return label;
}

} // namespace spotlight_overlay_detail

using namespace spotlight_overlay_detail;

QPointF spotlightCardCentre(const QRectF& anchor, const QSizeF& container)
{
    const qreal cardWidth = BrainSpotlightOverlay::cardWidth;
    const qreal margin = BrainSpotlightOverlay::cardMargin;
    const qreal height = BrainSpotlightOverlay::estimatedCardHeight;
    const qreal below = container.height() - anchor.bottom();
    const qreal y
        = below >= 2 * margin + height ? anchor.bottom() + margin + height / 2 : anchor.top() - margin - height / 2;
    const qreal x
        = std::min(container.width() - cardWidth / 2 - margin, std::max(anchor.center().x(), cardWidth / 2 + margin));
    return { x, y };
}

BrainSpotlightOverlay::BrainSpotlightOverlay(
    mainwindow::MainWindowModel& model, std::function<QHash<QString, QRect>()> anchors, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
    , m_anchors(std::move(anchors))
{
    setObjectName(QStringLiteral("tourOverlay"));
    // Screen readers meet the overlay before its card: it says what holds the window.
    setAccessibleName(QStringLiteral("Brain tour"));
    m_card = new SpotlightCard(this);
    m_card->setObjectName(QStringLiteral("tourCard"));
    m_card->setFixedWidth(cardWidth);
    auto* column = new QVBoxLayout(m_card);
    column->setContentsMargins(16, 14, 16, 14);
    column->setSpacing(8);
    m_title = cardText(15, QFont::DemiBold, CorvaneTheme::Text::primary(), m_card);
    m_title->setObjectName(QStringLiteral("tourTitle"));
    m_body = cardText(13, QFont::Normal, CorvaneTheme::Text::secondary(), m_card);
    m_body->setObjectName(QStringLiteral("tourBody"));
    m_body->setWordWrap(true);
    column->addWidget(m_title);
    column->addWidget(m_body);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 8, 0, 0);
    m_skip = new QPushButton(QStringLiteral("Skip"), m_card);
    m_skip->setObjectName(QStringLiteral("tourSkip"));
    m_skip->setFlat(true);
    m_skip->setCursor(Qt::PointingHandCursor);
    followAppearance(m_skip, [skip = m_skip] {
        skip->setStyleSheet(
            QStringLiteral("QPushButton { border: none; color: %1; font-size: 13px; font-weight: 500; }")
                .arg(CorvaneTheme::Text::tertiary().current().name()));
    });
    m_counter = cardText(12, QFont::Medium, CorvaneTheme::Text::secondary(), m_card);
    m_counter->setObjectName(QStringLiteral("tourCounter"));
    m_next = new QPushButton(m_card);
    m_next->setObjectName(QStringLiteral("tourNext"));
    m_next->setCursor(Qt::PointingHandCursor);
    followAppearance(m_next, [next = m_next] {
        next->setStyleSheet(QStringLiteral("QPushButton { border: none; border-radius: 6px; padding: 6px 14px; "
                                           "color: white; font-size: 13px; font-weight: 600; background: %1; }")
                                .arg(CorvaneTheme::Primary::p500().current().name()));
    });
    row->addWidget(m_skip);
    row->addStretch(1);
    row->addWidget(m_counter);
    row->addStretch(1);
    row->addWidget(m_next);
    column->addLayout(row);
    connect(m_skip, &QPushButton::clicked, this, [this] { m_model.endTour(); });
    connect(m_next, &QPushButton::clicked, this, [this] { next(); });

    m_watch = new QTimer(this);
    m_watch->setInterval(250);
    connect(m_watch, &QTimer::timeout, this, &BrainSpotlightOverlay::place);
    connect(&m_model, &ObservableObject::objectWillChange, this, [this] {
        if (m_refreshAsked) {
            return;
        }
        m_refreshAsked = true;
        QTimer::singleShot(0, this, [this] {
            m_refreshAsked = false;
            refresh();
        });
    });
    hide();
}

void BrainSpotlightOverlay::next()
{
    m_model.nextTourStep();
}

void BrainSpotlightOverlay::refresh()
{
    const QString anchor = m_model.currentTourAnchor();
    if (anchor.isEmpty()) {
        m_watch->stop();
    } else if (!m_watch->isActive()) {
        m_watch->start();
    }
    const std::optional<mainwindow::BrainSpotlightStep> step = mainwindow::brainSpotlightStep(anchor);
    // One guide at a time: while the tour runs on the brain's screen the tips' cards stay away,
    // also between two steps while the next step's panel is still opening.
    if (window() != this) {
        holdTip(window(), step && m_model.showsBrainScreen());
    }
    // A step that ends takes its backdrop away at once: the next click is the window's.
    if (!step || !m_model.showsBrainScreen() || !parentWidget()) {
        m_spotlight.reset();
        hide();
        return;
    }
    // A step often starts as a panel opens or closes beside its control, and the window's layouts
    // have not yet moved the control to where it will stand. A card placed now would jump from
    // under the pointer aimed at it, and the backdrop would take that click: the card is placed
    // once the layouts are done.
    if (!m_placementAsked) {
        m_placementAsked = true;
        QTimer::singleShot(0, this, [this] {
            m_placementAsked = false;
            place();
        });
    }
}

void BrainSpotlightOverlay::place()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    const QString anchor = m_model.currentTourAnchor();
    const std::optional<mainwindow::BrainSpotlightStep> step = mainwindow::brainSpotlightStep(anchor);
    const QHash<QString, QRect> shown = m_anchors && step ? m_anchors() : QHash<QString, QRect>();
    // The tour explains the brain screen: on another page (the dashboard, the general chat,
    // Preferences) a control it names, such as the sidebar's, says nothing of that page.
    if (!step || !m_model.showsBrainScreen() || !shown.contains(anchor) || !parentWidget()) {
        m_spotlight.reset();
        hide();
        return;
    }
    const QRect control = shown.value(anchor);
    const QRect spotlight = control.adjusted(-spotlightPadding, -spotlightPadding, spotlightPadding, spotlightPadding);
    setGeometry(parentWidget()->rect());
    const QString counter = QStringLiteral("%1 of %2").arg(m_model.currentTourStep()).arg(m_model.totalTourSteps());
    const QString nextText = m_model.isLastTourStep() ? QStringLiteral("Got it") : QStringLiteral("Next");
    const QString texts = step->title + u'\n' + step->body + u'\n' + counter + u'\n' + nextText;
    if (texts != m_measuredFor) {
        m_measuredFor = texts;
        m_title->setText(step->title);
        m_body->setText(step->body);
        m_card->setAccessibleName(step->title);
        m_card->setAccessibleDescription(step->body);
        m_counter->setText(counter);
        m_next->setText(nextText);
        // The body wraps: the card is as tall as its text at the card's width.
        m_card->setFixedHeight(m_card->layout()->hasHeightForWidth() ? m_card->layout()->heightForWidth(cardWidth)
                                                                     : m_card->sizeHint().height());
    }
    const QPointF centre = spotlightCardCentre(QRectF(control), QSizeF(size()));
    m_card->move(int(centre.x() - m_card->width() / 2.0), int(centre.y() - estimatedCardHeight / 2.0));
    if (m_spotlight != spotlight || isHidden()) {
        m_spotlight = spotlight;
        show();
        raise();
        update();
    }
}

void BrainSpotlightOverlay::paintEvent(QPaintEvent*)
{
    if (!m_spotlight) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath hole;
    hole.addRoundedRect(QRectF(*m_spotlight), spotlightCornerRadius, spotlightCornerRadius);
    QPainterPath backdrop;
    backdrop.addRect(QRectF(rect()));
    painter.fillPath(backdrop.subtracted(hole), QColor(0, 0, 0, int(255 * 0.7)));
    const QColor primary = CorvaneTheme::Primary::p500().current();
    // A soft halo first, then the outline over it.
    for (int spread = 14; spread > 0; spread -= 2) {
        QColor halo = primary;
        halo.setAlphaF(0.4 * (1.0 - spread / 14.0) * 0.35);
        painter.setPen(QPen(halo, spread));
        painter.drawPath(hole);
    }
    QColor outline = primary;
    outline.setAlphaF(0.7);
    painter.setPen(QPen(outline, 2));
    painter.drawPath(hole);
}

void BrainSpotlightOverlay::mousePressEvent(QMouseEvent* event)
{
    // The tour holds the window while a step shows: the click goes nowhere.
    event->accept();
}

} // namespace corvane::ui

#include "moc_BrainSpotlightOverlay.cpp"
