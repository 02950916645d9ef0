#pragma once

#include "detector/Finding.h"
#include "detector/Profile.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>
#include <vector>

namespace corvane::detector {

/// Finds the given names that are also common words ("Hope", "Grace", "Dolores", "Rose") where the sentence
/// gives them a person's part: the subject of what a person does ("Hope sent the draft"), the one asked or
/// told ("Ask Grace whether…", "dile a Dolores"), or one of two people joined ("Dolores y Marta") or listed with
/// a comma before another ("Rose, Hope and Bill"). A listed given name with a German genitive before a word
/// ("Hannelores draft") and a family name after a group's word ("Team Hoffmann") are people too. Elsewhere
/// ("Hope this helps", "a grace period", "los dolores de cabeza") the word stays the word. The words it reads
/// and the names it looks for are lists shipped with the program, read once.
///
/// Immutable once built, so safe to read from any thread.
class PersonRoleCues
{
public:
    /// The cues read from the lists built into the program.
    static const PersonRoleCues& shipped();

    /// Adds to `out` each such name the text gives a person's part, where no name the tagger keeps covers it yet.
    void addGivenNamesInRoles(const QString& text, QList<NameToken>& out) const;

    /// Whether `word`, after a sentence's first word that may be a name, makes that word the word ("Will
    /// you…", "Hope this helps").
    bool makesOpeningAWord(QStringView word) const;
    /// Whether `word` opens a sentence before a name without being part of it ("Según", "Laut", "Selon").
    bool isOpenerBeforeAName(QStringView word) const;
    /// Whether the word after `end` is a verb of several in the sentence's language ("are", "sind", "sont", "son"),
    /// which makes a word in "s" before it a plural rather than a possessive.
    bool isPluralVerbAfter(const QString& text, qsizetype end) const;
    /// Whether `word` joins two people's names ("and", "und", "y").
    bool isJoiner(QStringView word) const;
    /// Whether the words around `[start, end)`, a given name that is also a common word, make it the word: a
    /// determiner before it ("the Bill", "der Region") or a link to a capitalised word after it ("Bill of
    /// Materials").
    bool makesTheWord(const QString& text, qsizetype start, qsizetype end) const;

    /// Whether the words after a name no dictionary or list has, ending at `end`, give it a person's part where a
    /// program's or a product's name would not stand: what only people do, in any form ("Osei agrees", "Calloway
    /// want it"), a helper verb before a person's verb, "to" and a verb as action items write it ("Whitfield to
    /// update"), or its bearer naming themselves ("Ibanez here again"); with `listed`, a name the lists give someone,
    /// whatever a person does ("Kowalczyk sent the draft").
    bool givesAFamilyNameAPersonsPart(const QString& text, qsizetype end, bool listed) const;
    /// Whether what follows `end` is a helper verb, of one or of several, and what someone has done: a French or
    /// Spanish participle ("a signé", "han firmado"), or a German clause ending in it ("hat den Vertrag
    /// unterschrieben").
    bool hasDoneSomethingAfter(const QString& text, qsizetype end) const;
    /// Whether `[start, end)` is joined to the writer ("Brand and I", "moi et Rivière").
    bool isJoinedToTheWriter(const QString& text, qsizetype start, qsizetype end) const;
    /// Whether the words around `[start, end)`, a word that may be a name, give it a person's part: asked, told or
    /// greeted before it ("tell iris", "dile a Rosa", "hi iris"), a person's verb after it ("iris wants", "Rose hat
    /// gesagt"), asked after it where German puts that verb ("brand fragen"), owning what follows by a possessive
    /// whose apostrophe a chat left out ("grace s budget"), signing a message after its sign-off ("thx, iris"), its
    /// bearer naming themselves as a clause of its own ("hi tom, brand here."), or asked of in a question ("does
    /// sommer agree"). Each word is read in the language of its sentence.
    bool givesAPersonsPart(const QString& text, qsizetype start, qsizetype end) const
    {
        return isAskedBefore(text, start) || isPersonsVerbAfter(text, end) || isAskedAfter(text, end)
            || isGreetedOrSigned(text, start, end) || ownsWithALoneS(text, end) || isNamingThemselves(text, start, end)
            || isAskedOfInAQuestion(text, start, end) || isJoinedToTheWriter(text, start, end)
            || isMetWith(text, start);
    }
    /// Whether `[start, end)` follows "to" (or the French and Spanish "à", "a") and ends a question ("can you reply in
    /// French to Brand?"): whom the writer wants something sent to, where a form of someone already met stands.
    bool endsAQuestionAfterTo(const QString& text, qsizetype start, qsizetype end) const;

