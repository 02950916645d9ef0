#pragma once

#include "foundation/Result.h"
#include "foundation/Secret.h"
#include "platform/Accessibility.h"

#include <QCoro/QCoroTask>

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

namespace corvane {

class HttpClient;
class ScriptRunner;
class SecretStore;

/// The 21 browsers the readers support; Safari first, the Chromium family after it.
const QStringList& validBrowsers();

/// The script that reads the open thread of `appId` (a Gmail or Outlook web page in a supported
/// browser, or Mail): "" for a supported browser with another web type, nothing for an
/// application without one.
std::optional<QString> getMessage(const QString& appId, const QString& type);

/// The open e-mail thread of the front application, condensed (see `processString`); "" when the
/// application has no script. Blocks while the script runs.
QString getAppMessages(const QString& appId, const QString& type, ScriptRunner& runner);

/// A raw thread ("Subject…<SUBJECT>" then messages each ending "<BREAK>") condensed to its
/// subject and its three latest messages in date order, cut to 50, 75 and 150 words (the latest
/// the longest), numbered 1 to 3.
QString processString(const QString& raw);

/// The date a message carries as "Date: {{yyyy-MM-ddTHH:mm:ss}}", read as UTC; nothing without.
std::optional<QDateTime> extractDate(const QString& message);
/// Dated messages first, oldest first; undated ones keep their order.
void sortArrayByDate(QStringList& messages);

/// The text of the front browser tab's page, else the collected accessibility text of `element`,
/// else "". Blocks while the script runs.
QString getWebPageBody(const QString& appId, const AccessibleElement* element, ScriptRunner& runner);

/// The "v" query parameter of a video address; nothing for anything else.
std::optional<QString> extractVideoId(const QString& address);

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
