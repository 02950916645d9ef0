/*
 * Decides when a satisfaction survey appears after brain chats, and keeps its answers. A trigger
 * raises a chat counter; the first and fifth chats arm a timer, which re-arms itself until the
 * user has been quiet long enough and then publishes the survey through observable properties. The
 * view model walks the user through rating and reason, and hands the result back to the survey
 * object, which it holds by reference. Counter, completion flags, dismissal dates and answers live
 * in a local store and, when there is one, a synced store, whose external changes are merged into
 * the local one.
 */
#include "engagement/Survey.h"

#include "foundation/DebugLog.h"
#include "foundation/KeyValueStore.h"
#include "foundation/StrictJson.h"
#include "foundation/SyncedKeyValueStore.h"
#include "foundation/UsageLog.h"
#include "platform/Clock.h"

#include <QEvent>
#include <QTimer>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace corvane::engagement {

namespace csat {

QString rawValue(CSATSurveyType type)
{
    return type == CSATSurveyType::productSatisfaction ? u"product_satisfaction"_s : u"nps_recommendation"_s;
}

// Compares against rawValue itself, so the two directions cannot drift apart. The match is exact
// and case-sensitive; unknown text gives nullopt.
std::optional<CSATSurveyType> fromRaw(QStringView raw)
{
    for (CSATSurveyType type : { CSATSurveyType::productSatisfaction, CSATSurveyType::npsRecommendation }) {
        if (rawValue(type) == raw) {
            return type;
        }
    }
    return std::nullopt;
}

QString question(CSATSurveyType type)
{
    return type == CSATSurveyType::productSatisfaction
        ? u"How satisfied are you with Corvane in general?"_s
        : u"How likely are you to recommend our service to a friend or colleague?"_s;
}

bool usesHearts(CSATSurveyType type)
{
    return type == CSATSurveyType::productSatisfaction;
}

} // namespace csat

namespace {
const QString countKey = u"csat_brain_chat_count"_s;
const QString responsesKey = u"csat_responses"_s;
// Answer timestamps are stored as seconds from this moment, not from 1970. Changing it would shift
// the date of every answer already stored.
const QDateTime referenceDate(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC);

QString completedKey(CSATSurveyType type)
{
    return u"csat_completed_"_s + csat::rawValue(type);
}

QString dismissedKey(CSATSurveyType type)
{
    return u"csat_dismissed_date_"_s + csat::rawValue(type);
}

// Two responses are the same answer when they are of one survey at one moment.
bool sameAnswer(const CSATSurveyResponse& a, const CSATSurveyResponse& b)
{
    return a.surveyType == b.surveyType && a.timestamp == b.timestamp;
}
} // namespace

// The counterpart of decodeResponses: a field added or retyped here must be accepted there, or
// submitSurvey's trial decoding refuses the answer. A missing reason is left out, not written as
// null.
QByteArray encodeResponses(const QList<CSATSurveyResponse>& responses)
{
    Json list = Json::array();
    for (const CSATSurveyResponse& response : responses) {
        Json item = Json::object();
        item["surveyType"] = toStd(response.surveyType);
        item["rating"] = response.rating;
        if (response.reason) {
            item["reason"] = toStd(*response.reason);
        }
        // Seconds with a fraction: an answer at 2001-01-01 00:01:30.500 UTC is stored as 90.5.
        item["timestamp"] = double(referenceDate.msecsTo(response.timestamp)) / 1000.0;
        Json metadata = Json::object();
        for (auto it = response.metadata.cbegin(); it != response.metadata.cend(); ++it) {
            metadata[toStd(it.key())] = toStd(it.value());
        }
        item["metadata"] = std::move(metadata);
        list.push_back(std::move(item));
    }
    return writeJson(list);
}

