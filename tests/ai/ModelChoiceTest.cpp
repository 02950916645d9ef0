#include "ai/factory/FeatureModelStorage.h"
#include "ai/factory/ModelFacts.h"
#include "ai/provider/DynamicAIVM.h"
#include "foundation/HttpClient.h"
#include "foundation/SyncedKeyValueStore.h"
#include "foundation/UserDefaults.h"

#include "testing/AsyncTestSupport.h"
#include "testing/ScriptedServer.h"

#include <gtest/gtest.h>

#include <QSet>
#include <QTemporaryDir>
#include <QUrlQuery>

using namespace corvane;
using async_test::awaitResult;

namespace {

const QByteArray catalogue = R"([
  {"providerName": "Claude", "providerEndPointURL": "https://claude.example", "extra": 1, "models": [
    {"modelName": "claude-haiku", "modelID": "h", "modelMaxToken": 8192, "contextToken": 200000, "isChatModel": true},
    {"modelName": "claude-haiku", "modelID": "h2", "modelMaxToken": 4096, "contextToken": 100000, "isChatModel": true},
    {"modelName": "claude-embed", "modelID": "e", "modelMaxToken": 0, "contextToken": 0, "dimension": null, "isChatModel": false}]},
  {"providerName": "VoyageAI", "providerEndPointURL": "", "models": [
    {"modelName": "voyage-3", "modelID": "v", "modelMaxToken": 0, "contextToken": 32000, "dimension": 1024, "isChatModel": false}]},
  {"providerName": "Claude", "providerEndPointURL": "", "models": []}
])";

ModelPreference pref(const char* provider, const char* model)
{
    return ModelPreference { QString::fromUtf8(provider), QString::fromUtf8(model) };
}

} // namespace

TEST(ModelCatalogue, LoadsFromTheServerAndAnswersLookups)
{
    test::ScriptedServer server;
    server.on("GET", QStringLiteral("/AI-models-apr-25.json"), test::ScriptedResponse::json(catalogue));
    HttpClient http;
    auto vm = std::make_shared<DynamicAIVM>();
    EXPECT_TRUE(vm->getChatModelNames(QStringLiteral("Claude")).isEmpty());
    EXPECT_TRUE(vm->getContextTokens(QStringLiteral("Gemini")).empty());

    int attempts = 0;
    QCoro::waitFor(DynamicAIVM::fetchProviderDetails(
        vm, &http, server.url(QStringLiteral("/AI-models-apr-25.json")), [&attempts] { ++attempts; }));
    EXPECT_EQ(attempts, 1);
    const auto requests = server.requestsTo("GET", QStringLiteral("/AI-models-apr-25.json"));
    ASSERT_EQ(requests.size(), 1u);
    bool isNumber = false;
    const int r = QUrlQuery(requests[0].query).queryItemValue(QStringLiteral("r")).toInt(&isNumber);
    EXPECT_TRUE(isNumber && r >= 0 && r <= 100000) << requests[0].query.toStdString();

    EXPECT_EQ(vm->getModelNames(QStringLiteral("Claude")),
        (QStringList {
            QStringLiteral("claude-haiku"), QStringLiteral("claude-haiku"), QStringLiteral("claude-embed") }));
    EXPECT_EQ(vm->getChatModelNames(QStringLiteral("Claude")).size(), 2);
    EXPECT_EQ(vm->getContextTokens(QStringLiteral("Claude")),
        (std::map<QString, qint64> { { QStringLiteral("claude-haiku"), 100000 } }));
    EXPECT_EQ(vm->getMaxTokens(QStringLiteral("Claude")).size(), 1u);
    EXPECT_TRUE(vm->getModelNames(QStringLiteral("claude")).isEmpty());
    EXPECT_EQ(vm->filterProvidersByName(QStringLiteral("Claude")).size(), 2u);
    EXPECT_EQ(vm->getEmbedModelDimension(QStringLiteral("VoyageAI"), QStringLiteral("voyage-3")), 1024);
    EXPECT_FALSE(vm->getEmbedModelDimension(QStringLiteral("Claude"), QStringLiteral("claude-embed")));
}

