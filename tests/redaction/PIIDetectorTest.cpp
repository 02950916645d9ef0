#include "redaction/PIIDetector.h"
#include "QtPrinters.h"
#include "platform/DataDetectorDouble.h"
#include "platform/LanguageIdDouble.h"
#include "platform/LanguageTaggerDouble.h"

#include <gtest/gtest.h>

using namespace corvane;

namespace redaction_pii_detector_test {

struct Detectors
{
    std::shared_ptr<LanguageTaggerDouble> tagger = std::make_shared<LanguageTaggerDouble>();
    std::shared_ptr<LanguageIdDouble> languageId = std::make_shared<LanguageIdDouble>(QStringLiteral("en"));
    std::shared_ptr<DataDetectorDouble> dataDetector = std::make_shared<DataDetectorDouble>();
    PIIDetector detector { tagger, languageId, dataDetector };
};

QString describe(const QList<DetectedPIIEntity>& entities)
{
    QStringList parts;
    for (const auto& e : entities) {
        parts << rawValue(e.type) + u':' + e.text + u'@' + QString::number(e.start) + u'~'
                + QString::number(e.confidence);
    }
    return parts.join(QStringLiteral(" | "));
}

struct PatternCase
{
    const char* name;
    const char* text;
    // Expected entities as "kind:text", in order; empty = nothing detected.
    std::vector<const char*> expected;
};

class DetectorPatternTable : public ::testing::TestWithParam<PatternCase>
{
};

TEST_P(DetectorPatternTable, FindsExactlyTheseValues)
{
    Detectors d;
    const PatternCase& c = GetParam();
    const QString text = QString::fromUtf8(c.text);
    const auto found = d.detector.detectAll(text);
    QStringList got;
    for (const auto& e : found) {
        got << rawValue(e.type) + u':' + e.text;
        EXPECT_EQ(text.mid(e.start, e.end - e.start), e.text) << "range must cover the value";
    }
    QStringList want;
    for (const char* e : c.expected) {
        want << QString::fromUtf8(e);
    }
    EXPECT_EQ(got, want) << describe(found).toStdString();
}

const PatternCase patternCases[] = {
    { "empty", "", {} },
    { "us phone", "Call 555-123-4567 today", { "phone:555-123-4567" } },
    { "ten equal digits", "Ring 5555555555", {} },
    { "ssn", "SSN 123-45-6789", { "ssn:123-45-6789" } },
    { "tax id after legal prefix", "see section 12-3456789", {} },
    { "tax id after label", "EIN: 12-3456789", { "taxId:12-3456789" } },
    { "amount of 100 is not reported", "pay $100 now", {} },
    { "small amount", "pay $7 now", {} },
    { "amount above 100", "pay $100.01 now", { "currency:$100.01" } },
    { "amount with thousands", "a fee of $2,500 is due", { "currency:$2,500" } },
    { "amount before a comma", "the budget is $180,000, flat on last year", { "currency:$180,000" } },
    { "mrn covers the value only", "MRN: A1234567", { "medicalRecordNumber:A1234567" } },
    { "mrn one distinct character", "MRN: 111111", {} },
    { "valid card", "card 4111 1111 1111 1111", { "creditCard:4111 1111 1111 1111" } },
    { "card failing Luhn", "card 4111 1111 1111 1112", {} },
    { "email with accents", "schreib an jürgen.möller@bäckerei-möller.de bitte",
        { "email:jürgen.möller@bäckerei-möller.de" } },
    { "an at sign between words is no email", "wir treffen uns @ Müller.", {} },
    { "email is not also a url", "write to anna.schmidt@example.org please", { "email:anna.schmidt@example.org" } },
    { "legal entity", "Messrs Patel & Sons, 12 Main Street", { "organization:Messrs Patel & Sons" } },
    // A legal form after a comma closes the firm's name before it; one that is as often a canton, a country or a county
    // does not, and neither does a form after words in lower case.
    { "legal form after a comma", "Firmamos con Ortega y Asociados, S.L. ayer",
        { "organization:Ortega y Asociados, S.L." } },
    { "legal form after a comma at the start", "Acme, Inc. called back", { "organization:Acme, Inc." } },
    { "canton, country and county after a comma", "Baden, AG and Cape Town, SA and Durham, Co. Durham", {} },
    { "a form after words in lower case", "as for the others, Inc. is a suffix", {} },
    { "iban", "IBAN GB82 WEST 1234 5698 7654 32.", { "iban:GB82 WEST 1234 5698 7654 32" } },
    { "two ibans, the second in lower case", "IBAN DE89-3704-0044-0532-0130-00 or de89 3704 0044 0532 0130 00 too",
        { "iban:DE89-3704-0044-0532-0130-00", "iban:de89 3704 0044 0532 0130 00" } },
    { "iban with wrong check digits", "IBAN GB82 WEST 1234 5698 7654 33.", {} },
    // Check digits that pass over an IBAN written two digits longer than its country's name the account; a code of
    // that length whose check fails, or one of no IBAN country, stays a mistyped number.
    { "iban two digits longer whose check passes", "Auf DE58 4005 0000 0012 3456 7890 überweisen.",
        { "iban:DE58 4005 0000 0012 3456 7890" } },
    { "iban two digits longer whose check fails", "Auf DE58 4005 0000 0012 3456 7891 überweisen.", {} },
    { "a code of no iban country", "Tracking JD01 4600 0062 8113 4510 is late.", {} },
    { "aadhaar", "Aadhaar 2341 2341 2346", { "inAadhaar:2341 2341 2346" } },
    { "a German mobile of twelve digits is a phone", "Mein Handy: 0171 52846398, Festnetz", { "phone:0171 52846398" } },
    { "uk national insurance", "NI number AB123456C on file", { "ukNationalInsurance:AB123456C" } },
    { "pan", "PAN ABCDE1234F", { "inPAN:ABCDE1234F" } },
    { "gstin", "GSTIN 27ABCDE1234F1Z5", { "inGSTIN:27ABCDE1234F1Z5" } },
    { "ipv4", "server at 192.168.10.20 is down", { "ipAddress:192.168.10.20" } },
    { "ipv4 out of range", "version 999.1.1.1", {} },
    { "ipv6", "host fe80::1ff:fe23:4567:890a up", { "ipAddress:fe80::1ff:fe23:4567:890a" } },
    { "clock time is not an address", "meet at 10:30:45", {} },
    { "ipv6 loopback", "listening on ::1 only", { "ipAddress:::1" } },
    // Colons in code and prompts parse as IPv6 ("d::" after "std", a bare "::") but are no address.
    { "scope operator is no address", "use std::string and Foo::bar here", {} },
    { "bare double colon is no address", "Translate it to language 'en'::\nBonjour", {} },
    { "hex word before a scope is no address", "call cafe::bed() now", {} },
    { "uk mobile", "mobile 07700 900 123", { "phone:07700 900 123" } },
    { "german number", "Tel. +49 30 1234567", { "phone:+49 30 1234567" } },
    { "german number dialled with zeros", "Tel. 0049 30 1234567 bitte", { "phone:0049 30 1234567" } },
    { "zeros inside a run of digits dial no country", "Print 77 0044 1234 56 on it", {} },
    { "german number with its extension", "Durchwahl 0711/2345-678, sonst", { "phone:0711/2345-678" } },
    { "german mobile after a slash", "Handy 0171/1234567, sonst", { "phone:0171/1234567" } },
    // A phone in brackets after a name leaves the sentence's brackets out and keeps those inside the number.
    { "a phone in brackets after a name", "Ada Moss (+44 20 7946 0000) and Paul (+33 (0)1 42 68 53 00) rang",
        { "phone:+44 20 7946 0000", "phone:+33 (0)1 42 68 53 00" } },
    { "labelled number with an extension", "Rechnung 0711/2345-678 ist offen", {} },
    { "npi", "NPI: 1234567893", { "npi:1234567893" } },
    // Ten digits still look like a phone number once the NPI check fails.
    { "npi failing Luhn", "NPI: 1234567894", { "phone:1234567894" } },
    { "nhs", "NHS number 943 476 5919", { "nhsNumber:943 476 5919" } },
    { "routing", "routing number 011000015", { "routingNumber:011000015" } },
    { "account", "account number: 12345678", { "accountNumber:12345678" } },
    { "swift", "SWIFT: DEUTDEFF500", { "swiftBic:DEUTDEFF500" } },
    { "passport", "passport no. X1234567", { "passport:X1234567" } },
    { "licence with hyphen", "license number 123-456", { "licenseNumber:123-456" } },
    { "licence digits only", "license number 123456", {} },
    { "case number", "Case No. 2023-CV-1234 was filed", { "caseNumber:2023-CV-1234" } },
    { "policy number", "policy number: POL-998877", { "policyNumber:POL-998877" } },
    // Written forms the table above misses: the spaced national insurance number and SSN, and passport
    // and medical-record labels in German, French and Spanish or joined to the value by a verb.
    { "uk national insurance spaced", "NI number AB 12 34 56 C on file", { "ukNationalInsurance:AB 12 34 56 C" } },
    { "ssn spaced", "My SSN is 321 54 9876, thanks", { "ssn:321 54 9876" } },
    { "passport number is", "Her passport number is K4829173 and", { "passport:K4829173" } },
    { "passport number in brackets", "Her passport (no. 533380006) expires", { "passport:533380006" } },
    { "passport number after a comma", "My passport number, 533380006, is on it", { "passport:533380006" } },
    { "a word after the passport is no number", "My passport, boarding card and visa", {} },
    { "passport German", "Die Reisepassnummer lautet C01X00T47.", { "passport:C01X00T47" } },
    { "passport German short", "Reisepass-Nr.: L8H4T2K91 aus Köln", { "passport:L8H4T2K91" } },
    { "passport French", "Numéro de passeport : 22CD67890", { "passport:22CD67890" } },
    { "passport Spanish", "Pasaporte n.º XDA765432 caduca", { "passport:XDA765432" } },
    { "medical record German", "Patientennummer: PN-4471829 gehört", { "medicalRecordNumber:PN-4471829" } },
    { "medical record French", "Dossier médical n° DM-2290471 de", { "medicalRecordNumber:DM-2290471" } },
    { "medical record Spanish", "Número de historia clínica: HC-5512093", { "medicalRecordNumber:HC-5512093" } },
    { "medical record Spanish without clínica", "número de historia HC-2208714, está",
        { "medicalRecordNumber:HC-2208714" } },
    { "mrn written as one code", "numéro MRN-5531208, est", { "medicalRecordNumber:MRN-5531208" } },
    { "a story's number is no record", "la historia 2208714 de la casa", {} },
    // A French record under its permanent identifier, a Spanish one after "N.º de historia" or as a clinic's code
    // after the bare "historia", and one grouped in blanks like a phone number after its label.
    { "record under its French identifier", "Dossier IPP 5512093, service de cardiologie.",
        { "medicalRecordNumber:5512093" } },
    { "Spanish record after its abbreviation", "N.º de historia HC-4471902 en el centro",
        { "medicalRecordNumber:HC-4471902" } },
    { "a clinic's code after the bare history", "paciente de la historia HC-5520931, revisada",
        { "medicalRecordNumber:HC-5520931" } },
    { "record grouped like a phone", "Patient ID 448 221 0937 on the wristband",
        { "medicalRecordNumber:448 221 0937" } },
    { "the same digits without the label", "The patient rang from 448 221 0937 today", { "phone:448 221 0937" } },
    // A few words of the sentence may part the label from the verb that gives its value; without that verb, or across
    // a sentence's end, the number is not the label's.
    { "passport number a few words before its verb", "the passport number we have on file is 120935771.",
        { "passport:120935771" } },
    { "health insurance number as the patient's record", "Die Versichertennummer von Leni lautet M458201937.",
        { "medicalRecordNumber:M458201937" } },
    { "patient's file in French", "Le numéro de dossier patient de Lilou à l'hôpital est le 55029174.",
        { "medicalRecordNumber:55029174" } },
    { "medical history in Spanish", "El número de historia de Valeria en el centro de salud es HC-0093381.",
        { "medicalRecordNumber:HC-0093381" } },
    { "hospital number", "Hospital number: 4471902, ward 6", { "medicalRecordNumber:4471902" } },
    // The patient's, the hospital's or the clinic's number under the other words for it, and a code whose letters
    // stand apart from its digits; a number after a word that names no patient stays what it was.
    { "hospital id with its letters apart", "Hospital ID RX 4412907 for the ward",
        { "medicalRecordNumber:RX 4412907" } },
    { "patient reference", "Patient ref. PN-5530981 attached", { "medicalRecordNumber:PN-5530981" } },
    { "german patient number short", "Pat.-Nr. PN-7715204 bitte angeben", { "medicalRecordNumber:PN-7715204" } },
    { "french patient number", "N° patient NIC-5502817 au dos", { "medicalRecordNumber:NIC-5502817" } },
    { "spanish patient number", "Número de paciente HC-7719043 en la tarjeta", { "medicalRecordNumber:HC-7719043" } },
    { "spanish clinical history short", "NHC: 7719043 en el informe", { "medicalRecordNumber:7719043" } },
    { "french bare dossier code", "Patiente vue, dossier DM-4481207.", { "medicalRecordNumber:DM-4481207" } },
    { "a case file grouped in hyphens stays a reference", "Le dossier DS-7781-2290 est clos.", {} },
    { "a unit number is no patient's", "Unit number RX4412907 on the flat", {} },
    // A clinic's record may be parted by slashes or dots, end in a short group, follow its label's verb at once or
    // go under an admission's or a hospital's number; an order's or a ticket's of the same shape stays theirs.
    { "a record parted by slashes", "Die Patienten-ID KH-2025/00412 wurde vergeben.",
        { "medicalRecordNumber:KH-2025/00412" } },
    { "a record parted by dots", "Fallnummer 2025.004.117 liegt vor.", { "medicalRecordNumber:2025.004.117" } },
    { "a record right after the label's verb", "Ihre Patientennummer lautet 4471-2290-88.",
        { "medicalRecordNumber:4471-2290-88" } },
    { "a record ending in a short group", "Medical record number: 004 481 516 9 on the wristband",
        { "medicalRecordNumber:004 481 516 9" } },
    { "an admission and a hospital number", "Aufnahmenummer 2025-77812, Krankenhausnummer 44812277.",
        { "medicalRecordNumber:2025-77812", "medicalRecordNumber:44812277" } },
    { "a chart after its sign", "Chart #: 55-12-887 for the ward round", { "medicalRecordNumber:55-12-887" } },
    { "a vet's record card", "Ficha VET-55192 para la revisión.", { "medicalRecordNumber:VET-55192" } },
    // The clinic's letters before the grouped digits stay with them, where a phone would take the digits alone.
    { "the clinic's letters before grouped digits", "Hospital number: RXH 123 4567, ward 6",
        { "medicalRecordNumber:RXH 123 4567" } },
    { "a hyphenated code before a group", "Patientennummer: KH-2024 00817 bitte.",
        { "medicalRecordNumber:KH-2024 00817" } },
    { "a letter joined to the first group", "Versichertennummer: A123 456 789 bitte.",
        { "medicalRecordNumber:A123 456 789" } },
    { "a letter after the groups", "Patienten-ID 0815 4711 A im System.", { "medicalRecordNumber:0815 4711 A" } },
    { "a patient's record and a short label", "Patient record number 4471290; Pat.-ID 4471 2290.",
        { "medicalRecordNumber:4471290", "medicalRecordNumber:4471 2290" } },
    { "letters before grouped digits under an invoice's label", "Invoice RXH 123 4567 is paid.", {} },
    { "a ticket and an order in slashes stay theirs", "Ticket MR/2291/77 is closed; Bestellung 2024/00817 folgt.", {} },
    { "a technical sheet is no record", "La ficha técnica 2024 está en la web.", {} },
    // Insurers' numbers carry a check: they are found grouped or run together, and not when it fails.
    { "french social security number", "n° de sécurité sociale 2 85 05 78 006 084 41.",
        { "medicalRecordNumber:2 85 05 78 006 084 41" } },
    { "french social security key wrong", "n° de sécurité sociale 2 85 05 78 006 084 42.", {} },
    { "french insured number run together", "numéro d'assuré 184127511401869",
        { "medicalRecordNumber:184127511401869" } },
    { "spanish social security number", "NUSS 28 12345678 40 del paciente", { "medicalRecordNumber:28 12345678 40" } },
    { "spanish social security slashed", "número de la seguridad social 08/04567812/11",
        { "medicalRecordNumber:08/04567812/11" } },
    { "spanish social security control wrong", "NUSS 28 12345678 41 del paciente", {} },
    { "german health insurance grouped", "KVNR: M 507 318 460", { "medicalRecordNumber:M 507 318 460" } },
    // The insurer may stand between the label and the number, and the card may name it; the check still decides.
    { "german insurer in brackets", "Versichertennummer (AOK): E174668033 bitte mitbringen.",
        { "medicalRecordNumber:E174668033" } },
    { "german insurer after its preposition", "Versichertennr. bei der TK E174668033.",
        { "medicalRecordNumber:E174668033" } },
    { "german insurer's number whose check fails", "Versichertennummer bei der TK: E174668034.", {} },
    { "health card's number", "eGK-Nummer: E174668033", { "medicalRecordNumber:E174668033" } },
    { "french health card", "Carte Vitale n° 1 85 05 78 006 084 91", { "medicalRecordNumber:1 85 05 78 006 084 91" } },
    { "french insurer between", "N° de sécurité sociale auprès de la CPAM : 1 85 05 78 006 084 91",
        { "medicalRecordNumber:1 85 05 78 006 084 91" } },
    // Where the number is kept may stand between the label and its colon, and a question may ask after the colon.
    { "french file between", "Numéro de sécurité sociale au dossier : 1 85 05 78 006 084 91.",
        { "medicalRecordNumber:1 85 05 78 006 084 91" } },
    { "austrian number asked after the colon", "Ihre Sozialversicherungsnummer: ist es 1237 010180?",
        { "medicalRecordNumber:1237 010180" } },
    { "a health card's year is no number", "La carte Vitale de 2024 est arrivée.", {} },
    { "austrian social insurance number", "Sozialversicherungsnummer: 1237 010180 bitte angeben.",
        { "medicalRecordNumber:1237 010180" } },
    { "austrian number run together", "SV-Nummer 1237010180 liegt vor.", { "medicalRecordNumber:1237010180" } },
    { "austrian digits without their label are no record", "Rufen Sie 1237 010180 an.", {} },
    // Under its label the Austrian number is the holder's whatever its check, as its birth date shows; ten digits
    // without a date in them, or an order's, are none.
    { "austrian number whose check fails", "Ihre SV-Nummer 4127 030391 fehlt noch.",
        { "medicalRecordNumber:4127 030391" } },
    { "austrian number asked after in the next sentence",
        "Uns fehlt Ihre Sozialversicherungsnummer. Ist es die 2285 170764?", { "medicalRecordNumber:2285 170764" } },
    { "ten digits under the label without a birth date", "SV-Nummer 4127 453391 fehlt noch.", {} },
    { "an order's digits of the austrian shape", "Bestellung 4127 030391 ist unterwegs.", {} },
    // The Swiss number is grouped by full stops, and asked after in a French question; an order of its shape is none.
    { "swiss social insurance number asked after", "Votre numéro AVS est-il bien le 756.9296.1112.49 ?",
        { "medicalRecordNumber:756.9296.1112.49" } },
    { "swiss number under its german label", "AHV-Nr. 7569296111249 liegt vor.",
        { "medicalRecordNumber:7569296111249" } },
    { "an order of the swiss number's shape", "Commande 756.9296.1112.49 expédiée.", {} },
    { "passport grouped in threes", "passport 533 817 264 on file", { "passport:533 817 264" } },
    // Whose passport it is, or what it is for, may stand between its label and the colon before the number; a word
    // naming another thing after the label leaves the number to that thing.
    { "a passport's owner or trip before its colon",
        "Ann's passport for the Lyon trip: 412093857. Pasaporte de Ana Ruiz: 519283746; Passport number (UK): "
        "603918274.",
        { "passport:412093857", "passport:519283746", "passport:603918274" } },
    { "a passport's owner and trip parted by a comma",
        "Passport for Ann Lee, off to the book fair in Leipzig: 412093857.", { "passport:412093857" } },
    { "an order after a passport photo", "Passport photo order: 412093857, sent to the shop.", {} },
    { "a number after the words' sentence ends", "Passport of Ann. Ticket: 412093857.", {} },
    // An NHS number needs no label in a sentence about a patient, where its check holds; a phone's label, a failed
    // check, a UK phone's leading 0 or a sentence about no patient keeps it a phone.
    { "unlabelled nhs number of a patient", "Patient: Mrs Begum, DOB 02/11/1958, 228 203 6107.",
        { "nhsNumber:228 203 6107" } },
    { "unlabelled nhs number run together", "Referred by her GP, 4857773015, last week.", { "nhsNumber:4857773015" } },
    { "a patient's phone after its label", "Patient Mrs Begum, call 228 203 6107 to book.", { "phone:228 203 6107" } },
    { "a patient's number whose check fails", "Patient: Mrs Begum, 228 203 6108.", { "phone:228 203 6108" } },
    { "no patient in the sentence", "The order ships from 228 203 6107 today.", { "phone:228 203 6107" } },
    { "an invoice of a clinic keeps its number", "Invoice 228 203 6107 for the clinic is paid.", {} },
    { "a ticket about patients keeps its number", "Ticket 228-203-6107: the patient portal is down.", {} },
    { "more labels of a record", "KV-Nummer K-20417733, Réf. patient NIC-5502817, Historia: HC-7719043.",
        { "medicalRecordNumber:K-20417733", "medicalRecordNumber:NIC-5502817", "medicalRecordNumber:HC-7719043" } },
    { "a number after the sentence ends", "Her passport is in the drawer. The order is 120935771.", {} },
    { "a word after the verb", "The patient number we gave was wrong, ticket 44719020 says", {} },
    { "nhs number abbreviated", "NHS no. 401 023 2137, referred", { "nhsNumber:401 023 2137" } },
    // Under its health service's label a number whose check fails is still the patient's record, and so is a Scottish
    // patient's under theirs; the same digits after an order's label, or the phone after them, keep their readings.
    { "nhs number under its label failing its check", "NHS no. 943 476 5918, referred",
        { "medicalRecordNumber:943 476 5918" } },
    { "a Scottish health number", "Your CHI number is 705 362 3173; please quote it.",
        { "medicalRecordNumber:705 362 3173" } },
    { "an order's number failing the check", "Order 943 476 5918 ships today.", {} },
    { "record numbers joined by their verb in English",
        "Her MRN is 00748213, his NHS number is 943 476 5919 and hers was 943 476 5918.",
        // A number failing the NHS check is no NHS number, and still looks like a phone number.
        { "medicalRecordNumber:00748213", "nhsNumber:943 476 5919", "phone:943 476 5918" } },
    { "a record that bears its number", "Le dossier médical de Tom porte le numéro DM-2290471.",
        { "medicalRecordNumber:DM-2290471" } },
    { "the verb before a word", "The MRN system was upgraded in build 20250115", {} },
    // A failed IBAN or card hides no phone number, and labelled numbers are not phones or hosts.
    { "failed iban hides no phone", "IBAN DE89 3704 0044 0532 0130 01 was rejected", {} },
    { "failed card hides no phone", "card 4111 1111 1111 1112 declined", {} },
    { "order number is no phone", "Order 555-123-4567 shipped", {} },
    { "digits hyphenated to a code are the code's", "Serial SN-4471-2290-8812, asset IT-5551234567, ok", {} },
    { "the same digits alone are still found", "Aadhaar 4471 2290 8812 or 555-123-4567",
        { "inAadhaar:4471 2290 8812", "phone:555-123-4567" } },
    { "German account number", "Kontonummer 0532013000, BLZ 37040044.", { "accountNumber:0532013000" } },
    { "French account number", "Numéro de compte : 00012345678 à la banque", { "accountNumber:00012345678" } },
    // Digits without blanks are a phone number only after a phone's label; an order's, or a label's word inside
    // another word, leaves them alone.
    { "labelled phones without blanks", "Telf.: 912345678 o móvil 612345678; Handy 01712345678",
        { "phone:912345678", "phone:612345678", "phone:01712345678" } },
    { "digits without blanks and no phone label", "Order 912345678 by phone, telling 612345678 apart", {} },
    // A UK or German mobile, or a North American number after its 1, is often written as its bare digits, which are
    // more than the ten a bare number otherwise needs; ten digits are never cut from a longer run, whose last digits
    // would leave as written.
    { "UK mobile without blanks", "Text me on 07700900461 tonight", { "phone:07700900461" } },
    { "North American number without blanks", "Dial 12125550199 from abroad", { "phone:12125550199" } },
    { "German mobiles without blanks", "Ruf 01712345678 oder 015112345678 an",
        { "phone:01712345678", "phone:015112345678" } },
    { "eleven digits in no mobile's shape", "Scan 98765432101, then 00012345678, 07012345678 and 10123456789", {} },
    { "a mobile's shape with a digit too many", "We counted 077009004612 grains", {} },
    { "a barcode's thirteen digits", "The jar says 4006381333931 underneath", {} },
    { "an order's mobile-shaped number", "Order 07700900461 shipped", {} },
    { "a mobile inside a longer code", "Ref AB-07700900461 and 07700900461X", {} },
    { "version is no ip address", "Please upgrade to version 4.2.17.201 today", {} },
    // A home folder is named after its user; the folders around it, the file's name and the folders every desktop
    // gives no person stay as written.
    { "a Linux home folder", "The draft is in /home/jmoss/Documents/q3-plan.md now.", { "person:jmoss" } },
    { "a home folder at the end of a sentence", "Everything lives under /home/ada.moss.", { "person:ada.moss" } },
    { "a home folder under another top folder", "Silverblue keeps it in /var/home/tkoval/notes", { "person:tkoval" } },
    { "a macOS home folder", "Open /Users/priya/Desktop/todo.txt", { "person:priya" } },
    { "a file address", "see file:///home/jmoss/report.pdf", { "person:jmoss" } },
    { "a Windows profile with a blank", "Saved to C:\\Users\\Ada Moss\\Downloads\\cv.docx", { "person:Ada Moss" } },
    { "a Windows profile written in code", R"(path = "D:\\Users\\rkhan\\AppData\\x.ini")", { "person:rkhan" } },
    { "a Windows profile in forward slashes", "C:/Users/okafor/Music", { "person:okafor" } },
    { "a profile followed by words", "It was in C:\\Users\\bea and then gone", { "person:bea" } },
    { "folders of no one person", "Copy it from /Users/Shared/x, C:\\Users\\Public\\y and /home/user/z", {} },
    { "a home folder inside a project", "Edit src/home/views.py and docs/Users/guide.md", {} },
    { "a word, not a folder", "Users/admins can go home/away", {} },
};

INSTANTIATE_TEST_SUITE_P(Patterns, DetectorPatternTable, ::testing::ValuesIn(patternCases), CaseNameFromField());

} // namespace redaction_pii_detector_test

