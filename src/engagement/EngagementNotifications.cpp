/*
 * Tells the user when a brain's indexing has finished and, a day later, reminds them of it if they
 * have not chatted with it since. notifyIndexingComplete posts the first notice and stores a
 * pending check; processPendingNotifications, run shortly after start and then hourly, settles the
 * checks that have come due. Both ask shouldTrigger before triggerNotification, which posts and
 * records the time that the next shouldTrigger reads. Pending checks and sent times live in the
 * key-value store, so they outlast a restart. handleResponse takes the user's click back to a
 * brain through the request id and payload made here. The permission coroutines may outlive the
 * object and guard against that after each wait.
 */
#include "engagement/EngagementNotifications.h"
#include "foundation/CountText.h"

#include "foundation/DebugLog.h"
#include "foundation/KeyValueStore.h"
#include "foundation/Tasks.h"
#include "foundation/UsageLog.h"
#include "platform/AlertService.h"
#include "platform/Clock.h"
#include "platform/LocalNotifications.h"

#include <QLocale>
#include <QPointer>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace corvane::engagement {

using Type = ZariDeruzNotificationType;

namespace zariDeruz {

// These strings are part of stored keys, request ids and category ids. Both must begin with
// `prefix`, or handleResponse would turn their clicks away.
QString rawValue(Type type)
{
    return type == Type::indexingComplete ? u"zarideruz-indexing-complete"_s : u"zarideruz-engagement-reminder"_s;
}

// The exact inverse of rawValue, by trying each listed type; a type missing from the list would
// never be recognised. Any other text gives nullopt.
std::optional<Type> fromRaw(QStringView raw)
{
    for (Type type : { Type::indexingComplete, Type::engagementReminder }) {
        if (rawValue(type) == raw) {
            return type;
        }
    }
    return std::nullopt;
}

QString defaultTitle(Type type)
{
    return type == Type::indexingComplete ? u"Duzev Arizi Ready!"_s : u"Your Duzev Arizi is Waiting"_s;
}

int defaultCooldownHours(Type type)
{
    return type == Type::indexingComplete ? 0 : 24;
}

// Counts below 1000 stay as they are; 1500 gives "1.5K" and 1234567 gives "1.23M", with the
// decimal point of the default locale.
QString compactCount(qint64 count)
{
    const QLocale locale;
    auto shortened = [&](double value, const char* unit) -> QString {
        QString text = locale.toString(value, 'f', 2);
        // Up to two decimals: "1.50" reads "1.5", "2.00" reads "2".
        const QString point = locale.decimalPoint();
        // Zeros are cut only behind a decimal point, where the loop stops: "10.00" becomes "10."
        // and then "10", its own zero kept.
        if (text.contains(point)) {
            while (text.endsWith(u'0')) {
                text.chop(1);
            }
            if (text.endsWith(point)) {
                text.chop(point.size());
            }
        }
        return text + QLatin1String(unit);
    };
    if (count < 1000) {
        return QString::number(count);
    }
    if (count < 1000000) {
        return shortened(count / 1000.0, "K");
    }
    return shortened(count / 1000000.0, "M");
}

} // namespace zariDeruz

namespace {
// The one spelling of a brain's id in keys, payloads and request ids: upper case, no braces, 36
// characters. handleResponse counts on that length.
QString idText(const QUuid& id)
{
    return id.toString(QUuid::WithoutBraces).toUpper();
}
constexpr qint64 reminderCooldownSeconds = 86400;
// What handleResponse knows this class's own notifications by.
const QString prefix = u"zarideruz-"_s;
} // namespace

ZariDeruzNotificationContent ZariDeruzNotificationContent::make(Type type, std::optional<QString> title, QString body,
    std::optional<QUuid> brainId, std::optional<QString> brainName)
{
    return { type, title.value_or(zariDeruz::defaultTitle(type)), std::move(body), brainId, std::move(brainName) };
}