// All or nothing: a single malformed item makes the whole list an error, so callers never mistake
// a partial list for the full one and write it back.
Result<QList<CSATSurveyResponse>> decodeResponses(const QByteArray& stored)
{
    const AppError bad(u"Survey"_s, 1, u"The survey answers could not be read."_s);
    Result<Json> json = parseJson(stored);
    if (!json || !json->is_array()) {
        return bad;
    }
    QList<CSATSurveyResponse> responses;
    for (const Json& item : *json) {
        // The type checks come before the get calls below, which would throw on a wrong type. The
        // rating must be an integer in the JSON: 4 passes, 4.0 does not.
        if (!item.is_object() || !item.contains("surveyType") || !item["surveyType"].is_string()
            || !item.contains("rating") || !item["rating"].is_number_integer() || !item.contains("timestamp")
            || !item["timestamp"].is_number() || !item.contains("metadata") || !item["metadata"].is_object()) {
            return bad;
        }
        CSATSurveyResponse response;
        response.surveyType = QString::fromStdString(item["surveyType"].get<std::string>());
        response.rating = item["rating"].get<qint64>();
        // Absent and null both mean that no reason was given; any other non-string is an error.
        if (item.contains("reason") && !item["reason"].is_null()) {
            if (!item["reason"].is_string()) {
                return bad;
            }
            response.reason = QString::fromStdString(item["reason"].get<std::string>());
        }
        response.timestamp = referenceDate.addMSecs(qint64(item["timestamp"].get<double>() * 1000.0));
        for (const auto& [key, value] : item["metadata"].items()) {
            if (!value.is_string()) {
                return bad;
            }
            response.metadata.insert(QString::fromStdString(key), QString::fromStdString(value.get<std::string>()));
        }
        responses.append(response);
    }
    return responses;
}

CSATSurvey::CSATSurvey(std::shared_ptr<KeyValueStore> defaults, std::shared_ptr<SyncedKeyValueStore> synced,
    std::shared_ptr<Clock> clock, QObject* parent)
    : ObservableObject(parent)
    , m_defaults(std::move(defaults))
    , m_synced(std::move(synced))
    , m_clock(std::move(clock))
    , m_pending(new QTimer(this))
{
    // Single shot, because showWhenIdle decides after each timeout whether another wait is needed.
    m_pending->setSingleShot(true);
    m_lastActivity = m_clock->monotonicNow();
    // The synced store is optional; each later use of it is guarded in the same way.
    if (m_synced) {
        connect(m_synced.get(), &SyncedKeyValueStore::externalChange, this, &CSATSurvey::mergeFromSynced);
    }
}

CSATSurvey::~CSATSurvey() = default;

qint64 CSATSurvey::nextChatCount()
{
    const qint64 local = m_defaults->integerValue(countKey);
    const qint64 cloud = m_synced ? m_synced->integerValue(countKey) : 0;
    // Continues from the higher of the two counters, so chats on another computer count too: local
    // 3 and synced 4 give 5, written to both.
    const qint64 count = std::max(local, cloud) + 1;
    m_defaults->setValue(countKey, count);
    if (m_synced) {
        m_synced->setValue(countKey, count);
    }
    return count;
}

// Completion in either store is enough, so a survey answered on another computer stays closed here
// even before a merge.
bool CSATSurvey::isCompleted(CSATSurveyType type) const
{
    return m_defaults->boolValue(completedKey(type)) || (m_synced && m_synced->boolValue(completedKey(type)));
}

bool CSATSurvey::shouldShowSurvey(CSATSurveyType type) const
{
    if (isCompleted(type)) {
        return false;
    }
    QDateTime dismissed = m_defaults->dateValue(dismissedKey(type));
    // The synced date is consulted only when there is no valid local one. It is held as seconds
    // since 1970, unlike the answer timestamps, which count from 2001.
    if (!dismissed.isValid() && m_synced && m_synced->contains(dismissedKey(type))) {
        dismissed = QDateTime::fromMSecsSinceEpoch(qint64(m_synced->doubleValue(dismissedKey(type)) * 1000.0), Qt::UTC);
    }
    if (!dismissed.isValid()) {
        return true;
    }
    // A survey dismissed exactly cooldownSeconds ago may be shown again.
    return dismissed.secsTo(m_clock->now()) >= csat::cooldownSeconds;
}

