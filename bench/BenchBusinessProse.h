/*
 * Builds synthetic office mails and minutes of a wanted length and a wanted share of personal
 * values, from word lists kept per language. A caller passes the lists of one language function to
 * makeBusinessProse and gets back one string. A Writer appends whole messages until the length is
 * reached; before each sentence it compares the personal characters so far with the text so far,
 * to choose between a plain sentence and one with slots. All random choices draw from one engine
 * with a fixed seed, so adding, dropping or moving a draw changes the text that follows.
 */
#pragma once

#include <QString>
#include <QStringList>

#include <random>

namespace corvane::bench {

/// Office writing as people send it: mails and minutes with a greeting, paragraphs of whole sentences, headed lists
/// and a signature, each on lines of their own. Personal values stand where they stand in such texts: a colleague
/// named in a sentence, a mail address to write to, a number to call, the firm and town of a client.
struct BusinessProse
{
    /// Sentences that hold nothing personal.
    QStringList sentences;
    /// Sentences with slots: {name} a full name, {given} a given name, {mail}, {phone}, {firm}, {town}, {iban},
    /// {address}.
    QStringList personalSentences;
    // Written as they stand, without slot filling, so a slot put here would show up with its
    // braces. `list` adds the line break; a colon, where wanted, belongs to the entry.
    QStringList headings;
    /// A greeting with {given}, and a closing word before the signature.
    QStringList greetings;
    // Entries carry no punctuation at the end: `message` puts a comma and a line break after them.
    // Greetings differ, as they bring their own comma or colon and go through `filled`, so they
    // may hold any known slot or none.
    QStringList closings;
    // The lists from here down feed the slots, and each pick from them is a separate draw. A full
    // name, a given name and a mail address in one message therefore need not belong to the same
    // person.
    QStringList names;
    // Not derived from `names`: a person added there turns up by given name alone only if that
    // name is added here too.
    QStringList givenNames;
    QStringList mails;
    QStringList phones;
    // Needed by the signature of every message, as `names` is, even when no sentence mentions a
    // client.
    QStringList firms;
    QStringList towns;
    // Fills {iban}. The spaces between the groups count as personal characters, so the GB entry,
    // 22 letters and digits in six groups, counts as 27.
    QStringList accounts;
    // Each entry is a whole address on one line. The town inside it has nothing to do with what
    // {town} picks in the same message.
    QStringList addresses;
};

namespace business_prose_detail {

// Holds the state of one text being built: the engine, the text and the count of personal
// characters, which move on together through all messages. It is an aggregate initialised with
// `words` alone, so `words` has to stay the first member while the others take their defaults.
// Each text needs a fresh Writer, or the engine position and the totals of the earlier text carry
// over.
struct Writer
{
    // A reference, not a copy: the lists must outlive the Writer, and `pick` hands out references
    // into them as well.
    const BusinessProse& words;
    // The standard fixes the number sequence of std::mt19937 for a given seed, so every new Writer
    // starts from the same numbers.
    std::mt19937 random { 7 };
    QString text;
    // Length of the inserted slot values in UTF-16 units, without the sentence around them. Only
    // `filled` adds to it, so a name typed straight into a sentence would be missing from the
    // share.
    qsizetype personalChars = 0;

    // The remainder turns the raw number into an index: 100 gives entry 10 in a list of 30, but
    // entry 7 in a list of 31. Adding or removing an entry thus shifts picks all over the text,
    // not just where the new entry appears. The list must not be empty, because a remainder by
    // zero is undefined. A standard distribution may map the same numbers differently in each
    // library, which the plain remainder avoids.
    const QString& pick(const QStringList& list) { return list[random() % list.size()]; }

