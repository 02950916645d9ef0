#pragma once

#include "store/ModelPreference.h"

#include <QString>

namespace corvane::embeddingRoute {

/// The model id of the full-text-only choice: no vectors are made for such a brain.
inline const QString bm25ModelId = QStringLiteral("bm25-full-text-search");
/// The model id that selects the contextual embeddings model, and the id sent for it.
inline const QString contextualModelId = QStringLiteral("advanced-context-3");
inline const QString contextualWireModel = QStringLiteral("voyage-context-3");

bool isBM25Only(const ModelPreference& preference);
bool isContextual(const ModelPreference& preference);
bool isCorvane(const ModelPreference& preference);
bool isCorvaneOffline(const ModelPreference& preference);
bool isTovalo(const ModelPreference& preference);
bool isOpenAI(const ModelPreference& preference);
bool isVoyager(const ModelPreference& preference);
bool isCustomAI(const ModelPreference& preference);
bool isOfflineAI(const ModelPreference& preference);
bool isAzure(const ModelPreference& preference);
/// True when `rootUrl` names this machine ("//localhost" or "//127.0.0.1").
bool isLocalURL(const QString& rootUrl);
/// The fixed vector dimension of a known embedding model; 0 when the model has none.
int embedModelDimension(const ModelPreference& preference);

} // namespace corvane::embeddingRoute
