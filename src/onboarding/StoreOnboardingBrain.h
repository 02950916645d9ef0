#pragma once

#include "onboarding/OnboardingBrainBackend.h"

#include <QPointer>

#include <memory>

namespace corvane {

class ArcQuestionGenerator;
class BrainContextService;
class BrainViewModel;
class FileChooser;
class IndexingHub;
class ObjectStore;
struct BrainItemNew;

namespace onboarding {

/// What the onboarding brain reaches in the program's stores, indexing and retrieval.
struct StoreOnboardingBrainServices
{
    /// A brain controller of the onboarding's own, so the program's selected brain stays put.
    std::shared_ptr<BrainViewModel> controller;
    QPointer<ObjectStore> store;
    QString brainsDirectory;
    QString dataFolder;
    std::shared_ptr<IndexingHub> hub;
    std::shared_ptr<BrainContextService> context;
    std::shared_ptr<ArcQuestionGenerator> questions;
    std::shared_ptr<FileChooser> chooser;
};

/// The onboarding brain over the program's brain controller, main store, indexing pipeline,
/// retrieval and providers. Runs it starts hold what they need, so they finish after the onboarding
/// has gone. Where the progress card's files come from is the program's to say.
class StoreOnboardingBrain : public OnboardingBrainBackend
{
public:
    explicit StoreOnboardingBrain(StoreOnboardingBrainServices services);

    bool isBrainNameFree(const QString& name, const std::optional<QUuid>& except) const override;
    std::optional<OnboardingBrainRecord> createBrain(const QString& name, const QString& icon) override;
    bool saveIdentity(const OnboardingBrainRecord& brain) override;
    QCoro::Task<IntakeRunOutcome> indexFiles(OnboardingBrainRecord brain, QStringList paths) override;
    QCoro::Task<OnboardingBrainListing> listing(OnboardingBrainRecord brain) override;
    QCoro::Task<qint64> documentCount(OnboardingBrainRecord brain) override;
    QCoro::Task<int> pdfPageCount(QString path) override;
    QString dataFolder() const override { return m_services.dataFolder; }
    FileChooser& fileChooser() override { return *m_services.chooser; }
    BrainViewModel* brainController(const OnboardingBrainRecord& brain) override;
    QCoro::Task<OnboardingBrainContext> brainContext(
        OnboardingBrainRecord brain, QString question, ModelPreference model, QString redactionScope) override;
    QCoro::Task<QStringList> passagesSharingWordsWith(OnboardingBrainRecord brain, QString question) override;
    QCoro::Task<QList<GeneratedQuestion>> cloudQuestions(OnboardingBrainRecord brain, QStringList fileNames) override;
    void clearQuestions(const OnboardingBrainRecord& brain) override;

protected:
    const StoreOnboardingBrainServices& services() const { return m_services; }

private:
    /// The turns of the batches: the one being indexed, and the next ticket to hand out.
    struct BatchTurns
    {
        quint64 serving = 0;
        quint64 next = 0;
    };

    std::optional<BrainItemNew> storedBrain(const QUuid& objectId) const;

    StoreOnboardingBrainServices m_services;
    std::shared_ptr<BatchTurns> m_turns = std::make_shared<BatchTurns>();
};

} // namespace onboarding

} // namespace corvane
