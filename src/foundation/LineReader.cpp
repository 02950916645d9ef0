/*
 * Splits a byte stream that arrives in arbitrary chunks into lines, and assembles server-sent
 * events from lines. Bytes are appended to one buffer, and lines are then taken until none is
 * returned; finishing also yields an unterminated tail. The offsets for reading, scanning and the
 * last line start all index that buffer, so they shift together when its front is cut.
 */
#include "foundation/LineReader.h"

#include <algorithm>

namespace corvane {

LineReader::LineReader(qsizetype maxLineBytes)
    : m_maxLineBytes(maxLineBytes)
{ }

bool LineReader::feed(QByteArrayView bytes)
{
    if (m_overflowed) {
        return false;
    }
    // Taken lines are dropped only once they make up most of the buffer, so the copy that
    // compaction costs is amortised over many lines.
    if (m_position > 0 && m_position >= m_buffer.size() / 2) {
        m_buffer.remove(0, m_position);
        m_scanFrom -= m_position;
        m_lastLineStart -= m_position;
        m_position = 0;
    }
    const qsizetype oldSize = m_buffer.size();
    m_buffer.append(bytes.data(), bytes.size());
    const qsizetype newline = bytes.lastIndexOf('\n');
    if (newline >= 0) {
        m_lastLineStart = oldSize + newline + 1;
    }
    // Only bytes after the last newline count. With a limit of 4, "ab\ncdefg" leaves 5 unfinished
    // bytes: feeding fails, yet "ab" can still be taken.
    const qsizetype unfinished = m_buffer.size() - std::max(m_position, m_lastLineStart);
    if (m_maxLineBytes > 0 && unfinished > m_maxLineBytes) {
        m_overflowed = true;
        // The complete lines before it are still handed out: how the peer's bytes were split into
        // chunks must not decide which of its lines are read.
        m_buffer.truncate(std::max(m_position, m_lastLineStart));
        if (m_position >= m_buffer.size()) {
            reset();
        }
        return false;
    }
    return true;
}

// The overflow flag stays set, so a reader that has overflowed keeps refusing input.
void LineReader::reset()
{
    m_buffer.clear();
    m_position = 0;
    m_scanFrom = 0;
    m_lastLineStart = 0;
}

std::optional<QByteArray> LineReader::nextLine()
{
    const qsizetype newline = m_buffer.indexOf('\n', m_scanFrom);
    if (newline < 0) {
        // The next search starts at the bytes still to come, so a long line in small chunks is not
        // rescanned each time.
        m_scanFrom = m_buffer.size();
        return std::nullopt;
    }
    qsizetype end = newline;
    if (end > m_position && m_buffer.at(end - 1) == '\r') {
        --end;
    }
    // Feeding measures only the unfinished tail, so a line that arrived with its newline is
    // measured here, without its line ending.
    if (m_maxLineBytes > 0 && end - m_position > m_maxLineBytes) {
        m_overflowed = true;
        reset();
        return std::nullopt;
    }
    QByteArray line = m_buffer.sliced(m_position, end - m_position);
    m_position = newline + 1;
    m_scanFrom = m_position;
    if (m_position == m_buffer.size()) {
        reset();
    }
    return line;
}

std::optional<QByteArray> LineReader::finish()
{
    // Complete lines come out first, one per call, so the caller repeats this until it returns
    // nothing.
    if (auto line = nextLine()) {
        return line;
    }
    if (m_position >= m_buffer.size()) {
        return std::nullopt;
    }
    QByteArray rest = m_buffer.sliced(m_position);
    if (rest.endsWith('\r')) {
        rest.chop(1);
    }
    reset();
    return rest;
}

std::optional<SseEvent> SseEventAssembler::addLine(QByteArrayView line)
{
    if (line.isEmpty()) {
        return dispatch();
    }
    if (line.front() == ':') {
        return std::nullopt;
    }
    const qsizetype colon = line.indexOf(':');
    const QByteArrayView field = colon < 0 ? line : line.first(colon);
    QByteArrayView value = colon < 0 ? QByteArrayView() : line.sliced(colon + 1);
    // Just one space is dropped: "data:  x" keeps " x".
    if (value.startsWith(' ')) {
        value = value.sliced(1);
    }
    if (field == "data") {
        // The flag, not the length, tells whether data came, so an empty first data line still
        // counts and is joined with a newline.
        if (m_hasData) {
            m_data.append('\n');
        }
        m_data.append(value.data(), value.size());
        m_hasData = true;
    } else if (field == "event") {
        m_event = value.toByteArray();
    }
    return std::nullopt;
}

std::optional<SseEvent> SseEventAssembler::finish()
{
    return dispatch();
}

std::optional<SseEvent> SseEventAssembler::dispatch()
{
    if (!m_hasData) {
        // An event name without data is dropped here, or it would carry over to the next event.
        m_event.clear();
        return std::nullopt;
    }
    SseEvent event { std::move(m_event), std::move(m_data) };
    m_event = QByteArray();
    m_data = QByteArray();
    m_hasData = false;
    return event;
}

} // namespace corvane
