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
namespace mainwindow {
class IndexingMenuModel;
}

/// What the onboarding brain reaches in the program.
struct AppOnboardingBrainServices
{
    /// A brain controller of the onboarding's own, so the program's selected brain stays put.
    std::shared_ptr<BrainViewModel> controller;
    QPointer<ObjectStore> store;
    QString brainsDirectory;
    QString dataFolder;
    std::shared_ptr<IndexingHub> hub;
    std::shared_ptr<mainwindow::IndexingMenuModel> progress;
    std::shared_ptr<BrainContextService> context;
    std::shared_ptr<ArcQuestionGenerator> questions;
    std::shared_ptr<FileChooser> chooser;
};

/// The onboarding brain over the program's brain controller, indexing pipeline, retrieval and
/// providers. Runs it starts hold what they need, so they finish after the onboarding has gone.
class AppOnboardingBrain : public onboarding::OnboardingBrainBackend
{
public:
    explicit AppOnboardingBrain(AppOnboardingBrainServices services);

    bool isBrainNameFree(const QString& name, const std::optional<QUuid>& except) const override;
    std::optional<onboarding::OnboardingBrainRecord> createBrain(const QString& name, const QString& icon) override;
    bool saveIdentity(const onboarding::OnboardingBrainRecord& brain) override;
    QCoro::Task<onboarding::IntakeRunOutcome> indexFiles(
        onboarding::OnboardingBrainRecord brain, QStringList paths) override;
    QList<onboarding::OnboardingBrainFile> brainFiles(const onboarding::OnboardingBrainRecord& brain) const override;
    QList<onboarding::OnboardingIntegration> integrations(
        const onboarding::OnboardingBrainRecord& brain) const override;
    QList<onboarding::OnboardingProgressEntry> progressEntries() const override;
    QCoro::Task<qint64> documentCount(onboarding::OnboardingBrainRecord brain) override;
    QCoro::Task<int> pdfPageCount(QString path) override;
    QString dataFolder() const override { return m_services.dataFolder; }
    FileChooser& fileChooser() override { return *m_services.chooser; }
    BrainViewModel* brainController(const onboarding::OnboardingBrainRecord& brain) override;
    QCoro::Task<QString> brainContext(
        onboarding::OnboardingBrainRecord brain, QString question, ModelPreference model) override;
    QCoro::Task<QList<GeneratedQuestion>> cloudQuestions(
        onboarding::OnboardingBrainRecord brain, QStringList fileNames) override;

private:
    std::optional<BrainItemNew> storedBrain(const QUuid& objectId) const;

    AppOnboardingBrainServices m_services;
};

} // namespace corvane
