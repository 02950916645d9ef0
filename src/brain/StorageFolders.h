#pragma once

#include "foundation/Result.h"
#include "store/Entities.h"

#include <QObject>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>

namespace corvane {

class KeyValueStore;
class ObjectStore;
class StoreContext;

/// Error codes of the "brains" domain used by the lookup.
enum class BrainLookupError
{
    /// Two or more brains reduce to the same safe name: which one was meant cannot be told.
    AmbiguousName = 1,
};
inline const QString brainLookupErrorDomain = QStringLiteral("brains");

/// The base folder of brain data: the cloud brains folder when one is given and the setting
/// "brainStorage" is on, else the program's local data folder ("Corvane" in the user's data
/// folder), which is created on every call so that it always exists.
QString getDocumentsDirectory(const KeyValueStore& settings, const std::optional<QString>& cloudBrainsFolder);

/// The folder for large downloadable data (speech models): "Corvane" in the user's cache folder,
/// created when missing; returned even when creating it failed.
QString getStorageDirectory();

/// The brain that `name` names: the one with exactly that display name, else the one whose stored
/// folder name it is, else the one whose folder name or display name reduces to what `name` reduces
/// to (letters, digits, "." and "_" kept, lower-cased). Nothing when there is none; an
/// `AmbiguousName` failure when the first rule that finds any finds several, so no caller acts on
/// the wrong brain.
Result<std::optional<BrainItemNew>> getBrainObject(const QString& name, StoreContext& context);

/// The brains a scheduled sync touches, in store order: with a name, the brain with exactly that
/// display name whatever its auto-sync switch; without, every brain with auto-sync on.
QList<BrainItemNew> brainsToSync(const QString& name, const QList<BrainItemNew>& brains);

/// After `delay`, reads the stored brains from the view context of `store` and hands each one
/// `brainsToSync` picks to `syncBrain`, on the thread of `owner`, which must be the store's thread.
/// Returns at once; nothing runs once `owner` or `store` is gone.
void syncBrainFiles(const QString& name, ObjectStore& store, std::function<void(const BrainItemNew&)> syncBrain,
    QObject* owner, std::chrono::milliseconds delay = std::chrono::seconds(5));

} // namespace corvane
