/*
 * Works out which mention is being typed at the end of the composer's text and which earlier
 * mentions survive an edit. The query and the insertion start both key on the last "@", so a
 * chosen item replaces exactly the text that was looked up. The names that intactMentionNames
 * collects have the form namesInText takes as tokenNames, where a hit keeps an item without a
 * pattern search.
 */
#include "chat/composer/MentionText.h"

#include "foundation/Regex.h"

namespace corvane::chat {

namespace mention_text_detail {

QString trimSpacesAndTabs(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    auto blank = [](QChar c) {
        return c == u' ' || c == u'\t';
    };
    while (begin < end && blank(text.at(begin))) {
        ++begin;
    }
    while (end > begin && blank(text.at(end - 1))) {
        --end;
    }
    return text.mid(begin, end - begin);
}

} // namespace mention_text_detail

std::optional<MentionQuery> mentionQuery(const QString& text)
{
    const qsizetype at = text.lastIndexOf(u'@');
    if (at < 0) {
        return std::nullopt;
    }
    const QString query = text.mid(at + 1);
    // Only a trailing space closes the list: "@Plan dr" still looks up "Plan dr", and a lone tab
    // after "@" passes and is trimmed to an empty query.
    if (query.isEmpty() || query.endsWith(u' ')) {
        return std::nullopt;
    }
    return MentionQuery { mention_text_detail::trimSpacesAndTabs(query) };
}

std::optional<qsizetype> mentionInsertionStart(const QString& text)
{
    const qsizetype at = text.lastIndexOf(u'@');
    return at < 0 ? std::nullopt : std::optional<qsizetype>(at);
}

QList<TaggedName> namesInText(const QList<TaggedName>& names, const QString& text, const QStringList& tokenNames)
{
    QList<TaggedName> kept;
    if (text.isEmpty()) {
        return kept;
    }
    for (const TaggedName& item : names) {
        if (tokenNames.contains(item.name)) {
            kept << item;
            continue;
        }
        // A look-ahead rather than "\b": after a name that ends in punctuation "\b" would demand a
        // word character next, the opposite of a finished mention.
        Result<Regex> pattern
            = Regex::compile(QStringLiteral("@") + Regex::escape(item.name) + QStringLiteral("(?![\\p{L}\\p{N}_])"));
        if (pattern && pattern->contains(text)) {
            kept << item;
        }
    }
    return kept;
}

QStringList intactMentionNames(const QString& text, const QList<TokenRun>& runs)
{
    QStringList names;
    for (const TokenRun& run : runs) {
        // drawsBackground() has to come first, since it ensures that value holds a string before
        // it is dereferenced.
        if (run.drawsBackground() && text.mid(run.start, run.length) == QStringLiteral("@") + *run.value) {
            names << *run.value;
        }
    }
    return names;
}

} // namespace corvane::chat
