#pragma once

#include "store/Entities.h"

#include <QString>

namespace corvane {

/// `removeSpecialCharsFromString`: only ASCII letters, digits, "." and "_" kept, then lower-cased.
/// The brain's safe name and the stem of its folder names.
QString removeSpecialCharsFromString(const QString& text);

/// The folder of a brain's index: "<safe name>_faiss_index_corvane".
QString brainIndexFolderName(const QString& safeName);
/// The brain's progress file: "<safe name>_progress".
QString brainProgressFileName(const QString& safeName);

/// What saving a brain stamps on it before the save: the time of the save, and a safe name taken
/// from its name when it has none.
void stampBrainForSave(BrainItemNew& brain);

/// The instruction of a brain that has none of its own.
QString genericSystemMessage();

} // namespace corvane
