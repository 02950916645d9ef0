#pragma once

#include "ai/offline/OfflineModelCatalogue.h"
#include "ai/offline/OfflineModelDownloadManager.h"

#include <QObject>
#include <QString>
#include <QVariant>

#include <optional>
#include <vector>

namespace corvane {
class OfflineRuntime;
}

namespace corvane::onboarding {

/// What the onboarding's model pages need of the on-device runtime: its catalogue, each model's
/// state and download, and a load that the program owns (it goes on after the onboarding window
/// has closed). The program's is over its offline runtime; tests give a double. GUI thread.
class OnboardingModelRuntime : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    ~OnboardingModelRuntime() override;

    virtual std::vector<OfflineModel> availableModels() const = 0;
    /// The catalogue's rule: the model is on this computer or has a download.
    virtual bool isObtainable(const OfflineModel& model) const = 0;
    /// The model's files are all here (a runtime that keeps its own files may still fetch them
    /// while the state reads as loading).
    virtual bool isOnThisComputer(const OfflineModel& model) const = 0;
    virtual OfflineModelState state(const QString& modelId) const = 0;
    /// Why the model's last download or load failed, while its state reads as an error; none
    /// when no reason is known.
    virtual std::optional<QString> failureReason(const QString& modelId) const = 0;
    /// The model file's transfer while one runs.
    virtual std::optional<OfflineDownloadProgress> downloadProgress(const QString& modelId) const = 0;
    /// Starts obtaining and loading `model`; the runtime refuses a second load of a model already
    /// loading. Nothing is returned: the outcome shows in the states.
    virtual void loadModel(const OfflineModel& model) = 0;

Q_SIGNALS:
    /// A model's state or a download's progress changed.
    void changed();
    /// The runtime's report of how far a load has come; `modelId` may be the model's id or its
    /// file name, and `progress` anything the runtime sent (a value that is no number counts 0).
    void loadProgress(const QString& modelId, const QVariant& progress);
    void loadCompleted(const QString& modelId);
};

/// The program's model runtime for the onboarding: the offline runtime's catalogue, state and
/// download managers; loads run in the state manager, which the program owns.
class OfflineOnboardingModelRuntime final : public OnboardingModelRuntime
{
    Q_OBJECT
public:
    explicit OfflineOnboardingModelRuntime(OfflineRuntime& runtime, QObject* parent = nullptr);

    std::vector<OfflineModel> availableModels() const override;
    bool isObtainable(const OfflineModel& model) const override;
    bool isOnThisComputer(const OfflineModel& model) const override;
    OfflineModelState state(const QString& modelId) const override;
    std::optional<QString> failureReason(const QString& modelId) const override;
    std::optional<OfflineDownloadProgress> downloadProgress(const QString& modelId) const override;
    void loadModel(const OfflineModel& model) override;

private:
    OfflineRuntime& m_runtime;
};

/// One card of the on-device model choice.
struct OnboardingLocalModelOption
{
    QString id;
    OfflineModel model;
    QString title;
    QString subtitle;
    QString description;
    QString iconName;
    bool isRecommended = false;
};

} // namespace corvane::onboarding
