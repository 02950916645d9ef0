/*
 * Checks a release feed for a newer version and asks the model service whether an API key works.
 * `checkForUpdate` applies the throttle and starts `callUpdate`, which can ask for the update
 * dialog; the timer goes through `yourScheduledTask` without throttle or dialog. Both paths meet
 * in `checkLastVersionFromXML`, which fetches and compares through `releaseFeed` and updates the
 * shared availability flag. The network work runs in coroutines, so the object may be gone when an
 * answer arrives, and its members are used again after a wait just when a `QPointer` shows it
 * still lives.
 */
#include "process/UpdateChecks.h"

#include "foundation/DebugLog.h"
#include "foundation/HttpClient.h"
#include "foundation/KeyValueStore.h"
#include "foundation/StrictJson.h"
#include "foundation/Tasks.h"
#include "foundation/UsageLog.h"
#include "platform/Clock.h"
#include "text/ExpiringFlags.h"

#include <QPointer>
#include <QTimer>
#include <QXmlStreamReader>

namespace corvane {

namespace releaseFeed {

namespace {
const QString versionName = QStringLiteral("sparkle:version");

// Each part is plain digits: "2.0.1" reads, "2.0b1", "" or "-1" do not.
std::optional<QList<qulonglong>> dottedParts(const QString& text)
{
    if (text.isEmpty()) {
        return std::nullopt;
    }
    QList<qulonglong> parts;
    for (const QStringView part : QStringView(text).split(u'.')) {
        // An empty part comes from text such as "1..2" or "2.". Eighteen digits fit in 64 bits, so
        // the conversion below cannot overflow.
        if (part.isEmpty() || part.size() > 18) {
            return std::nullopt;
        }
        for (const QChar c : part) {
            // The explicit range admits ASCII digits alone; `QChar::isDigit` would also accept
            // those of other scripts.
            if (c < u'0' || c > u'9') {
                return std::nullopt;
            }
        }
        parts.append(part.toULongLong());
    }
    return parts;
}
} // namespace

// A stored address wins if it is a full http or https URL with a host; anything else falls back to
// the built-in feed. Without a built-in one the result is an empty, invalid URL, which `hasFeed`
// reports as no feed.
QUrl address(const KeyValueStore& defaults)
{
    const QUrl stored(defaults.stringValue(addressKey).trimmed(), QUrl::StrictMode);
    if (stored.isValid() && !stored.host().isEmpty() && (stored.scheme() == u"https" || stored.scheme() == u"http")) {
        return stored;
    }
#ifdef CORVANE_RELEASE_FEED_URL
    return QUrl(QStringLiteral(CORVANE_RELEASE_FEED_URL));
#else
    return QUrl();
#endif
}

std::optional<int> compareVersions(const QString& left, const QString& right)
{
    const auto a = dottedParts(left.trimmed());
    const auto b = dottedParts(right.trimmed());
    if (!a || !b) {
        return std::nullopt;
    }
    // The shorter version is padded with zeros and parts compare as numbers: "2.0" equals "2.0.0",
    // and "1.10" is above "1.9" because 10 exceeds 9 in the second part.
    const qsizetype count = std::max(a->size(), b->size());
    for (qsizetype i = 0; i < count; ++i) {
        const qulonglong x = i < a->size() ? a->at(i) : 0;
        const qulonglong y = i < b->size() ? b->at(i) : 0;
        if (x != y) {
            return x < y ? -1 : 1;
        }
    }
    return 0;
}

// Takes the version from either an attribute or an element of that name, and the one found last in
// the document is returned. A well-formed feed without a version gives an empty string, not an
// error.
Result<QString> publishedVersion(const QByteArray& xml)
{
    QXmlStreamReader reader(xml);
    // Namespaces are not resolved: feeds are matched by the prefix they are published with.
    reader.setNamespaceProcessing(false);
    QString version;
    bool inVersion = false;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement: {
            // Set anew at each start tag, so text inside a child of the version element is not
            // taken for the version.
            inVersion = reader.qualifiedName() == versionName;
            const QStringView attribute = reader.attributes().value(versionName);
            if (!attribute.trimmed().isEmpty()) {
                version = attribute.trimmed().toString();
            }
            break;
        }
        case QXmlStreamReader::Characters:
            if (inVersion && !reader.text().trimmed().isEmpty()) {
                version = reader.text().trimmed().toString();
            }
            break;
        case QXmlStreamReader::EndElement:
            inVersion = false;
            break;
        default:
            break;
        }
    }
    // `atEnd` is also true after a parse error, so the loop ends on broken XML as well. A version
    // read before the break is discarded.
    if (reader.hasError()) {
        return AppError(
            errorDomain, 2, QStringLiteral("The release feed is not readable XML: ") + reader.errorString());
    }
    return version;
}

