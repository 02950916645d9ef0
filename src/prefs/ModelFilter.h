#pragma once

#include "ai/factory/ModelLists.h"

namespace corvane {

/// The model lists narrowed by a search as typed (blanks count): a provider whose name contains it
/// keeps all its models, any other keeps only the models whose id contains it, and a provider left
/// with none is dropped. Letter case is ignored (full case folding); an empty search keeps
/// everything.
ModelsByProvider filterModels(const ModelsByProvider& models, const QString& search);

} // namespace corvane
