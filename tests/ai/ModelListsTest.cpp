/*
 * Exercises the modelLists functions with hand-made callbacks, so that every expected list can be
 * worked out from provider names and no adapter or server is asked. sources() builds the callbacks
 * for a chosen edition and OpenAI key state, and the tests compare the providers and models that
 * come back. Embedding lists come first, then their narrowing to one stored choice, then the
 * ticked chat models. The last test sets three callbacks of its own to show when saved lists stand
 * in for live ones. A provider with an empty list and a provider that is absent are different
 * results, and both are checked.
 */
#include "ai/factory/ModelLists.h"

#include <gtest/gtest.h>

using namespace corvane;

namespace {

// The order given here is the order expected, because QStringList compares item by item.
QStringList ids(std::initializer_list<const char*> list)
{
    QStringList out;
    for (const char* id : list) {
        out << QString::fromUtf8(id);
    }
    return out;
}

/// Every adapter lists "<provider>-chat" as chat model, "<provider>-all" besides; local servers and
/// embedding services list "<provider>-embed"; the user unticked "Claude-chat".
ModelListSources sources(bool tovalo = false, bool openAIKey = true)
{
    ModelListSources s;
    // The suffixes show which callback a result came from: "-everything" stems from serverModels
    // alone and "-embed" from embeddingModels alone.
    s.availableChatModels = [](AIProviderEnum kind) {
        return QStringList { aiProvider::rawValue(kind) + QStringLiteral("-chat") };
    };
    s.availableModels = [](AIProviderEnum kind) {
        return QStringList { aiProvider::rawValue(kind) + QStringLiteral("-chat"),
            aiProvider::rawValue(kind) + QStringLiteral("-all") };
    };
    s.embeddingModels = [](AIProviderEnum kind) {
        // With nothing listed here for Tovalo, the ids expected for it in its own edition have to
        // come from modelLists itself.
        return kind == AIProviderEnum::tovalo ? QStringList()
                                              : QStringList { aiProvider::rawValue(kind) + QStringLiteral("-embed") };
    };
    s.serverModels = [](AIProviderEnum kind) {
        return QStringList { aiProvider::rawValue(kind) + QStringLiteral("-everything") };
    };
    s.unselectedModels = [](const QString& provider) -> std::optional<QStringList> {
        if (provider == u"Claude") {
            // "retired-model" is in none of the live lists, so this also covers an unticked id
            // that is no longer offered.
            return QStringList { QStringLiteral("Claude-chat"), QStringLiteral("retired-model") };
        }
        return std::nullopt;
    };
    s.tovaloEdition = tovalo;
    s.openAIKeyKnown = openAIKey;
    return s;
}

} // namespace

TEST(ModelLists, EmbeddingModelsByEditionAndKey)
{
    const ModelsByProvider standard = modelLists::getEmbeddingProvider(sources());
    EXPECT_EQ(standard.at(QStringLiteral("OpenAI")),
        ids({ "text-embedding-3-small", "text-embedding-3-large", "text-embedding-ada-002" }));
    EXPECT_EQ(standard.at(QStringLiteral("Corvane")).first(), QStringLiteral("advanced-context-3"));
    EXPECT_FALSE(standard.contains(QStringLiteral("Tovalo")));
    EXPECT_FALSE(standard.contains(QStringLiteral("Corvane Offline")));
    EXPECT_EQ(standard.at(QStringLiteral("VoyageAI")), ids({ "VoyageAI-embed" }));

    // Without a known key OpenAI keeps its entry but with an empty list. The ASSERT comes first
    // because at() needs the key to exist.
    const ModelsByProvider noKey = modelLists::getEmbeddingProvider(sources(false, false));
    ASSERT_TRUE(noKey.contains(QStringLiteral("OpenAI")));
    EXPECT_TRUE(noKey.at(QStringLiteral("OpenAI")).isEmpty());

    // In the Tovalo edition OpenAI loses "text-embedding-ada-002", and a Tovalo entry with
    // "openai/" in front of its ids appears while the Corvane entry goes.
    const ModelsByProvider tovalo = modelLists::getEmbeddingProvider(sources(true));
    EXPECT_EQ(tovalo.at(QStringLiteral("OpenAI")), ids({ "text-embedding-3-small", "text-embedding-3-large" }));
    EXPECT_EQ(
        tovalo.at(QStringLiteral("Tovalo")), ids({ "openai/text-embedding-3-small", "openai/text-embedding-3-large" }));
    EXPECT_FALSE(tovalo.contains(QStringLiteral("Corvane")));
    // The large variant still names Corvane in the Tovalo edition, unlike getEmbeddingProvider
    // just above, so the two can't be swapped for each other.
    EXPECT_TRUE(modelLists::getLargeEmbeddingProvider(sources(true)).contains(QStringLiteral("Corvane")));
    EXPECT_EQ(modelLists::getSmallEmbeddingProvider(sources(true)).at(QStringLiteral("OpenAI")),
        ids({ "text-embedding-3-small" }));
}

