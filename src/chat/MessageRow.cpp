#include "chat/MessageRow.h"

#include "foundation/Graphemes.h"
#include "redaction/ProgramText.h"
#include "text/ThinkingUpdate.h"

#include <QFileInfo>
#include <QUrl>

namespace corvane::chat {

namespace message_row_detail {

bool isLineBreak(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 0x0A && u <= 0x0D) || u == 0x85 || u == 0x2028 || u == 0x2029;
}

/// Lines at every line-break character, so a CR LF pair leaves an empty line between them.
QStringList passageLines(const QString& text)
{
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (isLineBreak(text.at(i))) {
            lines << text.mid(start, i - start);
            start = i + 1;
        }
    }
    lines << text.mid(start);
    return lines;
}

bool isBlank(QChar c)
{
    return c == u'\t' || c.category() == QChar::Separator_Space;
}

QString trimBlanks(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text.at(begin))) {
        ++begin;
    }
    while (end > begin && isBlank(text.at(end - 1))) {
        --end;
    }
    return text.mid(begin, end - begin);
}

const QString sourceLabel = QStringLiteral("Source:");
const QString titleLabel = QStringLiteral("Title:");

/// The source path of a passage, or none when no line names one.
std::optional<QString> sourceOf(const QString& passage)
{
    if (passage.startsWith(cachedContextPrefix)) {
        return std::nullopt;
    }
    const QStringList lines = passageLines(passage);
    for (auto it = lines.crbegin(); it != lines.crend(); ++it) {
        if (trimBlanks(*it).startsWith(sourceLabel)) {
            QString line = *it;
            return trimBlanks(line.remove(sourceLabel));
        }
    }
    return std::nullopt;
}

bool isWebPath(const QString& path)
{
    return path.startsWith(QLatin1String("http://")) || path.startsWith(QLatin1String("https://"));
}

const QString notePrefix = QStringLiteral("x-coredata://");

QString lastComponent(const QString& path)
{
    QString trimmed = path;
    while (trimmed.endsWith(u'/') && trimmed.size() > 1) {
        trimmed.chop(1);
    }
    return trimmed.section(u'/', -1);
}

QString extractDisplayName(const QString& path)
{
    if (isWebPath(path)) {
        const QUrl url(path, QUrl::StrictMode);
        if (!url.isValid()) {
            return QStringLiteral("Web");
        }
        QString host = url.host();
        if (!host.isEmpty()) {
            // Only a leading "www." is the web's prefix; one inside a name is part of the name.
            return host.startsWith(QLatin1String("www.")) ? host.mid(4) : host;
        }
        const QString last = lastComponent(url.path());
        return last.isEmpty() ? QStringLiteral("Web") : last;
    }
    if (const qsizetype at = path.indexOf(notePrefix); at >= 0) {
        QString before = path.left(at);
        while (before.startsWith(u'/')) {
            before.remove(0, 1);
        }
        while (before.endsWith(u'/')) {
            before.chop(1);
        }
        const QString last = before.section(u'/', -1);
        return last.isEmpty() ? QStringLiteral("Apple Note") : last;
    }
    const QString last = lastComponent(path);
    const qsizetype dot = last.lastIndexOf(u'.');
    const QString base = dot > 0 ? last.left(dot) : last;
    return base.isEmpty() ? last : base;
}

QString extractFileType(const QString& path)
{
    if (isWebPath(path)) {
        return QStringLiteral("Web");
    }
    if (path.contains(notePrefix)) {
        return QStringLiteral("Note");
    }
    const QString last = lastComponent(path);
    const qsizetype dot = last.lastIndexOf(u'.');
    if (dot <= 0 || dot == last.size() - 1) {
        return QStringLiteral("File");
    }
    return last.mid(dot + 1).toUpper();
}

constexpr qsizetype previewLength = 120;

QString extractPreview(const QString& passage)
{
    QStringList kept;
    for (const QString& line : passageLines(passage)) {
        const QString trimmed = trimBlanks(line);
        if (trimmed.isEmpty() || trimmed.startsWith(titleLabel) || trimmed.startsWith(sourceLabel)) {
            continue;
        }
        kept << trimmed;
    }
    const QString joined = kept.join(u' ');
    const QString preview = firstGraphemes(joined, previewLength);
    return preview.size() < joined.size() ? preview + QStringLiteral("...") : joined;
}

} // namespace message_row_detail

