/*
 * Checks that ChunkRows gives back each row's id, source and position exactly as appended, and
 * finds rows by id or by source, while removals renumber the rows that stay. Fixed cases cover
 * unusual ids, runs of rows from one source and positions too wide for 32 bits; a random test then
 * compares long mixes of appends and removals with a plain list. The last test does the same one
 * level up, taking a DocumentManager through saving and reopening. A row index is valid only until
 * the next removal, so the expected indexes are those after it.
 */
#include "index/document/ChunkRows.h"
#include "IndexTestSupport.h"
#include "index/document/DocumentManager.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QHash>
#include <QTemporaryDir>

#include <limits>
#include <map>
#include <random>
#include <set>
#include <vector>

namespace corvane::chunk_rows_test {

struct Given
{
    const char* what;
    QString id;
};

// Only the first two are the program's own layouts; each other one differs from them by one thing
// a packed form would be tempted to take anyway, and must come back as it was given.
const std::vector<Given>& givenRows()
{
    // Tests below pick entries by index (0, 4 and 9) and spell out row lists and sizes that follow
    // from there being ten. Adding or moving an entry changes those expected values too.
    static const std::vector<Given> rows {
        { "program's id", QStringLiteral("0190A3F2-7B1C-7ABC-8DEF-0123456789AB") },
        { "another of them", QStringLiteral("FFFFFFFF-0000-7000-8000-000000000001") },
        { "lower-case id", QStringLiteral("0190a3f2-7b1c-7abc-8def-0123456789ab") },
        { "id in braces", QStringLiteral("{0190A3F2-7B1C-7ABC-8DEF-0123456789AC}") },
        { "dash out of place", QStringLiteral("0190A3F27-B1C-7ABC-8DEF-0123456789AB") },
        { "not a hex digit", QStringLiteral("0190A3F2-7B1C-7ABC-8DEF-0123456789AG") },
        { "id one digit short", QStringLiteral("0190A3F2-7B1C-7ABC-8DEF-0123456789A") },
        { "id without dashes", QStringLiteral("0190A3F27B1C7ABC8DEF0123456789AB") },
        { "empty", QString() },
        { "words", QStringLiteral("chunk-é-1") },
    };
    return rows;
}

// Deals rows out to three sources in turn: rows 0, 3, 6 and 9 share "/notes/0.md", and
// "/notes/3.md" never occurs.
QString sourceOf(size_t row)
{
    return QStringLiteral("/notes/%1.md").arg(row % 3);
}

TEST(ChunkRowsTest, EveryRowReadsBackTheStringsItWasGivenAndIsFoundByItsIdAlone)
{
    ChunkRows rows;
    const std::vector<Given>& given = givenRows();
    for (size_t row = 0; row < given.size(); ++row) {
        // Positions start at -1 and are one less than the row, so a negative one is covered and a
        // position mixed up with a row index shows.
        rows.append(given[row].id, sourceOf(row), qint64(row) - 1);
    }
    EXPECT_FALSE(rows.idsRepeat());
    for (size_t row = 0; row < given.size(); ++row) {
        SCOPED_TRACE(given[row].what);
        EXPECT_EQ(rows.id(qint64(row)), given[row].id);
        EXPECT_EQ(rows.source(qint64(row)), sourceOf(row));
        EXPECT_EQ(rows.position(qint64(row)), qint64(row) - 1);
        EXPECT_EQ(rows.rowOf(given[row].id), std::optional<qint64>(qint64(row)));
    }
    // Well formed, but differs from row 0's id in its last digit: a lookup must compare the whole
    // id.
    EXPECT_EQ(rows.rowOf(QStringLiteral("0190A3F2-7B1C-7ABC-8DEF-0123456789AE")), std::nullopt);
    EXPECT_EQ(rows.rowsOf(QStringLiteral("/notes/1.md")), (QList<qint64> { 1, 4, 7 }));
    EXPECT_TRUE(rows.rowsOf(QStringLiteral("/notes/3.md")).isEmpty());
}

TEST(ChunkRowsTest, ARepeatedIdIsFoundAtItsFirstRowAndRemovingRowsRenumbersEveryIndex)
{
    ChunkRows rows;
    const std::vector<Given>& given = givenRows();
    for (size_t row = 0; row < given.size(); ++row) {
        rows.append(given[row].id, sourceOf(row), qint64(row));
    }
    // Rows 10 and 11 repeat one id in the program's layout and one in free words, so both kinds
    // are tried as duplicates.
    rows.append(given[0].id, QStringLiteral("/other.md"), 99);
    rows.append(given[9].id, QStringLiteral("/other.md"), 100);
    EXPECT_TRUE(rows.idsRepeat());
    EXPECT_EQ(rows.rowOf(given[0].id), std::optional<qint64>(0));
    EXPECT_EQ(rows.rowOf(given[9].id), std::optional<qint64>(9));

    // Rows 0, 3, 6 and 9 are every row of "/notes/0.md", and the first of each repeated id.
    std::vector<bool> gone(size_t(rows.size()), false);
    for (size_t row : { 0, 3, 6, 9 }) {
        gone[row] = true;
    }
    // The flags mark the rows that go, not those that stay. Of twelve rows 1, 2, 4, 5, 7, 8, 10
    // and 11 stay and become 0 to 7 in that order.
    rows.keepRows(gone);
    ASSERT_EQ(rows.size(), 8);
    // The first copies are gone, so the later ones are now the only rows with their ids: old rows
    // 10 and 11 are found at 6 and 7.
    EXPECT_FALSE(rows.idsRepeat());
    EXPECT_EQ(rows.rowOf(given[0].id), std::optional<qint64>(6));
    EXPECT_EQ(rows.position(6), 99);
    EXPECT_EQ(rows.rowOf(given[9].id), std::optional<qint64>(7));
    EXPECT_EQ(rows.id(7), given[9].id);
    EXPECT_EQ(rows.rowOf(given[4].id), std::optional<qint64>(2));
    EXPECT_EQ(rows.id(2), given[4].id);
    EXPECT_EQ(rows.position(2), 4);
    EXPECT_TRUE(rows.rowsOf(QStringLiteral("/notes/0.md")).isEmpty());
    // Formerly rows 2, 5 and 8.
    EXPECT_EQ(rows.rowsOf(QStringLiteral("/notes/2.md")), (QList<qint64> { 1, 3, 5 }));
    EXPECT_EQ(rows.rowsOf(QStringLiteral("/other.md")), (QList<qint64> { 6, 7 }));
}

TEST(ChunkRowsTest, ThousandsOfTheProgramsIdsAreEachFoundAtTheirRow)
{
    ChunkRows rows;
    QStringList ids;
    for (int row = 0; row < 5000; ++row) {
        ids.append(newChunkId());
        rows.append(ids.back(), sourceOf(size_t(row)), row);
    }
    EXPECT_FALSE(rows.idsRepeat());
    for (int row = 0; row < ids.size(); ++row) {
        // ASSERT ends the test at the first wrong row instead of reporting thousands.
        ASSERT_EQ(rows.rowOf(ids[row]), std::optional<qint64>(row)) << row;
        ASSERT_EQ(rows.id(row), ids[row]);
    }
}

struct RunsCase
{
    const char* what;
    /// One letter a row, its source; rows marked in `gone` are then removed and `after` appended.
    const char* before;
    // Indexes into `before`, ahead of any renumbering.
    std::set<qint64> gone;
    const char* after;
    // Indexes after the removal and the appends. A letter with an empty list stands for a source
    // that has lost all its rows and must then be found nowhere.
    std::map<char, QList<qint64>> expected;
};

TEST(ChunkRowsTest, EachSourcesRowsComeBackAscendingThroughInterleavingReAddingAndRemovals)
{
    // Worked through for "abacada" without rows 1 and 5: the rows left read "aacaa", so a has 0,
    // 1, 3 and 4 and c has 2. For "abb" without row 0 and with "ba" appended they read "bbba": the
    // new b carries on the run at 0 and 1, and a starts again at 3.
    const std::vector<RunsCase> cases {
        { "one run", "aaaa", {}, "", { { 'a', { 0, 1, 2, 3 } } } },
        { "interleaved", "abab", {}, "", { { 'a', { 0, 2 } }, { 'b', { 1, 3 } } } },
        { "re-added after another source", "aabba", {}, "", { { 'a', { 0, 1, 4 } }, { 'b', { 2, 3 } } } },
        { "middle of a run removed", "aaaaab", { 2 }, "", { { 'a', { 0, 1, 2, 3 } }, { 'b', { 4 } } } },
        { "first of a run removed", "baaab", { 1 }, "", { { 'a', { 1, 2 } }, { 'b', { 0, 3 } } } },
        { "last of a run removed", "baaab", { 3 }, "", { { 'a', { 1, 2 } }, { 'b', { 0, 3 } } } },
        { "removal joins two runs", "aabaa", { 2 }, "", { { 'a', { 0, 1, 2, 3 } }, { 'b', {} } } },
        { "removal joins some runs of many", "abacada", { 1, 5 }, "",
            { { 'a', { 0, 1, 3, 4 } }, { 'b', {} }, { 'c', { 2 } }, { 'd', {} } } },
        { "re-added after every row went", "ab", { 0 }, "aa", { { 'a', { 1, 2 } }, { 'b', { 0 } } } },
        { "appended onto a run after removals", "aab", { 2 }, "ab", { { 'a', { 0, 1, 2 } }, { 'b', { 3 } } } },
        { "appended after a gap left by removals", "abb", { 0 }, "ba", { { 'a', { 3 } }, { 'b', { 0, 1, 2 } } } },
        { "everything removed", "abab", { 0, 1, 2, 3 }, "", { { 'a', {} }, { 'b', {} } } },
    };
    // Hides the function of the same name above: here the source comes from a letter, not from a
    // row number.
    const auto sourceOf = [](char letter) {
        return QStringLiteral("/notes/%1.md").arg(QLatin1Char(letter));
    };
    for (const RunsCase& c : cases) {
        SCOPED_TRACE(c.what);
        ChunkRows rows;
        qint64 position = 0;
        const auto append = [&](const char* letters) {
            for (const char* letter = letters; *letter != 0; ++letter) {
                rows.append(newChunkId(), sourceOf(*letter), position);
                ++position;
            }
        };
        append(c.before);
        // Cases without removals never call keepRows, so they test appending alone.
        if (!c.gone.empty()) {
            std::vector<bool> gone(size_t(rows.size()), false);
            for (qint64 row : c.gone) {
                gone[size_t(row)] = true;
            }
            rows.keepRows(gone);
        }
        append(c.after);
        for (const auto& [letter, expected] : c.expected) {
            EXPECT_EQ(rows.rowsOf(sourceOf(letter)), expected) << letter;
            for (qint64 row : expected) {
                // The opposite direction: a row listed for a source must also name that source
                // itself.
                EXPECT_EQ(rows.source(row), sourceOf(letter)) << row;
            }
        }
        // No case uses z, so this source was never appended.
        EXPECT_TRUE(rows.rowsOf(sourceOf('z')).isEmpty());
    }
}

TEST(ChunkRowsTest, EveryPositionReadsBackTheSameThroughRemovals)
{
    // Held as qint64 so that stepping one past either 32-bit limit below does not overflow.
    constexpr qint64 int32Max = std::numeric_limits<qint32>::max();
    constexpr qint64 int32Min = std::numeric_limits<qint32>::min();
    // Values on and just past both 32-bit limits, and the 64-bit extremes. qint64(quint32(-1)) is
    // 4294967295, whose low 32 bits equal those of -1: cut to 32 bits the two could not be told
    // apart.
    const std::vector<qint64> positions { 0, -1, int32Max, int32Max + 1, int32Min, int32Min - 1,
        std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::min(), qint64(1) << 40, -(qint64(1) << 40),
        qint64(quint32(-1)), 7 };
    ChunkRows rows;
    for (size_t row = 0; row < positions.size(); ++row) {
        rows.append(newChunkId(), sourceOf(row), positions[row]);
    }
    for (size_t row = 0; row < positions.size(); ++row) {
        EXPECT_EQ(rows.position(qint64(row)), positions[row]) << row;
    }
    // Every other row goes, among them wide positions kept before wide ones that stay.
    std::vector<bool> gone(positions.size(), false);
    std::vector<qint64> kept;
    for (size_t row = 0; row < positions.size(); ++row) {
        // Rows 1, 3, 5 and so on go. Of the wide values, the 64-bit maximum, 2^40 and 4294967295
        // stay and move to rows 3, 4 and 5.
        gone[row] = row % 2 == 1;
        if (!gone[row]) {
            kept.push_back(positions[row]);
        }
    }
    rows.keepRows(gone);
    // A wide position appended after the removal must get a place of its own and leave the wide
    // ones already kept as they are.
    rows.append(newChunkId(), sourceOf(0), int32Min - 2);
    kept.push_back(int32Min - 2);
    ASSERT_EQ(rows.size(), qsizetype(kept.size()));
    for (size_t row = 0; row < kept.size(); ++row) {
        EXPECT_EQ(rows.position(qint64(row)), kept[row]) << row;
    }
}

/// A plain list of what each row was given, and what every lookup must answer from it.
struct ModelRow
{
    QString id;
    QString source;
    qint64 position;
};

// The parameter goes to the ChunkRows constructor and changes only how sources are held, so the
// same expectations apply to each value.
class ChunkRowsModelTest : public ::testing::TestWithParam<quint32>
{
};

TEST_P(ChunkRowsModelTest, RandomAppendsAndRemovalsAnswerAsAPlainListOfRows)
{
    // A fixed seed gives each parameter the same steps and lets a failure be repeated. The
    // distributions in `below` may still draw other numbers with another standard library.
    std::mt19937 random(20270102);
    // A number from 0 to n - 1; n must be at least 1, so callers check that a list has entries
    // before drawing from it.
    const auto below = [&](int n) {
        return int(std::uniform_int_distribution<int>(0, n - 1)(random));
    };
    const std::vector<Given>& given = givenRows();
    QStringList sources;
    for (int s = 0; s < 40; ++s) {
        sources.append(QStringLiteral("/folder/%1/note %2.md").arg(s % 5).arg(s));
    }
    // A quarter of the positions are wide, a quarter run from 0 down to -99999, and the other half
    // lie between 0 and 199.
    const auto anyPosition = [&]() -> qint64 {
        switch (below(4)) {
        case 0:
            return qint64(random()) << 32 | qint64(random());
        case 1:
            return -qint64(below(100000));
        default:
            return below(200);
        }
    };
    QStringList ids;
    // One draw in ten repeats an earlier id, possibly one whose row has since gone. Another takes
    // a given id with a number from 0 to 49 added, which makes only 500 different ids and so can
    // repeat as well. One is in plain words, and the other seven are new program ids. With nothing
    // to repeat yet, the first kind falls through to a new id.
    const auto anyId = [&]() -> QString {
        const int kind = below(10);
        if (kind == 0 && !ids.isEmpty()) {
            return ids[below(int(ids.size()))];
        }
        if (kind == 1) {
            return given[size_t(below(int(given.size())))].id + QString::number(below(50));
        }
        ids.append(kind == 2 ? QStringLiteral("chunk %1").arg(ids.size()) : newChunkId());
        return ids.back();
    };

    ChunkRows rows(GetParam());
    std::vector<ModelRow> model;
    // Works out every answer afresh from the model, so nothing is carried over from one check to
    // the next. A failed ASSERT leaves only this lambda; the steps after it still run.
    const auto expectModel = [&](int step) {
        SCOPED_TRACE(step);
        ASSERT_EQ(rows.size(), qsizetype(model.size()));
        QHash<QString, QList<qint64>> rowsOfSource;
        QHash<QString, qint64> firstRowOfId;
        bool repeat = false;
        for (size_t row = 0; row < model.size(); ++row) {
            const ModelRow& m = model[row];
            ASSERT_EQ(rows.id(qint64(row)), m.id) << row;
            ASSERT_EQ(rows.source(qint64(row)), m.source) << row;
            ASSERT_EQ(rows.position(qint64(row)), m.position) << row;
            rowsOfSource[m.source].append(qint64(row));
            // Must come before the insert below, or each id would count as its own repeat.
            repeat = repeat || firstRowOfId.contains(m.id);
            // Puts back the row already stored if there is one, so the first row of a repeated id
            // is kept.
            firstRowOfId.insert(m.id, firstRowOfId.value(m.id, qint64(row)));
        }
        // Goes over all the sources, including those without a row at the moment, for which both
        // sides must give an empty list.
        for (const QString& source : sources) {
            ASSERT_EQ(rows.rowsOf(source), rowsOfSource.value(source)) << source.toStdString();
        }
        for (auto it = firstRowOfId.cbegin(); it != firstRowOfId.cend(); ++it) {
            ASSERT_EQ(rows.rowOf(it.key()), std::optional<qint64>(it.value())) << it.key().toStdString();
        }
        EXPECT_EQ(rows.rowOf(QStringLiteral("never given")), std::nullopt);
        EXPECT_EQ(rows.idsRepeat(), repeat);
    };

    for (int step = 0; step < 150; ++step) {
        // About one step in four removes rows; the others append between 1 and 80.
        if (below(4) == 0 && !model.empty()) {
            // A few scattered rows, or every row of one source, as re-indexing a file removes them.
            const QString source = sources[below(int(sources.size()))];
            const bool wholeSource = below(2) == 0;
            std::vector<bool> gone(model.size());
            std::vector<ModelRow> kept;
            for (size_t row = 0; row < model.size(); ++row) {
                // A source without rows, or an unlucky draw, marks nothing; keepRows must then
                // leave everything in place.
                gone[row] = wholeSource ? model[row].source == source : below(20) == 0;
                if (!gone[row]) {
                    kept.push_back(model[row]);
                }
            }
            rows.keepRows(gone);
            model = std::move(kept);
        } else {
            // A file's chunks come together; now and then another's are mixed in.
            const QString source = sources[below(int(sources.size()))];
            const int count = 1 + below(80);
            for (int chunk = 0; chunk < count; ++chunk) {
                const QString& of = below(12) == 0 ? sources[below(int(sources.size()))] : source;
                model.push_back(ModelRow { anyId(), of, anyPosition() });
                // Taken from the model's new row, because drawing an id or position a second time
                // would give another value.
                rows.append(model.back().id, of, model.back().position);
            }
        }
        // A check walks every row, so it runs only after steps 9, 19 and so on up to 149.
        if (step % 10 == 9) {
            expectModel(step);
        }
    }
    // Guards the test itself: if removals had kept the list short, the checks above would have
    // shown little.
    EXPECT_GT(model.size(), size_t(2000));
    expectModel(150);
}

// All sources named by the rows themselves, and (as past half a billion sources) all but three
// found aside.
INSTANTIATE_TEST_SUITE_P(SourcesInRow, ChunkRowsModelTest, ::testing::Values(ChunkRows::maxSourcesInRow, 3U),
    [](const ::testing::TestParamInfo<quint32>& info) {
        // The name becomes part of the test's name and must be unique in the suite. Another value
        // in the list needs a name here too, as it would also come out as "Three".
        return info.param == ChunkRows::maxSourcesInRow ? std::string("All") : std::string("Three");
    });

/// A store's rows through adds, removals, saves and a reopening, against the list they must equal.
class ChunkStoreRowsTest : public ::testing::Test
{
protected:
    QString path() const { return dir.filePath(DocumentManager::fileName); }

