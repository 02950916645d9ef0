// The prompt library's state over a real prompt store and library files of the test's own.
#include "chat/prompts/PromptLibraryViewModel.h"

#include "store/ObjectStore.h"
#include "store/StoreSchemas.h"

#include <QFile>
#include <QTemporaryDir>

#include "testing/TextLists.h"

#include <gtest/gtest.h>

namespace corvane::chat {
namespace {

using namespace Qt::StringLiterals;

QStringList acts(const QList<PromptLibraryModel>& prompts)
{
    QStringList out;
    for (const PromptLibraryModel& prompt : prompts) {
        out << prompt.act;
    }
    return out;
}

class PromptLibraryTest : public ::testing::Test
{
protected:
    PromptLibraryTest()
        : store(promptStoreDefinition(), promptStoreProfile(), dir.filePath(QStringLiteral("stores")))
    {
        writeLibrary(R"([
            {"act": "Tagline", "prompt": "Write a tagline", "category": "Marketing"},
            {"act": "Pitch", "prompt": "Pitch the product", "category": "sales"},
            {"act": "Upsell", "prompt": "Offer the bigger plan", "category": "Sales Ops"},
            {"act": "Reply", "prompt": "Answer the customer kindly", "category": "Customer Service",
             "promptID": "6f1c2a7e-0a4b-4d55-9d61-3b7a4c2e9f10"},
            {"act": "Plan", "prompt": "Plan the week", "category": "Productivity"}
        ])");
    }

    void writeLibrary(const QByteArray& json)
    {
        QFile file(library);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(json);
    }

    /// Makes every later change of the prompt table fail inside the store.
    void refuse(const QString& operation)
    {
        Result<sqlite::Database> db = store.openConnection();
        ASSERT_TRUE(db.ok());
        ASSERT_TRUE(db->exec(QStringLiteral("CREATE TRIGGER refuse_%1 BEFORE %1 ON \"CustomPrompt\" BEGIN "
                                            "SELECT RAISE(ABORT, 'refused'); END;")
                                 .arg(operation))
                        .ok());
    }

    QTemporaryDir dir;
    QString library = dir.filePath(QStringLiteral("PromptLibrary.json"));
    ObjectStore store;
};

TEST_F(PromptLibraryTest, AFreshLibraryListsBuiltInThenUserPromptsAndSelectsTheFirst)
{
    ASSERT_TRUE(saveUserPrompt(store, QStringLiteral("My own words")).ok());
    PromptLibraryViewModel model(store, allPromptsCategory, library);
    EXPECT_EQ(model.selectedCategory(), u"All");
    EXPECT_EQ(model.categoriesList(),
        (corvane::test::texts({ "All", "My Prompts", "Marketing", "Sales", "Customer Service", "Productivity" })));
    EXPECT_EQ(
        acts(model.promptData.get()), (corvane::test::texts({ "Tagline", "Pitch", "Upsell", "Reply", "Plan", "" })));
    EXPECT_EQ(model.promptData.get().last().category, u"My Prompts");
    ASSERT_TRUE(model.selectedPrompt.get().has_value());
    EXPECT_EQ(model.selectedActText.get(), u"Tagline");
    EXPECT_EQ(model.selectedPromptText.get(), u"Write a tagline");
    EXPECT_TRUE(model.canChangeIndex.get());
    // A built-in identifier is kept; one without gets a fresh one at every load.
    EXPECT_EQ(model.promptData.get()[3].promptID, QUuid(QStringLiteral("6f1c2a7e-0a4b-4d55-9d61-3b7a4c2e9f10")));
    const std::optional<QUuid> first = model.promptData.get()[0].promptID;
    model.loadPromptData();
    EXPECT_NE(model.promptData.get()[0].promptID, first);
}

TEST_F(PromptLibraryTest, FiltersByCategoryAndSearch)
{
    struct Case
    {
        const char* name;
        QString category;
        QString search;
        QStringList expected;
    };
    const QList<Case> cases {
        { "the same category in other letters passes, a longer name does not", u"Sales"_s, {},
            corvane::test::texts({ "Pitch" }) },
        { "during a search a longer category name passes too", u"Sales"_s, u"e"_s,
            corvane::test::texts({ "Pitch", "Upsell" }) },
        { "search looks at the title, then the text, ignoring case", u"All"_s, u"KIND"_s,
            corvane::test::texts({ "Reply" }) },
        { "a single space is searched as it is", u"All"_s, u" "_s,
            corvane::test::texts({ "Tagline", "Pitch", "Upsell", "Reply", "Plan" }) },
        { "All filters nothing", u"All"_s, {},
            corvane::test::texts({ "Tagline", "Pitch", "Upsell", "Reply", "Plan" }) },
        { "an empty category filters nothing", {}, {},
            corvane::test::texts({ "Tagline", "Pitch", "Upsell", "Reply", "Plan" }) },
    };
    PromptLibraryViewModel model(store, allPromptsCategory, library);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        model.setSelectedCategory(c.category);
        model.filterPromptData(c.search);
        EXPECT_EQ(acts(model.promptData.get()), c.expected);
        EXPECT_EQ(model.selectedActText.get(), c.expected.first());
    }

