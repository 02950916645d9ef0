/*
 * Answers three kinds of request from the model: the text of local files, a word-frequency summary
 * of a given text, and a flat or nested folder listing. A request arrives as JSON, a `decode`
 * turns it into a typed input, and an `execute` turns that into one answer text. File and folder
 * requests are matched against what the user granted before any existence test, because a later
 * message tells whether the path exists. Refusals and failures inside `execute` come back as
 * answer text in a successful result, while `decode` reports bad input as an error.
 */
#include "agent/tools/ReActFileReaderTool.h"

#include "agent/AgentTextHelpers.h"
#include "agent/tools/AgentToolSupport.h"
#include "brain/indexing/DocumentParsers.h"
#include "brain/indexing/FileTypeRules.h"
#include "foundation/DebugLog.h"
#include "foundation/Graphemes.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>

using namespace Qt::StringLiterals;

namespace corvane::agent {

namespace file_tools_detail {

// Reads a required member that must be an array of strings. A null member counts as missing, and
// one entry that is not text fails the whole list, so the caller gets either every entry or an
// error. An empty array is accepted here; `ReActFileReaderTool::execute` answers that case itself.
Result<QStringList> requiredStringList(const Json& object, const char* key)
{
    if (!object.is_object()) {
        return AppError(jsonErrorDomain, int(JsonError::NotAnObject), u"The input is not an object."_s);
    }
    const auto found = object.find(key);
    if (found == object.end() || found->is_null()) {
        return AppError(jsonErrorDomain, int(JsonError::Missing),
            u"The member \""_s + QString::fromUtf8(key) + u"\" is missing."_s);
    }
    if (!found->is_array()) {
        return AppError(jsonErrorDomain, int(JsonError::WrongType),
            u"The member \""_s + QString::fromUtf8(key) + u"\" is not an array."_s);
    }
    QStringList list;
    for (const Json& entry : *found) {
        if (!entry.is_string()) {
            return AppError(jsonErrorDomain, int(JsonError::WrongType),
                u"An entry of \""_s + QString::fromUtf8(key) + u"\" is not text."_s);
        }
        list << fromStd(entry.get<std::string>());
    }
    return list;
}

// The empty check is needed because `all_of` is true for an empty range. A line break written as
// "\r\n" is one grapheme of two space characters, so it counts as a single white grapheme.
bool isWhiteGrapheme(const QString& grapheme)
{
    return !grapheme.isEmpty() && std::all_of(grapheme.begin(), grapheme.end(), [](QChar c) { return c.isSpace(); });
}

/// Splits at every single white-space character; two in a row give an empty piece.
QStringList splitAtEachSpace(const QStringList& characters)
{
    // Starting with one empty piece means the result has at least one element even for no
    // characters. `last()` relies on that, and `summarize` divides by the size of this list.
    QStringList pieces { QString() };
    for (const QString& grapheme : characters) {
        if (isWhiteGrapheme(grapheme)) {
            pieces << QString();
        } else {
            pieces.last() += grapheme;
        }
    }
    return pieces;
}

// Cuts between graphemes, so an emoji or an accented letter made of several code units stays
// whole. A count above the list's size gives the whole text, and 0 gives an empty one.
QString joinedFirst(const QStringList& characters, qint64 count)
{
    QString out;
    for (qsizetype i = 0; i < characters.size() && i < count; ++i) {
        out += characters[i];
    }
    return out;
}

/// A folder as the listing names it to the model: its own name, never the folders above it.
QString folderName(const QString& folder)
{
    // `cleanPath` drops a closing slash first, as `fileName()` of "/a/b/" would be empty; this way
    // it gives "b". The root "/" has no name of its own and is shown as the path itself.
    const QString name = QFileInfo(QDir::cleanPath(folder)).fileName();
    return name.isEmpty() ? QDir::cleanPath(folder) : name;
}

QString lineFor(const QString& indent, const QString& name, bool folder)
{
    return folder ? indent + u"📁 "_s + name + u"/\n"_s : indent + u"📄 "_s + name + u"\n"_s;
}

QCoro::Task<ParseOutcome> readWithParsers(std::shared_ptr<ParserCaller> parsers, QString path)
{
    const indexing::UploadType type = indexing::getFileType(path, false);
    // No parsers or an unsupported type gives an outcome without a reason, which `execute` reports
    // as "No content found" instead of as an error.
    if (!parsers || type == indexing::UploadType::UnSupported) {
        co_return ParseOutcome::refused(QString());
    }
    QStringList batch;
    batch << path;
    auto parsing = parsers->process(batch, type);
    ParserResult result = co_await std::move(parsing);
    // The parsers answer a batch with a map keyed by path. If the one path asked for has no entry
    // in it, the outcome is again the one without a reason.
    const auto found = result.texts.constFind(path);
    co_return found == result.texts.constEnd() ? ParseOutcome::refused(QString()) : *found;
}

} // namespace file_tools_detail

using namespace file_tools_detail;

// ---------------------------------------------------------------------------------------------
// FileReader

QString FileReaderInput::schema()
{
    return u"{\n    \"paths\": \"Array of file paths to read (absolute paths)\"\n}"_s;
}

Result<FileReaderInput> FileReaderInput::decode(const Json& object)
{
    auto paths = requiredStringList(object, "paths");
    if (!paths.ok()) {
        return paths.error();
    }
    return FileReaderInput { *paths };
}

// The order of the tests matters: a relative path is turned down before the grant is asked, and
// the brain lookup, which may suspend, runs only when the grant says no. With no `isBrainFile`
// set, the grant alone decides.
QCoro::Task<bool> FileReadPolicy::allows(QString path) const
{
    if (!path.startsWith(u'/')) {
        co_return false;
    }
    if (grant.gives(path)) {
        co_return true;
    }
    if (!isBrainFile) {
        co_return false;
    }
    auto asking = isBrainFile(std::move(path));
    co_return co_await std::move(asking);
}

// A null `fileNames` is replaced with an empty `ModelFileNames`, so `execute` can call `resolve`
// without a null test.
ReActFileReaderTool::ReActFileReaderTool(
    FileTextReader reader, FileReadPolicy policy, CancelToken cancel, std::shared_ptr<const ModelFileNames> fileNames)
    : m_reader(std::move(reader))
    , m_policy(std::move(policy))
    , m_cancel(std::move(cancel))
    , m_fileNames(fileNames ? std::move(fileNames) : std::make_shared<const ModelFileNames>())
{ }

QString ReActFileReaderTool::name() const
{
    return u"FileReader"_s;
}

QString ReActFileReaderTool::description() const
{
    return u"Reads the contents of files from the file system. Supports various file formats including text, PDF, DOCX, CSV, JSON, and more."_s;
}

// The returned function holds a share in the parsers, so they live as long as the reader is kept.
// Each call passes a further share by value into the coroutine frame, which keeps the parsers
// alive while a read is under way even if the reader itself is destroyed.
FileTextReader ReActFileReaderTool::parserReader(std::shared_ptr<ParserCaller> parsers)
{
    return [parsers](QString path) {
        return readWithParsers(parsers, std::move(path));
    };
}

// Handles the paths one after another. A branch that gives up on a path must add its entry before
// `continue`, or the answer would lose that path. The coroutine frame holds the tool and `status`
// as plain pointers, so both must outlive the task.
QCoro::Task<Result<ReActToolResult>> ReActFileReaderTool::execute(FileReaderInput input, StatusSink* status)
{
    if (input.paths.isEmpty()) {
        co_return ReActToolResult { u"Error: No file paths specified"_s, std::nullopt };
    }
    const int total = int(input.paths.size());
    QStringList entries;
    QVariantList readFiles;
    int refused = 0;
    for (int i = 0; i < total; ++i) {
        // `asked` keeps what the model wrote, and `path` is what the disk sees. They differ only
        // when `resolve` knew the name; the entry then repeats the name the model used. Otherwise
        // it shows the last part of the path, so "/home/u/plan.pdf" appears as "plan.pdf".
        const QString asked = cleanToolPath(input.paths[i]);
        // A name the model was told stands for its file; a name it was never told stays a name,
        // which no policy allows.
        const QString path = m_fileNames->resolve(asked).value_or(asked);
        // Every entry names the file by its name: the entries go to the model, and the folders of this
        // computer stay here.
        const QString displayName = path == asked ? toolPathFileName(path) : asked;
        {
            // Positions count from 1 for display: the second of five paths is reported as 2 of 5.
            const QString statusText
                = toolStatusText(update::CurrentAction { displayName, i + 1, total, u"Reading "_s + displayName });
            auto reporting = sendToolStatus(status, statusText);
            co_await std::move(reporting);
        }
        // Tested after the status was sent, since the stop may arrive during that wait. The loop
        // goes on instead of ending, so the remaining paths get an entry too.
        if (m_cancel.isCancelled()) {
            entries << u"Error reading "_s + displayName + u": The run was stopped."_s;
            continue;
        }
        // Checked before anything touches the disk, so a refused path does not even learn whether
        // the file exists.
        auto checking = m_policy.allows(path);
        if (!co_await std::move(checking)) {
            // Counted for the log line at the end, which gives numbers and no paths.
            ++refused;
            entries << u"Error reading "_s + displayName
                    + u": This file was not given by the user in this chat and is not part of a brain. Ask the user to share it first."_s;
            {
                const QString statusText = toolStatusText(update::FileReadComplete { displayName, false });
                auto reporting = sendToolStatus(status, statusText);
                co_await std::move(reporting);
            }
            continue;
        }
        const QFileInfo info(path);
        if (!info.exists()) {
            entries << u"File does not exist: "_s + displayName;
            continue;
        }
        // `isFile()` keeps folders out of the size test, as the size reported for a folder says
        // nothing about its contents. A file of exactly the limit is still read. The message
        // divides in whole numbers: the default of 67108864 bytes is shown as 64 MB.
        if (info.isFile() && info.size() > m_policy.maxFileBytes) {
            entries << u"Error reading "_s + displayName + u": The file is larger than "_s
                    + QString::number(m_policy.maxFileBytes / (1024 * 1024)) + u" MB."_s;
            {
                const QString statusText = toolStatusText(update::FileReadComplete { displayName, false });
                auto reporting = sendToolStatus(status, statusText);
                co_await std::move(reporting);
            }
            continue;
        }
        // Not a conditional expression: the compiler mishandles co_await inside one.
        ParseOutcome outcome = ParseOutcome::refused(QString());
        // Without a reader the refused outcome from above stays, and the path ends as "No content
        // found".
        if (m_reader) {
            auto reading = m_reader(path);
            outcome = co_await std::move(reading);
        }
        // There are three endings: text that is not empty is delivered, a failure with a reason is
        // shown with that reason, and the rest, such as a parsed file without text, is reported as
        // having no content.
        if (outcome.parsed() && !outcome.text.isEmpty()) {
            QString text = outcome.text;
            if (text.size() > m_policy.maxTextCharacters) {
                text = firstGraphemes(text, m_policy.maxTextCharacters) + u"... [content truncated, showing first "_s
                    + QString::number(m_policy.maxTextCharacters) + u" characters]"_s;
            }
            entries << u"Content from "_s + displayName + u":\n\n"_s + text;
            // The URL carries the full path, so it goes into the artifacts and not into the
            // entry's text.
            readFiles << QUrl::fromLocalFile(path);
            {
                const QString statusText = toolStatusText(update::FileReadComplete { displayName, true });
                auto reporting = sendToolStatus(status, statusText);
                co_await std::move(reporting);
            }
        } else if (outcome.kind == ParseOutcome::Kind::Failed && !outcome.reason.isEmpty()) {
            entries << u"Error reading "_s + displayName + u": "_s + outcome.reason;
            {
                const QString statusText = toolStatusText(update::FileReadComplete { displayName, false });
                auto reporting = sendToolStatus(status, statusText);
                co_await std::move(reporting);
            }
        } else {
            entries << u"No content found in "_s + displayName;
        }
    }
    print(u"FileReader: "_s + QString::number(total) + u" path(s), "_s + QString::number(refused) + u" refused"_s);
    // Only files whose text reached the model go with the answer: a refused or missing path is
    // no attachment.
    std::optional<QVariantMap> artifacts;
    // When no file was read the artifacts stay unset instead of holding an empty list.
    if (!readFiles.isEmpty()) {
        artifacts = QVariantMap { { fileArtifactsArtifact, readFiles } };
    }
    co_return ReActToolResult { entries.join(u"\n\n"_s), artifacts };
}

// ---------------------------------------------------------------------------------------------
// TextSummarizer

QString TextSummarizerInput::schema()
{
    return u"{\n    \"text\": \"Text to summarize\",\n    \"maxLength\": \"Maximum length of summary in characters (optional, default: 200)\"\n}"_s;
}

// An error from `optionalInteger` fails the request instead of falling back to the default length.
// When `maxLength` has no value it stays unset here, and `execute` fills in 200.
Result<TextSummarizerInput> TextSummarizerInput::decode(const Json& object)
{
    auto text = requiredString(object, u"text"_s);
    if (!text.ok()) {
        return text.error();
    }
    auto maxLength = optionalInteger(object, u"maxLength"_s);
    if (!maxLength.ok()) {
        return maxLength.error();
    }
    return TextSummarizerInput { *text, *maxLength };
}

QString ReActTextSummarizerTool::name() const
{
    return u"TextSummarizer"_s;
}

QString ReActTextSummarizerTool::description() const
{
    return u"Summarizes long text into a concise summary. Useful for extracting key points from documents."_s;
}

// Text within the limit comes back whole. Longer text is split into sentences, each is scored by
// how often its words occur in the whole text, and the best three are joined and cut to the limit.
// The limit covers neither the heading "Summary: " nor the closing "...", so the answer can be
// longer than the limit by those.
QString ReActTextSummarizerTool::summarize(const QString& text, qint64 maxLength)
{
    const qint64 limit = std::max<qint64>(0, maxLength);
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        return u"Error: No text provided to summarize"_s;
    }
    // Lengths are counted in graphemes here and below, so a limit of 1 leaves room for one emoji
    // even if it takes several code units.
    const QStringList characters = graphemes(trimmed);
    if (characters.size() <= limit) {
        return u"Summary: "_s + trimmed;
    }
    QStringList sentences;
    QString current;
    for (const QString& grapheme : characters) {
        // The end mark itself is dropped, which is why the chosen sentences are joined with ". "
        // further down; a question loses its question mark that way.
        if (grapheme == u"." || grapheme == u"!" || grapheme == u"?") {
            sentences << current.trimmed();
            current.clear();
        } else {
            current += grapheme;
        }
    }
    // What follows the last mark is a sentence too. For text that ends in a mark this adds an
    // empty string, and marks in a row, as in "Wait...", have added others; the next line removes
    // them all.
    sentences << current.trimmed();
    sentences.removeAll(QString());
    // Reached by text made only of marks and white space, which leaves no sentence to score.
    // "?!?!" with a limit of 2 gives "Summary: ?!...".
    if (sentences.isEmpty()) {
        return u"Summary: "_s + joinedFirst(characters, limit) + u"..."_s;
    }
    // The keys are lower-case, so "Brain" and "brain" count as one word; the lookup below has to
    // use lower case as well.
    QHash<QString, int> frequencies;
    for (const QString& word : splitAtEachSpace(characters)) {
        ++frequencies[word.toLower()];
    }
    struct Scored
    {
        QString sentence;
        double score = 0;
    };
    std::vector<Scored> scored;
    for (const QString& sentence : sentences) {
        const QStringList words = splitAtEachSpace(graphemes(sentence));
        double sum = 0;
        for (const QString& word : words) {
            sum += frequencies.value(word.toLower(), 0);
        }
        // The mean is used, so a sentence does not win by its length alone. With "cat" counted 3
        // times and "sat" once, "cat sat" scores (3 + 1) / 2 = 2. The divisor is at least 1,
        // because `splitAtEachSpace` gives at least one piece.
        scored.push_back({ sentence, sum / double(words.size()) });
    }
    // The sort is stable, so sentences with equal scores stay in text order. The summary follows
    // the scores and not the text: a late sentence with the highest score comes first.
    std::stable_sort(scored.begin(), scored.end(), [](const Scored& a, const Scored& b) { return a.score > b.score; });
    QStringList chosen;
    for (std::size_t i = 0; i < scored.size() && i < 3; ++i) {
        chosen << scored[i].sentence;
    }
    // Measured after joining, since the limit also covers the separators: three sentences of 10
    // characters make 34.
    const QStringList joined = graphemes(chosen.join(u". "_s));
    if (joined.size() > limit) {
        return u"Summary: "_s + joinedFirst(joined, limit) + u"..."_s;
    }
    return u"Summary: "_s + joined.join(QString());
}

