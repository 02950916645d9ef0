#pragma once

#include "foundation/Result.h"
#include "vocabulary/ModelPreference.h"

#include <QString>
#include <QStringList>

#include <map>
#include <mutex>

namespace corvane::openAIWrapper {

/// The model used in place of a requested model that is not a chat model.
inline const QString defaultChatModel = QStringLiteral("gpt-3.5-turbo");

/// The built-in chat-completions model ids, in order.
QStringList chatModels();

/// A built-in chat model id, or any id containing "gpt-4".
bool isChatModel(const QString& model);

/// "gpt-4-1106-preview" becomes "gpt-4-turbo-preview"; every other id is kept as given (a Claude
/// or Gemini id must never turn into an OpenAI one).
QString getModelMatch(const QString& name);

} // namespace corvane::openAIWrapper

namespace corvane {

class FeatureModelStorage;
class KeyValueStore;
class StoreContext;

/// The legacy model knowledge: display labels of the built-in OpenAI models and their
/// token limits, and the per-feature "accuracy" labels kept in the user defaults. The label table
/// is read by providers on other threads, so it is replaced under a lock, never changed while read.
class LegacyModelTables
{
public:
    static inline const QString defaultSystemMessage = QStringLiteral("You are a helpful assistant, answer in detail.");
    static inline const QString defaultModel = QStringLiteral("gpt-3.5-turbo-instruct");
    static inline const QString& defaultChatModel = openAIWrapper::defaultChatModel;
    static inline const QString defaultChatModelLabel = QStringLiteral("GPT-3.5 Turbo");
    static inline const QString defaultModelLabel = QStringLiteral("GPT-3.5 Turbo Instruct");

    explicit LegacyModelTables(bool tovaloEdition);

    /// Label -> model id.
    std::map<QString, QString> openAIModels() const;
    void setOriginalModels();
    /// Tovalo edition only: offers "GPT-4" and sets its token limit.
    void updateTovaloGPT4();
    bool hasGPT4() const;
    int giveMaxTokens(const QString& model) const;

    QStringList accuracies() const;
    /// The model id of a label, `defaultModel` for a label the table lacks.
    QString giveValue(const QString& label) const;
    /// The feature's stored label when the table has it, else the feature's fallback label.
    QString accuracyLabel(const KeyValueStore& defaults, const QString& feature) const;
    QString accuracyValue(const KeyValueStore& defaults, const QString& feature) const;
    /// The chat feature ignores a stored label outside the Tovalo edition.
    QString accuracyZazedEdodValue(const KeyValueStore& defaults) const;

private:
    bool m_tovaloEdition;
    mutable std::mutex m_mutex;
    std::map<QString, QString> m_models;
    std::map<QString, int> m_tokens;
    bool m_hasGPT4 = false;
};

/// The one-time rewrites of stored model choices when model ids are retired, each guarded by a flag
/// in the user defaults that is set only once it has run to the end (a run that could not finish
/// runs again at the next launch). Events go to the usage log.
namespace modelMigrations {

struct Stores
{
    FeatureModelStorage* storage = nullptr;
    KeyValueStore* defaults = nullptr;
    /// The main store's context, for the brains' own chat models; without it the migration that
    /// also covers brains does the features and stays due.
    StoreContext* brains = nullptr;
    bool tovaloEdition = false;
};

/// Runs the launch migrations in their order; each returns whether it ran to the end.
void runAtLaunch(Stores stores);
bool migrateToAdvancedContext3(Stores stores);
bool migrateGeminiProToGemini2Flash(Stores stores);
bool migrateGPT53ToGPT53Chat(Stores stores);
bool migrateDeprecatedCorvaneModelsApr2026(Stores stores);
bool migrateGPT4oMiniToGPT41Mini(Stores stores);
/// Moves the legacy accuracy labels into per-feature choices of the legacy engine's
/// service, once ("LLMUpdate3"). The legacy OpenAI key itself moves with the other keys at launch.
bool LLMUpdateOnetime(Stores stores);
/// Runs `LLMUpdateOnetime`, then seeds every feature that has no choice with the edition's model.
void initializeModels(Stores stores);
/// The choice `initializeModels` seeds a feature with in an edition.
ModelPreference seededChoice(const QString& feature, bool tovaloEdition);

} // namespace modelMigrations

} // namespace corvane
