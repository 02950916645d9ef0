#include "agent/tools/ReActCoreDataQueryTool.h"
#include "foundation/CountText.h"

#include "store/BrainRecords.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace corvane::agent {

namespace core_data_query_detail {

using indexing::FileLoadedType;

/// A missing or negative limit lists the default number; no listing walks past what the store
/// would ever return for one brain.
constexpr int defaultLimit = 100;
constexpr int largestLimit = 10000;

int effectiveLimit(const std::optional<qint64>& limit)
{
    if (!limit || *limit < 0) {
        return defaultLimit;
    }
    return int(std::min<qint64>(*limit, largestLimit));
}

/// A file by the name the model knows it by: its folders stay on this computer.
QString numberedHead(int number, const BrainFileRecord& file, ModelFileNames& names)
{
    return QString::number(number) + u". "_s + names.nameOf(file.path) + u"\n"_s;
}

QString statusLine(const BrainFileRecord& file)
{
    return u"   Status: "_s + indexing::displayText(file.status) + u"\n"_s;
}

QString errorLine(const BrainFileRecord& file)
{
    if (!file.error || file.error->isEmpty()) {
        return QString();
    }
    return u"   Error: "_s + *file.error + u"\n"_s;
}

QString addedLine(const BrainFileRecord& file)
{
    const QString added = file.createdTime && file.createdTime->isValid()
        ? file.createdTime->toLocalTime().toString(u"yyyy-MM-dd HH:mm"_s)
        : u"Unknown"_s;
    return u"   Added: "_s + added + u"\n"_s;
}

} // namespace core_data_query_detail

using namespace core_data_query_detail;

QString CoreDataQueryInput::schema()
{
    return u"{\n"
           u"    \"queryType\": \"Type of query - 'count', 'list', 'failed', 'indexed', 'status_summary' (string)\",\n"
           u"    \"brainName\": \"Name of the brain to query (string, required)\",\n"
           u"    \"status\": \"Filter by indexing status - 'indexed', 'not_indexed', 'failed', 'unsupported', "
           u"'partially_indexed', 'backend_issue' (string, optional)\",\n"
           u"    \"searchTerm\": \"Search term to filter files by name/path/extension (string, optional - case "
           u"insensitive)\",\n"
           u"    \"limit\": \"Maximum number of results to return for 'list' queries (number, optional - default: "
           u"20)\"\n"
           u"}\n"
           u"Examples:\n"
           u"- {\"queryType\": \"count\", \"brainName\": \"GIVEN_NAME\"} - Count total files in \"GIVEN_NAME\"\n"
           u"- {\"queryType\": \"count\", \"status\": \"failed\", \"brainName\": \"GIVEN_NAME\"} - Count failed "
           u"files in \"GIVEN_NAME\"\n"
           u"- {\"queryType\": \"list\", \"searchTerm\": \"Annual report\", \"brainName\": \"GIVEN_NAME\"} - List "
           u"files containing \"Annual-report-2025\" in their path\n"
           u"- {\"queryType\": \"list\", \"status\": \"indexed\", \"limit\": 10, \"brainName\": \"GIVEN_NAME\"} - "
           u"List 10 indexed files in \"GIVEN_NAME\"\n"
           u"- {\"queryType\": \"status_summary\", \"brainName\": \"GIVEN_NAME\"} - Get summary of all indexing "
           u"statuses in \"GIVEN_NAME\""_s;
}

