#pragma once

#include "vocabulary/ModelPreference.h"

#include <QString>

namespace corvane::embeddingRoute {

/// True when `rootUrl` names this machine ("//localhost" or "//127.0.0.1").
bool isLocalURL(const QString& rootUrl);
/// The fixed vector dimension of a known embedding model; 0 when the model has none.
int embedModelDimension(const ModelPreference& preference);

} // namespace corvane::embeddingRoute
