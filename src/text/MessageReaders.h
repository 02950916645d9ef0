#pragma once

#include "foundation/Result.h"
#include "foundation/SecretString.h"

#include <QCoro/QCoroTask>

#include <QString>

#include <optional>

namespace corvane {

class HttpClient;
class SecretStore;

/// Error codes of the "transcript" domain.
enum class TranscriptError
{
    BadReply = 1,
};
inline const QString transcriptErrorDomain = QStringLiteral("transcript");

/// The transcript of a video from the maker's service ("/ai/youtube-transcript" below the
/// client's base address), sent with the service key from the settings. A transport failure or
/// an unreadable reply is a failure, never an empty transcript.
QCoro::Task<Result<QString>> getYoutubeTranscript(HttpClient& client, SecretString apiKey, QString videoId);

/// As above, with the key read from `secrets` at the time of the request, so a changed key is
/// used by the next request. A keyring that cannot be read fails the request before it is sent.
QCoro::Task<Result<QString>> getYoutubeTranscript(HttpClient& client, SecretStore& secrets, QString videoId);

} // namespace corvane
