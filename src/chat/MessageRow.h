#pragma once

#include "ai/provider/Exchange.h"
#include "chat/ChatRecordFormats.h"
#include "redaction/PIIRedactor.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QStringList>
#include <QUuid>

#include <optional>
#include <vector>

namespace corvane::chat {

/// The prefix of the one passage of a turn that keeps the whole context text the model was sent.
inline const QString cachedContextPrefix = QStringLiteral("__CACHED__:");
/// The end of the context block a brain chat's question is sent after, and what joins the two.
inline const QString contextBlockEnd = QStringLiteral("</Context>");
inline const QString questionJoint = QStringLiteral("\n\nNow, ");

/// The error of a message sent while no AI model is set up; its row offers to set one up.
inline const QString noChatModelError
    = QStringLiteral("No AI model is set up for the chat. Add an AI provider to get answers.");

/// One retrieved passage as a small card under the reply.
struct ContextCardData
{
    /// Card number shown to the user, from 1 over the passages that yield a card.
    qint64 index = 0;
    /// Position of the passage in the turn's `contexts`, from 0.
    int originalIndex = 0;
    /// Display name of the passage's source.
    QString title;
    /// At most 120 characters of the passage's text, or 120 followed by "...".
    QString preview;
    /// "Web", "Note", the upper-cased file extension, or "File".
    QString fileType;
    /// The source path or address as written in the passage.
    QString fullPath;

    bool operator==(const ContextCardData&) const = default;
};

/// The cards of a turn's passages: one per passage that has a "Source:" line (the last such line
/// wins), numbered without gaps. The cached-context entry never yields a card, so it never shifts
/// the numbers of the real passages.
QList<ContextCardData> extractFileNames(const QStringList& contexts);
/// For each passage that yields a card, its position mapped to its card number; the same pairs as
/// `originalIndex` to `index` of `extractFileNames`.
QHash<int, int> buildContextDisplayIndices(const QStringList& contexts);

/// One turn of a chat as the session shows it: the user's message and the assistant's reply with
/// what came with them. Texts read empty when the turn has none; a null text is stored as absent.
struct MessageRow
{
    QUuid id = QUuid::createUuid();
    /// The reply was still arriving when the row was made (never replayed into a provider).
    bool isInteractingWithChatGPT = false;
    QString sendImage;
    QString sendText;
    QString responseImage;
    QString responseText;
    /// The reply as rich text, in the program's own run format.
    std::optional<QByteArray> responseTextAS;
    /// Why the reply failed, shown beside whatever text arrived before; never part of the answer.
    std::optional<QString> responseError;
    /// The user stopped the reply: its text (possibly none) is what arrived before the stop.
    bool wasStopped = false;
    std::optional<QDateTime> date;
    QStringList taggedName;
    bool isWorkFlow = false;
    bool isAgenticMode = false;
    /// Paths of the attached files; absent when the stored turn had no attachment at all.
    std::optional<QStringList> fileArtifacts;
    /// The retrieved passages, in retrieval order; may hold one cached-context entry at index 0.
    QStringList contexts;
    /// The cards of `contexts`. Not kept in step by the row: an owner that replaces the passages
    /// derives them again (`setContexts` does both).
    QList<ContextCardData> contextsFormatted;
    std::optional<QList<SourceLink>> sourceUrls;
    /// What redaction replaced in this turn's request (never another turn's).
    std::optional<RedactionSummary> redactionSummary;
    /// The JSON of the reply's action card.
    std::optional<QByteArray> actionCard;
    std::optional<QList<HappyChip>> happyChips;
    bool isAssistantReply = false;
    /// The names an assistant reply's own sentences hold (see `AssistantActionReply::programWords`);
    /// kept while the chat is open, not stored.
    QStringList programWords;

    /// A turn the user sends: waiting for its reply, with the images every creator sets.
    static MessageRow userTurn(QString text, QStringList taggedName, QDateTime date);

    /// Whether the turn goes back to a model as a question and its answer: only a reply that
    /// finished and has text. A stopped, failed, empty or still-arriving reply is not an answer.
    bool isReplayableAnswer() const;
    /// The reply as it goes back to a model: without the agent's progress blocks, and with the
    /// program's words in it (`programWords`) marked as the program's, so redaction rewrites only
    /// the rest.
    QString responseForModel() const;
    /// Replaces the passages and derives their cards.
    void setContexts(QStringList passages);
    /// `contexts` without the cached-context entry, order kept.
    QStringList displayableContexts() const;
    /// The cached context text without its prefix; none when the turn has no such entry.
    std::optional<QString> cachedContext() const;
    /// The question the user typed: the user side without the context block it was answered with.
    QString typedQuestion() const;
    /// Removes every cached-context entry, then puts a non-empty value first. Leaves the cards alone.
    void setCachedContext(const std::optional<QString>& value);
    /// The turn as a model reads the thread back: the user side as it was sent, the reply as
    /// `responseForModel` gives it.
    Exchange exchangeForModel() const;
};

/// Every turn of `rows`, answered or not, as a model reads the thread back.
std::vector<Exchange> exchangesForModel(const QList<MessageRow>& rows);

} // namespace corvane::chat