    /// Whether what follows `end`, the end of a clause's first word, is a helper verb and what only someone does
    /// ("Florence will send the deck", "Florence wird die Folien schicken"): a town or a county hosts and grows, it
    /// sends and signs nothing.
    bool promisesWhatOnlySomeoneDoes(const QString& text, qsizetype end) const;

    /// Whether `[start, end)`, a capitalised word, stands in a list of given names that are words too, where the
    /// sentence says the list names a kind of thing ("Faith, Hope and Charity are the three virtues", "Rose et
    /// Violette sont des fleurs", "flowers such as Rose and Lily") or a title capitalises its conjunction ("Faith, Hope
    /// And Charity"): the words, not people; "Rose et Violette arrivent demain" lists two people.
    bool listsTheWordsOfAKind(const QString& text, qsizetype start, qsizetype end) const;

    /// Adds to `out` a single word that the same sentence names in full after it ("Paz es Alba Paz", "and Brand is
    /// Ana Brand"): the person found later, where no determiner or qualified noun makes it the word; a town or a firm
    /// the tagger read in the word is that person.
    void addFormsTheSentenceNamesInFull(const QString& text, QList<NameToken>& out) const;
    /// Whether the words around `[start, end)`, a word in small letters that is a form of someone the conversation
    /// has met and an ordinary word too, make it that person: a person's part as `givesAPersonsPart` reads it; a word
    /// of none of the languages its sentence is written in ("dass marchand morgen kommt", "moreau flies"); a German,
    /// French or Spanish noun opening its sentence with no article, before a verb ("sommer ist ab montag im urlaub",
    /// "rivière et moreau doivent valider"), where those languages give a noun its article; addressed with a question
    /// ("grace can you check?"); or owning what follows, with its apostrophe ("brand's version") or without it before
    /// the owned word's verb ("brands invoice is late"), where no determiner makes it the word ("the brand's logo").
    bool givesSomeoneMetTheirPart(const QString& text, qsizetype start, qsizetype end) const;

    /// Whether `[start, end)`, a word in small letters, stands bare after a preposition that names someone by their
    /// family name after what is sent or said, or after meeting them, alone or second of two ("talked with baker and
    /// smith"), before a mark, a joiner or a word of when ("a note from smith yesterday", "sent it to baker."), or
    /// opens its sentence as one of two who do what people do
    /// ("smith and baker both agreed"), where the word a family name also is would need its article
    /// or go on to an object ("to brand the product"): asked only of the family name of someone the conversation has
    /// met.
    bool namesSomeoneByTheirFamilyName(const QString& text, qsizetype start, qsizetype end) const;

    /// Whether `[start, end)`, a German noun that stands without its article, opens its sentence or a clause after a
    /// subordinator and comes, begins or ends as a season does ("Sommer kommt bald.", "dass Winter kommt"): the season,
    /// where no one of that name was met.
    bool comesAsATimeOfYear(const QString& text, qsizetype start, qsizetype end) const;

private:
    PersonRoleCues();

