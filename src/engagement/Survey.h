#pragma once

#include "foundation/Observable.h"
#include "foundation/Result.h"
#include "foundation/UsageLog.h"

#include <QDateTime>
#include <QMap>
#include <QString>

#include <chrono>
#include <functional>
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
/// dismissal), shows the survey once the user leaves the program alone (no input and no answer
/// streaming for a while, and never sooner than a short delay), at most once a session, and keeps
/// the answers in the settings and the synced store. What another computer of the user synced is merged in by element;
/// a list that cannot be read is set aside, never overwritten. GUI thread.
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

    /// Between the trigger and the display at the earliest; tests shorten it.
    int displayDelayMs = 5000;
    /// How long the user must have left the program alone (by the survey's clock) before a due
    /// survey shows, and how often a due survey looks again while the user is busy.
    std::chrono::milliseconds idleNeeded { std::chrono::seconds(20) };
    int idleCheckMs = 1000;
    /// Whether the user is in the middle of something the survey must not stand over (an open
    /// menu or picker, a sheet, a guide). While it is so a due survey waits, and its quiet spell
    /// starts only once that is put away: a picker left open is not a user done with the program.
    std::function<bool()> isOccupied;

    /// One brain chat ended; a survey due now is shown once the user is idle (none while one is
    /// pending or on display, nor after one was shown this session).
    void triggerBrainChatSurveyIfEligible(SurveyMetadata metadata);
    /// The user typed, clicked or scrolled: a due survey waits for a quiet spell again.
    void noteActivity();
    /// Whether an answer is being prepared or streamed; a due survey never shows over one.
    void setAnswering(bool answering);
    /// Whether the survey was last told an answer is on its way (it hears of an answer's end a
    /// turn after the chat's state changes).
    bool isAnswering() const { return m_answering; }
    bool isWaitingForIdle() const;
    bool shouldShowSurvey(CSATSurveyType type) const;
    bool isCompleted(CSATSurveyType type) const;
    /// Stores the response of the survey on display and closes it; false (nothing stored) when none
    /// is on display or the list cannot be written.
    bool submitSurvey(int rating, std::optional<QString> reason);
    void dismissSurvey();
    QList<CSATSurveyResponse> responses() const;
    /// Hands an answer's person properties (rating and date) to whoever sends them.
    void reportAnswer(const UsageProperties& properties);
    QDateTime now() const;
    /// Takes in what the synced store brought from another computer.
    void mergeFromSynced();

Q_SIGNALS:
    /// The person properties of an answer just given, for the analytics profile.
    void answerPropertiesChanged(const corvane::UsageProperties& properties);

protected:
    /// Installed on the application: any key, click or wheel turn is activity.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void close();
    /// Shows the due survey when the user has been idle long enough, else looks again later.
    void showWhenIdle(CSATSurveyType type, SurveyMetadata metadata);
    /// Moves a local answer list that does not decode to its own key before anything is written.
    void setAsideUnreadableAnswers();
    qint64 nextChatCount();

    std::shared_ptr<KeyValueStore> m_defaults;
    std::shared_ptr<SyncedKeyValueStore> m_synced;
    std::shared_ptr<Clock> m_clock;
    QTimer* m_pending = nullptr;
    std::chrono::steady_clock::time_point m_lastActivity;
    bool m_answering = false;
    bool m_shownThisSession = false;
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
    void finish(int rating, std::optional<QString> reason);

    CSATSurvey& m_survey;
    CSATSurveyType m_type;
    SurveyMetadata m_metadata;
};

} // namespace corvane::engagement
