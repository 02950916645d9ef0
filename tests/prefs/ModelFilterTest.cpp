/*
 * Pins the search over a map from provider to models with a table of search texts. Matching
 * ignores letter case; a provider whose name matches keeps its whole list, another keeps just its
 * matching models, and one left with none drops out.
 */
#include "prefs/ModelFilter.h"

#include <gtest/gtest.h>

namespace corvane {
namespace {

TEST(ModelFilter, ProvidersMatchWholeAndModelsOneByOne)
{
    // "openai" occurs both as a provider name and inside an OpenRouter model, so one search meets
    // both rules: OpenAI keeps its three models, OpenRouter keeps one of two.
    const ModelsByProvider all {
        { QStringLiteral("Claude"), { QStringLiteral("haiku"), QStringLiteral("sonnet") } },
        { QStringLiteral("OpenAI"), { QStringLiteral("gpt-4o"), QStringLiteral("o3"), QStringLiteral("gpt 5") } },
        { QStringLiteral("OpenRouter"), { QStringLiteral("openai/gpt-4o"), QStringLiteral("claude-x") } },
        { QStringLiteral("deepseek"), { QStringLiteral("deepseek-chat") } },
    };
    struct Case
    {
        const char* search;
        ModelsByProvider expected;
    };
    const std::vector<Case> cases {
        { "", all },
        { "CLAU",
            { { QStringLiteral("Claude"), all.at(QStringLiteral("Claude")) },
                { QStringLiteral("OpenRouter"), { QStringLiteral("claude-x") } } } },
        { "gpt",
            { { QStringLiteral("OpenAI"), { QStringLiteral("gpt-4o"), QStringLiteral("gpt 5") } },
                { QStringLiteral("OpenRouter"), { QStringLiteral("openai/gpt-4o") } } } },
        { "openai",
            { { QStringLiteral("OpenAI"), all.at(QStringLiteral("OpenAI")) },
                { QStringLiteral("OpenRouter"), { QStringLiteral("openai/gpt-4o") } } } },
        // Blanks count as typed.
        { " 5", { { QStringLiteral("OpenAI"), { QStringLiteral("gpt 5") } } } },
        { "nothing here", {} },
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.search);
        EXPECT_EQ(filterModels(all, QString::fromUtf8(row.search)), row.expected);
    }
    // Sections come in code-point order: every capitalised name before "deepseek".
    QStringList order;
    // The loop relies on the map's own key order: "O" is U+004F and "d" is U+0064, so "deepseek"
    // follows "OpenRouter".
    for (const auto& [provider, models] : all) {
        order << provider;
    }
    EXPECT_EQ(order.last(), QStringLiteral("deepseek"));
}

} // namespace
} // namespace corvane