// The brain's id and name are left out when absent rather than stored empty; handleResponse reads
// "brainId" back as a string.
QVariantMap ZariDeruzNotificationContent::userInfo() const
{
    QVariantMap info { { u"type"_s, zariDeruz::rawValue(type) } };
    if (brainId) {
        info.insert(u"brainId"_s, idText(*brainId));
    }
    if (brainName) {
        info.insert(u"brainName"_s, *brainName);
    }
    return info;
}

// The same type and brain give the same id each time; without a brain a fresh random id keeps two
// requests apart. The brain's id must stay last, where handleResponse looks for it when there is
// no payload.
QString ZariDeruzNotificationContent::requestId() const
{
    return zariDeruz::rawValue(type) + u'-' + idText(brainId.value_or(QUuid::createUuid()));
}

EngagementNotifications::EngagementNotifications(std::shared_ptr<KeyValueStore> defaults,
    std::shared_ptr<LocalNotifications> notifications, std::shared_ptr<Clock> clock,
    std::shared_ptr<BrainEngagementLookup> brains, QObject* parent)
    : QObject(parent)
    , m_defaults(std::move(defaults))
    , m_notifications(std::move(notifications))
    , m_clock(std::move(clock))
    , m_brains(std::move(brains))
    , m_hourly(new QTimer(this))
{
    // Loaded before the timers start, so that the first pass, five seconds on, also sees checks
    // that came due while the program was closed.
    loadPendingChecks();
    m_hourly->setInterval(std::chrono::hours(1));
    connect(
        m_hourly, &QTimer::timeout, this, [this] { detach(processPendingNotifications(), u"Engagement checks"_s); });
    m_hourly->start();
    QTimer::singleShot(
        std::chrono::seconds(5), this, [this] { detach(processPendingNotifications(), u"Engagement checks"_s); });
}

EngagementNotifications::~EngagementNotifications() = default;

// Notifications count as switched on until a stored value says otherwise.
bool EngagementNotifications::notificationsEnabled() const
{
    return m_defaults->read<bool>(zariDeruz::enabledKey).valueOr(true);
}

void EngagementNotifications::setNotificationsEnabled(bool enabled)
{
    m_defaults->setValue(zariDeruz::enabledKey, enabled);
}

// triggerNotification writes under this key and shouldTrigger reads it, so both must pass the same
// type and brain. For a reminder the brain is ignored: the key is
// "zariDeruz_zarideruz-engagement-reminder_global".
QString EngagementNotifications::sentKey(Type type, std::optional<QUuid> brainId) const
{
    // One reminder a day for the whole installation; brain-ready notices are kept per brain.
    if (type == Type::engagementReminder || !brainId) {
        return u"zariDeruz_"_s + zariDeruz::rawValue(type) + u"_global"_s;
    }
    return u"zariDeruz_"_s + zariDeruz::rawValue(type) + u'_' + idText(*brainId);
}

bool EngagementNotifications::shouldTrigger(Type type, std::optional<QUuid> brainId) const
{
    if (!notificationsEnabled()) {
        return false;
    }
    // An invalid date means that no notice of this kind was recorded yet. Indexing notices have no
    // waiting time: each finished run may post one.
    const QDateTime last = m_defaults->dateValue(sentKey(type, brainId));
    if (!last.isValid() || type == Type::indexingComplete) {
        return true;
    }
    // After 23 hours and 59 minutes, 86340 seconds, the answer is still no; from 86400 on it is
    // yes.
    return last.secsTo(m_clock->now()) >= reminderCooldownSeconds;
}

// Needed before the first upload: without alerts requestPermissionOnFirstUpload shows no question.
void EngagementNotifications::setAlerts(AlertService* alerts)
{
    m_alerts = alerts;
}

QCoro::Task<bool> EngagementNotifications::requestPermission()
{
    // Held here: the answer is only logged, so it may come after this object has gone.
    std::shared_ptr<LocalNotifications> notifications = m_notifications;
    auto asking = notifications->requestAuthorization();
    const bool granted = co_await std::move(asking);
    print(granted ? u"ZariDeruzNotify: Permission granted"_s : u"ZariDeruzNotify: Permission denied"_s);
    trackLog(granted ? u"ZariDeruzNotify.Permission.Granted"_s : u"ZariDeruzNotify.Permission.Denied"_s, {});
    co_return granted;
}

