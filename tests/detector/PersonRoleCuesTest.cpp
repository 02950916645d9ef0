// Given names that are also common words, found where the sentence gives them a person's part and left as words
// elsewhere; and two readings beside them: a Spanish identity number with its holder's name before it, and a
// program's class named like a firm. All through the detector the program ships.
#include "detector/GazetteerLanguageTagger.h"
#include "platform/Cld2LanguageIdentifier.h"
#include "platform/PatternDataDetector.h"
#include "redaction/PIIDetector.h"

#include <gtest/gtest.h>

using namespace corvane;
using namespace Qt::StringLiterals;

namespace redaction_person_role_cues_test {

struct Case
{
    const char16_t* sentence;
    QStringList found;
};

/// Each sentence's detections, each as "kind:text" in the order found, against the case.
void expectFound(std::initializer_list<Case> cases)
{
    const PIIDetector detector(std::make_shared<GazetteerLanguageTagger>(), std::make_shared<Cld2LanguageIdentifier>(),
        std::make_shared<PatternDataDetector>());
    for (const Case& c : cases) {
        const QString sentence = QString::fromUtf16(c.sentence);
        QStringList found;
        for (const DetectedPIIEntity& e : detector.detectAll(sentence)) {
            found << rawValue(e.type) + u':' + e.text;
        }
        EXPECT_EQ(found, c.found) << qPrintable(sentence);
    }
}

TEST(PersonRoleCues, AGivenNameThatIsAWordIsAPersonWhereTheSentenceGivesThemAPersonsPart)
{
    expectFound({
        // The subject of what a person does, with or without a helper verb.
        { u"Hope sent the draft on Monday.", { u"person:Hope"_s } },
        { u"I think Grace has signed it already.", { u"person:Grace"_s } },
        { u"Rose schrieb uns gestern, dass alles passt.", { u"person:Rose"_s } },
        { u"Dolores dijo que el informe está listo.", { u"person:Dolores"_s } },
        // The one asked or told, with the French and Spanish preposition between.
        { u"Ask Grace whether the report is ready.", { u"person:Grace"_s } },
        { u"Please tell Hope that the room is booked.", { u"person:Hope"_s } },
        { u"Pregúntale a Dolores si viene.", { u"person:Dolores"_s } },
        // Joined to another person's name.
        { u"Dolores y Carmen llegan mañana.", { u"person:Dolores"_s, u"person:Carmen"_s } },
        { u"Hope and Peter Lindqvist will host.", { u"person:Hope"_s, u"person:Peter Lindqvist"_s } },
        // Names with letters beyond ASCII, first or later.
        { u"África dijo que el informe está listo.", { u"person:África"_s } },
        { u"Pregúntale a Bárbara si viene.", { u"person:Bárbara"_s } },
        { u"Ask Clémence whether the report is ready.", { u"person:Clémence"_s } },
        // What a person does is read in the language of the sentence it stands in, whatever stands beside it: the
        // German "will" and the French "arrive" are a person's.
        { u"Winter will morgen anfangen, sagt das Büro.", { u"person:Winter"_s } },
        { u"The office is shut for the day. Rose arrive demain à la gare.", { u"person:Rose"_s } },
        // Elsewhere the word is the word: opening a sentence, after an article, in lower case, joined to a word
        // that names no one, or in a fixed phrase.
        { u"Hope this helps.", {} },
        { u"We have a grace period of ten days.", {} },
        { u"The Hope sent to the harbour was a ship.", {} },
        { u"Los dolores de cabeza siguen.", {} },
        { u"Grace and favour apartments are rare.", {} },
        { u"Uncle Sam wants you.", {} },
        { u"Will you ask the team?", {} },
        { u"Papá Noel llega esta noche.", {} },
    });
}

// Chat greets in small letters, often before anyone names the person in full; a given name that is also a word, or
// a greeting's second word alone, greets no one.
TEST(PersonRoleCues, AGivenNameGreetedInSmallLettersIsAPerson)
{
    expectFound({
        { u"salut claire, tu as vu le mail ?", { u"person:claire"_s } },
        { u"buenos dias carmen, ¿me mandas el informe?", { u"person:carmen"_s } },
        { u"hola a todos, el informe está listo.", {} },
        { u"hey buddy, the figures are in.", {} },
        { u"en tres dias carmen, la casa.", {} },
    });
}

TEST(PersonRoleCues, ASpanishIdentityNumberKeepsItsLabelAcrossItsHoldersName)
{
    expectFound({
        { u"El DNI de María García Pérez: 12345678Z", { u"person:María García Pérez"_s, u"taxId:12345678Z"_s } },
        { u"DNI Ana Ruiz 12345678Z, caducado.", { u"person:Ana Ruiz"_s, u"taxId:12345678Z"_s } },
        { u"El DNI de Jaime es el 12345678Z.", { u"person:Jaime"_s, u"taxId:12345678Z"_s } },
        // A number whose check letter fails is nobody's, whoever is named before it.
        { u"El DNI de María García Pérez: 12345678A", { u"person:María García Pérez"_s } },
    });
}

TEST(PersonRoleCues, AProgramsClassNamedLikeAFirmIsNoFirm)
{
    expectFound({
        { u"Die Klasse KundenVerwaltung speichert die Kunden.", {} },
        { u"In der Klasse RechnungsVerwaltung fehlt ein Test.", {} },
        { u"The class OrderService keeps the orders.", {} },
        // Without the word that makes it code, a firm keeps its reading.
        { u"Wir arbeiten mit der Stadtverwaltung Bielefeld zusammen.",
            { u"organization:Stadtverwaltung Bielefeld"_s } },
    });
}

TEST(PersonRoleCues, AFamilyNameThatIsAWordIsAPersonWhereTheSentenceGivesThemAPersonsPart)
{
    expectFound({
        // Two of them joined, doing together what people do; the French agreement is a phrase.
        { u"Marchand et Rivière sont d'accord pour jeudi.", { u"person:Marchand"_s, u"person:Rivière"_s } },
        { u"Moreno y Blanco mandan el informe.", { u"person:Moreno"_s, u"person:Blanco"_s } },
        // Joined to the writer, before or after.
        { u"Moreau and I fly out on Monday.", { u"person:Moreau"_s } },
        { u"Brand und ich fahren morgen.", { u"person:Brand"_s } },
        { u"Yo y Blanco vamos mañana.", { u"person:Blanco"_s } },
        // Met or spoken with.
        { u"La reunión con Brand es el jueves.", { u"person:Brand"_s } },
        { u"Das Treffen mit Brand ist am Donnerstag.", { u"person:Brand"_s } },
        { u"Hablé con Moreno ayer.", { u"person:Moreno"_s } },
        // Doing something, a small word between.
        { u"Blanco is still waiting for the figures.", { u"person:Blanco"_s } },
        { u"Blanco está esperando el informe.", { u"person:Blanco"_s } },
        { u"Moreau agrees with the plan.", { u"person:Moreau"_s } },
        // The words where the sentence uses them so: after an article, in lower case, beside another word, what a
        // coffee is taken with, or a pair that only is something together.
        { u"The Brand team meets on Friday.", {} },
        { u"Le marchand de journaux ferme à midi.", {} },
        { u"El Blanco y el Negro combinan bien.", {} },
        { u"Un café con leche, por favor.", {} },
        { u"Fire and Brand are the themes of the show.", {} },
        { u"Brand and marketing agree on the plan.", {} },
    });
}

TEST(PersonRoleCues, AWordTheSentenceThenNamesInFullIsThatPerson)
{
    expectFound({
        { u"Paz es Alba Paz, la nueva jefa.", { u"person:Paz"_s, u"person:Alba Paz"_s } },
        { u"Brand es Ana Brand.", { u"person:Brand"_s, u"person:Ana Brand"_s } },
        // A cake named first is the cake.
        { u"Victoria sponge for Victoria Elphick's leaving do.", { u"person:Victoria Elphick"_s } },
        // In another sentence the word is read on its own.
        { u"Paz y amor. Alba Paz firma la carta.", { u"person:Alba Paz"_s } },
    });
}

TEST(PersonRoleCues, ALanguageAfterAFamilyNameEndsTheName)
{
    expectFound({
        { u"Please write to Monsieur Marchand French customers are waiting.", { u"person:Marchand"_s } },
        { u"Send it to Mrs Moreau English first, then the rest.", { u"person:Moreau"_s } },
        // After a title, a name the lists of births abroad give too is still the family name; a given name commonly
        // borne keeps the language as the family name.
        { u"Please send Mr. Whitfield English and French versions.", { u"person:Whitfield"_s } },
        { u"Mrs. Anne French wrote the report.", { u"person:Anne French"_s } },
    });
}

TEST(PersonRoleCues, ANameThatIsAWordIsTheSubjectOfAClauseAReportedThatOrASubordinatorOpens)
{
    expectFound({
        { u"He wrote that Brand will send the invoice.", { u"person:Brand"_s } },
        { u"I think that Hope sent the draft.", { u"person:Hope"_s } },
        { u"Il a dit que Marchand viendra demain.", { u"person:Marchand"_s } },
        { u"Dice que Blanco llegará el lunes.", { u"person:Blanco"_s } },
        // The "that" that points at a thing, the verb that names no one's act, an article, and what is said of a
        // colour.
        { u"I like that Brand because it lasts.", {} },
        { u"Note that Brand values matter more than price.", {} },
        { u"Il a dit que le marchand viendra demain.", {} },
        { u"Dice que Blanco es mejor para el logo.", {} },
        // A season that comes or begins, where no one of its name was met, after a subordinator or opening its
        // sentence; someone of that name doing what only people do is still someone.
        { u"Ich hoffe, dass Sommer kommt.", {} },
        { u"Wenn Winter beginnt, fahren wir.", {} },
        { u"Lena schreibt, dass Winter morgen kommt.", { u"person:Lena"_s } },
        { u"Winter kommt bald. Wir fahren in die Berge.", {} },
        { u"Winter schreibt, dass sie morgen anruft.", { u"person:Winter"_s } },
    });
}

// The verb a question opens with, in its own language whatever the text's, is no part of the name after it; the
// name alone is whom the question asks about.
TEST(PersonRoleCues, AQuestionsOpeningVerbIsNoPartOfTheNameAfterIt)
{
    expectFound({
        { u"Hat Sommer die Abrechnung geschickt?", { u"person:Sommer"_s } },
        { u"Ist Vogel schon da? Kann Kowalczyk morgen kommen?", { u"person:Vogel"_s, u"person:Kowalczyk"_s } },
        { u"Can Okafor send the invoice? Did Nakamura reply yet?", { u"person:Okafor"_s, u"person:Nakamura"_s } },
        { u"Wir planen das Fest im Garten. Can Okafor send the invoice?", { u"person:Okafor"_s } },
        // The noun German asks of someone follows their name with its capital too.
        { u"Hatte Kowalczyk Zeit? Hat Herr Vogel Urlaub?", { u"person:Kowalczyk"_s, u"person:Vogel"_s } },
        { u"Hat Thomas Müller Zeit?", { u"person:Thomas Müller"_s } },
        // A name no list and no dictionary holds, asked about before what people do; a word the dictionary holds
        // with its capital, or a thing that crashes, is asked about as the thing.
        { u"Has Whitcombe seen it? Can Whitcombe review it today?", { u"person:Whitcombe"_s, u"person:Whitcombe"_s } },
        { u"Has Whitcombe already seen it? Did Osei just reply?", { u"person:Whitcombe"_s, u"person:Osei"_s } },
        { u"Has Brexit passed? Has Zorblix crashed again?", {} },
        // Both words of a full name no list holds, as the question's subject before what people do.
        { u"Did Tendai Osei reply? Where did Tendai Osei leave the keys?",
            { u"person:Tendai Osei"_s, u"person:Tendai Osei"_s } },
        { u"Did Zorblix Osei crash? Did Maersk Drilling sign the contract?", {} },
    });
}

// A listed surname opening its sentence before a helper verb and a participle has done something, in the languages
// whose participles end alike or end the clause; a firm or a town the lists know signs too.
TEST(PersonRoleCues, AListedSurnameBeforeAHelperVerbAndAParticipleHasDoneIt)
{
    expectFound({
        { u"Dupont a signé le contrat.", { u"person:Dupont"_s } },
        { u"Ibáñez ha firmado el acuerdo.", { u"person:Ibáñez"_s } },
        { u"Kowalczyk hat den Vertrag unterschrieben.", { u"person:Kowalczyk"_s } },
        { u"Le comité a signé le contrat.", {} },
        { u"La tempête Ciarán a fermé le port pendant deux jours.", {} },
        { u"Kowalczyk hat den Vertrag im Büro.", {} },
        // German gives its nouns capitals: a name no list holds has done something only where it has no noun's
        // shape, a firm's coined compound keeping its own reading.
        { u"Okonjo hat die Rechnung geschickt. Przybylski hat gestern angerufen.",
            { u"person:Okonjo"_s, u"person:Przybylski"_s } },
        { u"Kundenfeedback hat gezeigt, dass es klappt. Rechnungsstellung hat das erledigt.", {} },
        // The second of two names joined, before what the pair has done.
        { u"Claire et Dupont ont signé le contrat.", { u"person:Claire"_s, u"person:Dupont"_s } },
        { u"Hier, Yolanda y Ibáñez han firmado el acuerdo.", { u"person:Yolanda"_s, u"person:Ibáñez"_s } },
        { u"Le comité et Renault ont signé le contrat.", { u"organization:Renault"_s } },
    });
}

// A family name the lists hold that is no word, written in small letters before what people say, is someone's; a
// word in small letters there is the word.
// A Spanish command with its pronoun joined on opens its sentence as a verb, stressed where no name is.
TEST(PersonRoleCues, ASpanishCommandWithItsPronounIsNoName)
{
    expectFound({
        { u"Recuérdale a la Sra. Robles la cita.", { u"person:Robles"_s } },
        { u"Pregúntale a la Sra. Flor si viene.", { u"person:Flor"_s } },
        { u"Hola. Théophile est absent.", { u"person:Théophile"_s } },
    });
}

TEST(PersonRoleCues, ASurnameInSmallLettersBeforeWhatPeopleSayIsSomeones)
{
    expectFound({
        { u"lindqvist said she would send it tomorrow.", { u"person:lindqvist"_s } },
        { u"Danke. kowalczyk sagt, er schickt die Rechnung.", { u"person:kowalczyk"_s } },
        { u"brand said it would change the logo.", {} },
        { u"im sommer sagt er nichts.", {} },
        // A family name that is an English word too: someone only where it opens its sentence or a clause.
        { u"ok. smith said she would send it.", { u"person:smith"_s } },
        { u"the smith said the gate was fixed, our baker said so too.", {} },
        { u"the smith and baker said the gate was fixed.", {} },
        // After a coordinator mid-sentence, and a name joined to one who says or does.
        { u"ich habe telefoniert und kowalczyk sagt, er schickt es.", { u"person:kowalczyk"_s } },
        // After a word that opens what someone said; an English word there keeps its sense.
        { u"can u remind me what gutierrez said about it?", { u"person:gutierrez"_s } },
        { u"ich weiß nicht mehr, was kowalczyk meinte.", { u"person:kowalczyk"_s } },
        { u"i know what smith said. what brand says matters.", {} },
        { u"j'ai appelé et moreau dit qu'il signe.", { u"person:moreau"_s } },
        { u"marta and lindqvist agreed on the plan.", { u"person:marta"_s, u"person:lindqvist"_s } },
        { u"the bread and butter said nothing, salt and pepper agreed.", {} },
        // A pair who have done something: a helper verb of several and a participle, or German's clause end.
        { u"marta et dupont ont signé le contrat hier.", { u"person:marta"_s, u"person:dupont"_s } },
        { u"marta y ibáñez han firmado el acuerdo.", { u"person:marta"_s, u"person:ibáñez"_s } },
        { u"ok, marta und kowalczyk haben den vertrag unterschrieben.", { u"person:marta"_s, u"person:kowalczyk"_s } },
        { u"le comité et le bureau ont signé, los precios y costes han subido.", {} },
        { u"marta und kowalczyk haben den vertrag im büro.", {} },
    });
}

// A given name in small letters after a preposition one talks, meets or writes with; the words where the talk's own
// language spells them, or no talk stands near.
TEST(PersonRoleCues, AGivenNameInSmallLettersTalkedWithIsSomeones)
{
    expectFound({
        { u"ich habe gestern mit lena gesprochen.", { u"person:lena"_s } },
        { u"wir haben mit martin telefoniert.", { u"person:martin"_s } },
        { u"wir haben mit ernst gesprochen.", {} },
        { u"ok i talked to lena about the budget.", { u"person:lena"_s } },
        { u"j'ai parlé avec yannick hier.", { u"person:yannick"_s } },
        { u"hablé ayer con yolanda sobre el plan.", { u"person:yolanda"_s } },
        // After a coordinator, before what people say.
        { u"on a relu hier et yannick dit oui.", { u"person:yannick"_s } },
        // A name a dictionary of the talk's own language also holds ("martin", a bird), bare after the talk's
        // preposition or before what people say, and one joined by "and" to someone so named.
        { u"ok i talked to martin about the budget.", { u"person:martin"_s } },
        { u"j'ai parlé avec martin hier.", { u"person:martin"_s } },
        { u"on a relu le contrat et martin dit oui.", { u"person:martin"_s } },
        { u"i met with kim and ali for lunch.", { u"person:kim"_s, u"person:ali"_s } },
        { u"quedé con yolanda y marina el lunes.", { u"person:yolanda"_s, u"person:marina"_s } },
        // Straight after a verb that addresses or meets them, or after the French "à" and Spanish "a" of a talk.
        { u"ask yannick about it please, i met martin for coffee.", { u"person:yannick"_s, u"person:martin"_s } },
        { u"frag lena bitte, j'ai appelé yannick.", { u"person:lena"_s, u"person:yannick"_s } },
        { u"j'ai parlé à martin ce matin.", { u"person:martin"_s } },
        { u"llamé a marina esta mañana.", { u"person:marina"_s } },
        { u"ask will about it, tell rose hi, call center is closed.", {} },
        { u"on a parlé à table, llamé a la oficina, we talked a lot.", {} },
        // Joined to the writer, or seen.
        { u"martin and i talked about it, lena y yo hablamos ayer.", { u"person:martin"_s, u"person:lena"_s } },
        { u"je vais voir yannick demain, voy a ver a yolanda.", { u"person:yannick"_s, u"person:yolanda"_s } },
        { u"salt and i, will and i went, we see lily pads.", {} },
        // No talk near the preposition, a manner, a feeling, or a name that is an everyday word.
        { u"cocinamos con lena en invierno.", {} },
        { u"she spoke with grace and calm.", {} },
        { u"hablamos con paz y sin prisa.", {} },
        { u"we talked with hope and met with joy.", {} },
        { u"hablamos con consuelo de todo.", {} },
        // The talk's own word leading on to the noun it qualifies; alone before a time it is the name.
        { u"habló con clara intención de firmar.", {} },
        { u"hablé con clara ayer, i talked to martin yesterday.", { u"person:clara"_s, u"person:martin"_s } },
        { u"i cooked with rose and will be back.", {} },
        { u"i talked to kim and salt came up too.", { u"person:kim"_s } },
    });
}

// Given names that are words too, listed: the words where the sentence names their kind or a title capitalises the
// list, people elsewhere.
TEST(PersonRoleCues, GivenNamesThatAreWordsListedByTheirKindAreTheWords)
{
    expectFound({
        { u"Faith, Hope and Charity are the three theological virtues.", {} },
        { u"The virtues are Faith, Hope and Charity.", {} },
        { u"Rose et Violette sont des fleurs.", {} },
        { u"Des fleurs comme Rose et Violette.", {} },
        { u"Flowers: Rose, Lily and Violet.", {} },
        { u"Faith, Hope And Charity", {} },
        { u"Rose et Violette arrivent demain.", { u"person:Rose"_s, u"person:Violette"_s } },
        { u"Faith, Hope and Charity joined the call.", { u"person:Faith"_s, u"person:Hope"_s, u"person:Charity"_s } },
        { u"I met Hope and Faith yesterday.", { u"person:Hope"_s, u"person:Faith"_s } },
        { u"Hope and Grace sent the plants order.", { u"person:Hope"_s, u"person:Grace"_s } },
    });
}

} // namespace redaction_person_role_cues_test
