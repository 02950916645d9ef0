/*
 * Checks the figures, labels, icons and rows that the onboarding pages show for a brain's sources,
 * by calling free functions and comparing the results with expected values. Progress entries are
 * first narrowed to one brain and sorted, and the label and value functions then work on that
 * narrowed list. Source rows are built from files, progress entries and integrations together, so
 * the row tests check both the order of the merge and which source decides a row's text. Ages are
 * measured against a time the test passes in. The tests share two brain ids and two small helpers
 * and no other state.
 */
#include "onboarding/OnboardingSources.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace corvane::onboarding;
using namespace corvane::onboarding::sources;

namespace {

// Two ids that differ, so that an entry can belong to the brain under test or to another one.
const QString ours = QStringLiteral("BRAIN-OURS");
const QString theirs = QStringLiteral("BRAIN-THEIRS");

// Without a display name the shown name is the last part of the path, so /in/b.pdf reads as b.pdf.
// A display name replaces it: /in/x is shown as Report.pdf.
OnboardingProgressEntry progressEntry(const QString& path, OnboardingFileStatus status, const QString& brain = ours,
    std::optional<QString> displayName = std::nullopt)
{
    return { brain, path, std::move(displayName), status };
}

// Keeps the order of the entries, because the sorting test compares the whole list of names.
QStringList shownNames(const QList<OnboardingProgressEntry>& entries)
{
    QStringList shown;
    for (const OnboardingProgressEntry& e : entries) {
        shown << entryName(e);
    }
    return shown;
}

// The expected values fit an average in which a finished file counts 1, one being indexed 0.5 and
// a queued one 0. Done, indexing and queued give (1 + 0.5 + 0) / 3 = 0.5, and four being indexed
// give 2 / 4 = 0.5. The label counts finished files alone, hence "0 of 4 ready" beside a half-full
// bar. With no entries there is nothing to divide by, so the label is a waiting text and the value
// 0.
TEST(OnboardingProgressFigures, LabelAndValueFollowThisBrainsEntriesOnly)
{
    struct Case
    {
        const char* name;
        QList<OnboardingProgressEntry> all;
        QString label;
        double value;
    };
    const std::vector<Case> cases {
        { "empty", {}, u"Preparing..."_qs, 0.0 },
        { "done, indexing, OnboardingFileStatus::queued",
            { progressEntry(u"/a"_qs, OnboardingFileStatus::indexingDone),
                progressEntry(u"/b"_qs, OnboardingFileStatus::beginIndexing),
                progressEntry(u"/c"_qs, OnboardingFileStatus::queued) },
            u"1 of 3 ready"_qs, 0.5 },
        { "four being indexed",
            { progressEntry(u"/a"_qs, OnboardingFileStatus::beginIndexing),
                progressEntry(u"/b"_qs, OnboardingFileStatus::beginIndexing),
                progressEntry(u"/c"_qs, OnboardingFileStatus::beginIndexing),
                progressEntry(u"/d"_qs, OnboardingFileStatus::beginIndexing) },
            u"0 of 4 ready"_qs, 0.5 },
        { "all done",
            { progressEntry(u"/a"_qs, OnboardingFileStatus::indexingDone),
                progressEntry(u"/b"_qs, OnboardingFileStatus::indexingDone) },
            u"2 of 2 ready"_qs, 1.0 },
        { "another brain's run is no source of ours",
            { progressEntry(u"/a"_qs, OnboardingFileStatus::indexingDone),
                progressEntry(u"/x"_qs, OnboardingFileStatus::queued, theirs),
                progressEntry(u"/y"_qs, OnboardingFileStatus::queued, theirs) },
            u"1 of 1 ready"_qs, 1.0 },
        { "only another brain's entries", { progressEntry(u"/x"_qs, OnboardingFileStatus::beginIndexing, theirs) },
            u"Preparing..."_qs, 0.0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The label and value functions are given no brain id, so another brain's entries have to
        // be removed before they are called. In the fifth case one of three entries remains, which
        // makes "1 of 1 ready" and 1.0.
        const QList<OnboardingProgressEntry> entries = progressEntries(c.all, ours);
        EXPECT_EQ(indexingProgressLabel(entries), c.label);
        EXPECT_DOUBLE_EQ(indexingProgressValue(entries), c.value);
    }
}

TEST(OnboardingProgressFigures, EntriesAreOrderedByStatusThenNameWithoutCase)
{
    // The queued names tell two kinds of comparison apart: ignoring case gives A.docx, b.pdf,
    // Report.pdf, while comparing character codes would put Report.pdf before b.pdf.
    const QList<OnboardingProgressEntry> all { progressEntry(u"/in/b.pdf"_qs, OnboardingFileStatus::queued),
        progressEntry(u"/in/z.txt"_qs, OnboardingFileStatus::beginIndexing),
        progressEntry(u"/in/a.md"_qs, OnboardingFileStatus::indexingDone),
        progressEntry(u"/in/A.docx"_qs, OnboardingFileStatus::queued),
        progressEntry(u"/in/x"_qs, OnboardingFileStatus::queued, ours, u"Report.pdf"_qs) };
    // Files being indexed come first, then queued ones, then finished ones. The status outranks
    // the name, so a.md comes last although its name would sort near the top.
    EXPECT_EQ(shownNames(progressEntries(all, ours)),
        (QStringList { u"z.txt"_qs, u"A.docx"_qs, u"b.pdf"_qs, u"Report.pdf"_qs, u"a.md"_qs }));
    EXPECT_TRUE(progressEntries(all, QString()).isEmpty()) << "without a brain nothing is ours";
}

TEST(OnboardingProgressFigures, CardProgressFallsBackToTheRunsEnd)
{
    // One finished, two being indexed and one queued make (1 + 0.5 + 0.5 + 0) / 4 = 0.5. An empty
    // list has nothing to average, so there the flag decides between 0 and 1.
    const QList<OnboardingProgressEntry> mixed { progressEntry(u"/a"_qs, OnboardingFileStatus::indexingDone),
        progressEntry(u"/b"_qs, OnboardingFileStatus::beginIndexing),
        progressEntry(u"/c"_qs, OnboardingFileStatus::beginIndexing),
        progressEntry(u"/d"_qs, OnboardingFileStatus::queued) };
    EXPECT_DOUBLE_EQ(calculateProgress(mixed, false), 0.5);
    EXPECT_DOUBLE_EQ(calculateProgress({}, false), 0.0);
    EXPECT_DOUBLE_EQ(calculateProgress({}, true), 1.0);
    EXPECT_EQ(progressPercentText(0.5), u"50% complete"_qs);
    // The percentage is cut, not rounded: 37.9 becomes 37. NaN has no whole-number value and reads
    // as 0.
    EXPECT_EQ(progressPercentText(0.379), u"37% complete"_qs);
    EXPECT_EQ(progressPercentText(std::numeric_limits<double>::quiet_NaN()), u"0% complete"_qs);
}

// The same file name can map to different icons on the two pages, so neither table can stand in
// for the other: a pptx is a pair of rectangles on one and a plain doc on the other, and a name
// with no extension is a doc or a folder. Extensions match in capitals too, as Report.PDF and
// notes.TXT show, and the unlisted png falls back to doc on both.
TEST(OnboardingFileIcons, TheTwoPagesKeepTheirOwnTables)
{
    struct Case
    {
        const char* name;
        QString tryPage;
        QString createPage;
    };
    const std::vector<std::pair<QString, Case>> cases {
        { u"Report.PDF"_qs, { "pdf in capitals", u"doc"_qs, u"doc.richtext"_qs } },
        { u"notes.TXT"_qs, { "text", u"doc.plaintext"_qs, u"doc.text"_qs } },
        { u"notes.md"_qs, { "markdown", u"doc.plaintext"_qs, u"doc.text"_qs } },
        { u"plan.docx"_qs, { "word", u"doc.text"_qs, u"doc.text"_qs } },
        { u"data.xlsx"_qs, { "sheet", u"tablecells"_qs, u"tablecells"_qs } },
        { u"deck.pptx"_qs, { "slides", u"rectangle.on.rectangle"_qs, u"doc"_qs } },
        { u"photo.png"_qs, { "other", u"doc"_qs, u"doc"_qs } },
        { u"README"_qs, { "no extension", u"doc"_qs, u"folder"_qs } },
    };
    for (const auto& [fileName, c] : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(tryWithFileIcon(fileName), c.tryPage);
        EXPECT_EQ(sourceFileIcon(fileName), c.createPage);
    }
}

TEST(OnboardingDemoSources, DemoFilesHaveTheirOwnIconsAndWebSourcesShowTheirHost)
{
    // A third table: a PDF is a plain doc here, not the rich text icon of the create page, and a
    // name with no extension is a doc, not a folder.
    for (const auto& [name, icon] : std::vector<std::pair<QString, QString>> { { u"Q3 Report.PDF"_qs, u"doc"_qs },
             { u"export.CSV"_qs, u"tablecells"_qs }, { u"schema.sql"_qs, u"cylinder"_qs },
             { u"notes.md"_qs, u"doc.plaintext"_qs }, { u"photo.png"_qs, u"doc"_qs }, { u"README"_qs, u"doc"_qs } }) {
        EXPECT_EQ(demoFileIcon(name), icon) << name.toStdString();
    }
    // Path and query are dropped and the host is left. Text from which no host can be read is
    // shown as it was given.
    EXPECT_EQ(webSourceLabel(u"https://ex.com/a?b"_qs), u"ex.com"_qs);
    EXPECT_EQ(webSourceLabel(u"plain words"_qs), u"plain words"_qs);
    EXPECT_EQ(webSourceLabel(u"docs.example.org"_qs), u"docs.example.org"_qs) << "no scheme: no host either";
}

TEST(OnboardingSourceRows, SubtitleNamesKindPagesAndAge)
{
    const QDateTime now = QDateTime::currentDateTime();
    // Kind, page count and age are joined by a middle dot, and one page takes the singular.
    const OnboardingBrainFile pdf { u"/b/Plan.pdf"_qs, u"Plan.pdf"_qs, u"pdf"_qs, now.addSecs(-5) };
    EXPECT_EQ(fileSubtitle(pdf, 12, now), u"PDF \u00B7 12 pages \u00B7 Added just now"_qs);
    EXPECT_EQ(fileSubtitle(pdf, 1, now), u"PDF \u00B7 1 page \u00B7 Added just now"_qs);
    // No type, no extension, no page count and no date: each part drops out and the subtitle is
    // empty, without stray separators.
    const OnboardingBrainFile bare { u"/b/README"_qs, u"README"_qs, std::nullopt, std::nullopt };
    EXPECT_EQ(fileSubtitle(bare, std::nullopt, now), QString());
    // An empty type counts as a missing one, so the kind comes from the extension and md shows as
    // MD. The 600 seconds make the 10 minutes.
    const OnboardingBrainFile older { u"/b/notes.md"_qs, u"notes.md"_qs, QString(), now.addSecs(-600) };
    EXPECT_EQ(fileSubtitle(older, std::nullopt, now), u"MD \u00B7 Added 10 min. ago"_qs);
}

TEST(OnboardingSourceRows, MergeKeepsFirstPlaceAndLastContent)
{
    const QDateTime now = QDateTime::currentDateTime();
    const QList<OnboardingBrainFile> files { { u"/b/a.pdf"_qs, u"a.pdf"_qs, u"pdf"_qs, now },
        { u"/b/b.md"_qs, u"b.md"_qs, std::nullopt, std::nullopt } };
    // The run alone knows c.csv, which gets a row of its own, while a.pdf is also among the files
    // and shares that file's row.
    const QList<OnboardingProgressEntry> entries { progressEntry(u"/b/c.csv"_qs, OnboardingFileStatus::beginIndexing),
        progressEntry(u"/b/a.pdf"_qs, OnboardingFileStatus::queued) };
    // The nameless integration is shown as "Connected source", and the one whose last value is
    // false gets no row. The id is built from the name, so the second "Team notes" merges with the
    // first: four integrations give two rows.
    const QList<OnboardingIntegration> integrations { { u"Team notes"_qs, u"notion"_qs, true },
        { QString(), std::nullopt, true }, { u"Old"_qs, std::nullopt, false },
        { u"Team notes"_qs, u"drive"_qs, true } };
    const QList<SourceRow> rows = sourceRows(files, entries, integrations, {}, now);
    QStringList ids;
    for (const SourceRow& row : rows) {
        ids << row.id;
    }
    // Files come first, then entries without a listed file, then integrations. A merged row stays
    // where its id first appeared, so a.pdf leads although its entry is the last of the progress
    // list.
    EXPECT_EQ(ids,
        (QStringList { u"/b/a.pdf"_qs, u"/b/b.md"_qs, u"/b/c.csv"_qs, u"integration:Team notes"_qs,
            u"integration:Connected source"_qs }));
    EXPECT_EQ(rows[0].statusText, u"Queued"_qs) << "the progress entry's content wins";
    // The queued entry brings no subtitle, so the kind and date of the file go away together with
    // the content it replaces.
    EXPECT_FALSE(rows[0].subtitle.has_value());
    EXPECT_EQ(rows[1].statusText, u"Ready"_qs);
    EXPECT_EQ(rows[1].icon, u"doc.text"_qs);
    EXPECT_EQ(rows[2].statusText, u"Indexing"_qs);
    EXPECT_EQ(rows[2].tone, SourceStatusTone::accent);
    EXPECT_EQ(rows[3].statusText, u"Connected"_qs);
    EXPECT_EQ(rows[3].icon, u"link"_qs);
    EXPECT_EQ(readyRowCount(rows), 1) << "OnboardingFileStatus::queued files and connected sources are not indexed yet";
}

// A stored outcome outranks a finished run: every entry here reports indexingDone, yet rows read
// as failed, queued or unsupported. In the merge test the entry for a.pdf was still queued, and
// there it did replace the file's content.
TEST(OnboardingSourceRows, EachFileShowsItsStoredOutcomeWhateverItsRunReported)
{
    const QDateTime now = QDateTime::currentDateTime();
    const auto file = [&](const QString& name, OnboardingFileOutcome outcome, const QString& failure) {
        OnboardingBrainFile made { u"/b/"_qs + name, name, std::nullopt, now };
        made.outcome = outcome;
        made.failure = failure;
        return made;
    };
    // The order matters, since the expected table is matched by position. A failure text takes the
    // place of the subtitle; silent.txt failed without one and keeps its kind and age.
    const QList<OnboardingBrainFile> files { file(u"in.md"_qs, OnboardingFileOutcome::indexed, QString()),
        file(u"bad.pdf"_qs, OnboardingFileOutcome::failed, u"The file is not a readable PDF."_qs),
        file(u"silent.txt"_qs, OnboardingFileOutcome::failed, QString()),
        file(u"next.txt"_qs, OnboardingFileOutcome::waiting, QString()),
        file(u"song.xyz"_qs, OnboardingFileOutcome::unsupported, QString()) };
    // Every run reported its end, and a file the brain keeps no record of reads as its run said.
    QList<OnboardingProgressEntry> entries;
    for (const OnboardingBrainFile& listed : files) {
        entries << progressEntry(listed.id, OnboardingFileStatus::indexingDone);
    }
    entries << progressEntry(u"/b/unread.md"_qs, OnboardingFileStatus::indexingDone);
    const QList<SourceRow> rows = sourceRows(files, entries, {}, {}, now);
    // Five files and one entry without a file. A mismatch has to end the test here, because the
    // loop runs to rows.size() and indexes a table of six elements.
    ASSERT_EQ(rows.size(), 6);
    const struct
    {
        QString status;
        SourceStatusTone tone;
        std::optional<QString> subtitle;
    } expected[] = {
        { u"Ready"_qs, SourceStatusTone::success, u"MD \u00B7 Added just now"_qs },
        { u"Failed"_qs, SourceStatusTone::failure, u"The file is not a readable PDF."_qs },
        { u"Failed"_qs, SourceStatusTone::failure, u"TXT \u00B7 Added just now"_qs },
        { u"Queued"_qs, SourceStatusTone::secondary, u"TXT \u00B7 Added just now"_qs },
        { u"Unsupported"_qs, SourceStatusTone::secondary, u"XYZ \u00B7 Added just now"_qs },
        { u"Ready"_qs, SourceStatusTone::success, std::nullopt },
    };
    for (qsizetype i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].title.toStdString());
        EXPECT_EQ(rows[i].statusText, expected[i].status);
        EXPECT_EQ(rows[i].tone, expected[i].tone);
        EXPECT_EQ(rows[i].subtitle, expected[i].subtitle);
    }
    EXPECT_EQ(readyRowCount(rows), 2) << "a failed, waiting or unsupported file does not count as indexed";
}

