#pragma once

#include "agent/ReActTool.h"
#include "agent/tools/AgentToolSupport.h"
#include "foundation/CancelToken.h"
#include "foundation/ModelFileNames.h"
#include "ingest/ParseOutcome.h"

#include <QStringList>

#include <functional>
#include <memory>

namespace corvane {
class ParserCaller;
}

namespace corvane::agent {

struct FileReaderInput
{
    QStringList paths;
    static QString schema();
    static Result<FileReaderInput> decode(const Json& object);
};

/// Which local files the agent may read, and how much of them. The model chooses the paths, and a
/// page or document it read earlier in the run can ask it for any file; so only files the user
/// dropped, named in their own words, or that belong to one of the user's brains, are read at all.
struct FileReadPolicy
{
    /// What the user typed and dropped; a typed path counts only as a whole path.
    UserGrant grant;
    /// True for the source path of a file of one of the user's brains (read off the GUI thread).
    std::function<QCoro::Task<bool>(QString path)> isBrainFile;
    /// Larger files are refused unread.
    qint64 maxFileBytes = qint64(64) * 1024 * 1024;
    /// Longer texts are cut, with a note, before they reach the model.
    qsizetype maxTextCharacters = 200000;

    /// Only absolute paths: a relative one would be read against whatever folder the program
    /// happens to run in.
    QCoro::Task<bool> allows(QString path) const;
};

/// Reads one local file's text through the program's document parsers.
using FileTextReader = std::function<QCoro::Task<ParseOutcome>(QString path)>;

/// Reads local files for the model, one entry per requested path in the order given. The model
/// may name a file by the name it was told it by (`fileNames`); the policy still decides.
class ReActFileReaderTool : public TypedTool<FileReaderInput>
{
public:
    ReActFileReaderTool(FileTextReader reader, FileReadPolicy policy, CancelToken cancel = {},
        std::shared_ptr<const ModelFileNames> fileNames = nullptr);
    QString name() const override;
    QString description() const override;

    /// The document parsers of the indexing pipeline as a file reader; a kind they do not read
    /// gives an empty text.
    static FileTextReader parserReader(std::shared_ptr<ParserCaller> parsers);

protected:
    QCoro::Task<Result<ReActToolResult>> execute(FileReaderInput input, StatusSink* status) override;

private:
    FileTextReader m_reader;
    FileReadPolicy m_policy;
    CancelToken m_cancel;
    std::shared_ptr<const ModelFileNames> m_fileNames;
};

struct TextSummarizerInput
{
    QString text;
    std::optional<qint64> maxLength;
    static QString schema();
    static Result<TextSummarizerInput> decode(const Json& object);
};

/// Shortens a text to its most representative sentences by word frequency; no model involved.
class ReActTextSummarizerTool : public TypedTool<TextSummarizerInput>
{
public:
    QString name() const override;
    QString description() const override;

    /// The whole answer for `text` and a limit in user-perceived characters (negative counts as 0).
    static QString summarize(const QString& text, qint64 maxLength);

protected:
    QCoro::Task<Result<ReActToolResult>> execute(TextSummarizerInput input, StatusSink* status) override;
};

struct DirectoryListInput
{
    QString path;
    std::optional<bool> recursive;
    static QString schema();
    static Result<DirectoryListInput> decode(const Json& object);
};

/// Reads the entry names of one folder (hidden ones included, without "." and ".."); a folder that
/// cannot be read is an error, never an empty list.
using DirectoryReader = std::function<Result<QStringList>(const QString& folder)>;

/// Lists a folder flat, or as a tree down to three levels below it. Like the file reader, it opens
/// only what the user gave with their own hands: a folder they dropped or typed as a whole path
/// (the folders inside it are listed with it); a path from a document, a page or the model is
/// refused.
class ReActDirectoryListTool : public TypedTool<DirectoryListInput>
{
public:
    explicit ReActDirectoryListTool(UserGrant grant, DirectoryReader reader = {});
    QString name() const override;
    QString description() const override;

    static Result<QStringList> readDirectory(const QString& folder);
    /// Names in code-point order of their canonical decomposition ("Zeta" before "alpha").
    static void sortEntryNames(QStringList& names);

protected:
    QCoro::Task<Result<ReActToolResult>> execute(DirectoryListInput input, StatusSink* status) override;

private:
    bool allows(const QString& folder) const;
    Result<QString> listDirectoryRecursively(const QString& folder, int level) const;

    UserGrant m_grant;
    DirectoryReader m_reader;
};

} // namespace corvane::agent
