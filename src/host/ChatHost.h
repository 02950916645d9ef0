#pragma once

#include "host/HostServices.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace corvane {

namespace chat {
class BrainFileErrorReporting;
class ChatThreads;
class ComposerSessionState;
class SavedSystemMessages;
class ViewModel;
struct ChatInputServices;
struct ChatScreenServices;
struct ExportSheetServices;
struct QuestionSources;
enum class ChatInputMode;
} // namespace chat
namespace engagement {
class CSATSurvey;
} // namespace engagement

/// What the chat screens ask of the composition: the session and its threads, the composer, the
/// replies' exports and files, the survey after a chat.
class ChatHost : public virtual HostServices
{
public:
    virtual ~ChatHost() = default;

    /// The chat session's threads over the chat store.
    virtual chat::ChatThreads& chatThreads() = 0;

    /// The chat session over those threads: sending, answers, stop and retry.
    virtual chat::ViewModel& chatSession() = 0;

    /// Posts the assistant's introduction thread when one is pending (a new chat window asks).
    virtual void injectAssistantIntroductionIfPending() = 0;

    /// The composer's state the chat screen's views share: attached files, the open panels.
    virtual chat::ComposerSessionState& composerState() = 0;

    /// What a composer in `mode` is built over; the window adds its own actions (send, add source)
    /// before it builds the composer's view.
    virtual chat::ChatInputServices composerServices(chat::ChatInputMode mode) = 0;

    /// What a chat screen is built over: the session and threads, the brains and tones, the models
    /// on offer and the switch to one, and the readiness checks.
    virtual chat::ChatScreenServices chatScreenServices() = 0;

    /// The system instructions the user saved for the chat; null in a program composed without them.
    virtual std::shared_ptr<chat::SavedSystemMessages> systemMessages() const = 0;

    /// The folders where answers leave the files they make: the only places a reply's file may be
    /// opened from.
    virtual QStringList answerOutputFolders() const = 0;

    /// Where the empty chat lists take their questions from: the cached ones of a brain, and the
    /// user's role.
    virtual chat::QuestionSources suggestedQuestions() const = 0;

    /// What the export sheet of a reply is built over; the window adds the opener of written files
    /// and the file manager.
    virtual chat::ExportSheetServices exportSheetServices() const = 0;

    /// The satisfaction survey, asked after chats with brains.
    virtual engagement::CSATSurvey& survey() const = 0;

    /// The check of a brain's index files for the brain error banner. Unlike the host's other
    /// parts, its `downloadBrainFiles` and its disk check may run on a worker thread.
    virtual chat::BrainFileErrorReporting& brainFileErrors() = 0;

protected:
    ChatHost() = default;
    ChatHost(const ChatHost&) = default;
    ChatHost& operator=(const ChatHost&) = default;
};

} // namespace corvane
