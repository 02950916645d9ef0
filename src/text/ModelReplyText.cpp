#include "text/ModelReplyText.h"

#include "foundation/DebugLog.h"
#include "foundation/Regex.h"

#include <algorithm>

namespace corvane {

QString cleanupJSONResult(const QString& result)
{
    if (std::optional<QString> json = jsonInReply(result)) {
        return *json;
    }
    QString text = result;
    text.remove(QStringLiteral("```json"), Qt::CaseInsensitive);
    text.remove(QStringLiteral("```"));
    text = trimmingLeadingAndTrailingSpaces(text);
    if (text.toLower().startsWith(u"json")) {
        text = trimmingLeadingAndTrailingSpaces(text.mid(4));
    }

    const qsizetype firstSquare = text.indexOf(u'[');
    const qsizetype firstCurly = text.indexOf(u'{');
    if (firstSquare >= 0 || firstCurly >= 0) {
        const qsizetype first = firstSquare < 0 ? firstCurly
            : firstCurly < 0                    ? firstSquare
                                                : std::min(firstSquare, firstCurly);
        text = text.mid(first);
    }
    const qsizetype lastSquare = text.lastIndexOf(u']');
    const qsizetype lastCurly = text.lastIndexOf(u'}');
    if (lastSquare >= 0 || lastCurly >= 0) {
        text = text.left(std::max(lastSquare, lastCurly) + 1);
    }
    const qsizetype hash = text.indexOf(u'#');
    if (hash >= 0) {
        const QString tail = text.mid(hash);
        if (!tail.contains(u']') && !tail.contains(u'}')) {
            text = text.left(hash);
        }
    }
    text = trimmingLeadingAndTrailingSpaces(text);

    const bool opens = text.contains(u'[') || text.contains(u'{');
    const bool closes = text.contains(u']') || text.contains(u'}');
    if (!opens || !closes) {
        print("Warning: cleanupJSONResult - Malformed JSON structure detected");
    }
    return text;
}

QString breakContextQuestionExtract(const QString& text)
{
    static const QString closing = QStringLiteral("</Context>");
    if (text.contains(closing)) {
        QString question = text.mid(text.lastIndexOf(closing) + closing.size());
        question.remove(QStringLiteral("Now, "));
        return trimmingLeadingAndTrailingSpaces(question);
    }
    QString question = trimmingLeadingAndTrailingSpaces(text);
    question.remove(QStringLiteral("Now, "));
    // A question's parts are joined by line breaks (the selection, then what to do with it); reading them as one
    // line must keep them words apart, or the classifier and the title read "tuesdaySay".
    return question.split(u'\n', Qt::SkipEmptyParts).join(u' ');
}

QString getContentInsideContext(const QString& text)
{
    static const Result<Regex> blocks
        = Regex::compile(QStringLiteral("<Context>(.*?)</Context>"), RegexOption::DotMatchesAll);
    if (!blocks.ok()) {
        print("Invalid regular expression");
        return {};
    }
    const QList<RegexMatch> matches = blocks->findAll(text);
    print("Inside matches", matches.size());
    QString contents;
    for (const RegexMatch& match : matches) {
        contents += match.captured(1);
    }
    return contents;
}

QStringList splitByRegex(const QString& text, const QString& pattern)
{
    const Result<Regex> regex = Regex::compile(pattern);
    if (!regex.ok()) {
        print("splitByRegex: invalid pattern", regex.error());
        return {};
    }
    const QList<RegexMatch> matches = regex->findAll(text);
    QStringList pieces;
    for (qsizetype i = 0; i < matches.size(); ++i) {
        const int from = matches[i].end();
        const int to = i + 1 < matches.size() ? matches[i + 1].start() : static_cast<int>(text.size());
        pieces.append(text.mid(from, to - from));
    }
    return pieces;
}

ThinkingSplit extractThinkingContent(const QString& text)
{
    ThinkingSplit split;
    QString remaining = text;
    for (const auto& [open, close] : { std::pair { QStringLiteral("<Thinking>"), QStringLiteral("</Thinking>") },
             std::pair { QStringLiteral("<ThinkingJSON>"), QStringLiteral("</ThinkingJSON>") } }) {
        for (;;) {
            const qsizetype start = remaining.indexOf(open);
            if (start < 0) {
                break;
            }
            const qsizetype end = remaining.indexOf(close, start + open.size());
            if (end < 0) {
                break;
            }
            split.thoughts.append(remaining.mid(start + open.size(), end - start - open.size()));
            remaining.remove(start, end + close.size() - start);
        }
    }
    split.remaining = trimmingLeadingAndTrailingSpaces(remaining);
    return split;
}

} // namespace corvane
