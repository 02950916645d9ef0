#include "redaction/PersonNameForms.h"

#include "detector/NameFormReadings.h"

#include <algorithm>

namespace corvane {

PersonNameForms PersonNameForms::of(
    const EntityMap& map, const QHash<QString, EntityMapping>& stood, const QSet<QString>& sharedValues)
{
    QList<std::pair<QString, QString>> people;
    for (auto mapping = map.mappings().cbegin(); mapping != map.mappings().cend(); ++mapping) {
        if (mapping->type == PIIEntityType::person && !sharedValues.contains(mapping.key())) {
            people.append({ mapping->original, mapping->placeholder });
        }
    }
    PersonNameForms forms = of(people);
    // A form that is a value of the map on its own (an organisation "Whitaker", a person met first as
    // "Rose") keeps the placeholder that value has.
    const auto known = [&map, &sharedValues](const QString& key) {
        return map.mappings().contains(key) && !sharedValues.contains(key);
    };
    // "The office in Florence", then "Florence Martin": the place keeps its placeholder, and the person stands behind
    // it where a text gives the word a person's part.
    for (auto it = forms.m_owners.cbegin(); it != forms.m_owners.cend(); ++it) {
        const auto value = map.mappings().constFind(it.key());
        if (value != map.mappings().cend()
            && (value->type == PIIEntityType::place || value->type == PIIEntityType::organization)) {
            forms.m_personBehind.insert(it.key(), it.value());
        }
    }
    // A person named alone by a given name, then in full under the family name's placeholder, is that one person.
    for (auto it = forms.m_owners.cbegin(); it != forms.m_owners.cend(); ++it) {
        const auto value = map.mappings().constFind(it.key());
        if (value != map.mappings().cend() && value->type == PIIEntityType::person && value->placeholder != it.value()
            && !value->original.contains(u' ')
            && map.reverseMap().value(it.value()).startsWith(value->original + u' ', Qt::CaseInsensitive)) {
            forms.m_fullNames.insert(it.key(), it.value());
        }
    }
    // A form that stood for its person in a text sent keeps them, though another person met since shares it.
    for (auto it = stood.cbegin(); it != stood.cend(); ++it) {
        const QString owner = map.survivorOf(it->placeholder);
        if (known(it.key()) || !map.reverseMap().contains(owner) || forms.m_owners.value(it.key()) == owner) {
            continue;
        }
        forms.m_forms.removeIf(
            [&](const EntityMapping& form) { return EntityMap::normalizesTo(form.original, it.key()); });
        EntityMapping form = *it;
        form.placeholder = owner;
        forms.m_forms.append(form);
        forms.m_owners.insert(it.key(), owner);
    }
    forms.m_forms.removeIf([&](const EntityMapping& form) { return known(EntityMap::normalize(form.original)); });
    forms.m_owners.removeIf([&](const auto& it) { return known(it.key()); });
    // A form that stood for one of them, or that is a value of its own, is no longer shared.
    forms.m_sharers.removeIf([&](const auto& it) { return known(it.key()) || forms.m_owners.contains(it.key()); });
    forms.m_sharedForms.removeIf(
        [&](const EntityMapping& form) { return !forms.m_sharers.contains(EntityMap::normalize(form.original)); });
    forms.m_sharedWithABlank = std::any_of(
        forms.m_sharers.keyBegin(), forms.m_sharers.keyEnd(), [](const QString& key) { return key.contains(u' '); });
    return forms;
}

bool PersonNameForms::sharesNoFormOf(QStringView name) const
{
    if (m_sharers.isEmpty()) {
        return true;
    }
    // Most names asked about are full names, and the forms people share one word: only a title before one is read.
    const qsizetype blank = name.indexOf(u' ');
    return !m_sharedWithABlank && blank > 0 && !detector::NameFormReadings::isTitle(name.left(blank));
}

QStringList PersonNameForms::sharersOf(QStringView name) const
{
    return sharesNoFormOf(name) ? QStringList() : sharersOf(name, read(name));
}

QStringList PersonNameForms::sharersOf(QStringView name, const Reading& reading) const
{
    if (sharesNoFormOf(name)) {
        return {};
    }
    if (const auto found = m_sharers.constFind(reading.key); found != m_sharers.cend()) {
        return *found;
    }
    return reading.stemKey ? m_sharers.value(*reading.stemKey) : QStringList();
}

std::optional<QString> PersonNameForms::personBehindValue(const QString& normalizedValue) const
{
    const auto found = m_personBehind.constFind(normalizedValue);
    return found == m_personBehind.cend() ? std::nullopt : std::optional(*found);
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
    QHash<QString, QString> ownerBeforeARepeat;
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
            // Who shares it is kept only where someone does: most forms are one person's.
            QStringList& sharers = forms.m_sharers[key];
            if (sharers.isEmpty()) {
                // A name met twice in one text under two placeholders left the form no owner: its first is kept
                // aside.
                const QString first = owner->isEmpty() ? ownerBeforeARepeat.value(key) : *owner;
                if (!first.isEmpty()) {
                    sharers.append(first);
                }
                forms.m_sharedForms.append({ form, QString(), PIIEntityType::person, {}, 1 });
            }
            if (!sharers.contains(placeholder)) {
                sharers.append(placeholder);
            }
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
                    if (QString& owner = forms.m_owners[key]; !owner.isEmpty()) {
                        ownerBeforeARepeat.insert(key, owner);
                    }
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
        const QStringList shorter = detector::NameFormReadings::shorterFormsOf(name);
        // The first is the name without its titles, a form of its own only where it differs from the name.
        if (EntityMap::normalize(shorter.front()) != EntityMap::normalize(name)) {
            addForm(shorter.front());
        }
        for (qsizetype k = 1; k < shorter.size(); ++k) {
            addForm(shorter[k]);
        }
        for (const QString& form : detector::NameFormReadings::formsWhereAPersonStandsOf(name)) {
            addForm(form);
            forms.m_guarded.insert(EntityMap::normalize(form));
        }
    }
    forms.m_forms.removeIf(
        [&](const EntityMapping& form) { return forms.m_owners.value(EntityMap::normalize(form.original)).isEmpty(); });
    forms.m_owners.removeIf([](const auto& it) { return it.value().isEmpty(); });
    forms.m_guarded.removeIf([&](const QString& key) { return !forms.m_owners.contains(key); });
    forms.m_sharers.removeIf([](const auto& it) { return it.value().size() < 2; });
    for (QStringList& sharers : forms.m_sharers) {
        sharers.sort();
    }
    forms.m_sharedWithABlank = std::any_of(
        forms.m_sharers.keyBegin(), forms.m_sharers.keyEnd(), [](const QString& key) { return key.contains(u' '); });
    forms.m_sharedForms.removeIf(
        [&](const EntityMapping& form) { return !forms.m_sharers.contains(EntityMap::normalize(form.original)); });
    return forms;
}

