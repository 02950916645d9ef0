#pragma once

#include "mainwindow/MainWindowModel.h"

#include <QHash>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QTimer;

namespace corvane::ui {

/// Where the caption card of a step goes: below the anchor when there is room for it, else above;
/// centred on the anchor but kept off the side edges. The card's centre.
QPointF spotlightCardCentre(const QRectF& anchor, const QSizeF& container);

/// The tour's current step over the whole window: a dark backdrop with a rounded hole around the
/// anchored control, a glowing outline, and a card with the step's title and text, a counter, Skip
/// and Next. While a step shows, clicks outside the card are swallowed; a step whose control is not
/// on screen, or any step while the window shows another page than a brain's chat, draws nothing
/// and takes no clicks until the control shows there.
class BrainSpotlightOverlay : public QWidget
{
    Q_OBJECT
public:
    static constexpr int cardWidth = 320;
    static constexpr int estimatedCardHeight = 160;
    static constexpr int cardMargin = 16;
    static constexpr int spotlightPadding = 8;
    static constexpr int spotlightCornerRadius = 12;

    /// `anchors`: the anchored controls shown, by anchor id, in this overlay's parent's coordinates.
    BrainSpotlightOverlay(
        mainwindow::MainWindowModel& model, std::function<QHash<QString, QRect>()> anchors, QWidget* parent);

    /// The hole around the current step's control; none while nothing is spotlit.
    std::optional<QRect> spotlightRect() const { return m_spotlight; }
    QWidget* card() const { return m_card; }
    QLabel* titleLabel() const { return m_title; }
    QLabel* bodyLabel() const { return m_body; }
    QLabel* counterLabel() const { return m_counter; }
    QPushButton* skipButton() const { return m_skip; }
    QPushButton* nextButton() const { return m_next; }
    /// Looks again at the step and where its control is.
    void refresh();
    /// The Next button's work (also the Return key while a step shows).
    void next();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    /// Places the card and the hole by the control where the settled layouts put it.
    void place();

    mainwindow::MainWindowModel& m_model;
    std::function<QHash<QString, QRect>()> m_anchors;
    std::optional<QRect> m_spotlight;
    QWidget* m_card = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_body = nullptr;
    QLabel* m_counter = nullptr;
    QPushButton* m_skip = nullptr;
    QPushButton* m_next = nullptr;
    /// While a tour runs, the controls may move or appear (a panel opening): they are looked for again.
    QTimer* m_watch = nullptr;
    /// A refresh asked for the next turn of the loop: the model announces several changes at once.
    bool m_refreshAsked = false;
    /// A placement asked for the next turn of the loop, after the layouts posted meanwhile.
    bool m_placementAsked = false;
    /// The card's texts its height was last measured for: wrapping the body again for the same
    /// words at the same width gives the same height.
    QString m_measuredFor;
};

} // namespace corvane::ui
