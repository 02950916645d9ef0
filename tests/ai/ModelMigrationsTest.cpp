/*
 * Checks how stored model choices are carried forward: the launch migrations, the move away from
 * mini models, the seeding of empty features and the one-time conversion of old accuracy labels.
 * The fixture holds the feature choices, the defaults with the "already done" flags, and the
 * brains, and stores() bundles them for the modelMigrations functions. A typical test saves old
 * choices, runs a migration, reads the choices back, then runs it again to show that the flag
 * stops a second pass. LegacyModelTables is tested by itself, since it needs just a set of
 * defaults and the edition.
 */
#include "ai/completions/OpenAIWrapper.h"
#include "ai/factory/FeatureModelStorage.h"
#include "foundation/SyncedKeyValueStore.h"
#include "foundation/UserDefaults.h"
#include "store/Entities.h"
#include "store/StoreContext.h"
#include "store/StoreTestSupport.h"

#include <gtest/gtest.h>

using namespace corvane;

namespace {

ModelPreference choice(const char* provider, const char* model)
{
    return ModelPreference { QString::fromUtf8(provider), QString::fromUtf8(model) };
}

} // namespace

// Base for the migration tests. Each test gets its own temporary defaults, so flags set by one
// test can't make a migration skip its work in another.
class ModelMigrationsTest : public storetest::MainStoreFixture
{
protected:
    modelMigrations::Stores stores(bool tovalo = false)
    {
        // These are pointers into the fixture, so the returned value must not outlive the test.
        // Bundles made by repeated calls share the same storage and flags.
        return { &storage, defaults.get(), &openMain().viewContext(), tovalo };
    }

    std::unique_ptr<UserDefaults> defaults = UserDefaults::createTemporary();
    SyncedKeyValueStore synced { folder() + QStringLiteral("/synced.json") };
    // Must stay declared after synced: members are built in declaration order, and storage is
    // constructed from synced.
    FeatureModelStorage storage { synced, nullptr, false };
};

TEST_F(ModelMigrationsTest, LaunchMigrationsRewriteRetiredIdsOnce)
{
    // The choices cover rules of different kinds. "gemini-1.5-pro" is replaced even though it is
    // stored under Claude, so that rule goes by model id, while "gpt-4o" is replaced under Corvane
    // and left alone under OpenAI.
    storage.saveSelection(choice("Claude", "gemini-1.5-pro"), QStringLiteral("accuracyRewrite"));
    storage.saveSelection(choice("Corvane", "gpt-4o"), QStringLiteral("accuracyZazedEdod"));
    storage.saveSelection(choice("OpenAI", "gpt-4o"), QStringLiteral("accuracySuperCommand"));
    storage.saveSelection(choice("OpenAI", "gpt-5.3"), QStringLiteral("accuracyGrammar"));
    storage.saveSelection(choice("Corvane", "text-embedding-3-small"), QStringLiteral("indexingModel"));
    modelMigrations::Stores s = stores();
    // The two brains differ in provider but share the model "gpt-4o", so they show that the
    // provider decides here as well.
    BrainItemNew kept;
    kept.name = QStringLiteral("Kept");
    kept.defaultChatProvider = QStringLiteral("OpenAI");
    kept.defaultChatModel = QStringLiteral("gpt-4o");
    BrainItemNew moved;
    moved.name = QStringLiteral("Moved");
    moved.defaultChatProvider = QStringLiteral("Corvane");
    moved.defaultChatModel = QStringLiteral("gpt-4o");
    s.brains->insert(kept);
    s.brains->insert(moved);
    ASSERT_TRUE(s.brains->save());

    // Saving the brains has to come before this call, because the migration rewrites what is in
    // the store at that moment and then sets its flag.
    modelMigrations::runAtLaunch(s);
    EXPECT_EQ(storage.getSelection(QStringLiteral("accuracyRewrite")), choice("Claude", "gemini-2.5-pro"));
    EXPECT_EQ(
        storage.getSelection(QStringLiteral("accuracyZazedEdod")), choice("Corvane", "anthropic/claude-haiku-4.5"));
    EXPECT_EQ(storage.getSelection(QStringLiteral("accuracySuperCommand")), choice("OpenAI", "gpt-4o"));
    EXPECT_EQ(storage.getSelection(QStringLiteral("accuracyGrammar")), choice("OpenAI", "gpt-5.3-chat"));
    EXPECT_EQ(storage.getSelection(QStringLiteral("indexingModel")), choice("Corvane", "advanced-context-3"));
    const QList<BrainItemNew> brains = s.brains->fetch<BrainItemNew>().value();
    // Brains are told apart by name, so the check does not depend on the order in which they are
    // fetched.
    for (const BrainItemNew& brain : brains) {
        SCOPED_TRACE(brain.name->toStdString());
        EXPECT_EQ(brain.defaultChatModel,
            brain.name == u"Moved" ? QStringLiteral("anthropic/claude-haiku-4.5") : QStringLiteral("gpt-4o"));
    }
    for (const char* flag : { "EmbeddingAdvancedContext3Migration", "GeminiDeprecatedModelsMigration2",
             "GPT53ToGPT53ChatMigration1", "DeprecatedCorvaneModelsMigrationApr2026" }) {
        EXPECT_TRUE(defaults->boolValue(QString::fromUtf8(flag))) << flag;
    }

    // Without the brains the migration that covers them stays due.
    auto noBrains = UserDefaults::createTemporary();
    // A null brains pointer makes the migration return false and leave its flag unset, so a later
    // launch with the brains can still do the work. Setting the flag here would leave old models
    // in the brains for good.
    EXPECT_FALSE(modelMigrations::migrateDeprecatedCorvaneModelsApr2026({ &storage, noBrains.get(), nullptr, false }));
    EXPECT_FALSE(noBrains->boolValue(QStringLiteral("DeprecatedCorvaneModelsMigrationApr2026")));

    // Flags set: a choice saved afterwards is left as it is.
    storage.saveSelection(choice("Gemini", "gemini-pro"), QStringLiteral("accuracyRewrite"));
    // The same defaults are used again, so the flags from the first run are in force. "gemini-pro"
    // stays, which shows that a second launch does not touch newer choices.
    modelMigrations::runAtLaunch(s);
    EXPECT_EQ(storage.getSelection(QStringLiteral("accuracyRewrite")), choice("Gemini", "gemini-pro"));
}