using namespace redaction_pii_detector_test;

TEST(PIIDetector, APhoneFromTheDataDetectorInsideAFailedCardIsDropped)
{
    Detectors d;
    d.dataDetector->script(QStringLiteral("9898 3478 8784"), DataDetector::ResultType::phoneNumber);
    d.dataDetector->script(QStringLiteral("+49 30 1234567"), DataDetector::ResultType::phoneNumber);
    const auto found = d.detector.detectAll(QStringLiteral("Card 4175 9898 3478 8784 declined; call +49 30 1234567"));
    ASSERT_EQ(found.size(), 1) << describe(found).toStdString();
    EXPECT_EQ(found[0].text, QStringLiteral("+49 30 1234567"));
}

// Whichever pass reads an amount beside its currency as a phone number, it is money.
TEST(PIIDetector, AnAmountBesideItsCurrencyIsNoPhone)
{
    Detectors d;
    d.dataDetector->script(QStringLiteral("1 250 000 000"), DataDetector::ResultType::phoneNumber);
    d.dataDetector->script(QStringLiteral("+49 30 1234567"), DataDetector::ResultType::phoneNumber);
    const auto found
        = d.detector.detectAll(QStringLiteral("Das Budget: 1 250 000 000 € und 555.123.4567 EUR; Tel. +49 30 1234567"));
    ASSERT_EQ(found.size(), 1) << describe(found).toStdString();
    EXPECT_EQ(found[0].text, QStringLiteral("+49 30 1234567"));
}

