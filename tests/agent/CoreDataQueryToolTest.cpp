/*
 * Sends JSON queries to the core data query tool and compares its complete text answers, and in
 * places the filters it passes to the store. The tool and the tests share one in-memory store, so
 * a test can add a brain or set a failure between two calls. The expected counts follow from the
 * four files SetUp puts in 'research': two indexed, one unsupported and one with other issues.
 * Queries that decode but cannot be met are answered with text in a successful result, while input
 * that does not decode gives a failed result.
 */
#include "AgentTestSupport.h"

#include "agent/tools/ReActCoreDataQueryTool.h"

#include <QTimeZone>

using namespace corvane;
using namespace corvane::agent;
using namespace Qt::StringLiterals;
using indexing::FileLoadedType;

namespace agent_core_data_query_tool_test {

/// A brain store double that applies filters the way the store does and records what it was asked.
class ScriptedFileRecords : public BrainFileRecords
{
public:
    // Notes the brain and the filter before anything can fail, so filters.last() describes the
    // latest call whatever its outcome. The limit comes after the status and path filters: a limit
    // of 1 on the failed files gives the first failed file, not the first file of the brain.
    Result<QList<BrainFileRecord>> files(const QString& brainName, const BrainFileRecordFilter& filter) override
    {
        askedBrains << brainName;
        filters << filter;
        // Stays in force for later calls until a test clears it. The status breakdown does not
        // look at it.
        if (failure) {
            return *failure;
        }
        QList<BrainFileRecord> out;
        // A brain that was not added gives an empty list, so an unknown name behaves as a brain
        // without files and not as an error. The cases for 'empty' and for '' rely on this.
        for (const BrainFileRecord& file : brains.value(brainName)) {
            // An unset status list lets every file pass, whereas a list that is set but empty
            // would reject them all.
            if (filter.statuses && !filter.statuses->contains(file.status)) {
                continue;
            }
            // Searches the whole path and ignores case, so 'PDF' finds Annual-Report-2025.pdf and
            // broken.pdf.
            if (filter.pathContains && !file.path.contains(*filter.pathContains, Qt::CaseInsensitive)) {
                continue;
            }
            out << file;
        }
        if (filter.limit) {
            out = out.mid(0, *filter.limit);
        }
        return out;
    }
    Result<QHash<FileLoadedType, int>> statusBreakdown(const QString& brainName) override
    {
        askedBrains << brainName;
        QHash<FileLoadedType, int> counts;
        for (const BrainFileRecord& file : brains.value(brainName)) {
            // A missing status starts at 0, so statuses without files do not appear in the result
            // at all.
            counts[file.status] += 1;
        }
        return counts;
    }

    QHash<QString, QList<BrainFileRecord>> brains;
    QStringList askedBrains;
    QList<BrainFileRecordFilter> filters;
    std::optional<AppError> failure;
};

BrainFileRecord record(const QString& path, FileLoadedType status, std::optional<QString> error = std::nullopt,
    qint32 sizeKB = 0, std::optional<QDateTime> created = std::nullopt)
{
    // The braces follow the member order of BrainFileRecord, where the date stands before the
    // size; the parameters have them the other way round.
    return { path, status, std::move(error), std::move(created), sizeKB };
}

class CoreDataQueryTool : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Local time, because the list is expected to show 09:05 in whatever time zone the test
        // runs.
        const QDateTime added = QDateTime(QDate(2025, 3, 4), QTime(9, 5), Qt::LocalTime);
        // The order matters, since lists and limits follow it. scan.png has an error that is set
        // but empty, which must be told apart from the unset error of the indexed files and the
        // real text of broken.pdf.
        records->brains.insert(u"research"_s,
            { record(u"/docs/Annual-Report-2025.pdf"_s, FileLoadedType::Indexed, std::nullopt, 1500, added),
                record(u"/docs/scan.png"_s, FileLoadedType::UnSupported, u""_s),
                record(u"/docs/broken.pdf"_s, FileLoadedType::OtherIssues, u"parse error"_s),
                record(u"/docs/notes.txt"_s, FileLoadedType::Indexed, std::nullopt, 2) });
    }

    // Runs one query to its end and returns the text. A failed result is recorded as a test
    // failure and gives an empty string, so queries that are meant to fail call tool.run directly.
    QString answer(const QString& parameters)
    {
        auto result = async_test::awaitResult(tool.run(parameters));
        EXPECT_TRUE(result.ok()) << (result.ok() ? std::string() : result.error().message().toStdString());
        if (!result.ok()) {
            return QString();
        }
        EXPECT_FALSE(result->artifacts.has_value());
        return result->content;
    }

    // Has to be declared before the tool, because members are initialised in declaration order and
    // the tool is built from this pointer.
    std::shared_ptr<ScriptedFileRecords> records = std::make_shared<ScriptedFileRecords>();
    ReActCoreDataQueryTool tool { records };
};

} // namespace agent_core_data_query_tool_test

