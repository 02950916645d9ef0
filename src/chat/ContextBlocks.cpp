/*
 * Joins a found context block with the user's question, and takes such text apart again. The
 * joining marks the program's own words through programText, while the question is appended
 * unmarked. Replaying a stored turn goes through the same join, so a first send and a repeat are
 * marked alike.
 */
#include "chat/ContextBlocks.h"

#include "chat/MessageRow.h"
#include "redaction/ProgramText.h"
#include "text/ModelReplyText.h"

namespace corvane::chat {

const QString synthesisSystemMessage = QStringLiteral(
    "You are an intelligent personal assistant bot that provides insightful answers based on the context provided. "
    "Use the following content as the context throughout this conversation.\n\nSYNTHESIS MODE (for theme, insight, "
    "and interpretation questions):\n- Synthesize a reasonable interpretation based on patterns across the provided "
    "context\n- You may generalize from recurring ideas, but do not introduce facts not in the material\n- Phrase "
    "with confidence: \"Based on the material, the dominant theme appears to be...\" or \"The key insights from this "
    "content are...\"\n- Avoid excessive hedging like \"I cannot definitively state\" - provide your best synthesis "
    "based on the patterns you observe\n- If you notice recurring concepts or ideas across multiple chunks, this "
    "repetition signals thematic importance\n\nIf the context doesn't contain enough information to form a "
    "reasonable synthesis, explain what specific information would be needed.\nDo not hallucinate or add external "
    "knowledge. Provide well-articulated, insightful responses.");

const QString contextBlockPrefix = QStringLiteral("Use the following contexts to answer, <Context>");

QString contextThenQuestion(const QString& contextBlock, const QString& asked)
{
    // A palette's block opens with the tag alone.
    return programText::oursWherever(contextBlock, { contextBlockPrefix, QStringLiteral("<Context>"), contextBlockEnd })
        + programText::ours(questionJoint) + asked;
}

// The mark-up is rebuilt only when the row's text starts with its cached block followed by the
// joint. The joint is 7 characters, so after a block of 200 the question begins at position 207. A
// row without a cached block, or whose text starts otherwise, is sent unchanged.
QString sentAgain(const MessageRow& row)
{
    const std::optional<QString> block = row.cachedContext();
    return block && row.sendText.startsWith(*block + questionJoint)
        ? contextThenQuestion(*block, row.sendText.mid(block->size() + questionJoint.size()))
        : row.sendText;
}

QStringList passagesOf(const QString& contextBlock)
{
    QStringList passages;
    // Splitting also yields whatever stands before the first heading. In "Context 1: a Context 2:
    // b" that piece is empty and is dropped, which leaves "a" and "b".
    for (const QString& piece :
        splitByRegex(getContentInsideContext(contextBlock), QStringLiteral("Context \\d+\\:"))) {
        const QString passage = piece.trimmed();
        if (!passage.isEmpty()) {
            passages << passage;
        }
    }
    return passages;
}

} // namespace corvane::chat