QCoro::Task<Result<ReActToolResult>> ReActTextSummarizerTool::execute(TextSummarizerInput input, StatusSink*)
{
    co_return ReActToolResult { summarize(input.text, input.maxLength.value_or(200)), std::nullopt };
}

// ---------------------------------------------------------------------------------------------
// DirectoryList

QString DirectoryListInput::schema()
{
    return u"{\n    \"path\": \"Directory path to list\",\n    \"recursive\": \"Whether to list subdirectories recursively (optional, default: false)\"\n}"_s;
}

// A `recursive` without a value stays unset here, and `execute` reads it as false.
Result<DirectoryListInput> DirectoryListInput::decode(const Json& object)
{
    auto path = requiredString(object, u"path"_s);
    if (!path.ok()) {
        return path.error();
    }
    auto recursive = optionalBool(object, u"recursive"_s);
    if (!recursive.ok()) {
        return recursive.error();
    }
    return DirectoryListInput { *path, *recursive };
}

// An empty `reader` falls back to `readDirectory`. A reader passed in supplies just the entry
// names; whether a path exists or is a folder is still asked of the real disk.
ReActDirectoryListTool::ReActDirectoryListTool(UserGrant grant, DirectoryReader reader)
    : m_grant(std::move(grant))
    , m_reader(reader ? std::move(reader) : DirectoryReader(&ReActDirectoryListTool::readDirectory))
{ }

