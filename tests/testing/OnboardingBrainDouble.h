#pragma once

// The onboarding brain's road into the program, scripted: brains in a list, indexing runs that end
// when the test says so, and answers from whatever provider the test hands over.

#include "onboarding/OnboardingBrainBackend.h"
#include "platform/FileChooser.h"
#include "testing/TestGate.h"

#include <QCoro/QCoroSignal>

#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

namespace corvane::onboarding::testing {

class ScriptedOnboardingBrain : public OnboardingBrainBackend
{
public:
    /// One indexing run; it ends when `finish` is called.
    struct Run
    {
        OnboardingBrainRecord brain;
        QStringList paths;
        IntakeRunOutcome outcome;
        std::unique_ptr<test::TestGate> gate = std::make_unique<test::TestGate>();
    };

    /// Other brains' names: a new or renamed brain may not take them (in any case).
    QStringList otherBrainNames;
    bool refuseCreate = false;
    bool refuseSave = false;
    std::vector<OnboardingBrainRecord> created;
    std::vector<OnboardingBrainRecord> saved;
    std::vector<std::shared_ptr<Run>> runs;
    QList<OnboardingBrainFile> files;
    QList<OnboardingIntegration> connected;
    QList<OnboardingProgressEntry> progress;
    qint64 documents = 0;
    QHash<QString, int> pages;
    QString context;
    /// The documents the context's passages came from.
    QStringList contextSources;
    QStringList contextQuestions;
    /// None: the cloud questions fail.
    std::optional<QList<GeneratedQuestion>> cloudQuestionList;
    /// How often the questions were asked of the chosen service.
    int cloudQuestionsAsked = 0;
    int questionsCleared = 0;
    QTemporaryDir data;
    ScriptedFileChooser chooser;

    ScriptedOnboardingBrain() = default;
    ScriptedOnboardingBrain(const ScriptedOnboardingBrain&) = delete;
    ScriptedOnboardingBrain& operator=(const ScriptedOnboardingBrain&) = delete;
    /// Runs still held when the test is over end here (a run the test never finished ends empty):
    /// each suspended run holds itself, and a gate opened just before the end would only let its
    /// waiter go on an event-loop turn that never comes.
    ~ScriptedOnboardingBrain() override
    {
        // A run's waiter may finish the run and drop its hold while the list is walked.
        const std::vector<std::shared_ptr<Run>> held = runs;
        for (const std::shared_ptr<Run>& run : held) {
            run->gate->release();
        }
    }

    bool isBrainNameFree(const QString& name, const std::optional<QUuid>& except) const override
    {
        for (const QString& other : otherBrainNames) {
            if (other.compare(name, Qt::CaseInsensitive) == 0) {
                return false;
            }
        }
        for (const OnboardingBrainRecord& brain : created) {
            if ((!except || brain.objectId != *except) && brain.name.compare(name, Qt::CaseInsensitive) == 0) {
                return false;
            }
        }
        return true;
    }

    std::optional<OnboardingBrainRecord> createBrain(const QString& name, const QString& icon) override
    {
        if (refuseCreate) {
            return std::nullopt;
        }
        const QUuid id = QUuid::createUuid();
        OnboardingBrainRecord brain { id, id.toString(QUuid::WithoutBraces).toUpper(), name, icon };
        created.push_back(brain);
        return brain;
    }

    bool saveIdentity(const OnboardingBrainRecord& brain) override
    {
        if (refuseSave) {
            return false;
        }
        saved.push_back(brain);
        for (OnboardingBrainRecord& record : created) {
            if (record.objectId == brain.objectId) {
                record = brain;
            }
        }
        return true;
    }

    QCoro::Task<IntakeRunOutcome> indexFiles(OnboardingBrainRecord brain, QStringList paths) override
    {
        auto run = std::make_shared<Run>();
        run->brain = brain;
        run->paths = paths;
        runs.push_back(run);
        co_await run->gate->wait();
        co_return IntakeRunOutcome(run->outcome);
    }

    /// Ends run `index` with `outcome`; the files it indexed become the brain's files, with their
    /// documents in its store.
    void finish(std::size_t index, IntakeRunOutcome outcome, qint64 documentsAfter = 3)
    {
        Run& run = *runs.at(index);
        run.outcome = outcome;
        for (qsizetype i = 0; i < run.paths.size() && i < outcome.indexed; ++i) {
            files.append({ run.paths.at(i), QFileInfo(run.paths.at(i)).fileName(), QFileInfo(run.paths.at(i)).suffix(),
                QDateTime::currentDateTime() });
        }
        progress.clear();
        documents = documentsAfter;
        run.gate->open();
    }

    QCoro::Task<OnboardingBrainListing> listing(OnboardingBrainRecord) override
    {
        co_return OnboardingBrainListing { files, connected };
    }
    QList<OnboardingProgressEntry> progressEntries() const override { return progress; }
    QCoro::Task<qint64> documentCount(OnboardingBrainRecord) override { co_return qint64(documents); }
    QCoro::Task<int> pdfPageCount(QString path) override { co_return int(pages.value(path, 0)); }
    QString dataFolder() const override { return data.path(); }
    FileChooser& fileChooser() override { return chooser; }
    BrainViewModel* brainController(const OnboardingBrainRecord&) override
    {
        ++controllerRequests;
        return nullptr;
    }
    int controllerRequests = 0;

    QCoro::Task<OnboardingBrainContext> brainContext(
        OnboardingBrainRecord, QString question, ModelPreference, QString) override
    {
        contextQuestions << question;
        co_return OnboardingBrainContext { context, contextSources };
    }

    QCoro::Task<QList<GeneratedQuestion>> cloudQuestions(OnboardingBrainRecord, QStringList) override
    {
        ++cloudQuestionsAsked;
        if (!cloudQuestionList) {
            throw std::runtime_error("no questions");
        }
        co_return QList<GeneratedQuestion>(*cloudQuestionList);
    }
    void clearQuestions(const OnboardingBrainRecord&) override { ++questionsCleared; }
};

} // namespace corvane::onboarding::testing
