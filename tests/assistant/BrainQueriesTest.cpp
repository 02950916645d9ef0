/*
 * Pins down how brains and their files are matched, filtered, looked up and changed. The first
 * tests pass plain values to BrainMatcher, BrainLookup, BrainInstructions and BrainFileQuery and
 * need no store. Those on BrainStoreQueriesTest first store brains and file graphs through the
 * fixture, then ask a lookup or a store context about them. Removal and deletion go on to the
 * fixture's operations object, whose flags and records let a test force a refusal or failure and
 * see what was passed on.
 */
#include "BrainStoreTestSupport.h"

#include "assistant/queries/BrainFileQuery.h"
#include "assistant/queries/BrainInstructions.h"
#include "assistant/queries/BrainMatcher.h"

#include <gtest/gtest.h>

namespace corvane::assistant_test {

namespace queries_test_detail {
// Decodes as UTF-8, which the accented names in the expectations rely on.
QStringList list(std::initializer_list<const char*> items)
{
    QStringList out;
    for (const char* item : items) {
        out.append(QString::fromUtf8(item));
    }
    return out;
}
} // namespace queries_test_detail
using namespace queries_test_detail;

// The extension goes and case is folded before the pieces are judged. A lone "2" is too short,
// while "q3" stays. Only the final s is cut, so "Taxes" becomes "taxe" and not "tax", and the
// short word "bus" keeps its s. The long dash separates words just as a space does.
TEST(BrainMatcherTest, TokensDropStopWordsShortPiecesAndPluralS)
{
    EXPECT_EQ(BrainMatcher::tokens(QStringLiteral("Q3 Tax Receipts.pdf")), list({ "q3", "tax", "receipt" }));
    EXPECT_EQ(BrainMatcher::tokens(QStringLiteral("IMG_2041.JPG")), list({ "img", "2041" }));
    EXPECT_TRUE(BrainMatcher::tokens(QStringLiteral("untitled copy 2.docx")).isEmpty());
    EXPECT_EQ(BrainMatcher::tokens(QStringLiteral("drafts")), list({ "draft" }));
    EXPECT_EQ(BrainMatcher::tokens(QStringLiteral("Taxes")), list({ "taxe" }));
    EXPECT_EQ(BrainMatcher::tokens(QStringLiteral("Résumé—bus")), list({ "résumé", "bus" }));
}

TEST(BrainMatcherTest, ScoresAndConfidenceFollowTheWeights)
{
    struct Case
    {
        const char* label;
        QStringList files;
        QList<BrainCandidate> candidates;
        QList<double> scores;
        bool confident;
    };
    const auto candidate = [](const char* name, std::optional<QString> description = {}, QStringList files = {}) {
        return BrainCandidate { QString::fromUtf8(name), std::move(description), std::move(files) };
    };
    // A token found in the name or the description gives 3, one found among the existing files
    // gives 1, with the file part capped at 4. The score alone does not settle confidence: 3 from
    // a name is enough, 3 from a description is not. With "alpha beta.txt", Alpha gets 3 for its
    // name and 1 for its file "beta", Other gets 1 + 1, and that lead of 4 to 2 counts as
    // confident.
    const QList<Case> cases {
        { "only stop words", list({ "untitled copy 2.docx", "new file.txt" }), { candidate("Work") }, {}, false },
        { "no candidates", list({ "tax.pdf" }), {}, {}, false },
        { "one name hit", list({ "tax return.pdf" }), { candidate("Tax") }, { 3 }, true },
        { "one description hit", list({ "tax.pdf" }), { candidate("Money", QStringLiteral("tax papers")) }, { 3 },
            false },
        { "two description hits", list({ "tax paper.pdf" }), { candidate("Money", QStringLiteral("tax paper")) }, { 6 },
            true },
        { "one existing-file hit", list({ "budget.pdf" }), { candidate("Money", {}, list({ "budget 2023.xlsx" })) },
            { 1 }, false },
        { "five existing-file hits cap at four", list({ "alpha beta gamma delta omega.txt" }),
            { candidate("Misc", {}, list({ "alpha beta", "gamma delta omega" })) }, { 4 }, true },
        { "lead too small", list({ "alpha beta.txt" }),
            { candidate("Alpha", {}, list({ "beta" })), candidate("Other", {}, list({ "alpha beta" })) }, { 4, 2 },
            true },
        { "taxes is not tax", list({ "tax.pdf" }), { candidate("Taxes") }, {}, false },
        { "case does not matter", list({ "TAX.PDF" }), { candidate("tax") }, { 3 }, true },
    };
    for (const Case& c : cases) {
        const BrainMatcher::Result result = BrainMatcher::match(c.files, c.candidates);
        QList<double> scores;
        for (const BrainMatcher::Score& score : result.ranked) {
            scores.append(score.score);
        }
        // Comparing whole lists also checks their length: a candidate without a hit must be
        // missing from ranked, not listed with a score of 0.
        EXPECT_EQ(scores, c.scores) << c.label;
        EXPECT_EQ(result.isConfident, c.confident) << c.label;
    }
    // Five against four: listed best first, not confident; ties keep the given order.
    const BrainMatcher::Result close = BrainMatcher::match(list({ "alpha beta gamma.txt" }),
        { BrainCandidate { QStringLiteral("Gamma"), {}, list({ "alpha beta" }) },
            BrainCandidate { QStringLiteral("Beta"), {}, list({ "alpha" }) } });
    // Gamma has 3 for its name and 1 each for "alpha" and "beta", Beta has 3 and 1. A lead of 1 is
    // too little, although either score would do without a rival. The size is asserted first
    // because at() needs both entries to exist.
    ASSERT_EQ(close.ranked.size(), 2);
    EXPECT_EQ(close.ranked.at(0).score, 5);
    EXPECT_EQ(close.ranked.at(1).score, 4);
    EXPECT_FALSE(close.isConfident);
}

TEST(BrainLookupTest, FileReferencesMatchByFullNameThenStemThenSubstring)
{
    const QStringList budget = list({ "/d/Budget.xlsx", "/d/budget-2024.xlsx" });
    // The stem "Budget" fits exactly, which ends the search before "budget-2024" can come in as a
    // partial match. The leading "the" does not get in the way.
    EXPECT_EQ(BrainLookup::matchFileNames(QStringLiteral("the budget"), budget), list({ "/d/Budget.xlsx" }));
    EXPECT_EQ(BrainLookup::matchFileNames(QStringLiteral("budget 2024.xlsx"), list({ "/d/budget_2024.xlsx" })),
        list({ "/d/budget_2024.xlsx" }));
    // A partial match needs a longer reference: "q3" finds nothing though the name contains it,
    // while "q3 report" fits as the full stem. Below, "b" fails likewise and "budg" is long enough
    // to return both files.
    EXPECT_TRUE(BrainLookup::matchFileNames(QStringLiteral("q3"), list({ "/d/q3 report.pdf" })).isEmpty());
    EXPECT_EQ(BrainLookup::matchFileNames(QStringLiteral("q3 report"), list({ "/d/q3 report.pdf" })),
        list({ "/d/q3 report.pdf" }));
    EXPECT_TRUE(BrainLookup::matchFileNames(QStringLiteral("b"), budget).isEmpty());
    EXPECT_EQ(BrainLookup::matchFileNames(QStringLiteral("budg"), budget), budget);
    EXPECT_EQ(BrainLookup::foldSeparators(QStringLiteral("  my__tax - docs ")), QStringLiteral("my tax docs"));
}

TEST(BrainLookupTest, CustomInstructionsIgnoreBlanksAndTheDefault)
{
    EXPECT_EQ(BrainInstructions::custom(QStringLiteral("  Answer in French. ")), QStringLiteral("Answer in French."));
    // Surrounding blank lines must not turn the default message into a custom one, so the
    // comparison has to work on trimmed text.
    EXPECT_EQ(BrainInstructions::custom(QStringLiteral("\n\n") + BrainItemHub::genericSystemMessage() + u"\n\n"),
        std::nullopt);
    EXPECT_EQ(BrainInstructions::custom(QStringLiteral(" \n")), std::nullopt);
    EXPECT_EQ(BrainInstructions::custom(std::nullopt), std::nullopt);
}

TEST(BrainFileQueryTest, FilterStepsKeepTheirOrderAndRules)
{
    using BrainFileQuery::Hit;
    const auto hit = [](const char* path, const char* title = "", std::optional<QDateTime> created = {}) {
        Hit h;
        h.path = QString::fromUtf8(path);
        h.title = QString::fromUtf8(title);
        h.createdTime = created;
        return h;
    };
    const QDateTime day = QDateTime(QDate(2024, 5, 1), QTime(9, 0));
    const QList<Hit> hits { hit("/Users/me/Docs/a.pdf", "a.pdf", day), hit("/Users/me/Docs2/a.pdf", "a.pdf"),
        hit("/x/Résumé.pdf", "Résumé.pdf", day.addDays(2)), hit("/x/report.docx", "report.docx"),
        hit("/x/b.txt", "Budget_2024 final", day.addDays(1)) };
    const auto paths = [](const QList<Hit>& found) {
        QStringList out;
        for (const Hit& h : found) {
            out.append(h.path);
        }
        return out;
    };
    BrainFileQuery::Filter all;
    // Newest creation comes first: 3 May, 2 May, 1 May. The two hits without a date follow in the
    // order they were given.
    EXPECT_EQ(paths(BrainFileQuery::applyFilter(all, hits)),
        list({ "/x/Résumé.pdf", "/x/b.txt", "/Users/me/Docs/a.pdf", "/Users/me/Docs2/a.pdf", "/x/report.docx" }));

    BrainFileQuery::Filter prefix;
    // The prefix ends at a folder boundary, so "Docs" does not take in "Docs2", with or without
    // the closing slash.
    prefix.folderPathPrefix = QStringLiteral("/Users/me/Docs");
    EXPECT_EQ(paths(BrainFileQuery::applyFilter(prefix, hits)), list({ "/Users/me/Docs/a.pdf" }));
    prefix.folderPathPrefix = QStringLiteral("/Users/me/Docs/");
    EXPECT_EQ(paths(BrainFileQuery::applyFilter(prefix, hits)), list({ "/Users/me/Docs/a.pdf" }));

    BrainFileQuery::Filter accents;
    accents.pathContains = QStringLiteral("resume");
    EXPECT_EQ(paths(BrainFileQuery::applyFilter(accents, hits)), list({ "/x/Résumé.pdf" }));

    BrainFileQuery::Filter names;
    // The extension is left out of a name search, so "report.pdf" finds report.docx.
    names.nameContains = QStringLiteral("report.pdf");
    EXPECT_EQ(paths(BrainFileQuery::applyFilter(names, hits)), list({ "/x/report.docx" }));
    // Found through the title, since the path is only b.txt; the underscore counts as a space.
    names.nameContains = QStringLiteral("budget 2024");
    EXPECT_EQ(paths(BrainFileQuery::applyFilter(names, hits)), list({ "/x/b.txt" }));

    BrainFileQuery::Filter none;
    // Zero means no results, not an absent limit.
    none.limit = 0;
    EXPECT_TRUE(BrainFileQuery::applyFilter(none, hits).isEmpty());
    // An empty status list holds nothing back, and a limit above the number of hits is harmless.
    none.statuses = QList<indexing::FileLoadedType>();
    none.limit = 99;
    EXPECT_EQ(BrainFileQuery::applyFilter(none, hits).size(), hits.size());

    BrainFileQuery::Filter updated;
    updated.dateField = BrainFileQuery::DateField::Updated;
    // The range would cover each creation date in hits, but none of them has an updated time. Such
    // a hit drops out; its creation time is not used instead.
    updated.dateRange = std::pair(day.addYears(-1), day.addYears(1));
    EXPECT_TRUE(BrainFileQuery::applyFilter(updated, hits).isEmpty());
}

TEST(BrainFileQueryTest, SummaryGroupsStatesAndUnknownValuesAreRetryable)
{
    using indexing::FileLoadedType;
    // Ignored files stay out of the total: 3 indexed and 1 awaiting a model download make 4, not
    // 6. A state with a count of 0 adds no entry to blocked.
    const BrainFileQuery::NotIndexedSummary summary
        = BrainFileQuery::summarize({ { FileLoadedType::Indexed, 3 }, { FileLoadedType::Ignoring, 2 },
            { FileLoadedType::DownloadWhisperModel, 1 }, { FileLoadedType::UnSupported, 0 } });
    EXPECT_EQ(summary.indexed, 3);
    EXPECT_EQ(summary.needsActionTotal(), 1);
    EXPECT_EQ(summary.total(), 4);
    EXPECT_TRUE(summary.blocked.isEmpty());
    EXPECT_EQ(BrainFileQuery::statusFromRaw(99), FileLoadedType::NotIndexed);
}

// Adds nothing to the shared fixture; it gives these tests a suite name of their own.
class BrainStoreQueriesTest : public BrainStoreFixture
{
};

TEST_F(BrainStoreQueriesTest, FindingFollowsTheListRule)
{
    brain(QStringLiteral("Taxes"));
    brain(QStringLiteral("Change me"));
    brain(QStringLiteral("Caf\u00e9"));
    const BrainLookup brains = lookup();
    EXPECT_TRUE(brains.findBrain(QStringLiteral("TAXES")));
    // Case is ignored but outer spaces are not trimmed. "Change me" is not found even though it is
    // stored. The composed and the decomposed é are the same name, yet a plain e is a different
    // one, unlike in the path filter, where "resume" finds "Résumé".
    EXPECT_FALSE(brains.findBrain(QStringLiteral(" Taxes")));
    EXPECT_FALSE(brains.findBrain(QStringLiteral("change me")));
    EXPECT_TRUE(brains.findBrain(QStringLiteral("cafe\u0301")));
    EXPECT_FALSE(brains.findBrain(QStringLiteral("Cafe")));
}

TEST_F(BrainStoreQueriesTest, CreatedBrainsTakeTheDefaultsAndNeverShareAFolder)
{
    // Differs from the next name only in its separator, so a folder key built from the reduced
    // name alone would be the same for both brains.
    const BrainItemNew taxDocs = brain(QStringLiteral("Tax-Docs"));
    Result<BrainItemNew> created = lookup().createBrain(QStringLiteral("Tax Docs"));
    ASSERT_TRUE(created.ok());
    EXPECT_EQ(created->model, QStringLiteral("bm25-full-text-search"));
    EXPECT_EQ(created->provider, QStringLiteral("Corvane"));
    EXPECT_EQ(created->contextToken, 2867);
    // The message a new brain starts with has to count as the default, or it would be taken for
    // the user's own instructions.
    EXPECT_EQ(BrainInstructions::custom(created->systemHeadline), std::nullopt);
    EXPECT_NE(BrainItemHub::folderKey(*created), BrainItemHub::folderKey(taxDocs));

    // Each brain's files answer for that brain, not for the one its reduced name points at.
    BrainFileGraph graph;
    const QUuid file = leaf(graph, QStringLiteral("/a/mine.txt"));
    storeFiles(*created, graph, { file });
    EXPECT_EQ(lookup().filePaths(QStringLiteral("Tax Docs")), list({ "/a/mine.txt" }));
    EXPECT_TRUE(lookup().filePaths(QStringLiteral("Tax-Docs")).isEmpty());
}

TEST_F(BrainStoreQueriesTest, FolderPathsPreferTheExactName)
{
    const BrainItemNew work = brain(QStringLiteral("Work"));
    BrainFileGraph graph;
    const QUuid a
        = folder(graph, QStringLiteral("/a/Invoices 2023"), { leaf(graph, QStringLiteral("/a/Invoices 2023/x.pdf")) });
    const QUuid b = folder(graph, QStringLiteral("/b/invoices"), { leaf(graph, QStringLiteral("/b/invoices/y.pdf")) });
    storeFiles(work, graph, { a, b });
    StoreContext& context = main.viewContext();
    // The exact name wins, ignoring case, although "Invoices 2023" also contains the word and was
    // stored first. Only when no name fits exactly, as with "2023", does a partial match answer.
    // The returned path ends in a slash that the stored one lacks.
    EXPECT_EQ(BrainFileQuery::folderPath(context, QStringLiteral("invoices"), QStringLiteral("Work")),
        QStringLiteral("/b/invoices/"));
    EXPECT_EQ(BrainFileQuery::folderPath(context, QStringLiteral("2023"), QStringLiteral("Work")),
        QStringLiteral("/a/Invoices 2023/"));
    // A blank name is no name; taken as a partial match it would fit any folder.
    EXPECT_EQ(BrainFileQuery::folderPath(context, QStringLiteral("   "), QStringLiteral("Work")), std::nullopt);
    EXPECT_EQ(BrainFileQuery::files(context, QStringLiteral("Work")).size(), 2);
}

TEST_F(BrainStoreQueriesTest, RemovingFilesIsRefusedWhileIndexingAndExpandsFolders)
{
    const BrainItemNew work = brain(QStringLiteral("Work"));
    BrainFileGraph graph;
    const QUuid docs = folder(graph, QStringLiteral("/d/docs"),
        { leaf(graph, QStringLiteral("/d/docs/a.txt")), leaf(graph, QStringLiteral("/d/docs/b.txt")) });
    const QUuid loose = leaf(graph, QStringLiteral("/d/loose.txt"));
    storeFiles(work, graph, { docs, loose });

    EXPECT_FALSE(lookup().removeFiles({}, QStringLiteral("Work")).ok());
    EXPECT_FALSE(lookup().removeFiles(list({ "/d/loose.txt" }), QStringLiteral("Nope")).ok());
    operations->indexing = true;
    EXPECT_FALSE(lookup().removeFiles(list({ "/d/loose.txt" }), QStringLiteral("Work")).ok());
    // The refusals for an empty list, an unknown brain and running indexing must all come before
    // the operations are asked to remove anything.
    EXPECT_TRUE(operations->removedFiles.isEmpty());

    operations->indexing = false;
    ASSERT_TRUE(lookup().removeFiles(list({ "/d/docs" }), QStringLiteral("Work")).ok());
    ASSERT_EQ(operations->removedFiles.size(), 1);
    QStringList removed = operations->removedFiles.first();
    // The order in which a folder is expanded is not promised, so the paths are sorted before
    // comparing. The folder itself is passed on with its two files, and loose.txt is left alone.
    removed.sort();
    EXPECT_EQ(removed, list({ "/d/docs", "/d/docs/a.txt", "/d/docs/b.txt" }));
}

TEST_F(BrainStoreQueriesTest, DeletingWaitsForIndexingAndReportsFailures)
{
    brain(QStringLiteral("Work"));
    operations->indexing = true;
    EXPECT_FALSE(lookup().deleteBrain(QStringLiteral("Work")).ok());
    // The refusal must come before the removal starts, which also leaves "Work" in place for the
    // second attempt.
    EXPECT_TRUE(operations->removedBrains.isEmpty());
    operations->indexing = false;
    // With indexing over, the removal is attempted and fails; deleteBrain has to hand that on
    // instead of reporting success.
    operations->removeBrainFailure = AppError(QStringLiteral("Corvane.Brain"), 9, QStringLiteral("disk full"));
    EXPECT_FALSE(lookup().deleteBrain(QStringLiteral("Work")).ok());
}

} // namespace corvane::assistant_test