// Tries three spellings, since the grant may hold the folder with or without its closing slash,
// and one match is enough. For "/a/b/" these are "/a/b", "/a/b/" and the text as it came in.
bool ReActDirectoryListTool::allows(const QString& folder) const
{
    // "/a/b/../c" is the folder "/a/c", which must be given itself; a folder is often typed with
    // its closing slash.
    if (!folder.startsWith(u'/')) {
        return false;
    }
    const QString clean = QDir::cleanPath(folder);
    return m_grant.gives(clean) || m_grant.gives(clean + u'/') || m_grant.gives(folder);
}

QString ReActDirectoryListTool::name() const
{
    return u"DirectoryList"_s;
}

QString ReActDirectoryListTool::description() const
{
    return u"Lists files and directories in a given path. Can list recursively to show subdirectories."_s;
}

Result<QStringList> ReActDirectoryListTool::readDirectory(const QString& folder)
{
    // QDir cannot tell an unreadable folder from an empty one; the directory stream can.
    DIR* stream = ::opendir(QFile::encodeName(folder).constData());
    if (!stream) {
        // Copied at once, since the calls that build the message may change `errno`.
        const int code = errno;
        return AppError(u"DirectoryList"_s, code,
            u"The folder \""_s + QFileInfo(folder).fileName() + u"\" couldn't be opened: "_s
                + QString::fromLocal8Bit(std::strerror(code)));
    }
    QStringList names;
    // `readdir` returns null both at the end and on failure, and leaves `errno` unchanged at the
    // end. Starting from 0, any other value after the loop means that the listing broke off.
    errno = 0;
    while (const dirent* entry = ::readdir(stream)) {
        // The entry may be overwritten by the next `readdir`, so its name is copied out right
        // away.
        const QString name = QFile::decodeName(entry->d_name);
        if (name != u"." && name != u"..") {
            names << name;
        }
    }
    // Read before `closedir`, which may set `errno` itself. The stream is closed on both outcomes,
    // and a listing that broke off gives an error, not the names found so far.
    const int code = errno;
    ::closedir(stream);
    if (code != 0) {
        return AppError(u"DirectoryList"_s, code,
            u"The folder \""_s + QFileInfo(folder).fileName() + u"\" couldn't be read: "_s
                + QString::fromLocal8Bit(std::strerror(code)));
    }
    return names;
}