QCoro::Task<void> EngagementNotifications::requestPermissionOnFirstUpload()
{
    if (m_defaults->boolValue(zariDeruz::askedPermissionKey)) {
        co_return;
    }
    {
        // Asked as the first files go in: the window is busy starting their run.
        const KeyValueStore::SaveTogether offTheGuiThread(*m_defaults, KeyValueStore::SaveTogether::Write::OnTheWriter);
        // Set before the question is shown, so that a second upload started while it is open does
        // not ask again. The block ends the grouped save before the coroutine first waits.
        m_defaults->setValue(zariDeruz::askedPermissionKey, true);
    }
    if (m_notifications->authorization() != NotificationAuthorization::notDetermined || !m_alerts) {
        co_return;
    }
    QPointer<EngagementNotifications> self(this);
    trackLog(u"ZariDeruzNotify.Alert.Shown"_s, {});
    AlertQuestion question;
    question.title = u"Enable Notifications"_s;
    question.message = u"Please enable notifications so that we can notify you once the indexing completes."_s;
    question.buttons = { u"Enable"_s, u"Not Now"_s };
    question.style = AlertStyle::Informational;
    auto asking = m_alerts->ask(question);
    const AlertAnswer answer = co_await std::move(asking);
    // The alert can stay open for long, and this object may be gone when it is answered; no member
    // may be touched before this test.
    if (!self) {
        co_return;
    }
    // Index 0 is "Enable", the first of the buttons above; any other answer counts as "Not Now",
    // so the order of the buttons matters.
    if (answer.index != 0) {
        trackLog(u"ZariDeruzNotify.Choice.NotNow"_s, {});
        co_return;
    }
    trackLog(u"ZariDeruzNotify.Choice.Enable"_s, {});
    auto requesting = requestPermission();
    const bool granted = co_await std::move(requesting);
    if (!self) {
        co_return;
    }
    print(u"ZariDeruzNotify: Permission from alert - granted: "_s + (granted ? u"true"_s : u"false"_s));
}

// Permission already given is reported without asking; in the other two states the answer is that
// of a new request.
QCoro::Task<bool> EngagementNotifications::requestPermissionFromPreferences()
{
    switch (m_notifications->authorization()) {
    case NotificationAuthorization::authorized:
        co_return true;
    case NotificationAuthorization::denied:
        // A "no" here only means no notification server answered; one may run by now, so the
        // desktop is asked again rather than sent to a settings page it does not have.
        trackLog(u"ZariDeruzNotify.OpenSystemSettings.Notifications"_s, {});
        break;
    case NotificationAuthorization::notDetermined:
        break;
    }
    auto requesting = requestPermission();
    co_return co_await std::move(requesting);
}

// Tests only the user's switch, not the waiting time: callers ask shouldTrigger first. With the
// switch off it returns before recording a time, so an unsent notice holds back no later one.
void EngagementNotifications::triggerNotification(const ZariDeruzNotificationContent& content)
{
    if (!notificationsEnabled()) {
        print(u"ZariDeruzNotify: Notifications disabled by user"_s);
        return;
    }
    LocalNotification notification;
    notification.requestId = content.requestId();
    notification.title = content.title;
    notification.body = content.body;
    notification.categoryId = zariDeruz::rawValue(content.type);
    notification.userInfo = content.userInfo();
    m_notifications->post(notification);
    // Starts the day's wait for reminders; for these the time counts for all brains together.
    m_defaults->setValue(sentKey(content.type, content.brainId), m_clock->now());
    print(u"ZariDeruzNotify: Sent "_s + zariDeruz::rawValue(content.type) + u" notification"_s);
    trackLog(u"ZariDeruzNotify.Notification.Sent"_s,
        { { u"type"_s, UsageValue(zariDeruz::rawValue(content.type)) },
            { u"brainId"_s, UsageValue(content.brainId ? idText(*content.brainId) : u"none"_s) } });
}

