#pragma once

#include "ui/classic/ClassicViews.h"

// The classic views hold their sheets in guarded pointers, which need the dialog type complete.
#include <QDialog>

namespace corvane {
class ClassicHost;
}

namespace corvane::ui {

/// The classic windows' services out of the composed program: the delegate's state, settings,
/// stores, AI engine and platform, its status-menu lists and its brain controller once made. The
/// roads to the shell's own windows (the onboarding videos, the error window, the providers'
/// settings, the status menu) are the shell's to fill in.
ClassicServices classicServicesOver(ClassicHost& delegate);

} // namespace corvane::ui
