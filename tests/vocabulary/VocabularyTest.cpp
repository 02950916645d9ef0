/*
 * Pins the exact raw texts of providers, engines and settings keys, and the lookups that lead from
 * a text to its enum value and back. Hand-written tables cover spellings that must match or miss,
 * while loops over allCases and table() carry the round trip to each listed entry. The tests share
 * no state, so they can run in any order.
 */
#include "vocabulary/AIProviderEnum.h"
#include "vocabulary/UserDefaultsKey.h"

#include <gtest/gtest.h>

#include <set>

using namespace corvane;

namespace {

TEST(ProviderVocabulary, FromRawMatchesRawValuesExactly)
{
    struct Case
    {
        const char* raw;
        // nullopt means the text must be rejected, not mapped to a default. Case and spaces count:
        // "VoyageAI" is found, "Voyage AI" is not.
        std::optional<AIProviderEnum> expected;
    };
    const Case cases[] = {
        { "deepseek", AIProviderEnum::deepseek },
        { "DeepSeek", std::nullopt },
        { "VoyageAI", AIProviderEnum::VoyageAI },
        { "Voyage AI", std::nullopt },
        { "Offline AI", AIProviderEnum::offlineAI },
        { "Ollama", std::nullopt },
        { "Custom AI", AIProviderEnum::lmStudio },
        { "OpenAI Azure", AIProviderEnum::openAIAzure },
        { "openai", std::nullopt },
        { "", std::nullopt },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.raw);
        EXPECT_EQ(aiProvider::fromRaw(QString::fromUtf8(c.raw)), c.expected);
    }
    // The round trip also fails if two providers share a raw text, because fromRaw can return only
    // one of them.
    for (AIProviderEnum provider : aiProvider::allCases) {
        EXPECT_EQ(aiProvider::fromRaw(aiProvider::rawValue(provider)), provider);
    }
    EXPECT_EQ(aiProvider::allCases.front(), AIProviderEnum::tovalo);
    EXPECT_EQ(aiProvider::allCases.back(), AIProviderEnum::offlineAI);
}

TEST(ProviderVocabulary, ExactlyTheThreeLocalServicesAreNotCloud)
{
    // A set makes the comparison independent of the order of allCases; a further provider reported
    // as non-cloud fails the test.
    std::set<AIProviderEnum> local;
    for (AIProviderEnum provider : aiProvider::allCases) {
        if (!aiProvider::isCloudProvider(provider)) {
            local.insert(provider);
        }
    }
    EXPECT_EQ(
        local, (std::set { AIProviderEnum::corvaneOffline, AIProviderEnum::lmStudio, AIProviderEnum::offlineAI }));
}

TEST(ProviderVocabulary, KeySettingsNameExistingSettingsKeys)
{
    for (AIProviderEnum provider : aiProvider::allCases) {
        SCOPED_TRACE(aiProvider::rawValue(provider).toStdString());
        EXPECT_TRUE(userDefaultsKey::fromRaw(aiProvider::userDefaultsKey(provider)));
    }
    EXPECT_EQ(aiProvider::title(AIProviderEnum::offlineAI), QStringLiteral("Ollama"));
    EXPECT_TRUE(aiProvider::helpUrl(AIProviderEnum::corvane).isEmpty());
    EXPECT_EQ(aiProvider::placeholder(AIProviderEnum::grok), QStringLiteral("Enter API Key"));
}

TEST(AiEngineVocabulary, ProviderMappingIsCaseSensitive)
{
    struct Case
    {
        const char* raw;
        AIProviderEnum expected;
    };
    // Unlike aiProvider::fromRaw, this lookup gives a provider even for a text it does not match:
    // "" and the lower-case "corvane ai" both end at openAI.
    const Case cases[] = {
        { "", AIProviderEnum::openAI },
        { "corvane ai", AIProviderEnum::openAI },
        { "Corvane AI", AIProviderEnum::corvane },
        { "Tovalo AI", AIProviderEnum::tovalo },
        { "OpenAI", AIProviderEnum::openAI },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.raw);
        EXPECT_EQ(aiEngine::getAIProvider(QString::fromUtf8(c.raw)), c.expected);
    }
    EXPECT_EQ(aiEngine::getDefault(true), AiEngine::tovaloAI);
    EXPECT_EQ(aiEngine::getDefault(false), AiEngine::corvaneAI);
    EXPECT_EQ(aiEngineKeys::userDefaultsKey(AiEngineKeys::lmstudio), QStringLiteral("lmStudioKey"));
    EXPECT_EQ(aiEngineKeys::fromRaw(u"Claude AI"), AiEngineKeys::claude);
}

TEST(SettingsKeys, RawValuesDifferFromNamesForNineKeysAndAreUnique)
{
    std::set<QString> raws;
    QStringList renamed;
    for (const UserDefaultsKeyInfo& row : userDefaultsKey::table()) {
        const QString raw = QString::fromUtf16(row.raw);
        // insert().second is false when the raw text was already in the set, so a duplicate is
        // reported with its text.
        EXPECT_TRUE(raws.insert(raw).second) << raw.toStdString();
        EXPECT_EQ(userDefaultsKey::fromRaw(raw), row.key);
        if (raw != QString::fromUtf16(row.name)) {
            renamed << QString::fromUtf16(row.name);
        }
    }
    // Comparing string lists depends on order, so these names must stand in the order of their
    // rows in table().
    EXPECT_EQ(renamed,
        (QStringList { u"deepSeek"_qs, u"perplexity"_qs, u"lmStudio"_qs, u"voyage"_qs, u"diffViewerIcon"_qs,
            u"zazedEdodDefaultModel"_qs, u"colorCode"_qs, u"selectedAudioLanguage"_qs, u"smartSearchRanking"_qs }));
    // Only the raw text finds a key whose name differs from it; the name alone gives nullopt.
    EXPECT_EQ(userDefaultsKey::fromRaw(u"smartSearchRanking"), std::nullopt);
    EXPECT_EQ(userDefaultsKey::fromRaw(u"smartSearchRankingEnabled"), UserDefaultsKey::smartSearchRanking);
    EXPECT_EQ(userDefaultsKey::info(UserDefaultsKey::privacyTrackingAllowed).absentValue, QVariant(true));
    EXPECT_EQ(generalPreferncesText::defaultString(GeneralPreferncesText::canStayInDocker), u"canStayInDocker"_qs);
}

} // namespace