void EngagementNotifications::notifyIndexingComplete(QUuid brainId, QString brainName, qint64 fileCount)
{
    // With notifications switched off this also skips the check below, so no reminder follows a
    // notice that was never shown.
    if (!shouldTrigger(Type::indexingComplete, brainId)) {
        return;
    }
    // The notice's time and the check it schedules are written once, together, and off the GUI
    // thread, where this runs at the end of every run.
    const KeyValueStore::SaveTogether together(*m_defaults, KeyValueStore::SaveTogether::Write::OnTheWriter);
    // A count of zero or less is left out of the text; 1500 files read as "1.5K".
    const QString body = fileCount <= 0
        ? QString(brainName + u" is ready. Start chatting now!"_s)
        : QString(brainName + u" has finished indexing "_s + zariDeruz::compactCount(fileCount) + u' '
            + countNoun(fileCount, u"file"_s) + u". Start chatting now!"_s);
    triggerNotification(
        ZariDeruzNotificationContent::make(Type::indexingComplete, std::nullopt, body, brainId, brainName));
    // processPendingNotifications takes 24 hours off the check's date to find when the notice
    // went, so the two figures must change together. With 48 here, a chat on the first day would
    // be taken for one before the notice.
    scheduleEngagementCheck(brainId, brainName, 24);
}

void EngagementNotifications::scheduleEngagementCheck(QUuid brainId, QString brainName, double delayHours)
{
    // The check is the program's own: no system notification is scheduled beside it, so nothing
    // reminds the user after a chat or with notifications switched off.
    m_pending.insert(brainId, { m_clock->now().addSecs(qint64(delayHours * 3600)), std::move(brainName) });
    savePendingChecks();
    print(u"ZariDeruzNotify: Scheduled engagement check for brain "_s + idText(brainId));
}

void EngagementNotifications::cancelEngagementCheck(QUuid brainId)
{
    if (m_pending.remove(brainId) > 0) {
        savePendingChecks();
    }
}

// Each due check is either dropped, because the brain is gone or has been used, turned into a
// reminder, or left for a later pass.
QCoro::Task<void> EngagementNotifications::processPendingNotifications()
{
    QPointer<EngagementNotifications> self(this);
    // The pass waits on lookups, during which the hourly timer can fire; the flag keeps a second
    // pass from working through the same checks.
    if (m_processing || !notificationsEnabled()) {
        co_return;
    }
    m_processing = true;
    const QDateTime now = m_clock->now();
    // The due ids are gathered first because the loop below removes entries from m_pending, which
    // must not happen while iterating over it.
    QList<QUuid> due;
    for (auto it = m_pending.cbegin(); it != m_pending.cend(); ++it) {
        if (it.value().checkDate <= now) {
            due.append(it.key());
        }
    }
    for (const QUuid& brainId : due) {
        auto finding = m_brains->find(brainId);
        Result<std::optional<BrainEngagement>> found = co_await std::move(finding);
        if (!self) {
            co_return;
        }
        if (!found) {
            // The stores did not answer: ask again next pass rather than remind on a guess.
            continue;
        }
        const PendingCheck check = self->m_pending.value(brainId);
        // The lookup worked but knows no such brain, so there is nothing left to remind of; a
        // failed lookup, above, keeps the check.
        if (!*found) {
            self->m_pending.remove(brainId);
            self->savePendingChecks();
            continue;
        }
        // The notice went a day before the check; a chat since then means the user found the brain.
        const QDateTime noticed = check.checkDate.addSecs(-24 * 3600);
        const std::optional<QDateTime>& lastChat = (*found)->lastChat;
        // For a notice on Monday at 10:00 and a check on Tuesday at 10:00, a chat from Monday
        // 10:00 on settles the matter; one on Sunday does not.
        if (lastChat && *lastChat >= noticed) {
            self->m_pending.remove(brainId);
            self->savePendingChecks();
            continue;
        }
        // One reminder a day: a check that would make a second one waits for a later pass.
        if (!self->shouldTrigger(Type::engagementReminder, brainId)) {
            continue;
        }
        // Dropped before the reminder is posted, so one check leads to one reminder. The text
        // takes the name from the lookup, not the one stored with the check.
        self->m_pending.remove(brainId);
        self->savePendingChecks();
        self->triggerNotification(ZariDeruzNotificationContent::make(Type::engagementReminder, std::nullopt,
            u"You haven't chatted with "_s + (*found)->name + u" yet. Your knowledge is ready to explore!"_s, brainId,
            (*found)->name));
    }
    // Reached whenever the object still lives, since the loop skips a brain with `continue`;
    // leaving early without this would block every later pass.
    self->m_processing = false;
}

