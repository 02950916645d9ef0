#pragma once

#include "foundation/CancelToken.h"

#include <QCoro/QCoroTask>

#include <QString>
#include <QStringList>
#include <QUrl>

#include <chrono>
#include <memory>
#include <optional>

namespace corvane {
class HttpClient;
}

namespace corvane::assistant {

/// The texts that steer the assistant's model features and its welcome copy, kept in one small
/// JSON document that a remote copy can replace. Readers pass their own defaults and get them
/// back whenever the file is missing, damaged or holds an empty value. Any thread; file access is
/// blocking on the caller's thread.
namespace AssistantPromptStore {

struct WelcomeCopy
{
    std::optional<QString> identity;
    std::optional<QString> brainExplainer;
    std::optional<QString> brainExplainerNoIntegrations;
    std::optional<QString> howToStart;
    std::optional<QString> howToStartNoIntegrations;
    std::optional<QString> threadTitle;
    std::optional<QString> cardTitle;
    bool operator==(const WelcomeCopy&) const = default;
};

struct Prompts
{
    std::optional<QString> happySuggesterPrompt;
    std::optional<QString> productFacts;
    std::optional<WelcomeCopy> welcome;
    std::optional<QStringList> radarNouns;
    std::optional<QStringList> radarVerbs;
    std::optional<QString> radarSorterPrompt;
    bool operator==(const Prompts&) const = default;
};

struct RadarConfig
{
    QStringList nouns;
    QStringList verbs;
    QString sorterPrompt;
};

/// The largest document taken from the remote copy or read from disk.
inline constexpr qint64 maxDocumentBytes = 256 * 1024;

QString defaultFilePath();
/// Strict reading: a present key of the wrong type fails the whole document.
std::optional<Prompts> decode(const QByteArray& json);
/// Pretty-printed with sorted keys; absent fields are left out.
QByteArray encode(const Prompts& prompts);

std::optional<Prompts> prompts(const QString& path);
void seedIfMissing(const QString& fallback, const QString& path);
QString happySuggesterPrompt(const QString& fallback, const QString& path);
void seedWelcomeIfMissing(const WelcomeCopy& defaults, const QString& path);
void seedRadarIfMissing(
    const QStringList& nouns, const QStringList& verbs, const QString& sorterPrompt, const QString& path);
RadarConfig radarConfig(const QStringList& defaultNouns, const QStringList& defaultVerbs,
    const QString& defaultSorterPrompt, const QString& path);
bool hasAnyContent(const Prompts& prompts);

/// "<host>/AssistantPrompts.json" with a fresh "?r=<0…999999>" query.
QUrl cacheBustedRemoteURL(const QUrl& host);

struct RefreshOptions
{
    std::chrono::milliseconds timeout { std::chrono::seconds(15) };
    /// Only for tests against a local server: plain http to a loopback host.
    bool allowLoopbackHttp = false;
};

/// Fetches the remote document and, when it is a valid and non-empty document of at most
/// `maxDocumentBytes`, puts its bytes in place of the local file atomically. Only https is
/// fetched. True when taken; any failure leaves the local file as it was.
QCoro::Task<bool> refreshFromRemote(std::shared_ptr<HttpClient> http, QUrl source, QString destination,
    RefreshOptions options = {}, CancelToken cancel = {});

} // namespace AssistantPromptStore

} // namespace corvane::assistant
