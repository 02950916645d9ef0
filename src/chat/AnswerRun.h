#pragma once

#include "chat/MessageRow.h"
#include "foundation/AppError.h"
#include "foundation/CancelToken.h"
#include "foundation/ModelFileNames.h"
#include "store/Entities.h"
#include "text/ThinkingUpdate.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <chrono>
#include <memory>
#include <optional>
#include <utility>

class QTimer;

namespace corvane {
class BaseAIProvider;
} // namespace corvane

namespace corvane::chat {

/// One answer in progress: everything it needs is captured when the message is sent, so it
/// finishes against its own thread, brain, model and history whatever the screen shows by then.
struct AnswerRun
{
    QUuid runId = QUuid::createUuid();
    QUuid threadId;
    /// The selected brain, "default" when none.
    QString brainKey;
    /// Whether the answer is a brain's: told by the brain's id, so a brain called "default" is one.
    bool brainChat = false;
    /// The brain's id when the chat knows it, so the agent and the redaction policy never take a
    /// brain's name for the chat without one.
    std::optional<QUuid> brainId;
    /// The redaction scope: the brain's id when known, its name otherwise.
    QString redactionKey;
    ModelPreference model;
    /// The user's text as typed.
    QString question;
    QStringList names;
    QStringList filesDropped;
    /// The files of the turn read before its first request leaves, each with its text as the answer carries it (none
    /// when it could not be read), in the order attached: the helpers' requests carry only the question, so the
    /// conversation learns the people the files name from these.
    QList<std::pair<QString, QString>> readFirst;
    QStringList fileFilter;
    /// The context size the thread asks for (its "Context Tokens"); 0 leaves it to the brain and the model.
    int tokenSize = 0;
    bool useAgenticMode = false;
    bool loadMessage = false;
    /// The first message of the session: retrieval always runs.
    bool forceReload = false;
    /// The thread's turns before this one.
    QList<MessageRow> history;
    /// The chat provider's copy for this turn, with the thread's redaction scope.
    std::shared_ptr<BaseAIProvider> provider;

    MessageRow row;
    QString replyText;
    QString contextBlock;
    QString toSendText;
    /// The app's description put in front of a question about the app itself; empty otherwise.
    QString appNote;
    /// Why the question could not be grounded; it is then not sent.
    std::optional<AppError> groundingFailure;
    /// Agent mode: the agent's input, the typed text with the dropped files and focused brain files.
    QString agentPrompt;
    /// Agent mode: the names the prompt gave the dropped and focused files, which the agent's
    /// tools turn back into the files.
    ModelFileNames agentFileNames;
    ThinkingMarkerGuard markerGuard;
    CancelToken cancel;
    std::chrono::steady_clock::time_point lastUpdate;
    /// When the service last said anything to this turn (a helper's answer, a wait it asked for,
    /// a piece of the answer), or a step of the program's own ended.
    std::chrono::steady_clock::time_point lastPiece;
    bool silenceExceeded = false;
    /// The answer's first piece has arrived: silence is measured against the stream's limit now.
    bool answerBegun = false;
    /// The program reads files or searches a brain: its own work, which no service is waited for.
    bool localWork = false;
    /// Text held back by the update interval waits for a timer that shows it.
    bool flushPending = false;
    /// The turn was ended and saved; later endings of the run change nothing.
    bool ended = false;
    std::shared_ptr<QTimer> silenceTimer;

    /// The reply so far, with any held-back marker text and the real names put back.
    QString partialReply();
    /// What the row shows of a reply still arriving: the names put back, and the capitals at its
    /// very end, which may be a placeholder the next piece completes, held back. Nothing when the
    /// names cannot be put back (the program is quitting): the row keeps what it shows.
    std::optional<QString> arrivingReply() const;

    /// True the first time the turn is ended (completed, failed or stopped): the turn is written
    /// once, by whichever ending comes first.
    bool claimEnding()
    {
        if (ended) {
            return false;
        }
        ended = true;
        return true;
    }
};

} // namespace corvane::chat
