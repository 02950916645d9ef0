#pragma once

#include "chat/screen/ChatModelSwitch.h"
#include "chat/screen/ChatScreenModel.h"

namespace corvane {

class AppDelegate;

/// What the main window's chat screen is built over, taken from the running program: its chat
/// session and threads, the user defaults, the brain controller, the tones and saved system
/// instructions, the chat models on offer and the switch to one, the readiness checks over the
/// brains folder and the saved provider connections, and indexing of files dropped on a brain chat.
chat::ChatScreenServices chatScreenServices(AppDelegate& app);

/// Adds the system messages the stored threads carry to the saved ones (they held the list before
/// it was kept on its own); a store that cannot be read adds nothing.
void adoptThreadSystemMessages(AppDelegate& app);

/// How a model chosen for the chat (in its settings, or stored with a thread that opens) switches
/// the session's adapter.
chat::ChatModelSwitchServices chatModelSwitchServices(AppDelegate& app);

} // namespace corvane