    model.setSelectedCategory(allPromptsCategory);
    model.filterPromptData(QStringLiteral("nothing like this"));
    EXPECT_TRUE(model.promptData.get().isEmpty());
    EXPECT_FALSE(model.selectedPrompt.get().has_value());
    EXPECT_TRUE(model.selectedActText.get().isEmpty());
    EXPECT_TRUE(model.selectedPromptText.get().isEmpty());
}

TEST_F(PromptLibraryTest, CategoryStepsWrapAroundAndClearTheSearch)
{
    struct Case
    {
        QString from;
        bool onLeft;
        QString to;
    };
    const QList<Case> cases {
        { u"All"_s, true, u"Productivity"_s },
        { u"Productivity"_s, false, u"All"_s },
        { u"Marketing"_s, true, u"My Prompts"_s },
        { u"Marketing"_s, false, u"Sales"_s },
        { u"No such category"_s, false, u"My Prompts"_s },
    };
    PromptLibraryViewModel model(store, allPromptsCategory, library);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from.toStdString() + (c.onLeft ? " left" : " right"));
        model.setSelectedCategory(c.from);
        model.searchText.set(QStringLiteral("tag"));
        model.selectCategory(c.onLeft);
        EXPECT_EQ(model.selectedCategory(), c.to);
        EXPECT_TRUE(model.searchText.get().isEmpty());
    }
    model.setSelectedCategory(QStringLiteral("Marketing"));
    model.selectCategory(false);
    EXPECT_EQ(model.selectedActText.get(), u"Pitch") << "the first prompt of the new category is selected";
}

TEST_F(PromptLibraryTest, UserPromptsAreCreatedEditedAndDeletedInTheStore)
{
    PromptLibraryViewModel model(store, myPromptsCategory, library);
    EXPECT_TRUE(model.promptData.get().isEmpty());

    Result<PromptLibraryModel> created = model.createNewCustomPrompt(QStringLiteral("Draft a memo"), true);
    ASSERT_TRUE(created.ok());
    EXPECT_EQ(model.selectedPromptText.get(), u"Draft a memo");
    Result<QList<CustomPrompt>> stored = store.viewContext().fetch<CustomPrompt>();
    ASSERT_TRUE(stored.ok());
    ASSERT_EQ(stored->size(), 1);
    EXPECT_EQ(stored->first().category, myPromptsCategory) << "a user prompt carries its category from the start";
    EXPECT_EQ(stored->first().act, QString());

    PromptLibraryModel edited = *created;
    edited.act = QStringLiteral("Memo");
    edited.prompt = QStringLiteral("Draft a short memo");
    model.canChangeIndex.set(false);
    ASSERT_TRUE(model.updateCustomPrompt(edited).ok());
    EXPECT_TRUE(model.canChangeIndex.get());
    EXPECT_EQ(model.selectedActText.get(), u"Memo");
    stored = store.viewContext().fetch<CustomPrompt>();
    EXPECT_EQ(stored->first().prompt, u"Draft a short memo");

    // Editing a built-in prompt changes the library in memory only.
    model.setSelectedCategory(allPromptsCategory);
    model.filterPromptData(QString());
    PromptLibraryModel builtIn = model.promptData.get().first();
    builtIn.prompt = QStringLiteral("Changed");
    ASSERT_TRUE(model.updateCustomPrompt(builtIn).ok());
    EXPECT_EQ(model.selectedPromptText.get(), u"Changed");
    model.loadPromptData();
    EXPECT_EQ(model.promptData.get().first().prompt, u"Write a tagline");

    ASSERT_TRUE(model.createNewCustomPrompt(QStringLiteral("Another")).ok());
    ASSERT_TRUE(model.deleteCustomPrompt(*created->promptID).ok());
    stored = store.viewContext().fetch<CustomPrompt>();
    ASSERT_EQ(stored->size(), 1);
    EXPECT_EQ(stored->first().prompt, u"Another") << "only the prompt of that identifier goes";
}

