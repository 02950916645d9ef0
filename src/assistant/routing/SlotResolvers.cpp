/*
 * Turns loosely worded pieces of a chat message into values: display names, appearance codes,
 * provider and model pairs, paths and web addresses. The resolver groups do not call each other
 * and keep no changing state; they lean on the small text helpers at the top. A phrase that cannot
 * be read gives none, an empty list or the None variant.
 */
#include "assistant/routing/SlotResolvers.h"

#include "assistant/routing/Regexes.h"

#include <QDir>

#include <algorithm>

#include <pwd.h>

using namespace Qt::StringLiterals;

namespace corvane::assistant {

namespace routing_detail {

QString titleWord(const QString& word)
{
    QString out = word.toLower();
    for (qsizetype i = 0; i < out.size(); ++i) {
        if (out.at(i).isLetter()) {
            out[i] = out.at(i).toUpper();
            break;
        }
    }
    return out;
}

QString trimChars(const QString& text, const QString& chars)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && chars.contains(text.at(start))) {
        ++start;
    }
    while (end > start && chars.contains(text.at(end - 1))) {
        --end;
    }
    return text.mid(start, end - start);
}

// "~/docs" uses the home directory, and "~guest/docs" looks up the account "guest". A name the
// system does not know leaves the path as written.
QString expandTilde(const QString& path)
{
    if (!path.startsWith(u'~')) {
        return path;
    }
    const qsizetype slash = path.indexOf(u'/');
    const QString user = path.mid(1, slash < 0 ? -1 : slash - 1);
    const QString rest = slash < 0 ? QString() : path.mid(slash);
    if (user.isEmpty()) {
        return QDir::homePath() + rest;
    }
    if (const passwd* entry = getpwnam(user.toLocal8Bit().constData())) {
        // The entry belongs to the C library and a later lookup may overwrite it, so the directory
        // is copied out at once.
        return QString::fromLocal8Bit(entry->pw_dir) + rest;
    }
    return path;
}

// Drops case, whitespace, "-", "_" and ".", so "Nova-2.5 Mini" and "nova 25mini" both fold to
// "nova25mini". A slash stays, which is why callers also try shortModelName.
QString foldModelText(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text.toLower()) {
        if (!c.isSpace() && c != u'-' && c != u'_' && c != u'.') {
            out.append(c);
        }
    }
    return out;
}

QString shortModelName(const QString& model)
{
    const qsizetype slash = model.lastIndexOf(u'/');
    return slash < 0 ? model : model.mid(slash + 1);
}

} // namespace routing_detail

using namespace routing_detail;

// Without preservingAcronyms the whole text is lowered, the first character after whitespace is
// raised and the spacing stays. The other mode sends each word that has no capital through this
// one, so the recursion is one level deep.
QString capitalized(const QString& text, bool preservingAcronyms)
{
    if (!preservingAcronyms) {
        QString out = text.toLower();
        bool atWordStart = true;
        for (qsizetype i = 0; i < out.size(); ++i) {
            const QChar c = out.at(i);
            if (c == u' ' || c == u'\t' || c == u'\n' || c == u'\r') {
                atWordStart = true;
            } else if (atWordStart) {
                out[i] = c.toUpper();
                atWordStart = false;
            }
        }
        return out;
    }
    QStringList words;
    for (const QString& word : text.split(u' ', Qt::SkipEmptyParts)) {
        const bool hasUpper = std::any_of(word.cbegin(), word.cend(), [](QChar c) { return c.isUpper(); });
        words.append(hasUpper ? word : capitalized(word, false));
    }
    return words.join(u' ');
}

namespace BrainNameInference {

std::optional<QString> brainName(const QString& phrase, bool isExplicitName)
{
    QString text = phrase.trimmed();
    if (text.isEmpty()) {
        return std::nullopt;
    }
    // A name the user gave outright keeps its leading "the" or closing "docs"; only the letter
    // case and spacing change.
    if (isExplicitName) {
        return capitalized(text, true);
    }
    static const QStringList prefixes { u"my "_s, u"the "_s, u"a "_s, u"an "_s, u"all my "_s, u"all "_s };
    bool dropped = true;
    // Repeats until a full pass removes nothing, so stacked prefixes go too: "all my the tax docs"
    // becomes "the tax docs", then "tax docs".
    while (dropped) {
        dropped = false;
        for (const QString& prefix : prefixes) {
            if (text.toLower().startsWith(prefix)) {
                text = text.mid(prefix.size());
                dropped = true;
            }
        }
    }
    static const QStringList suffixes { u" stuff"_s, u" things"_s, u" docs"_s, u" documents"_s };
    // Each suffix includes its leading space, so a phrase left as just "stuff" is kept as the
    // name.
    for (const QString& suffix : suffixes) {
        if (text.toLower().endsWith(suffix)) {
            text.chop(suffix.size());
        }
    }
    text = text.trimmed();
    if (text.isEmpty()) {
        return std::nullopt;
    }
    return capitalized(text, true);
}

} // namespace BrainNameInference

