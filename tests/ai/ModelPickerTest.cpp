/*
 * Checks the search and grouping behind two forms of the model picker. The chat form works on a
 * flat list of provider and model pairs, the settings form on a table of providers with their
 * models. In both, a filter first narrows the data by a query and a grouping step then orders
 * providers under headers. The forms differ in what they do with providers that have no models and
 * in how they order them, and the tests pin those differences down.
 */
#include "ai/factory/ModelPicker.h"

#include <gtest/gtest.h>

using namespace corvane;

namespace {

// Providers are deliberately out of display order, with "Corvane Offline" ahead of "Corvane", so a
// filter or grouping that merely kept the input order would fail some tests.
QList<ModelPreference> offered()
{
    return {
        { QStringLiteral("OpenAI"), QStringLiteral("gpt-4o") },
        { QStringLiteral("OpenAI"), QStringLiteral("o3-mini") },
        { QStringLiteral("Corvane Offline"), QStringLiteral("llama-3.2-1b") },
        { QStringLiteral("Claude"), QStringLiteral("claude-3-5-sonnet") },
        { QStringLiteral("Corvane"), QStringLiteral("corvane-gpt-4o-mini") },
        { QStringLiteral("Corvane"), QStringLiteral("corvane-fast") },
    };
}

// Flattens to "OpenAI/gpt-4o" style strings, so one comparison covers the order, the provider and
// the model.
QStringList pairs(const QList<ModelPreference>& models)
{
    QStringList out;
    for (const ModelPreference& model : models) {
        out << model.provider + u'/' + model.model;
    }
    return out;
}

QStringList providersOf(const QList<PickerGroup>& groups)
{
    QStringList out;
    for (const PickerGroup& group : groups) {
        out << group.provider;
    }
    return out;
}

TEST(ModelPickerTest, TheChatFormFindsIdsFirstThenWholeProvidersOnce)
{
    struct Case
    {
        const char* name;
        QString query;
        QStringList expected;
    };
    // "gpt" finds two ids but not "o3-mini", because its provider's name doesn't contain the query
    // either. For "CORV" the two Corvane ids match directly, and "llama-3.2-1b" follows only
    // through its provider's name.
    const QList<Case> cases {
        { "empty query keeps the list", {}, pairs(offered()) },
        { "upper case", QStringLiteral("GPT"),
            { QStringLiteral("OpenAI/gpt-4o"), QStringLiteral("Corvane/corvane-gpt-4o-mini") } },
        { "lower case", QStringLiteral("gpt"),
            { QStringLiteral("OpenAI/gpt-4o"), QStringLiteral("Corvane/corvane-gpt-4o-mini") } },
        // "corv" is in the ids of the maker's models and in two provider names: every model of
        // both providers, each once, after the id matches.
        { "part of a provider name", QStringLiteral("CORV"),
            { QStringLiteral("Corvane/corvane-gpt-4o-mini"), QStringLiteral("Corvane/corvane-fast"),
                QStringLiteral("Corvane Offline/llama-3.2-1b") } },
        { "nothing matches", QStringLiteral("mistral"), {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(pairs(filterChatModels(offered(), c.query)), c.expected);
    }
}

TEST(ModelPickerTest, TheSettingsFormKeepsAMatchedProviderWhole)
{
    // Groq has no models, which separates the empty query, where it stays, from the query "groq",
    // where it is matched by name and still dropped.
    const PickerTable table {
        { QStringLiteral("OpenAI"), { QStringLiteral("gpt-4o"), QStringLiteral("o3-mini") } },
        { QStringLiteral("Groq"), {} },
        { QStringLiteral("Claude"), { QStringLiteral("claude-3-5-sonnet") } },
    };
    struct Case
    {
        const char* name;
        QString query;
        PickerTable expected;
    };
    // "openai" matches the provider, so "o3-mini" stays although its id lacks the query. "GPT"
    // matches no provider, so the ids are filtered one by one and "o3-mini" goes.
    const QList<Case> cases {
        { "empty query keeps empty providers", {}, table },
        { "provider name keeps its whole list", QStringLiteral("openai"),
            { { QStringLiteral("OpenAI"), { QStringLiteral("gpt-4o"), QStringLiteral("o3-mini") } } } },
        { "ids narrowed", QStringLiteral("GPT"), { { QStringLiteral("OpenAI"), { QStringLiteral("gpt-4o") } } } },
        { "a matched provider without models is dropped", QStringLiteral("groq"), {} },
        { "nothing matches", QStringLiteral("mistral"), {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(filterSettingsModels(table, c.query), c.expected);
    }
}

TEST(ModelPickerTest, BothFormsFoldCaseTheSameWayBeyondAscii)
{
    // Full case folding: "ß" meets "SS", and a Greek final sigma meets the capital.
    const QList<ModelPreference> models { { QStringLiteral("OpenRouter"), QStringLiteral("strasse-7b") },
        { QStringLiteral("OpenRouter"), QStringLiteral("λόγος-1") } };
    // Both ids share a provider, so the table has a single row and each query must narrow it to
    // one model.
    const PickerTable table = pickerTable(models);
    // Plain lowercasing would miss both: it leaves "ß" and the final "ς" as they are, so "straße"
    // would not be found in "strasse-7b".
    for (const QString& query : { QStringLiteral("STRAßE"), QStringLiteral("ΛΌΓΟΣ") }) {
        SCOPED_TRACE(query.toStdString());
        const QList<ModelPreference> chat = filterChatModels(models, query);
        const PickerTable settings = filterSettingsModels(table, query);
        // The sizes are asserted before first() is called, which must not be used on an empty
        // list.
        ASSERT_EQ(chat.size(), 1);
        ASSERT_EQ(settings.size(), 1);
        EXPECT_EQ(settings.first().second, QStringList { chat.first().model });
    }
}

TEST(ModelPickerTest, GroupsFollowTheMakersServiceThenTheVocabulary)
{
    struct Case
    {
        const char* name;
        bool tovalo;
        QStringList offeredProviders;
        // Order in the chat form: the edition's own service, then known providers in vocabulary
        // order, then unknown names alphabetically.
        QStringList expected;
        // Order in the settings form: the edition's own service, then the rest by name, known or
        // not.
        QStringList expectedInSettings;
        // Holds just the edition's own service, and only if it is offered. "Corvane Offline"
        // therefore stays closed in the first case, and the last case expands nothing.
        QSet<QString> expanded;
    };
    const QList<Case> cases {
        { "other edition", false,
            { QStringLiteral("OpenAI"), QStringLiteral("Corvane Offline"), QStringLiteral("Claude"),
                QStringLiteral("Corvane") },
            { QStringLiteral("Corvane"), QStringLiteral("Corvane Offline"), QStringLiteral("OpenAI"),
                QStringLiteral("Claude") },
            { QStringLiteral("Corvane"), QStringLiteral("Corvane Offline"), QStringLiteral("Claude"),
                QStringLiteral("OpenAI") },
            { QStringLiteral("Corvane") } },
        { "Tovalo edition keeps Corvane in its place", true,
            { QStringLiteral("Claude"), QStringLiteral("Corvane"), QStringLiteral("Tovalo") },
            { QStringLiteral("Tovalo"), QStringLiteral("Corvane"), QStringLiteral("Claude") },
            { QStringLiteral("Tovalo"), QStringLiteral("Claude"), QStringLiteral("Corvane") },
            { QStringLiteral("Tovalo") } },
        { "unknown names after the vocabulary, by name", false,
            { QStringLiteral("Zeta Local"), QStringLiteral("Gemini"), QStringLiteral("Alpha Local"),
                QStringLiteral("OpenAI") },
            { QStringLiteral("OpenAI"), QStringLiteral("Gemini"), QStringLiteral("Alpha Local"),
                QStringLiteral("Zeta Local") },
            { QStringLiteral("Alpha Local"), QStringLiteral("Gemini"), QStringLiteral("OpenAI"),
                QStringLiteral("Zeta Local") },
            {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QList<ModelPreference> models;
        PickerTable table;
        for (const QString& provider : c.offeredProviders) {
            // The chat form drops providers without rows, so each one needs a model here to appear
            // at all.
            models.append({ provider, provider.toLower() + QStringLiteral("-model") });
            // An empty model list is enough for the settings form, which the order check below
            // relies on.
            table.append({ provider, {} });
        }
        EXPECT_EQ(providersOf(chatPickerGroups(models, c.tovalo)), c.expected);
        // The settings form shows a header even for a provider with no model, and runs by name.
        EXPECT_EQ(providersOf(settingsPickerGroups(table, c.tovalo)), c.expectedInSettings);
        EXPECT_EQ(initiallyExpandedProviders(c.offeredProviders, c.tovalo), c.expanded);
    }
}

TEST(ModelPickerTest, TheChatFormHidesProvidersWithoutRows)
{
    // Runs the filter and the grouping one after the other. "sonnet" leaves one Claude model, so
    // the other providers must not show up as empty headers.
    const QList<PickerGroup> groups = chatPickerGroups(filterChatModels(offered(), QStringLiteral("sonnet")), false);
    ASSERT_EQ(groups.size(), 1);
    EXPECT_EQ(groups.first(), (PickerGroup { QStringLiteral("Claude"), { QStringLiteral("claude-3-5-sonnet") } }));
}

} // namespace
