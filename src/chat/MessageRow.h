#pragma once

#include "chat/ChatRecordFormats.h"
#include "redaction/PIIRedactor.h"

#include <QByteArray>
#include <QDateTime>
#include <QStringList>
#include <QUuid>

#include <optional>

namespace corvane::chat {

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
    std::optional<QString> responseError;
    std::optional<QDateTime> date;
    QStringList taggedName;
    bool isWorkFlow = false;
    bool isAgenticMode = false;
    /// Paths of the attached files; absent when the stored turn had no attachment at all.
    std::optional<QStringList> fileArtifacts;
    QStringList contexts;
    std::optional<QList<SourceLink>> sourceUrls;
    /// The JSON of the reply's action card.
    std::optional<QByteArray> actionCard;
    std::optional<QList<HappyChip>> happyChips;
    bool isAssistantReply = false;

    // For drawing the reply.
    /// What was replaced by placeholders before the question left the machine; none when nothing.
    std::optional<RedactionSummary> redactionSummary;
};

} // namespace corvane::chat
