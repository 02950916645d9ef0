/*
 * Builds the lists of models on offer, as maps from a service's name to its model ids, out of
 * callbacks and edition flags held in ModelListSources. The getEmbeddingProvider and getAllValid
 * functions collect what the sources report; getAllSaveModels then takes one of those maps,
 * removes the unticked models and fills some empty lists from saved ones.
 * getAllValidChatModelsArray flattens that result into preferences. The functions keep no state of
 * their own, so each call asks the sources again.
 */
#include "ai/factory/ModelLists.h"

namespace corvane {

const QList<ModelFeature>& modelFeatures()
{
    // The second column holds the same eleven keys as FeatureModelStorage::featureKeys, in another
    // order. A key added only here would be skipped by that class's removal and edition check.
    static const QList<ModelFeature> features {
        { QStringLiteral("Zazed Edod"), QStringLiteral("accuracyZazedEdod"), ModelType::chatModel },
        { QStringLiteral("Indexing Model"), QStringLiteral("indexingModel"), ModelType::indexingModel },
        { QStringLiteral("Rewrite"), QStringLiteral("accuracyRewrite"), ModelType::allModel },
        { QStringLiteral("Continue Writing"), QStringLiteral("accuracyContinue"), ModelType::allModel },
        { QStringLiteral("Grammar"), QStringLiteral("accuracyGrammar"), ModelType::allModel },
        { QStringLiteral("Smart Write"), QStringLiteral("accuracySmart"), ModelType::allModel },
        { QStringLiteral("Content"), QStringLiteral("accuracyContent"), ModelType::allModel },
        { QStringLiteral("Snippets"), QStringLiteral("accuracySnippet"), ModelType::allModel },
        { QStringLiteral("Utility"), QStringLiteral("accuracyUtility"), ModelType::allModel },
        { QStringLiteral("Translate"), QStringLiteral("accuracyTranslate"), ModelType::allModel },
        { QStringLiteral("Zudav Adiduda"), QStringLiteral("accuracySuperCommand"), ModelType::allModel },
    };
    return features;
}

} // namespace corvane

