#pragma once

#include <QString>

class QDateTime;

namespace corvane {

class KeyValueStore;

/// The setting that holds the installation's anonymous id (usage events, crash reports).
inline const QString anonymousIdKey = QStringLiteral("anonymousId");
/// The setting that holds when the program was first launched on this machine.
inline const QString installationTimeKey = QStringLiteral("installationTime");
/// What the user's unique key starts with; a new UUID follows.
inline const QString uniqueKeyPrefix = QStringLiteral("COR-");

/// Creates, once per installation, the anonymous id and the installation time (`now`) in
/// `defaults` and the user's unique key that signs requests to the maker's service in `synced`
/// (under `uniqueKeyEntry`). A value already stored is kept; an absent or empty one is replaced by
/// a new random id, so no request ever carries an empty key. Called at launch before anything
/// reads them.
void ensureInstallationIds(
    KeyValueStore& defaults, KeyValueStore& synced, const QString& uniqueKeyEntry, const QDateTime& now);

} // namespace corvane
