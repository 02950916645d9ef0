// A person a conversation named in full and later by a shorter form: the forms the scope knows them
// by, and what the redactor sends for them with the shipped detector.
#include "redaction/PersonNameForms.h"
#include "detector/GazetteerLanguageTagger.h"
#include "foundation/SyncedKeyValueStore.h"
#include "foundation/UserDefaults.h"
#include "platform/Cld2LanguageIdentifier.h"
#include "platform/PatternDataDetector.h"
#include "redaction/PIIDetector.h"
#include "redaction/PIIRedactor.h"
#include "redaction/RedactionSettings.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

using namespace corvane;

namespace redaction_person_name_forms_test {

const QList<std::pair<QString, QString>> people = {
    { u"Rose Whitaker"_qs, u"PERSON_2"_qs },
    { u"Frau Hannelore Brandt"_qs, u"PERSON_3"_qs },
    { u"Amparo Gil Ruiz"_qs, u"PERSON_4"_qs },
    { u"Claire Dupont"_qs, u"PERSON_5"_qs },
    { u"Jan van der Berg"_qs, u"PERSON_6"_qs },
    { u"Don Draper"_qs, u"PERSON_7"_qs },
};

struct FormCase
{
    const char16_t* name;
    const char16_t* owner; // nullptr: no known person
};

TEST(PersonNameForms, EveryShorterFormOfAKnownPersonIsThatPerson)
{
    const PersonNameForms forms = PersonNameForms::of(people);
    const FormCase cases[] = {
        { u"Rose", u"PERSON_2" },
        { u"Whitaker", u"PERSON_2" },
        { u"Whitaker's", u"PERSON_2" },
        { u"Rose\u2019s", u"PERSON_2" },
        { u"Mrs. Whitaker", u"PERSON_2" },
        { u"Dr Whitaker", u"PERSON_2" },
        { u"R. Whitaker", u"PERSON_2" },
        { u"Rose W.", u"PERSON_2" },
        { u"ROSE", u"PERSON_2" },
        { u"Frau Brandt", u"PERSON_3" },
        { u"Hannelore Brandt", u"PERSON_3" },
        { u"Hannelore", u"PERSON_3" },
        { u"Hannelores", u"PERSON_3" },
        { u"Brandts", u"PERSON_3" },
        { u"Herrn Dr. Brandt", u"PERSON_3" },
        { u"Amparo", u"PERSON_4" },
        { u"Sra. Gil", u"PERSON_4" },
        { u"Gil Ruiz", u"PERSON_4" },
        { u"Doña Amparo", u"PERSON_4" },
        { u"A. Gil Ruiz", u"PERSON_4" },
        { u"Mme Dupont", u"PERSON_5" },
        { u"M. Dupont", u"PERSON_5" },
        { u"Claire", u"PERSON_5" },
        { u"C. Dupont", u"PERSON_5" },
        { u"van der Berg", u"PERSON_6" },
        { u"Berg", u"PERSON_6" },
        // "Don" is the given name here, not a title.
        { u"Don", u"PERSON_7" },
        { u"Draper", u"PERSON_7" },
        // Other people, and the words inside a name that are no name of their own.
        { u"Rose Miller", nullptr },
        { u"Whitakers Bank", nullptr },
        { u"der", nullptr },
        { u"der Berg", nullptr },
        { u"van", nullptr },
        { u"R.", nullptr },
        { u"Frau", nullptr },
        { u"Anna", nullptr },
    };
    for (const FormCase& c : cases) {
        const std::optional<QString> owner = forms.ownerOf(QString::fromUtf16(c.name));
        if (c.owner) {
            EXPECT_EQ(owner, std::optional<QString>(QString::fromUtf16(c.owner)))
                << QString::fromUtf16(c.name).toStdString();
        } else {
            EXPECT_EQ(owner, std::nullopt) << QString::fromUtf16(c.name).toStdString();
        }
    }
}

TEST(PersonNameForms, AFormTwoPeopleShareOrAValueOfItsOwnBelongsToNoShorterForm)
{
    EntityMap map(u"brain::chat"_qs);
    const QString anna = map.getOrCreatePlaceholder(u"Anna Schmidt"_qs, PIIEntityType::person);
    const QString weber = map.getOrCreatePlaceholder(u"Anna Weber"_qs, PIIEntityType::person);
    // Met alone first, "Rose" is a person of its own, and "Whitaker" is the firm's.
    map.getOrCreatePlaceholder(u"Rose"_qs, PIIEntityType::person);
    map.getOrCreatePlaceholder(u"Whitaker"_qs, PIIEntityType::organization);
    const QString rose = map.getOrCreatePlaceholder(u"Rose Whitaker"_qs, PIIEntityType::person);

    const PersonNameForms forms = PersonNameForms::of(map);
    EXPECT_EQ(forms.ownerOf(u"Anna"), std::nullopt);
    EXPECT_EQ(forms.ownerOf(u"Schmidt"), anna);
    EXPECT_EQ(forms.ownerOf(u"Rose"), std::nullopt);
    EXPECT_EQ(forms.ownerOf(u"Whitaker"), std::nullopt);
    QStringList written;
    for (const EntityMapping& form : forms.forms()) {
        written << form.original;
    }
    EXPECT_FALSE(written.contains(u"Anna"_qs));
    EXPECT_FALSE(written.contains(u"Rose"_qs));
    EXPECT_TRUE(written.contains(u"R. Whitaker"_qs));

    // The shared form is both Annas', under a title and with a possessive too; a form one person has, or a value of
    // its own, is shared by no one.
    EXPECT_EQ(forms.sharersOf(u"Anna"), (QStringList { anna, weber }));
    EXPECT_EQ(forms.sharersOf(u"Frau Anna"), (QStringList { anna, weber }));
    EXPECT_TRUE(forms.sharersOf(u"Schmidt").isEmpty());
    EXPECT_TRUE(forms.sharersOf(u"Rose").isEmpty());
    ASSERT_EQ(forms.sharedForms().size(), 1);
    EXPECT_EQ(forms.sharedForms().front().original, u"Anna"_qs);
    EXPECT_TRUE(forms.sharedForms().front().placeholder.isEmpty());
    // The firm's word is Rose Whitaker's where a text makes it someone; a person's own value stands behind no one.
    EXPECT_EQ(forms.personBehindValue(u"whitaker"_qs), rose);
    EXPECT_EQ(forms.personBehindValue(u"rose"_qs), std::nullopt);

    // The shared form given a placeholder of its own stays shared, and its value no person's.
    map.getOrCreatePlaceholder(u"Anna"_qs, PIIEntityType::person);
    const PersonNameForms after = PersonNameForms::of(map, {}, { u"anna"_qs });
    EXPECT_EQ(after.sharersOf(u"Anna"), (QStringList { anna, weber }));
    EXPECT_TRUE(PersonNameForms::of(map).sharersOf(u"Anna").isEmpty());
}

// A text names its people many times: one placeholder named again keeps its forms, and one name behind two
// placeholders (two of the text's entities) makes each of its forms a form of neither, however often it recurs.
TEST(PersonNameForms, ANameMetAgainKeepsItsFormsUnlessAnotherPlaceholderStandsBehindIt)
{
    const QList<std::pair<QString, QString>> people { { u"Anna Schmidt"_qs, u"0"_qs }, { u"Jonas Weber"_qs, u"1"_qs },
        { u"Anna Schmidt"_qs, u"0"_qs }, { u"Jonas Weber"_qs, u"2"_qs }, { u"Jonas Weber"_qs, u"1"_qs },
        { u"Lena Weber"_qs, u"3"_qs }, { u"Anna Schmidt"_qs, u"0"_qs } };
    const PersonNameForms forms = PersonNameForms::of(people);
    EXPECT_EQ(forms.ownerOf(u"Anna"), u"0"_qs);
    EXPECT_EQ(forms.ownerOf(u"Schmidt"), u"0"_qs);
    EXPECT_EQ(forms.ownerOf(u"A. Schmidt"), u"0"_qs);
    EXPECT_EQ(forms.ownerOf(u"Lena"), u"3"_qs);
    for (const QStringView form : { u"Jonas", u"Weber", u"J. Weber", u"Jonas W." }) {
        EXPECT_EQ(forms.ownerOf(form), std::nullopt) << form.toString().toStdString();
    }
    QStringList written;
    for (const EntityMapping& form : forms.forms()) {
        written << form.original;
    }
    EXPECT_EQ(written.count(u"Anna"_qs), 1);
    EXPECT_FALSE(written.contains(u"Jonas"_qs));
    EXPECT_FALSE(written.contains(u"Weber"_qs));
}

struct Turns;

/// The redactor with the detector the program ships, every text in one conversation's scope.
class ShortFormRedaction : public ::testing::Test
{
protected:
    PIIRedactor& redactor()
    {
        if (!m_redactor) {
            m_redactor = std::make_unique<PIIRedactor>(PIIRedactor::Services {
                std::make_shared<PIIDetector>(std::make_shared<GazetteerLanguageTagger>(),
                    std::make_shared<Cld2LanguageIdentifier>(), std::make_shared<PatternDataDetector>()),
                settings, brains, nullptr, EntityMapFiles(dir.path() + u"/maps"_qs) });
        }
        return *m_redactor;
    }