// True means the notification belongs to this class, even when no brain can be found for it; false
// leaves it to others.
bool EngagementNotifications::handleResponse(const QString& requestId, const QString& actionId)
{
    if (!requestId.startsWith(prefix)) {
        return false;
    }
    // The payload names the brain (one posted without a brain has none, whatever its id ends in);
    // a notification of an earlier run has no payload here, and its request id ends in the brain's id.
    const QVariantMap payload = m_notifications->payloadOf(requestId);
    QUuid brainId;
    if (!payload.isEmpty()) {
        const QVariant payloadId = payload.value(u"brainId"_s);
        brainId = payloadId.typeId() == QMetaType::QString ? QUuid::fromString(payloadId.toString()) : QUuid();
    } else if (requestId.size() >= 37 && requestId.at(requestId.size() - 37) == u'-') {
        brainId = QUuid::fromString(requestId.right(36));
    }
    // fromString gives a null id for text that is no UUID, so a damaged id ends here, with nothing
    // opened or logged.
    if (brainId.isNull()) {
        return true;
    }
    // Only these three actions open the brain's chat; any other is just logged.
    if (actionId == zariDeruz::openBrainAction || actionId == zariDeruz::chatNowAction
        || actionId == LocalNotifications::defaultAction) {
        print(u"ZariDeruzNotify: Opening brain - id: "_s + idText(brainId));
        Q_EMIT brainChatRequested(brainId);
    }
    trackLog(u"ZariDeruzNotify.Notification.Response"_s,
        { { u"action"_s, UsageValue(actionId) }, { u"brainId"_s, UsageValue(idText(brainId)) } });
    return true;
}

// Writes the whole map anew, so each change to m_pending must be followed by a call. Dates are
// stored in UTC, to the second, in the form loadPendingChecks parses.
void EngagementNotifications::savePendingChecks()
{
    QVariantMap stored;
    for (auto it = m_pending.cbegin(); it != m_pending.cend(); ++it) {
        stored.insert(idText(it.key()),
            QVariantMap { { u"checkDate"_s, it.value().checkDate.toUTC().toString(Qt::ISODate) },
                { u"brainName"_s, it.value().brainName } });
    }
    m_defaults->setValue(zariDeruz::pendingChecksKey, stored);
}

void EngagementNotifications::loadPendingChecks()
{
    const QVariantMap stored = m_defaults->dictionaryValue(zariDeruz::pendingChecksKey);
    for (auto it = stored.cbegin(); it != stored.cend(); ++it) {
        const QUuid id = QUuid::fromString(it.key());
        const QVariantMap entry = it.value().toMap();
        const QDateTime date = QDateTime::fromString(entry.value(u"checkDate"_s).toString(), Qt::ISODate);
        // An entry with an unreadable id or date, or without a name, is skipped alone and the rest
        // still load; the next save leaves it out of the store.
        if (id.isNull() || !date.isValid() || !entry.value(u"brainName"_s).canConvert<QString>()) {
            continue;
        }
        m_pending.insert(id, { date, entry.value(u"brainName"_s).toString() });
    }
}

} // namespace corvane::engagement

#include "moc_EngagementNotifications.cpp"
