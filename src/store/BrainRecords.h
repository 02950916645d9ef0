#pragma once

#include "foundation/Result.h"
#include "store/Entities.h"
#include "store/StoreContext.h"

#include <QList>

#include <QString>

namespace corvane {

/// `removeSpecialCharsFromString`: only ASCII letters, digits, "." and "_" kept, then lower-cased.
/// The brain's safe name and the stem of its folder names.
QString removeSpecialCharsFromString(const QString& text);

/// The folder of a brain's index: "<safe name>_faiss_index_corvane".
QString brainIndexFolderName(const QString& safeName);
/// The brain's progress file: "<safe name>_progress".
QString brainProgressFileName(const QString& safeName);

/// The folder name for `brain` from its reduced name `reduced`: the reduced name itself unless it
/// is empty or another of `brains` already has it (compared without case, as a brains folder may
/// live on a file system that ignores it); then the brain's short id is added. Gives the brain an
/// id when it has none. Every path that names a brain's folder goes through this one rule.
QString uniqueSafeName(const QString& reduced, BrainItemNew& brain, const QList<BrainItemNew>& brains);

/// What saving a brain stamps on it before the save: the time of the save, and a safe name taken
/// from its name, unique among the stored brains, when it has none.
Result<void> stampBrainForSave(BrainItemNew& brain, StoreContext& context);

/// The name of the ready-made brain onboarding builds from the support articles.
QString demoBrainName();
/// The name is the demo brain's, in any case, or with only characters the folder-name rule drops
/// written differently. Every part of the program that treats the demo brain apart asks this.
bool isDemoBrainName(const QString& name);

/// The instruction of a brain that has none of its own.
QString genericSystemMessage();

} // namespace corvane
