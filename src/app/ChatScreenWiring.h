#pragma once

#include "chat/screen/ChatScreenModel.h"

namespace corvane {

class AppDelegate;

/// What the main window's chat screen is built over, taken from the running program: its chat
/// session and threads, the user defaults, the brain controller, the tones and saved system
/// instructions, the chat models on offer, and indexing of files dropped on a brain chat. The
/// readiness checkers are left out until the brain-file and provider checks exist.
chat::ChatScreenServices chatScreenServices(AppDelegate& app);

} // namespace corvane
