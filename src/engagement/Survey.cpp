#include "engagement/Survey.h"

#include "foundation/DebugLog.h"
#include "foundation/KeyValueStore.h"
#include "foundation/StrictJson.h"
#include "foundation/SyncedKeyValueStore.h"
#include "foundation/UsageLog.h"
#include "platform/Clock.h"

#include <QTimer>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace corvane::engagement {

namespace csat {

QString rawValue(CSATSurveyType type)
{
    return type == CSATSurveyType::productSatisfaction ? u"product_satisfaction"_s : u"nps_recommendation"_s;
}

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

Result<QList<CSATSurveyResponse>> decodeResponses(const QByteArray& stored)
{
    const AppError bad(u"Survey"_s, 1, u"The survey answers could not be read."_s);
    Result<Json> json = parseJson(stored);
    if (!json || !json->is_array()) {
        return bad;
    }
    QList<CSATSurveyResponse> responses;
    for (const Json& item : *json) {
        if (!item.is_object() || !item.contains("surveyType") || !item["surveyType"].is_string()
            || !item.contains("rating") || !item["rating"].is_number_integer() || !item.contains("timestamp")
            || !item["timestamp"].is_number() || !item.contains("metadata") || !item["metadata"].is_object()) {
            return bad;
        }
        CSATSurveyResponse response;
        response.surveyType = QString::fromStdString(item["surveyType"].get<std::string>());
        response.rating = item["rating"].get<qint64>();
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
    m_pending->setSingleShot(true);
    if (m_synced) {
        connect(m_synced.get(), &SyncedKeyValueStore::externalChange, this, &CSATSurvey::mergeFromSynced);
    }
}

CSATSurvey::~CSATSurvey() = default;

qint64 CSATSurvey::nextChatCount()
{
    const qint64 local = m_defaults->integerValue(countKey);
    const qint64 cloud = m_synced ? m_synced->integerValue(countKey) : 0;
    const qint64 count = std::max(local, cloud) + 1;
    m_defaults->setValue(countKey, count);
    if (m_synced) {
        m_synced->setValue(countKey, count);
    }
    return count;
}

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
    if (!dismissed.isValid() && m_synced && m_synced->contains(dismissedKey(type))) {
        dismissed = QDateTime::fromMSecsSinceEpoch(qint64(m_synced->doubleValue(dismissedKey(type)) * 1000.0), Qt::UTC);
    }
    if (!dismissed.isValid()) {
        return true;
    }
    return dismissed.secsTo(m_clock->now()) >= csat::cooldownSeconds;
}

void CSATSurvey::triggerBrainChatSurveyIfEligible(SurveyMetadata metadata)
{
    const qint64 count = nextChatCount();
    const std::optional<CSATSurveyType> type = count == 5 ? std::optional(CSATSurveyType::npsRecommendation)
        : count == 1                                      ? std::optional(CSATSurveyType::productSatisfaction)
                                                          : std::nullopt;
    // One survey at a time: a trigger while one waits or shows adds only its count.
    if (!type || m_pending->isActive() || showSurvey.get() || !shouldShowSurvey(*type)) {
        return;
    }
    m_pending->disconnect();
    connect(m_pending, &QTimer::timeout, this, [this, type, metadata] {
        currentSurveyType.set(type);
        currentMetadata.set(metadata);
        showSurvey.set(true);
    });
    m_pending->start(displayDelayMs);
}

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

bool CSATSurvey::submitSurvey(int rating, std::optional<QString> reason)
{
    const std::optional<CSATSurveyType> type = currentSurveyType.get();
    if (!type || !showSurvey.get()) {
        return false;
    }
    const QByteArray local = m_defaults->dataValue(responsesKey);
    if (!local.isEmpty() && !decodeResponses(local)) {
        // Never write over answers that could not be read: they are kept aside for a later look.
        m_defaults->setValue(responsesKey + u"_unreadable"_s, local);
        m_defaults->remove(responsesKey);
    }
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
    m_defaults->remove(dismissedKey(*type));
    if (m_synced) {
        m_synced->setValue(responsesKey, encoded);
        m_synced->setValue(completedKey(*type), true);
        m_synced->remove(dismissedKey(*type));
    }
    close();
    return true;
}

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

void CSATSurvey::close()
{
    showSurvey.set(false);
    currentSurveyType.set(std::nullopt);
    currentMetadata.set({});
}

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
    if (!theirs) {
        return;
    }
    // Element by element: an answer given here and not synced yet stays.
    Result<QList<CSATSurveyResponse>> ours = decodeResponses(m_defaults->dataValue(responsesKey));
    QList<CSATSurveyResponse> merged = ours ? *ours : QList<CSATSurveyResponse>();
    for (const CSATSurveyResponse& response : *theirs) {
        if (std::none_of(merged.cbegin(), merged.cend(),
                [&](const CSATSurveyResponse& kept) { return sameAnswer(kept, response); })) {
            merged.append(response);
        }
    }
    std::stable_sort(merged.begin(), merged.end(),
        [](const CSATSurveyResponse& a, const CSATSurveyResponse& b) { return a.timestamp < b.timestamp; });
    m_defaults->setValue(responsesKey, encodeResponses(merged));
}

CSATSurveyViewModel::CSATSurveyViewModel(
    CSATSurvey& survey, CSATSurveyType type, SurveyMetadata metadata, QObject* parent)
    : ObservableObject(parent)
    , m_survey(survey)
    , m_type(type)
    , m_metadata(std::move(metadata))
{
    trackLog(u"CSAT.Survey.Shown"_s, { { u"surveyType"_s, UsageValue(csat::rawValue(type)) } });
}

void CSATSurveyViewModel::selectRating(int rating)
{
    selectedRating.set(rating);
    trackLog(u"CSAT.Survey.RatingSelected"_s,
        { { u"surveyType"_s, UsageValue(csat::rawValue(m_type)) }, { u"rating"_s, UsageValue(rating) } });
    if (csat::shouldAskReason(rating)) {
        currentStep.set(CSATSurveyStep::reason);
    } else {
        finish(std::nullopt);
    }
}

void CSATSurveyViewModel::submitReason()
{
    const QString reason = reasonText.get().trimmed();
    finish(reason.isEmpty() ? std::nullopt : std::optional<QString>(reason));
}

void CSATSurveyViewModel::skipReason()
{
    finish(std::nullopt);
}

void CSATSurveyViewModel::dismiss()
{
    trackLog(u"CSAT.Survey.Dismissed"_s,
        { { u"surveyType"_s, UsageValue(csat::rawValue(m_type)) },
            { u"step"_s, UsageValue(currentStep.get() == CSATSurveyStep::rating ? u"rating"_s : u"reason"_s) } });
    m_survey.dismissSurvey();
}

void CSATSurveyViewModel::finish(std::optional<QString> reason)
{
    const int rating = selectedRating.get().value_or(0);
    // The reason is the user's own text: events say whether there is one and how long it is.
    trackLog(u"CSAT.Survey.Submitted"_s,
        { { u"surveyType"_s, UsageValue(csat::rawValue(m_type)) }, { u"rating"_s, UsageValue(rating) },
            { u"hasReason"_s, UsageValue(reason.has_value()) },
            { u"reasonLength"_s, UsageValue::lengthOf(reason.value_or(QString())) } });
    currentStep.set(CSATSurveyStep::completed);
    m_survey.submitSurvey(rating, std::move(reason));
}

} // namespace corvane::engagement

#include "moc_Survey.cpp"
