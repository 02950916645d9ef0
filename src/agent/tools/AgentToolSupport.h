#pragma once

#include "agent/ReActStreamFormatter.h"
#include "agent/ReActTool.h"
#include "ai/provider/ConversationRedaction.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

namespace corvane {
class BaseAIProvider;
}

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

    /// True for an absolute path the user dropped, or typed as a whole path or file address. A
    /// prefix, a folder or the end of a given path is not given; a relative path never is, since
    /// it would be read against whatever folder the program happens to run in.
    bool gives(const QString& path) const;
};

/// The redaction of what a tool sends to one of the maker's own services (images, support) rather
/// than to the conversation's model: the conversation's brain setting and placeholder scope, as if
/// that service were elsewhere even when the conversation's model runs on this computer. The
/// provider's arguments reach the tools with the real values put back, so the tool redacts again.
std::shared_ptr<ConversationRedaction> serviceRedactionOf(const BaseAIProvider& provider);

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