    /// `pattern` with each slot filled, the filled characters counted as personal.
    QString filled(const QString& pattern)
    {
        // Built once, on the first call. The pointers to members let one table serve every
        // language, as the list is looked up in `words` when it is used. The order of the table is
        // the order of the draws: in "Our contact in {town} is {name}" the name is drawn before
        // the town. A slot without a row here stays in the text with its braces.
        static const std::pair<QString, const QStringList BusinessProse::*> slots[] = {
            { QStringLiteral("{name}"), &BusinessProse::names },
            { QStringLiteral("{given}"), &BusinessProse::givenNames },
            { QStringLiteral("{mail}"), &BusinessProse::mails },
            { QStringLiteral("{phone}"), &BusinessProse::phones },
            { QStringLiteral("{firm}"), &BusinessProse::firms },
            { QStringLiteral("{town}"), &BusinessProse::towns },
            { QStringLiteral("{iban}"), &BusinessProse::accounts },
            { QStringLiteral("{address}"), &BusinessProse::addresses },
        };
        QString out = pattern;
        for (const auto& [slot, list] : slots) {
            // Each occurrence draws a value of its own, so a pattern with {town} twice could name
            // two different towns. The loop ends when indexOf returns -1, at once for a pattern
            // without this slot.
            for (qsizetype at = out.indexOf(slot); at >= 0; at = out.indexOf(slot, at)) {
                const QString& value = pick(words.*list);
                out.replace(at, slot.size(), value);
                // Counts the value and not the slot: {town} has six characters, but "Leeds" adds
                // five. The count rises before the caller has appended the sentence, so it briefly
                // runs ahead of `text`; `owesPersonal` is asked either before the filling or after
                // the append, never in between.
                personalChars += value.size();
                // Steps over the inserted value, so that it is not searched again for the same
                // slot. In "Our contact in {town}" the slot stands at 15; with "Leeds" put in, the
                // next search starts at 20, right behind the word.
                at += value.size();
            }
        }
        return out;
    }

    // Compares running totals of the whole text, so a shortfall in one message is made up in the
    // next. With a share of 0.1 and 1000 characters written, 80 personal ones are too few (80 <
    // 100) and 100 are enough. A share of 0 never owes anything. A share higher than the personal
    // sentences can carry is owed all the time, and the text stays below it.
    bool owesPersonal(double share) const { return double(personalChars) < share * double(text.size()); }

    QString sentence(double share)
    {
        // Plain sentences skip `filled`, so they must hold no slots. Either branch takes one draw
        // for the sentence; the personal one then takes one more for each slot in it.
        return owesPersonal(share) ? filled(pick(words.personalSentences)) : pick(words.sentences);
    }

    void paragraph(double share)
    {
        // Two to five sentences, as the remainder by 4 is 0 to 3.
        const int count = 2 + int(random() % 4);
        for (int i = 0; i < count; ++i) {
            if (i > 0) {
                text += u' ';
            }
            // Appending one by one matters: each call to `sentence` reads the length and the
            // personal count as the sentence before left them. Choosing all sentences first and
            // appending them afterwards would compare against an outdated length.
            text += sentence(share);
        }
        // Ends the last line and leaves a blank one, so that the next paragraph, heading or
        // closing word starts on a line of its own.
        text += QStringLiteral("\n\n");
    }

    // Takes the same share as a paragraph and goes through the same `sentence`, so list items may
    // be plain or personal. The heading, dashes and line breaks only lengthen the text, which
    // slightly raises the number of personal characters owed later.
    void list(double share)
    {
        text += pick(words.headings) + u'\n';
        // Two to four items.
        const int count = 2 + int(random() % 3);
        for (int i = 0; i < count; ++i) {
            text += QStringLiteral("- ") + sentence(share) + u'\n';
        }
        // Each item ends with a single line break, so this one makes the blank line that sets the
        // list off from the next part.
        text += u'\n';
    }

