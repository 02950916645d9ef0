#pragma once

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

    bool isOpenAI() const;
    bool operator==(const ModelPreference&) const = default;

    QByteArray toJson() const;
    /// Nothing for text that is not a JSON object with text values under both keys.
    static std::optional<ModelPreference> fromJson(const QByteArray& json);
};

} // namespace corvane
