/*
 * Maps legacy model labels to ids and token limits, and rewrites stored per-feature model choices
 * whose ids are out of date. LegacyModelTables guards its label and token tables with one mutex,
 * and its accuracy lookups go from a label in the user defaults through the label table to a model
 * id. The migrations built on rewriteFeatures share one shape: test the stores and a flag, pass
 * features through a rule that returns a new id or nothing, and set the flag last.
 * LLMUpdateOnetime instead turns the old labels into choices, and initializeModels runs it before
 * seeding features that still have none.
 */
#include "ai/completions/OpenAIWrapper.h"

#include "ai/factory/FeatureModelStorage.h"
#include "ai/settings/AiEngineChoice.h"
#include "foundation/DebugLog.h"
#include "foundation/KeyValueStore.h"
#include "foundation/UsageLog.h"
#include "store/Entities.h"
#include "store/StoreContext.h"

namespace corvane::openAIWrapper {

QStringList chatModels()
{
    return { QStringLiteral("gpt-3.5-turbo"), QStringLiteral("gpt-4"), QStringLiteral("gpt-4-32k"),
        QStringLiteral("gpt-3.5-turbo-16k"), QStringLiteral("gpt-4-1106-preview"),
        QStringLiteral("gpt-4-turbo-preview"), QStringLiteral("gpt-4-0125-preview") };
}

// The list is matched by whole id, the second test by substring. So "gpt-4o" counts as a chat
// model although it is not listed, while "gpt-3.5-turbo-instruct" matches neither test and does
// not.
bool isChatModel(const QString& model)
{
    return chatModels().contains(model) || model.contains(u"gpt-4");
}

QString getModelMatch(const QString& name)
{
    return name == u"gpt-4-1106-preview" ? QStringLiteral("gpt-4-turbo-preview") : name;
}

} // namespace corvane::openAIWrapper