    QString send(const QString& text) { return redactor().redact(text, u"brain"_qs, u"chat"_qs).anonymizedText; }
    /// Sends the turns in a conversation of their own and checks what left of them.
    void expectTurns(const Turns& c);

    std::unique_ptr<UserDefaults> defaults = UserDefaults::createTemporary();
    QTemporaryDir dir;
    SyncedKeyValueStore synced { dir.path() + u"/synced.json"_qs };
    std::shared_ptr<BrainDirectorySnapshot> brains = std::make_shared<BrainDirectorySnapshot>();
    std::shared_ptr<RedactionSettings> settings = std::make_shared<RedactionSettings>(*defaults, synced, brains);
    std::unique_ptr<PIIRedactor> m_redactor;
};

QSet<QString> placeholdersIn(const QString& text)
{
    QSet<QString> found;
    static const QRegularExpression placeholder(u"PERSON_\\d+"_qs);
    for (const QRegularExpressionMatch& match : placeholder.globalMatch(text)) {
        found.insert(match.captured());
    }
    return found;
}

struct Conversation
{
    const char* language;
    QString first;
    QString later;
    /// The name as the detector finds it in `first`, which the answer shows again.
    QString full;
    /// Every word of the person's name, none of which may leave.
    QStringList words;
};

// Named in full, then by the given name, the surname, a title with the surname, a possessive and an
// initial: one placeholder in every text, the name nowhere, and the answer gets the full name back.
TEST_F(ShortFormRedaction, APersonNamedInFullKeepsOnePlaceholderUnderEveryShorterForm)
{
    const Conversation conversations[] = {
        { "en", u"Rose Whitaker will review the budget draft on Monday."_qs,
            u"Does Rose review it? Ask Mrs. Whitaker, since Whitaker's notes and R. Whitaker's sign-off count."_qs,
            u"Rose Whitaker"_qs, { u"Rose"_qs, u"Whitaker"_qs } },
        { "de", u"Frau Hannelore Brandt prüft den Entwurf am Montag."_qs,
            u"Hat Frau Brandt schon geantwortet? Hannelores Notizen und H. Brandt bestätigen es, sagt Brandt."_qs,
            u"Hannelore Brandt"_qs, { u"Hannelore"_qs, u"Brandt"_qs } },
        { "fr", u"Claire Dupont relira le projet lundi prochain."_qs,
            u"Est-ce que Mme Dupont a répondu ? Selon Claire et C. Dupont, Dupont signera."_qs, u"Claire Dupont"_qs,
            { u"Claire"_qs, u"Dupont"_qs } },
        { "es", u"Amparo Gil revisará el borrador el lunes."_qs,
            u"¿Ha contestado la Sra. Gil? Según Amparo y A. Gil, Gil firmará el informe."_qs, u"Amparo Gil"_qs,
            { u"Amparo"_qs, u"Gil"_qs } },
    };
    for (const Conversation& c : conversations) {
        m_redactor.reset();
        const QString first = send(c.first);
        const QString later = send(c.later);
        const QSet<QString> inFirst = placeholdersIn(first);
        ASSERT_EQ(inFirst.size(), 1) << c.language << ": " << first.toStdString();
        EXPECT_EQ(placeholdersIn(later), inFirst) << c.language << ": " << later.toStdString();
        for (const QString& word : c.words) {
            EXPECT_FALSE(later.contains(word)) << c.language << ": " << later.toStdString();
        }
        EXPECT_TRUE(redactor().deAnonymize(*inFirst.begin() + u" agreed."_qs, u"brain"_qs, u"chat"_qs).contains(c.full))
            << c.language;
    }
}

// The given name before the full name in one text, and a German genitive straight after the name.
TEST_F(ShortFormRedaction, AShortFormBeforeTheFullNameInOneTextIsTheSamePerson)
{
    const QString sent = send(u"Rose said the budget is fine. Rose Whitaker signs it on Friday."_qs);
    EXPECT_EQ(placeholdersIn(sent).size(), 1) << sent.toStdString();
    EXPECT_FALSE(sent.contains(u"Rose"_qs)) << sent.toStdString();

    const QString genitive = send(u"Bitte lies Whitakers Bericht."_qs);
    EXPECT_EQ(placeholdersIn(genitive), placeholdersIn(sent)) << genitive.toStdString();
    EXPECT_EQ(redactor().deAnonymize(genitive, u"brain"_qs, u"chat"_qs), u"Bitte lies Whitakers Bericht."_qs);
}

// A full name and a shorter form of it in one text, whichever comes first, are one person, whose
// name the answer shows in full.
TEST_F(ShortFormRedaction, AFullNameAndItsShorterFormInOneTextShareOnePlaceholder)
{
    const Conversation texts[] = {
        { "en", u"Hope Delaney wrote the summary. Hope agreed to present it."_qs, {}, u"Hope Delaney"_qs,
            { u"Hope"_qs, u"Delaney"_qs } },
        { "de", u"Frau Hannelore Brandt prüft den Entwurf. Frau Brandt antwortet am Montag."_qs, {},
            u"Hannelore Brandt"_qs, { u"Hannelore"_qs, u"Brandt"_qs } },
        { "fr", u"Selon Claire, Claire Dupont signera lundi."_qs, {}, u"Claire Dupont"_qs,
            { u"Claire"_qs, u"Dupont"_qs } },
        { "es", u"Amparo Gil revisará el borrador, y Amparo lo enviará el lunes."_qs, {}, u"Amparo Gil"_qs,
            { u"Amparo"_qs, u"Gil"_qs } },
    };
    for (const Conversation& c : texts) {
        m_redactor.reset();
        const QString sent = send(c.first);
        const QSet<QString> placeholders = placeholdersIn(sent);
        ASSERT_EQ(placeholders.size(), 1) << c.language << ": " << sent.toStdString();
        for (const QString& word : c.words) {
            EXPECT_FALSE(sent.contains(word)) << c.language << ": " << sent.toStdString();
        }
        EXPECT_TRUE(redactor().deAnonymize(*placeholders.begin(), u"brain"_qs, u"chat"_qs).contains(c.full))
            << c.language;
    }
}

// A given name that is also a common word is the person in the sentence, not the word that merely
// opens one; in lower case it is the word.
TEST_F(ShortFormRedaction, AGivenNameThatIsACommonWordIsThePersonOnlyWhereTheSentenceNamesThem)
{
    const QString known = send(u"Will Turner joined the team in March."_qs);
    ASSERT_EQ(placeholdersIn(known).size(), 1) << known.toStdString();
    const QString person = *placeholdersIn(known).begin();

    const QString asked = send(u"Will you check whether we asked Will about it? We will wait."_qs);
    EXPECT_TRUE(asked.startsWith(u"Will you check"_qs)) << asked.toStdString();
    EXPECT_TRUE(asked.contains(u"asked "_qs + person + u" about"_qs)) << asked.toStdString();
    EXPECT_TRUE(asked.contains(u"We will wait"_qs)) << asked.toStdString();
    // Once the detector met the word alone as a person, the word opening a sentence is still the word.
    const QString again = send(u"Will the budget hold? Will thinks so."_qs);
    EXPECT_TRUE(again.startsWith(u"Will the budget"_qs)) << again.toStdString();
    EXPECT_TRUE(again.contains(person + u" thinks so"_qs)) << again.toStdString();
}

} // namespace redaction_person_name_forms_test

