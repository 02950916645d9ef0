#pragma once

#include "foundation/Result.h"
#include "store/Entities.h"
#include "store/StoreContext.h"
#include "vocabulary/ModelPreference.h"

#include <QList>
#include <QString>

#include <optional>

namespace corvane {

/// The record of a brain and its index folder, as listed, created, saved and removed.
namespace BrainItemHub {

/// The default answering instruction copied into every new brain.
QString genericSystemMessage();

/// The name with every character removed that is not an ASCII letter, an ASCII digit, "." or "_",
/// lower-cased: the one rule by which brain folders are named.
QString removeSpecialCharsFromString(const QString& text);
/// The key of the brain's index folder and progress file: its stored safe name under the one rule.
/// Older records keep a safe name with capitals; their folders were always made lower-cased.
QString folderKey(const BrainItemNew& brain);

/// The brains to show: names absent, "change me" or beginning with "xauto" (any case) are hidden;
/// one brain per case-insensitive name (the latest update wins); sorted by name in code-point
/// order of the NFC form. A store that cannot be read is an error, not an empty list.
Result<QList<BrainItemNew>> getBrainItems(StoreContext& context);
/// The same list drawn from every stored brain, already read.
QList<BrainItemNew> listedBrains(const QList<BrainItemNew>& all);
/// The brain whose id, as upper-case UUID text, is `brainId`.
Result<std::optional<BrainItemNew>> getBrainItem(StoreContext& context, const QString& brainId);
/// The brain of this brain id, hidden or not; nothing when no record has it.
Result<std::optional<BrainItemNew>> getBrainItem(StoreContext& context, const QUuid& brainId);

/// A new brain with the defaults: a fresh id, the embedding model, the generic instruction,
/// context budget 2867, created and updated now.
BrainItemNew getNewBrain(const QString& name, const ModelPreference& embeddingModel);

/// Gives the brain a safe name (its index folder key) when it has none. Names that reduce to the
/// same text as another brain's, or to nothing, get the brain's short id added, so no two brains
/// ever share an index folder.
Result<void> assignSafeName(BrainItemNew& brain, StoreContext& context);

/// Stamps the update time, fills the safe name and saves. Failures are returned.
Result<void> saveBrain(BrainItemNew& brain, StoreContext& context);

/// The brain's index folder under `brainsDirectory`, or nothing for a brain without a safe name.
std::optional<QString> indexFolder(const BrainItemNew& brain, const QString& brainsDirectory);

/// Removes a brain: its file rows, its chat threads (by its id; older threads without one by its
/// exact name while no other brain has it), the record, and then its index folder and progress file. Stops at the first
/// failure: when the chat store cannot be saved, the brain and its files stay.
Result<void> removeBrain(
    const BrainItemNew& brain, StoreContext& context, StoreContext& chatContext, const QString& brainsDirectory);

} // namespace BrainItemHub

} // namespace corvane
