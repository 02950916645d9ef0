#include "redaction/TextRanges.h"

#include <QTextBoundaryFinder>

#include <algorithm>

namespace corvane {

namespace detail {
bool splitsSurrogatePair(const QString& text, qsizetype at)
{
    return at > 0 && at < text.size() && text[at].isLowSurrogate() && text[at - 1].isHighSurrogate();
}

namespace {
// The word characters among ASCII units; no ASCII unit is a surrogate or a mark.
bool isAsciiWordUnit(char16_t u)
{
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u'_';
}
} // namespace

bool isWordCharacterAt(const QString& text, qsizetype at, bool before)
{
    // Most text is ASCII, which needs none of the character tables below.
    if (before ? at > 0 && text[at - 1].unicode() < 0x80 : at < text.size() && text[at].unicode() < 0x80) {
        return isAsciiWordUnit(text[before ? at - 1 : at].unicode());
    }
    if (before) {
        if (at <= 0) {
            return false;
        }
        if (at >= 2 && text[at - 1].isLowSurrogate() && text[at - 2].isHighSurrogate()) {
            const char32_t c = QChar::surrogateToUcs4(text[at - 2], text[at - 1]);
            return QChar::isLetterOrNumber(c) || QChar::category(c) == QChar::Mark_NonSpacing;
        }
        const QChar c = text[at - 1];
        return c.isLetterOrNumber() || c == u'_' || c.category() == QChar::Mark_NonSpacing;
    }
    if (at >= text.size()) {
        return false;
    }
    if (at + 1 < text.size() && text[at].isHighSurrogate() && text[at + 1].isLowSurrogate()) {
        const char32_t c = QChar::surrogateToUcs4(text[at], text[at + 1]);
        return QChar::isLetterOrNumber(c) || QChar::category(c) == QChar::Mark_NonSpacing;
    }
    const QChar c = text[at];
    return c.isLetterOrNumber() || c == u'_' || c.category() == QChar::Mark_NonSpacing;
}
} // namespace detail

bool isCharacterRange(const QString& text, qsizetype start, qsizetype end)
{
    return start >= 0 && start <= end && end <= text.size() && !detail::splitsSurrogatePair(text, start)
        && !detail::splitsSurrogatePair(text, end);
}

bool isInsideWord(const QString& text, qsizetype at)
{
    return detail::isWordCharacterAt(text, at, true) && detail::isWordCharacterAt(text, at, false);
}

namespace detail {

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool isAsciiCapital(QChar c)
{
    return c >= u'A' && c <= u'Z';
}

bool isAsciiLowerOrDigit(QChar c)
{
    return (c >= u'a' && c <= u'z') || isAsciiDigit(c);
}

/// Ends a file's name or path: blanks, and the quotes, brackets and emphasis prose puts around one.
bool endsPathToken(QChar c)
{
    // Asked of every character around every value found: a switch, where a search of the marks costs a call each.
    switch (c.unicode()) {
    case u'"':
    case u'\'':
    case u'`':
    case u'(':
    case u')':
    case u'<':
    case u'>':
    case u'[':
    case u']':
    case u'{':
    case u'}':
    case u'*':
    case u'|':
    case u',':
    case u';':
        return true;
    default:
        return c.isSpace();
    }
}

/// The length of a file's extension at the end of `token` (".md", ".docx"), or 0 when it has none.
qsizetype extensionLength(QStringView token)
{
    qsizetype dot = token.size() - 1;
    while (dot >= 0 && token[dot] != u'.') {
        --dot;
    }
    if (dot <= 0 || token.size() - dot - 1 < 1 || token.size() - dot - 1 > 5) {
        return 0;
    }
    const QStringView extension = token.mid(dot + 1);
    const bool plain = std::all_of(extension.begin(), extension.end(), isAsciiLowerOrDigit)
        && std::any_of(extension.begin(), extension.end(), [](QChar c) { return !isAsciiDigit(c); });
    return plain ? extension.size() + 1 : 0;
}

} // namespace detail

qsizetype placeholderWithoutGluedEnding(QStringView word, qsizetype keep)
{
    qsizetype core = word.size();
    while (core > keep && core > 0 && word[core - 1].unicode() >= u'a' && word[core - 1].unicode() <= u'z') {
        --core;
    }
    return core < word.size() && core > 0 && detail::isAsciiDigit(word[core - 1]) ? core : word.size();
}

bool isInPlaceholderShapedWord(const QString& text, qsizetype start, qsizetype end, bool partsToo)
{
    auto joined = [](QChar c) {
        return detail::isAsciiCapital(c) || detail::isAsciiDigit(c) || c == u'_';
    };
    auto wordUnit = [](QChar c) {
        return c.unicode() < 0x80 && (c.isLetterOrNumber() || c == u'_');
    };
    // The word holds the range, so one small letter or blank of the range's own says no at once: asked of every known
    // value met in a text, most of them written with small letters.
    if (start >= 0 && start <= end && end <= text.size()
        && !std::all_of(text.begin() + start, text.begin() + end, joined)) {
        return false;
    }
    qsizetype from = start;
    qsizetype to = end;
    while (from > 0 && wordUnit(text[from - 1])) {
        --from;
    }
    while (to < text.size() && wordUnit(text[to])) {
        ++to;
    }
    // "PERSON_3s": a German genitive or plural an answer glued to a placeholder is no part of it.
    to = from + placeholderWithoutGluedEnding(QStringView(text).mid(from, to - from), end - from);
    const QStringView word = QStringView(text).mid(from, to - from);
    // Capitals, digits and underscores only, read before the underscore is looked for: most words fail at once.
    if (word.size() < 3 || !detail::isAsciiCapital(word.front()) || word.back() == u'_'
        || !std::all_of(word.begin(), word.end(), joined) || std::find(word.begin(), word.end(), u'_') == word.end()) {
        return false;
    }
    if (from < start || to > end) {
        return partsToo;
    }
    // The whole word: a placeholder (capitals, then numbers after underscores) is never taken again,
    // while a value of the user's spelled like a variable (ACCT_20931) stays a value.
    const qsizetype underscore = word.indexOf(u'_');
    const QStringView numbers = word.mid(underscore);
    return std::all_of(word.begin(), word.begin() + underscore, detail::isAsciiCapital)
        && std::all_of(numbers.begin(), numbers.end(), [](QChar c) { return c == u'_' || detail::isAsciiDigit(c); })
        && !numbers.contains(u"__");
}

bool isPartOfFileName(const QString& text, qsizetype start, qsizetype end)
{
    // A range that blanks or quotes close on both sides is its own token, which is a path or a file's name only with
    // a separator or a full stop: asked of every name found, most of them plain words between blanks.
    if (start >= 0 && start <= end && end <= text.size() && (start == 0 || detail::endsPathToken(text[start - 1]))
        && (end == text.size() || detail::endsPathToken(text[end]))
        && std::none_of(
            text.begin() + start, text.begin() + end, [](QChar c) { return c == u'.' || c == u'/' || c == u'\\'; })) {
        return false;
    }
    qsizetype from = start;
    qsizetype to = end;
    while (from > 0 && !detail::endsPathToken(text[from - 1])) {
        --from;
    }
    while (to < text.size() && !detail::endsPathToken(text[to])) {
        ++to;
    }
    // A sentence's last mark is not the file's.
    while (to > end && (text[to - 1] == u'.' || text[to - 1] == u':' || text[to - 1] == u'!' || text[to - 1] == u'?')) {
        --to;
    }
    const QStringView token = QStringView(text).mid(from, to - from);
    // Asked of every name found, so the token's few characters are read once for all the marks asked of them.
    bool separated = false;
    for (qsizetype k = 0; k < token.size(); ++k) {
        const QChar c = token[k];
        if (c == u'@' || (c == u':' && k + 2 < token.size() && token[k + 1] == u'/' && token[k + 2] == u'/')) {
            return false;
        }
        separated = separated || c == u'/' || c == u'\\';
    }
    const qsizetype extension = detail::extensionLength(token);
    if (!separated && extension == 0) {
        return false;
    }
    // The part of the path the value lies in, without the file's extension.
    qsizetype partStart = start;
    qsizetype partEnd = end;
    auto separator = [](QChar c) {
        return c == u'/' || c == u'\\';
    };
    while (partStart > from && !separator(text[partStart - 1])) {
        --partStart;
    }
    while (partEnd < to && !separator(text[partEnd])) {
        ++partEnd;
    }
    if (partEnd == to && extension > 0) {
        partEnd = std::max(partStart, to - extension);
    }
    return start != partStart || end != partEnd;
}

namespace {

bool isPathSeparator(QChar c)
{
    return c == u'/' || c == u'\\';
}

/// A character an account name is spelled with: letters of any script, digits, and the dots,
/// hyphens and underscores of "ada.moss" or "a-moss".
bool isAccountCharacter(QChar c)
{
    return c.isLetterOrNumber() || c == u'.' || c == u'_' || c == u'-' || c.category() == QChar::Mark_NonSpacing;
}

/// Folders under the home root that belong to no one person, or that stand for any user in
/// instructions.
bool namesNoPerson(QStringView account)
{
    static const QStringList generic { QStringLiteral("root"), QStringLiteral("user"), QStringLiteral("users"),
        QStringLiteral("admin"), QStringLiteral("administrator"), QStringLiteral("guest"), QStringLiteral("shared"),
        QStringLiteral("public"), QStringLiteral("default"), QStringLiteral("default user"),
        QStringLiteral("all users"), QStringLiteral("username"), QStringLiteral("yourname"),
        QStringLiteral("your name"), QStringLiteral("me"), QStringLiteral("you"), QStringLiteral("name") };
    return std::any_of(generic.begin(), generic.end(),
        [account](const QString& word) { return account.compare(word, Qt::CaseInsensitive) == 0; });
}

/// Whether what stands in the path before its home root makes the path one from the top of a disk:
/// nothing ("/home/…"), a folder from the top ("/var/home/…", "/mnt/c/Users/…"), a file address,
/// or a Windows drive ("C:\Users\…", "\\?\C:\Users\…").
bool startsFromTheTop(QStringView before, QChar separator)
{
    if (before.isEmpty()) {
        return separator == u'/';
    }
    if (before.size() >= 2 && before.back() == u':' && before[before.size() - 2].isLetter()
        && (before.size() == 2 || !before[before.size() - 3].isLetterOrNumber())) {
        return true;
    }
    return separator == u'/' && (before.front() == u'/' || before.startsWith(u"file:", Qt::CaseInsensitive));
}

/// A home root ("home", "Users") and where it stands.
struct RootAt
{
    qsizetype at;
    QStringView root;
};

/// Where a home root stands, in any case, right after a path separator. Separators are rare in prose and found at
/// the speed of a plain search, where a search for a root in any case reads every character slowly; each is looked
/// for once, for both roots.
QList<RootAt> rootsAfterSeparators(const QString& text)
{
    QList<RootAt> found;
    for (const QChar separator : { QChar(u'/'), QChar(u'\\') }) {
        for (qsizetype k = text.indexOf(separator); k >= 0; k = text.indexOf(separator, k + 1)) {
            for (const QStringView root : { QStringView(u"home"), QStringView(u"Users") }) {
                if (QStringView(text).sliced(k + 1).startsWith(root, Qt::CaseInsensitive)) {
                    found.append({ k + 1, root });
                }
            }
        }
    }
    return found;
}

} // namespace

QList<std::pair<qsizetype, qsizetype>> accountsInHomeFolders(const QString& text)
{
    QList<std::pair<qsizetype, qsizetype>> found;
    for (const auto& [at, root] : rootsAfterSeparators(text)) {
        if (at == 0 || !isPathSeparator(text[at - 1])) {
            continue;
        }
        const QChar separator = text[at - 1];
        // "C:\\Users\\ada\\" as a string in code or JSON writes each backslash twice.
        const qsizetype rootStart = at >= 2 && separator == u'\\' && text[at - 2] == u'\\' ? at - 2 : at - 1;
        qsizetype tokenStart = rootStart;
        while (tokenStart > 0 && !detail::endsPathToken(text[tokenStart - 1])) {
            --tokenStart;
        }
        if (!startsFromTheTop(QStringView(text).mid(tokenStart, rootStart - tokenStart), separator)) {
            continue;
        }
        qsizetype start = at + root.size();
        while (start < text.size() && text[start] == separator && start - (at + root.size()) < 2) {
            ++start;
        }
        if (start == at + root.size()) {
            continue;
        }
        // Windows and macOS accounts may hold blanks ("Ada Lovelace"): taken with them only
        // where the path goes on after the name, else the name ends at the first blank.
        qsizetype end = start;
        qsizetype firstBlank = -1;
        while (end < text.size()) {
            if (isAccountCharacter(text[end])) {
                ++end;
            } else if (text[end] == u' ' && root == u"Users" && end > start && end + 1 < text.size()
                && isAccountCharacter(text[end + 1])) {
                firstBlank = firstBlank < 0 ? end : firstBlank;
                ++end;
            } else {
                break;
            }
        }
        if (firstBlank >= 0 && (end == text.size() || text[end] != separator)) {
            end = firstBlank;
        }
        // A sentence's last mark is not the name's.
        while (end > start && (text[end - 1] == u'.' || text[end - 1] == u'-')) {
            --end;
        }
        if (end == start
            || (end < text.size() && !isPathSeparator(text[end]) && !detail::endsPathToken(text[end])
                && !QStringView(u".:!?").contains(text[end]))) {
            continue;
        }
        if (!namesNoPerson(QStringView(text).mid(start, end - start))) {
            found.append({ start, end });
        }
    }
    std::sort(found.begin(), found.end());
    return found;
}

} // namespace corvane
