/*
 * Gives the values of one scope numbered placeholders, turns placeholders back into values, and
 * stores the tables as one JSON file per scope. A lowered, trimmed key finds a value in
 * m_mappings, while m_reverseMap leads from placeholder to original; adding or joining a value
 * writes both. Numbers come from a counter per kind and step over look-alike words in the source
 * or kept earlier as typed. Merging leaves the retired placeholder resolvable and records its
 * survivor. EntityMapFiles derives the folder from the scope id and goes through toJson and
 * fromJson, which takes a file whole or refuses it.
 */
#include "redaction/EntityMap.h"

#include "foundation/AtomicFile.h"
#include "foundation/DebugLog.h"
#include "foundation/PrivateFiles.h"
#include "foundation/SafePath.h"
#include "foundation/StrictJson.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTimeZone>

#include <algorithm>

namespace corvane {

namespace detail {
// Map files count time from the reference date of the program's other platform, so files stay readable there.
const QDateTime& entityMapReferenceDate()
{
    // Built once, on the first call, and shared afterwards. It is fixed in UTC so that stored
    // seconds mean the same moment in every time zone.
    static const QDateTime reference(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC);
    return reference;
}

// Larger files are not maps we wrote; refusing them keeps a damaged file from exhausting memory.
constexpr qint64 entityMapMaxFileSize = 64 * 1024 * 1024;

// Codes 1 to 6 come from reading a map's JSON, 10 and 12 from folder work in EntityMapFiles; they
// share one domain, so a new failure needs a number of its own.
AppError entityMapError(int code, QString message)
{
    return AppError(entityMapErrorDomain, code, std::move(message));
}
} // namespace detail

EntityMap::EntityMap(QString scopeId)
    : m_scopeId(std::move(scopeId))
{ }

// Case and outer blanks do not count, inner blanks do: " Anna BERG " and "anna berg" give one key,
// "anna  berg" with two blanks another. Keys in saved files have this form too, so a change here
// would leave stored values unfound.
QString EntityMap::normalize(QString text)
{
    // Every value is looked up by this key, several times for each time a text names it, and most values are ASCII,
    // whose capitals are lowered here without the case tables the general lowering reads for every character.
    const QChar* units = text.constData();
    qsizetype firstCapital = -1;
    for (qsizetype k = 0; k < text.size(); ++k) {
        const char16_t u = units[k].unicode();
        // One unit beyond ASCII sends the whole text to Qt's lowering. The loop has only read so
        // far, so the text arrives there unchanged.
        if (u >= 0x80) {
            return std::move(text).toLower().trimmed();
        }
        if (firstCapital < 0 && u >= u'A' && u <= u'Z') {
            firstCapital = k;
        }
    }
    if (firstCapital < 0) {
        return std::move(text).trimmed();
    }
    // data() detaches a buffer shared with the caller's string, so only this copy is altered. The
    // pointer is taken afresh because detaching may move the text away from where `units` points;
    // the index firstCapital stays good.
    char16_t* to = reinterpret_cast<char16_t*>(text.data());
    for (qsizetype k = firstCapital; k < text.size(); ++k) {
        if (to[k] >= u'A' && to[k] <= u'Z') {
            to[k] = char16_t(to[k] + 0x20);
        }
    }
    return std::move(text).trimmed();
}

// Answers whether normalize(text) would equal the key, without building a string when the text is
// ASCII. The key must be normalized already: a capital in it never matches an ASCII text.
bool EntityMap::normalizesTo(QStringView text, QStringView key)
{
    if (std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0x80; })) {
        return normalize(text.toString()) == key;
    }
    const QStringView trimmed = text.trimmed();
    // Lowering ASCII keeps the length, so differing sizes settle the answer. This also keeps
    // key[k] within range in the loop below.
    if (trimmed.size() != key.size()) {
        return false;
    }
    for (qsizetype k = 0; k < trimmed.size(); ++k) {
        const char16_t u = trimmed[k].unicode();
        if ((u >= u'A' && u <= u'Z' ? char16_t(u + 0x20) : u) != key[k].unicode()) {
            return false;
        }
    }
    return true;
}