TEST(ModelLists, EmbeddingModelsForABrainsChoice)
{
    struct Case
    {
        const char* provider;
        const char* model;
        QStringList providers;
    };
    // The stored choice decides which providers are listed. "text-embedding-ada-002" brings in the
    // three that share it, while "bm25-full-text-search", "nomic" and "my-deployment" leave just
    // the chosen provider. The last two choices give six providers, and "Corvane Offline" is not
    // among them even when it is the stored one.
    const Case cases[] = {
        { "OpenAI Azure", "text-embedding-3-large", ids({ "Corvane", "OpenAI" }) },
        { "Corvane", "text-embedding-ada-002", ids({ "Corvane", "OpenAI", "OpenAI Azure" }) },
        { "VoyageAI", "bm25-full-text-search", ids({ "VoyageAI" }) },
        { "Corvane", "bm25-full-text-search", ids({ "Corvane" }) },
        { "Custom AI", "nomic", ids({ "Custom AI" }) },
        { "OpenAI Azure", "my-deployment", ids({ "OpenAI Azure" }) },
        { "Corvane Offline", "mini",
            ids({ "Corvane", "Custom AI", "Offline AI", "OpenAI", "OpenAI Azure", "VoyageAI" }) },
        { "Corvane", "advanced-context-3",
            ids({ "Corvane", "Custom AI", "Offline AI", "OpenAI", "OpenAI Azure", "VoyageAI" }) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.provider) + "/" + c.model);
        const ModelsByProvider lists = modelLists::getEmbeddingProvider(
            sources(), ModelPreference { QString::fromUtf8(c.provider), QString::fromUtf8(c.model) });
        QStringList providers;
        // Names are collected in the map's own order, which is why the expected lists above are
        // alphabetical. The models under each name are not compared here.
        for (const auto& [provider, models] : lists) {
            providers << provider;
        }
        EXPECT_EQ(providers, c.providers);
    }
}

TEST(ModelLists, TickedModelsLeaveOutWhatTheUserUnticked)
{
    const ModelsByProvider chat = modelLists::getAllSaveModels(sources(), ModelType::chatModel);
    // Claude's one chat model is unticked, which empties its list but keeps its key in the map.
    EXPECT_TRUE(chat.at(QStringLiteral("Claude")).isEmpty());
    EXPECT_EQ(chat.at(QStringLiteral("Gemini")), ids({ "Gemini-chat" }));
    EXPECT_FALSE(chat.contains(QStringLiteral("Tovalo")));

    // The saved lists of "all and indexing models" are the plain "all" lists (no Voyage entry),
    // while one provider's ticked models use the wider lists.
    EXPECT_FALSE(modelLists::getAllSaveModels(sources(), ModelType::indexingModelAndAllModel)
                     .contains(QStringLiteral("VoyageAI")));
    EXPECT_EQ(
        modelLists::getSavedModelsFor(sources(), QStringLiteral("VoyageAI")), ids({ "VoyageAI-chat", "VoyageAI-all" }));
    // Custom AI is answered from serverModels, so neither "-chat" nor "-all" shows up.
    EXPECT_EQ(modelLists::getSavedModelsFor(sources(), QStringLiteral("Custom AI")), ids({ "Custom AI-everything" }));
    // A name that belongs to no provider gives an empty list, not a failure.
    EXPECT_TRUE(modelLists::getSavedModelsFor(sources(), QStringLiteral("Nobody")).isEmpty());

    // The result is a flat list of provider and model pairs, so a provider with nothing ticked
    // leaves no trace in it.
    const std::vector<ModelPreference> preferences = modelLists::getAllValidChatModelsArray(sources());
    EXPECT_EQ(preferences.size(), 13u); // 14 chat providers, Claude's only model unticked
    EXPECT_TRUE(std::none_of(
        preferences.begin(), preferences.end(), [](const ModelPreference& p) { return p.provider == u"Claude"; }));
}

// A provider whose sheet was saved but whose adapter lists nothing yet (not set up again this
// session, its server not answering) offers what the sheet saved; one never saved stays empty, and
// a live list stays the live list.
TEST(ModelLists, ASavedProviderWithoutALiveListOffersItsSavedModels)
{
    ModelListSources s = sources();
    s.availableChatModels = [](AIProviderEnum kind) {
        return kind == AIProviderEnum::lmStudio || kind == AIProviderEnum::groq
            ? QStringList()
            : QStringList { aiProvider::rawValue(kind) + QStringLiteral("-chat") };
    };
    // A returned list, whatever it holds, marks a provider whose sheet was saved; std::nullopt
    // marks one never saved, which is Groq's case.
    s.unselectedModels = [](const QString& provider) -> std::optional<QStringList> {
        if (provider == u"Custom AI" || provider == u"Gemini") {
            return QStringList { QStringLiteral("unticked-model") };
        }
        return std::nullopt;
    };
    // Saved models are handed out for any provider, Groq included. Groq's empty result below
    // therefore comes from its missing unticked list, not from a lack of saved models.
    s.savedModels = [](const QString& provider) {
        return QStringList { provider + QStringLiteral("-saved"), QStringLiteral("nomic-embed-text") };
    };
    const ModelsByProvider chat = modelLists::getAllSaveModels(s, ModelType::chatModel);
    // Custom AI has no live list and a saved sheet, so its two saved ids are considered;
    // "nomic-embed-text" is dropped and one remains.
    EXPECT_EQ(chat.at(QStringLiteral("Custom AI")), ids({ "Custom AI-saved" })) << "embedding models chat with nobody";
    EXPECT_TRUE(chat.at(QStringLiteral("Groq")).isEmpty()) << "never saved: nothing to offer";
    EXPECT_EQ(chat.at(QStringLiteral("Gemini")), ids({ "Gemini-chat" })) << "the live list wins";
}