TEST_F(ModelMigrationsTest, MiniModelsMoveByEditionAndSeedsFillOnlyEmptyFeatures)
{
    // One retired id is stored for three features because the outcome depends on the feature: two
    // get different replacements, and the indexing choice is left out of the migration.
    storage.saveSelection(choice("OpenAI", "gpt-4o-mini"), QStringLiteral("accuracyZazedEdod"));
    storage.saveSelection(choice("OpenAI", "gpt-4o-mini"), QStringLiteral("accuracyRewrite"));
    storage.saveSelection(choice("OpenAI", "gpt-4o-mini"), QStringLiteral("indexingModel"));
    EXPECT_TRUE(modelMigrations::migrateGPT4oMiniToGPT41Mini(stores()));
    EXPECT_EQ(
        storage.getSelection(QStringLiteral("accuracyZazedEdod")), choice("OpenAI", "anthropic/claude-haiku-4.5"));
    EXPECT_EQ(storage.getSelection(QStringLiteral("accuracyRewrite")), choice("OpenAI", "gpt-4.1-mini"));
    EXPECT_EQ(storage.getSelection(QStringLiteral("indexingModel")), choice("OpenAI", "gpt-4o-mini"));
    // stores() makes a new bundle, but the flag lives in the shared defaults, so the second call
    // reports that nothing was done.
    EXPECT_FALSE(modelMigrations::migrateGPT4oMiniToGPT41Mini(stores()));

    // Seeding writes just to features without a choice. Grammar has none and gets the default,
    // while the rewrite choice migrated above survives.
    modelMigrations::initializeModels(stores());
    EXPECT_EQ(storage.getSelection(QStringLiteral("accuracyGrammar")), choice("Corvane", "anthropic/claude-haiku-4.5"));
    EXPECT_EQ(storage.getSelection(QStringLiteral("accuracyRewrite")), choice("OpenAI", "gpt-4.1-mini"));
    // Indexing still holds "gpt-4o-mini" at this point, so its seed can only be seen once the
    // selections are cleared.
    storage.removeAllSelections();
    modelMigrations::initializeModels(stores());
    EXPECT_EQ(storage.getSelection(QStringLiteral("indexingModel")), choice("Corvane", "advanced-context-3"));
}