TEST(ModelCatalogue, ABadDocumentOrAFailedDownloadKeepsTheCatalogueAndStillBoots)
{
    QByteArray missingChatFlag = catalogue;
    missingChatFlag.replace(R"(, "dimension": 1024, "isChatModel": false})", R"(, "dimension": 1024})");
    ASSERT_NE(missingChatFlag, catalogue);
    struct Case
    {
        const char* name;
        test::ScriptedResponse response;
    };
    const Case cases[] = {
        { "one model lacks isChatModel", test::ScriptedResponse::json(missingChatFlag) },
        { "a count given as text",
            test::ScriptedResponse::json(R"([{"providerName":"X","providerEndPointURL":"","models":[{"modelName":"m",
                "modelID":"m","modelMaxToken":"10","contextToken":1,"isChatModel":true}]}])") },
        { "not a list", test::ScriptedResponse::json(R"({"providerName":"X"})") },
        { "status 404", test::ScriptedResponse::json(catalogue, 404) },
        { "empty body", test::ScriptedResponse::json(QByteArray()) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::ScriptedServer good;
        good.on("GET", QStringLiteral("/c.json"), test::ScriptedResponse::json(catalogue));
        test::ScriptedServer bad;
        bad.on("GET", QStringLiteral("/c.json"), c.response);
        // Declared after the servers: its open connections close before they stop.
        HttpClient http;
        auto vm = std::make_shared<DynamicAIVM>();
        QCoro::waitFor(DynamicAIVM::fetchProviderDetails(vm, &http, good.url(QStringLiteral("/c.json")), {}));
        ASSERT_EQ(vm->providers().size(), 3u);
        int boots = 0;
        QCoro::waitFor(
            DynamicAIVM::fetchProviderDetails(vm, &http, bad.url(QStringLiteral("/c.json")), [&boots] { ++boots; }));
        EXPECT_EQ(boots, 1);
        EXPECT_EQ(vm->providers().size(), 3u);
        EXPECT_EQ(vm->getChatModelNames(QStringLiteral("Claude")).size(), 2);
    }
}

TEST(ModelCatalogue, TheAddressIsASetting)
{
    auto defaults = UserDefaults::createTemporary();
    EXPECT_EQ(DynamicAIVM::catalogueAddress(*defaults), QUrl(DynamicAIVM::defaultAddress));
    defaults->setValue(DynamicAIVM::addressKey, QStringLiteral("http://127.0.0.1:8080/models.json"));
    EXPECT_EQ(DynamicAIVM::catalogueAddress(*defaults), QUrl(QStringLiteral("http://127.0.0.1:8080/models.json")));
    defaults->setValue(DynamicAIVM::addressKey, QStringLiteral("file:///etc/passwd"));
    EXPECT_EQ(DynamicAIVM::catalogueAddress(*defaults), QUrl(DynamicAIVM::defaultAddress));
}

TEST(ModelFacts, EmbeddingWidths)
{
    DynamicAIVM vm;
    vm.setProviders(dynamicAI::decode(catalogue).value());
    EmbedDimensionSources sources;
    sources.catalogue = &vm;
    sources.customServer = [](const QString& model) {
        return model == u"nomic" ? 768 : 1024;
    };
    sources.onDevice = [](const QString& model) -> std::optional<std::optional<int>> {
        if (model == u"mini-embed") {
            return std::optional<int>(384);
        }
        if (model == u"on-device-chat") {
            return std::optional<std::optional<int>>(std::in_place);
        }
        return std::nullopt;
    };
    struct Case
    {
        ModelPreference preference;
        std::optional<int> width;
    };
    const Case cases[] = {
        { pref("OpenAI", "text-embedding-3-small"), 1536 },
        { pref("OpenAI", "text-embedding-3-large"), 3072 },
        { pref("OpenAI Azure", "text-embedding-3-large"), 3072 },
        { pref("OpenAI", "gpt-4o"), 1536 },
        { pref("Corvane", "advanced-context-3"), 1024 },
        { pref("Corvane", "gpt-4.1-mini"), 1536 },
        { pref("Tovalo", "openai/text-embedding-3-small"), 1536 },
        { pref("VoyageAI", "advanced-context-3"), 1024 },
        { pref("VoyageAI", "voyage-3"), 1024 },
        { pref("VoyageAI", "unknown"), std::nullopt },
        { pref("Custom AI", "nomic"), 768 },
        { pref("Offline AI", "anything"), 768 },
        { pref("Corvane Offline", "not-in-catalogue"), 384 },
        { pref("Corvane Offline", "on-device-chat"), std::nullopt },
        { pref("Claude", "claude-haiku"), std::nullopt },
        { pref("deepseek", "x"), std::nullopt },
        { pref("", ""), std::nullopt },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString(c.preference.provider + u'/' + c.preference.model).toStdString());
        EXPECT_EQ(getEmbedModelDimension(c.preference, sources), c.width);
    }
}