Result<CoreDataQueryInput> CoreDataQueryInput::decode(const Json& object)
{
    auto queryType = requiredString(object, u"queryType"_s);
    if (!queryType.ok()) {
        return queryType.error();
    }
    auto status = optionalString(object, u"status"_s);
    if (!status.ok()) {
        return status.error();
    }
    auto searchTerm = optionalString(object, u"searchTerm"_s);
    if (!searchTerm.ok()) {
        return searchTerm.error();
    }
    auto limit = optionalInteger(object, u"limit"_s);
    if (!limit.ok()) {
        return limit.error();
    }
    CoreDataQueryInput input;
    input.queryType = *queryType;
    input.status = *status;
    input.searchTerm = *searchTerm;
    input.limit = *limit;
    const auto brain = object.find("brainName");
    if (brain != object.end()) {
        if (brain->is_string()) {
            input.brainName = fromStd(brain->get<std::string>());
        } else if (brain->is_number_integer()) {
            input.brainName = brain->is_number_unsigned() ? QString::number(brain->get<quint64>())
                                                          : QString::number(brain->get<qint64>());
        }
    }
    return input;
}

ReActCoreDataQueryTool::ReActCoreDataQueryTool(
    std::shared_ptr<BrainFileRecords> records, std::shared_ptr<ModelFileNames> fileNames)
    : m_records(std::move(records))
    , m_fileNames(fileNames ? std::move(fileNames) : std::make_shared<ModelFileNames>())
{ }

QString ReActCoreDataQueryTool::name() const
{
    return u"CoreDataQuery"_s;
}

QString ReActCoreDataQueryTool::description() const
{
    return u"Query file metadata to answer questions like 'what files are in this brain', file counts, indexing status, failed files. Use this BEFORE attempting broad summaries to discover what files exist. Can filter by brain, status, and search for specific filenames. Query types: count, list, failed, indexed, status_summary. Do not use this for generating broad summaries of all files, rather use brainsearch tool."_s;
}

std::optional<QList<indexing::FileLoadedType>> ReActCoreDataQueryTool::mapStatus(const QString& status)
{
    const QString lower = status.toLower();
    if (lower == u"indexed") {
        return QList { FileLoadedType::Indexed };
    }
    if (lower == u"not_indexed" || lower == u"notindexed") {
        return QList { FileLoadedType::NotIndexed };
    }
    if (lower == u"unsupported" || lower == u"un_supported") {
        return QList { FileLoadedType::UnSupported };
    }
    if (lower == u"failed" || lower == u"issues" || lower == u"other_issues") {
        return indexing::notIndexedStatuses();
    }
    if (lower == u"backend_issue" || lower == u"backendissue") {
        return QList { FileLoadedType::BackEndIssue };
    }
    if (lower == u"partially_indexed" || lower == u"partiallyindexed") {
        return QList { FileLoadedType::PartiallyIndexed };
    }
    return std::nullopt;
}

QString ReActCoreDataQueryTool::formattedFileSize(qint64 bytes)
{
    const double value = double(std::max<qint64>(bytes, 0));
    if (value < 1e6) {
        return QString::number(qRound64(value / 1e3)) + u" KB"_s;
    }
    if (value < 1e9) {
        return QString::number(value / 1e6, 'f', 1) + u" MB"_s;
    }
    return QString::number(value / 1e9, 'f', 2) + u" GB"_s;
}

QCoro::Task<Result<ReActToolResult>> ReActCoreDataQueryTool::execute(CoreDataQueryInput input, StatusSink*)
{
    if (!input.brainName || input.brainName->isEmpty()) {
        co_return ReActToolResult { u"Error: No brain specified and no active brain found"_s, std::nullopt };
    }
    const QString type = input.queryType.toLower();
    const QString brain = removeSpecialCharsFromString(*input.brainName);
    Result<QString> answer = performQuery(type, brain, input.status, input.searchTerm, effectiveLimit(input.limit));
    if (!answer.ok()) {
        co_return ReActToolResult { u"Error querying database: "_s + answer.error().message(), std::nullopt };
    }
    co_return ReActToolResult { *answer, std::nullopt };
}