// A firm the tagger found in pieces, or longer than the words before the comma, is redacted as one firm with its form.
TEST(PIIDetector, ALegalFormAfterACommaJoinsTheNameFoundBeforeIt)
{
    Detectors d;
    d.tagger->script(QStringLiteral("Acme"), { { NameTag::placeName, 0.9 } });
    d.tagger->script(QStringLiteral("Inc."), { { NameTag::placeName, 0.9 } });
    d.tagger->script(QStringLiteral("Kanzlei weidner Brauer"), { { NameTag::organizationName, 0.9 } });
    const auto found
        = d.detector.detectAll(QStringLiteral("Acme, Inc. and Kanzlei weidner Brauer, GmbH wrote; Anna went home."));
    QStringList got;
    for (const auto& e : found) {
        got << rawValue(e.type) + u':' + e.text;
    }
    EXPECT_EQ(got, (QStringList { u"organization:Acme, Inc."_qs, u"organization:Kanzlei weidner Brauer, GmbH"_qs }));
}

TEST(PIIDetector, PatternBeatsTheDataDetectorOnTheSamePhone)
{
    Detectors d;
    d.dataDetector->script(QStringLiteral("555-123-4567"), DataDetector::ResultType::phoneNumber);
    const auto found = d.detector.detectAll(QStringLiteral("Call 555-123-4567"));
    ASSERT_EQ(found.size(), 1) << describe(found).toStdString();
    EXPECT_EQ(found[0].type, PIIEntityType::phone);
    EXPECT_DOUBLE_EQ(found[0].confidence, 0.9);
}