namespace ThemeResolver {

std::optional<int> colorCode(const QString& phrase)
{
    const QString text = phrase.toLower();
    const std::pair<const char*, int> words[]
        = { { "dark", 2 }, { "night", 2 }, { "light", 1 }, { "day", 1 }, { "system", 0 }, { "auto", 0 } };
    // The first listed word found anywhere in the text wins, so "dark, not light" gives 2.
    for (const auto& [word, code] : words) {
        if (text.contains(QLatin1String(word))) {
            return code;
        }
    }
    return std::nullopt;
}

QString label(int code)
{
    return code == 1 ? u"Light"_s : code == 2 ? u"Dark"_s : u"System"_s;
}

} // namespace ThemeResolver

namespace ProviderModelResolver {

// Runs four rounds from strictest to loosest and stops at the first with an answer: provider plus
// model, exact model, exact provider, then part of a name. If provider Alpha holds "nova-2" and
// "nova-2-mini", "nova 2" resolves in the second round although both models contain it, while
// "nova" reaches the last round and is ambiguous.
Result resolve(const QString& target, const QMap<QString, QStringList>& catalog)
{
    const QString folded = foldModelText(target);
    // An empty text is contained in every name and would match the whole catalog in the last
    // round.
    if (folded.isEmpty()) {
        return None {};
    }
    for (auto it = catalog.cbegin(); it != catalog.cend(); ++it) {
        for (const QString& model : it.value()) {
            if (foldModelText(it.key() + model) == folded
                || foldModelText(it.key() + shortModelName(model)) == folded) {
                return Resolved { { it.key(), model } };
            }
        }
    }
    QList<Resolution> exact;
    for (auto it = catalog.cbegin(); it != catalog.cend(); ++it) {
        for (const QString& model : it.value()) {
            if (foldModelText(model) == folded || foldModelText(shortModelName(model)) == folded) {
                exact.append({ it.key(), model });
            }
        }
    }
    if (exact.size() == 1) {
        return Resolved { exact.first() };
    }
    if (exact.size() > 1) {
        std::stable_sort(
            exact.begin(), exact.end(), [](const auto& a, const auto& b) { return a.provider < b.provider; });
        return Ambiguous { exact };
    }
    for (auto it = catalog.cbegin(); it != catalog.cend(); ++it) {
        if (foldModelText(it.key()) == folded) {
            // A provider named alone stands for its first model. With no models there is nothing
            // to pick, so the provider is reported instead.
            if (it.value().isEmpty()) {
                return UnconfiguredProvider { it.key() };
            }
            return Resolved { { it.key(), it.value().first() } };
        }
    }
    QList<Resolution> partial;
    for (auto it = catalog.cbegin(); it != catalog.cend(); ++it) {
        if (!it.value().isEmpty() && foldModelText(it.key()).contains(folded)) {
            partial.append({ it.key(), it.value().first() });
        }
        for (const QString& model : it.value()) {
            const Resolution pair { it.key(), model };
            // The pair may already be listed through the provider's name above; a second copy
            // would make a single hit look ambiguous.
            if (foldModelText(model).contains(folded) && !partial.contains(pair)) {
                partial.append(pair);
            }
        }
    }
    if (partial.isEmpty()) {
        return None {};
    }
    if (partial.size() == 1) {
        return Resolved { partial.first() };
    }
    std::stable_sort(partial.begin(), partial.end(), [](const auto& a, const auto& b) { return a.model < b.model; });
    return Ambiguous { partial };
}

} // namespace ProviderModelResolver

namespace PathAndURLExtractor {

std::optional<QString> firstPath(const QString& message)
{
    QString candidate;
    // The quoted form is tried first because it may hold spaces, whereas the bare form stops at
    // whitespace or a comma.
    if (auto quoted = Regexes::captures(u"\"([~/][^\"]+)\""_s, message); quoted && !quoted->value(0).isEmpty()) {
        candidate = quoted->value(0);
    } else if (auto bare = Regexes::captures(u"(~?/[^\\s,]+)"_s, message); bare && !bare->value(0).isEmpty()) {
        candidate = bare->value(0);
    } else {
        return std::nullopt;
    }
    candidate = trimChars(candidate, u".,;:!?"_s);
    if (candidate.isEmpty()) {
        return std::nullopt;
    }
    return expandTilde(candidate);
}

QStringList urls(const QString& message)
{
    if (!Regexes::matches(u"(https?://\\S+)"_s, message)) {
        return {};
    }
    QStringList out;
    QString piece;
    const auto flush = [&] {
        if (!piece.isEmpty()) {
            // The marks come off before the scheme test, so an address followed by a comma is kept
            // without it. A piece counts only when it then begins with the scheme.
            const QString trimmed = trimChars(piece, u".,;:!?"_s);
            if (trimmed.startsWith(u"http://"_s) || trimmed.startsWith(u"https://"_s)) {
                out.append(trimmed);
            }
            piece.clear();
        }
    };
    for (QChar c : message) {
        if (c == u' ' || c == u'\n') {
            flush();
        } else {
            piece.append(c);
        }
    }
    // The last piece has no separator after it and would be lost without this call.
    flush();
    return out;
}

} // namespace PathAndURLExtractor

} // namespace corvane::assistant
