#pragma once

#include "brain/ArcQuestionGenerator.h"
#include "foundation/Observable.h"
#include "onboarding/OnboardingBrainBackend.h"
#include "onboarding/OnboardingFigures.h"
#include "onboarding/RoleContent.h"
#include "vocabulary/ModelPreference.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <functional>
#include <memory>

namespace corvane {
class BaseAIProvider;
} // namespace corvane

namespace corvane::onboarding {

class OnboardingBrain;
class OnboardingChatModel;
class OnboardingChoices;
class OnboardingHost;
class OnboardingModelChoice;
class OnboardingRole;

/// The chat with the brain the user built (try-with-your-file and ask-brain pages): the questions
/// suggested for its sources, the conversation, and what the empty chat says is missing. GUI
/// thread only.
class OnboardingFileChat : public ObservableObject
{
    Q_OBJECT
public:
    /// What the chat is about and who answers it; all outlive the chat.
    struct Parts
    {
        OnboardingHost& host;
        OnboardingBrainBackend& brains;
        OnboardingBrain& brain;
        const OnboardingChoices& choices;
        const OnboardingModelChoice& modelChoice;
        const OnboardingChatModel& chatModel;
        /// Guesses the user's role from what they asked.
        OnboardingRole& role;
    };
    explicit OnboardingFileChat(Parts parts, QObject* parent = nullptr);
    ~OnboardingFileChat() override;

    Published<QList<OnboardingChatMessage>> fileIndexingChatMessages { this };
    /// An answer of the file chat is running (the demo chat has a flag of its own).
    Published<bool> isLoadingFileResponse { this, false };
    Published<QList<GeneratedQuestion>> generatedQuestions { this };
    Published<bool> isGeneratingQuestions { this, false };
    /// The chat card is live (questions are ready).
    Published<bool> isRightPanelActive { this, false };
    bool hasUserChattedWithFile() const { return !fileIndexingChatMessages.get().isEmpty(); }
    /// Sources are in, indexed, and a model can answer now (hybrid, or the on-device model ready);
    /// before the privacy-mode choice, only a model on this computer answers.
    bool canAskQuestionsNow() const;
    /// What the empty chat says is still missing.
    figures::ChatEmptyState chatEmptyState() const;
    /// The ask page's progress while private mode waits for its model.
    figures::InlineProgress inlineProgress() const;
    /// Asks the file chat: refused (false, nothing changes) for blank text, while an answer runs or
    /// while questions cannot be asked; else the question and a pending answer are added and the
    /// answer streams into that answer only.
    bool sendFileMessage(const QString& text, bool isPreloadedQuestion = false);
    /// Makes the suggested questions for the brain's sources, unless made for the same sources.
    QCoro::Task<void> generateQuestionsFromFile();
    /// The four questions made from the source names without a model.
    static QList<GeneratedQuestion> localQuestions(const QStringList& sortedNames);
    /// The file chat's system prompt for these source names.
    static QString fileChatSystemPrompt(const QStringList& names);
    /// The question with the brain's context around it (the question alone without context).
    static QString fileChatPrompt(const QString& context, const QString& question);
    static inline const QString fileChatFailureText
        = QStringLiteral("Sorry, I couldn't process that request. Please try again.");

private:
    void intakeCompleted();
    QCoro::Task<void> completeIntake(OnboardingBrainRecord brain);
    QCoro::Task<void> streamFileAnswer(QUuid answerId, QString question);
    /// The pending answer of that id, edited in place; nothing when it is gone.
    void editFileMessage(const QUuid& id, const std::function<void(OnboardingChatMessage&)>& edit);

    Parts m_parts;
    QString m_questionSignature;
    std::shared_ptr<BaseAIProvider> m_fileChat;
    /// The model `m_fileChat` was made on.
    ModelPreference m_fileChatModel;
};

} // namespace corvane::onboarding