TEST(OnboardingKnowledge, ScoreLabelAndBar)
{
    // Unlike the progress text, this label rounds: 11.25 becomes 11 and 12.5 becomes 13.
    EXPECT_EQ(knowledgePercentLabel(0.1125), u"11%"_qs);
    EXPECT_EQ(knowledgePercentLabel(0.95), u"95%"_qs);
    EXPECT_EQ(knowledgePercentLabel(0.125), u"13%"_qs) << "halves away from zero";
    EXPECT_EQ(knowledgePercentLabel(0.05), u"5%"_qs);
    struct Case
    {
        double score;
        double width;
        double fill;
    };
    // The fills fit a score held between 0.05 and 1, multiplied by the width, with 18 as the
    // smallest result. So 0.1125 of 400 is 45, a score of 2 fills all 400, and 0.01 is lifted to
    // 0.05, which gives 20. NaN ends at the same 20 as the lowest score. For a width of 10 the
    // product is 5, and the minimum of 18 applies instead.
    for (const Case& c : { Case { 0.1125, 400, 45 }, Case { 0.95, 400, 380 }, Case { 2, 400, 400 },
             Case { 0.01, 400, 20 }, Case { std::nan(""), 400, 20 }, Case { 0.5, 10, 18 } }) {
        SCOPED_TRACE(c.score);
        EXPECT_DOUBLE_EQ(knowledgeBarFill(c.score, c.width), c.fill);
    }
}

