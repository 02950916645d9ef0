/*
 * Builds a made-up chat log, one turn a line, with a wanted length and share of personal values.
 * makeConversation takes the lists of one language function and, before each turn, compares the
 * personal characters so far with the text so far; then it appends a plain turn or a pattern whose
 * name slots are filled for one person. All draws come from one engine with a fixed seed, so a
 * change to a list or to the order of draws alters the text that follows. The lists are shared
 * statics that the generator only reads.
 */
#pragma once

#include <QString>
#include <QStringList>

#include <random>

namespace corvane::bench {

/// What people type to an assistant: short turns in the first person, lower case and slips beside tidy sentences,
/// people named in full, by a lone given or family name, in the possessive, and by names that are words too.
struct Conversation
{
    /// Turns that name no one.
    QStringList plain;
    /// Turns with slots: {name} a full name, {given} a given name, {family} a family name, {mail}, {phone}.
    QStringList personal;
    /// Given and family names, each given name met with each family name: a long conversation names many people.
    QStringList given;
    // Joined with `given` only when a turn is written, so eight given and eight family names make
    // 64 full names.
    QStringList family;
    // Picked without regard to the person of the turn, so an address need not match the name
    // beside it.
    QStringList mails;
    QStringList phones;
};

/// About `size` characters of turns, one a line, of which about `personalShare` are personal values; the same text
/// on every run.
inline QString makeConversation(qsizetype size, double personalShare, const Conversation& c)
{
    std::mt19937 random(11);
    QString text;
    text.reserve(size + 256);
    qsizetype personalChars = 0;
    // Captures the engine by reference, so that each call moves the one sequence on. The stated
    // return type hands out the list entry itself, where plain deduction would return a copy. The
    // list must not be empty, since its size is the divisor.
    const auto pick = [&random](const QStringList& list) -> const QString& {
        return list[random() % list.size()];
    };
    // Turns are never cut: the result is at least `size` long and passes it by less than one turn.
    // A size of 0 gives an empty string.
    while (text.size() < size) {
        // The first turn is plain, as 0 >= 0 holds for the empty text. With a share of 0.1 and 60
        // characters written, 0 is below 6 and a personal turn follows; if that brings the text to
        // 130 characters with 13 personal ones, 13 >= 13 holds and a plain turn is next. A share
        // of 0 gives plain turns only.
        if (personalChars >= personalShare * double(text.size())) {
            text += pick(c.plain);
            text += u'\n';
            continue;
        }
        // A copy, because the slots are replaced in place and the list entry has to stay a
        // pattern.
        QString turn = pick(c.personal);
        // Drawn once for the whole turn, so {name}, {given} and {family} mean the same person and
        // a repeated slot repeats its value.
        const QString& given = pick(c.given);
        const QString& family = pick(c.family);
        // Mail and phone are drawn even if the turn has no slot for them, so each personal turn
        // takes five numbers from the engine: pattern, given name, family name, mail, phone. The
        // braces guarantee this order from left to right.
        const std::pair<QString, QString> slots[] = { { QStringLiteral("{name}"), given + u' ' + family },
            { QStringLiteral("{given}"), given }, { QStringLiteral("{family}"), family },
            { QStringLiteral("{mail}"), pick(c.mails) }, { QStringLiteral("{phone}"), pick(c.phones) } };
        for (const auto& [slot, value] : slots) {
            const qsizetype count = turn.count(slot);
            if (count > 0) {
                turn.replace(slot, value);
                personalChars += count * value.size();
            }
        }
        text += turn;
        text += u'\n';
    }
    return text;
}

// The slips are content and have to stay: the turn that asks for a grammar fix would lose its
// point without "we has moved". Hope and Bill are given names here and also ordinary words in
// plain turns, where they add nothing to the personal count.
inline const Conversation& englishConversation()
{
    // Filled by position in the order plain, personal, given, family, mails, phones. All six have
    // the same type, so two lists in the wrong order still compile and silently trade roles.
    static const Conversation c {
        { u"can you make this sound a bit more friendly, it reads too stiff"_qs,
            u"Thanks, that's better. Could you shorten the second paragraph?"_qs,
            u"what does the quarterly report say about the budget for next year"_qs,
            u"Please fix the grammar: we has moved the review to next week because the numbers needs another check."_qs,
            u"ok and turn the notes from the meeting into a short list of action items"_qs,
            u"Summarise the thread in three lines, I only need the decisions."_qs,
            u"Is the draft ready to send or should I wait for the figures?"_qs,
            u"rewrite it so it sounds less like a complaint"_qs,
            u"Hope this makes sense. Will you also check the dates in the table?"_qs,
            u"The Bill of Materials still lists the old parts, can you flag them?"_qs,
            u"i think the intro is too long and the ending too abrupt, any ideas"_qs,
            u"Translate this into plain English for the new starters, please."_qs,
            u"Could you draft a polite reminder about the overdue invoices?"_qs,
            u"we need a shorter title for the slides, something with less jargon"_qs,
            u"What are the risks if the supplier misses the delivery again?"_qs,
            u"Make a table of the costs per month from the figures above."_qs,
            u"can u check the spelling, i typed it on my phone on the train"_qs,
            u"Explain the difference between the two offers in simple words."_qs,
            u"Winter is coming and the heating costs will go up, add a line about that."_qs,
            u"Please keep the tone neutral, the client was upset last time."_qs },
        { u"{name} sent the draft yesterday, can you check it before Friday?"_qs,
            u"{family} agrees with the plan but wants the dates moved."_qs,
            u"tell {given} the figures come tomorrow"_qs, u"{given}'s notes are attached, please tidy them up"_qs,
            u"Action items: {family} to update the budget, {given} to send the slides."_qs,
            u"Hi team, {given} have sent the plan. Regards, {name}"_qs,
            u"please write to {mail} and say the meeting moved"_qs, u"call {name} on {phone} if the file is late"_qs,
            u"{family} s draft is final, can you proofread it"_qs, u"what did {family} say about the review?"_qs,
            u"Mr. {family} asked whether {given} could join the call on Monday."_qs,
            u"{given} {family} and {given} will present, I hope {given} is ready."_qs,
            u"forward this to {given} and cc {family} please"_qs },
        { u"Iris"_qs, u"Kwame"_qs, u"Dana"_qs, u"Rose"_qs, u"Frank"_qs, u"Hope"_qs, u"Bill"_qs, u"Marta"_qs },
        { u"Calloway"_qs, u"Osei"_qs, u"Whitfield"_qs, u"Whitaker"_qs, u"Delaney"_qs, u"Okafor"_qs, u"Kowalczyk"_qs,
            u"Brand"_qs },
        { u"iris.calloway@example.org"_qs, u"k.osei@mail.example"_qs, u"dana_w@example.co.uk"_qs },
        { u"+44 20 7946 0958"_qs, u"(555) 123-4567"_qs, u"07700 900123"_qs },
    };
    return c;
}

// Winter is a family name here and a season in the last plain turn; only the name put in through a
// slot counts as personal. Six given and six family names make 36 full names.
inline const Conversation& germanConversation()
{
    static const Conversation c {
        { u"kannst du das etwas freundlicher formulieren, es klingt zu steif"_qs,
            u"Danke, das ist besser. Kannst du den zweiten Absatz kürzen?"_qs,
            u"was steht im Bericht zum Budget für das nächste Jahr"_qs,
            u"Bitte korrigiere: wir hat die Besprechung auf nächste Woche verschoben, weil die Zahlen noch fehlt."_qs,
            u"mach aus den Notizen der Besprechung eine kurze Liste mit Aufgaben"_qs,
            u"Fass den Verlauf in drei Zeilen zusammen, ich brauche nur die Entscheidungen."_qs,
            u"Ist der Entwurf fertig oder soll ich auf die Zahlen warten?"_qs,
            u"Im Winter ist das Büro zwei Wochen geschlossen, bitte erwähne das auch."_qs },
        { u"{name} hat den Entwurf gestern geschickt, kannst du ihn vor Freitag prüfen?"_qs,
            u"{family} hat zugesagt, möchte aber die Termine verschieben."_qs,
            u"sag {given}, dass die Zahlen morgen kommen"_qs, u"Frau {family} will noch Änderungen."_qs,
            u"Schreib bitte an {mail}, dass sich der Termin verschiebt."_qs,
            u"Ruf {name} unter {phone} an, falls die Datei fehlt."_qs },
        { u"Lena"_qs, u"Jonas"_qs, u"Anna"_qs, u"Hannelore"_qs, u"Sonne"_qs, u"Markus"_qs },
        { u"Winter"_qs, u"Brandt"_qs, u"Schulte"_qs, u"Albers"_qs, u"Lehner"_qs, u"Sommer"_qs },
        { u"l.winter@beispiel.de"_qs, u"j.brandt@firma.example"_qs },
        { u"+49 30 1234567"_qs, u"0171 2345678"_qs },
    };
    return c;
}

// In a turn such as "Madame {family}" the given name is drawn but not used, and only the family
// name counts. A hyphenated given name is one value, so Jean-Luc adds 8 characters with its
// hyphen.
inline const Conversation& frenchConversation()
{
    static const Conversation c {
        { u"tu peux rendre ce texte un peu plus chaleureux, il est trop sec"_qs,
            u"Merci, c'est mieux. Tu peux raccourcir le deuxième paragraphe ?"_qs,
            u"que dit le rapport sur le budget de l'année prochaine"_qs,
            u"Corrige : nous a déplacé la réunion à la semaine prochaine parce que les chiffres manque."_qs,
            u"fais une liste courte des actions à partir des notes de la réunion"_qs,
            u"Le Pôle Logistique attend toujours la réponse pour la région Ouest."_qs },
        { u"{name} a envoyé le brouillon hier, tu peux le relire avant vendredi ?"_qs,
            u"{family} peut-il relire le contrat ?"_qs, u"dis à {given} que les chiffres arrivent demain"_qs,
            u"Madame {family} a transmis le dossier."_qs, u"Écris à {mail} que la réunion est déplacée."_qs,
            u"Appelle {name} au {phone} si le fichier manque."_qs },
        { u"Julien"_qs, u"Paul"_qs, u"Claire"_qs, u"Jean-Luc"_qs, u"Rose"_qs, u"Inès"_qs },
        { u"Rivière"_qs, u"Marchand"_qs, u"Moreau"_qs, u"Lefèvre"_qs, u"Dubois"_qs, u"Fontaine"_qs },
        { u"claire.moreau@exemple.fr"_qs, u"p.marchand@societe.example"_qs },
        { u"+33 1 23 45 67 89"_qs, u"06 12 34 56 78"_qs },
    };
    return c;
}

// Paloma, Dolores and Paz are names and common words alike. "Mesa Directiva" and "Delegación
// Centro" are capitalised but stand in a plain turn, so they do not count as personal. The full
// stop in "El Sr. {family}" does not end the turn; only the line break does.
inline const Conversation& spanishConversation()
{
    static const Conversation c {
        { u"puedes hacer este texto un poco más cercano, suena demasiado seco"_qs,
            u"Gracias, así está mejor. ¿Puedes acortar el segundo párrafo?"_qs,
            u"qué dice el informe sobre el presupuesto del año que viene"_qs,
            u"Corrige: nosotros ha movido la reunión a la semana que viene porque faltan los números."_qs,
            u"haz una lista corta de tareas con las notas de la reunión"_qs,
            u"¿Qué decidió la Mesa Directiva sobre la Delegación Centro?"_qs },
        { u"{name} mandó el borrador ayer, ¿lo puedes revisar antes del viernes?"_qs,
            u"{family} sigue a cargo de la región Norte, ¿verdad?"_qs,
            u"dile a {given} que los números llegan mañana"_qs, u"El Sr. {family} no contesta."_qs,
            u"Escribe a {mail} que la reunión se movió."_qs, u"Llama a {name} al {phone} si falta el archivo."_qs },
        { u"Lucía"_qs, u"Andrés"_qs, u"Paloma"_qs, u"Dolores"_qs, u"Javier"_qs, u"Amparo"_qs },
        { u"Cordero"_qs, u"Robles"_qs, u"Ibanez"_qs, u"Paz"_qs, u"Ruiz"_qs, u"Gil"_qs },
        { u"lucia.cordero@ejemplo.es"_qs, u"a.robles@empresa.example"_qs },
        { u"+34 912 345 678"_qs, u"612 34 56 78"_qs },
    };
    return c;
}

} // namespace corvane::bench