namespace corvane::modelLists {

namespace {

const QString small = QStringLiteral("text-embedding-3-small");
const QString large = QStringLiteral("text-embedding-3-large");
const QString ada = QStringLiteral("text-embedding-ada-002");

QString name(AIProviderEnum kind)
{
    return aiProvider::rawValue(kind);
}

// A source that was not set yields an empty list instead of the exception an empty std::function
// throws, so callers can still enter the service with no models.
QStringList ask(const std::function<QStringList(AIProviderEnum)>& source, AIProviderEnum kind)
{
    return source ? source(kind) : QStringList();
}

QStringList withoutAda(QStringList models)
{
    // Matches the end of the id, so both "text-embedding-ada-002" and a prefixed
    // "openai/text-embedding-ada-002" go. The list is taken by value, which leaves the caller's
    // copy as it was.
    models.removeIf([](const QString& id) { return id.endsWith(ada); });
    return models;
}

/// The Tovalo store edition offers no ada model.
QStringList openAIEmbeddingModels(const ModelListSources& sources, QStringList models)
{
    return sources.tovaloEdition ? withoutAda(std::move(models)) : models;
}

QStringList tovaloEmbeddingModels(const ModelListSources& sources)
{
    QStringList models = ask(sources.embeddingModels, AIProviderEnum::tovalo);
    // The built-in pair stands in only when the source reports nothing at all; this is tested
    // before the ada models are removed.
    if (models.isEmpty()) {
        models = { QStringLiteral("openai/text-embedding-3-small"), QStringLiteral("openai/text-embedding-3-large") };
    }
    return withoutAda(models);
}

ModelsByProvider only(AIProviderEnum kind, QStringList models)
{
    return { { name(kind), std::move(models) } };
}

} // namespace

// Collects the embedding models of every service that can index, without regard to an existing
// brain.
ModelsByProvider getEmbeddingProvider(const ModelListSources& sources)
{
    ModelsByProvider lists;
    // Without a known key the service keeps its entry with an empty list. getAllSaveModels walks
    // only the entries present, so dropping this one would also rule out filling it from the saved
    // models.
    lists[name(AIProviderEnum::openAI)]
        = sources.openAIKeyKnown ? openAIEmbeddingModels(sources, { small, large, ada }) : QStringList();
    // The Tovalo edition lists its own service and the others list the maker's; the two do not
    // appear together in this map.
    if (sources.tovaloEdition) {
        lists[name(AIProviderEnum::tovalo)] = tovaloEmbeddingModels(sources);
    } else {
        lists[name(AIProviderEnum::corvane)] = { modelPreference::contextualModelId, small, large, ada };
    }
    for (AIProviderEnum kind : { AIProviderEnum::lmStudio, AIProviderEnum::offlineAI, AIProviderEnum::VoyageAI,
             AIProviderEnum::openAIAzure }) {
        lists[name(kind)] = ask(sources.embeddingModels, kind);
    }
    // Here the entry itself is missing when the on-device runtime is not allowed, rather than
    // present and empty.
    if (sources.offlineCorvaneAllowed) {
        lists[name(AIProviderEnum::corvaneOffline)] = ask(sources.embeddingModels, AIProviderEnum::corvaneOffline);
    }
    return lists;
}

// Groups the two ids that getEmbedModelDimension gives as 1536 wide, for a brain that already uses
// one of them.
ModelsByProvider getSmallEmbeddingProvider(const ModelListSources& sources)
{
    ModelsByProvider lists;
    lists[name(AIProviderEnum::openAI)] = openAIEmbeddingModels(sources, { small, ada });
    if (sources.tovaloEdition) {
        lists[name(AIProviderEnum::tovalo)] = tovaloEmbeddingModels(sources);
    } else {
        lists[name(AIProviderEnum::corvane)] = { small, ada };
    }
    lists[name(AIProviderEnum::openAIAzure)] = ask(sources.embeddingModels, AIProviderEnum::openAIAzure);
    return lists;
}

ModelsByProvider getLargeEmbeddingProvider(const ModelListSources& sources)
{
    return { { name(AIProviderEnum::openAI), { large } }, { name(AIProviderEnum::corvane), { large } },
        { name(AIProviderEnum::openAIAzure), ask(sources.embeddingModels, AIProviderEnum::openAIAzure) } };
}

// Narrows the embedding lists to what goes with the model of an existing brain. The tests run in
// order and the first match decides.
ModelsByProvider getEmbeddingProvider(const ModelListSources& sources, const std::optional<ModelPreference>& brain)
{
    if (!brain) {
        return getEmbeddingProvider(sources);
    }
    // The model id is tested before the service, so a brain with one of these ids gets the small
    // lists whichever service it names. Testing the service first would leave an Azure brain with
    // Azure's list alone.
    if (brain->model == small || brain->model == ada) {
        return getSmallEmbeddingProvider(sources);
    }
    if (brain->model == large) {
        return { { name(AIProviderEnum::openAI), { large } }, { name(AIProviderEnum::corvane), { large } } };
    }
    for (AIProviderEnum kind : { AIProviderEnum::VoyageAI, AIProviderEnum::lmStudio, AIProviderEnum::offlineAI }) {
        if (brain->isProvider(kind)) {
            return only(kind, ask(sources.embeddingModels, kind));
        }
    }
    // When the runtime is not allowed this test fails even for an on-device brain, and the tests
    // below decide.
    if (modelPreference::isCorvaneOffline(*brain) && sources.offlineCorvaneAllowed) {
        return only(AIProviderEnum::corvaneOffline, ask(sources.embeddingModels, AIProviderEnum::corvaneOffline));
    }
    if (modelPreference::isAzure(*brain)) {
        return only(AIProviderEnum::openAIAzure, ask(sources.embeddingModels, AIProviderEnum::openAIAzure));
    }
    // The one id goes under the edition's own service, without asking a source.
    if (modelPreference::isBM25Only(*brain)) {
        return only(
            sources.tovaloEdition ? AIProviderEnum::tovalo : AIProviderEnum::corvane, { modelPreference::bm25ModelId });
    }
    // A brain that no test matched is offered the same lists as no brain at all.
    return getEmbeddingProvider(sources);
}

ModelsByProvider getAllValidChatModels(const ModelListSources& sources)
{
    ModelsByProvider lists;
    if (sources.tovaloEdition) {
        lists[name(AIProviderEnum::tovalo)] = ask(sources.availableChatModels, AIProviderEnum::tovalo);
    }
    for (AIProviderEnum kind : { AIProviderEnum::openAI, AIProviderEnum::lmStudio, AIProviderEnum::offlineAI,
             AIProviderEnum::claude, AIProviderEnum::gemini, AIProviderEnum::groq, AIProviderEnum::perplexity,
             AIProviderEnum::deepseek, AIProviderEnum::openRouter, AIProviderEnum::togetherAi, AIProviderEnum::VoyageAI,
             AIProviderEnum::grok, AIProviderEnum::openAIAzure }) {
        lists[name(kind)] = ask(sources.availableChatModels, kind);
    }
    // The counterpart of the Tovalo entry above: each edition lists just one of the two services.
    if (!sources.tovaloEdition) {
        lists[name(AIProviderEnum::corvane)] = ask(sources.availableChatModels, AIProviderEnum::corvane);
    }
    if (sources.offlineCorvaneAllowed) {
        lists[name(AIProviderEnum::corvaneOffline)] = ask(sources.availableChatModels, AIProviderEnum::corvaneOffline);
    }
    return lists;
}

// The type changes two things only: which source describes the two local servers, and whether
// VoyageAI has an entry. Every type other than indexingModelAndAllModel gets the same map.
ModelsByProvider getAllValidModels(const ModelListSources& sources, ModelType type)
{
    ModelsByProvider lists;
    const AIProviderEnum own = sources.tovaloEdition ? AIProviderEnum::tovalo : AIProviderEnum::corvane;
    lists[name(own)] = ask(sources.availableModels, own);
    lists[name(AIProviderEnum::openAI)] = ask(sources.availableModels, AIProviderEnum::openAI);
    for (AIProviderEnum kind : { AIProviderEnum::lmStudio, AIProviderEnum::offlineAI }) {
        lists[name(kind)] = type == ModelType::indexingModelAndAllModel ? ask(sources.serverModels, kind)
                                                                        : ask(sources.availableModels, kind);
    }
    for (AIProviderEnum kind : { AIProviderEnum::claude, AIProviderEnum::gemini, AIProviderEnum::groq,
             AIProviderEnum::perplexity, AIProviderEnum::deepseek, AIProviderEnum::openRouter,
             AIProviderEnum::togetherAi, AIProviderEnum::grok, AIProviderEnum::openAIAzure }) {
        // These services are asked for their chat models whatever the type, whereas the edition's
        // own service and OpenAI above are asked through availableModels.
        lists[name(kind)] = ask(sources.availableChatModels, kind);
    }
    if (type == ModelType::indexingModelAndAllModel) {
        lists[name(AIProviderEnum::VoyageAI)] = ask(sources.availableModels, AIProviderEnum::VoyageAI);
    }
    if (sources.offlineCorvaneAllowed) {
        lists[name(AIProviderEnum::corvaneOffline)] = ask(sources.availableChatModels, AIProviderEnum::corvaneOffline);
    }
    return lists;
}

ModelsByProvider getAllSaveModels(const ModelListSources& sources, ModelType type)
{
    // Types other than chatModel and indexingModel all take the allModel lists.
    ModelsByProvider lists = type == ModelType::chatModel ? getAllValidChatModels(sources)
        : type == ModelType::indexingModel                ? getEmbeddingProvider(sources)
                                                          : getAllValidModels(sources, ModelType::allModel);
    const bool embeddings = type == ModelType::indexingModel || type == ModelType::indexingModelAndAllModel;
    // Bound by reference so that the removals and the replacement below change the map that is
    // returned.
    for (auto& [provider, models] : lists) {
        // Nothing means that no ticks were ever recorded for the service; an empty list means they
        // were recorded and no model was unticked. The fallback below depends on that difference.
        const std::optional<QStringList> unticked
            = sources.unselectedModels ? sources.unselectedModels(provider) : std::nullopt;
        // Noted before the removal, so a list the user emptied by unticking stays empty. With live
        // models A and B both unticked the result is empty; with no live models and a record, the
        // saved ones are used.
        const bool listsNothing = models.isEmpty();
        if (unticked) {
            models.removeIf([&](const QString& id) { return unticked->contains(id); });
        }
        // Only a sheet's Save records the ticks: a service never set up keeps its empty list, and
        // one that was saves its ticked models beside an empty live list, never "No models".
        if (listsNothing && unticked && sources.savedModels) {
            models = sources.savedModels(provider);
            // Saved models may include embedding models, so outside the embedding types any id
            // containing "embed", such as "text-embedding-3-small", is dropped. Live lists do not
            // go through this filter.
            if (!embeddings) {
                models.removeIf([](const QString& id) { return id.contains(u"embed", Qt::CaseInsensitive); });
            }
        }
    }
    return lists;
}

QStringList getSavedModelsFor(const ModelListSources& sources, const QString& provider)
{
    // The widest type is used so that VoyageAI and the servers' own lists are included. Unlike
    // getAllSaveModels, an empty live list is not filled from the saved models here.
    const ModelsByProvider lists = getAllValidModels(sources, ModelType::indexingModelAndAllModel);
    auto it = lists.find(provider);
    // A service without an entry, such as the on-device one while it is not allowed, gives an
    // empty list.
    QStringList models = it == lists.end() ? QStringList() : it->second;
    if (const std::optional<QStringList> unticked
        = sources.unselectedModels ? sources.unselectedModels(provider) : std::nullopt) {
        models.removeIf([&](const QString& id) { return unticked->contains(id); });
    }
    return models;
}

std::vector<ModelPreference> getAllValidChatModelsArray(const ModelListSources& sources)
{
    std::vector<ModelPreference> preferences;
    // A service with an empty list adds no preference: lists of two, none and one model give three
    // entries, in the order the map is walked.
    for (const auto& [provider, models] : getAllSaveModels(sources, ModelType::chatModel)) {
        for (const QString& model : models) {
            preferences.push_back(ModelPreference { provider, model });
        }
    }
    return preferences;
}

} // namespace corvane::modelLists