TEST(ModelFacts, UtilityModelKeyCheckAddressesAndPreferencePredicates)
{
    EXPECT_EQ(CheapUtilityModel::makeCorvanePreference(false), pref("Corvane", "google/gemini-2.5-flash-lite"));
    EXPECT_EQ(CheapUtilityModel::makeCorvanePreference(true), pref("Corvane", "qwen/qwen3-next-80b-a3b-instruct"));
    EXPECT_EQ(APIValidation::getUrl(AIProviderEnum::gemini, QString()),
        QStringLiteral("https://generativelanguage.googleapis.com/v1/models?key="));
    EXPECT_EQ(APIValidation::getUrl(AIProviderEnum::gemini, QStringLiteral("a&b=c")),
        QStringLiteral("https://generativelanguage.googleapis.com/v1/models?key=a%26b%3Dc"));
    EXPECT_EQ(APIValidation::getUrl(AIProviderEnum::groq, QString()),
        QStringLiteral("https://api.groq.com/openai/v1/models"));
    EXPECT_TRUE(APIValidation::getUrl(AIProviderEnum::openAI, QStringLiteral("k")).isEmpty());

    EXPECT_TRUE(modelPreference::isGemini(pref("Gemini", "g")));
    EXPECT_TRUE(modelPreference::isPerplexityAI(pref("Perplexity", "p")));
    EXPECT_FALSE(modelPreference::isOpenAI(pref("OpenAI Azure", "x")));
    EXPECT_FALSE(modelPreference::isAzure(pref("OpenAI", "x")));
    EXPECT_TRUE(modelPreference::isLocalURL(QStringLiteral("http://127.0.0.1:1234")));
    EXPECT_FALSE(modelPreference::isLocalURL(QStringLiteral("http://LOCALHOST:1234")));
    EXPECT_EQ(qHash(pref("OpenAI", "gpt-4o")), qHash(pref("OpenAI", "gpt-4o")));
    EXPECT_NE(pref("OpenAI", "gpt-4o"), pref("OpenAI", "GPT-4o"));
    const QSet<ModelPreference> set { pref("OpenAI", "gpt-4o"), pref("OpenAI", "gpt-4o"), pref("OpenAI", "GPT-4o") };
    EXPECT_EQ(set.size(), 2);
}

class FeatureModelStorageTest : public ::testing::Test
{
protected:
    QTemporaryDir folder;
    SyncedKeyValueStore synced { folder.filePath(QStringLiteral("synced.json")) };
    std::unique_ptr<UserDefaults> defaults = UserDefaults::createTemporary();
};

TEST_F(FeatureModelStorageTest, MovesChoicesFromTheUserDefaultsOnce)
{
    defaults->setValue(QStringLiteral("SelectedNestedArray_accuracyZazedEdod"), pref("Claude", "c").toJson());
    defaults->setValue(QStringLiteral("SelectedNestedArray_indexingModel"), pref("OpenAI", "e").toJson());
    defaults->setValue(QStringLiteral("SelectedNestedArray_accuracyGrammar"), QStringLiteral("not data"));
    FeatureModelStorage storage(synced, defaults.get(), false);
    EXPECT_TRUE(synced.boolValue(FeatureModelStorage::migrationKey));
    EXPECT_EQ(storage.getDefaultChatModel(), pref("Claude", "c"));
    EXPECT_EQ(storage.getEngine(), pref("OpenAI", "e"));
    EXPECT_EQ(storage.getDefaultRewriteModel(), ModelPreference {});
    EXPECT_TRUE(defaults->contains(QStringLiteral("SelectedNestedArray_indexingModel")));

    // A second creation copies nothing, even what changed in the user defaults since.
    defaults->setValue(QStringLiteral("SelectedNestedArray_accuracyZazedEdod"), pref("Gemini", "g").toJson());
    FeatureModelStorage again(synced, defaults.get(), false);
    EXPECT_EQ(again.getDefaultChatModel(), pref("Claude", "c"));
}

