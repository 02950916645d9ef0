#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <optional>

namespace corvane {

/// Splits a byte stream that arrives in arbitrary chunks into lines (server-sent events,
/// newline-delimited JSON). A line ends at "\n"; a "\r" right before it is dropped, so CRLF and LF
/// streams read the same even when the "\r" and the "\n" arrive in different chunks.
///
/// Pure and single-threaded: it knows nothing about networking so that it can be measured alone.
class LineReader
{
public:
    /// `maxLineBytes` caps one unfinished line; a peer that never sends a newline cannot make the
    /// reader grow without bound. 0 means no cap.
    explicit LineReader(qsizetype maxLineBytes = 4 * 1024 * 1024);

    /// Appends bytes. Returns false once a line exceeds the cap, whether it arrived whole or is
    /// still unfinished; the reader then drops that line and everything after it, gives only the
    /// complete lines that came before it, and every later feed returns false too (the stream is
    /// unusable; see `overflowed()`).
    bool feed(QByteArrayView bytes);

    /// The next complete line without its terminator, or nothing until more bytes arrive.
    std::optional<QByteArray> nextLine();

    /// At the end of the stream: the last line when it had no terminator (empty result otherwise).
    /// Complete lines still waiting are returned first, one per call, so call it until it is empty.
    std::optional<QByteArray> finish();

    bool overflowed() const { return m_overflowed; }

    /// Bytes held for lines not yet taken.
    qsizetype pendingBytes() const { return m_buffer.size() - m_position; }

private:
    void reset();

    QByteArray m_buffer;
    qsizetype m_position = 0;
    // Where the search for the next "\n" resumes, so a long line fed in many chunks is scanned once.
    qsizetype m_scanFrom = 0;
    // Just past the last "\n" fed: what follows it is the unfinished line the cap applies to.
    qsizetype m_lastLineStart = 0;
    qsizetype m_maxLineBytes;
    bool m_overflowed = false;
};

/// One server-sent event: its "event:" name (empty when none) and its data lines joined by "\n".
struct SseEvent
{
    QByteArray event;
    QByteArray data;

    /// The end marker that chat-completion streams send as their last event.
    bool isDone() const { return data == "[DONE]"; }
};

/// Assembles server-sent events from lines: "data:" fields are joined, an empty line dispatches the
/// event, comment lines (":…") and the "id:"/"retry:" fields are ignored. An event with no data
/// field is not dispatched.
class SseEventAssembler
{
public:
    /// Takes one line (as given by `LineReader`); returns the event this line completes, if any.
    std::optional<SseEvent> addLine(QByteArrayView line);

    /// At the end of the stream: the event still being assembled when the stream ended without a
    /// final blank line.
    std::optional<SseEvent> finish();

private:
    std::optional<SseEvent> dispatch();

    QByteArray m_event;
    QByteArray m_data;
    bool m_hasData = false;
};

} // namespace corvane
