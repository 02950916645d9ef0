#pragma once

#include "vocabulary/AIProviderEnum.h"

#include <QString>

#include <optional>

namespace corvane {

/// The provider and model chosen for a feature, brain, snippet or chat thread.
/// Stored as JSON with the keys "provider" and "model" (the column codec of `SnippetItem` and
/// `BrainMessages`); decoding what was encoded gives back an equal preference.
struct ModelPreference
{
    QString provider;
    QString model;

    /// The service the provider name stands for (its exact raw value); nothing for a name no
    /// service has, which every predicate below then answers false for.
    std::optional<AIProviderEnum> providerKind() const;
    bool isProvider(AIProviderEnum kind) const;

    bool isOpenAI() const;
    bool operator==(const ModelPreference&) const = default;

    QByteArray toJson() const;
    /// Nothing for text that is not a JSON object with text values under both keys.
    static std::optional<ModelPreference> fromJson(const QByteArray& json);
};

/// The predicates the program asks of a preference, read through the provider table so that no
/// provider name is spelled twice.
namespace modelPreference {

/// The model id of the full-text-only choice: no vectors are made for such a brain.
inline const QString bm25ModelId = QStringLiteral("bm25-full-text-search");
/// The model id that selects the contextual embeddings model, and the id sent for it.
inline const QString contextualModelId = QStringLiteral("advanced-context-3");
inline const QString contextualWireModel = QStringLiteral("voyage-context-3");

bool isCorvane(const ModelPreference& preference);
bool isCorvaneOffline(const ModelPreference& preference);
bool isOpenAI(const ModelPreference& preference);
bool isTovalo(const ModelPreference& preference);
bool isClaude(const ModelPreference& preference);
/// The user's OpenAI-compatible local server ("Custom AI").
bool isCustomAI(const ModelPreference& preference);
/// The user's Ollama-style local server ("Offline AI").
bool isOfflineAI(const ModelPreference& preference);
bool isAzure(const ModelPreference& preference);
bool isVoyager(const ModelPreference& preference);
/// A model served on this machine: a known provider that is not a cloud service.
bool isLocalModel(const ModelPreference& preference);
bool isContextual(const ModelPreference& preference);
bool isBM25Only(const ModelPreference& preference);

} // namespace modelPreference

} // namespace corvane