PersonNameForms::Reading PersonNameForms::read(QStringView name)
{
    Reading reading;
    QString bare = detector::NameFormReadings::bareName(name);
    // A German genitive: "Hannelores", "Brandts".
    if (const std::optional<QString> stem = detector::NameFormReadings::genitiveStem(bare)) {
        reading.stemKey = EntityMap::normalize(*stem);
    }
    reading.key = EntityMap::normalize(std::move(bare));
    return reading;
}

std::optional<QString> PersonNameForms::keyOf(const Reading& name) const
{
    if (m_owners.contains(name.key)) {
        return name.key;
    }
    if (name.stemKey && m_owners.contains(*name.stemKey)) {
        return name.stemKey;
    }
    return std::nullopt;
}

std::optional<QString> PersonNameForms::ownerOf(QStringView name) const
{
    return m_owners.isEmpty() ? std::nullopt : ownerOf(read(name));
}

std::optional<QString> PersonNameForms::ownerOf(const Reading& name) const
{
    const std::optional<QString> key = keyOf(name);
    return key ? std::optional(m_owners.value(*key)) : std::nullopt;
}

const EntityMapping* PersonNameForms::formOf(QStringView name) const
{
    return m_owners.isEmpty() ? nullptr : formOf(read(name));
}

const EntityMapping* PersonNameForms::formOf(const Reading& name) const
{
    const std::optional<QString> key = keyOf(name);
    if (!key) {
        return nullptr;
    }
    const auto form = std::find_if(m_forms.cbegin(), m_forms.cend(),
        [&](const EntityMapping& mapping) { return EntityMap::normalizesTo(mapping.original, *key); });
    return form == m_forms.cend() ? nullptr : &*form;
}

} // namespace corvane
