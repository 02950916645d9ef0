#pragma once

#include "agent/ReActStreamFormatter.h"
#include "agent/ReActTool.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

namespace corvane::agent {

/// What the user gave a chat with their own hands. Only this authorises a local path or a local
/// host for a tool: text that came from documents, brain passages, pages or the model never does,
/// since any of those may have been written by someone else to steer the model.
struct UserGrant
{
    /// What the user typed: this question and the thread's earlier ones, without the context
    /// blocks, attachment lists or passages the program put around them.
    QString typedText;
    /// The local paths of the files the user dropped on this question.
    QStringList droppedFiles;
};

/// True when `needle` occurs in `text` as a whole path or address: not as the start of a longer
/// one ("/a/notes" in "/a/notes-old"), nor as the end of one ("/etc/passwd" in "/x/etc/passwd").
bool containsWholePath(const QString& text, const QString& needle);

/// The text of one structured status update.
QString toolStatusText(const UpdateType& update);

/// Sends one status text and waits for it; a sink that fails or throws costs the tool nothing,
/// since a status line is never worth the work it reports on.
QCoro::Task<void> sendToolStatus(StatusSink* status, QString text);

/// A path as the model wrote it, made readable: white space and line breaks trimmed at both ends,
/// then percent-decoded when the whole text is valid percent-encoding (every "%" starts two hex
/// digits and the bytes are UTF-8); otherwise the trimmed text as it is. No tilde expansion.
QString cleanToolPath(const QString& raw);

/// The last component of a path taken as a file address.
QString toolPathFileName(const QString& path);

} // namespace corvane::agent