// The count is raised before any check, so it also grows for chats that cannot show a survey. The
// comparisons are exact: if the fifth chat is refused because a survey is showing, the sixth does
// not make up for it.
void CSATSurvey::triggerBrainChatSurveyIfEligible(SurveyMetadata metadata)
{
    const qint64 count = nextChatCount();
    const std::optional<CSATSurveyType> type = count == 5 ? std::optional(CSATSurveyType::npsRecommendation)
        : count == 1                                      ? std::optional(CSATSurveyType::productSatisfaction)
                                                          : std::nullopt;
    // One survey at a time, and one a session: a trigger while one waits or shows, or after one
    // was shown, adds only its count.
    if (!type || m_shownThisSession || m_pending->isActive() || showSurvey.get() || !shouldShowSurvey(*type)) {
        return;
    }
    // The answer that counted has just ended: the quiet spell starts now.
    noteActivity();
    // Drops the handler of an earlier trigger; otherwise one timeout would run both. The new
    // handler captures type and metadata by value, since it runs after this method has returned.
    m_pending->disconnect();
    connect(m_pending, &QTimer::timeout, this, [this, type = *type, metadata] { showWhenIdle(type, metadata); });
    m_pending->start(displayDelayMs);
}

// Runs at each timeout and has three outcomes: wait again, give up, or show the survey.
void CSATSurvey::showWhenIdle(CSATSurveyType type, SurveyMetadata metadata)
{
    // Being occupied counts as activity, so the full quiet spell is still required after the last
    // check that found the user occupied.
    if (isOccupied && isOccupied()) {
        noteActivity();
    }
    if (m_answering || m_clock->monotonicNow() - m_lastActivity < idleNeeded) {
        // The connection is kept, so the restarted timer comes back here with the same type and
        // metadata.
        m_pending->start(idleCheckMs);
        return;
    }
    m_pending->disconnect();
    // Answered or dismissed meanwhile on another computer: nothing to ask any more.
    if (!shouldShowSurvey(type)) {
        return;
    }
    m_shownThisSession = true;
    // The flag is set last, so that whoever reacts to it finds type and metadata already in place.
    // close() goes the other way and lowers the flag first.
    currentSurveyType.set(type);
    currentMetadata.set(metadata);
    showSurvey.set(true);
}

// Uses the monotonic clock, so a change of the system time can neither shorten nor stretch the
// quiet spell.
void CSATSurvey::noteActivity()
{
    m_lastActivity = m_clock->monotonicNow();
}

void CSATSurvey::setAnswering(bool answering)
{
    // Only the change from answering to not answering restarts the quiet spell; a repeated false
    // leaves it alone.
    if (m_answering && !answering) {
        noteActivity();
    }
    // A question asked with the survey on screen: the user chose the chat over the survey, which
    // gives way instead of standing over the answer they asked for.
    if (answering && !m_answering && showSurvey.get()) {
        // This is a full dismissal: the date is recorded and the cooldown begins.
        dismissSurvey();
    }
    m_answering = answering;
}

// True through the first delay and through the later idle checks alike, as both run on the same
// timer.
bool CSATSurvey::isWaitingForIdle() const
{
    return m_pending->isActive();
}

// Only watches: events are passed on to the base class and its verdict is returned. Key presses,
// mouse presses and the wheel count as activity; mere mouse movement does not.
bool CSATSurvey::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::Wheel:
        noteActivity();
        break;
    default:
        break;
    }
    return ObservableObject::eventFilter(watched, event);
}

// The first readable, non-empty value wins, local before synced; the lists are not combined here.
// An unreadable local value falls through to the synced one, and with neither readable the result
// is empty.
QList<CSATSurveyResponse> CSATSurvey::responses() const
{
    for (const QByteArray& stored :
        { m_defaults->dataValue(responsesKey), m_synced ? m_synced->dataValue(responsesKey) : QByteArray() }) {
        if (!stored.isEmpty()) {
            if (Result<QList<CSATSurveyResponse>> list = decodeResponses(stored)) {
                return *list;
            }
        }
    }
    return {};
}

