#pragma once

#include "store/StoreTypes.h"

namespace corvane {

// The stores of the program and their schemas. Each schema part only ever gains steps: a shipped
// step is never edited, a change of the model is a new step.

/// "CorvanePresets": brains, brain files, integrations, tones, snippets, presets, notes and the
/// legacy brains. Workflow and redaction tables are parts added by their own domains.
StoreDefinition mainStoreDefinition();
StoreProfile mainStoreProfile();

/// "CustomPrompt": prompt-library prompts (the saved model lists are a part of their own domain).
StoreDefinition promptStoreDefinition();
StoreProfile promptStoreProfile();

/// "superCommandCoreData": command-palette recents.
StoreDefinition recentsStoreDefinition();
StoreProfile recentsStoreProfile();

/// The chat-thread tables; the chat domain builds the "BrainMessages" store from this part.
SchemaPart chatSchemaPart();
/// "BrainMessages": chat threads, their turns and the turns' attachments.
StoreDefinition chatStoreDefinition();
StoreProfile chatStoreProfile();

} // namespace corvane