using namespace agent_core_data_query_tool_test;

TEST_F(CoreDataQueryTool, CountsWithStatusAndSearchNotes)
{
    struct Case
    {
        QString parameters;
        QString expected;
    };
    // The brain name is reduced before the lookup: 'Research!' finds 'research', and '!!!' leaves
    // an empty name that has no files. The status 'failed' covers both the unsupported file and
    // the one with other issues, hence 2 of 4.
    const Case cases[] {
        { u"{\"queryType\": \"COUNT\", \"brainName\": \"Research!\"}"_s, u"Found 4 files in brain 'research'"_s },
        { u"{\"queryType\": \"count\", \"brainName\": \"research\", \"status\": \"failed\"}"_s,
            u"Found 2 files in brain 'research' with status 'failed'"_s },
        // A status that names no state filters nothing but still shows in the note.
        { u"{\"queryType\": \"count\", \"brainName\": \"research\", \"status\": \"done\"}"_s,
            u"Found 4 files in brain 'research' with status 'done'"_s },
        { u"{\"queryType\": \"count\", \"brainName\": \"research\", \"status\": \"\", \"searchTerm\": \"PDF\"}"_s,
            u"Found 2 files in brain 'research' with status '' containing 'PDF'"_s },
        { u"{\"queryType\": \"count\", \"brainName\": \"!!!\"}"_s, u"Found 0 files in brain ''"_s },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(answer(c.parameters), c.expected) << c.parameters.toStdString();
    }
}

TEST_F(CoreDataQueryTool, ListShowsStatusDateAndOnlyNonEmptyErrors)
{
    // The limit of 3 leaves out notes.txt, the fourth file. The empty error of scan.png must not
    // produce an Error line.
    const QString listed = answer(u"{\"queryType\": \"list\", \"brainName\": \"research\", \"limit\": 3}"_s);
    EXPECT_EQ(listed,
        u"Files in brain 'research':\n\n"
        u"1. Annual-Report-2025.pdf\n   Status: "_s
            + indexing::displayText(FileLoadedType::Indexed)
            + u"\n   Added: 2025-03-04 09:05\n\n"
              u"2. scan.png\n   Status: "_s
            + indexing::displayText(FileLoadedType::UnSupported)
            + u"\n   Added: Unknown\n\n"
              u"3. broken.pdf\n   Status: "_s
            + indexing::displayText(FileLoadedType::OtherIssues) + u"\n   Added: Unknown\n   Error: parse error\n\n"_s);
    // The limit reaches the store as part of the filter.
    EXPECT_EQ(records->filters.last().limit, 3);

    EXPECT_EQ(answer(u"{\"queryType\": \"list\", \"brainName\": \"research\", \"searchTerm\": \"zzz\"}"_s),
        u"No files found in brain 'research' containing 'zzz'"_s);
    // A missing or negative limit lists the default number, never a negative one.
    answer(u"{\"queryType\": \"list\", \"brainName\": \"research\"}"_s);
    EXPECT_EQ(records->filters.last().limit, 100);
    answer(u"{\"queryType\": \"list\", \"brainName\": \"research\", \"limit\": -5}"_s);
    EXPECT_EQ(records->filters.last().limit, 100);
}

TEST_F(CoreDataQueryTool, FailedAndIndexedOverrideTheStatusAndCountEveryMatch)
{
    // The query type wins over the status, so 'indexed' is ignored and failed files are listed.
    // The total is 2 although the limit lets one entry through, so it cannot be the length of the
    // limited list.
    const QString failed
        = answer(u"{\"queryType\": \"failed\", \"brainName\": \"research\", \"status\": \"indexed\", \"limit\": 1}"_s);
    EXPECT_EQ(failed,
        u"Failed files in brain 'research' (2 total):\n\n1. scan.png\n   Status: "_s
            + indexing::displayText(FileLoadedType::UnSupported) + u"\n\n"_s);

    // Sizes are stored in units of 1024 bytes and shown in decimal units: 1500 KB is 1,536,000
    // bytes, which prints as 1.5 MB.
    const QString indexed = answer(u"{\"queryType\": \"indexed\", \"brainName\": \"research\"}"_s);
    EXPECT_EQ(indexed,
        u"Indexed files in brain 'research' (2 total):\n\n1. Annual-Report-2025.pdf\n   Size: 1.5 MB\n\n"
        u"2. notes.txt\n   Size: 2 KB\n\n"_s);

    EXPECT_EQ(answer(u"{\"queryType\": \"failed\", \"brainName\": \"empty\"}"_s),
        u"No failed files found in brain 'empty'"_s);
    EXPECT_EQ(answer(u"{\"queryType\": \"indexed\", \"brainName\": \"empty\"}"_s),
        u"No indexed files found in brain 'empty'"_s);
}

