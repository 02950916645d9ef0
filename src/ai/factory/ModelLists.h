#pragma once

#include "vocabulary/AIProviderEnum.h"
#include "vocabulary/ModelPreference.h"

#include <QList>
#include <QStringList>

#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace corvane {

/// The model filter of a settings row.
enum class ModelType
{
    chatModel,
    allModel,
    indexingModel,
    indexingModelAndAllModel,
};

/// The features with a model of their own, in the pane's order: title, storage key and the kind
/// of model each may use.
struct ModelFeature
{
    QString title;
    QString key;
    ModelType type;
    bool operator==(const ModelFeature&) const = default;
};
const QList<ModelFeature>& modelFeatures();

/// Provider name -> model ids; providers in name order.
using ModelsByProvider = std::map<QString, QStringList>;

/// What the model lists are assembled from besides the built-in tables: the lists the services'
/// adapters hold (filled by their set-up from the service or the catalogue) and the models the user
/// unticked. Every source may be absent; an absent list is empty.
struct ModelListSources
{
    std::function<QStringList(AIProviderEnum)> availableModels;
    std::function<QStringList(AIProviderEnum)> availableChatModels;
    /// Embedding models of the services that list their own (local servers, Voyage, Azure,
    /// Tovalo, the on-device runtime).
    std::function<QStringList(AIProviderEnum)> embeddingModels;
    /// Everything a local server serves, embedding models included.
    std::function<QStringList(AIProviderEnum)> serverModels;
    /// The models unticked for a provider name; nothing when the user never changed its ticks.
    std::function<std::optional<QStringList>(const QString& provider)> unselectedModels;
    /// The models a provider's sheet saved ticked: offered while its adapter holds no list of its
    /// own (not set up again yet this session, or its service not answering).
    std::function<QStringList(const QString& provider)> savedModels;
    /// An OpenAI key is saved (or the legacy one is set).
    bool openAIKeyKnown = false;
    bool tovaloEdition = false;
    bool offlineCorvaneAllowed = false;
};

/// Which models the pickers may offer, assembled afresh on each call; nothing is stored.
namespace modelLists {
ModelsByProvider getEmbeddingProvider(const ModelListSources& sources);
ModelsByProvider getSmallEmbeddingProvider(const ModelListSources& sources);
ModelsByProvider getLargeEmbeddingProvider(const ModelListSources& sources);
/// The embedding models that fit a brain's current choice (the first matching rule decides).
ModelsByProvider getEmbeddingProvider(const ModelListSources& sources, const std::optional<ModelPreference>& brain);
ModelsByProvider getAllValidChatModels(const ModelListSources& sources);
ModelsByProvider getAllValidModels(const ModelListSources& sources, ModelType type = ModelType::allModel);
/// The lists above without the models the user unticked; a provider whose sheet was saved but
/// whose adapter lists nothing offers the models the sheet saved.
ModelsByProvider getAllSaveModels(const ModelListSources& sources, ModelType type = ModelType::allModel);
QStringList getSavedModelsFor(const ModelListSources& sources, const QString& provider);
std::vector<ModelPreference> getAllValidChatModelsArray(const ModelListSources& sources);
} // namespace modelLists

} // namespace corvane
