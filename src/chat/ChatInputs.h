#pragma once

#include "foundation/CancelToken.h"

#include <QCoro/QCoroTask>

#include <QStringList>

namespace corvane::chat {

/// What a direct answer reads before it is asked: the files attached to a message and the pages it
/// links to. The agent reads both with its own tools instead.
class ChatInputs
{
public:
    virtual ~ChatInputs() = default;
    /// For each file read: "File: ", its path, two line feeds, its text and two line feeds. Once
    /// `cancel` fires no further file is parsed. A recording's transcript or a picture's text is kept a while for
    /// whatever else answers the message (an assistant action adding the file to a brain), which takes it instead
    /// of running the recogniser again.
    virtual QCoro::Task<QString> textFromFiles(QStringList paths, CancelToken cancel) = 0;
    /// The readable text of the pages. Once `cancel` fires no further page is fetched.
    virtual QCoro::Task<QString> webContent(QStringList urls, CancelToken cancel) = 0;
};

} // namespace corvane::chat
