#pragma once

#include "foundation/UsageLog.h"
#include "store/Entities.h"

#include <QMap>
#include <QString>
#include <QStringList>

namespace corvane {

class FeatureModelStorage;
class KeyValueStore;
class UserDefaults;

/// Small services of the application delegate that the launch starts or other parts call.
namespace delegateServices {

inline const QString defaultSystemMessage = QStringLiteral("You are a helpful assistant.");
inline const QString autoSyncDisableKey = QStringLiteral("autoSyncDisable");
inline const QString brainStorageKey = QStringLiteral("brainStorage");
/// Four hours between automatic brain syncs.
inline constexpr int autoSyncIntervalSeconds = 14400;

/// The failed action kept for the support e-mail, taken once: empty when nothing is kept.
QString getLastFailedActionAndModel(KeyValueStore& defaults);

/// Whether automatic brain sync may be scheduled; when the global switch is off this is said in the
/// debug log and recorded as a usage event, at every call.
bool autoSyncAllowed(const KeyValueStore& defaults);

/// On the first run only, keeps brain data in the cloud folder when an account is signed in;
/// a later sign-in or sign-out does not change the decision.
void checkIcloudSaveoption(KeyValueStore& defaults, bool cloudAccountSignedIn);

} // namespace delegateServices

/// What the analytics service is told about its user, when the user allows it.
namespace analyticsProfile {

/// The person-property keys with the feature keys of the models they report, in order.
const QList<std::pair<QString, QString>>& engineTable();

/// "<model> - <provider>" for every feature whose model the user chose (a provider is set).
QMap<QString, QString> getGeneralEngineDic(FeatureModelStorage& models);

struct ProfileInputs
{
    QString appVersion;
    /// The selected engine's name ("Corvane AI", "Tovalo AI", "OpenAI").
    QString aiEngine;
    bool tovaloEdition = false;
    /// The account identity of the cloud store; empty without one.
    QString cloudUserId;
};

/// The six base properties with the engine properties merged over them.
UsageProperties userProfile(const ProfileInputs& inputs, const KeyValueStore& defaults, FeatureModelStorage& models);

/// The name reported for the engine selected under "aiEngine" (the maker's service unless the
/// user chose another).
QString selectedAiEngineName(const KeyValueStore& defaults, bool tovaloEdition);
/// The engines the features really answer with: the provider each chosen feature names ("Custom AI"),
/// and the selected engine for the features that chose none; several are joined with ", ".
QString aiEnginesInUse(const KeyValueStore& defaults, FeatureModelStorage& models, bool tovaloEdition);

} // namespace analyticsProfile

} // namespace corvane