// A name read on over the weekday a date opens with ends before it, and one that is only the weekday goes; the same
// name where no date follows keeps its length.
TEST(PIIDetector, ANameEndsBeforeTheWeekdayADateOpensWith)
{
    Detectors d;
    d.tagger->script(QStringLiteral("Anna Dienstag"), { { NameTag::personalName, 0.95 } });
    d.tagger->script(QStringLiteral("Montag"), { { NameTag::placeName, 0.95 } });
    d.tagger->script(QStringLiteral("Ben Friday"), { { NameTag::personalName, 0.95 } });
    d.dataDetector->script(QStringLiteral("Dienstag, 19. Mai"), DataDetector::ResultType::date);
    d.dataDetector->script(QStringLiteral("Montag, 1. Juni"), DataDetector::ResultType::date);
    d.dataDetector->script(QStringLiteral("Friday 04/03/2025"), DataDetector::ResultType::date);
    const auto found = d.detector.detectAll(
        QStringLiteral("Anna Dienstag, 19. Mai; Montag, 1. Juni; with Ben Friday 04/03/2025 and Ben Friday alone."));
    QStringList got;
    for (const auto& e : found) {
        got << rawValue(e.type) + u':' + e.text;
    }
    EXPECT_EQ(got,
        (QStringList { u"person:Anna"_qs, u"date:Dienstag, 19. Mai"_qs, u"date:Montag, 1. Juni"_qs, u"person:Ben"_qs,
            u"date:Friday 04/03/2025"_qs, u"person:Ben Friday"_qs }))
        << describe(found).toStdString();
}

