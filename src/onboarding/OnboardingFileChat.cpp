#include "onboarding/OnboardingFileChat.h"

#include "ai/factory/FeatureModelStorage.h"
#include "ai/provider/BaseAIProvider.h"
#include "foundation/DebugLog.h"
#include "foundation/KeyValueStore.h"
#include "foundation/Tasks.h"
#include "foundation/UsageLog.h"
#include "onboarding/OnboardingBrain.h"
#include "onboarding/OnboardingChatModel.h"
#include "onboarding/OnboardingChoices.h"
#include "onboarding/OnboardingDemoChat.h"
#include "onboarding/OnboardingHost.h"
#include "onboarding/OnboardingModelChoice.h"
#include "onboarding/OnboardingRole.h"
#include "redaction/BrainDirectory.h"
#include "redaction/ProgramText.h"
#include "vocabulary/AIProviderEnum.h"

#include <QFileInfo>
#include <QPointer>
#include <QRegularExpression>

#include <algorithm>

namespace corvane::onboarding {

namespace {

/// A source name as a topic: the file name without its extension, "_" and "-" as blanks.
QString topicOf(const QString& name)
{
    const QFileInfo info(name);
    QString topic = info.completeBaseName();
    if (info.suffix().isEmpty()) {
        topic = info.fileName();
    }
    topic.replace(u'_', u' ').replace(u'-', u' ');
    topic = topic.trimmed();
    return topic.isEmpty() ? name.trimmed() : topic;
}

/// The names under an answer: the files (or pages) its passages came from, at most two; the brain's
/// own source names only when no passage was given, so the chips never name a file the answer did
/// not read.
QStringList answerSourceNames(
    const QStringList& passages, const QList<OnboardingBrainFile>& files, const QStringList& brainNames)
{
    QStringList names;
    for (const QString& source : passages) {
        const auto file = std::find_if(
            files.begin(), files.end(), [&source](const OnboardingBrainFile& f) { return f.id == source; });
        QString name;
        if (file != files.end()) {
            name = file->webPageName.value_or(file->title);
        }
        if (name.isEmpty()) {
            name = QFileInfo(source).fileName();
        }
        if (name.isEmpty()) {
            name = source;
        }
        if (!names.contains(name)) {
            names << name;
        }
        if (names.size() == 2) {
            return names;
        }
    }
    return names.isEmpty() ? brainNames.mid(0, 2) : names;
}

} // namespace

OnboardingFileChat::OnboardingFileChat(Parts parts, QObject* parent)
    : ObservableObject(parent)
    , m_parts(parts)
{
    FileIntake& intake = m_parts.brain.fileIntake();
    // New files make new questions: the old ones and the live card go until those are ready.
    intake.droppedFileNames.subscribe(this, [this](const QStringList& names) {
        if (!names.isEmpty()) {
            isRightPanelActive.set(false);
            generatedQuestions.set({});
        }
    });
    intake.isIndexingComplete.subscribe(this, [this](const bool& complete) {
        if (complete) {
            intakeCompleted();
        }
    });
}

OnboardingFileChat::~OnboardingFileChat() = default;

bool OnboardingFileChat::canAskQuestionsNow() const
{
    return m_parts.chatModel.canAskQuestionsNow(m_parts.brain.hasImportedSources(), m_parts.brain.sourcesSearchable());
}

void OnboardingFileChat::intakeCompleted()
{
    m_parts.brain.checkIndexingStatus();
    const std::optional<OnboardingBrainRecord> brain = m_parts.brain.onboardingBrain.get();
    if (!brain) {
        detach(generateQuestionsFromFile(), QStringLiteral("[TryWithFile] Questions"));
        return;
    }
    detach(completeIntake(*brain), QStringLiteral("[TryWithFile] Questions"));
}

QCoro::Task<void> OnboardingFileChat::completeIntake(OnboardingBrainRecord brain)
{
    QPointer<OnboardingFileChat> self(this);
    // The questions are about the files the run left in the brain: their listing comes first.
    auto listing = m_parts.brain.refreshListing(std::move(brain));
    co_await std::move(listing);
    if (!self) {
        co_return;
    }
    auto generating = generateQuestionsFromFile();
    co_await std::move(generating);
}

figures::ChatEmptyState OnboardingFileChat::chatEmptyState() const
{
    const bool hybrid = m_parts.choices.selectedPrivacyMode.get() == OnboardingPrivacyMode::hybrid;
    // The user's own server on this computer answers in either mode: no on-device model is waited for.
    const bool answers
        = hybrid || m_parts.modelChoice.isSelectedLocalModelReady() || m_parts.chatModel.chatProviderOnThisComputer();
    return figures::chatEmptyState(m_parts.brain.hasImportedSources(), m_parts.brain.sourcesSearchable(), answers,
        !answers && m_parts.modelChoice.localModelState() == OfflineModelState::error,
        m_parts.modelChoice.localModelFailureReason());
}

figures::InlineProgress OnboardingFileChat::inlineProgress() const
{
    return figures::inlineProgress(m_parts.brain.fileIntake().isIndexingComplete.get(),
        m_parts.modelChoice.localModelState(), m_parts.modelChoice.localModelInstallProgress(),
        m_parts.brain.totalIndexedFileCount.get(), m_parts.modelChoice.localModelFailureReason(),
        m_parts.brain.hasImportedSources());
}

QList<GeneratedQuestion> OnboardingFileChat::localQuestions(const QStringList& sortedNames)
{
    QStringList topics;
    for (const QString& name : sortedNames) {
        const QString topic = topicOf(name);
        if (!topic.isEmpty()) {
            topics << topic;
        }
    }
    const QString first = topics.value(0, QStringLiteral("my documents"));
    const std::optional<QString> second = topics.size() >= 2 ? std::optional<QString>(topics.at(1)) : std::nullopt;
    std::optional<QString> keyword;
    static const QRegularExpression separators(QStringLiteral("[^\\p{L}\\p{N}]+"));
    static const QRegularExpression digits(QStringLiteral("^\\p{N}+$"));
    for (const QString& topic : topics) {
        for (const QString& word : topic.split(separators, Qt::SkipEmptyParts)) {
            if (word.size() > 3 && !digits.match(word).hasMatch()) {
                keyword = word;
                break;
            }
        }
        if (keyword) {
            break;
        }
    }
    return {
        { QStringLiteral("What is covered in ") + first + u'?',
            QStringLiteral("Start with a quick summary of one source you added") },
        { second ? QString(
              QStringLiteral("How do ") + first + QStringLiteral(" and ") + *second + QStringLiteral(" connect?"))
                 : QStringLiteral("What are the main ideas across my sources?"),
            QStringLiteral("See the overlap, themes, and relationships in your Brain") },
        { keyword ? QString(QStringLiteral("Which source mentions ") + *keyword + u'?')
                  : QStringLiteral("What facts should I notice first?"),
            QStringLiteral("Surface the most useful details without reading everything") },
        { QStringLiteral("Which file should I open first?"),
            QStringLiteral("Find the best starting point for exploring this Brain") },
    };
}

QString OnboardingFileChat::fileChatSystemPrompt(const QStringList& names)
{
    // The sources' names are the user's (a file may be named after a person): only the program's
    // words are marked, so redaction rewrites the names when the system text leaves.
    using programText::ours;
    const QString label = names.size() == 1 ? QString(ours(u"a source called \"") + names.first() + ours(u"\""))
                                            : QString(ours(QString::number(names.size()) + QStringLiteral(" sources: "))
                                                + names.join(ours(QStringLiteral(", "))));
    return ours(u"You are a helpful AI assistant. The user has indexed ") + label
        + ours(QStringLiteral(" into their Duzev Arizi.\n\nInstructions:\n"
                              "- Answer questions about the documents helpfully based on the provided context\n"
                              "- Keep responses concise (2-3 sentences) since this is a demo\n"
                              "- If the context doesn't contain specific information, acknowledge that and provide a "
                              "helpful general response\n"
                              "- Demonstrate the value of having AI chat with documents"));
}

QString OnboardingFileChat::fileChatPrompt(const QString& context, const QString& question)
{
    if (context.isEmpty()) {
        return question;
    }
    // The words around the passages are the program's: the question is redacted as it is alone.
    return programText::ours(QStringLiteral("Use the following contexts to answer, <Context>")) + context
        + programText::ours(QStringLiteral("</Context>\n\nNow, ")) + question + u'\n';
}

QCoro::Task<void> OnboardingFileChat::generateQuestionsFromFile()
{
    QPointer<OnboardingFileChat> self(this);
    const std::optional<OnboardingBrainRecord> brain = m_parts.brain.onboardingBrain.get();
    if (!brain || isGeneratingQuestions.get()) {
        co_return;
    }
    QStringList names = m_parts.brain.onboardingSourceDisplayNames();
    if (names.isEmpty()) {
        names << QStringLiteral("Your documents");
    }
    names.sort();
    const QString signature = names.join(u'|');
    if (signature == m_questionSignature && !generatedQuestions.get().isEmpty()) {
        co_return;
    }
    m_questionSignature = signature;
    isGeneratingQuestions.set(true);
    QList<GeneratedQuestion> questions;
    QString mode = QStringLiteral("local");
    // The sources' names leave for the chosen service only once the user chose the cloud on the
    // privacy-mode page; the mode proposed before that choice is no choice.
    if (m_parts.choices.privacyModeChosen()
        && m_parts.choices.selectedPrivacyMode.get() == OnboardingPrivacyMode::hybrid) {
        mode = QStringLiteral("cloud");
        try {
            auto asking = m_parts.brains.cloudQuestions(*brain, names);
            questions = co_await std::move(asking);
        } catch (const std::exception&) {
            print(QStringLiteral("[TryWithFile] Error generating questions"));
            questions = ArcQuestionGenerator::fallbackQuestions;
            mode.clear();
        }
        if (!self) {
            co_return;
        }
    } else {
        // Questions a cloud model made for the brain earlier would outlive the private choice on
        // the surfaces that offer kept questions.
        m_parts.brains.clearQuestions(*brain);
        questions = localQuestions(names);
    }
    self->generatedQuestions.set(questions);
    if (!mode.isEmpty()) {
        trackLog(QStringLiteral("User.Onboarding.TryWithFile.QuestionsGenerated"),
            { { QStringLiteral("question_count"), QString::number(questions.size()) },
                { QStringLiteral("generation_mode"), mode } });
    }
    // A new set of sources gets a conversation of its own.
    self->m_fileChat.reset();
    self->isGeneratingQuestions.set(false);
    self->isRightPanelActive.set(true);
}

void OnboardingFileChat::editFileMessage(const QUuid& id, const std::function<void(OnboardingChatMessage&)>& edit)
{
    QList<OnboardingChatMessage> messages = fileIndexingChatMessages.get();
    const auto found = std::find_if(
        messages.begin(), messages.end(), [&id](const OnboardingChatMessage& message) { return message.id == id; });
    if (found == messages.end()) {
        return;
    }
    edit(*found);
    fileIndexingChatMessages.set(std::move(messages));
}

bool OnboardingFileChat::sendFileMessage(const QString& text, bool isPreloadedQuestion)
{
    // One answer at a time: the check and the loading flag are one step, so a second tap before
    // the first answer has started is refused.
    if (text.trimmed().isEmpty() || isLoadingFileResponse.get() || !canAskQuestionsNow()
        || !m_parts.brain.onboardingBrain.get()) {
        return false;
    }
    const QList<OnboardingChatMessage>& before = fileIndexingChatMessages.get();
    const auto asked = std::count_if(
        before.begin(), before.end(), [](const OnboardingChatMessage& message) { return message.isUser; });
    trackLog(QStringLiteral("User.Onboarding.TryWithFile.MessageSent"),
        { { QStringLiteral("message_type"),
              isPreloadedQuestion ? QStringLiteral("preloaded_question") : QStringLiteral("custom_message") },
            { QStringLiteral("message_count"), QString::number(asked + 1) } });
    OnboardingChatMessage question;
    question.isUser = true;
    question.text = text;
    // The sources come with the passages the answer is given.
    OnboardingChatMessage answer;
    answer.isLoading = true;
    const QUuid answerId = answer.id;
    isLoadingFileResponse.set(true);
    fileIndexingChatMessages.update([&](QList<OnboardingChatMessage>& messages) {
        messages.append(question);
        messages.append(answer);
    });
    detach(streamFileAnswer(answerId, text), QStringLiteral("[TryWithFile] Answer"));
    return true;
}

QCoro::Task<void> OnboardingFileChat::streamFileAnswer(QUuid answerId, QString question)
{
    QPointer<OnboardingFileChat> self(this);
    // The answer is bound to the brain and model of the moment it was asked.
    const OnboardingBrainRecord brain = *m_parts.brain.onboardingBrain.get();
    const ModelPreference model = m_parts.chatModel.configuredChatPreference();
    QStringList sources;
    QString answer;
    bool failed = false;
    // The provider's own words for a failure: the user reads them beside the apology.
    QString reason;
    try {
        // A provider set up after the first question (from the failed answer's button) answers
        // the next one: the conversation made on the model before would fail the same way again.
        if (m_fileChat && m_fileChatModel != model) {
            m_fileChat.reset();
        }
        if (!m_fileChat) {
            QStringList names = m_parts.brain.onboardingSourceDisplayNames();
            if (names.isEmpty()) {
                names = m_parts.brain.fileIntake().droppedFileNames.get();
            }
            auto making = m_parts.host.chatProviders().createProvider(model, fileChatSystemPrompt(names), 0.5);
            Result<std::shared_ptr<BaseAIProvider>> made = co_await std::move(making);
            if (!self) {
                co_return;
            }
            if (!made) {
                throw AppException(made.error());
            }
            // The brain's own setting applies, not the general one: its questions and passages
            // leave under the brain's id.
            (*made)->setRedactionBrainId(redactionScopeOf(brain.name, brain.brainId));
            self->m_fileChat = *made;
            self->m_fileChatModel = model;
        }
        const std::shared_ptr<BaseAIProvider> conversation = self->m_fileChat;
        // The search's helpers ask before the passages are found: the conversation reads the question and the
        // brain's passages that share its words first, so they hide the people the files name as the answer does.
        if (!conversation->redactionSkipReason()) {
            auto reading = self->m_parts.brains.passagesSharingWordsWith(brain, question);
            QStringList passages = co_await std::move(reading);
            if (!self) {
                co_return;
            }
            if (!passages.isEmpty()) {
                passages.prepend(question);
                auto learning = BaseAIProvider::learnPeopleFrom(conversation, std::move(passages));
                co_await std::move(learning);
                if (!self) {
                    co_return;
                }
            }
        }
        const std::shared_ptr<BaseAIProvider> provider = conversation->copy();
        // The search's helpers number people in the conversation's scope, as its answers do.
        auto fetching = self->m_parts.brains.brainContext(brain, question, model, conversation->conversationScope());
        const OnboardingBrainContext context = co_await std::move(fetching);
        if (!self) {
            co_return;
        }
        sources = answerSourceNames(
            context.sources, self->m_parts.brain.brainFiles.get(), self->m_parts.brain.onboardingSourceDisplayNames());
        auto sending = provider->sendMessageStream(fileChatPrompt(context.context, question));
        TextStream stream = co_await std::move(sending);
        auto it = co_await stream.begin();
        while (it != stream.end()) {
            if (!self) {
                co_return;
            }
            answer += *it;
            const QString shown = provider->deAnonymizeIfNeeded(answer, QStringLiteral("onboarding"));
            self->editFileMessage(answerId, [&shown, &sources](OnboardingChatMessage& message) {
                message.text = shown;
                message.isLoading = false;
                message.sources = sources;
            });
            co_await ++it;
        }
        if (!self) {
            co_return;
        }
        if (answer.isEmpty()) {
            self->editFileMessage(answerId, [](OnboardingChatMessage& message) {
                message.text = QStringLiteral("No answer");
                message.isLoading = false;
            });
        } else {
            conversation->appendToHistoryList(question, answer);
            self->m_parts.role.inferUserRoleIfNeeded(question);
        }
    } catch (const AppException& error) {
        failed = true;
        reason = error.error().message();
    } catch (const std::exception&) {
        failed = true;
    }
    if (!self) {
        co_return;
    }
    if (failed) {
        print(QStringLiteral("[TryWithFile] Error sending message"));
        self->editFileMessage(answerId, [&reason, &model](OnboardingChatMessage& message) {
            message.text = fileChatFailureText;
            message.isLoading = false;
            message.sources.clear();
            message.failure = reason;
            message.failedModel = model;
        });
    }
    self->isLoadingFileResponse.set(false);
}

} // namespace corvane::onboarding

#include "moc_OnboardingFileChat.cpp"