    bool isPersonsVerbAfter(const QString& text, qsizetype end) const;
    /// Whether `helper`, the word after `end` that ends at `next`, is a German helper verb whose clause ends in what
    /// someone will do.
    bool willDoInGerman(const QString& text, const QString& helper, qsizetype end, qsizetype next) const;
    /// Whether the clause after `next` ends, within a few words, with a word of `verbs`: where German puts its verb.
    bool endsItsClauseWith(const QString& text, qsizetype next, const QSet<QString>& verbs) const;
    /// The word after `from`, or the one after it where the first is a small word that may stand before a verb
    /// ("still", "no"); `next` is where it ends.
    QString wordPastAnAdverb(const QString& text, qsizetype from, qsizetype& next) const;
    /// Whether what follows `end` is what a person is doing ("is still waiting", and its Spanish), `helper` being the
    /// word after `end`, which ends at `next`.
    bool isDoingAfter(const QString& text, qsizetype end, const QString& helper, qsizetype next) const;
    /// Whether what follows `end` is what several people do together ("sont d'accord", "agree").
    bool isDoneTogetherAfter(const QString& text, qsizetype end) const;
    /// Whether a meeting or a talk is held with the word at `start` ("la reunión con Brand", "spoke with Rivière").
    bool isMetWith(const QString& text, qsizetype start) const;
    /// Whether the word after `end` joins a word in small letters to it, and the two do what people do ("smith and
    /// baker both agreed").
    bool actsWithTheNextAsAPair(const QString& text, qsizetype end) const;
    /// Whether `[start, end)` and another name that is also a word, joined to it, do together what people do
    /// ("Brand et Rivière sont d'accord", "Winter and Brand agree").
    bool actsWithAnother(const QString& text, qsizetype start, qsizetype end) const;
    bool isAskedBefore(const QString& text, qsizetype start) const;
    /// Whether a verb that asks or tells someone follows `end` where the sentence's language puts it last ("kannst du
    /// Brand fragen").
    bool isAskedAfter(const QString& text, qsizetype end) const;
    /// Whether a lone "s" follows `end` before the word it owns: no language writes that but as a possessive.
    static bool ownsWithALoneS(const QString& text, qsizetype end)
    {
        return end + 3 < text.size() && text[end] == u' ' && text[end + 1] == u's' && text[end + 2] == u' '
            && text[end + 3].isLetter();
    }
    /// Whether an article or a possessive of the sentence's language stands straight before `start`.
    bool hasDeterminerBefore(const QString& text, qsizetype start) const;
    /// Whether `[start, end)` is greeted before a comma or the line's end ("hi iris,"), or ends its line after a
    /// sign-off and its comma ("thx, iris").
    bool isGreetedOrSigned(const QString& text, qsizetype start, qsizetype end) const;
    /// Whether `[start, end)` opens its clause and is followed by what its bearer writes of themselves and the
    /// clause's end ("brand here.", "Rose aquí, ¿qué tal?"), and not "we sell the brand here.".
    bool isNamingThemselves(const QString& text, qsizetype start, qsizetype end) const;
    /// Whether `[start, end)` is the subject of a question that asks what a person does ("does sommer agree",
    /// "what did winter say").
    bool isAskedOfInAQuestion(const QString& text, qsizetype start, qsizetype end) const;
    /// Whether no language the dictionaries spell the word at `[start, end)` in is the one its sentence is written in,
    /// by the spellings of the sentence's other words.
    bool isWordOfAnotherLanguageHere(const QString& text, qsizetype start, qsizetype end) const;
    /// Whether `[start, end)` opens its sentence with no article in a language that gives its nouns one, before a verb
    /// of that language, or is the second of two such words joined.
    bool opensItsSentenceBeforeAVerb(const QString& text, qsizetype start, qsizetype end) const;
    /// Whether `[start, end)`, a German, French or Spanish word, is the subject of a clause a subordinator opens,
    /// before the clause's verb ("dass sommer morgen kommt", "que Blanco llegará"): those languages give a noun there
    /// its article. A capitalised German word is left to the verb after it, as German writes every noun so.
    bool opensASubordinateClause(const QString& text, qsizetype start, qsizetype end) const;
    /// Whether `before`, the word at `thatStart` before `end`, is an English "that" that opens what a verb reports
    /// ("wrote that Brand will send"), a clause whose verb follows, rather than the determiner ("that Brand is
    /// ours").
    bool opensAClauseWithThat(const QString& text, const QString& before, qsizetype thatStart, qsizetype end) const;
    /// Whether `[start, end)` opens its sentence and is asked something straight after ("sommer can you check?").
    bool isAddressedWithAQuestion(const QString& text, qsizetype start, qsizetype end) const;
    /// Whether a possessive follows `[start, end)` and no determiner stands before it: "'s", or an "s" written onto it
    /// before the owned word and that word's verb.
    bool ownsWhatFollows(const QString& text, qsizetype start, qsizetype end) const;

