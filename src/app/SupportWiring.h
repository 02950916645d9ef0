#pragma once

#include "support/SupportChatContext.h"
#include "support/SupportChatManager.h"

#include <memory>

namespace corvane {

class HttpClient;
class ProviderRedactor;
class SyncedKeyValueStore;
class UserDefaults;

/// The support conversation over the program's HTTP client, settings and redaction.
std::shared_ptr<support::SupportChatManager> makeSupportChat(std::shared_ptr<HttpClient> http,
    std::shared_ptr<UserDefaults> defaults, std::shared_ptr<ProviderRedactor> redactor);

/// The installation facts the support texts name, read now: version, edition, AI engine,
/// anonymous id, system and processor. `synced`: the feature choices, when the program has them.
support::SupportSystemFacts supportSystemFacts(const UserDefaults& defaults, SyncedKeyValueStore* synced);

} // namespace corvane