QString EntityMap::getOrCreatePlaceholder(const QString& text, PIIEntityType type, const QDateTime& now)
{
    // With an empty source there are no words to step over, so only placeholders kept in m_typed
    // are avoided.
    return getOrCreatePlaceholder(text, type, QStringView(), now);
}

namespace {

bool isPlaceholderWordCharacter(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

} // namespace

PlaceholderWords::PlaceholderWords(QStringView source)
{
    // Every placeholder is a word of its own with an underscore and a number at its end: only the words around an
    // underscore are read, and the library's search finds those many characters at a time, as most texts hold none.
    for (qsizetype under = source.indexOf(u'_'); under >= 0;) {
        // The word is widened both ways from the underscore, so it is taken whole: "see ID_12."
        // yields "ID_12" and not "ID_1", and number 1 stays free.
        qsizetype start = under;
        while (start > 0 && isPlaceholderWordCharacter(source[start - 1])) {
            --start;
        }
        qsizetype end = under + 1;
        while (end < source.size() && isPlaceholderWordCharacter(source[end])) {
            ++end;
        }
        // end is at least under + 1, so end - 1 is a valid index even when the underscore stands
        // alone; that word ends in no digit and is dropped.
        if (source[end - 1].isDigit()) {
            m_words.insert(source.sliced(start, end - start).toString());
        }
        // The search resumes behind the word, so one with several underscores, such as "A_B_3", is
        // read once.
        under = end < source.size() ? source.indexOf(u'_', end) : -1;
    }
}

QString EntityMap::getOrCreatePlaceholder(
    const QString& text, PIIEntityType type, QStringView source, const QDateTime& now)
{
    // Reads the whole source on each call. For many values from one text, build PlaceholderWords
    // once and call the overload that takes it.
    return getOrCreatePlaceholder(text, type, PlaceholderWords(source), now);
}

QString EntityMap::getOrCreatePlaceholder(
    const QString& text, PIIEntityType type, const PlaceholderWords& sourceWords, const QDateTime& now)
{
    const QString key = normalize(text);
    auto existing = m_mappings.find(key);
    // A known value keeps its first placeholder, kind and date; the type, time and source words
    // passed now are ignored, and only the count grows.
    if (existing != m_mappings.end()) {
        existing->occurrences += 1;
        return existing->placeholder;
    }
    int number = m_counters.value(type, 0);
    QString placeholder;
    // Example: with the counter at 2 and number 3 of this kind standing in the source, 3 is
    // skipped and 4 is issued. The counter then holds 4, so 3 is not tried again later. The first
    // number of a kind is 1.
    do {
        ++number;
        placeholder = placeholderPrefix(type) + u'_' + QString::number(number);
    } while (sourceWords.contains(placeholder) || m_typed.contains(placeholder));
    m_counters.insert(type, number);
    m_mappings.insert(key, EntityMapping { text, placeholder, type, now, 1 });
    m_reverseMap.insert(placeholder, text);
    return placeholder;
}

// Gives a second text an already issued placeholder, as for another form of the same name. Nothing
// happens if the placeholder has no mapping or the text already has one. The reverse entry is
// replaced, so resolve() answers with the text joined last.
void EntityMap::joinPlaceholder(const QString& text, const QString& placeholder, const QDateTime& now)
{
    // m_mappings is keyed by text, so finding a placeholder means walking its entries.
    const auto issued = std::find_if(m_mappings.cbegin(), m_mappings.cend(),
        [&placeholder](const EntityMapping& mapping) { return mapping.placeholder == placeholder; });
    if (issued == m_mappings.cend() || m_mappings.contains(normalize(text))) {
        return;
    }
    // Copied before the insert below, which may rearrange the table and leave `issued` dangling.
    const PIIEntityType type = issued->type;
    m_mappings.insert(normalize(text), EntityMapping { text, placeholder, type, now, 1 });
    m_reverseMap.insert(placeholder, text);
}

void EntityMap::mergePlaceholder(const QString& retired, const QString& survivor)
{
    // Following the survivor first prevents a circle: after A was merged into B, merging B into A
    // finds B as the survivor of A, equal to the retired one, and stops.
    const QString into = survivorOf(survivor);
    if (retired == into || !m_reverseMap.contains(retired) || !m_reverseMap.contains(into)) {
        return;
    }
    // Several texts may share the retired placeholder through joinPlaceholder, so the walk goes on
    // after the first match. The reverse entry of the retired one stays, and texts written earlier
    // can still be resolved.
    for (EntityMapping& mapping : m_mappings) {
        if (mapping.placeholder == retired) {
            mapping.placeholder = into;
        }
    }
    // Kept flat, so a placeholder retired twice over still names its survivor in one look.
    for (QString& later : m_merged) {
        // Example: A went to B, and now B goes to C. The entry of A is turned to C here, before B
        // gets its own entry.
        if (later == retired) {
            later = into;
        }
    }
    m_merged.insert(retired, into);
}

QString EntityMap::survivorOf(const QString& placeholder) const
{
    // A placeholder that was never retired is its own survivor, and so is one this map does not
    // know.
    return m_merged.value(placeholder, placeholder);
}

// Remembers placeholder-like words the user wrote, so later calls do not issue them for a value,
// even when their own source no longer holds the word. Run it before placeholders are issued for
// that text: a word already in m_reverseMap counts as issued and is passed over.
void EntityMap::keepTypedPlaceholders(const PlaceholderWords& sourceWords)
{
    for (const QString& word : sourceWords.words()) {
        if (m_reverseMap.contains(word) || m_typed.contains(word)) {
            continue;
        }
        // Only the shapes a value could be given: "ACCT_20931" is a code of the user's, never a number of ours.
        const qsizetype under = word.lastIndexOf(u'_');
        // The last underscore parts kind from number, as a prefix may hold underscores itself.
        // PlaceholderWords admits only words with an underscore, so `under` is never -1 here.
        const QStringView stem = QStringView(word).left(under);
        const bool ours = std::any_of(allPIIEntityTypes().cbegin(), allPIIEntityTypes().cend(),
            [stem](PIIEntityType type) { return placeholderPrefix(type) == stem; });
        // QString::number writes no leading zero, so a word ending in "_01" can never collide with
        // an issued placeholder and need not be kept.
        if (ours && !word.sliced(under + 1).startsWith(u'0')) {
            m_typed.insert(word);
        }
    }
}

// The match is exact, case included. An empty optional means an unknown placeholder, which differs
// from a known one whose text is empty.
std::optional<QString> EntityMap::resolve(const QString& placeholder) const
{
    auto it = m_reverseMap.constFind(placeholder);
    if (it == m_reverseMap.constEnd()) {
        return std::nullopt;
    }
    return *it;
}

EntityMap EntityMap::unsharedCopy() const
{
    // Copying Qt containers only shares their data until one side writes. Detaching gives the copy
    // tables of its own at once; a container member added to the class needs its line here too.
    EntityMap copy(*this);
    copy.m_mappings.detach();
    copy.m_reverseMap.detach();
    copy.m_counters.detach();
    copy.m_typed.detach();
    copy.m_merged.detach();
    return copy;
}

// The scope id stays, but numbering starts again at 1: a placeholder written into a text before
// the reset may afterwards be issued for another value.
void EntityMap::reset()
{
    m_mappings.clear();
    m_reverseMap.clear();
    m_counters.clear();
    m_typed.clear();
    m_merged.clear();
}

QByteArray EntityMap::toJson() const
{
    Json mappings = Json::object();
    for (auto it = m_mappings.constBegin(); it != m_mappings.constEnd(); ++it) {
        const EntityMapping& m = it.value();
        // Whole and fractional seconds since the reference date: 1500 milliseconds after it become
        // 1.5, and earlier moments become negative.
        const double seconds = double(detail::entityMapReferenceDate().msecsTo(m.firstSeen)) / 1000.0;
        mappings[toStd(it.key())] = Json {
            { "original", toStd(m.original) },
            { "placeholder", toStd(m.placeholder) },
            { "type", toStd(rawValue(m.type)) },
            { "firstSeen", seconds },
            { "occurrences", m.occurrences },
        };
    }
    Json reverse = Json::object();
    for (auto it = m_reverseMap.constBegin(); it != m_reverseMap.constEnd(); ++it) {
        reverse[toStd(it.key())] = toStd(it.value());
    }
    // A flat list of kind, number, kind, number, in the order of allPIIEntityTypes(). Kinds
    // without a counter are left out and read back as 0.
    Json counters = Json::array();
    for (PIIEntityType type : allPIIEntityTypes()) {
        if (m_counters.contains(type)) {
            counters.push_back(toStd(rawValue(type)));
            counters.push_back(m_counters.value(type));
        }
    }
    Json root {
        { "duzevAriziId", toStd(m_scopeId) },
        { "mappings", mappings },
        { "reverseMap", reverse },
        { "counters", counters },
    };
    // Written only when there is something to keep; fromJson treats the missing key as an empty
    // set.
    if (!m_typed.isEmpty()) {
        QStringList typed(m_typed.cbegin(), m_typed.cend());
        // A set has no fixed order, so sorting makes equal sets give the same list.
        typed.sort();
        Json words = Json::array();
        for (const QString& word : std::as_const(typed)) {
            words.push_back(toStd(word));
        }
        root["typedPlaceholders"] = words;
    }
    if (!m_merged.isEmpty()) {
        Json merged = Json::object();
        for (auto it = m_merged.constBegin(); it != m_merged.constEnd(); ++it) {
            merged[toStd(it.key())] = toStd(it.value());
        }
        root["mergedPlaceholders"] = merged;
    }
    return writeJson(root);
}

Result<EntityMap> EntityMap::fromJson(const QByteArray& json)
{
    auto parsed = parseJson(json);
    if (!parsed) {
        return parsed.error();
    }
    const Json& root = parsed.value();
    auto scopeId = requiredString(root, QStringLiteral("duzevAriziId"));
    auto mappings = requiredObject(root, QStringLiteral("mappings"));
    auto reverse = requiredObject(root, QStringLiteral("reverseMap"));
    auto counters = requiredArray(root, QStringLiteral("counters"));
    // The four results are looked at in this order and the first error is returned; past this
    // loop, value() may be called on each of them.
    for (const AppError* error : { scopeId ? nullptr : &scopeId.error(), mappings ? nullptr : &mappings.error(),
             reverse ? nullptr : &reverse.error(), counters ? nullptr : &counters.error() }) {
        if (error) {
            return *error;
        }
    }
    // An unknown kind refuses the whole file, in mappings and counters alike, instead of dropping
    // the entry.
    auto kindOf = [](const QString& raw) -> Result<PIIEntityType> {
        if (auto type = piiEntityTypeFromRaw(raw)) {
            return *type;
        }
        return detail::entityMapError(1, QStringLiteral("unknown kind of personal data"));
    };

    EntityMap map(scopeId.value());
    for (auto it = mappings.value().begin(); it != mappings.value().end(); ++it) {
        const Json& m = it.value();
        auto original = requiredString(m, QStringLiteral("original"));
        auto placeholder = requiredString(m, QStringLiteral("placeholder"));
        auto type = requiredString(m, QStringLiteral("type"));
        auto firstSeen = requiredDouble(m, QStringLiteral("firstSeen"));
        auto occurrences = requiredInteger(m, QStringLiteral("occurrences"));
        if (!original || !placeholder || !type || !firstSeen || !occurrences) {
            return detail::entityMapError(2, QStringLiteral("a mapping lacks a field or has one of the wrong type"));
        }
        auto kind = kindOf(type.value());
        if (!kind) {
            return kind.error();
        }
        const QDateTime seen = detail::entityMapReferenceDate().addMSecs(qint64(firstSeen.value() * 1000.0));
        // The key is taken as written, not normalized again, so lookups rely on the file holding
        // keys that normalize() made.
        map.m_mappings.insert(fromStd(it.key()),
            EntityMapping { original.value(), placeholder.value(), kind.value(), seen, int(occurrences.value()) });
    }
    for (auto it = reverse.value().begin(); it != reverse.value().end(); ++it) {
        if (!it.value().is_string()) {
            return detail::entityMapError(3, QStringLiteral("a reverse entry is not a text"));
        }
        map.m_reverseMap.insert(fromStd(it.key()), fromStd(it.value().get<std::string>()));
    }
    const Json& pairs = counters.value();
    // The even length is what keeps pairs[i + 1] in range in the loop below.
    if (pairs.size() % 2 != 0) {
        return detail::entityMapError(4, QStringLiteral("counters must alternate kind and number"));
    }
    for (std::size_t i = 0; i < pairs.size(); i += 2) {
        if (!pairs[i].is_string() || !pairs[i + 1].is_number_integer()) {
            return detail::entityMapError(4, QStringLiteral("counters must alternate kind and number"));
        }
        auto kind = kindOf(fromStd(pairs[i].get<std::string>()));
        if (!kind) {
            return kind.error();
        }
        map.m_counters.insert(kind.value(), pairs[i + 1].get<int>());
    }
    // Files written before typed placeholders were kept have none.
    if (const auto typed = root.find("typedPlaceholders"); typed != root.end()) {
        if (!typed->is_array()) {
            return detail::entityMapError(5, QStringLiteral("typed placeholders must be a list of texts"));
        }
        for (const Json& word : *typed) {
            if (!word.is_string()) {
                return detail::entityMapError(5, QStringLiteral("typed placeholders must be a list of texts"));
            }
            map.m_typed.insert(fromStd(word.get<std::string>()));
        }
    }
    // Nor do files written before forms of one person met apart were joined.
    if (const auto merged = root.find("mergedPlaceholders"); merged != root.end()) {
        const auto fault = [] {
            return detail::entityMapError(6, QStringLiteral("merged placeholders must name issued placeholders"));
        };
        if (!merged->is_object()) {
            return fault();
        }
        for (auto it = merged->begin(); it != merged->end(); ++it) {
            const QString retired = fromStd(it.key());
            if (!it.value().is_string()) {
                return fault();
            }
            const QString survivor = fromStd(it.value().get<std::string>());
            // Needs m_reverseMap filled already, so the reverse entries must be read before this
            // block. It asks of the file what mergePlaceholder asks of its arguments.
            if (retired == survivor || !map.m_reverseMap.contains(retired) || !map.m_reverseMap.contains(survivor)) {
                return fault();
            }
            map.m_merged.insert(retired, survivor);
        }
        // Written flat: a survivor that is retired itself is a file we did not write.
        for (const QString& survivor : std::as_const(map.m_merged)) {
            if (map.m_merged.contains(survivor)) {
                return fault();
            }
        }
    }
    return map;
}

EntityMapFiles::EntityMapFiles(QString root)
    : m_root(std::move(root))
{ }

QString EntityMapFiles::defaultRoot()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QStringLiteral("/Corvane/DuzevArizis");
}

