#include "redaction/PersonNameForms.h"

#include "detector/Lexicon.h"
#include "platform/WordDictionary.h"

#include <QSet>

#include <algorithm>

namespace corvane {

namespace person_name_forms_detail {

/// The titles, case-folded, read once from the list built into the program.
const QSet<QString>& titles()
{
    static const QSet<QString> read = [] {
        QSet<QString> found;
        for (const QString& line : detector::titlesBeforeNames()) {
            found.insert(line.toCaseFolded());
        }
        return found;
    }();
    return read;
}

/// A word a name is known by: a capital and at least one more letter ("Rose", "Jean-Luc", "O'Neil"),
/// not an initial ("R.") and not a particle ("van", "de").
bool isNameWord(QStringView word)
{
    if (word.endsWith(u'.')) {
        word.chop(1);
    }
    if (word.size() < 2 || !word.front().isUpper()) {
        return false;
    }
    qsizetype letters = 0;
    for (const QChar c : word) {
        letters += c.isLetter() ? 1 : 0;
    }
    return letters >= 2 && !word.contains(u'.');
}

/// A lower-case word inside a name: "van", "de la", "von".
bool isParticle(QStringView word)
{
    return !word.isEmpty() && word.front().isLower()
        && std::all_of(word.begin(), word.end(), [](QChar c) { return c.isLetter(); });
}

/// Whether the surname starts with the particles at `at`: the first of them, right after a name word
/// ("van der Berg" of "Jan van der Berg", never "der Berg").
bool startsSurname(const QStringList& words, qsizetype at)
{
    return at > 0 && isParticle(words[at]) && isNameWord(words[at - 1]);
}

QString joined(const QStringList& words, qsizetype from, qsizetype to)
{
    return words.mid(from, to - from + 1).join(u' ');
}

} // namespace person_name_forms_detail

bool PersonNameForms::isGenitiveOfAName(const QString& word)
{
    const QString whole = word.toLower();
    QString stem = whole;
    if (stem.endsWith(u"'s") || stem.endsWith(u"\u2019s")) {
        stem.chop(2);
    } else if (stem.size() > 3 && stem.endsWith(u's')) {
        stem.chop(1);
    } else {
        return false;
    }
    const detector::Lexicon& names = detector::lexicon();
    return (names.given.contains(QStringView(stem)) || names.family.contains(QStringView(stem)))
        && !names.given.contains(QStringView(whole)) && !names.family.contains(QStringView(whole));
}

bool PersonNameForms::isNameFormAlone(const QString& word)
{
    const QString lower = word.toLower();
    const detector::Lexicon& names = detector::lexicon();
    if (names.given.contains(QStringView(lower)) || names.family.contains(QStringView(lower))) {
        return true;
    }
    if (PersonNameForms::isTitleAlone(word)) {
        return false;
    }
    // The dictionaries spell a proper name with its capital ("Don", "Draper"), whatever else the word is.
    constexpr quint8 ordinary = englishWord | germanWord | frenchWord | spanishWord | germanNoun;
    const quint8 spellings = WordDictionary::shipped().spellings(lower);
    return (spellings & englishProperName) != 0 || (spellings & ordinary) == 0;
}

namespace person_name_forms_detail {

/// The shorter forms of one name (already bare): every run of its words that starts and ends with a
/// name word ("Rose", "Whitaker", "María José", "García López"), a surname with its particles ("van
/// der Berg"), the initial of the given name with a surname ("R. Whitaker") and the given name with
/// the initial of the next ("Rose W.").
QStringList shorterForms(const QString& bare)
{
    const QStringList words = bare.split(u' ', Qt::SkipEmptyParts);
    const qsizetype n = words.size();
    QStringList forms;
    if (n < 2) {
        return forms;
    }
    for (qsizetype i = 0; i < n; ++i) {
        for (qsizetype j = i; j < n; ++j) {
            if (i == 0 && j == n - 1) {
                continue;
            }
            const bool startsWell = isNameWord(words[i]) || (j == n - 1 && startsSurname(words, i));
            // After a given name, the last word is the surname, however ordinary a word it is too ("Don Draper").
            const bool surname = j == n - 1 && PersonNameForms::isNameFormAlone(words[0]);
            if (startsWell && isNameWord(words[j])
                && (i != j || surname || PersonNameForms::isNameFormAlone(words[i]))) {
                forms << joined(words, i, j);
            }
        }
    }
    if (isNameWord(words[0]) && isNameWord(words[n - 1])) {
        const QString initial = words[0].left(1) + u'.';
        for (qsizetype k = 1; k < n; ++k) {
            if (isNameWord(words[k]) || startsSurname(words, k)) {
                forms << initial + u' ' + joined(words, k, n - 1);
            }
        }
        if (isNameWord(words[1])) {
            forms << words[0] + u' ' + words[1].left(1) + u'.';
        }
    }
    return forms;
}

} // namespace person_name_forms_detail

bool PersonNameForms::isTitle(QStringView word)
{
    const bool stop = word.endsWith(u'.');
    if (stop) {
        word.chop(1);
    }
    // Alone, a single letter is an initial.
    if (word.isEmpty() || (word.size() == 1 && !stop)) {
        return false;
    }
    return person_name_forms_detail::titles().contains(word.toString().toCaseFolded());
}

bool PersonNameForms::isTitleAlone(QStringView word)
{
    if (!isTitle(word)) {
        return false;
    }
    if (word.endsWith(u'.')) {
        word.chop(1);
    }
    // "M.": a letter with its stop is an initial or a title, never a given name of its own.
    if (word.size() == 1) {
        return true;
    }
    const QString lower = word.toString().toLower();
    return (WordDictionary::shipped().spellings(lower) & englishProperName) == 0
        && !detector::lexicon().given.contains(QStringView(lower));
}

QString PersonNameForms::bareName(QStringView name, bool keepTwoWords)
{
    QStringList words = name.toString().split(u' ', Qt::SkipEmptyParts);
    if (words.isEmpty()) {
        return {};
    }
    QString& last = words.last();
    for (const QStringView possessive : { QStringView(u"'s"), QStringView(u"\u2019s") }) {
        if (last.size() > possessive.size() && last.endsWith(possessive, Qt::CaseInsensitive)) {
            last.chop(possessive.size());
            break;
        }
    }
    if (last.size() > 1 && (last.endsWith(u'\'') || last.endsWith(u'\u2019'))) {
        last.chop(1);
    }
    const qsizetype keep = keepTwoWords ? 2 : 1;
    while (words.size() > 1 && (words.size() > keep ? isTitle(words.front()) : isTitleAlone(words.front()))) {
        words.removeFirst();
    }
    return words.join(u' ');
}

PersonNameForms PersonNameForms::of(const EntityMap& map)
{
    QList<std::pair<QString, QString>> people;
    for (const EntityMapping& mapping : map.mappings()) {
        if (mapping.type == PIIEntityType::person) {
            people.append({ mapping.original, mapping.placeholder });
        }
    }
    PersonNameForms forms = of(people);
    // A form that is a value of the map on its own (an organisation "Whitaker", a person met first as
    // "Rose") keeps the placeholder that value has.
    const auto known = [&map](const QString& key) {
        return map.mappings().contains(key);
    };
    // A person named alone by a given name, then in full under the family name's placeholder, is that one person.
    for (auto it = forms.m_owners.cbegin(); it != forms.m_owners.cend(); ++it) {
        const auto value = map.mappings().constFind(it.key());
        if (value != map.mappings().cend() && value->type == PIIEntityType::person && value->placeholder != it.value()
            && !value->original.contains(u' ')
            && map.reverseMap().value(it.value()).startsWith(value->original + u' ', Qt::CaseInsensitive)) {
            forms.m_fullNames.insert(it.key(), it.value());
        }
    }
    forms.m_forms.removeIf([&](const EntityMapping& form) { return known(EntityMap::normalize(form.original)); });
    forms.m_owners.removeIf([&](const auto& it) { return known(it.key()); });
    return forms;
}

std::optional<QString> PersonNameForms::fullNameOf(const QString& normalizedValue) const
{
    const auto found = m_fullNames.constFind(normalizedValue);
    return found == m_fullNames.cend() ? std::nullopt : std::optional(*found);
}

PersonNameForms PersonNameForms::of(const QList<std::pair<QString, QString>>& people)
{
    PersonNameForms forms;
    // Each form once, written as the first person who has it writes it.
    const auto add = [&](const QString& form, const QString& key, const QString& placeholder) {
        const auto owner = forms.m_owners.constFind(key);
        if (owner == forms.m_owners.constEnd()) {
            forms.m_owners.insert(key, placeholder);
            EntityMapping mapping;
            mapping.original = form;
            mapping.placeholder = placeholder;
            mapping.type = PIIEntityType::person;
            forms.m_forms.append(mapping);
        } else if (*owner != placeholder) {
            forms.m_owners[key].clear();
        }
    };
    // A text names most people many times, each time as one more person to the forms: a name met again has the
    // forms it had, each already added, whose owner a second placeholder only clears.
    struct Met
    {
        QString placeholder;
        QStringList keys;
        bool repeated = false;
    };
    QHash<QString, Met> met;
    for (const auto& [name, placeholder] : people) {
        if (const auto again = met.find(name); again != met.end()) {
            if (!again->repeated && again->placeholder != placeholder) {
                for (const QString& key : std::as_const(again->keys)) {
                    forms.m_owners[key].clear();
                }
                again->repeated = true;
            }
            continue;
        }
        Met& first = met[name];
        first.placeholder = placeholder;
        const auto addForm = [&](const QString& form) {
            const QString key = EntityMap::normalize(form);
            if (!key.isEmpty()) {
                add(form, key, placeholder);
                first.keys.append(key);
            }
        };
        // "kwame osei": a name written all in lower case has the forms it has with its capitals.
        QString written = name;
        if (std::none_of(name.begin(), name.end(), [](QChar c) { return c.isUpper(); })) {
            for (qsizetype i = 0; i < written.size(); ++i) {
                if (written[i].isLetter() && (i == 0 || written[i - 1] == u' ')) {
                    written[i] = written[i].toUpper();
                }
            }
        }
        const QString bare = bareName(written, true);
        if (EntityMap::normalize(bare) != EntityMap::normalize(name)) {
            addForm(bare);
        }
        for (const QString& form : person_name_forms_detail::shorterForms(bare)) {
            addForm(form);
        }
    }
    forms.m_forms.removeIf(
        [&](const EntityMapping& form) { return forms.m_owners.value(EntityMap::normalize(form.original)).isEmpty(); });
    forms.m_owners.removeIf([](const auto& it) { return it.value().isEmpty(); });
    return forms;
}

std::optional<QString> PersonNameForms::ownerOf(QStringView name) const
{
    if (m_owners.isEmpty()) {
        return std::nullopt;
    }
    const QString bare = bareName(name);
    if (const auto owner = m_owners.constFind(EntityMap::normalize(bare)); owner != m_owners.constEnd()) {
        return *owner;
    }
    // A German genitive: "Hannelores", "Brandts".
    if (bare.size() > 3 && bare.endsWith(u's')) {
        if (const auto owner = m_owners.constFind(EntityMap::normalize(bare.chopped(1)));
            owner != m_owners.constEnd()) {
            return *owner;
        }
    }
    return std::nullopt;
}

} // namespace corvane
