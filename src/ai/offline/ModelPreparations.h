#pragma once

#include <QHash>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace corvane {

/// How far a model fetched and started after "Download & Start" has come, for a screen to show.
struct ModelPreparation
{
    enum class Step
    {
        downloading,
        starting,
        ready,
        failed,
    };
    QString modelName;
    Step step = Step::downloading;
    /// While downloading: the share done, in whole percent.
    int percent = 0;
    /// A download that failed: why. Empty when the model failed to start.
    QString reason;
};
using PreparationWatch = std::function<void(const ModelPreparation&)>;

/// The on-device models that some screen is offering or preparing right now. Every screen that
/// offers models shares the one list, so that a model is offered by one screen at a time and the
/// others show how that screen's download comes along instead of asking again. A preparation that
/// failed stays behind, already told, until the model is fetched or started again: a screen that
/// checks the model meanwhile follows the failure rather than asking again. GUI thread.
class ModelPreparations
{
public:
    /// Takes the model for the caller, whose `watch` hears each step until `release`. False when
    /// another screen has it: `watch` then follows that screen's preparation, its last step at once.
    bool claim(const QString& modelId, PreparationWatch watch);
    /// When another screen has the model, `watch` follows it as `claim` would, and true. When its
    /// last preparation failed, `watch` hears that failure, and true.
    bool follow(const QString& modelId, PreparationWatch watch);
    bool isClaimed(const QString& modelId) const { return m_models.contains(modelId); }
    /// Whether any screen has claimed the model since launch: an offer made once is not made
    /// again by a screen that offers each model once.
    bool wasOffered(const QString& modelId) const { return m_offered.contains(modelId); }
    /// A step of a claimed model's preparation, for every screen that follows it.
    void report(const QString& modelId, const ModelPreparation& step);
    void release(const QString& modelId);
    /// The last step of the model's preparation under way, or of the one that failed last.
    std::optional<ModelPreparation> lastStep(const QString& modelId) const;
    /// The model is being fetched or started again, by whatever screen: its failure is over, and
    /// so is the user's refusal of its download.
    void forgetFailure(const QString& modelId);
    /// The user turned down the download of a model that is not on this computer: no screen
    /// offers it again at each message, until it is fetched or started.
    void decline(const QString& modelId) { m_declined.insert(modelId); }
    bool wasDeclined(const QString& modelId) const { return m_declined.contains(modelId); }

private:
    struct Entry
    {
        std::vector<PreparationWatch> watches;
        std::optional<ModelPreparation> last;
    };
    QHash<QString, Entry> m_models;
    QSet<QString> m_offered;
    QHash<QString, ModelPreparation> m_failures;
    QSet<QString> m_declined;
};

} // namespace corvane
