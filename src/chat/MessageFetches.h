#pragma once

#include "foundation/CancelToken.h"
#include "ingest/ParseOutcome.h"
#include "ingest/web/PageFetching.h"

#include <QCoro/QCoroTask>

#include <QStringList>

#include <chrono>
#include <functional>

namespace corvane {

/// How long one attached file may take to parse before the message goes on without it.
inline constexpr std::chrono::milliseconds attachedFileParseLimit { std::chrono::seconds(60) };

/// The text of the files attached to a message, one "File: " block per file that gave text, in
/// order (`fileBlock`). Each parse runs on a worker through `parse` and is given `parseLimit`: a
/// file that takes longer, gives no text or is refused adds nothing, and the next file is read.
/// Once `cancel` fires no further file is parsed. Never fails.
QCoro::Task<QString> textFromFiles(std::function<ParseOutcome(const QString& path)> parse, QStringList paths,
    CancelToken cancel, std::chrono::milliseconds parseLimit = attachedFileParseLimit);

/// The readable text of the pages a message links to, one "Content from " block per page that gave
/// text (`pageBlock`), in order. Every address and redirect passes the services' outside-address
/// guard: http and https only, never this computer or the local network (a link in a message is
/// not a host the user set up). Once `cancel` fires no further page is fetched. Never fails.
QCoro::Task<QString> fetchWebContent(WebServices web, QStringList urls, CancelToken cancel);

} // namespace corvane
