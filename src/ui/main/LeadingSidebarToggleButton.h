#pragma once

#include "ui/kit/ActionButtons.h"

namespace corvane::mainwindow {
class MainWindowModel;
}

namespace corvane::ui {

/// The sidebar's collapse toggle: "sidebar.squares.leading" in a hover background, dimmed for 5 s
/// after a press. A press flips the window model's expansion, sets the sidebar's width to match
/// and remembers the choice; the tooltip follows the window's route.
class LeadingSidebarToggleButton : public IconButtonLumenoView
{
    Q_OBJECT
public:
    explicit LeadingSidebarToggleButton(mainwindow::MainWindowModel& model, QWidget* parent = nullptr);

    /// The tooltip for the route shown now.
    void refreshTooltip();

private:
    mainwindow::MainWindowModel& m_model;
};

} // namespace corvane::ui