// A street read from an NHS number's last digits ("6107, GP Dr") is no address: the number whose check holds stays
// whole, where the longer address would otherwise win the merge and leave the number's first digits in the text.
TEST(PIIDetector, AnAddressStartingInsideACheckedNumberIsDropped)
{
    Detectors d;
    d.dataDetector->script(QStringLiteral("203-6107, GP Dr"), DataDetector::ResultType::address);
    d.dataDetector->script(QStringLiteral("12 Mill Lane, Leeds"), DataDetector::ResultType::address);
    const auto found = d.detector.detectAll(QStringLiteral("NHS no: 228-203-6107, GP Dr Shah, 12 Mill Lane, Leeds."));
    QStringList got;
    for (const auto& e : found) {
        got << rawValue(e.type) + u':' + e.text;
    }
    EXPECT_EQ(got, (QStringList { u"nhsNumber:228-203-6107"_qs, u"address:12 Mill Lane, Leeds"_qs }))
        << describe(found).toStdString();
}

TEST(PIIDetector, DataDetectorKindsAndLinkRules)
{
    Detectors d;
    d.dataDetector->script(QStringLiteral("12 March 2024"), DataDetector::ResultType::date);
    d.dataDetector->script(QStringLiteral("1 Infinite Loop, Cupertino"), DataDetector::ResultType::address);
    d.dataDetector->script(QStringLiteral("https://example.org/x"), DataDetector::ResultType::link,
        QUrl(QStringLiteral("https://example.org/x")));
    d.dataDetector->script(QStringLiteral("mailto-less"), DataDetector::ResultType::link); // no URL: skipped
    d.dataDetector->script(QStringLiteral("bob@example.org"), DataDetector::ResultType::link,
        QUrl(QStringLiteral("mailto:bob@example.org")));
    const QString text = QStringLiteral(
        "On 12 March 2024 at 1 Infinite Loop, Cupertino see https://example.org/x or mailto-less, bob@example.org");
    const auto found = d.detector.detectAll(text);
    QStringList kinds;
    for (const auto& e : found) {
        kinds << rawValue(e.type);
    }
    EXPECT_EQ(kinds, (QStringList { u"date"_qs, u"address"_qs, u"url"_qs, u"email"_qs }))
        << describe(found).toStdString();
}