    QSet<QString> m_names;
    /// The shapes (`nameShape`) of `m_names`, one bit each: most capitalised words of a text are no given name,
    /// and their shape tells most of them apart without lowering the word and looking it up.
    std::vector<quint64> m_nameShapes;
    /// Words that say what a person does, each with the languages that write it, one bit per `Language`: read only
    /// where the sentence they stand in is written in one of those (`readsIn`).
    using WordsByLanguage = QHash<QString, quint8>;
    static constexpr quint8 languageBits = 0x0f;
    /// Set beside the languages of a cue that another language's dictionary spells too.
    static constexpr quint8 sharedWithAnotherLanguage = 0x80;
    /// The languages of `word` in `words` that the sentence around `[from, to)`, the words read as cues, is written
    /// in; none where the word is no such cue.
    quint8 spokenHere(
        const WordsByLanguage& words, const QString& word, const QString& text, qsizetype from, qsizetype to) const;
    WordsByLanguage m_verbs;
    WordsByLanguage m_baseVerbs;
    WordsByLanguage m_selfNaming;
    WordsByLanguage m_thinking;
    WordsByLanguage m_auxiliaries;
    WordsByLanguage m_pluralAuxiliaries;
    WordsByLanguage m_beforeVerbs;
    WordsByLanguage m_pluralVerbs;
    WordsByLanguage m_verbsOfSeveral;
    WordsByLanguage m_doing;
    WordsByLanguage m_doingAuxiliaries;
    WordsByLanguage m_finiteVerbs;
    WordsByLanguage m_singularVerbs;
    WordsByLanguage m_afterContractedIs;
    WordsByLanguage m_subordinators;
    WordsByLanguage m_modals;
    QSet<QString> m_reportingBeforeThat;
    QSet<QString> m_objectsBeforeThat;
    QSet<QString> m_beingVerbs;
    QSet<QString> m_kindsOfWordsGivenAsNames;
    QSet<QString> m_beingOfAKind;
    QSet<QString> m_beforeTheMembersOfAKind;
    QSet<QString> m_whatTimesOfYearDo;
    /// What a German helper verb's subject will do, as the clause's last word ("wird die Folien schicken").
    QSet<QString> m_willDoInGerman;
    QSet<QString> m_hasDoneInGerman;
    /// What only someone does after an English helper verb ("will send", "can sign").
    QSet<QString> m_willDoInEnglish;
    /// The languages whose past participle `word` is by its ending ("réservé", "llamado").
    quint8 participleOf(const QString& word) const;
    std::array<QStringList, languageCount> m_participleEndings;
    QSet<QString> m_signOffs;
    QSet<QString> m_questionAuxiliaries;
    QSet<QString> m_questionedVerbs;
    QSet<QString> m_greetings;
    QSet<QString> m_twoWordGreetings;
    WordsByLanguage m_asking;
    WordsByLanguage m_askedAfter;
    QSet<QString> m_to;
    QSet<QString> m_joiners;
    WordsByLanguage m_determiners;
    QSet<QString> m_afterOpening;
    QSet<QString> m_qualifiedNouns;
    QSet<QString> m_me;
    QSet<QString> m_copulas;
    QSet<QString> m_with;
    QSet<QString> m_beforeAFamilyName;
    QSet<QString> m_afterAFamilyName;
    QSet<QString> m_toldBeforeAFamilyName;
    QSet<QString> m_meetingAFamilyName;
    QSet<QString> m_meetingsWith;
    QSet<QString> m_agreeingTogether;
    QSet<QString> m_phraseLinks;
    /// The words of groups named after someone ("team", "familie"), and the letters they end with.
    QSet<QString> m_groups;
    QSet<QChar> m_groupEndings;
    QSet<QString> m_openers;
    QSet<QString> m_fixed;
};

} // namespace corvane::detector