TEST_F(CoreDataQueryTool, StatusSummaryIsSortedByCountAndEndsWithTheTotal)
{
    // The status parameter has no effect here. Unsupported and other issues tie at one file, and
    // the expected text fixes their order too, which the unordered hash from the store cannot
    // supply. The total is 2 + 1 + 1 = 4.
    EXPECT_EQ(answer(u"{\"queryType\": \"status_summary\", \"brainName\": \"research\", \"status\": \"failed\"}"_s),
        u"File status summary for brain 'research':\n\n"_s + indexing::displayText(FileLoadedType::Indexed)
            + u": 2 files\n"_s + indexing::displayText(FileLoadedType::UnSupported) + u": 1 file\n"_s
            + indexing::displayText(FileLoadedType::OtherIssues) + u": 1 file\n\nTotal: 4 files"_s);
    EXPECT_EQ(answer(u"{\"queryType\": \"status_summary\", \"brainName\": \"nothing\"}"_s),
        u"No files found in brain 'nothing'"_s);
}

TEST_F(CoreDataQueryTool, InputsAndFailuresAnswerInText)
{
    EXPECT_EQ(answer(u"{\"queryType\": \"count\"}"_s), u"Error: No brain specified and no active brain found"_s);
    // An array cannot be read as a name and is treated like a missing one, in contrast to the
    // number further down.
    EXPECT_EQ(answer(u"{\"queryType\": \"count\", \"brainName\": [1]}"_s),
        u"Error: No brain specified and no active brain found"_s);
    EXPECT_EQ(answer(u"{\"queryType\": \"DROP TABLE files\", \"brainName\": \"research\"}"_s),
        u"Error: Unsupported query type 'drop table files'. Supported types: count, list, failed, indexed, status_summary"_s);

    // The number 42 is read as the text '42' and finds this brain. A single match also needs the
    // singular 'file'.
    records->brains.insert(u"42"_s, { record(u"/x"_s, FileLoadedType::Indexed) });
    EXPECT_EQ(answer(u"{\"queryType\": \"count\", \"brainName\": 42}"_s), u"Found 1 file in brain '42'"_s);

    // Set after the queries that need a working store, because it makes later file queries fail.
    // The answer carries the error's message without its domain or code.
    records->failure = AppError(u"store"_s, 1, u"disk gone"_s);
    EXPECT_EQ(
        answer(u"{\"queryType\": \"count\", \"brainName\": \"research\"}"_s), u"Error querying database: disk gone"_s);

    // What the model cannot decode is the loop's to report, with the text it wrote.
    for (const QString& bad : { u"{\"brainName\": \"research\"}"_s,
             u"{\"queryType\": \"list\", \"brainName\": \"research\", \"limit\": 2.5}"_s,
             u"{\"queryType\": \"list\", \"brainName\": \"research\", \"limit\": \"3\"}"_s }) {
        // The three inputs lack a query type, give a fractional limit and give the limit as a
        // string. A limit has to be a JSON integer, unlike the brain name, which may be a number.
        EXPECT_FALSE(async_test::awaitResult(tool.run(bad)).ok()) << bad.toStdString();
    }
}

TEST(CoreDataQueryStatus, StatusTextsMapToStates)
{
    EXPECT_EQ(ReActCoreDataQueryTool::mapStatus(u"Not_Indexed"_s), QList { FileLoadedType::NotIndexed });
    EXPECT_EQ(ReActCoreDataQueryTool::mapStatus(u"un_supported"_s), QList { FileLoadedType::UnSupported });
    EXPECT_EQ(ReActCoreDataQueryTool::mapStatus(u"backendissue"_s), QList { FileLoadedType::BackEndIssue });
    EXPECT_EQ(ReActCoreDataQueryTool::mapStatus(u"partiallyindexed"_s), QList { FileLoadedType::PartiallyIndexed });
    // Maps to the whole group of not-indexed statuses, not to the single state OtherIssues.
    EXPECT_EQ(ReActCoreDataQueryTool::mapStatus(u"other_issues"_s), indexing::notIndexedStatuses());
    // No value means that no status filter is applied. An empty list would mean something else, as
    // it matches no file in the store above.
    EXPECT_FALSE(ReActCoreDataQueryTool::mapStatus(u"done"_s).has_value());
    EXPECT_EQ(ReActCoreDataQueryTool::formattedFileSize(1500 * 1024), u"1.5 MB"_s);
    // The LL suffix makes the product 64 bits wide, since 3,000,000,000 does not fit in a 32-bit
    // int. Gigabytes are shown with two decimals, megabytes with one.
    EXPECT_EQ(ReActCoreDataQueryTool::formattedFileSize(3LL * 1000 * 1000 * 1000), u"3.00 GB"_s);
}
