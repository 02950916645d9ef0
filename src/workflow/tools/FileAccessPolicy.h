#pragma once

#include "foundation/Result.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>

namespace corvane {

/// Where a path a tool wants to read came from.
enum class PathOrigin
{
    /// A file the user handed to this run.
    droppedFile,
    /// A path written into the workflow's own configuration.
    configuration,
    /// Text produced by another agent (a model answer, a fetched page): never trusted.
    agentOutput,
};

inline const QString fileAccessErrorDomain = QStringLiteral("FileAccess");

/// What a workflow's tools may read and write. Reads: files the user handed to the run, and paths
/// named by a trusted workflow's own configuration; never paths taken from agent output; every
/// file within the size cap. Writes: only into an existing, absolute folder a trusted workflow
/// names, outside hidden folders, into a new file that never replaces another.
class FileAccessPolicy
{
public:
    explicit FileAccessPolicy(qint64 maxReadBytes = 50 * 1024 * 1024);

    /// The path to read, made absolute, or the reason it may not be read.
    Result<QString> checkRead(
        const QString& path, PathOrigin origin, const QList<QUrl>& droppedFiles, bool trusted) const;
    /// The folder to write into, made canonical, or the reason it may not be written.
    Result<QString> checkWriteFolder(const QString& folder, bool trusted) const;

    /// Writes `bytes` into a new file "<baseName><.suffix>" in `folder`, or "<baseName>_N<.suffix>"
    /// when that name is taken: the file is created exclusively, so nothing is ever replaced, and
    /// its content appears whole or not at all. The path written.
    static Result<QString> writeNewFile(
        const QString& folder, const QString& baseName, const QString& suffix, const QByteArray& bytes);

    qint64 maxReadBytes() const { return m_maxReadBytes; }

private:
    qint64 m_maxReadBytes;
};

} // namespace corvane