void ReActDirectoryListTool::sortEntryNames(QStringList& names)
{
    // Decomposing first makes "é" sort the same whether it is stored as one code point or as "e"
    // plus an accent: after "ez" and before "f". Comparing code points instead of UTF-16 units
    // puts characters outside the basic plane after all those inside it.
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const QList<uint> left = a.normalized(QString::NormalizationForm_D).toUcs4();
        const QList<uint> right = b.normalized(QString::NormalizationForm_D).toUcs4();
        return std::lexicographical_compare(left.begin(), left.end(), right.begin(), right.end());
    });
}

// Works depth first: the contents of a folder follow its own line directly, indented by two more
// spaces. Calls run from level 0 to level 3, so the deepest lines start with 6 spaces. The heading
// is written at level 0 alone, because inner results are appended to the outer text.
Result<QString> ReActDirectoryListTool::listDirectoryRecursively(const QString& folder, int level) const
{
    auto names = m_reader(folder);
    if (!names.ok()) {
        return names.error();
    }
    const QString indent(level * 2, u' ');
    QString out = level == 0 ? u"Directory tree for "_s + folderName(folder) + u":\n\n"_s : QString();
    QStringList sorted = *names;
    sortEntryNames(sorted);
    for (const QString& name : sorted) {
        const QString full = QDir(folder).filePath(name);
        const bool isFolder = QFileInfo(full).isDir();
        out += lineFor(indent, name, isFolder);
        // Folders three levels down are shown but not opened, which also ends link cycles.
        if (isFolder && level <= 2) {
            auto inner = listDirectoryRecursively(full, level + 1);
            // One inner folder that can't be read fails the whole tree, so the answer is that
            // error and not a partial listing.
            if (!inner.ok()) {
                return inner.error();
            }
            out += *inner;
        }
    }
    return out;
}

