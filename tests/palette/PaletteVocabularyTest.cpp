/*
 * Checks the fixed words of the palette and the items built from them. Raw values must lead back
 * to their own case and match to the last blank, since two categories differ by nothing else.
 * Items are compared by id, which decides whether a rebuilt group counts as the same.
 */
#include "palette/PaletteVocabulary.h"
#include "palette/PaletteCatalog.h"
#include "palette/PaletteItems.h"

#include <gtest/gtest.h>

#include <QSet>

namespace corvane::palette {
namespace {

using C = SuperCommandCategory;

TEST(PaletteVocabulary, EveryRawValueComesBackAsItsOwnCase)
{
    for (C category : allCategories()) {
        // The raw value is printed on failure, because the loop alone would not tell which
        // category broke.
        EXPECT_EQ(categoryFromRaw(rawValue(category)), category) << rawValue(category).toStdString();
    }
    for (OutputType output : allOutputTypes()) {
        EXPECT_EQ(outputTypeFromRaw(rawValue(output)), output);
    }
    for (Translate language : allTranslations()) {
        EXPECT_EQ(translateFromRaw(keyWord(language)), language);
    }
    for (ToolsAndUtils tool : allTools()) {
        EXPECT_EQ(toolFromRaw(rawValue(tool)), tool);
    }
    // The loops walk just what the lists hold, so a case missing from a list would go unnoticed
    // without these counts.
    EXPECT_EQ(allCategories().size(), 20);
    EXPECT_EQ(allTranslations().size(), 22);
    EXPECT_EQ(allTools().size(), 11);
}

TEST(PaletteVocabulary, NamesAreComparedExactlyTrailingBlanksIncluded)
{
    struct Case
    {
        const char* raw;
        std::optional<C> category;
    };
    // No blank, one and two trailing blanks name three different categories, and three name none.
    // Trimming the text before the lookup would merge them.
    const Case cases[] = {
        { "Add Content to Brain", C::addToBrainFile },
        { "Add Content to Brain ", C::addToBrainWeb },
        { "Add Content to Brain  ", C::duzevArizi },
        { "Add Content to Brain   ", std::nullopt },
        { "recent", std::nullopt },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.raw);
        EXPECT_EQ(categoryFromRaw(QString::fromUtf8(c.raw)), c.category);
    }
    EXPECT_EQ(commandFromRaw(QStringLiteral("Fix grammar")), std::nullopt);
    EXPECT_EQ(commandFromRaw(QStringLiteral("Fix Grammar")), Command::fixGrammar);
    EXPECT_EQ(outputTypeFromRaw(QStringLiteral("showPreview ")), std::nullopt);
    // The words take 20 characters and the two trailing blanks make 22.
    EXPECT_EQ(rawValue(C::duzevArizi).size(), 22);
}

TEST(PaletteVocabulary, WritingTitlesAreTheKeywordsNotTheNames)
{
    const std::pair<const char*, std::optional<QString>> cases[] = {
        { "Fix Grammar", QStringLiteral("Fix grammar") },
        { "Persuasive Mode", QStringLiteral("Persuasive") },
        { "Brevane Mode", QStringLiteral("Brevane mode") },
        { "to French", QStringLiteral("to French") },
        { "Summarize", QStringLiteral("Summarize") },
        { "fix grammar", std::nullopt },
        { "Professional ", std::nullopt },
    };
    for (const auto& [name, title] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(writingTitle(QString::fromUtf8(name)), title);
    }
}

TEST(PaletteItems, IdentityIsTheIdAlone)
{
    SuperCommandItem first;
    first.name = QStringLiteral("Chat with Work");
    SuperCommandItem second = first;
    second.id = QUuid::createUuid();
    SuperCommandItem renamed = first;
    renamed.name = QStringLiteral("Other");
    // Same name but different ids, so the set keeps both.
    EXPECT_EQ(QSet<SuperCommandItem>({ first, second }).size(), 2);
    EXPECT_EQ(first, renamed);
    EXPECT_EQ(qHash(first), qHash(renamed));

    const SuperCommandAndCategoryModel group { C::snippets, { first, second } };
    const SuperCommandAndCategoryModel swapped { C::snippets, { second, first } };
    // Groups compare their items in order, and each item by id: swapping two items makes a
    // difference, a new name does not.
    EXPECT_NE(group, swapped);
    EXPECT_EQ(group, (SuperCommandAndCategoryModel { C::snippets, { renamed, second } }));
}

TEST(PaletteItems, RebuiltSnippetsKeepTheirIdsAndTonesDoNot)
{
    SnippetItem snippet;
    snippet.objectId = QUuid::createUuid();
    snippet.id = QUuid::createUuid();
    snippet.title = QStringLiteral("Reply politely");
    // Has no title, so it yields no entry: two snippets go in and one comes out.
    SnippetItem untitled;
    ToneItem tone;
    tone.title = QStringLiteral("Mine");
    const SuperCommandAndCategoryModel once { C::snippets, snippetItems({ snippet, untitled }) };
    const SuperCommandAndCategoryModel twice { C::snippets, snippetItems({ snippet, untitled }) };
    EXPECT_EQ(once, twice);
    EXPECT_EQ(once.superCommandItem.size(), 1);
    // The same tone gets a new id at each build, so the two groups differ although their content
    // is equal.
    EXPECT_NE((SuperCommandAndCategoryModel { C::tones, toneItems({ tone }) }),
        (SuperCommandAndCategoryModel { C::tones, toneItems({ tone }) }));

    const QList<SuperCommandItem> audio = snippetAudioItems(once.superCommandItem);
    ASSERT_EQ(audio.size(), 1);
    EXPECT_EQ(audio[0].name, QStringLiteral("Reply politely With Audio"));
    EXPECT_EQ(audio[0].imageName, QStringLiteral("microphone"));
    EXPECT_EQ(audio[0].parentSuperCommandID, once.superCommandItem[0].id);
    EXPECT_EQ(audio[0].superCommandCategory, C::snippetsWithAudio);
}

TEST(PaletteItems, TonePromptNumbersItsExamples)
{
    // Numbering starts at 1, and the last example ends with a line break too.
    EXPECT_EQ(tonePrompt({ QStringLiteral("Hi there"), QStringLiteral("Cheers") }),
        QStringLiteral("I want you to rephrase exactly in my writing style. Here are some examples of my writing,\n"
                       "Example 1 :Hi there\nExample 2 :Cheers\n"));
}

} // namespace
} // namespace corvane::palette