QString EntityMapFiles::folderName(const QString& scopeId)
{
    // Plain ids become the folder name as they stand: 1 to 128 ASCII letters, digits, "-", "_" or
    // blanks, with no blank at either end. An empty id is not plain and becomes "%".
    bool plain = !scopeId.isEmpty() && !scopeId.startsWith(u' ') && !scopeId.endsWith(u' ');
    for (QChar c : scopeId) {
        const bool ascii = c.unicode() < 0x80;
        if (!ascii || !(c.isLetterOrNumber() || c == u'-' || c == u'_' || c == u' ')) {
            plain = false;
            break;
        }
    }
    if (plain && scopeId.size() <= 128) {
        return scopeId;
    }
    // Anything else is escaped: "%" marks the escaped form, so it can never equal a plain id, and
    // neither "/" nor a leading "." survives. Long ids end in a digest to stay within name limits.
    QString escaped = QStringLiteral("%") + QString::fromLatin1(scopeId.toUtf8().toPercentEncoding(" -_", "."));
    if (escaped.size() > 160) {
        // The digest covers the whole id, so long ids with the same beginning still get different
        // folders. The result has 96 + 1 + 64 = 161 characters, one more than the longest name
        // without a digest, so the two forms cannot meet.
        escaped = escaped.left(96) + u'~'
            + QString::fromLatin1(QCryptographicHash::hash(scopeId.toUtf8(), QCryptographicHash::Sha256).toHex());
    }
    return escaped;
}