    // Appends the same chunks in the same order to the store and to `expected`, which must stay in
    // step for expectRows to mean anything. The tag goes into texts, sources and the hand-made
    // ids, so two calls with different tags do not collide.
    void add(DocumentManager& store, int sources, int perSource, const QString& tag)
    {
        DocumentList added;
        for (int s = 0; s < sources; ++s) {
            for (int p = 0; p < perSource; ++p) {
                const QString text = QStringLiteral("%1 %2 %3").arg(tag).arg(s).arg(p);
                // Every seventh chunk has an id of the kind another program might have written.
                const QString id
                    = (s * perSource + p) % 7 == 0 ? QStringLiteral("%1-%2-%3").arg(tag).arg(s).arg(p) : newChunkId();
                // Chunks at odd positions have no heading, so rows with and without one alternate
                // within each source.
                Document chunk = test::chunk(id, text, QStringLiteral("/folder/%1/note %2.md").arg(tag).arg(s), p,
                    p % 2 == 0 ? QStringLiteral("Heading") : QString());
                chunk.md5 = chunkMd5(text);
                added.append(chunk);
            }
        }
        store.addDocuments(added);
        expected.append(added);
    }

    // Fails if the source has no rows, so a misspelt name cannot pass as a removal. All the
    // indexes go in one call, since removing them one by one would renumber those still waiting.
    void removeSource(DocumentManager& store, const QString& source)
    {
        const QList<qint64> rows = store.findIndexesWithMatchingSource(source);
        ASSERT_FALSE(rows.isEmpty());
        EXPECT_EQ(store.deleteIndexes(rows), rows.size());
        // remove_if keeps the order of the chunks that stay, as the store is expected to.
        expected.erase(std::remove_if(expected.begin(), expected.end(),
                           [&](const Document& chunk) { return chunk.source() == source; }),
            expected.end());
    }

