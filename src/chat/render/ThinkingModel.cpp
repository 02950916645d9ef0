/*
 * Digests a reply's thinking text as it streams in, so that each call scans only what is new. A
 * call to update looks for complete JSON blocks from m_scanFrom on, decodes them and hands each to
 * absorb, which folds it into the step, document, file and action lists. Text outside the blocks
 * gathers in m_outside and is read for free-form thinking. All of this state belongs to the text
 * in m_text and is dropped together when a new text does not continue it.
 */
#include "chat/render/ThinkingModel.h"

#include "text/ModelReplyText.h"

namespace corvane::chat {

namespace thinking_detail {

const QString& jsonOpen = thinkingJsonOpenMarker;
const QString& jsonClose = thinkingJsonCloseMarker;

} // namespace thinking_detail

// Assigning a fresh object clears every field at once, so the scan position cannot outlive the
// text it refers to.
void ThinkingDigest::reset()
{
    *this = ThinkingDigest();
}

qsizetype ThinkingDigest::update(const QString& thinkingText)
{
    using namespace thinking_detail;
    if (!thinkingText.startsWith(m_text)) {
        reset();
    }
    m_text = thinkingText;
    // Taken after the possible reset, so a fresh parse reports all of its updates as new.
    const qsizetype before = m_updates.size();
    const qsizetype start = m_scanFrom;
    for (;;) {
        const qsizetype open = m_text.indexOf(jsonOpen, m_scanFrom);
        if (open < 0) {
            // Text that cannot hold the start of a marker is never scanned again.
            const qsizetype settled = std::max(m_scanFrom, m_text.size() - jsonOpen.size() + 1);
            // The tail, one character shorter than the marker, stays unsettled because a marker
            // may arrive split over two calls. With a 14-character marker and 100 characters
            // scanned from 0, 87 settle and 13 wait.
            m_outside += QStringView(m_text).mid(m_scanFrom, settled - m_scanFrom);
            m_scanFrom = settled;
            break;
        }
        const qsizetype close = m_text.indexOf(jsonClose, open + jsonOpen.size());
        if (close < 0) {
            // An unfinished block: the scan resumes here once more text arrives.
            m_outside += m_text.mid(m_scanFrom, open - m_scanFrom);
            m_scanFrom = open;
            m_lastParsed = m_text.size() - start;
            break;
        }
        m_outside += m_text.mid(m_scanFrom, open - m_scanFrom);
        if (auto decoded = decodeThinkingUpdate(
                QStringView(m_text).mid(open + jsonOpen.size(), close - open - jsonOpen.size()).toUtf8())) {
            // Must come before the move below, which empties the decoded update.
            absorb(*decoded);
            m_updates.append(std::move(*decoded));
        }
        // A block that failed to decode is passed over as well, so it is not tried again.
        m_scanFrom = close + jsonClose.size();
    }
    // Free-form thinking lies outside the JSON blocks; only it is read again, and only when it changed.
    const QString outside = m_outside + m_text.mid(m_scanFrom);
    if (outside != m_lastLegacySource) {
        m_lastLegacySource = outside;
        m_legacy
            = outside.contains(QStringLiteral("<Thinking")) ? extractThinkingContent(outside).thoughts : QStringList();
    }
    m_lastParsed = m_text.size() - start;
    return m_updates.size() - before;
}

void ThinkingDigest::absorb(const ThinkingUpdate& update)
{
    if (update.stepData) {
        const ThinkingStep step { update.stepData->stepId, update.stepData->message, update.stepData->isCompleted,
            update.stepData->details };
        // A step reported again replaces its earlier state in place and keeps its position. Stored
        // positions stay valid because single steps are never removed.
        if (const auto it = m_stepIndex.constFind(step.id); it != m_stepIndex.constEnd()) {
            m_steps[*it] = step;
        } else {
            m_stepIndex.insert(step.id, m_steps.size());
            m_steps.append(step);
        }
    }
    if (update.documentsData) {
        for (const QString& name : update.documentsData->fileNames) {
            // The set answers the lookup; the list keeps the order of first appearance.
            if (!m_documentSet.contains(name)) {
                m_documentSet.insert(name);
                m_documents.append(name);
            }
        }
    }
    if (update.fileReadData && update.fileReadData->success && !m_readFiles.contains(update.fileReadData->fileName)) {
        m_readFiles.append(update.fileReadData->fileName);
    }
    // The latest action wins, and an update without one leaves the previous action standing.
    if (update.actionData) {
        m_currentAction = update.actionData;
    }
}

} // namespace corvane::chat
