#include "chat/render/ReplySegments.h"

#include "foundation/Graphemes.h"
#include "text/ModelReplyText.h"

#include <QRegularExpression>
#include <QTextBoundaryFinder>
#include <QUrl>

namespace corvane::chat {

namespace segments_detail {

/// Takes complete blocks between the markers out of `text` in one pass, collecting their inner
/// text (or the whole block, markers included); an opening marker without a closing one ends the
/// scan and stays in the text.
QString takeBlocks(const QString& text, const QString& open, const QString& close, bool whole, QStringList& found)
{
    QString rest;
    qsizetype at = 0;
    for (;;) {
        const qsizetype start = text.indexOf(open, at);
        if (start < 0) {
            break;
        }
        const qsizetype end = text.indexOf(close, start + open.size());
        if (end < 0) {
            break;
        }
        found.append(whole ? text.mid(start, end + close.size() - start)
                           : text.mid(start + open.size(), end - start - open.size()));
        rest += QStringView(text).mid(at, start - at);
        at = end + close.size();
    }
    rest += QStringView(text).mid(at);
    return rest;
}

} // namespace segments_detail

ThinkingSplit splitThinking(const QString& text)
{
    ThinkingSplit split;
    const QString withoutFree = segments_detail::takeBlocks(
        text, QStringLiteral("<Thinking>"), QStringLiteral("</Thinking>"), false, split.thoughts);
    split.remaining = segments_detail::takeBlocks(
        withoutFree, QStringLiteral("<ThinkingJSON>"), QStringLiteral("</ThinkingJSON>"), true, split.thoughts)
                          .trimmed();
    return split;
}

ProcessedReply processReplyText(const QString& text)
{
    ProcessedReply result;
    const ThinkingSplit split = splitThinking(text);
    if (!split.thoughts.isEmpty()) {
        result.combinedThinking = split.thoughts.join(QStringLiteral("\n\n"));
        result.segments.append(MessageSegmentMD::make(MessageSegmentType::Kind::Thinking, *result.combinedThinking));
    }
    for (const ContentSegment& piece : extractMermaidDiagrams(split.remaining)) {
        if (piece.isMermaid) {
            result.segments.append(MessageSegmentMD::make(MessageSegmentType::Kind::Mermaid, piece.text));
        } else if (!piece.text.isEmpty()) {
            result.segments.append(MessageSegmentMD::make(MessageSegmentType::Kind::Text, piece.text));
        }
    }
    return result;
}

namespace segments_detail {

/// Whether `text` has fewer than `count` user-perceived characters, reading no more of a long
/// text than that many characters can take.
bool hasFewerGraphemesThan(QStringView text, qsizetype count)
{
    if (text.size() < count) {
        return true;
    }
    // Hardly any character takes more than 16 code units; past that the whole text is counted.
    const QStringView start = text.first(std::min(text.size(), count * 16));
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, start.data(), start.size());
    qsizetype found = 0;
    // The cut at the end of `start` may split one character in two: one more is needed to be sure.
    while (finder.toNextBoundary() > 0) {
        if (++found > count) {
            return false;
        }
    }
    return start.size() == text.size() ? found < count : graphemeCount(text.toString()) < count;
}

} // namespace segments_detail

bool hasSignificantContentChange(const QString& lastProcessed, const QString& next)
{
    if (next == lastProcessed) {
        return false;
    }
    if (next.size() > lastProcessed.size() && next.startsWith(lastProcessed)) {
        // Grown at its end, as a streaming reply grows: what was added is counted rather than both
        // texts, so each piece costs the piece and not the reply. The two counts differ by the
        // added one (less one when the added text begins by joining the old text's last character).
        const QString added = next.sliced(lastProcessed.size());
        if (graphemeCount(added) > 50 || segments_detail::hasFewerGraphemesThan(next, 100)) {
            return true;
        }
        return graphemeCount(added.trimmed()) > 20;
    }
    const qsizetype lastCount = graphemeCount(lastProcessed);
    const qsizetype nextCount = graphemeCount(next);
    if (std::abs(nextCount - lastCount) > 50) {
        return true;
    }
    if (nextCount < 100) {
        return true;
    }
    if (!next.startsWith(lastProcessed)) {
        return true;
    }
    // The old text is a prefix in code units, so its grapheme count cuts the new text there too.
    return graphemeCount(next.mid(lastProcessed.size()).trimmed()) > 20;
}

bool hasDeepNesting(const QString& text)
{
    static const QRegularExpression numbered(QStringLiteral("^\\d+[.)]\\s"));
    static const QRegularExpression bullet(QStringLiteral("^[-*+•]\\s"));
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        return false;
    }
    for (const QString& line : trimmed.split(u'\n')) {
        if (line.trimmed().isEmpty()) {
            continue;
        }
        qsizetype start = 0;
        qsizetype end = line.size();
        auto blank = [](QChar c) {
            return c == u' ' || c == u'\t';
        };
        while (start < end && blank(line[start])) {
            ++start;
        }
        while (end > start && blank(line[end - 1])) {
            --end;
        }
        const QString content = line.mid(start, end - start);
        const qsizetype indentation = graphemeCount(line) - graphemeCount(content);
        if (numbered.match(content).hasMatch()) {
            if (indentation >= 6) {
                return true;
            }
            continue;
        }
        if (bullet.match(content).hasMatch() && indentation >= 6) {
            return true;
        }
    }
    return false;
}

QString userBubbleText(const QString& sendText)
{
    QString text = sendText;
    static const QString contextEnd = QStringLiteral("</Context>");
    if (sendText.contains(contextEnd)) {
        text = sendText.split(contextEnd).constLast();
        while (text.startsWith(u'\n') || text.startsWith(u'\r')) {
            text.remove(0, 1);
        }
        while (text.endsWith(u'\n') || text.endsWith(u'\r')) {
            text.chop(1);
        }
        if (text.startsWith(QStringLiteral("Now, "))) {
            text.remove(0, 5);
        }
    }
    return text.replace(QStringLiteral("&nbsp;"), QStringLiteral(" "));
}

QString cleanedReplyText(const QString& text)
{
    static const QRegularExpression block(
        QStringLiteral("<Thinking(JSON)?>.*?</Thinking(JSON)?>"), QRegularExpression::DotMatchesEverythingOption);
    QString result = text;
    for (;;) {
        const QRegularExpressionMatch match = block.match(result);
        if (!match.hasMatch()) {
            return result;
        }
        result.remove(match.capturedStart(), match.capturedLength());
    }
}

bool showsNoContextPill(const MessageRow& message, bool isLastMessage, bool isInstructionOnlyBrain)
{
    // A stopped turn's search may not have run to its end: it found nothing because it was stopped.
    return isLastMessage && message.contexts.isEmpty() && !message.wasStopped && !message.isWorkFlow
        && !message.isAgenticMode && !message.isAssistantReply
        && !message.responseText.contains(QStringLiteral("<Thinking>")) && !isInstructionOnlyBrain;
}

bool isOpenableWebLink(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == u"http" || scheme == u"https") && !url.host().isEmpty();
}

QString sourceLinkLabel(const QString& url)
{
    const QUrl parsed(url, QUrl::StrictMode);
    if (!parsed.isValid() || parsed.host().isEmpty()) {
        return QStringLiteral("Link");
    }
    return parsed.host().replace(QStringLiteral("www."), QString());
}

} // namespace corvane::chat
