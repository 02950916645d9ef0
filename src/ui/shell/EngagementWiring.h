#pragma once

#include <memory>

class QWidget;

namespace corvane {
class KeyValueStore;
}
namespace corvane::mainwindow {
class MainWindowModel;
}

namespace corvane::ui {

/// Shows the release notes of the running version over `window` when the window's model raises
/// `showWhatsNew`, once per version (recorded in `presented` when the sheet closes, however it
/// closes), and lowers the flag again.
void followWhatsNew(mainwindow::MainWindowModel& model, std::shared_ptr<KeyValueStore> presented, QWidget* window);

/// The release notes on request: the running version's (or the newest) over `window`, at any time,
/// recording nothing. A sheet already over the window stays as it is.
void showWhatsNewOnRequest(QWidget* window);

/// Starts the guided sequence of tips each time the window shows its home dashboard.
void followTipHeads(mainwindow::MainWindowModel& model, QWidget* window);

} // namespace corvane::ui