    // Compares the store with `expected` as a whole and then through its lookups. `expected` must
    // not be empty, because its last chunk is read.
    void expectRows(const DocumentManager& store, const char* step) const
    {
        SCOPED_TRACE(step);
        ASSERT_EQ(store.size(), expected.size());
        ASSERT_EQ(store.documents(), expected);
        QStringList someIds;
        // Every 13th row is a sample. 13 and the 7 used in `add` share no factor, so the sample
        // has ids of both kinds: row 0 has a hand-made one and row 13 a program id.
        for (qsizetype row = 0; row < expected.size(); row += 13) {
            someIds.append(expected[row].id);
            EXPECT_EQ(store.rowId(row), expected[row].id);
        }
        DocumentList someRows;
        for (qsizetype row = 0; row < expected.size(); row += 13) {
            someRows.append(expected[row]);
        }
        EXPECT_EQ(store.getDocsByID(someIds), someRows);
        // The last chunk's source is the most recently added one, so its ids are looked up where
        // appends and removals have moved rows.
        const Document& last = expected.back();
        QStringList idsOfLast;
        for (const Document& chunk : expected) {
            if (chunk.source() == last.source()) {
                idsOfLast.append(chunk.id);
            }
        }
        EXPECT_EQ(store.findIdsWithMatchingSource(last.source()), idsOfLast);
    }

