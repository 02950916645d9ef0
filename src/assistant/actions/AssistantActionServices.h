#pragma once

#include "vocabulary/ModelPreference.h"

#include <QDateTime>
#include <QString>
#include <QUrl>
#include <QUuid>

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
    /// Brings up the main window on the settings sheet of the brain with this identifier.
    std::function<void(const QUuid& brainId)> openBrainSettings;
    /// Opens the preferences on the pane of this title.
    std::function<void(const QString& paneTitle)> openPreferences;
    /// The user's custom tones, in their stored order.
    std::function<QStringList()> customTones;
    /// Switches the open chat to this tone ("default" for none).
    std::function<void(const QString& tone)> setOpenChatTone;
    /// Stores the chat feature's model and switches the open chat to it.
    std::function<void(const QString& provider, const QString& model)> switchChatModel;
    /// The snippets were changed: caches and the menus and palette that list them are rebuilt.
    std::function<void()> snippetsChanged;
    std::function<QDateTime()> now = [] {
        return QDateTime::currentDateTimeUtc();
    };
};

using AssistantActionServicesPtr = std::shared_ptr<const AssistantActionServices>;

} // namespace corvane::assistant
