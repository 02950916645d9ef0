#pragma once

#include "mainwindow/BannerStackModel.h"
#include "ui/main/LumenoErrorView.h"

#include <QObject>
#include <QPointer>

namespace corvane::ui {

/// A banner stack laid over a screen at one of its right-hand corners, bound to its owner's list.
/// It keeps its corner as the screen and the stack change size, and goes with the screen. The owner
/// calls `refresh` whenever its list changed by other hands than the stack's.
class BannerStackOverlay : public QObject
{
    Q_OBJECT
public:
    enum class Corner
    {
        topRight,
        bottomRight,
        /// `screen` is a room in its window's layout (`markBannerRoom`): the stack fills it, and
        /// the room shows only while a card is up, so the window's content makes way for it.
        laidOut,
    };
    BannerStackOverlay(mainwindow::BannerStackModel::Read read, mainwindow::BannerStackModel::Write write,
        BannerServices services, Corner corner, QWidget* screen);
    /// The cards go with the overlay, though they are the screen's children.
    ~BannerStackOverlay() override;

    LumenoErrorView* view() const { return m_banners; }
    mainwindow::BannerStackModel& stack() const { return *m_stack; }
    /// A top-right stack starts below `header`, whose controls must stay clickable under a banner.
    void keepBelow(QWidget* header);
    /// Reads the owner's list again and places the stack for what it shows.
    void refresh();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place();

    QWidget* m_screen = nullptr;
    QPointer<QWidget> m_header;
    Corner m_corner;
    mainwindow::BannerStackModel* m_stack = nullptr;
    QPointer<LumenoErrorView> m_banners;
    /// The banners as the object their events come from, taken while the view was whole: the
    /// events it sends while it is torn down would otherwise be matched through a cast of a view
    /// that is no longer one.
    const QObject* m_bannersObject = nullptr;
};

} // namespace corvane::ui
