#pragma once

#include "foundation/Result.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <QCoro/QCoroTask>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QTimer;

namespace corvane {

class Clock;
class HttpClient;
class KeyValueStore;

/// Reading the published release feed and comparing versions.
namespace releaseFeed {

/// The setting that holds the feed's address; without it, the address the package was built with
/// (CORVANE_RELEASE_FEED_URL), and without that there is no release check.
inline const QString addressKey = QStringLiteral("SUFeedURL");
/// The error domain of feed failures that are not the HTTP client's own.
inline const QString errorDomain = QStringLiteral("release-feed");

/// Invalid when no feed is configured.
QUrl address(const KeyValueStore& defaults);

/// Compares two versions as dotted numbers ("11.25" is above "11.3"; "2.0" equals "2"); missing
/// parts count as 0. Returns <0, 0 or >0, or nothing when either text is not a dotted number.
std::optional<int> compareVersions(const QString& left, const QString& right);

/// The last "sparkle:version" of the feed in document order (element text, or the attribute of
/// that name on an enclosure); empty when the feed names none. Fails when the feed is not XML.
Result<QString> publishedVersion(const QByteArray& xml);

/// Whether the feed at `feed` publishes a version above `running`. A running version that is not a
/// dotted number counts as "1.0"; a feed without a readable version offers no update.
QCoro::Task<Result<bool>> fetchAndParse(std::shared_ptr<HttpClient> http, QUrl feed, QString running);

} // namespace releaseFeed

/// The OpenAI key check: lists the models with the key. Nothing when the answer says nothing
/// about the key (no connection, a server failure, a rate limit); the previous verdict then stands.
struct KeyCheckOutcome
{
    bool valid = false;
    QStringList models;
};
QCoro::Task<std::optional<KeyCheckOutcome>> checkOpenAIKey(std::shared_ptr<HttpClient> http, QUrl apiBase, QString key);

/// The recurring checks of a long-running tray program: the release check at launch and every six
/// hours, again when the user switches applications once 48 hours have passed since the last
/// answered check, and the OpenAI key check whenever the key changes. Without a configured feed
/// no release check runs at all: nothing is asked, logged or recorded. GUI thread only.
class UpdateChecks : public QObject
{
    Q_OBJECT
public:
    struct Services
    {
        std::shared_ptr<HttpClient> http;
        std::shared_ptr<KeyValueStore> defaults;
        std::shared_ptr<Clock> clock;
        /// The running version, as a dotted number.
        QString runningVersion;
        bool tovaloEdition = false;
        /// The OpenAI API's address ("https://api.openai.com"); tests point it at a local server.
        QUrl openAIBase = QUrl(QStringLiteral("https://api.openai.com"));
    };

    static inline const QString throttleKey = QStringLiteral("corvaneUpdateChecking");
    static constexpr double throttleSeconds = 172800;
    static constexpr std::chrono::hours scheduleInterval { 6 };

    explicit UpdateChecks(Services services, QObject* parent = nullptr);
    ~UpdateChecks() override;

    bool updateAvailable() const { return m_updateAvailable; }
    /// The verdict of the last key check that said anything about the key.
    std::optional<bool> activeOpenKey() const { return m_activeOpenKey; }

    /// One release check: whether a newer release exists, or nothing when the check failed (the
    /// failure is logged and recorded as a usage event; the flag keeps its value).
    QCoro::Task<std::optional<bool>> checkLastVersionFromXML();
    /// A release check that asks for the update dialog when a newer release exists; an answered
    /// check holds off the next one for 48 hours, a failed one does not.
    QCoro::Task<void> callUpdate();
    /// `callUpdate` unless a check was answered in the last 48 hours; run on application switches.
    void checkForUpdate();
    /// Starts the six-hour schedule; the first run comes after one interval.
    void startSchedule(std::chrono::milliseconds interval = scheduleInterval);
    bool isScheduled() const;
    /// One run of the schedule; a deferred run does nothing.
    void yourScheduledTask(bool deferred = false);

    /// Checks the OpenAI key; an empty key is invalid without any request.
    QCoro::Task<void> checkOpenAI(QString key);

Q_SIGNALS:
    /// A newer release is known: the status menu offers "Update available" (once).
    void updateFound();
    void updateAvailableChanged(bool available);
    /// The user should see the update dialog.
    void updateDialogRequested();
    /// A scheduled run ended; the usage profile is due.
    void scheduledTaskFinished();
    void activeOpenKeyChanged(bool valid, const QStringList& models);

private:
    void setUpdateAvailable(bool available);
    bool hasFeed() const;

    Services m_services;
    QTimer* m_schedule = nullptr;
    bool m_updateAvailable = false;
    std::optional<bool> m_activeOpenKey;
    /// The latest key check; an earlier one that answers late says nothing about the key now.
    quint64 m_keyCheckRun = 0;
};

} // namespace corvane