QString EntityMapFiles::filePath(const QString& scopeId) const
{
    return m_root + u'/' + folderName(scopeId) + QStringLiteral("/entity_map.json");
}

Result<void> EntityMapFiles::save(const EntityMap& map) const
{
    auto folder = childPath(m_root, folderName(map.scopeId()));
    if (!folder) {
        return folder.error();
    }
    const auto privateFolder = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    if (!makePrivateFolder(folder.value())) {
        return detail::entityMapError(10, QStringLiteral("cannot create the entity map folder"));
    }
    // Set on every save, so a root or folder that already existed with wider permissions is
    // narrowed to its owner before the map is written. The execute bit is what lets the owner
    // enter a folder.
    QFile::setPermissions(m_root, privateFolder);
    QFile::setPermissions(folder.value(), privateFolder);
    return writeFileAtomically(
        folder.value() + QStringLiteral("/entity_map.json"), map.toJson(), privateFilePermissions);
}

// Always returns a usable map: on any failure an empty one for this scope, with the reason
// printed. The result alone does not tell a damaged file from a new scope.
EntityMap EntityMapFiles::load(const QString& scopeId) const
{
    auto fail = [&scopeId](const QString& why) {
        print(QStringLiteral("⚠️ Failed to load entity map for brain ") + scopeId + QStringLiteral(": ") + why);
        return EntityMap(scopeId);
    };
    auto folder = childPath(m_root, folderName(scopeId));
    if (!folder) {
        return fail(folder.error().message());
    }
    auto data = readFile(folder.value() + QStringLiteral("/entity_map.json"), detail::entityMapMaxFileSize);
    if (!data) {
        // No file yet is the normal state of a new scope, so it gives an empty map without a
        // message.
        if (data.error().domain() == fileErrorDomain && data.error().code() == int(FileError::NotFound)) {
            return EntityMap(scopeId);
        }
        return fail(data.error().message());
    }
    auto map = EntityMap::fromJson(data.value());
    if (!map) {
        return fail(map.error().message());
    }
    return std::move(map.value());
}

// Deletes the scope's folder with all it holds, not just the map file. A folder that does not
// exist counts as success, so removing twice is no error.
Result<void> EntityMapFiles::remove(const QString& scopeId) const
{
    auto folder = childPath(m_root, folderName(scopeId));
    if (!folder) {
        return folder.error();
    }
    if (!QFileInfo::exists(folder.value())) {
        return {};
    }
    if (!QDir(folder.value()).removeRecursively()) {
        return detail::entityMapError(12, QStringLiteral("cannot remove the entity map"));
    }
    return {};
}

} // namespace corvane
