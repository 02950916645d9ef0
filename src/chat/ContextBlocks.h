#pragma once

#include <QString>
#include <QStringList>

namespace corvane::chat {

/// The system message a brain answer uses when the retrieval judged the question interpretive.
extern const QString synthesisSystemMessage;

/// The words a context block opens with; it ends with `contextBlockEnd`.
extern const QString contextBlockPrefix;

/// The text a question is sent as after the passages found for it. The headers and the words that join
/// the two are the program's: unmarked, the detector would read "Now, Can Bill" as one name, where every
/// other request of the turn has "Can Bill pay the bill" alone.
QString contextThenQuestion(const QString& contextBlock, const QString& asked);

class MessageRow;

/// The text a turn sent, carried again by a later request: the program's words marked as they were when it left,
/// so the question after the passages is read as it was then, on whichever road carries it.
QString sentAgain(const MessageRow& row);

/// The passages of a context block: the text after each "Context n:" heading.
QStringList passagesOf(const QString& contextBlock);

} // namespace corvane::chat
