/*
 * Checks which of a provider's models the user sees, and how the ticked and unticked lists are
 * kept in the ai_models table. Saves go through VisibleModelStore, which holds one row per
 * provider. sources() then joins the stored unticked list with the models offered at that moment,
 * and modelLists works out the visible ones. Tests change groqModels to play a provider whose list
 * changes, and use writeRaw for column text that is not a proper list.
 */
#include "PrefsTestSupport.h"

#include "foundation/Sqlite.h"

namespace corvane::test {
namespace {

const QString groq = QStringLiteral("Groq");

class VisibleModelsTest : public PrefsFixture
{
protected:
    /// The lists the provider offers now, with the store's unticked models.
    ModelListSources sources() const
    {
        ModelListSources sources;
        // The closure keeps its own copy, so a later change to groqModels needs a new call to
        // sources() to be seen.
        const QStringList offered = groqModels;
        sources.availableChatModels = [offered](AIProviderEnum kind) {
            return kind == AIProviderEnum::groq ? offered : QStringList();
        };
        // Members are const inside this const method, but the closure calls through a non-const
        // pointer. That pointer is not owned: the returned sources are usable only while the
        // fixture lives.
        VisibleModelStore* visible = const_cast<VisibleModelStore*>(&visibleModels);
        sources.unselectedModels = [visible](const QString& provider) {
            return visible->unselectedModels(provider);
        };
        return sources;
    }
    // The two helpers reach the rule by different functions, and the tests expect the same list
    // from both.
    QStringList visibleGroq() const { return modelLists::getSavedModelsFor(sources(), groq); }
    QStringList pickerGroq() const { return modelLists::getAllSaveModels(sources(), ModelType::allModel).at(groq); }

    // Writes the column texts directly, past the store's own saving, so that a test can plant
    // contents of any shape. It returns void because ASSERT needs that; a failed ASSERT ends this
    // helper, not the test that called it.
    void writeRaw(const QString& selected, const QString& unselected)
    {
        auto db = stacks.prompts().openConnection();
        ASSERT_TRUE(db);
        auto statement = db.value().prepare(QStringLiteral(
            "INSERT OR REPLACE INTO ai_models (provider, selected_models, unselected_models) VALUES (?, ?, ?)"));
        ASSERT_TRUE(statement);
        // SQLite numbers its parameters from 1, in the order of the question marks.
        statement.value().bind(1, groq).bind(2, selected).bind(3, unselected);
        ASSERT_TRUE(statement.value().run());
    }