// The arguments are taken by value so that they live in the coroutine while it is suspended,
// whatever the caller does with its own copies.
QCoro::Task<Result<bool>> fetchAndParse(std::shared_ptr<HttpClient> http, QUrl feed, QString running)
{
    if (!feed.isValid() || feed.host().isEmpty()) {
        print(QStringLiteral("Invalid release feed address"));
        co_return AppError(errorDomain, 404, QStringLiteral("Invalid release feed address"));
    }
    // Query and user info are left out of the log, since they can carry credentials.
    print("url***", feed.toString(QUrl::RemoveQuery | QUrl::RemoveUserInfo));
    HttpRequest request = HttpRequest::get(feed);
    request.failOnHttpError = true;
    request.maxResponseBytes = 4 * 1024 * 1024;
    auto sending = http->send(std::move(request));
    Result<HttpResponse> reply = co_await std::move(sending);
    if (!reply) {
        co_return reply.error();
    }
    Result<QString> published = publishedVersion(reply.value().body);
    if (!published) {
        co_return published.error();
    }
    // A running version that does not parse, such as "2.0b1", is compared as "1.0", so a published
    // "1.1" then counts as newer.
    const QString runningVersion = dottedParts(running.trimmed()) ? running.trimmed() : QStringLiteral("1.0");
    const std::optional<int> order = compareVersions(published.value(), runningVersion);
    print("Published version ", published.value(), " running version ", runningVersion);
    // A published version that is empty or does not parse has no order and gives false, not an
    // error.
    co_return order.has_value() && *order > 0;
}

} // namespace releaseFeed

// An empty result means the check could not decide: the transport failed or the service answered
// with a status that says nothing about the key. A blank or refused key, or a successful answer
// without the expected object, gives the default outcome instead.
QCoro::Task<std::optional<KeyCheckOutcome>> checkOpenAIKey(std::shared_ptr<HttpClient> http, QUrl apiBase, QString key)
{
    if (key.trimmed().isEmpty()) {
        co_return KeyCheckOutcome {};
    }
    QUrl url = apiBase;
    // One trailing slash is dropped before joining, so the base paths "/proxy" and "/proxy/" both
    // give "/proxy/v1/models".
    url.setPath(url.path().chopped(url.path().endsWith(u'/') ? 1 : 0) + QStringLiteral("/v1/models"));
    HttpRequest request = HttpRequest::get(url);
    request.setHeader("Authorization", "Bearer " + key.toUtf8());
    auto sending = http->send(std::move(request));
    Result<HttpResponse> reply = co_await std::move(sending);
    if (!reply) {
        print("Key check failed in transport: ", reply.error());
        co_return std::nullopt;
    }
    const int status = reply.value().status;
    if (status == 401 || status == 403) {
        co_return KeyCheckOutcome {};
    }
    // A busy or failing service says nothing about the key.
    if (!reply.value().isSuccess()) {
        print("Key check answered with status ", status);
        co_return std::nullopt;
    }
    Result<Json> body = parseJson(reply.value().body);
    if (!body || !body.value().is_object()) {
        print(QStringLiteral("error in openapi call"));
        co_return KeyCheckOutcome {};
    }
    const auto data = body.value().find("data");
    if (data == body.value().end()) {
        co_return KeyCheckOutcome {};
    }
    // The presence of "data" is what makes the key valid. If it is not a list the models stay
    // empty, and entries without a text id are skipped.
    KeyCheckOutcome outcome { true, {} };
    if (data->is_array()) {
        for (const Json& model : *data) {
            if (model.is_object() && model.contains("id") && model["id"].is_string()) {
                outcome.models.append(fromStd(model["id"].get<std::string>()));
            }
        }
    }
    co_return outcome;
}

// `defaults` has to be set, because the feed lookup dereferences it directly; the throttle needs
// `clock` as well.
UpdateChecks::UpdateChecks(Services services, QObject* parent)
    : QObject(parent)
    , m_services(std::move(services))
{ }

UpdateChecks::~UpdateChecks() = default;

void UpdateChecks::setUpdateAvailable(bool available)
{
    const bool changed = available != m_updateAvailable;
    // Stored before the signal goes out, so a slot that reads the flag sees the new value.
    m_updateAvailable = available;
    if (changed) {
        Q_EMIT updateAvailableChanged(available);
    }
}

bool UpdateChecks::hasFeed() const
{
    // Read from the settings on each call, so a changed address counts from the next check on.
    return releaseFeed::address(*m_services.defaults).isValid();
}