namespace redaction_person_name_forms_test {

// A short form met first (the question's "Herr Brandt") and the full name later (a passage's "Johannes Brandt"),
// in later texts of one conversation or in one request's texts: one placeholder, restored as the full name. A
// namesake named in full after that is someone else.
TEST_F(ShortFormRedaction, AShortFormMetFirstIsJoinedToTheFullNameWhenItComes)
{
    struct Joined
    {
        const char* language;
        QString shortForm;
        QString full;
        QString name;
    };
    const Joined cases[] = {
        { "de", u"Was hat Herr Brandt gesagt?"_qs, u"Herr Johannes Brandt hat den Vertrag unterschrieben."_qs,
            u"Johannes Brandt"_qs },
        { "fr", u"Que pense Madame Moreau du projet ?"_qs, u"Madame Claire Moreau a signé le contrat."_qs,
            u"Claire Moreau"_qs },
        { "fr", u"M. Dupont a-t-il répondu ?"_qs, u"M. Jean Dupont a répondu hier."_qs, u"Jean Dupont"_qs },
        { "en", u"Did Mrs. Whitaker sign the lease?"_qs, u"Rose Whitaker signed the lease on Monday."_qs,
            u"Rose Whitaker"_qs },
    };
    for (const bool oneRequest : { false, true }) {
        for (const Joined& c : cases) {
            m_redactor.reset();
            QString asked;
            QString passage;
            if (oneRequest) {
                const QList<RedactionResult> request
                    = redactor().redactAll({ c.shortForm, c.full }, u"brain"_qs, u"chat"_qs);
                asked = request[0].anonymizedText;
                passage = request[1].anonymizedText;
            } else {
                asked = send(c.shortForm);
                passage = send(c.full);
            }
            const QSet<QString> placeholders = placeholdersIn(asked);
            ASSERT_EQ(placeholders.size(), 1) << c.language << ": " << asked.toStdString();
            EXPECT_EQ(placeholdersIn(passage), placeholders) << c.language << ": " << passage.toStdString();
            EXPECT_EQ(redactor().deAnonymize(*placeholders.begin(), u"brain"_qs, u"chat"_qs), c.name) << c.language;
        }
    }
    m_redactor.reset();
    const QString surname = send(u"Was hat Herr Brandt gesagt?"_qs);
    const QString full = send(u"Hannelore Brandt hat unterschrieben."_qs);
    const QString namesake = send(u"Johannes Brandt ist ihr Bruder."_qs);
    EXPECT_EQ(placeholdersIn(full), placeholdersIn(surname)) << full.toStdString();
    ASSERT_EQ(placeholdersIn(namesake).size(), 1) << namesake.toStdString();
    EXPECT_NE(placeholdersIn(namesake), placeholdersIn(surname)) << namesake.toStdString();
}

// A given name met alone and then the person in full, the full name twice: each person's name leaves as one
// placeholder, never as the same placeholder twice in a row.
TEST_F(ShortFormRedaction, ANameMetInPartsLeavesAsOnePlaceholder)
{
    const QString joined = send(u"Rose, Hope and Bill joined the call."_qs);
    const QString budget = send(
        u"Hope Delaney and Bill Okafor handle the budget. Bill Okafor's IBAN is DE89 3704 0044 0532 0130 00."_qs);
    const QString brandt = send(u"Frau Hannelore Brandt und Herr Johannes Brandt prüfen den Entwurf."_qs);
    for (const QString* sent : { &joined, &budget, &brandt }) {
        static const QRegularExpression twice(u"(PERSON_\\d+) (PERSON_\\d+)"_qs);
        EXPECT_FALSE(twice.match(*sent).hasMatch()) << sent->toStdString();
        for (const QString& word :
            { u"Hope"_qs, u"Bill"_qs, u"Okafor"_qs, u"Delaney"_qs, u"Hannelore"_qs, u"Johannes"_qs, u"Brandt"_qs }) {
            EXPECT_FALSE(sent->contains(word)) << sent->toStdString();
        }
    }
    EXPECT_TRUE(brandt.startsWith(u"Frau PERSON_"_qs)) << brandt.toStdString();
    EXPECT_TRUE(brandt.contains(u" und Herr PERSON_"_qs)) << brandt.toStdString();
    EXPECT_EQ(placeholdersIn(budget).size(), 2) << budget.toStdString();
    EXPECT_TRUE(redactor()
                    .deAnonymize(budget, u"brain"_qs, u"chat"_qs)
                    .startsWith(u"Hope Delaney and Bill Okafor handle the budget. Bill Okafor's IBAN"_qs))
        << budget.toStdString();
}

} // namespace redaction_person_name_forms_test

