#pragma once

#include "mainwindow/BannerStackModel.h"
#include "mainwindow/MainWindowModel.h"
#include "ui/main/BannerStackOverlay.h"
#include "ui/main/LumenoErrorView.h"

#include <QPointer>
#include <QUuid>
#include <QWidget>

#include <functional>
#include <optional>

class QHBoxLayout;

namespace corvane::ui {

/// The screens the main window places, made on demand. A screen whose maker is missing is not built
/// yet: its route shows nothing.
struct MainScreenFactory
{
    using Make = std::function<QWidget*(mainwindow::MainWindowModel& model, QWidget* parent)>;
    Make dashboard;
    Make workflows;
    Make preferences;
    Make support;
    /// The chat route's thread list, shown until the current thread is a listed one.
    Make threadList;
    /// The open thread: its messages and composer.
    Make chatThread;
    /// The chat settings panel beside the open thread.
    Make chatSettings;
    /// The brain creation and settings sheet's content.
    Make brainSheet;
    /// The integrations page of the selected brain, in place of the brain's chat while the
    /// window's content is the integrations and no single integration is open.
    Make integrations;
    /// The files of the one integration the window names (`externalIntegrationID`), in the place
    /// of the integrations page; it may return none when that integration is gone.
    Make integrationFiles;
};

/// The brain banners laid over a screen at one of its right-hand corners: the stack follows the
/// brain controller's list.
class BrainBannerOverlay : public BannerStackOverlay
{
    Q_OBJECT
public:
    BrainBannerOverlay(mainwindow::MainWindowBrains& brains, BannerServices services, Corner corner, QWidget* screen);
};

/// The chat column of a selected thread: the thread's screen with the brain banners laid over it.
/// Files dropped on it go to the selected brain. The thread's screen checks the brain's embedding
/// service when it shows and when the window's brain changes; the column adds no check of its own.
class ContentRightSideCallerView : public QWidget
{
    Q_OBJECT
public:
    ContentRightSideCallerView(mainwindow::MainWindowModel& model, const MainScreenFactory& factory,
        BannerServices banners, QWidget* parent = nullptr);

    QWidget* chatView() const { return m_chat; }
    LumenoErrorView* banners() const { return m_banners->view(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    mainwindow::MainWindowModel& m_model;
    QPointer<QWidget> m_chat;
    BrainBannerOverlay* m_banners = nullptr;
};

/// Everything right of the sidebar: the screen of the current route, rebuilt when the route or the
/// chat route's case changes.
class MainContentView : public QWidget
{
    Q_OBJECT
public:
    MainContentView(mainwindow::MainWindowModel& model, MainScreenFactory factory, BannerServices banners = {},
        QWidget* parent = nullptr);

    /// The screens shown now, left to right; empty for a route without a built screen.
    QList<QWidget*> screens() const;
    void rebuild();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Shown
    {
        mainwindow::SegmentIcon route;
        bool thread;
        bool settings;
        bool integrations;
        /// The integration whose files are shown; none while no integration's files are.
        std::optional<QUuid> integrationFiles;
        bool operator==(const Shown&) const = default;
    };
    /// Places the screens of `now`; whether one of them carries the brain's banners itself.
    bool placeScreens(const Shown& now);

    mainwindow::MainWindowModel& m_model;
    MainScreenFactory m_factory;
    BannerServices m_bannerServices;
    QHBoxLayout* m_row = nullptr;
    /// The window's banners over a screen that has none of its own.
    QPointer<BrainBannerOverlay> m_contentBanners;
    QList<QPointer<QWidget>> m_screens;
    std::optional<Shown> m_shown;
    bool m_pending = false;
};

} // namespace corvane::ui