using namespace message_row_detail;

QList<ContextCardData> extractFileNames(const QStringList& contexts)
{
    QList<ContextCardData> cards;
    for (int k = 0; k < contexts.size(); ++k) {
        const std::optional<QString> path = sourceOf(contexts.at(k));
        if (!path) {
            continue;
        }
        cards.append(ContextCardData { qint64(cards.size() + 1), k, extractDisplayName(*path),
            extractPreview(contexts.at(k)), extractFileType(*path), *path });
    }
    return cards;
}

QHash<int, int> buildContextDisplayIndices(const QStringList& contexts)
{
    QHash<int, int> indices;
    int number = 0;
    for (int k = 0; k < contexts.size(); ++k) {
        if (sourceOf(contexts.at(k))) {
            indices.insert(k, ++number);
        }
    }
    return indices;
}

MessageRow MessageRow::userTurn(QString text, QStringList taggedName, QDateTime date)
{
    MessageRow row;
    row.isInteractingWithChatGPT = true;
    row.sendImage = QStringLiteral("Content");
    row.sendText = std::move(text);
    row.responseImage = QStringLiteral("AppIcon");
    row.date = std::move(date);
    row.taggedName = std::move(taggedName);
    return row;
}

bool MessageRow::isReplayableAnswer() const
{
    // A reply that holds nothing but the agent's progress said nothing to the user.
    return !isInteractingWithChatGPT && !wasStopped && !responseError && !responseForModel().trimmed().isEmpty();
}

QString MessageRow::responseForModel() const
{
    // The progress blocks are the program's notes to its own thinking panel (time stamps, steps,
    // brain and file names): the model gets the answer alone, so none of that is sent or redacted.
    const QString answer = removeAllThinkingBlocks(responseText).trimmed();
    return programWords.isEmpty() ? answer : programText::oursWherever(answer, programWords);
}

void MessageRow::setContexts(QStringList passages)
{
    contexts = std::move(passages);
    contextsFormatted = extractFileNames(contexts);
}

QStringList MessageRow::displayableContexts() const
{
    QStringList shown;
    for (const QString& passage : contexts) {
        if (!passage.startsWith(cachedContextPrefix)) {
            shown << passage;
        }
    }
    return shown;
}

std::optional<QString> MessageRow::cachedContext() const
{
    for (const QString& passage : contexts) {
        if (passage.startsWith(cachedContextPrefix)) {
            // Only the prefix is ours: the marker inside the context text is the documents' own.
            return passage.mid(cachedContextPrefix.size());
        }
    }
    return std::nullopt;
}

QString MessageRow::typedQuestion() const
{
    const QString& text = sendText;
    // The turn keeps the block it was answered with: what follows that block is the typed text,
    // whatever the block or the question hold.
    if (const std::optional<QString> block = cachedContext()) {
        const QString lead = *block + questionJoint;
        if (text.startsWith(lead)) {
            return text.mid(lead.size());
        }
    }
    // A turn without that record: any of the chat's context headers, up to its last closing tag.
    if (text.startsWith(QStringLiteral("Use the following contexts")) && text.contains(contextBlockEnd)) {
        QString question = text.mid(text.lastIndexOf(contextBlockEnd) + contextBlockEnd.size());
        while (!question.isEmpty() && question.front().isSpace()) {
            question.remove(0, 1);
        }
        if (question.startsWith(QStringLiteral("Now, "))) {
            question.remove(0, 5);
        }
        return question;
    }
    return text;
}

void MessageRow::setCachedContext(const std::optional<QString>& value)
{
    contexts = displayableContexts();
    if (value && !value->isEmpty()) {
        contexts.prepend(cachedContextPrefix + *value);
    }
}

Exchange MessageRow::exchangeForModel() const
{
    return Exchange { sendText, responseForModel() };
}

std::vector<Exchange> exchangesForModel(const QList<MessageRow>& rows)
{
    std::vector<Exchange> exchanges;
    exchanges.reserve(rows.size());
    for (const MessageRow& row : rows) {
        exchanges.push_back(row.exchangeForModel());
    }
    return exchanges;
}

} // namespace corvane::chat