TEST(PIIDetector, NamePassAppliesThresholdsStopWordsAndBestHypothesis)
{
    Detectors d;
    using H = NameTagHypothesis;
    d.tagger->script(QStringLiteral("Anna Schmidt"), { { NameTag::personalName, 0.9 } });
    d.tagger->script(QStringLiteral("Berlin"), { { NameTag::placeName, 0.74 } }); // below 0.75
    d.tagger->script(QStringLiteral("Globex"), { { NameTag::organizationName, 0.8 } }); // exactly at 0.8
    d.tagger->script(QStringLiteral("Screenshot"), { { NameTag::personalName, 0.99 } });
    d.tagger->script(QStringLiteral("Invoice Team"), { { NameTag::personalName, 0.9 } });
    d.tagger->script(QStringLiteral("Q"), { { NameTag::personalName, 0.99 } });
    // Equal probabilities keep the first; a strictly greater one replaces it.
    d.tagger->script(QStringLiteral("Jordan"), { H { NameTag::placeName, 0.8 }, H { NameTag::personalName, 0.8 } });
    d.tagger->script(QStringLiteral("Paris"), { H { NameTag::personalName, 0.7 }, H { NameTag::placeName, 0.9 } });
    d.tagger->script(QStringLiteral("Other"), { { NameTag::other, 0.99 } });
    const QString text = QStringLiteral(
        "Anna Schmidt met Globex in Berlin; Screenshot by Invoice Team, Q. Jordan and Paris and Other.");
    const auto found = d.detector.detectNames(text);
    QStringList got;
    for (const auto& e : found) {
        got << rawValue(e.type) + u':' + e.text;
    }
    EXPECT_EQ(got,
        (QStringList { u"person:Anna Schmidt"_qs, u"organization:Globex"_qs, u"person:Invoice Team"_qs,
            u"place:Jordan"_qs, u"place:Paris"_qs }));
    EXPECT_EQ(d.tagger->lastLanguage(), QStringLiteral("en"));
}