    /// One mail or set of minutes.
    void message(double share)
    {
        // Any slot in the greeting is filled whatever the share is, while a title for minutes has
        // none and passes through unchanged. As the greeting comes first, `text` is not empty when
        // the first sentence asks `owesPersonal`.
        text += filled(pick(words.greetings)) + QStringLiteral("\n\n");
        // Two to five parts, each a paragraph or a list.
        const int parts = 2 + int(random() % 4);
        for (int i = 0; i < parts; ++i) {
            // One value in three leads to a list. The draw is made anew for each part, so a
            // message may consist of lists only or have none.
            if (random() % 3 == 0) {
                list(share);
            } else {
                paragraph(share);
            }
        }
        // Name and firm are filled without a look at the share, so every message holds some
        // personal values even at a share of 0. Minutes get the same closing word and signature as
        // mails.
        text += pick(words.closings) + QStringLiteral(",\n") + filled(QStringLiteral("{name}\n{firm}\n"));
        // Asked only once the signature is in `text`, so that its name and firm already count.
        // With a share of 0.1 and 600 characters, 55 personal ones bring the phone number in (55 <
        // 60), while 65 leave it out.
        if (owesPersonal(share)) {
            text += filled(QStringLiteral("{phone}\n"));
        }
        // The blank line between two messages. The finished text ends with it too.
        text += u'\n';
    }
};

} // namespace business_prose_detail

/// About `size` characters of messages of `words`, `personalShare` of them personal values; the same text on every
/// run.
inline QString makeBusinessProse(qsizetype size, double personalShare, const BusinessProse& words)
{
    business_prose_detail::Writer writer { words };
    // The last message may run past `size`; the extra room spares it a new allocation as long as
    // it fits. The text itself does not depend on this number.
    writer.text.reserve(size + 4096);
    // Messages are never cut, so the result is at least `size` long: at 990 of 1000 characters one
    // more full message follows. Small sizes overshoot most in proportion, and a size of 0 gives
    // an empty string.
    while (writer.text.size() < size) {
        writer.message(personalShare);
    }
    // Returning a member copies the QString, but the copy shares the characters instead of
    // duplicating them.
    return writer.text;
}

// The plain sentences hold dates, times, department names and capitalised terms such as Northern
// Region. They leave the personal count untouched, so the share is made up of slot values alone.
// Some of the given names, such as Hope and Bill, are ordinary English words as well.
inline const BusinessProse& englishBusinessProse()
{
    // Initialised once, on the first call, even when several threads arrive together. It lives
    // until the program ends, so a Writer can hold on to the reference. The designated
    // initialisers must follow the order of the fields in BusinessProse; moving a field there
    // means moving it in each language function.
    static const BusinessProse prose {
        .sentences = {
            u"Thanks for the quick turnaround on the quarterly figures."_qs,
            u"The steering committee approved the revised budget on Tuesday."_qs,
            u"We still need sign-off from Legal before the contract goes out."_qs,
            u"Please review the attached draft and send me your comments by Friday."_qs,
            u"The migration to the new CRM is on track for the end of March."_qs,
            u"Customer satisfaction rose by four points compared with last year."_qs,
            u"I have moved the kickoff meeting to Thursday at 10:30 in the Board Room."_qs,
            u"Our Q3 forecast assumes a modest recovery in the retail segment."_qs,
            u"The vendor confirmed that the shipment will arrive next Monday."_qs,
            u"Let me know if anything in the proposal is unclear."_qs,
            u"Headcount stays flat until the hiring freeze is lifted in January."_qs,
            u"The pilot in the Northern Region exceeded its targets by twelve percent."_qs,
            u"Marketing will prepare a short deck for the All Hands on Wednesday."_qs,
            u"Support tickets dropped after the November release fixed the login issue."_qs,
            u"We agreed to revisit the pricing model once the survey results are in."_qs,
            u"The audit found no material issues, only two minor recommendations."_qs,
            u"Could you share the latest version of the project plan?"_qs,
            u"Travel expenses must be submitted through the portal within thirty days."_qs,
            u"The new onboarding checklist is available on the intranet."_qs,
            u"Our team will cover the trade fair in Hall 4, stand B12."_qs,
            u"The Finance team needs the purchase orders before the books close."_qs,
            u"As discussed, the rollout will happen in three phases."_qs,
            u"The SLA for priority tickets remains four business hours."_qs,
            u"Attendance at the training sessions was lower than expected."_qs,
            u"We will present the final numbers at the Annual Review in May."_qs,
            u"The warehouse is closed over the holidays from 24 December to 2 January."_qs,
            u"Product Management asked for more detail on the integration timeline."_qs,
            u"Please use the shared folder rather than sending large attachments."_qs,
            u"The risk register was updated after last week's workshop."_qs,
            u"Overall the quarter closed slightly ahead of plan."_qs,
        },
        .personalSentences = {
            u"{name} will take over the account from next month."_qs,
            u"Please send the signed copy to {mail} so we can file it."_qs,
            u"You can reach {given} on {phone} if the delivery is late."_qs,
            u"The meeting with {firm} in {town} went well and they asked for a second quote."_qs,
            u"The invoice should be paid to {iban} by the end of the month."_qs,
            u"The samples were sent to {address} on Monday."_qs,
            u"{given} and I met the team at {firm} to walk through the renewal."_qs,
            u"I spoke with {name} from {firm} about the delayed order."_qs,
            u"Copy {mail} on anything that concerns the tender."_qs,
            u"Our contact in {town} is {name}, who handles purchasing."_qs,
        },
        .headings = { u"Action items:"_qs, u"Next steps"_qs, u"Agenda"_qs, u"Open questions:"_qs, u"Decisions"_qs },
        .greetings = { u"Hi {given},"_qs, u"Dear {name},"_qs, u"Hello team,"_qs, u"Minutes of the weekly sync"_qs },
        .closings = { u"Best regards"_qs, u"Kind regards"_qs, u"Thanks"_qs, u"Cheers"_qs },
        .names = { u"Anna Schmidt"_qs, u"Hope Delaney"_qs, u"Bill Okafor"_qs, u"Rose Whitaker"_qs, u"Daniel Brooks"_qs,
            u"Priya Natarajan"_qs, u"Tom Fletcher"_qs, u"Laura Jennings"_qs },
        .givenNames = { u"Anna"_qs, u"Hope"_qs, u"Bill"_qs, u"Rose"_qs, u"Daniel"_qs, u"Priya"_qs, u"Tom"_qs },
        .mails = { u"john.miller@example.org"_qs, u"sarah_j@mail.co.uk"_qs, u"d.brooks@northwind.com"_qs },
        .phones = { u"+44 20 7946 0958"_qs, u"(555) 123-4567"_qs, u"+1 212 555 0143"_qs },
        .firms = { u"Northwind Traders"_qs, u"Fabrikam Ltd"_qs, u"Contoso Inc."_qs, u"Siemens AG"_qs },
        .towns = { u"Leeds"_qs, u"Bristol"_qs, u"Manchester"_qs, u"Boston"_qs },
        .accounts = { u"GB82 WEST 1234 5698 7654 32"_qs, u"DE89 3704 0044 0532 0130 00"_qs },
        .addresses = { u"14 Kingsley Road, Harrogate HG1 5JT"_qs, u"221 Baker Street, London NW1 6XE"_qs },
    };
    return prose;
}

// The words around a slot are never adapted to its value. The sentences here put the feminine
// "der" before {firm}, which suits company forms such as GmbH, AG and KG. A new entry has to be
// read in each sentence that uses its slot, not just in one.
inline const BusinessProse& germanBusinessProse()
{
    // Lengths are in UTF-16 units, where an umlaut is one: "für" counts as 3, although it takes 4
    // bytes in UTF-8. Size and share therefore refer to the characters of the QString and not to
    // the bytes of a saved file.
    static const BusinessProse prose {
        .sentences = {
            u"Vielen Dank für die schnelle Rückmeldung zu den Quartalszahlen."_qs,
            u"Der Lenkungsausschuss hat das überarbeitete Budget am Dienstag freigegeben."_qs,
            u"Vor dem Versand des Vertrags brauchen wir noch die Freigabe der Rechtsabteilung."_qs,
            u"Bitte prüfen Sie den beigefügten Entwurf und schicken Sie mir Ihre Anmerkungen bis Freitag."_qs,
            u"Die Umstellung auf das neue CRM liegt im Plan für Ende März."_qs,
            u"Die Kundenzufriedenheit ist gegenüber dem Vorjahr um vier Punkte gestiegen."_qs,
            u"Das Auftaktgespräch habe ich auf Donnerstag um 10:30 Uhr im Besprechungsraum verlegt."_qs,
            u"Unsere Prognose für das dritte Quartal geht von einer leichten Erholung im Handel aus."_qs,
            u"Der Lieferant hat bestätigt, dass die Ware am kommenden Montag eintrifft."_qs,
            u"Melden Sie sich gern, wenn im Angebot etwas unklar ist."_qs,
            u"Die Zahl der Stellen bleibt gleich, bis der Einstellungsstopp im Januar aufgehoben wird."_qs,
            u"Das Pilotprojekt in der Region Nord hat seine Ziele um zwölf Prozent übertroffen."_qs,
            u"Das Marketing bereitet für die Betriebsversammlung am Mittwoch eine kurze Präsentation vor."_qs,
            u"Nach dem Update im November gingen die Anfragen beim Support deutlich zurück."_qs,
            u"Wir haben vereinbart, das Preismodell nach Auswertung der Umfrage erneut zu besprechen."_qs,
            u"Die Prüfung ergab keine wesentlichen Mängel, nur zwei kleinere Empfehlungen."_qs,
            u"Könnten Sie mir die aktuelle Fassung des Projektplans schicken?"_qs,
            u"Reisekosten sind innerhalb von dreißig Tagen über das Portal einzureichen."_qs,
            u"Die neue Checkliste für die Einarbeitung steht im Intranet bereit."_qs,
            u"Unser Team betreut den Stand auf der Messe in Halle 4."_qs,
            u"Die Buchhaltung benötigt die Bestellungen vor dem Monatsabschluss."_qs,
            u"Wie besprochen erfolgt die Einführung in drei Phasen."_qs,
            u"Die Reaktionszeit für dringende Tickets bleibt bei vier Stunden."_qs,
            u"Die Teilnahme an den Schulungen war geringer als erwartet."_qs,
            u"Die endgültigen Zahlen stellen wir bei der Jahresbilanz im Mai vor."_qs,
            u"Das Lager bleibt über die Feiertage vom 24. Dezember bis 2. Januar geschlossen."_qs,
            u"Das Produktmanagement bat um mehr Einzelheiten zum Zeitplan der Anbindung."_qs,
            u"Bitte nutzen Sie den gemeinsamen Ordner statt großer Anhänge."_qs,
            u"Das Risikoregister wurde nach dem Workshop der letzten Woche aktualisiert."_qs,
            u"Insgesamt schloss das Quartal leicht über Plan ab."_qs,
        },
        .personalSentences = {
            u"{name} übernimmt das Konto ab dem nächsten Monat."_qs,
            u"Bitte senden Sie das unterschriebene Exemplar an {mail}, damit wir es ablegen können."_qs,
            u"Sie erreichen {given} unter {phone}, falls sich die Lieferung verzögert."_qs,
            u"Das Treffen mit der {firm} in {town} verlief gut, und man bat um ein zweites Angebot."_qs,
            u"Die Rechnung ist bis Monatsende auf das Konto {iban} zu überweisen."_qs,
            u"Die Muster gingen am Montag an {address}."_qs,
            u"{given} und ich haben das Team der {firm} getroffen, um die Verlängerung durchzugehen."_qs,
            u"Ich habe mit {name} von der {firm} über die verspätete Bestellung gesprochen."_qs,
            u"Setzen Sie bitte {mail} bei allem in Kopie, was die Ausschreibung betrifft."_qs,
            u"Unser Ansprechpartner in {town} ist {name}, zuständig für den Einkauf."_qs,
        },
        .headings = { u"Aufgaben:"_qs, u"Nächste Schritte"_qs, u"Tagesordnung"_qs, u"Offene Fragen:"_qs,
            u"Beschlüsse"_qs },
        .greetings = { u"Hallo {given},"_qs, u"Sehr geehrte Frau {name},"_qs, u"Liebes Team,"_qs,
            u"Protokoll der Wochenbesprechung"_qs },
        .closings = { u"Viele Grüße"_qs, u"Mit freundlichen Grüßen"_qs, u"Danke"_qs, u"Beste Grüße"_qs },
        .names = { u"Anna Schmidt"_qs, u"Hannelore Brandt"_qs, u"Johannes Brandt"_qs, u"Markus Lehner"_qs,
            u"Katrin Weber"_qs, u"Stefan Hoffmann"_qs, u"Julia Krämer"_qs },
        .givenNames = { u"Anna"_qs, u"Hannelore"_qs, u"Markus"_qs, u"Katrin"_qs, u"Stefan"_qs, u"Julia"_qs },
        .mails = { u"k.weber@beispiel.de"_qs, u"einkauf@brandt-logistik.de"_qs, u"m.lehner@firma.de"_qs },
        .phones = { u"+49 30 1234567"_qs, u"030 / 123 456 78"_qs, u"0171 2345678"_qs },
        .firms = { u"Brandt Logistik GmbH"_qs, u"Siemens AG"_qs, u"Hoffmann & Söhne KG"_qs, u"Weber Maschinenbau"_qs },
        .towns = { u"Kassel"_qs, u"Rosenheim"_qs, u"Eschwege"_qs, u"Bad Wildungen"_qs },
        .accounts = { u"DE89 3704 0044 0532 0130 00"_qs, u"DE02 1203 0000 0000 2020 51"_qs },
        .addresses = { u"Lindenweg 4, 34117 Kassel"_qs, u"Lindenstraße 14, 60313 Frankfurt am Main"_qs },
    };
    return prose;
}

// Colons and question marks have a space before them, as French spelling wants; it belongs to the
// entries, since the Writer adds none. Towns must read well behind "à": La Rochelle does, while a
// name starting with "Le" would need "au" instead. Addresses start with the house number, which
// fits the "au" in front of {address}.
inline const BusinessProse& frenchBusinessProse()
{
    static const BusinessProse prose {
        .sentences = {
            u"Merci pour votre retour rapide sur les chiffres du trimestre."_qs,
            u"Le comité de pilotage a validé le budget révisé mardi."_qs,
            u"Il nous faut encore l'accord du service juridique avant d'envoyer le contrat."_qs,
            u"Merci de relire le projet ci-joint et de m'envoyer vos remarques d'ici vendredi."_qs,
            u"La migration vers le nouveau CRM est prévue pour la fin mars."_qs,
            u"La satisfaction des clients a progressé de quatre points par rapport à l'an dernier."_qs,
            u"J'ai déplacé la réunion de lancement à jeudi 10 h 30 dans la salle du conseil."_qs,
            u"Nos prévisions pour le troisième trimestre supposent une légère reprise du commerce."_qs,
            u"Le fournisseur a confirmé que la livraison arrivera lundi prochain."_qs,
            u"N'hésitez pas à me dire si un point de la proposition n'est pas clair."_qs,
            u"Les effectifs restent stables jusqu'à la levée du gel des embauches en janvier."_qs,
            u"Le projet pilote de la région Nord a dépassé ses objectifs de douze pour cent."_qs,
            u"Le marketing prépare une courte présentation pour la réunion générale de mercredi."_qs,
            u"Les demandes au support ont baissé après la mise à jour de novembre."_qs,
            u"Nous avons convenu de revoir la grille tarifaire une fois l'enquête terminée."_qs,
            u"L'audit n'a relevé aucun problème majeur, seulement deux recommandations."_qs,
            u"Pourriez-vous m'envoyer la dernière version du planning du projet ?"_qs,
            u"Les notes de frais doivent être déposées sur le portail sous trente jours."_qs,
            u"La nouvelle liste d'accueil des arrivants est disponible sur l'intranet."_qs,
            u"Notre équipe tiendra le stand du salon dans le hall 4."_qs,
            u"La comptabilité a besoin des bons de commande avant la clôture du mois."_qs,
            u"Comme convenu, le déploiement se fera en trois étapes."_qs,
            u"Le délai de réponse pour les demandes urgentes reste de quatre heures."_qs,
            u"La participation aux formations a été plus faible que prévu."_qs,
            u"Nous présenterons les chiffres définitifs lors du bilan annuel en mai."_qs,
            u"L'entrepôt sera fermé pendant les fêtes, du 24 décembre au 2 janvier."_qs,
            u"La gestion des produits a demandé plus de détails sur le calendrier d'intégration."_qs,
            u"Merci d'utiliser le dossier partagé plutôt que d'envoyer de gros fichiers."_qs,
            u"Le registre des risques a été mis à jour après l'atelier de la semaine dernière."_qs,
            u"Dans l'ensemble, le trimestre s'est terminé légèrement au-dessus du plan."_qs,
        },
        .personalSentences = {
            u"{name} reprendra le dossier à partir du mois prochain."_qs,
            u"Merci d'envoyer l'exemplaire signé à {mail} pour que nous puissions le classer."_qs,
            u"Vous pouvez joindre {given} au {phone} si la livraison est en retard."_qs,
            u"La réunion avec {firm} à {town} s'est bien passée et ils ont demandé un second devis."_qs,
            u"La facture est à régler sur le compte {iban} avant la fin du mois."_qs,
            u"Les échantillons ont été envoyés au {address} lundi."_qs,
            u"{given} et moi avons rencontré l'équipe de {firm} pour parler du renouvellement."_qs,
            u"J'ai parlé avec {name} de {firm} au sujet de la commande en retard."_qs,
            u"Mettez {mail} en copie de tout ce qui concerne l'appel d'offres."_qs,
            u"Notre contact à {town} est {name}, qui s'occupe des achats."_qs,
        },
        .headings = { u"Actions :"_qs, u"Prochaines étapes"_qs, u"Ordre du jour"_qs, u"Questions ouvertes :"_qs,
            u"Décisions"_qs },
        .greetings = { u"Bonjour {given},"_qs, u"Chère Madame {name},"_qs, u"Bonjour à tous,"_qs,
            u"Compte rendu de la réunion hebdomadaire"_qs },
        .closings = { u"Cordialement"_qs, u"Bien à vous"_qs, u"Merci"_qs, u"Bonne journée"_qs },
        .names = { u"Pierre Dubois"_qs, u"Claire Martin"_qs, u"Jean Dupont"_qs, u"Sophie Moreau"_qs,
            u"Jean-Luc Moreau"_qs, u"Isabelle Lefèvre"_qs, u"Thomas Girard"_qs },
        .givenNames = { u"Pierre"_qs, u"Claire"_qs, u"Sophie"_qs, u"Isabelle"_qs, u"Thomas"_qs },
        .mails = { u"claire.martin@exemple.fr"_qs, u"achats@dubois-transports.fr"_qs, u"t.girard@societe.fr"_qs },
        .phones = { u"+33 1 23 45 67 89"_qs, u"01 23 45 67 89"_qs, u"06 12 34 56 78"_qs },
        .firms = { u"Dubois Transports SARL"_qs, u"Renault"_qs, u"Martin Conseil SAS"_qs, u"Girard et Fils"_qs },
        .towns = { u"Villeurbanne"_qs, u"Lyon"_qs, u"La Rochelle"_qs, u"Nantes"_qs },
        .accounts = { u"FR76 3000 6000 0112 3456 7890 189"_qs, u"FR14 2004 1010 0505 0001 3M02 606"_qs },
        .addresses = { u"12 rue de la Paix, 75002 Paris"_qs, u"8 avenue Jean Jaurès, 69007 Lyon"_qs },
    };
    return prose;
}

// Opening question marks and the colon of the formal greeting are part of the entries, as the
// Writer adds punctuation only after the closing word. When a further language is modelled on
// this, every field has to be given: a field left out still compiles, but becomes an empty list
// that `pick` cannot draw from.
inline const BusinessProse& spanishBusinessProse()
{
    static const BusinessProse prose {
        .sentences = {
            u"Gracias por la rápida respuesta sobre las cifras del trimestre."_qs,
            u"El comité de dirección aprobó el presupuesto revisado el martes."_qs,
            u"Todavía necesitamos el visto bueno del departamento jurídico antes de enviar el contrato."_qs,
            u"Por favor, revisa el borrador adjunto y envíame tus comentarios antes del viernes."_qs,
            u"La migración al nuevo CRM sigue prevista para finales de marzo."_qs,
            u"La satisfacción de los clientes subió cuatro puntos respecto al año pasado."_qs,
            u"He movido la reunión de arranque al jueves a las 10:30 en la sala de juntas."_qs,
            u"Nuestra previsión para el tercer trimestre supone una ligera recuperación del comercio."_qs,
            u"El proveedor confirmó que el envío llegará el próximo lunes."_qs,
            u"Avísame si algo de la propuesta no está claro."_qs,
            u"La plantilla se mantiene igual hasta que se levante la congelación de contrataciones en enero."_qs,
            u"El proyecto piloto de la región Norte superó sus objetivos en un doce por ciento."_qs,
            u"Marketing preparará una breve presentación para la reunión general del miércoles."_qs,
            u"Las consultas al soporte bajaron tras la actualización de noviembre."_qs,
            u"Acordamos revisar el modelo de precios cuando tengamos los resultados de la encuesta."_qs,
            u"La auditoría no encontró problemas importantes, solo dos recomendaciones menores."_qs,
            u"¿Podrías enviarme la última versión del plan del proyecto?"_qs,
            u"Los gastos de viaje deben presentarse en el portal en un plazo de treinta días."_qs,
            u"La nueva lista de incorporación está disponible en la intranet."_qs,
            u"Nuestro equipo atenderá el estand de la feria en el pabellón 4."_qs,
            u"Contabilidad necesita las órdenes de compra antes del cierre del mes."_qs,
            u"Como comentamos, el despliegue se hará en tres fases."_qs,
            u"El tiempo de respuesta para las incidencias urgentes sigue siendo de cuatro horas."_qs,
            u"La asistencia a las formaciones fue menor de lo esperado."_qs,
            u"Presentaremos las cifras definitivas en el balance anual de mayo."_qs,
            u"El almacén estará cerrado durante las fiestas, del 24 de diciembre al 2 de enero."_qs,
            u"Gestión de producto pidió más detalles sobre el calendario de integración."_qs,
            u"Por favor, usad la carpeta compartida en lugar de enviar archivos grandes."_qs,
            u"El registro de riesgos se actualizó después del taller de la semana pasada."_qs,
            u"En conjunto, el trimestre cerró ligeramente por encima del plan."_qs,
        },
        .personalSentences = {
            u"{name} se hará cargo de la cuenta a partir del mes que viene."_qs,
            u"Envía la copia firmada a {mail} para que podamos archivarla."_qs,
            u"Puedes localizar a {given} en el {phone} si el envío se retrasa."_qs,
            u"La reunión con {firm} en {town} fue bien y pidieron un segundo presupuesto."_qs,
            u"La factura debe pagarse en la cuenta {iban} antes de fin de mes."_qs,
            u"Las muestras se enviaron a {address} el lunes."_qs,
            u"{given} y yo nos reunimos con el equipo de {firm} para repasar la renovación."_qs,
            u"Hablé con {name} de {firm} sobre el pedido retrasado."_qs,
            u"Pon en copia a {mail} en todo lo relativo a la licitación."_qs,
            u"Nuestro contacto en {town} es {name}, que lleva las compras."_qs,
        },
        .headings = { u"Tareas:"_qs, u"Próximos pasos"_qs, u"Orden del día"_qs, u"Preguntas abiertas:"_qs,
            u"Acuerdos"_qs },
        .greetings = { u"Hola {given},"_qs, u"Estimada {name}:"_qs, u"Hola a todos,"_qs,
            u"Acta de la reunión semanal"_qs },
        .closings = { u"Saludos"_qs, u"Un saludo"_qs, u"Gracias"_qs, u"Atentamente"_qs },
        .names = { u"María García"_qs, u"José Luis Ortega"_qs, u"Amparo Beltrán"_qs, u"Lucía Fernández"_qs,
            u"Javier Morales"_qs, u"Carmen Ruiz"_qs, u"Pablo Navarro"_qs },
        .givenNames = { u"María"_qs, u"Amparo"_qs, u"Lucía"_qs, u"Javier"_qs, u"Carmen"_qs, u"Pablo"_qs },
        .mails = { u"jorge.ruiz@ejemplo.es"_qs, u"compras@ibarra.es"_qs, u"l.fernandez@empresa.es"_qs },
        .phones = { u"+34 912 345 678"_qs, u"(+34) 912 345 678"_qs, u"612 34 56 78"_qs },
        .firms = { u"Construcciones Ibarra S.L."_qs, u"Telefónica"_qs, u"Navarro y Asociados"_qs,
            u"Distribuciones Morales S.A."_qs },
        .towns = { u"Alcobendas"_qs, u"Valencia"_qs, u"Zaragoza"_qs, u"Bilbao"_qs },
        .accounts = { u"ES91 2100 0418 4502 0005 1332"_qs, u"ES79 2100 0813 6101 2345 6789"_qs },
        .addresses = { u"Calle Mayor 25, 28013 Madrid"_qs, u"Avenida de la Constitución 8, 41001 Sevilla"_qs },
    };
    return prose;
}

} // namespace corvane::bench