TEST_F(PromptLibraryTest, FailuresKeepWhatTheStoreHolds)
{
    PromptLibraryViewModel model(store, myPromptsCategory, library);
    Result<PromptLibraryModel> kept = model.createNewCustomPrompt(QStringLiteral("Keep me"), true);
    ASSERT_TRUE(kept.ok());

    refuse(QStringLiteral("DELETE"));
    EXPECT_FALSE(model.deleteCustomPrompt(*kept->promptID).ok());
    EXPECT_EQ(model.promptData.get().size(), 1) << "a prompt that was not deleted stays listed";
    EXPECT_EQ(store.viewContext().fetch<CustomPrompt>()->size(), 1);

    refuse(QStringLiteral("UPDATE"));
    PromptLibraryModel edited = *kept;
    edited.prompt = QStringLiteral("Lost?");
    model.canChangeIndex.set(false);
    EXPECT_FALSE(model.updateCustomPrompt(edited).ok());
    EXPECT_FALSE(model.canChangeIndex.get()) << "the edit stays pending so the user can save again";

    refuse(QStringLiteral("INSERT"));
    EXPECT_FALSE(model.createNewCustomPrompt(QStringLiteral("Nope"), true).ok());
    EXPECT_FALSE(saveUserPrompt(store, QStringLiteral("Nope")).ok());
    EXPECT_EQ(model.promptData.get().size(), 1);
    EXPECT_EQ(store.viewContext().fetch<CustomPrompt>()->size(), 1);
}

TEST_F(PromptLibraryTest, ABrokenBuiltInFileStillListsTheUsersPrompts)
{
    ASSERT_TRUE(saveUserPrompt(store, QStringLiteral("Mine")).ok());
    const QList<std::pair<const char*, QByteArray>> broken {
        { "an entry without a category", R"([{"act": "A", "prompt": "B"}])" },
        { "an identifier that is no UUID", R"([{"act": "A", "prompt": "B", "category": "C", "promptID": "x"}])" },
        { "a number for a text", R"([{"act": 1, "prompt": "B", "category": "C"}])" },
        { "no list", R"({"act": "A"})" },
    };
    for (const auto& [name, json] : broken) {
        SCOPED_TRACE(name);
        writeLibrary(json);
        PromptLibraryViewModel model(store, allPromptsCategory, library);
        EXPECT_EQ(acts(model.promptData.get()), QStringList { QString() });
        EXPECT_EQ(model.selectedPromptText.get(), u"Mine");
    }
    PromptLibraryViewModel missing(store, allPromptsCategory, dir.filePath(QStringLiteral("absent.json")));
    EXPECT_EQ(missing.promptData.get().size(), 1);
}

TEST(PromptLibraryResourceTest, TheShippedLibraryCoversEveryCategoryButTheUsers)
{
    QTemporaryDir dir;
    ObjectStore store(promptStoreDefinition(), promptStoreProfile(), dir.path());
    PromptLibraryViewModel model(store);
    ASSERT_FALSE(model.promptData.get().isEmpty());
    for (const QString& category : model.categoriesList().mid(2)) {
        model.setSelectedCategory(category);
        model.filterPromptData(QString());
        EXPECT_FALSE(model.promptData.get().isEmpty()) << category.toStdString();
    }
}

} // namespace
} // namespace corvane::chat