QCoro::Task<Result<ReActToolResult>> ReActDirectoryListTool::execute(DirectoryListInput input, StatusSink*)
{
    const QString path = cleanToolPath(input.path);
    // Checked before anything touches the disk, so a refused path does not even learn whether the
    // folder exists.
    if (!allows(path)) {
        print(u"DirectoryList: a folder the user did not give was refused"_s);
        co_return ReActToolResult {
            u"Error: This folder was not given by the user in this chat. Ask the user to share it first."_s,
            std::nullopt
        };
    }
    const QFileInfo info(path);
    if (!info.exists()) {
        co_return ReActToolResult { u"Error: Path does not exist: "_s + folderName(path), std::nullopt };
    }
    if (!info.isDir()) {
        co_return ReActToolResult { u"Error: Path is not a directory: "_s + folderName(path), std::nullopt };
    }
    // The tree of an empty folder is its heading alone; the message for an empty folder belongs to
    // the flat listing below.
    if (input.recursive.value_or(false)) {
        auto tree = listDirectoryRecursively(path, 0);
        co_return ReActToolResult { tree.ok() ? *tree : u"Error listing directory: "_s + tree.error().message(),
            std::nullopt };
    }
    auto names = m_reader(path);
    if (!names.ok()) {
        co_return ReActToolResult { u"Error listing directory: "_s + names.error().message(), std::nullopt };
    }
    if (names->isEmpty()) {
        co_return ReActToolResult { u"Directory is empty: "_s + folderName(path), std::nullopt };
    }
    // A directory stream returns names in no particular order, so they are sorted to make the
    // listing repeatable.
    QStringList sorted = *names;
    sortEntryNames(sorted);
    QString out = u"Contents of "_s + folderName(path) + u":\n\n"_s;
    for (const QString& name : sorted) {
        out += lineFor(QString(), name, QFileInfo(QDir(path).filePath(name)).isDir());
    }
    co_return ReActToolResult { out, std::nullopt };
}

} // namespace corvane::agent
