#pragma once

#include "ui/shell/WindowOpeners.h"

class QWidget;

namespace corvane {
class AppDelegate;
}

namespace corvane::ui {

/// The main window's view over the program's brain controller and chat session, with the screens
/// built so far; null while the program has no brains to show (its store is not open).
QWidget* makeLumenoMainView(
    AppDelegate& delegate, const MainWindowRequest& request, const ResolvedMainWindow& resolved);

} // namespace corvane::ui
