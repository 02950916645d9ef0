#pragma once

#include "vocabulary/ModelPreference.h"

#include <QString>

#include <optional>

namespace corvane {

/// The width of a brain's stored vectors, so that a question is embedded as wide as the chunks it
/// is compared with. Asked from many threads at once (several brains searched together, stores
/// reopened while questions run).
class BrainDimensions
{
public:
    virtual ~BrainDimensions() = default;
    /// The width for the brain whose index folder is "<folderName>_faiss_index_corvane" when embedded
    /// with `preference`: the model's own when it has a fixed one, else the brain's stored width; -1
    /// when neither is known.
    virtual int brainDimension(const QString& folderName, const ModelPreference& preference) = 0;
    /// `brainDimension`'s answer when it needs no file read (so the GUI thread may ask); nothing
    /// when only `brainDimension`, off the GUI thread, can tell.
    virtual std::optional<int> knownBrainDimension(const QString& folderName, const ModelPreference& preference)
    {
        Q_UNUSED(folderName);
        Q_UNUSED(preference);
        return std::nullopt;
    }
};

} // namespace corvane
