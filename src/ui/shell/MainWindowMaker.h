#pragma once

#include "brain/filelist/BrainFileListController.h"
#include "ui/shell/WindowOpeners.h"

#include <functional>

class QWidget;

namespace corvane {
class AppDelegate;
}

namespace corvane::ui {

/// The main window's view over the program's brain controller and chat session, with the screens
/// built so far; null while the program has no brains to show (its store is not open).
QWidget* makeLumenoMainView(AppDelegate& delegate, const MainWindowRequest& request, const ResolvedMainWindow& resolved,
    std::function<void()> openAudioModelWindow = {});

/// What a brain file list is built over: the delegate's brain controller, main store and indexing
/// hub, and the platform's clipboard. Empty services (no controller) until the store is open.
filelist::BrainFileListServices brainFileListServices(
    AppDelegate& delegate, std::function<void()> openAudioModelWindow);

} // namespace corvane::ui
