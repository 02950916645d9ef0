#pragma once

#include "foundation/Observable.h"
#include "foundation/Result.h"

#include <QDateTime>
#include <QMap>
#include <QString>

#include <memory>
#include <optional>

class QTimer;

namespace corvane {
class Clock;
class KeyValueStore;
class SyncedKeyValueStore;
} // namespace corvane

namespace corvane::engagement {

enum class CSATSurveyType
{
    productSatisfaction,
    npsRecommendation,
};

enum class CSATSurveyStep
{
    rating,
    reason,
    completed,
};

namespace csat {
QString rawValue(CSATSurveyType type);
/// Exact, case-sensitive.
std::optional<CSATSurveyType> fromRaw(QStringView raw);
QString question(CSATSurveyType type);
/// Hearts 1 to 5, or numbers 0 to 5.
bool usesHearts(CSATSurveyType type);
inline bool shouldAskReason(int rating)
{
    return rating < 5;
}
/// Seconds after a dismissal during which the same survey is not offered again.
inline constexpr qint64 cooldownSeconds = 2 * 86400;
} // namespace csat

using SurveyMetadata = QMap<QString, QString>;

struct CSATSurveyResponse
{
    QString surveyType;
    qint64 rating = 0;
    std::optional<QString> reason;
    QDateTime timestamp;
    SurveyMetadata metadata;
    bool operator==(const CSATSurveyResponse&) const = default;
};

/// The stored list: a JSON array of responses, timestamps in seconds since 2001-01-01 UTC. A bad
/// element fails the whole list.
QByteArray encodeResponses(const QList<CSATSurveyResponse>& responses);
Result<QList<CSATSurveyResponse>> decodeResponses(const QByteArray& stored);

/// The satisfaction survey: counts brain chats (the first opens the satisfaction question, the
/// fifth the recommendation question, each until answered and not within two days of a
/// dismissal), shows the survey after a short delay, and keeps the answers in the settings and the
/// synced store. What another computer of the user synced is merged in by element; a list that
/// cannot be read is set aside, never overwritten. GUI thread.
class CSATSurvey : public ObservableObject
{
    Q_OBJECT
public:
    CSATSurvey(std::shared_ptr<KeyValueStore> defaults, std::shared_ptr<SyncedKeyValueStore> synced,
        std::shared_ptr<Clock> clock, QObject* parent = nullptr);
    ~CSATSurvey() override;

    Published<bool> showSurvey { this, false };
    Published<std::optional<CSATSurveyType>> currentSurveyType { this };
    Published<SurveyMetadata> currentMetadata { this };

    /// Between the trigger and the display; tests shorten it.
    int displayDelayMs = 5000;

    /// One brain chat ended; a survey due now is shown after the delay (none while one is pending
    /// or on display).
    void triggerBrainChatSurveyIfEligible(SurveyMetadata metadata);
    bool shouldShowSurvey(CSATSurveyType type) const;
    bool isCompleted(CSATSurveyType type) const;
    /// Stores the response of the survey on display and closes it; false (nothing stored) when none
    /// is on display or the list cannot be written.
    bool submitSurvey(int rating, std::optional<QString> reason);
    void dismissSurvey();
    QList<CSATSurveyResponse> responses() const;
    /// Takes in what the synced store brought from another computer.
    void mergeFromSynced();

private:
    void close();
    qint64 nextChatCount();

    std::shared_ptr<KeyValueStore> m_defaults;
    std::shared_ptr<SyncedKeyValueStore> m_synced;
    std::shared_ptr<Clock> m_clock;
    QTimer* m_pending = nullptr;
};

/// One showing of the survey: the rating step, the reason step for ratings below 5, and the events.
/// The events carry the rating and whether a reason was given, never its text.
class CSATSurveyViewModel : public ObservableObject
{
    Q_OBJECT
public:
    CSATSurveyViewModel(CSATSurvey& survey, CSATSurveyType type, SurveyMetadata metadata, QObject* parent = nullptr);

    Published<CSATSurveyStep> currentStep { this, CSATSurveyStep::rating };
    Published<std::optional<int>> selectedRating { this };
    Published<QString> reasonText { this };

    CSATSurveyType type() const { return m_type; }
    void selectRating(int rating);
    void submitReason();
    void skipReason();
    void dismiss();

private:
    void finish(std::optional<QString> reason);

    CSATSurvey& m_survey;
    CSATSurveyType m_type;
    SurveyMetadata m_metadata;
};

} // namespace corvane::engagement