TEST(PIIDetector, NameRangeKeepsTaggerBlanksButTextIsTrimmed)
{
    Detectors d;
    d.tagger->script(QStringLiteral(" Anna "), { { NameTag::personalName, 0.9 } });
    const QString text = QStringLiteral("Hi Anna here");
    const auto found = d.detector.detectNames(text);
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found[0].text, QStringLiteral("Anna"));
    EXPECT_EQ(found[0].start, 2);
    EXPECT_EQ(found[0].end, 8);
}

TEST(PIIDetector, MissingServicesOnlyRemoveTheirPasses)
{
    PIIDetector detector(nullptr, nullptr, nullptr);
    const auto found = detector.detectAll(QStringLiteral("mail ann@example.org, call 555-123-4567"));
    ASSERT_EQ(found.size(), 2);
    EXPECT_EQ(found[0].type, PIIEntityType::email);
    EXPECT_EQ(found[1].type, PIIEntityType::phone);
}

TEST(PIIDetector, MergeKeepsLongerThenMoreConfidentThenFirstDetected)
{
    PIIDetector detector(nullptr, nullptr, nullptr);
    auto entity = [](const char* text, qsizetype start, PIIEntityType type, double confidence) {
        const QString t = QString::fromUtf8(text);
        return DetectedPIIEntity { t, start, start + t.size(), type, confidence };
    };
    struct Case
    {
        const char* name;
        QList<DetectedPIIEntity> input;
        QList<DetectedPIIEntity> expected;
    };
    const auto a = entity("abcd", 0, PIIEntityType::phone, 0.9);
    const auto longer = entity("abcdef", 0, PIIEntityType::creditCard, 0.5);
    const auto sameMoreConfident = entity("abcd", 0, PIIEntityType::ssn, 0.95);
    const auto sameEqual = entity("abcd", 0, PIIEntityType::date, 0.9);
    const auto laterOverlap = entity("cdefgh", 2, PIIEntityType::place, 0.99);
    const auto apart = entity("xyz", 10, PIIEntityType::email, 0.1);
    const auto empty = DetectedPIIEntity { QString(), 1, 1, PIIEntityType::url, 1.0 };
    const Case cases[] = {
        { "empty input", {}, {} },
        { "longer wins whatever its confidence", { a, longer }, { longer } },
        { "equal length: strictly more confident wins", { a, sameMoreConfident }, { sameMoreConfident } },
        { "equal length and confidence: first detected stays", { a, sameEqual }, { a } },
        { "longer later overlap replaces in place", { a, laterOverlap, apart }, { laterOverlap, apart } },
        { "empty range overlaps nothing", { a, empty }, { a, empty } },
        { "result is sorted by start", { apart, a }, { a, apart } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(detector.mergeOverlapping(c.input), c.expected)
            << describe(detector.mergeOverlapping(c.input)).toStdString();
    }
}

TEST(PIIDetector, RangesAreUtf16OffsetsIntoTheAnalysedText)
{
    Detectors d;
    const QString text = QStringLiteral("😀 Grüße an anna@example.org");
    const auto found = d.detector.detectAll(text);
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(text.mid(found[0].start, found[0].end - found[0].start), QStringLiteral("anna@example.org"));
}

TEST(PIIDetector, IbanFollowedByWordsIsStillFound)
{
    PIIDetector detector(nullptr, nullptr, nullptr);
    const auto found = detector.detectAll(QStringLiteral("Pay DE89 3704 0044 0532 0130 00 by Friday"));
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found[0].type, PIIEntityType::iban);
    EXPECT_EQ(found[0].text, QStringLiteral("DE89 3704 0044 0532 0130 00"));
}
