#pragma once

#include "redaction/EntityMap.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringView>

#include <optional>
#include <utility>

namespace corvane {

/// The shorter forms under which a conversation names a person it named in full before: the given
/// name ("Rose"), the surname ("Whitaker", "García López", "van der Berg"), either behind a title
/// ("Frau Brandt", "Mme Dupont"), an initial with the surname ("R. Whitaker") or the given name with
/// the surname's initial ("Rose W."). Each form stands for the placeholder of the one person it
/// belongs to; a form two known people share (two Annas) belongs to neither, and a form that is
/// itself a known value is left to that value. Which words of a name are its forms the detector reads; this only
/// keeps who each form stands for.
///
/// Immutable once built, so safe to read from any thread.
class PersonNameForms
{
public:
    PersonNameForms() = default;

    /// The forms of every person of the scope's map. `stood` holds forms (normalized, with the form's mapping) that
    /// stood for their person in a text that left: such a form stays that person's when a second person who shares
    /// it is met later ("Brand" for Jonas Brand, then a mail from Lena Brand), so every request of the conversation
    /// gives the mention one placeholder.
    /// `sharedValues` holds values of the map (normalized) that stand for a form two people share, not for a person:
    /// such a form stays shared.
    static PersonNameForms of(
        const EntityMap& map, const QHash<QString, EntityMapping>& stood = {}, const QSet<QString>& sharedValues = {});
    /// The forms of the given people, each a name as written and the placeholder it stands behind.
    static PersonNameForms of(const QList<std::pair<QString, QString>>& people);

    /// A name as the forms look it up: the key of its bare form, and the key without a German genitive's "s" where
    /// it may be one. Read once for a name asked about several times.
    struct Reading
    {
        QString key;
        std::optional<QString> stemKey;
    };
    static Reading read(QStringView name);
    /// The placeholder of the known person that `name` (a person's name found in a text) is a
    /// shorter form of, titles in front and a possessive at its end allowed ("Whitaker's").
    std::optional<QString> ownerOf(QStringView name) const;
    std::optional<QString> ownerOf(const Reading& name) const;
    /// The form `ownerOf` read `name` as, with its owner's placeholder; nothing where it found none.
    const EntityMapping* formOf(QStringView name) const;
    const EntityMapping* formOf(const Reading& name) const;

    /// Every form, as written, with its owner's placeholder: for finding the forms in a text the
    /// detector did not flag them in.
    const QList<EntityMapping>& forms() const { return m_forms; }
    /// The placeholder of the full name that a value of the map (normalized) was met apart from: "Frank" and "Mr.
    /// Osei" in earlier turns, then "Frank Osei", which took Osei's placeholder; from then on "Frank" is that person.
    std::optional<QString> fullNameOf(const QString& normalizedValue) const;
    /// Whether the form (normalized) stands for its person only where the text gives it a person's part ("Peña" of
    /// "José Luis Peña Ortiz").
    bool onlyWhereAPersonStands(const QString& normalizedForm) const { return m_guarded.contains(normalizedForm); }

    /// The placeholders of the people who share the form `name` is read as ("Brand" of Tom Brand and Mia Brand),
    /// sorted; empty where no two people share it.
    QStringList sharersOf(QStringView name) const;
    /// `sharersOf` of a name already read (`reading` is `read(name)`).
    QStringList sharersOf(QStringView name, const Reading& reading) const;
    /// Every form two or more people share, as one of them writes it, its placeholder empty: the text decides
    /// whom each mention stands for.
    const QList<EntityMapping>& sharedForms() const { return m_sharedForms; }
    /// The one person a value of the map that is no person's (a place, "Florence", met before "Florence Martin") is
    /// a form of: where a text gives the value a person's part, it is that person.
    std::optional<QString> personBehindValue(const QString& normalizedValue) const;

private:
    /// The normalized form `name` is read as, when it is one.
    std::optional<QString> keyOf(const Reading& name) const;
    /// Whether no form of a name with a blank is shared, so that only one with a title before it is asked about.
    bool sharesNoFormOf(QStringView name) const;

    /// Normalized form to its owner's placeholder; empty for a form two people share.
    QHash<QString, QString> m_owners;
    QList<EntityMapping> m_forms;
    /// Values of the map that are forms of one full name of another placeholder, with that placeholder.
    QHash<QString, QString> m_fullNames;
    QSet<QString> m_guarded;
    /// Normalized form two people or more share to their placeholders.
    QHash<QString, QStringList> m_sharers;
    QList<EntityMapping> m_sharedForms;
    /// Whether a shared form holds a blank ("Anna Maria").
    bool m_sharedWithABlank = false;
    /// Values of the map of another kind than a person's that are one person's form, with that person.
    QHash<QString, QString> m_personBehind;
};

} // namespace corvane