    QTemporaryDir dir;
    DocumentList expected;
};

// The row count goes from 720 to 714 when one source of 6 is removed, to 834 with the second
// batch, and to 831 when the reopened store drops a source of 3.
TEST_F(ChunkStoreRowsTest, IdsHashesAndSourcesOfManySourcesSurviveAddsRemovalsSavesAndReopening)
{
    DocumentManager store(path());
    add(store, 120, 6, QStringLiteral("first"));
    ASSERT_TRUE(store.save().ok());
    expectRows(store, "saved");

    // Removes from the middle of rows already saved and then adds new ones, so the next check sees
    // saved and unsaved rows together.
    removeSource(store, QStringLiteral("/folder/first/note 7.md"));
    add(store, 40, 3, QStringLiteral("second"));
    expectRows(store, "changed after the save");
    ASSERT_TRUE(store.save().ok());
    expectRows(store, "saved again");

    QFile file(path());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), DocumentManager::serialize(expected)) << "the file is the rows in the stored layout";

    DocumentManager reopened(path());
    ASSERT_EQ(reopened.loadState(), DocumentManager::LoadState::Loaded);
    // Whatever the first store held only in memory is absent here: these rows come from the file.
    expectRows(reopened, "reopened");
    removeSource(reopened, QStringLiteral("/folder/second/note 0.md"));
    ASSERT_TRUE(reopened.save().ok());
    // Opens the file once more, so the removal is shown to have reached the disk and not just the
    // store that made it.
    expectRows(DocumentManager(path()), "reopened after a removal");
}

} // namespace corvane::chunk_rows_test