    // What the provider offers now. sources() reads it afresh at each call.
    QStringList groqModels { QStringLiteral("llama-70b"), QStringLiteral("mixtral"), QStringLiteral("gemma") };
};

// The rule: the provider's current list less what was left unticked; later additions show by themselves.
TEST_F(VisibleModelsTest, VisibilityFollowsTheUntickedModelsAlone)
{
    struct Case
    {
        const char* name;
        // The ticked list, then the unticked one. Without a value the case saves nothing, so the
        // provider has no row.
        std::optional<std::pair<QStringList, QStringList>> saved;
        QStringList offeredLater;
        QStringList expected;
    };
    const QString a = QStringLiteral("llama-70b"), b = QStringLiteral("mixtral"), c = QStringLiteral("gemma"),
                  added = QStringLiteral("qwen");
    // Expected lists follow from the offered list less the unticked one. With all three unticked
    // and "qwen" offered later, only "qwen" remains. With the ticks saved as gemma, llama-70b the
    // result is still llama-70b, gemma, because the order comes from the provider.
    const std::vector<Case> cases {
        { "never saved shows everything", std::nullopt, { a, b, c }, { a, b, c } },
        { "all ticked shows everything and later models", std::pair { QStringList { a, b, c }, QStringList() },
            { a, b, c, added }, { a, b, c, added } },
        { "none ticked hides the list but not later models", std::pair { QStringList(), QStringList { a, b, c } },
            { a, b, c, added }, { added } },
        { "one unticked keeps the list's order", std::pair { QStringList { c, a }, QStringList { b } }, { a, b, c },
            { a, c } },
        { "an unticked model the list dropped has no effect", std::pair { QStringList { a }, QStringList { b } },
            { a, c }, { a, c } },
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // An empty map clears the table, so a row saved by the previous case cannot affect this
        // one.
        ASSERT_TRUE(visibleModels.initializeAiModels({}));
        if (row.saved) {
            ASSERT_TRUE(visibleModels.updateArrayOfAiproviderSaved(groq, row.saved->first, row.saved->second));
        }
        groqModels = row.offeredLater;
        EXPECT_EQ(visibleGroq(), row.expected);
        EXPECT_EQ(pickerGroq(), row.expected);
    }
}

TEST_F(VisibleModelsTest, SavingTwiceKeepsOneRowAndAFreshStoreReadsItBack)
{
    ASSERT_TRUE(visibleModels.updateArrayOfAiproviderSaved(groq, { QStringLiteral("gemma") }, {}));
    // The second save replaces both lists of the row instead of adding to them: "gemma" moves from
    // ticked to unticked.
    ASSERT_TRUE(visibleModels.updateArrayOfAiproviderSaved(
        groq, { QStringLiteral("mixtral") }, { QStringLiteral("llama-70b"), QStringLiteral("gemma") }));
    auto db = stacks.prompts().openConnection();
    ASSERT_TRUE(db);
    auto count = db.value().prepare(QStringLiteral("SELECT COUNT(*) FROM ai_models"));
    ASSERT_TRUE(count);
    // A failed step counts as no row, so the count is read only after a row has arrived.
    ASSERT_TRUE(count.value().step().valueOr(false));
    EXPECT_EQ(count.value().int64(0), 1);

    // Another object over the same file (the next launch) sees what was saved.
    VisibleModelStore reopened(stacks);
    EXPECT_EQ(reopened.fetchSelectedModels(groq), QStringList { QStringLiteral("mixtral") });
    EXPECT_EQ(reopened.unselectedModels(groq), (QStringList { QStringLiteral("llama-70b"), QStringLiteral("gemma") }));
    // No value means the provider was never saved, which differs from an empty list, meaning
    // nothing is hidden. The ticked list has no such distinction and is just empty.
    EXPECT_EQ(reopened.unselectedModels(QStringLiteral("Claude")), std::nullopt);
    EXPECT_TRUE(reopened.fetchSelectedModels(QStringLiteral("Claude")).isEmpty());
}

TEST_F(VisibleModelsTest, ListsThatAreNotArraysOfTextsTickAndHideNothing)
{
    // One element that is not text spoils the whole list: "mixtral" is not ticked and "gemma" is
    // not hidden.
    writeRaw(QStringLiteral(R"(["mixtral", 3])"), QStringLiteral(R"(["gemma", null])"));
    VisibleModelStore reread(stacks);
    EXPECT_TRUE(reread.fetchSelectedModels(groq).isEmpty());
    // The row exists, so the answer is an empty list and not a missing value.
    EXPECT_EQ(reread.unselectedModels(groq), QStringList());
    // Text that is not JSON, and JSON that is not an array, are treated alike: the full offered
    // list stays visible.
    writeRaw(QStringLiteral("not json"), QStringLiteral(R"({"a": 1})"));
    EXPECT_EQ(visibleGroq(), groqModels);
}

TEST_F(VisibleModelsTest, InitializingReplacesTheWholeTable)
{
    const QString claude = QStringLiteral("Claude");
    ASSERT_TRUE(
        visibleModels.updateArrayOfAiproviderSaved(groq, { QStringLiteral("gemma") }, { QStringLiteral("mixtral") }));
    ASSERT_TRUE(visibleModels.updateArrayOfAiproviderSaved(claude, { QStringLiteral("haiku") }, {}));

    // Groq is in both the table and the map, Gemini only in the map, and Claude only in the table,
    // so this one call covers keeping, adding and dropping a row.
    ASSERT_TRUE(visibleModels.initializeAiModels(
        { { groq, { QStringLiteral("llama-70b") } }, { QStringLiteral("Gemini"), { QStringLiteral("flash") } } }));
    // A named provider gets the new ticks and keeps its unticked list; a new one hides nothing; the
    // unnamed one is gone.
    EXPECT_EQ(visibleModels.fetchSelectedModels(groq), QStringList { QStringLiteral("llama-70b") });
    EXPECT_EQ(visibleModels.unselectedModels(groq), QStringList { QStringLiteral("mixtral") });
    EXPECT_EQ(visibleModels.unselectedModels(QStringLiteral("Gemini")), QStringList());
    EXPECT_EQ(visibleModels.unselectedModels(claude), std::nullopt);

    ASSERT_TRUE(visibleModels.initializeAiModels({}));
    EXPECT_EQ(visibleModels.unselectedModels(groq), std::nullopt);
}

// The preferences' model lists apply the rule with the same store.
TEST_F(VisibleModelsTest, ThePreferencesReadAndWriteThroughTheStore)
{
    auto vm = makeVM();
    // Written and read through the view model alone, including the sources it hands to the model
    // lists.
    vm->updateArrayOfAiproviderSaved(groq, { QStringLiteral("gemma") }, { QStringLiteral("mixtral") });
    EXPECT_EQ(vm->fetchSelectedModels(groq), QStringList { QStringLiteral("gemma") });
    EXPECT_EQ(vm->modelSources().unselectedModels(groq), QStringList { QStringLiteral("mixtral") });
}

} // namespace
} // namespace corvane::test