TEST(LegacyModelTables, LabelsValuesAndTokens)
{
    auto defaults = UserDefaults::createTemporary();
    const LegacyModelTables standard(false);
    // Nothing is stored yet, so the label is the feature's own default. That default differs by
    // feature, as the snippet check below shows.
    EXPECT_EQ(
        standard.accuracyLabel(*defaults, QStringLiteral("accuracyRewrite")), QStringLiteral("GPT-3.5 Turbo Instruct"));
    EXPECT_EQ(
        standard.accuracyValue(*defaults, QStringLiteral("accuracyRewrite")), QStringLiteral("gpt-3.5-turbo-instruct"));
    EXPECT_EQ(standard.accuracyLabel(*defaults, QStringLiteral("accuracySnippet")), QStringLiteral("GPT-3.5 Turbo"));
    // The standard table has no "GPT-4", so a stored label it doesn't know falls back to the
    // feature's default value instead of failing.
    defaults->setValue(QStringLiteral("accuracyRewrite"), QStringLiteral("GPT-4"));
    EXPECT_EQ(
        standard.accuracyValue(*defaults, QStringLiteral("accuracyRewrite")), QStringLiteral("gpt-3.5-turbo-instruct"));
    EXPECT_EQ(standard.accuracyZazedEdodValue(*defaults), QStringLiteral("gpt-3.5-turbo"));
    // This label is known to the table, yet the standard edition still answers "gpt-3.5-turbo" for
    // this feature. The Tovalo table further down reads the same stored label as
    // "gpt-3.5-turbo-instruct".
    defaults->setValue(QStringLiteral("accuracyZazedEdod"), QStringLiteral("GPT-3.5 Turbo Instruct"));
    EXPECT_EQ(standard.accuracyZazedEdodValue(*defaults), QStringLiteral("gpt-3.5-turbo"));
    EXPECT_EQ(standard.giveMaxTokens(QStringLiteral("gpt-4-32k")), 32768);
    // An unknown model id gets 4096 tokens, not zero or an error.
    EXPECT_EQ(standard.giveMaxTokens(QStringLiteral("unknown")), 4096);

    LegacyModelTables tovalo(true);
    EXPECT_EQ(tovalo.accuracyZazedEdodValue(*defaults), QStringLiteral("gpt-3.5-turbo-instruct"));
    // Adds GPT-4 to the Tovalo table, with "gpt-4-turbo-preview" as its value and a limit of 16000
    // tokens for "gpt-4". On a standard table the same call changes nothing, as the last check
    // shows.
    tovalo.updateTovaloGPT4();
    EXPECT_TRUE(tovalo.hasGPT4());
    EXPECT_EQ(tovalo.giveValue(QStringLiteral("GPT-4")), QStringLiteral("gpt-4-turbo-preview"));
    EXPECT_EQ(tovalo.giveMaxTokens(QStringLiteral("gpt-4")), 16000);
    // Resets the table to its two original entries, which undoes the GPT-4 addition.
    tovalo.setOriginalModels();
    EXPECT_EQ(tovalo.accuracies().size(), 2);

    LegacyModelTables unchanged(false);
    unchanged.updateTovaloGPT4();
    EXPECT_FALSE(unchanged.hasGPT4());
}

// The old settings hold one engine for the whole app and a label per feature. The conversion joins
// them into a provider and model for each feature, so the same "GPT-4" label gives a different
// model depending on engine and edition.
TEST_F(ModelMigrationsTest, LegacyAccuracyLabelsBecomeChoicesOfTheLegacyEngine)
{
    struct Case
    {
        const char* name;
        const char* engine; // empty: nothing stored
        bool tovalo;
        const char* provider; // empty: nothing written
        const char* gpt4Model;
    };
    const Case cases[] = {
        { "maker engine by default", "", false, "Corvane", "gpt-3.5-turbo" },
        { "OpenAI engine", "OpenAI", false, "OpenAI", "gpt-4" },
        { "Tovalo engine in its edition", "Tovalo AI", true, "Tovalo", "gpt-4-turbo-preview" },
        { "maker engine in the Tovalo edition reads as OpenAI", "Corvane AI", true, "OpenAI", "gpt-4" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Storage is shared by all cases, so it is emptied first; the defaults are created anew
        // because the done flag would block the next case.
        storage.removeAllSelections();
        auto legacy = UserDefaults::createTemporary();
        // For an empty engine the key is not written at all, which tests the missing setting and
        // not an empty string.
        if (qstrlen(c.engine) > 0) {
            legacy->setValue(QStringLiteral("aiEngine"), QString::fromUtf8(c.engine));
        }
        legacy->setValue(QStringLiteral("accuracyRewrite"), QStringLiteral("GPT-4"));
        legacy->setValue(QStringLiteral("accuracyGrammar"), QStringLiteral("GPT-3.5 Turbo Instruct"));
        // A number is not a label. The entry is skipped without stopping the others, so no choice
        // is expected for it below.
        legacy->setValue(QStringLiteral("accuracyContent"), 3);
        // No brains are passed, and the conversion still completes and sets its flag: it works on
        // feature choices alone.
        const modelMigrations::Stores s { &storage, legacy.get(), nullptr, c.tovalo };
        EXPECT_TRUE(modelMigrations::LLMUpdateOnetime(s));
        // Tovalo choices read back with their vendor prefix.
        const auto expected = [&c](const char* model) {
            ModelPreference p = choice(c.provider, model);
            if (p.provider == u"Tovalo") {
                p.model.prepend(QStringLiteral("openai/"));
            }
            return p;
        };
        EXPECT_EQ(storage.getSelection(QStringLiteral("accuracyRewrite")), expected(c.gpt4Model));
        EXPECT_EQ(storage.getSelection(QStringLiteral("accuracyGrammar")), expected("gpt-3.5-turbo-instruct"));
        EXPECT_FALSE(storage.getSelection(QStringLiteral("accuracyContent")));
        EXPECT_TRUE(legacy->boolValue(QStringLiteral("LLMUpdate3")));
        // The old labels are still in the defaults, so if the flag were ignored the second run
        // would write the choices again. Clearing them first makes that visible.
        storage.removeAllSelections();
        EXPECT_FALSE(modelMigrations::LLMUpdateOnetime(s));
        EXPECT_FALSE(storage.getSelection(QStringLiteral("accuracyRewrite")));
    }
}