// Gives true or false for a completed comparison, and nothing when there is no feed, the fetch
// failed or the object was destroyed during the wait.
QCoro::Task<std::optional<bool>> UpdateChecks::checkLastVersionFromXML()
{
    // Without a feed there is nothing to ask and nothing has failed.
    if (!hasFeed()) {
        co_return std::nullopt;
    }
    QPointer<UpdateChecks> self(this);
    auto fetching = releaseFeed::fetchAndParse(
        m_services.http, releaseFeed::address(*m_services.defaults), m_services.runningVersion);
    Result<bool> newer = co_await std::move(fetching);
    if (!self) {
        co_return std::nullopt;
    }
    if (!newer) {
        print("Error: ", newer.error());
        trackLog(QStringLiteral("Version.Check.Error"),
            { { QStringLiteral("domain"), newer.error().domain() }, { QStringLiteral("code"), newer.error().code() },
                { QStringLiteral("type"), QStringLiteral("checkLatestVersion1") } });
        co_return std::nullopt;
    }
    print("Is update available: ", newer.value() ? "true" : "false");
    // The flag changes before `updateFound` is emitted. That signal repeats at each check that
    // finds a newer version, while the flag's own signal is sent just on a change.
    setUpdateAvailable(newer.value());
    if (newer.value()) {
        print(QStringLiteral("Update available"));
        Q_EMIT updateFound();
    } else {
        print(QStringLiteral("No new version"));
    }
    co_return newer.value();
}

QCoro::Task<void> UpdateChecks::callUpdate()
{
    if (m_services.tovaloEdition || !hasFeed()) {
        co_return;
    }
    QPointer<UpdateChecks> self(this);
    auto checking = checkLastVersionFromXML();
    const std::optional<bool> newer = co_await std::move(checking);
    // A check without a result leaves the throttle unset, so the next `checkForUpdate` may ask
    // again at once.
    if (!self || !newer) {
        co_return;
    }
    if (*newer) {
        trackLog(QStringLiteral("UpdateAvailable"), { { QStringLiteral("info"), QString() } });
        Q_EMIT updateDialogRequested();
    }
    // Set after any completed check, whether or not it found a newer version.
    ExpiringFlags(*m_services.defaults, *m_services.clock).setBoolean(true, throttleSeconds, throttleKey);
}

void UpdateChecks::checkForUpdate()
{
    if (m_services.tovaloEdition || !hasFeed()) {
        return;
    }
    // The key's presence matters for the log line alone. A first run and a flag that no longer
    // reads true both go on to the check.
    if (!m_services.defaults->contains(throttleKey + QStringLiteral("-appExpirationDate"))) {
        print(QStringLiteral("First time - Update check"));
    } else if (ExpiringFlags(*m_services.defaults, *m_services.clock).getBoolean(throttleKey)) {
        return;
    }
    print(QStringLiteral("Calling Update Check"));
    detach(callUpdate(), QStringLiteral("Update check"));
}

void UpdateChecks::startSchedule(std::chrono::milliseconds interval)
{
    // The timer is created and connected once; calling again restarts it with the new interval
    // instead of adding a second connection. The first run comes after a full interval, not at
    // once.
    if (!m_schedule) {
        m_schedule = new QTimer(this);
        connect(m_schedule, &QTimer::timeout, this, [this] {
            print(QStringLiteral("SCHEDULE"));
            yourScheduledTask();
        });
    }
    m_schedule->start(interval);
}

bool UpdateChecks::isScheduled() const
{
    return m_schedule && m_schedule->isActive();
}

void UpdateChecks::yourScheduledTask(bool deferred)
{
    // A deferred run does nothing and does not emit `scheduledTaskFinished` either.
    if (deferred) {
        return;
    }
    print(QStringLiteral("Task called"));
    if (!m_services.tovaloEdition && hasFeed()) {
        auto checking = checkLastVersionFromXML();
        detach(std::move(checking), QStringLiteral("Scheduled release check"));
    }
    // Does not wait for the detached check, whose result arrives through `updateAvailableChanged`
    // and `updateFound`.
    Q_EMIT scheduledTaskFinished();
}

QCoro::Task<void> UpdateChecks::checkOpenAI(QString key)
{
    QPointer<UpdateChecks> self(this);
    // Numbers the checks so that the latest wins: if run 1 answers after run 2 has started, 1 no
    // longer matches the counter and its answer is dropped.
    const quint64 run = ++m_keyCheckRun;
    auto checking = checkOpenAIKey(m_services.http, m_services.openAIBase, std::move(key));
    std::optional<KeyCheckOutcome> outcome = co_await std::move(checking);
    // `self` is tested first because the counter belongs to the object. An undecided check leaves
    // the last known key state as it was.
    if (!self || !outcome || run != self->m_keyCheckRun) {
        co_return;
    }
    m_activeOpenKey = outcome->valid;
    Q_EMIT activeOpenKeyChanged(outcome->valid, outcome->models);
}

} // namespace corvane

#include "moc_UpdateChecks.cpp"