// Returns true only when the answer was stored. Afterwards close() has cleared the current type,
// so a second call for the same survey returns false and adds nothing.
bool CSATSurvey::submitSurvey(int rating, std::optional<QString> reason)
{
    const std::optional<CSATSurveyType> type = currentSurveyType.get();
    if (!type || !showSurvey.get()) {
        return false;
    }
    // Must come before the write to responsesKey below, which would replace the unreadable bytes.
    setAsideUnreadableAnswers();
    QList<CSATSurveyResponse> list = responses();
    list.append({ csat::rawValue(*type), rating, reason, m_clock->now(), currentMetadata.get() });
    // Encoded first: the survey counts as answered only once its answer can be kept.
    const QByteArray encoded = encodeResponses(list);
    if (!decodeResponses(encoded)) {
        print(u"Survey: the answer could not be encoded"_s);
        return false;
    }
    m_defaults->setValue(responsesKey, encoded);
    m_defaults->setValue(completedKey(*type), true);
    // The completion flag now rules the survey out for good, so the dismissal date has no further
    // use.
    m_defaults->remove(dismissedKey(*type));
    if (m_synced) {
        m_synced->setValue(responsesKey, encoded);
        m_synced->setValue(completedKey(*type), true);
        m_synced->remove(dismissedKey(*type));
    }
    close();
    return true;
}

QDateTime CSATSurvey::now() const
{
    return m_clock->now();
}

// Only emits the signal; storing the answer is left to submitSurvey.
void CSATSurvey::reportAnswer(const UsageProperties& properties)
{
    Q_EMIT answerPropertiesChanged(properties);
}

// With no current survey no date is written, and only the display state is reset.
void CSATSurvey::dismissSurvey()
{
    if (const std::optional<CSATSurveyType> type = currentSurveyType.get()) {
        const QDateTime now = m_clock->now();
        m_defaults->setValue(dismissedKey(*type), now);
        if (m_synced) {
            m_synced->setValue(dismissedKey(*type), double(now.toMSecsSinceEpoch()) / 1000.0);
        }
    }
    close();
}

// Looks at the local store alone. Both submitSurvey and mergeFromSynced call it before they write
// the local answers. An empty value means no answers yet and is left as it is.
void CSATSurvey::setAsideUnreadableAnswers()
{
    const QByteArray local = m_defaults->dataValue(responsesKey);
    if (!local.isEmpty() && !decodeResponses(local)) {
        // Never write over answers that could not be read: they are kept aside for a later look.
        m_defaults->setValue(responsesKey + u"_unreadable"_s, local);
        m_defaults->remove(responsesKey);
    }
}

void CSATSurvey::close()
{
    showSurvey.set(false);
    currentSurveyType.set(std::nullopt);
    currentMetadata.set({});
}

// Brings synced state into the local store and writes nothing back. The counter only rises and
// completion flags are only ever set. Dismissal dates are not copied, since shouldShowSurvey reads
// them from the synced store itself.
void CSATSurvey::mergeFromSynced()
{
    if (!m_synced) {
        return;
    }
    const qint64 cloudCount = m_synced->integerValue(countKey);
    if (cloudCount > m_defaults->integerValue(countKey)) {
        m_defaults->setValue(countKey, cloudCount);
    }
    for (CSATSurveyType type : { CSATSurveyType::productSatisfaction, CSATSurveyType::npsRecommendation }) {
        if (m_synced->boolValue(completedKey(type))) {
            m_defaults->setValue(completedKey(type), true);
        }
    }
    const QByteArray cloud = m_synced->dataValue(responsesKey);
    if (cloud.isEmpty()) {
        return;
    }
    Result<QList<CSATSurveyResponse>> theirs = decodeResponses(cloud);
    // Unreadable synced answers leave the local ones untouched; counter and flags have been merged
    // by now.
    if (!theirs) {
        return;
    }
    setAsideUnreadableAnswers();
    // Element by element: an answer given here and not synced yet stays.
    Result<QList<CSATSurveyResponse>> ours = decodeResponses(m_defaults->dataValue(responsesKey));
    QList<CSATSurveyResponse> merged = ours ? *ours : QList<CSATSurveyResponse>();
    for (const CSATSurveyResponse& response : *theirs) {
        // With answers of one survey, ours at 10 s and 30 s and theirs at 10 s and 20 s, only the
        // one at 20 s is added, and sorting gives 10, 20, 30. For the shared moment the local copy
        // is kept.
        if (std::none_of(merged.cbegin(), merged.cend(),
                [&](const CSATSurveyResponse& kept) { return sameAnswer(kept, response); })) {
            merged.append(response);
        }
    }
    std::stable_sort(merged.begin(), merged.end(),
        [](const CSATSurveyResponse& a, const CSATSurveyResponse& b) { return a.timestamp < b.timestamp; });
    m_defaults->setValue(responsesKey, encodeResponses(merged));
}