TEST(OnboardingBrainNames, TakenNamesGetTheNextFreeNumber)
{
    const QStringList taken { u"my brain"_qs, u"My Brain 2"_qs, u"A"_qs };
    // Names are compared whole and without case, so the taken "A" does not block "AB".
    const auto isFree = [&taken](const QString& name) {
        return !taken.contains(name, Qt::CaseInsensitive);
    };
    // Blanks are trimmed first. "My Brain" then clashes with "my brain", "My Brain 2" is taken as
    // well, and 3 is the first free number. It is appended to the name as typed, so the capitals
    // stay.
    EXPECT_EQ(uniqueBrainName(u"  My Brain "_qs, u"x"_qs, isFree), u"My Brain 3"_qs);
    EXPECT_EQ(uniqueBrainName(u"AB"_qs, u"x"_qs, isFree), u"AB"_qs);
    EXPECT_EQ(uniqueBrainName(u"My Work"_qs, u"x"_qs, isFree), u"My Work"_qs);
    EXPECT_EQ(uniqueBrainName(u"   "_qs, u"Research"_qs, isFree), u"Research"_qs) << "blank falls back";
    EXPECT_EQ(uniqueBrainName(u"Работа"_qs, u"x"_qs, isFree), u"Работа"_qs) << "any script";
}

TEST(OnboardingSamples, FourDocumentsInPageOrderWithFreshIds)
{
    // The list is made twice to compare ids: the first sample gets a new one with each call.
    const QList<SampleDocument> first = sampleDocuments();
    const QList<SampleDocument> second = sampleDocuments();
    QStringList shown;
    for (const SampleDocument& sample : first) {
        shown << sample.displayName;
    }
    EXPECT_EQ(shown,
        (QStringList { u"Product Requirements.pdf"_qs, u"Meeting Notes.docx"_qs, u"Project Brief.md"_qs,
            u"Research Paper.pdf"_qs }));
    EXPECT_NE(first[0].id, second[0].id);
    // Zero drops the number from this title, while the file count keeps it as "0 files".
    EXPECT_EQ(addExamplesTitle(0), u"Add examples"_qs);
    EXPECT_EQ(addExamplesTitle(1), u"Add 1 example"_qs);
    EXPECT_EQ(addExamplesTitle(2), u"Add 2 examples"_qs);
    EXPECT_EQ(fileCountText(1), u"1 file"_qs);
    EXPECT_EQ(fileCountText(0), u"0 files"_qs);
}

} // namespace