TEST_F(FeatureModelStorageTest, ReadsMappingsAndFixesTovaloIds)
{
    FeatureModelStorage storage(synced, defaults.get(), false);
    storage.saveSelection(pref("OpenAI", "t"), QStringLiteral("accuracyTranslate"));
    storage.saveSelection(pref("OpenAI", "u"), QStringLiteral("accuracyUtility"));
    EXPECT_EQ(storage.getMapping(QStringLiteral("to Japanese")), pref("OpenAI", "t"));
    EXPECT_EQ(storage.getMapping(QStringLiteral("Write code")), pref("OpenAI", "u"));
    EXPECT_FALSE(storage.getMapping(QStringLiteral("translate")));
    EXPECT_FALSE(storage.getMapping(QStringLiteral("Professional")));
    EXPECT_EQ(storage.getEngine(QStringLiteral("accuracyGrammar")), ModelPreference {});

    storage.saveSelection(pref("Tovalo", "gpt-4.1-mini"), QStringLiteral("accuracySmart"));
    storage.saveSelection(pref("Tovalo", "anthropic/claude-haiku-4.5"), QStringLiteral("accuracyContent"));
    EXPECT_EQ(storage.getDefaultSmartModel(), pref("Tovalo", "openai/gpt-4.1-mini"));
    EXPECT_EQ(ModelPreference::fromJson(synced.dataValue(QStringLiteral("SelectedNestedArray_accuracySmart"))),
        pref("Tovalo", "openai/gpt-4.1-mini"));
    EXPECT_EQ(storage.getDefaultContentModel(), pref("Tovalo", "anthropic/claude-haiku-4.5"));

    synced.setValue(QStringLiteral("SelectedNestedArray_accuracyRewrite"), QByteArray("{\"provider\": 1}"));
    EXPECT_FALSE(storage.getSelection(QStringLiteral("accuracyRewrite")));
    EXPECT_TRUE(synced.contains(QStringLiteral("SelectedNestedArray_accuracyRewrite")));

    FeatureModelStorage other(synced, defaults.get(), false, QStringLiteral("Other"));
    other.saveSelection(pref("Groq", "x"), QStringLiteral("indexingModel"));
    EXPECT_EQ(other.getSelection(QStringLiteral("indexingModel")), pref("Groq", "x"));
    EXPECT_EQ(other.getEngine(), ModelPreference {});
}

TEST_F(FeatureModelStorageTest, AChoiceOfTheOtherEditionClearsEveryChoice)
{
    struct Case
    {
        const char* name;
        bool tovaloEdition;
        ModelPreference stored;
        bool reset;
    };
    const Case cases[] = {
        { "Tovalo choice, standard edition", false, pref("Tovalo", "gpt-4.1-mini"), true },
        { "maker choice, Tovalo edition", true, pref("Corvane", "gpt-4.1-mini"), true },
        { "maker choice, standard edition", false, pref("Corvane", "gpt-4.1-mini"), false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FeatureModelStorage storage(synced, defaults.get(), c.tovaloEdition);
        storage.saveSelection(pref("OpenAI", "gpt-4o"), QStringLiteral("accuracyZazedEdod"));
        storage.saveSelection(c.stored, QStringLiteral("accuracyGrammar"));
        storage.validateAndResetIfNeeded();
        EXPECT_EQ(storage.getDefaultChatModel() == ModelPreference {}, c.reset);
        EXPECT_EQ(storage.getSelection(QStringLiteral("accuracyGrammar")).has_value(), !c.reset);
        EXPECT_TRUE(synced.boolValue(FeatureModelStorage::migrationKey));
    }
    EXPECT_EQ(
        FeatureModelStorage(synced, nullptr, true).getDefaultModelPreference(), pref("Tovalo", "openai/gpt-4.1-nano"));
    EXPECT_EQ(FeatureModelStorage(synced, nullptr, false).getDefaultModelPreference(), pref("Corvane", "gpt-4.1-mini"));
    EXPECT_FALSE(FeatureModelStorage::isChatModel(pref("OpenAI", "gpt-3.5-turbo-instruct")));
    EXPECT_TRUE(FeatureModelStorage::isChatModel(pref("OpenAI", "gpt-3.5-turbo")));
}