// Construction itself logs the survey as shown, so create one view model per display. The survey
// must outlive it.
CSATSurveyViewModel::CSATSurveyViewModel(
    CSATSurvey& survey, CSATSurveyType type, SurveyMetadata metadata, QObject* parent)
    : ObservableObject(parent)
    , m_survey(survey)
    , m_type(type)
    , m_metadata(std::move(metadata))
{
    trackLog(u"CSAT.Survey.Shown"_s,
        { { u"surveyType"_s, UsageValue(csat::rawValue(type)) },
            { u"ratingType"_s, UsageValue(csat::usesHearts(type) ? u"hearts"_s : u"numeric"_s) } });
}

// The rating is published before the step changes, because submitReason and skipReason read it
// back and do nothing without it. When no reason is needed, the survey is finished at once.
void CSATSurveyViewModel::selectRating(int rating)
{
    selectedRating.set(rating);
    const bool askReason = csat::shouldAskReason(rating);
    trackLog(u"CSAT.Survey.RatingSelected"_s,
        { { u"surveyType"_s, UsageValue(csat::rawValue(m_type)) }, { u"rating"_s, UsageValue(rating) },
            { u"willAskReason"_s, UsageValue(askReason) } });
    if (askReason) {
        currentStep.set(CSATSurveyStep::reason);
        return;
    }
    trackLog(u"CSAT.Survey.AutoSubmitted"_s,
        { { u"surveyType"_s, UsageValue(csat::rawValue(m_type)) }, { u"rating"_s, UsageValue(rating) },
            { u"autoSubmitted"_s, UsageValue(true) } });
    finish(rating, std::nullopt);
}

void CSATSurveyViewModel::submitReason()
{
    const std::optional<int> rating = selectedRating.get();
    if (!rating) {
        return;
    }
    // A reason of blanks only counts as none, and the logged length is that of the trimmed text.
    const QString typed = reasonText.get().trimmed();
    const std::optional<QString> reason = typed.isEmpty() ? std::nullopt : std::optional<QString>(typed);
    // The reason is the user's own text: events say whether there is one and how long it is.
    trackLog(u"CSAT.Survey.Submitted"_s,
        { { u"surveyType"_s, UsageValue(csat::rawValue(m_type)) }, { u"rating"_s, UsageValue(*rating) },
            { u"hasReason"_s, UsageValue(reason.has_value()) },
            { u"reasonLength"_s, UsageValue::lengthOf(reason.value_or(QString())) } });
    finish(*rating, reason);
}

// Finishes with the rating alone; text already typed into the reason field is not passed on.
void CSATSurveyViewModel::skipReason()
{
    const std::optional<int> rating = selectedRating.get();
    if (!rating) {
        return;
    }
    trackLog(u"CSAT.Survey.Skipped"_s,
        { { u"surveyType"_s, UsageValue(csat::rawValue(m_type)) }, { u"rating"_s, UsageValue(*rating) } });
    finish(*rating, std::nullopt);
}

// A rating already picked goes into the log event only; it is not stored as an answer.
void CSATSurveyViewModel::dismiss()
{
    UsageProperties properties { { u"surveyType"_s, UsageValue(csat::rawValue(m_type)) },
        { u"step"_s, UsageValue(currentStep.get() == CSATSurveyStep::rating ? u"rating"_s : u"reason"_s) } };
    if (const std::optional<int> rating = selectedRating.get()) {
        properties.insert(u"rating"_s, UsageValue(*rating));
    }
    trackLog(u"CSAT.Survey.Dismissed"_s, properties);
    m_survey.dismissSurvey();
}

void CSATSurveyViewModel::finish(int rating, std::optional<QString> reason)
{
    currentStep.set(CSATSurveyStep::completed);
    // The person's answer and its date; the reason is the user's own words and stays on this computer.
    const QString key = u"csat_"_s + csat::rawValue(m_type);
    m_survey.reportAnswer(UsageProperties {
        { key, UsageValue(rating) }, { key + u"_date"_s, UsageValue(m_survey.now().toUTC().toString(Qt::ISODate)) } });
    m_survey.submitSurvey(rating, std::move(reason));
}

} // namespace corvane::engagement

#include "moc_Survey.cpp"