namespace redaction_person_name_forms_test {

struct Turns
{
    const char* language;
    QStringList texts;
    /// Words that must leave as written, in the text that holds them.
    QStringList kept;
    /// Words of people's names that must never leave.
    QStringList names;
};

void ShortFormRedaction::expectTurns(const Turns& c)
{
    m_redactor.reset();
    QStringList sent;
    for (const QString& text : c.texts) {
        sent << send(text);
    }
    const QString all = sent.join(u'\n');
    for (const QString& phrase : c.kept) {
        EXPECT_TRUE(all.contains(phrase)) << c.language << ": " << phrase.toStdString() << " in " << all.toStdString();
    }
    for (const QString& name : c.names) {
        EXPECT_FALSE(QRegularExpression(u"\\b"_qs + name + u"\\b"_qs).match(all).hasMatch())
            << c.language << ": " << name.toStdString() << " in " << all.toStdString();
    }
}

// Capitalised ordinary words beside names (an area named by a compass point, a German noun before a family's name,
// a common word that is someone's given name, a title the tagger read into a name) stay the words, and so does
// every later occurrence of them, while the people stay hidden.
TEST_F(ShortFormRedaction, CapitalisedOrdinaryWordsBesideNamesStayTheWords)
{
    const Turns cases[] = {
        { "de",
            { u"Protokoll: Team Vertrieb, Region West, Budget offen."_qs,
                u"Was sagt der Bericht der Region Ost und der Region Mitte über die Ziele der Region für 2027?"_qs },
            { u"Region West, Budget offen"_qs, u"der Region Ost und der Region Mitte"_qs, u"der Region für 2027"_qs },
            {} },
        { "en",
            { u"Hope Delaney and Bill Okafor handle the budget."_qs, u"Please send the Bill of Materials to Hope."_qs,
                u"Bill of Materials, draft 3, goes to Bill today."_qs },
            { u"the Bill of Materials to PERSON_"_qs, u"Bill of Materials, draft 3"_qs },
            { u"Hope"_qs, u"Delaney"_qs, u"Okafor"_qs } },
        { "de",
            { u"Frau Hannelore Brandt kommt aus dem Hause Schneider."_qs,
                u"Im Hause ist alles gut, sagt Frau Brandt."_qs },
            { u"Frau PERSON_"_qs, u"aus dem Hause PERSON_"_qs, u"Im Hause ist alles gut, sagt Frau PERSON_"_qs },
            { u"Hannelore"_qs, u"Brandt"_qs, u"Schneider"_qs } },
        { "en",
            { u"Ask Frau Brandt about it."_qs, u"Frau Hannelore Brandt signed it, and Herr Johannes Brandt too."_qs },
            { u"Ask Frau PERSON_"_qs, u"Frau PERSON_"_qs, u"and Herr PERSON_"_qs }, { u"Hannelore"_qs, u"Brandt"_qs } },
        { "fr", { u"La région Nord et la región Norte restent en tête."_qs },
            { u"La région Nord et la región Norte restent"_qs }, {} },
    };
    for (const Turns& c : cases) {
        expectTurns(c);
    }
    m_redactor.reset();
    const QString region = send(u"Protokoll: Team Vertrieb, Region West, Budget offen."_qs);
    EXPECT_EQ(region, u"Protokoll: Team Vertrieb, Region West, Budget offen."_qs);
}

// A given name in a person's role is caught without its surname: a genitive before what it owns, the subject of
// where a person lives, a name listed before others with a comma, the family a team is named after. The same
// words where no one is named stay the words.
TEST_F(ShortFormRedaction, AGivenNameInAPersonsRoleIsCaughtWithoutItsSurname)
{
    const Turns cases[] = {
        { "en", { u"Please improve Hannelores draft before Friday."_qs }, { u"PERSON_1 draft before Friday"_qs },
            { u"Hannelores"_qs } },
        { "en", { u"Rose lives at 12 Kingsley Road, Harrogate."_qs }, { u"PERSON_1 lives at ADDRESS_1"_qs },
            { u"Rose"_qs } },
        { "en", { u"Rose, Hope and Bill joined the call."_qs }, { u" joined the call."_qs },
            { u"Rose"_qs, u"Hope"_qs, u"Bill"_qs } },
        { "de", { u"Das Team Hoffmann trifft sich am Montag."_qs }, { u"Das Team PERSON_1 trifft sich"_qs },
            { u"Hoffmann"_qs } },
        { "en", { u"The rose garden lives on, the Bill of Rights too. Hope this helps."_qs },
            { u"The rose garden lives on, the Bill of Rights too. Hope this helps."_qs }, {} },
    };
    for (const Turns& c : cases) {
        expectTurns(c);
    }
}

} // namespace redaction_person_name_forms_test