Result<QString> ReActCoreDataQueryTool::performQuery(const QString& type, const QString& brainName,
    const std::optional<QString>& statusFilter, const std::optional<QString>& searchTerm, int limit) const
{
    if (!m_records) {
        return reActToolError(u"The brain store is not available."_s);
    }
    BrainFileRecordFilter filter;
    QString note;
    if (statusFilter) {
        filter.statuses = mapStatus(*statusFilter);
        note += u" with status '"_s + *statusFilter + u"'"_s;
    }
    if (searchTerm && !searchTerm->isEmpty()) {
        filter.pathContains = *searchTerm;
        note += u" containing '"_s + *searchTerm + u"'"_s;
    }
    const QString quoted = u"'"_s + brainName + u"'"_s;

    if (type == u"count") {
        Result<QList<BrainFileRecord>> files = m_records->files(brainName, filter);
        if (!files.ok()) {
            return files.error();
        }
        return QString(u"Found "_s + countText(files->size(), u"file"_s) + u" in brain "_s + quoted + note);
    }
    if (type == u"list") {
        filter.limit = limit;
        Result<QList<BrainFileRecord>> files = m_records->files(brainName, filter);
        if (!files.ok()) {
            return files.error();
        }
        if (files->isEmpty()) {
            return QString(u"No files found in brain "_s + quoted + note);
        }
        QString out = u"Files in brain "_s + quoted + note + u":\n\n"_s;
        int number = 0;
        for (const BrainFileRecord& file : std::as_const(*files)) {
            out += numberedHead(++number, file, *m_fileNames) + statusLine(file) + addedLine(file) + errorLine(file)
                + u"\n"_s;
        }
        return out;
    }
    if (type == u"failed" || type == u"indexed") {
        const bool failed = type == u"failed";
        filter.statuses = failed ? indexing::notIndexedStatuses() : QList { FileLoadedType::Indexed };
        Result<QList<BrainFileRecord>> files = m_records->files(brainName, filter);
        if (!files.ok()) {
            return files.error();
        }
        if (files->isEmpty()) {
            return QString(
                (failed ? u"No failed files found in brain "_s : u"No indexed files found in brain "_s) + quoted);
        }
        QString out = (failed ? u"Failed files in brain "_s : u"Indexed files in brain "_s) + quoted + u" ("_s
            + QString::number(files->size()) + u" total):\n\n"_s;
        const qsizetype shown = std::min<qsizetype>(limit, files->size());
        for (qsizetype i = 0; i < shown; ++i) {
            const BrainFileRecord& file = files->at(i);
            out += numberedHead(int(i + 1), file, *m_fileNames);
            if (failed) {
                out += statusLine(file) + errorLine(file);
            } else {
                out += u"   Size: "_s + formattedFileSize(qint64(file.sizeKB) * 1024) + u"\n"_s;
            }
            out += u"\n"_s;
        }
        return out;
    }
    if (type == u"status_summary") {
        Result<QHash<FileLoadedType, int>> breakdown = m_records->statusBreakdown(brainName);
        if (!breakdown.ok()) {
            return breakdown.error();
        }
        if (breakdown->isEmpty()) {
            return QString(u"No files found in brain "_s + quoted);
        }
        QList<std::pair<FileLoadedType, int>> entries;
        qint64 total = 0;
        for (auto it = breakdown->cbegin(); it != breakdown->cend(); ++it) {
            entries.append({ it.key(), it.value() });
            total += it.value();
        }
        std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
            return a.second != b.second ? a.second > b.second : rawValue(a.first) < rawValue(b.first);
        });
        QString out = u"File status summary for brain "_s + quoted + u":\n\n"_s;
        for (const auto& [state, count] : std::as_const(entries)) {
            out += indexing::displayText(state) + u": "_s + countText(count, u"file"_s) + u"\n"_s;
        }
        return QString(out + u"\nTotal: "_s + QString::number(total) + u" files"_s);
    }
    return QString(u"Error: Unsupported query type '"_s + type
        + u"'. Supported types: count, list, failed, indexed, status_summary"_s);
}

} // namespace corvane::agent