namespace corvane {

namespace {

// The starting content of the label table, shared by the constructor and setOriginalModels so that
// both give the same state. Both ids listed here also have an entry in the token table.
std::map<QString, QString> originalLabels()
{
    return { { QStringLiteral("GPT-3.5 Turbo"), QStringLiteral("gpt-3.5-turbo") },
        { QStringLiteral("GPT-3.5 Turbo Instruct"), QStringLiteral("gpt-3.5-turbo-instruct") } };
}

} // namespace

// The token table knows more ids than the label table offers: "gpt-4" has a limit here but no
// label. The edition is set once here and only read afterwards, which is why the methods test it
// without or before taking the lock.
LegacyModelTables::LegacyModelTables(bool tovaloEdition)
    : m_tovaloEdition(tovaloEdition)
    , m_models(originalLabels())
    , m_tokens { { QStringLiteral("gpt-3.5-turbo"), 4096 }, { QStringLiteral("gpt-3.5-turbo-instruct"), 4096 },
        { QStringLiteral("gpt-4"), 8192 }, { QStringLiteral("gpt-4-32k"), 32768 },
        { QStringLiteral("gpt-3.5-turbo-16k"), 16000 }, { QStringLiteral("gpt-4-1106-preview"), 128000 },
        { QStringLiteral("gpt-4-turbo-preview"), 128000 } }
{ }

// Hands out a copy made under the lock, so callers can search or loop over it after the mutex is
// released. The mutex is not recursive: a method that calls this one must not already hold it.
std::map<QString, QString> LegacyModelTables::openAIModels() const
{
    std::lock_guard lock(m_mutex);
    return m_models;
}

// Resets the labels only; token limits and the GPT-4 flag keep their values.
void LegacyModelTables::setOriginalModels()
{
    std::lock_guard lock(m_mutex);
    m_models = originalLabels();
}

// Label, limit and flag change under one lock, so no reader gets in between them. The limit of
// "gpt-4-turbo-preview" drops from 128000 to 16000, and a second call leaves the same state.
void LegacyModelTables::updateTovaloGPT4()
{
    if (!m_tovaloEdition) {
        return;
    }
    std::lock_guard lock(m_mutex);
    m_models[QStringLiteral("GPT-4")] = QStringLiteral("gpt-4-turbo-preview");
    m_tokens[QStringLiteral("gpt-4-turbo-preview")] = 16000;
    m_hasGPT4 = true;
}

bool LegacyModelTables::hasGPT4() const
{
    std::lock_guard lock(m_mutex);
    return m_hasGPT4;
}

// Folds the id through getModelMatch before the lookup, so "gpt-4-1106-preview" is searched as
// "gpt-4-turbo-preview" and gives 128000 outside the Tovalo edition. In that edition an id
// containing "gpt-4" gives 16000 before the table is read, so plain "gpt-4" gives 16000 and not
// 8192.
int LegacyModelTables::giveMaxTokens(const QString& model) const
{
    const QString matched = openAIWrapper::getModelMatch(model);
    std::lock_guard lock(m_mutex);
    if (m_tovaloEdition && matched.contains(u"gpt-4")) {
        return 16000;
    }
    auto it = m_tokens.find(matched);
    // An id without an entry, such as "gpt-4o" outside the Tovalo edition, gets 4096. The lookup
    // uses find because operator[] would insert an entry.
    return it == m_tokens.end() ? 4096 : it->second;
}

QStringList LegacyModelTables::accuracies() const
{
    QStringList labels;
    // The loop runs over the copy, which lives until the loop ends, so the mutex is already free
    // here. A std::map is sorted by key, so the labels come out in label order.
    for (const auto& [label, id] : openAIModels()) {
        labels << label;
    }
    return labels;
}

// With the original table, "GPT-4" is an unknown label and gives "gpt-3.5-turbo-instruct"; after
// updateTovaloGPT4 in the Tovalo edition it gives "gpt-4-turbo-preview".
QString LegacyModelTables::giveValue(const QString& label) const
{
    const std::map<QString, QString> models = openAIModels();
    auto it = models.find(label);
    return it == models.end() ? defaultModel : it->second;
}

// A stored label that the table does not hold is treated like no label at all. With "GPT-4" stored
// and the original table in use, "accuracyRewrite" gives "GPT-3.5 Turbo Instruct" and
// "accuracySnippet" gives "GPT-3.5 Turbo".
QString LegacyModelTables::accuracyLabel(const KeyValueStore& defaults, const QString& feature) const
{
    const QString stored = defaults.stringValue(feature);
    if (!stored.isEmpty() && accuracies().contains(stored)) {
        return stored;
    }
    const bool chatFallback = feature == u"accuracySnippet" || feature == u"accuracyZazedEdod";
    return chatFallback ? defaultChatModelLabel : defaultModelLabel;
}

// Reads the table twice, once to check the label and once to resolve it. If another thread
// replaces the table in between, giveValue still returns its default id.
QString LegacyModelTables::accuracyValue(const KeyValueStore& defaults, const QString& feature) const
{
    return giveValue(accuracyLabel(defaults, feature));
}

QString LegacyModelTables::accuracyZazedEdodValue(const KeyValueStore& defaults) const
{
    const QString feature = QStringLiteral("accuracyZazedEdod");
    // With nothing stored, the general lookup ends at the chat fallback label: "GPT-3.5 Turbo",
    // then "gpt-3.5-turbo".
    if (!defaults.read<QString>(feature).found()) {
        return accuracyValue(defaults, feature);
    }
    if (!m_tovaloEdition) {
        print("Returning stored value of default model");
        return defaultChatModel;
    }
    const QString stored = defaults.stringValue(feature);
    // An unknown label falls back to the chat label here, because giveValue on its own would fall
    // back to the instruct model.
    return accuracies().contains(stored) ? giveValue(stored) : giveValue(defaultChatModelLabel);
}

namespace modelMigrations {

namespace {

// Shared target of two migrations and of the seeding outside the Tovalo edition; changing it
// changes all three.
const QString claudeHaiku = QStringLiteral("anthropic/claude-haiku-4.5");

using Rewrite = std::function<std::optional<QString>(const ModelPreference&, const QString& feature)>;

/// Rewrites the stored choices of `features` that `rewrite` has a new model for; the provider
/// stays. Returns the rewritten features with their old and new ids.
QList<std::tuple<QString, ModelPreference, QString>> rewriteFeatures(
    FeatureModelStorage& storage, const QStringList& features, const Rewrite& rewrite)
{
    QList<std::tuple<QString, ModelPreference, QString>> done;
    for (const QString& feature : features) {
        const std::optional<ModelPreference> stored = storage.getSelection(feature);
        // A feature without a stored choice is left alone, since seeding is the work of
        // initializeModels.
        if (!stored) {
            continue;
        }
        if (const std::optional<QString> replacement = rewrite(*stored, feature)) {
            // Each choice is saved as soon as it is rewritten, so a caller that later gives up and
            // returns false keeps the features already done.
            storage.saveSelection(ModelPreference { stored->provider, *replacement }, feature);
            print(QStringLiteral("Migrated ") + feature + QStringLiteral(" from ") + stored->model
                + QStringLiteral(" to ") + *replacement);
            done.append({ feature, *stored, *replacement });
        }
    }
    return done;
}

// Leaves out `brains`, which only one migration uses. The callers put this test first in their
// condition, so that `defaults` is not dereferenced when it is null.
bool ready(const Stores& stores)
{
    return stores.storage && stores.defaults;
}

} // namespace

// Touches only the indexing feature, and only when Corvane is its provider: the same embedding id
// stored under another provider stays. Called in the Tovalo edition, it rewrites nothing but still
// sets its flag.
bool migrateToAdvancedContext3(Stores stores)
{
    const QString flag = QStringLiteral("EmbeddingAdvancedContext3Migration");
    if (!ready(stores) || stores.defaults->boolValue(flag)) {
        return false;
    }
    print("Running embedding model migration to advanced-context-3");
    if (!stores.tovaloEdition) {
        const auto done = rewriteFeatures(*stores.storage, { QStringLiteral("indexingModel") },
            [](const ModelPreference& p, const QString&) -> std::optional<QString> {
                if (modelPreference::isCorvane(p) && p.model == u"text-embedding-3-small") {
                    return modelPreference::contextualModelId;
                }
                return std::nullopt;
            });
        // One feature and one accepted id mean at most one rewrite, so a single event with a fixed
        // "from" describes it fully.
        if (!done.isEmpty()) {
            UsageProperties props;
            props.insert(QStringLiteral("from"), QStringLiteral("text-embedding-3-small"));
            props.insert(QStringLiteral("to"), modelPreference::contextualModelId);
            props.insert(QStringLiteral("provider"), aiProvider::rawValue(AIProviderEnum::corvane));
            trackLog(QStringLiteral("Embedding.Migration"), props);
        }
    }
    stores.defaults->setValue(flag, true);
    return true;
}

bool migrateGeminiProToGemini2Flash(Stores stores)
{
    const QString flag = QStringLiteral("GeminiDeprecatedModelsMigration2");
    if (!ready(stores) || stores.defaults->boolValue(flag)) {
        return false;
    }
    print("Running deprecated Gemini models migration");
    // Matches whole ids under whatever provider is stored, so "gemini-1.5-flash" becomes
    // "gemini-2.5-flash", while an id with a prefix in front is not found. No replacement is
    // itself a key, so one pass is enough. The table is static, which lets the lambda use it
    // without a capture.
    static const std::map<QString, QString> table { { QStringLiteral("gemini-pro"),
                                                        QStringLiteral("gemini-2.0-flash") },
        { QStringLiteral("gemini-1.5-pro-latest"), QStringLiteral("gemini-2.5-pro") },
        { QStringLiteral("gemini-1.5-pro"), QStringLiteral("gemini-2.5-pro") },
        { QStringLiteral("gemini-1.5-flash"), QStringLiteral("gemini-2.5-flash") },
        { QStringLiteral("gemini-2.5-pro-exp-03-25"), QStringLiteral("gemini-2.5-pro") },
        { QStringLiteral("gemini-2.0-pro-exp-02-05"), QStringLiteral("gemini-2.5-pro") },
        { QStringLiteral("gemini-2.0-flash-thinking-exp-01-21"), QStringLiteral("gemini-2.5-flash") },
        { QStringLiteral("gemini-2.0-flash-lite-preview-02-05"), QStringLiteral("gemini-2.0-flash-lite") },
        { QStringLiteral("gemini-2.5-pro-preview-05-06"), QStringLiteral("gemini-2.5-pro") },
        { QStringLiteral("gemini-2.5-flash-preview-05-20"), QStringLiteral("gemini-2.5-flash") } };
    rewriteFeatures(*stores.storage, FeatureModelStorage::featureKeys(),
        [](const ModelPreference& p, const QString&) -> std::optional<QString> {
            auto it = table.find(p.model);
            return it == table.end() ? std::nullopt : std::optional<QString>(it->second);
        });
    stores.defaults->setValue(flag, true);
    print("Deprecated Gemini models migration completed");
    return true;
}

bool migrateGPT53ToGPT53Chat(Stores stores)
{
    const QString flag = QStringLiteral("GPT53ToGPT53ChatMigration1");
    if (!ready(stores) || stores.defaults->boolValue(flag)) {
        return false;
    }
    print("Running gpt-5.3 to gpt-5.3-chat migration");
    rewriteFeatures(*stores.storage, FeatureModelStorage::featureKeys(),
        [](const ModelPreference& p, const QString&) -> std::optional<QString> {
            // The whole id is compared, so the replacement "gpt-5.3-chat" does not match again.
            // The explicit optional is needed because QString and std::nullopt have no common
            // type.
            return p.model == u"gpt-5.3" ? std::optional<QString>(QStringLiteral("gpt-5.3-chat")) : std::nullopt;
        });
    stores.defaults->setValue(flag, true);
    print("gpt-5.3 to gpt-5.3-chat migration completed");
    return true;
}

// Works in two stages, features first and then brains, and sets the flag only when both went
// through. A repeated run finds the features it already moved on an id outside the deprecated
// list, so it neither rewrites nor logs them again.
bool migrateDeprecatedCorvaneModelsApr2026(Stores stores)
{
    const QString flag = QStringLiteral("DeprecatedCorvaneModelsMigrationApr2026");
    if (!ready(stores) || stores.defaults->boolValue(flag)) {
        return false;
    }
    print("Running deprecated Corvane models migration (Apr 2026)");
    static const QStringList deprecated { QStringLiteral("gpt-4o"), QStringLiteral("google/gemini-3-pro-preview"),
        QStringLiteral("google/gemma-2-9b-it"), QStringLiteral("gpt-3.5-turbo") };
    const auto done = rewriteFeatures(*stores.storage, FeatureModelStorage::featureKeys(),
        [](const ModelPreference& p, const QString&) -> std::optional<QString> {
            // Both conditions must hold: "gpt-4o" chosen under another provider is kept.
            return modelPreference::isCorvane(p) && deprecated.contains(p.model) ? std::optional<QString>(claudeHaiku)
                                                                                 : std::nullopt;
        });
    for (const auto& [feature, old, replacement] : done) {
        UsageProperties props;
        props.insert(QStringLiteral("scope"), QStringLiteral("feature"));
        props.insert(QStringLiteral("function"), feature);
        props.insert(QStringLiteral("currentModel"), old.model);
        props.insert(QStringLiteral("updatedModel"), replacement);
        props.insert(QStringLiteral("provider"), old.provider);
        trackLog(QStringLiteral("Model.Migration"), props);
    }
    if (stores.brains) {
        Result<QList<BrainItemNew>> brains = stores.brains->fetch<BrainItemNew>();
        if (!brains) {
            print(QStringLiteral("migrateDeprecatedCorvaneModelsApr2026 brain fetch/save failed: ")
                + brains.error().describe());
            return false;
        }
        int changed = 0;
        // The loop edits a copy of the brain; the change reaches the context through update.
        for (BrainItemNew brain : *brains) {
            if (brain.defaultChatProvider != aiProvider::rawValue(AIProviderEnum::corvane) || !brain.defaultChatModel
                || !deprecated.contains(*brain.defaultChatModel)) {
                continue;
            }
            // Kept before the overwrite, because the log line and the event below still need the
            // old id.
            const QString old = *brain.defaultChatModel;
            brain.defaultChatModel = claudeHaiku;
            stores.brains->update(brain);
            ++changed;
            // The brain's name is the user's text: the log names only the models.
            print(QStringLiteral("Migrated a brain from ") + old + QStringLiteral(" to ") + claudeHaiku);
            UsageProperties props;
            props.insert(QStringLiteral("scope"), QStringLiteral("brain"));
            props.insert(QStringLiteral("currentModel"), old);
            props.insert(QStringLiteral("updatedModel"), claudeHaiku);
            props.insert(QStringLiteral("provider"), aiProvider::rawValue(AIProviderEnum::corvane));
            trackLog(QStringLiteral("Model.Migration"), props);
        }
        // One save covers the whole loop and is left out when no brain changed. If it fails, the
        // flag stays unset and the run stays due.
        if (changed > 0) {
            if (Result<void> saved = stores.brains->save(); !saved) {
                print(QStringLiteral("migrateDeprecatedCorvaneModelsApr2026 brain fetch/save failed: ")
                    + saved.error().describe());
                return false;
            }
        }
    }
    if (!stores.brains) {
        // The brains could not be reached: the features are done, the whole run repeats next time.
        return false;
    }
    stores.defaults->setValue(flag, true);
    print("Deprecated Corvane models migration (Apr 2026) completed");
    return true;
}

bool migrateGPT4oMiniToGPT41Mini(Stores stores)
{
    // Each edition has a flag of its own, so a run in one edition does not count as done in the
    // other.
    const QString flag
        = stores.tovaloEdition ? QStringLiteral("TovaloGPT5MiniMigration") : QStringLiteral("GPT4oMiniMigration3");
    if (!ready(stores) || stores.defaults->boolValue(flag)) {
        return false;
    }
    print("Running gpt-4o-mini to gpt-4.1-mini migration");
    const QStringList features { QStringLiteral("accuracyZazedEdod"), QStringLiteral("accuracyRewrite"),
        QStringLiteral("accuracyContinue"), QStringLiteral("accuracyGrammar"), QStringLiteral("accuracySmart"),
        QStringLiteral("accuracyContent"), QStringLiteral("accuracySnippet"), QStringLiteral("accuracyUtility"),
        QStringLiteral("accuracyTranslate"), QStringLiteral("accuracySuperCommand") };
    const bool tovalo = stores.tovaloEdition;
    const auto done = rewriteFeatures(*stores.storage, features,
        [tovalo](const ModelPreference& p, const QString& feature) -> std::optional<QString> {
            // "gpt-4.1-mini" is accepted as a source too, so that the two chat features stored on
            // it also move. Outside the Tovalo edition "gpt-4o-mini" becomes the Claude model for
            // "accuracySuperCommand" and "gpt-4.1-mini" for "accuracyRewrite"; in the Tovalo
            // edition both become "gpt-5-mini".
            if (p.model != u"gpt-4o-mini" && p.model != u"gpt-4.1-mini") {
                return std::nullopt;
            }
            if (tovalo) {
                return QStringLiteral("gpt-5-mini");
            }
            const bool chat = feature == u"accuracyZazedEdod" || feature == u"accuracySuperCommand";
            return chat ? claudeHaiku : QStringLiteral("gpt-4.1-mini");
        });
    for (const auto& [feature, old, replacement] : done) {
        UsageProperties props;
        props.insert(QStringLiteral("currentModel"), old.model);
        props.insert(QStringLiteral("updatedModel"), replacement);
        props.insert(QStringLiteral("provider"), old.provider);
        trackLog(QStringLiteral("Model.Migration"), props);
    }
    stores.defaults->setValue(flag, true);
    print("gpt-4o-mini to anthropic/claude-haiku-4.5 migration completed");
    return true;
}

bool LLMUpdateOnetime(Stores stores)
{
    const QString flag = QStringLiteral("LLMUpdate3");
    if (!ready(stores) || stores.defaults->boolValue(flag)) {
        return false;
    }
    print("Running model update *****");
    // The classic engine choice, read as the engine pane reads it.
    const AiEngine engine = aiEngineChoice::effective(*stores.defaults, stores.tovaloEdition);
    // Stays empty when the engine does not fit the edition, for example Corvane's engine in the
    // Tovalo edition. Then no label is moved, yet the flag is still set.
    std::optional<AIProviderEnum> provider;
    if (stores.tovaloEdition && engine == AiEngine::tovaloAI) {
        provider = AIProviderEnum::tovalo;
    } else if (!stores.tovaloEdition && engine == AiEngine::corvaneAI) {
        provider = AIProviderEnum::corvane;
    } else if (engine == AiEngine::openAI) {
        print("isOpenAPIEnabled");
        provider = AIProviderEnum::openAI;
    }
    // Walks all stored keys and keeps those that start with "accuracy" and hold a string. Without
    // a provider the list is empty, so `*provider` in the body is read only when it is set.
    for (const QString& feature : provider ? stores.defaults->keys() : QStringList()) {
        const ReadResult<QString> label = stores.defaults->read<QString>(feature);
        if (!feature.startsWith(u"accuracy") || !label.found()) {
            continue;
        }
        std::optional<QString> model;
        if (label.value == u"GPT-3.5 Turbo Instruct") {
            model = QStringLiteral("gpt-3.5-turbo-instruct");
        } else if (label.value == u"GPT-3.5 Turbo") {
            model = QStringLiteral("gpt-3.5-turbo");
        } else if (label.value.contains(u"GPT-4")) {
            // For "GPT-4" the result is "gpt-3.5-turbo" with Corvane, "gpt-4" with OpenAI and
            // "gpt-4-turbo-preview" with Tovalo. "GPT-4 Turbo" and "GPT-4 100k" differ only with
            // OpenAI, where they give "gpt-4-turbo-preview".
            const bool turbo = label.value.contains(u"GPT-4 Turbo") || label.value.contains(u"GPT-4 100k");
            model = *provider == AIProviderEnum::corvane        ? QStringLiteral("gpt-3.5-turbo")
                : *provider == AIProviderEnum::openAI && !turbo ? QStringLiteral("gpt-4")
                                                                : QStringLiteral("gpt-4-turbo-preview");
        }
        // A label that matched no branch leaves the feature without a choice from here, so seeding
        // can fill it.
        if (model) {
            stores.storage->saveSelection(ModelPreference { aiProvider::rawValue(*provider), *model }, feature);
        }
    }
    stores.defaults->setValue(flag, true);
    return true;
}

// Indexing needs an embedding model, so it is split off first; any other feature name gets the
// edition's text model. Outside the Tovalo edition the embedding id is the one
// migrateToAdvancedContext3 moves to.
ModelPreference seededChoice(const QString& feature, bool tovaloEdition)
{
    if (feature == u"indexingModel") {
        return tovaloEdition
            ? ModelPreference { aiProvider::rawValue(AIProviderEnum::tovalo), QStringLiteral("text-embedding-3-small") }
            : ModelPreference { aiProvider::rawValue(AIProviderEnum::corvane), modelPreference::contextualModelId };
    }
    return tovaloEdition
        ? ModelPreference { aiProvider::rawValue(AIProviderEnum::tovalo), QStringLiteral("gpt-5-mini") }
        : ModelPreference { aiProvider::rawValue(AIProviderEnum::corvane), claudeHaiku };
}

void initializeModels(Stores stores)
{
    if (!stores.storage) {
        return;
    }
    // Comes before the seeding, so a feature whose old label was moved already has a choice and is
    // skipped below. The result is not needed: false can also mean it ran earlier, and without
    // `defaults` the seeding still goes ahead.
    LLMUpdateOnetime(stores);
    const QStringList seeded { QStringLiteral("accuracyRewrite"), QStringLiteral("accuracyContinue"),
        QStringLiteral("accuracyGrammar"), QStringLiteral("accuracySmart"), QStringLiteral("accuracyContent"),
        QStringLiteral("accuracySnippet"), QStringLiteral("accuracyUtility"), QStringLiteral("accuracyTranslate"),
        QStringLiteral("accuracySuperCommand"), QStringLiteral("accuracyZazedEdod"), QStringLiteral("indexingModel") };
    for (const QString& feature : seeded) {
        if (!stores.storage->getSelection(feature)) {
            stores.storage->saveSelection(seededChoice(feature, stores.tovaloEdition), feature);
        }
    }
}

// Results are ignored because each migration keeps its own flag, so one that stays due does not
// hold up the next.
void runAtLaunch(Stores stores)
{
    if (!stores.tovaloEdition) {
        migrateToAdvancedContext3(stores);
    }
    migrateGeminiProToGemini2Flash(stores);
    migrateGPT53ToGPT53Chat(stores);
    migrateDeprecatedCorvaneModelsApr2026(stores);
}

} // namespace modelMigrations

} // namespace corvane