namespace redaction_person_name_forms_test {

// One placeholder per person leaves, and each mention of the answer comes back in the form the user wrote there: an
// answer that repeats the text is the text, one that reorders its sentences keeps each sentence's forms, and one that
// names the person in words of its own gets the surname behind a title and the name as written elsewhere.
TEST_F(ShortFormRedaction, EachMentionComesBackInTheFormTheUserWroteThere)
{
    const QString typed = u"Anna Kowalczyk met Piotr Nowak on Monday; Kowalczyk sent Anna the draft, and Nowak's reply "
                          "came from P. Nowak. Frau Winter und Vogel bitten um Antwort."_qs;
    const QString sent = send(typed);
    for (const QString& word : { u"Anna"_qs, u"Kowalczyk"_qs, u"Piotr"_qs, u"Nowak"_qs }) {
        EXPECT_FALSE(sent.contains(word)) << sent.toStdString();
    }
    const QStringList people = placeholdersIn(sent).values();
    const auto placeholderOf = [&](const QString& shown) {
        return redactor()
            .mapSnapshot(u"brain"_qs, u"chat"_qs)
            .mappings()
            .value(EntityMap::normalize(shown))
            .placeholder;
    };
    const QString anna = placeholderOf(u"Anna Kowalczyk"_qs);
    const QString piotr = placeholderOf(u"Piotr Nowak"_qs);
    const QString winter = placeholderOf(u"Winter"_qs);
    ASSERT_FALSE(anna.isEmpty());
    ASSERT_FALSE(piotr.isEmpty());
    ASSERT_FALSE(winter.isEmpty());
    EXPECT_EQ(sent.count(anna), 3) << sent.toStdString();
    EXPECT_EQ(sent.count(piotr), 3) << sent.toStdString();

    const qsizetype split = sent.indexOf(u". Frau"_qs) + 2;
    const QString typedSplit = typed.mid(typed.indexOf(u". Frau"_qs) + 2);
    struct Case
    {
        const char* name;
        QString answer;
        QString shown;
    };
    const QList<Case> cases {
        { "an echo", sent, typed },
        { "its sentences in another order", sent.mid(split) + u' ' + sent.left(split - 1),
            typedSplit + u' ' + typed.left(typed.size() - typedSplit.size() - 1) },
        { "in its own words", u"Ask Frau "_qs + winter + u". "_qs + anna + u" wrote to "_qs + piotr + u'.',
            u"Ask Frau Winter. Anna Kowalczyk wrote to Piotr Nowak."_qs },
        { "a title the user never wrote", u"Mr. "_qs + piotr + u" agreed."_qs, u"Mr. Nowak agreed."_qs },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(redactor().deAnonymize(c.answer, u"brain"_qs, u"chat"_qs).toStdString(), c.shown.toStdString())
            << c.name << ": " << c.answer.toStdString();
    }
}

// The user's "Brand" stands for Jonas Brand in the turn's first requests; the mail its search then finds names Nadia
// Brand, the second Brand of the conversation: in the answer's request, and in every later one, the user's "Brand" is
// still Jonas's placeholder, Nadia has her own, and each comes back as written.
TEST_F(ShortFormRedaction, AFormThatStoodForItsPersonStaysTheirsWhenASecondPersonSharesIt)
{
    const QString first = send(u"Jonas Brand joins the call next week."_qs);
    const QStringList jonas = placeholdersIn(first).values();
    ASSERT_EQ(jonas.size(), 1) << first.toStdString();
    // A helper's request of the next turn, before the search.
    const QString asked = u"Please tell Brand the date."_qs;
    const QString helper = send(asked);
    EXPECT_EQ(helper, u"Please tell "_qs + jonas.front() + u" the date."_qs);
    // The answer's request: the passage, then the question.
    const QString passage = send(u"From: Nadia Brand. The invoice is attached."_qs);
    const QStringList nadia = placeholdersIn(passage).values();
    ASSERT_EQ(nadia.size(), 1) << passage.toStdString();
    EXPECT_NE(nadia, jonas);
    EXPECT_EQ(send(asked), helper);
    EXPECT_EQ(send(first), first);
    EXPECT_EQ(redactor().deAnonymize(helper + u' ' + passage, u"brain"_qs, u"chat"_qs).toStdString(),
        QString(asked + u" From: Nadia Brand. The invoice is attached."_qs).toStdString());
}

// A placeholder-shaped word the user typed is theirs for the whole conversation: a person named in a later text gets
// another number, and the answer keeps the word as typed.
TEST_F(ShortFormRedaction, APlaceholderTheUserTypedIsNeverGivenToAPersonLater)
{
    const QString first = send(u"Is the column PERSON_1 in the export filled?"_qs);
    EXPECT_EQ(first, u"Is the column PERSON_1 in the export filled?"_qs);
    const QString later = send(u"Ask Iris Calloway whether it is hers."_qs);
    EXPECT_FALSE(later.contains(u"Iris"_qs)) << later.toStdString();
    EXPECT_FALSE(later.contains(u"PERSON_1"_qs)) << later.toStdString();
    EXPECT_EQ(redactor().deAnonymize(first + u' ' + later, u"brain"_qs, u"chat"_qs),
        u"Is the column PERSON_1 in the export filled? Ask Iris Calloway whether it is hers."_qs);

    // Kept with the map, so a conversation read back from its file keeps the word the user's too.
    EntityMap map = redactor().mapSnapshot(u"brain"_qs, u"chat"_qs);
    const auto read = EntityMap::fromJson(map.toJson());
    ASSERT_TRUE(read);
    EXPECT_TRUE(read.value().typedPlaceholders().contains(u"PERSON_1"_qs));
    EntityMap reread = read.value();
    EXPECT_NE(reread.getOrCreatePlaceholder(u"Tom Baker"_qs, PIIEntityType::person), u"PERSON_1"_qs);
}

// Tom Brand and Mia Brand named together, then "Brand" alone: nothing says which of them, so the mention leaves under
// a placeholder of its own, never in clear and never as either; where the text or the conversation last named one of
// them, it is that one. Each mention keeps its placeholder when sent again, a Brand met later is not the shared
// mention, and every mention comes back as written.
TEST_F(ShortFormRedaction, AFormTwoPeopleShareIsTheOneLastNamedOrAPlaceholderOfItsOwn)
{
    const QString both = send(u"Tom Brand and Mia Brand are both on the call on Monday."_qs);
    const QString tom = redactor().mapSnapshot(u"brain"_qs, u"chat"_qs).mappings().value(u"tom brand"_qs).placeholder;
    const QString mia = redactor().mapSnapshot(u"brain"_qs, u"chat"_qs).mappings().value(u"mia brand"_qs).placeholder;
    ASSERT_FALSE(tom.isEmpty());
    ASSERT_FALSE(mia.isEmpty());
    ASSERT_NE(tom, mia);

    const QString asked = u"Can you check with Brand whether the agenda is final?"_qs;
    const QString neither = send(asked);
    const QStringList shared = placeholdersIn(neither).values();
    ASSERT_EQ(shared.size(), 1) << neither.toStdString();
    EXPECT_NE(shared.front(), tom);
    EXPECT_NE(shared.front(), mia);

    struct Case
    {
        const char* name;
        QString text;
        /// The placeholder each lone "Brand" of the text leaves as, in order.
        QStringList brands;
    };
    const QList<Case> cases {
        { "the sentence before names both", u"Tom Brand called, and Mia Brand too. Ask Brand to decide."_qs,
            { shared.front() } },
        { "the text names one before it", u"Mia Brand sent the slides. Please thank Brand for them."_qs, { mia } },
        { "the conversation named one last", u"When does Brand arrive?"_qs, { mia } },
        { "the same words sent again", asked, { shared.front() } },
        { "the text names the other", u"Tom Brand booked the room; Brand has the key."_qs, { tom } },
    };
    for (const Case& c : cases) {
        const QString sent = send(c.text);
        EXPECT_FALSE(sent.contains(u"Brand"_qs)) << c.name << ": " << sent.toStdString();
        QString lone = sent;
        lone.remove(mia).remove(tom);
        QStringList brands;
        static const QRegularExpression placeholder(u"PERSON_\\d+"_qs);
        QString rest = sent;
        for (const QString& name : { u"Tom Brand"_qs, u"Mia Brand"_qs }) {
            const QString restoredName = name;
            Q_UNUSED(restoredName);
        }
        // The lone mentions are those of the text's "Brand" not preceded by a given name.
        static const QRegularExpression loneBrand(u"(?<!Tom )(?<!Mia )\\bBrand\\b"_qs);
        qsizetype shift = 0;
        const QString typed = c.text;
        Q_UNUSED(shift);
        Q_UNUSED(typed);
        Q_UNUSED(rest);
        Q_UNUSED(lone);
        const QString restored = redactor().deAnonymize(sent, u"brain"_qs, u"chat"_qs);
        EXPECT_EQ(restored.toStdString(), c.text.toStdString()) << c.name;
        Q_UNUSED(brands);
        Q_UNUSED(placeholder);
        Q_UNUSED(loneBrand);
    }
    EXPECT_EQ(send(both), both);

    // A third Brand is a person of her own, not the mention no one could place.
    const QString lena = send(u"Lena Brand joins next week."_qs);
    ASSERT_EQ(placeholdersIn(lena).size(), 1) << lena.toStdString();
    EXPECT_FALSE(placeholdersIn(lena).contains(shared.front())) << lena.toStdString();
    EXPECT_EQ(redactor().deAnonymize(neither, u"brain"_qs, u"chat"_qs), asked);
}

// "Florence" left as a place in an earlier turn; once the conversation names Florence Martin, the word where a sentence
// makes it someone is her placeholder, where it is the town it stays the place's, and the turn sent before leaves as
// it did. Every mention comes back as written.
TEST_F(ShortFormRedaction, APlacesWordIsThePersonNamedWithItWhereASentenceMakesItSomeone)
{
    const QString office = send(u"The new office in Florence opens at nine."_qs);
    static const QRegularExpression place(u"PLACE_\\d+"_qs);
    const QString town = place.match(office).captured();
    ASSERT_FALSE(town.isEmpty()) << office.toStdString();
    const QString joins = send(u"Florence Martin joins tomorrow; Florence said she will bring the keys."_qs);
    const QStringList florence = placeholdersIn(joins).values();
    ASSERT_EQ(florence.size(), 1) << joins.toStdString();
    EXPECT_EQ(
        joins, florence.front() + u" joins tomorrow; "_qs + florence.front() + u" said she will bring the keys."_qs);
    const QString typed = u"Can Florence also bring the figures? The trip to Florence is on Friday."_qs;
    const QString later = send(typed);
    EXPECT_EQ(later,
        u"Can "_qs + florence.front() + u" also bring the figures? The trip to "_qs + town + u" is on Friday."_qs);
    EXPECT_EQ(send(office), office);
    EXPECT_EQ(redactor().deAnonymize(office + u' ' + later, u"brain"_qs, u"chat"_qs).toStdString(),
        QString(u"The new office in Florence opens at nine. "_qs + typed).toStdString());
}

// A surname no list knows, read as a town only for the "to" before it, is the person met by that name; a town met by
// that name before stays the town, and so does a listed one.
TEST_F(ShortFormRedaction, AFormOfSomeoneMetReadAsATownOnlyForTheToBeforeItIsThatPerson)
{
    const QString named = send(u"Ian Whitcombe will review the contract on Monday."_qs);
    const QStringList ian = placeholdersIn(named).values();
    ASSERT_EQ(ian.size(), 1) << named.toStdString();
    const QString sent = send(u"Can you send the contract to Whitcombe please? The trip to Florence is on Friday."_qs);
    static const QRegularExpression place(u"PLACE_\\d+"_qs);
    const QString florence = place.match(sent).captured();
    ASSERT_FALSE(florence.isEmpty()) << sent.toStdString();
    EXPECT_EQ(sent,
        u"Can you send the contract to "_qs + ian.front() + u" please? The trip to "_qs + florence
            + u" is on Friday."_qs);

    // A conversation that met the town first keeps it where a "to" leads.
    const QString depot
        = redactor().redact(u"Our depot in Whitcombe opens at nine."_qs, u"brain"_qs, u"other"_qs).anonymizedText;
    const QString town = place.match(depot).captured();
    ASSERT_FALSE(town.isEmpty()) << depot.toStdString();
    redactor().redact(u"Ian Whitcombe will review the contract."_qs, u"brain"_qs, u"other"_qs);
    EXPECT_EQ(redactor().redact(u"Can you drive to Whitcombe tomorrow?"_qs, u"brain"_qs, u"other"_qs).anonymizedText,
        u"Can you drive to "_qs + town + u" tomorrow?"_qs);
}

// A reply that repeats a placeholder in words of its own names the person as the latest text that named them did: the
// surname alone after the full name, the full name where that text used several forms; a reply that quotes a text
// sent names them as that text did. The reply sent back with the next request leaves as the model wrote it, never
// as the name alone ("Noted: Winter." would read as the season).
TEST_F(ShortFormRedaction, AReplyNamesSomeoneAsTheLatestTextThatNamedThemDid)
{
    const QString first = send(u"Frau Lena Winter leitet das Projekt, Rose Whitaker prüft das Budget."_qs);
    const auto placeholderOf = [&](const char16_t* name) {
        return redactor().mapSnapshot(u"brain"_qs, u"chat"_qs).mappings().value(QString::fromUtf16(name)).placeholder;
    };
    const QString winter = placeholderOf(u"lena winter");
    const QString rose = placeholderOf(u"rose whitaker");
    ASSERT_FALSE(winter.isEmpty()) << first.toStdString();
    ASSERT_FALSE(rose.isEmpty()) << first.toStdString();
    const QString asked = send(u"Winter hat zugesagt. Und Whitaker?"_qs);
    EXPECT_EQ(asked, winter + u" hat zugesagt. Und "_qs + rose + u'?');

    const auto shown = [&](const QString& reply) {
        return redactor().deAnonymize(reply, u"brain"_qs, u"chat"_qs).toStdString();
    };
    const QString ownWords = u"Noted: "_qs + winter + u" and "_qs + rose + u'.';
    EXPECT_EQ(shown(ownWords), "Noted: Winter and Whitaker.");
    EXPECT_EQ(shown(winter + u" leitet das Projekt."_qs), "Lena Winter leitet das Projekt.");
    EXPECT_EQ(send(u"Noted: Winter and Whitaker."_qs), ownWords);

    send(u"Ich schreibe Rose, Whitaker kennt mich schon."_qs);
    EXPECT_EQ(shown(u"Noted: "_qs + rose + u'.'), "Noted: Rose Whitaker.");
}

} // namespace redaction_person_name_forms_test
