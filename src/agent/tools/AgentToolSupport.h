#pragma once

#include "agent/ReActStreamFormatter.h"
#include "agent/ReActTool.h"

#include <QCoro/QCoroTask>
#include <QString>

namespace corvane::agent {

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
