#pragma once

#include "vocabulary/ModelPreference.h"

#include <QDateTime>
#include <QString>
#include <QUrl>

#include <chrono>
#include <functional>
#include <memory>

namespace corvane {
class BrainLookup;
class CrossBrainSearchService;
class KeyValueStore;
class SupportClient;
} // namespace corvane

namespace corvane::assistant {

/// What the assistant's actions reach outside themselves. The actions hold no state of their own;
/// everything that changes lives behind these services.
struct AssistantActionServices
{
    std::shared_ptr<BrainLookup> brains;
    std::shared_ptr<CrossBrainSearchService> crossBrainSearch;
    /// The open chat's model: it decides whether a search may ask online embedding services.
    std::function<ModelPreference()> openChatModel;
    /// The user's settings ("support_email", "support_ticket_last_sent_at").
    std::shared_ptr<KeyValueStore> userDefaults;
    std::shared_ptr<SupportClient> support;
    /// The anonymous identifier of this installation.
    std::function<QString()> distinctId;
    QString appVersion;
    QString osVersion;
    /// The maker's support address, named when a ticket cannot be sent.
    QString supportEmail;
    bool tovalo = false;
    /// Opens an address with the desktop (the Tovalo edition's prefilled e-mail).
    std::function<bool(const QUrl&)> openUrl;
    /// How long an action waits for the controller to report that indexing started.
    std::chrono::milliseconds indexingStartWait { std::chrono::seconds(45) };
    std::function<QDateTime()> now = [] {
        return QDateTime::currentDateTimeUtc();
    };
};

using AssistantActionServicesPtr = std::shared_ptr<const AssistantActionServices>;

} // namespace corvane::assistant
