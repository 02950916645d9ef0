#pragma once

#include "mainwindow/MainWindowModel.h"

#include <QPushButton>
#include <QWidget>

#include <functional>

class QLabel;

namespace corvane::ui {

/// A route bar: Home, Brain, Chat and Support at the trailing end; a press makes its route the
/// window's and then runs the owner's action.
class TopMenuView : public QWidget
{
    Q_OBJECT
public:
    TopMenuView(mainwindow::MainWindowModel& model, std::function<void()> action = {}, QWidget* parent = nullptr);

    /// The buttons in bar order.
    QList<QPushButton*> buttons() const { return m_buttons; }
    void refresh();

private:
    mainwindow::MainWindowModel& m_model;
    std::function<void()> m_action;
    QList<QPushButton*> m_buttons;
    QList<mainwindow::SegmentIcon> m_routes;
};

/// "Offline" with a crossed-out Wi-Fi mark at the trailing end while the work of the shown route
/// runs on the device; an empty row otherwise.
class OfflineModeBadgeView : public QWidget
{
    Q_OBJECT
public:
    /// `chatProvider` gives the provider of the chat's current model.
    OfflineModeBadgeView(
        mainwindow::MainWindowModel& model, std::function<QString()> chatProvider, QWidget* parent = nullptr);

    bool isBadgeShown() const;
    void refresh();

private:
    mainwindow::MainWindowModel& m_model;
    std::function<QString()> m_chatProvider;
    QLabel* m_badge = nullptr;
};

} // namespace corvane::ui
