#include "redaction/PIIDetector.h"

#include "detector/AddressReadings.h"
#include "detector/Finding.h"
#include "detector/FirmReadings.h"
#include "detector/OrdinaryWordReadings.h"
#include "detector/OverlapReadings.h"
#include "detector/WordListFile.h"
#include "foundation/NumberLabels.h"
#include "foundation/Numbers.h"
#include "foundation/Regex.h"
#include "platform/DataDetector.h"
#include "platform/LanguageIdentifier.h"
#include "platform/LanguageTagger.h"
#include "redaction/DetectionPasses.h"
#include "redaction/DetectionPrescan.h"
#include "redaction/DetectionValidators.h"
#include "redaction/TextRanges.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

namespace corvane {

namespace detail {

Regex compilePiiPattern(const char16_t* pattern, bool caseInsensitive)
{
    auto compiled = Regex::compile(QString::fromUtf16(pattern),
        caseInsensitive ? RegexOptions(RegexOption::CaseInsensitive) : RegexOptions(RegexOption::None));
    if (!compiled) {
        qFatal("redaction pattern does not compile: %s", qPrintable(compiled.error().message()));
    }
    return std::move(compiled.value());
}

enum class PiiPatternTest
{
    none,
    phone,
    legalPrefix,
    ipAddress,
    creditCard,
    iban,
    aadhaar,
    amount,
};

/// Where in a text a pattern can match at all (see `DetectionPrescan`).
enum class PiiReach
{
    numbers,
    codes,
    clockColons,
    hexColonRuns,
    atSigns,
    honorifics,
};

struct PiiPatternRow
{
    Regex pattern;
    PIIEntityType type;
    double confidence;
    PiiPatternTest test;
    PiiReach reach;
    /// What every match opens with, right after a word boundary: "a" an ASCII letter, "9" an ASCII digit and any other
    /// unit itself, up to the first unit beyond ASCII, which the pattern judges. Null when the row has no such opening.
    const char16_t* opening = nullptr;
};

struct PiiKeywordRow
{
    Regex pattern;
    PIIEntityType type;
    double confidence;
    bool (*validator)(const QString&);
    /// Case-folded first words of the pattern's labels: the pattern runs only after one of them.
    QSet<QString> labelWords;
};

// Labels span at most this many characters, blanks not counted, from their first word to the end of
// the value.
constexpr int labelReach = 100;

// The exact pattern texts matter: they define what counts as each kind, including their known
// looseness (the plain phone pattern has no word boundaries; overlap resolution absorbs most of it).
const std::vector<PiiPatternRow>& piiPatternRows()
{
    using K = PIIEntityType;
    using Test = PiiPatternTest;
    using R = PiiReach;
    static const std::vector<PiiPatternRow> rows = [] {
        std::vector<PiiPatternRow> r;
        auto add = [&r](const char16_t* p, bool ci, K kind, double confidence, Test test, R reach,
                       const char16_t* opening = nullptr) {
            r.push_back({ compilePiiPattern(p, ci), kind, confidence, test, reach, opening });
        };
        // Names are written with their accents on either side of the "@" ("jürgen.möller@bäckerei-möller.de").
        add(uR"([\p{L}\p{N}._%+\-]+@[\p{L}\p{N}.\-]+\.\p{L}{2,})", false, K::email, 0.95, Test::none, R::atSigns);
        add(uR"(\(?\d{3}\)?[-.\s]?\d{3}[-.\s]?\d{4})", false, K::phone, 0.9, Test::phone, R::numbers);
        add(uR"(\b(?:\+44\s?7\d{3}|\(?07\d{3}\)?)[\s.-]?\d{3}[\s.-]?\d{3}\b)", false, K::phone, 0.9, Test::phone,
            R::numbers);
        // An extension may follow the number after a hyphen ("0711/2345-678").
        add(uR"(\b(?:\+49[\s/-]?|0)(?:1[5-7]\d|[2-9]\d{1,4})[\s/-]?\d{3,}(?:-\d{1,5})?\b)", false, K::phone, 0.9,
            Test::phone, R::numbers);
        add(uR"((?<!\w)(?<!\d[\s./-])(?:(?:\+|\b00)(?:30|31|32|33|34|36|39|40|41|43|44|45|46|47|48|49|351|352|353|354|355|356|357|358|359|370|371|372|373|374|375|376|377|378|380|381|382|383|385|386|387|389|420|421|423))(?:[\s./-]?\(?\d+\)?){2,6}(?!\w))",
            false, K::phone, 0.92, Test::phone, R::numbers);
        add(uR"(\b(?:\+91[\s-]?)?[6-9]\d{4}[\s-]?\d{5}\b)", false, K::phone, 0.9, Test::phone, R::numbers);
        add(uR"(\b\d{3}-\d{2}-\d{4}\b)", false, K::ssn, 0.95, Test::none, R::numbers, u"999-99-9999");
        add(uR"(\b\d{1,2}:\d{2}-[a-z]{2}-\d{4,6}\b)", true, K::caseNumber, 0.9, Test::legalPrefix, R::clockColons,
            u"9");
        add(uR"(\b\d{2}-\d{7}\b)", false, K::taxId, 0.85, Test::legalPrefix, R::numbers, u"99-9999999");
        add(uR"(\b(?:\d{1,3}\.){3}\d{1,3}\b)", false, K::ipAddress, 0.95, Test::ipAddress, R::numbers, u"9");
        // An address stands alone and holds a digit: "std::" and a bare "::" also parse as IPv6.
        add(uR"((?<![\w:])(?=[A-Fa-f0-9:]*\d)(?:[A-Fa-f0-9]{0,4}:){2,7}[A-Fa-f0-9]{0,4}(?![\w:]))", false, K::ipAddress,
            0.95, Test::ipAddress, R::hexColonRuns);
        add(uR"(\b(?:\d[ -]?){12,18}\d\b)", false, K::creditCard, 0.95, Test::creditCard, R::numbers, u"9");
        add(uR"(\b[A-Z]{2}\d{2}(?:[ -]?[A-Z0-9]){11,30}\b)", true, K::iban, 0.95, Test::iban, R::codes, u"aa99");
        add(uR"(\b(?!BG|GB|KN|NK|NT|TN|ZZ)[A-CEGHJ-PR-TW-Z]{2}\d{6}[A-D]\b)", true, K::ukNationalInsurance, 0.95,
            Test::none, R::codes, u"aa999999a");
        add(uR"(\b[A-Z]{5}\d{4}[A-Z]\b)", true, K::inPAN, 0.95, Test::none, R::codes, u"aaaaa9999a");
        add(uR"(\b\d{4}[ -]?\d{4}[ -]?\d{4}\b)", false, K::inAadhaar, 0.95, Test::aadhaar, R::numbers, u"9999");
        add(uR"(\b[0-3][0-9][A-Z]{5}\d{4}[A-Z][1-9A-Z]Z[0-9A-Z]\b)", true, K::inGSTIN, 0.95, Test::none, R::codes,
            u"99aaaaa9999a");
        add(uR"(\$\d+(?:,\d{3})*(?:\.\d{1,2})?)", false, K::currency, 0.85, Test::amount, R::numbers);
        add(uR"((?:M/[Ss]\.?|Messrs\.?|Sri\.?|Smt\.?|Shri\.?)\s*[A-Z][A-Za-z]+(?:[\s\.\-&,]+[A-Za-z]+)*)", false,
            K::organization, 0.9, Test::none, R::honorifics);
        // Also the usual spaced forms, "AB 12 34 56 C" and "123 45 6789", which the rows above miss.
        add(uR"(\b(?!BG|GB|KN|NK|NT|TN|ZZ)[A-CEGHJ-PR-TW-Z]{2} \d{2} \d{2} \d{2} [A-D]\b)", true,
            K::ukNationalInsurance, 0.95, Test::none, R::codes, u"aa 99 99 99 a");
        add(uR"((?<![\d+\-.] ?)\b\d{3} \d{2} \d{4}\b(?! ?[\-.]?\d))", false, K::ssn, 0.9, Test::none, R::numbers,
            u"999 99 9999");
        return r;
    }();
    return rows;
}

// A French record is also labelled by its file's or its patient's number, the number's sign after the word ("N° de
// dossier : 4481207", "patient n° 448120", "n° d'admission 2025-4471"), and joined to it by a verb as the other labels
// are ("son numéro de dossier à la clinique est le …"); a file without the sign is any file's ("le dossier 4481207
// est clos").
void addFrenchRecordRows(std::vector<PiiKeywordRow>& r)
{
    // The record as the other labels' row reads it: grouped in blanks, the clinic's letters before its digits, or one
    // code.
    const QString record
        = QStringLiteral(R"((?:(?:\s+[\p{L}'’-]{1,20}){0,8}?\s+(?:est|était)\s+(?:(?:le|la)\s+)?)?\s*[:#-]?\s*)"
                         R"((\d{2,4}(?: \d{2,4}){1,2}(?: \d{1,4})?(?! ?\d)|(?-i:[A-Z]{1,4}) \d{5,12}(?! ?\d)|)"
                         R"((?=[A-Z/.-]{0,15}\d)[A-Z0-9](?:[A-Z0-9-]|[/.](?=[A-Z0-9])){5,15})\b)");
    const auto add = [&r, &record](const QString& label, std::initializer_list<const char16_t*> labelWords) {
        QSet<QString> words;
        for (const char16_t* w : labelWords) {
            words.insert(QString::fromUtf16(w));
        }
        const QString pattern = u"(?i)\\b(?:"_qs + label + u")"_qs + record;
        r.push_back({ compilePiiPattern(reinterpret_cast<const char16_t*>(pattern.utf16()), false),
            PIIEntityType::medicalRecordNumber, 0.96, pii::isValidMedicalRecordNumber, words });
    };
    add(QStringLiteral(R"((?:patient|hospital|clinic)\s*n[°º])"), { u"patient", u"hospital", u"clinic" });
    add(QStringLiteral(R"((?:num[ée]ro|n[°º])\s+d(?:e\s+dossier|['’]hospitalisation|['’]admission))"),
        { u"numéro", u"numero", u"n" });
    add(QStringLiteral(R"(dossier\s+n[°º])"), { u"dossier" });
}

// The numbers a state gives a person for tax, identity and pension, under their labels: the Spanish DNI and NIE
// ("DNI 12345678Z", "NIE: X-1234567-L", and with its holder's name between "DNI de Ana Ruiz: 12345678Z"), the German
// tax identification number ("Steuer-ID 65 929 970 489") and the German social insurance number
// ("Sozialversicherungsnummer 65 170839 J 003"), which is filed with the insurers' numbers. Each carries a check its
// look-alikes lack, and the German ones are grouped like a phone number, which their label tells apart.
void addTaxIdentityRows(std::vector<PiiKeywordRow>& r)
{
    const auto add = [&r](const char16_t* pattern, bool (*validator)(const QString&),
                         std::initializer_list<const char16_t*> labelWords, PIIEntityType kind = PIIEntityType::taxId) {
        QSet<QString> words;
        for (const char16_t* w : labelWords) {
            words.insert(QString::fromUtf16(w));
        }
        r.push_back({ compilePiiPattern(pattern, false), kind, 0.95, validator, words });
    };
    add(uR"((?i)\b(?:(?:renten|sozial)?versicherungs-?(?:nummer|nr\.?)|sv-?(?:nummer|nr\.?)|svnr|rv-?(?:nummer|nr\.?)|rvnr)\s*[(,]?\s*(?:(?:lautet|ist)\s+)?[:#-]?\s*(\d{2} ?\d{6} ?(?-i:[A-Z]) ?\d{3})(?![\w-]))",
        pii::isValidGermanPensionInsuranceNumber,
        { u"rentenversicherungs", u"sozialversicherungs", u"versicherungs", u"sv", u"rv" },
        PIIEntityType::medicalRecordNumber);
    add(uR"((?i)\b(?:dni|(?-i:NIE)|nif|documento\s+(?:nacional\s+)?de\s+identidad)\s*[(,]?\s*(?:n[°º]|n\.[°º]|n[úu]m\.|n[úu]mero)?(?:(?:\s+(?:de|del|of))?(?:\s+(?:(?-i:\p{Lu})[\p{L}'’-]{1,20}\.?|de|del|la|y)){1,6}?,?)?\s*(?:(?:es|era|is)\s+(?:(?:el|the)\s+)?)?[:#-]?\s*((?-i:[XYZ])[ -]?\d{7}[ -]?(?-i:[A-Z])|\d{2}\.?\d{3}\.?\d{3}[ -]?(?-i:[A-Z]))(?![\w-]))",
        pii::isValidSpanishIdentityNumber, { u"dni", u"nie", u"nif", u"documento" });
    add(uR"((?i)\b(?:steuer-?id(?:entifikationsnummer)?|steuer-?idnr\.?|(?:steuerliche\s+)?identifikationsnummer|idnr\.?|tax\s+id(?:entification\s+number)?)\s*[(,]?\s*(?:nr\.|no\.?)?\s*(?:(?:lautet|ist|is)\s+)?[:#-]?\s*(\d{2} ?\d{3} ?\d{3} ?\d{3}|\d{11})(?![\w-]| ?\d))",
        pii::isValidGermanTaxId, { u"steuer", u"steuerliche", u"identifikationsnummer", u"idnr", u"tax" });
}

const std::vector<PiiKeywordRow>& piiKeywordRows()
{
    using K = PIIEntityType;
    static const std::vector<PiiKeywordRow> rows = [] {
        std::vector<PiiKeywordRow> r;
        auto add = [&r](const char16_t* p, K kind, double confidence, bool (*validator)(const QString&),
                       std::initializer_list<const char16_t*> labelWords) {
            QSet<QString> words;
            for (const char16_t* w : labelWords) {
                words.insert(QString::fromUtf16(w));
            }
            r.push_back({ compilePiiPattern(p, false), kind, confidence, validator, words });
        };
        add(uR"((?i)\b(?:case|docket|matter)\s*(?:number|no\.?|#)?\s*[:#-]?\s*([A-Z0-9][A-Z0-9./:-]{3,24})\b)",
            K::caseNumber, 0.94, pii::isValidCaseCandidate, { u"case", u"docket", u"matter" });
        // "MRN-5531208" written as one code is the whole code, as "HC-5512093" is.
        add(uR"((?i)\b(?:(?=mrn-\d)|(?:mrn|medical record number|chart number|patient id)\s*[:#-]?\s*)((?=[A-Z/.-]{0,15}\d)[A-Z0-9](?:[A-Z0-9-]|[/.](?=[A-Z0-9])){5,15})\b)",
            K::medicalRecordNumber, 0.96, pii::isValidMedicalRecordNumber,
            { u"mrn", u"medical", u"chart", u"patient" });
        add(uR"((?i)\b(?:health plan beneficiary number|member id|member number|subscriber id|policy number|claim number)\s*[:#-]?\s*([A-Z0-9-]{6,20})\b)",
            K::policyNumber, 0.94, pii::isValidPolicyNumber,
            { u"health", u"member", u"subscriber", u"policy", u"claim" });
        add(uR"((?i)\b(?:npi|national provider identifier)\s*(?:number|no\.?|#)?\s*[:#-]?\s*(\d{10})\b)", K::npi, 0.98,
            pii::isValidNPI, { u"npi", u"national" });
        add(uR"((?i)\b(?:nhs(?:\s+(?:number|no\.?))?)(?:(?:\s+[\p{L}'’-]{1,20}){0,4}?\s+(?:is|was)(?=\s))?\s*[:#-]?\s*(\d{3}[ -]?\d{3}[ -]?\d{4})\b)",
            K::nhsNumber, 0.98, pii::isValidNHSNumber, { u"nhs" });
        add(uR"((?i)\b(?:routing number|aba(?:\s+routing)?(?:\s+number)?)\s*[:#-]?\s*(\d{9})\b)", K::routingNumber,
            0.97, pii::isValidRoutingNumber, { u"routing", u"aba" });
        // Also labelled in German, French and Spanish, where the plain digits would pass for a phone number.
        add(uR"((?i)\b(?:account(?:\s+number)?|acct(?:\s+number)?|a/c|kontonummer|konto-nr\.?|konto\s+nr\.?|num[ée]ro\s+de\s+compte|n[úu]mero\s+de\s+cuenta)\s*[:#-]?\s*(?:(?:is|lautet|ist|est|es)\s+)?([0-9-]{6,20})\b)",
            K::accountNumber, 0.92, pii::isValidAccountNumber,
            { u"account", u"acct", u"a", u"kontonummer", u"konto", u"numéro", u"numero", u"número" });
        // A phone written without blanks is told from an order or a count by its label alone ("Telf.: 912345678",
        // "móvil 612345678", "Handy 01712345678").
        add(uR"((?i)\b(?:tel[ée]?f?(?:ono|on)?|t[ée]l[ée]phone|telephone|phone|mobile?|m[óo]vil|handy|fax|portable|cell)\.?\s*[:#-]?\s*(\+?\d{9,15})\b)",
            K::phone, 0.9, pii::isValidLabelledPhoneNumber,
            { u"tel", u"tél", u"telephone", u"téléphone", u"phone", u"mobil", u"móvil", u"movil", u"handy", u"fax",
                u"portable", u"cell" });
        add(uR"((?i)\b(?:swift|bic|swift\/bic)\s*[:#-]?\s*([A-Z]{4}[A-Z]{2}[A-Z0-9]{2}(?:[A-Z0-9]{3})?)\b)",
            K::swiftBic, 0.96, pii::isValidSwiftBic, { u"swift", u"bic" });
        add(uR"((?i)\b(?:passport(?:\s+number)?|passport no\.?)\s*[:#-]?\s*([A-Z0-9]{7,9})\b)", K::passport, 0.92,
            pii::isValidPassportNumber, { u"passport" });
        add(uR"((?i)\b(?:license(?:\s+number)?|licence(?:\s+number)?|license no\.?|licence no\.?|registration number|registration no\.?)\s*[:#-]?\s*([A-Z0-9-]{6,16})\b)",
            K::licenseNumber, 0.92, pii::isValidLicenseNumber, { u"license", u"licence", u"registration" });
        // Passports and medical records are also labelled in German, French and Spanish, and the label is
        // often joined to the value by a verb ("passport number is …", "lautet …", "est …"), a comma or a bracket
        // ("passport (no. …)"). A few words of the same sentence may come between the label and its verb
        // ("the passport number we have on file is …", "la Versichertennummer von Leni lautet …", "le numéro de
        // dossier patient de Lilou à l'hôpital est le …"); without the verb they may not, so a number a few words
        // after the label ("la historia 2208714 de la casa") stays what it was. A passport of digits alone may be
        // grouped in threes ("passport 533 817 264"), which the label tells from a phone number. Whose passport it is
        // or what it is for may stand between the label and the colon before its number ("passport for the Lyon trip:
        // …", "Pasaporte de Ana Ruiz: …", "Passport number (UK): …", "passport for Ann Lee, off to the fair in Pilsen:
        // …"); a word that names another thing after the label
        // ("passport photo order: …") leaves the number to that thing. The number may be grouped by a blank or a
        // hyphen as it is printed ("PAB-123456", "19AB 12345", "123-456-789", a series before its number "72
        // 1234567"), which the label tells from a phone number; a group of lower-case letters is a word ("passport
        // 12 March"), no part of it.
        add(uR"((?i)\b(?:passport(?:\s+(?:number|no\.?))?|reisepass(?:nummer|-nr\.?|\s+nr\.?)?|passnummer|pass-nr\.?|passeport|pasaporte|(?:num[ée]ro|n[úu]mero|n[°º])\s+de\s+(?:passeport|pasaporte))\s*[(,]?\s*(?:n[°º]|n\.[°º]|nr\.|no\.?|number)?\s*(?:(?:\s+[\p{L}'’-]{1,20}){0,8}?\s+(?:is|was|lautet|ist|est|es|era|était|(?:has|hat|porte|tiene|lleva)\s+(?:the|die|le|el)\s+(?:number|nummer|num[ée]ro|n[úu]mero))\s+(?:(?:the|le|la|el)\s+)?|\s+(?:for|of|from|on|de|du|des|pour|von|für|del|para)(?:,?\s+[\p{L}'’-]{1,20}){1,10}?(?=\s*[:–—])|\s*\([\p{L}'’ -]{1,20}\)(?=\s*[:–—]))?\s*[:#–—-]?\s*(\d{3}([ -])\d{3}\2\d{3}(?![ -]?\d)|\d{2} \d{7}(?![ -]?\d)|[A-Z0-9]{7,9}\b|(?-i:[A-Z]{1,3})[ -]\d{5,8}(?![\w-])|\d{2}(?-i:[A-Z]{2}) \d{5}(?![\w-])|(?=[\w-]*(?-i:[A-Z]))(?-i:[A-Z0-9]{1,5}(?:-[A-Z0-9]{1,6}){1,2})(?![\w-])))",
            K::passport, 0.92, pii::isValidPassportNumber,
            { u"passport", u"reisepass", u"reisepassnummer", u"passnummer", u"pass", u"passeport", u"pasaporte",
                u"numéro", u"numero", u"número", u"n", u"nº" });
        // A German patient is filed under the number of their health insurance ("Versichertennummer"), a French
        // one under their "dossier patient" or its permanent identifier ("IPP"). A record may be grouped in blanks
        // like a phone number ("Patient ID 372 280 0730"), which its label tells apart, or part the clinic's letters
        // from its digits ("hospital number RX 4412907"). The label names the patient, the hospital or the clinic
        // and then its number in any of the usual words ("Hospital ID", "Patient ref.", "Pat.-Nr.", "N° patient",
        // "número de paciente", "NHC").
        add(uR"((?i)\b(?:medical record(?:\s+number)?|patientennummer|patienten-id|patient-id|fallnummer|krankenakte(?:nummer)?|krankenhausnummer|krankenhaus-nr\.?|aufnahmenummer|patient\s+record(?:\s+(?:number|no\.?))?|mrn|chart\s*(?:number|no\.?|#)|patient\s+id|(?:hospital|hosp\.|patient|clinic)\s*(?:number|no\.?|id|ref(?:erence|\.)?|#))"
            uR"(|(?:kranken)?versichertennummer|(?:kranken)?versicherten-?nr\.?|krankenversicherungsnummer|patienten-?nr\.?|pat\.-nr\.?|pat\.-id|fall-nr\.?)"
            uR"(|(?:num[ée]ro|n[°º])\s+(?:de\s+|du\s+)?patient|identifiant\s+(?:du\s+)?patient|(?:n[úu]mero|n\.?\s?[°º]\.?)\s+de\s+paciente|nhc|historia\s+(?:cl[íi]nica\s+)?(?=n)|tarjeta\s+sanitaria|(?:(?:n[úu]mero|n\.?\s?[°º]\.?)\s+de\s+)?expediente\s+cl[íi]nico|r[ée]f\.?\s+patient|kv-?nummer|kv-nr\.?|(?:num[ée]ro\s+de\s+|n[°º]\s+de\s+)?dossier\s+(?:m[ée]dical|(?:du\s+)?patient)|(?:dossier\s+)?ipp|(?:n[úu]mero|n\.?\s?[°º]\.?)\s+(?:de\s+)?historia(?:\s+cl[íi]nica)?|historia\s+cl[íi]nica|kvnr)\s*[(,]?\s*(?:n[°º]|n\.[°º]|nr\.|no\.?|number)?\s*(?:(?:\s+[\p{L}'’-]{1,20}){0,8}?\s+(?:is|was|lautet|ist|est|es|era|était|(?:has|hat|porte|tiene|lleva)\s+(?:the|die|le|el)\s+(?:number|nummer|num[ée]ro|n[úu]mero))\s+(?:(?:the|le|la|el)\s+)?)?\s*[:#-]?\s*(\d{2,4}(?: \d{2,4}){1,2}(?: \d{1,4})?(?! ?\d)(?: (?-i:[A-Z])\b)?|(?-i:[A-Z]) \d{3} ?\d{3} ?\d{3}(?! ?\d)|(?-i:[A-Z]{1,4}) \d{5,12}(?! ?\d)|(?-i:[A-Z]{1,4})(?:-?\d{1,4})? \d{2,5}(?: \d{1,5}){0,3}(?! ?\d)|(?=[A-Z/.-]{0,15}\d)[A-Z0-9](?:[A-Z0-9-]|[/.](?=[A-Z0-9])){5,15})\b)",
            K::medicalRecordNumber, 0.96, pii::isValidMedicalRecordNumber,
            { u"medical", u"patientennummer", u"krankenhausnummer", u"krankenhaus", u"aufnahmenummer", u"patienten",
                u"patient", u"fallnummer", u"krankenakte", u"krankenaktennummer", u"hospital", u"mrn", u"chart",
                u"versichertennummer", u"versicherten", u"krankenversichertennummer", u"krankenversicherten", u"numéro",
                u"numero", u"n", u"nº", u"dossier", u"número", u"historia", u"ipp", u"kvnr", u"hosp", u"clinic",
                u"krankenversicherungsnummer", u"pat", u"fall", u"identifiant", u"nhc", u"tarjeta", u"expediente",
                u"réf", u"ref", u"kv" });
        // A patient is also filed under the number their health or social insurer gives them: the French
        // social-security number ("n° de sécurité sociale 2 84 05 69 123 456 34"), the Spanish one ("NUSS 28
        // 12345678 40"), the German health insurer's ("Krankenversichertennummer A 123 456 780") and the Austrian
        // one ("SV-Nummer 1237 010180"), and the Swiss one ("numéro AVS 756.9296.1112.49", "AHV-Nr."). Each
        // carries a check its look-alikes lack, so it is reported grouped or run together, however it is labelled.
        // The row starts at the label's own word, not at the "n°" or "numéro" before it, which would have it tried
        // after every number a French or Spanish text names.
        // The insurer may stand between the label and the number ("Versichertennummer (AOK):", "Versichertennr. bei
        // der TK", "n° de sécurité sociale auprès de la CPAM"), where the number is kept before the colon ("… au
        // dossier :"), the card may name it ("carte Vitale n°", "eGK-Nummer"), and a question may ask after the colon
        // ("Sozialversicherungsnummer: ist es …?", "numéro AVS est-il bien le …?").
        add(uR"((?i)\b(?:s[ée]cu(?:rit[ée]\s+sociale)?|assur[ée](?:\s+social)?|nir|ss|nuss|seguridad\s+social|afiliaci[óo]n|kvnr|sozialversicherungsnummer|sv-?nummer|sv-nr\.?|svnr|avs|ahv(?:-nummer|-nr\.?)?|(?:kranken)?versichertennummer|(?:kranken)?versicherten-?nr\.?|carte\s+vitale|insee|egk(?:-nummer)?)(?:\s*\([\p{L} .&-]{1,24}\)|\s+(?:bei|der|von|laut|auf|auprès|chez)(?:\s+(?:der|dem|de|du|la|le|l')){0,2}\s+(?-i:\p{Lu})[\p{L}.&-]{1,20}|\s+(?:au|du|dans\s+le|sur\s+la|sur\s+le|im|in\s+der)\s+\p{Ll}[\p{L}-]{1,20}(?=\s*:))?\s*[(,]?\s*(?:n[°º]|n\.[°º]|nr\.|no\.?)?\s*(?:(?:est(?:-il|-ce)?|es|lautet|ist)\s+(?:bien\s+)?(?:(?:le|el)\s+)?)?[:#-]?\s*(?:(?:ist\s+es|lautet|est|es)\s+(?:(?:le|el)\s+)?)?((?-i:[1278]) ?\d{2} ?\d{2} ?(?:\d{2}|2[AB]) ?\d{3} ?\d{3} ?\d{2}|\d{2}[ /-]?\d{8}[ /-]?\d{2}|(?-i:[A-Z]) ?\d{3} ?\d{3} ?\d{3}|\d{4} ?\d{6}|756([. ]?)\d{4}\2\d{4}\2\d{2})(?![\w-]))",
            K::medicalRecordNumber, 0.96, pii::isValidInsuredPersonNumber,
            { u"sécu", u"secu", u"assuré", u"assure", u"nir", u"ss", u"nuss", u"seguridad", u"afiliación",
                u"afiliacion", u"kvnr", u"versichertennummer", u"krankenversichertennummer", u"versicherten",
                u"krankenversicherten", u"versichertennr", u"carte", u"insee", u"egk", u"sozialversicherungsnummer",
                u"sv", u"svnr", u"avs", u"ahv" });
        // Under the Austrian label a number of its shape is the holder's even where its check fails: copied wrong,
        // it is still theirs and filed as their record, and the birth date in it tells it from an order's ten digits
        // ("SV-Nummer 4127 030391"). A question right after the label's sentence asks after it ("… Ihre
        // Sozialversicherungsnummer. Ist es die 4127 030391?"). The check's own row above finds the number first.
        add(uR"((?i)\b(?:(?:sozial)?versicherungsnummer|sv-?nummer|sv-nr\.?|svnr|vsnr)\s*(?:[:.#-]\s*)?(?:(?:ist\s+es|ist\s+sie|lautet|ist)\s+(?:die\s+)?)?((?-i:[1-9])\d{3} ?\d{6})(?![\w-]| ?\d))",
            K::medicalRecordNumber, 0.95, pii::hasAustrianSocialSecurityShape,
            { u"sozialversicherungsnummer", u"versicherungsnummer", u"sv", u"svnr", u"vsnr" });
        // A Spanish clinic may write the bare "historia" or "ficha" before the record: only a code of the clinic's
        // letters and its digits ("historia HC-7731045", "ficha VET-55192") is one, where digits alone may be a
        // story's or a sheet's ("la historia 2208714", "la ficha técnica 2024").
        add(uR"((?i)\b(?:historia|ficha)\s*:?\s+((?-i:[A-Z]{1,3})-\d{5,12})\b)", K::medicalRecordNumber, 0.96,
            pii::isValidMedicalRecordNumber, { u"historia", u"ficha" });
        // A French practice's bare "dossier" too, where a case file's reference is grouped in hyphens
        // ("dossier DS-7781-2290") and stays a reference.
        add(uR"((?i)\bdossier\s*(?:n[°º]\s*)?:?\s*((?-i:[A-Z]{1,3})-\d{5,12})(?![\w-]))", K::medicalRecordNumber, 0.96,
            pii::isValidMedicalRecordNumber, { u"dossier" });
        addFrenchRecordRows(r);
        addTaxIdentityRows(r);
        return r;
    }();
    return rows;
}

bool piiAmountIsReported(const QString& candidate)
{
    QString number = candidate;
    number.remove(u'$').remove(u',');
    const std::optional<double> value = parseDouble(number);
    return !value || *value > 100.0;
}

bool piiPassesTest(PiiPatternTest test, const QString& text, const QString& candidate, qsizetype start)
{
    switch (test) {
    case PiiPatternTest::none:
        return true;
    case PiiPatternTest::phone: {
        // Ten digits cut from a longer run are no number of their own: "07700900461" is one mobile, and the plain
        // row, which has no word boundaries, would otherwise take its first ten digits and leave the last.
        const qsizetype end = start + candidate.size();
        const bool partOfLongerRun
            = (start > 0 && text[start - 1].isDigit()) || (end < text.size() && text[end].isDigit());
        return !partOfLongerRun && (pii::isValidPhoneCandidate(candidate) || pii::isBareLongPhoneNumber(candidate));
    }
    case PiiPatternTest::legalPrefix:
        return !pii::isPrecededByLegalPrefix(text, start);
    case PiiPatternTest::ipAddress:
        return pii::isValidIPAddress(candidate);
    case PiiPatternTest::creditCard:
        return pii::isValidCreditCard(candidate);
    case PiiPatternTest::iban:
        return pii::isValidIBAN(candidate);
    case PiiPatternTest::aadhaar:
        return pii::isValidAadhaar(candidate);
    case PiiPatternTest::amount:
        return piiAmountIsReported(candidate);
    }
    return false;
}

const QSet<QString>& piiLabelWords()
{
    static const QSet<QString> words = [] {
        QSet<QString> all;
        for (const PiiKeywordRow& row : piiKeywordRows()) {
            all.unite(row.labelWords);
        }
        return all;
    }();
    return words;
}

/// Built once: the detection of every text, on every indexing worker, reads the same one.
const LabelWords& piiLabelTrie()
{
    static const LabelWords labels(piiLabelWords());
    return labels;
}

const TextStretches& piiStretches(const DetectionPrescan& prescan, PiiReach reach)
{
    switch (reach) {
    case PiiReach::numbers:
        return prescan.numbers();
    case PiiReach::codes:
        return prescan.codes();
    case PiiReach::clockColons:
        return prescan.clockColons();
    case PiiReach::hexColonRuns:
        return prescan.hexColonRuns();
    case PiiReach::atSigns:
        return prescan.atSigns();
    case PiiReach::honorifics:
        return prescan.honorifics();
    }
    Q_UNREACHABLE();
}

// Where within the stretches a row with an opening may start: where a word opens (after anything but a letter, digit
// or "_") on what the opening asks for. A unit beyond ASCII is left for the pattern to judge, whose case folding and
// word boundaries read the character tables; between two ASCII word characters no word boundary stands.
QList<qsizetype> piiOpenings(const QString& text, const TextStretches& stretches, std::u16string_view opening)
{
    const auto isAsciiLetter = [](char16_t u) {
        return (u | 0x20) >= u'a' && (u | 0x20) <= u'z';
    };
    const auto isAsciiDigit = [](char16_t u) {
        return u >= u'0' && u <= u'9';
    };
    const auto opensWordAt = [&](qsizetype k) {
        const char16_t before = k > 0 ? text[k - 1].unicode() : u' ';
        return before >= 0x80 || !(isAsciiLetter(before) || isAsciiDigit(before) || before == u'_');
    };
    // A match ends within its stretch, so its opening does too.
    const auto opensAt = [&](qsizetype k, qsizetype to) {
        for (const char16_t wanted : opening) {
            if (k >= to) {
                return false;
            }
            const char16_t u = text[k++].unicode();
            if (u >= 0x80) {
                return true;
            }
            if (!(wanted == u'a' ? isAsciiLetter(u) : wanted == u'9' ? isAsciiDigit(u) : u == wanted)) {
                return false;
            }
        }
        return true;
    };
    QList<qsizetype> starts;
    for (const auto& [from, to] : stretches) {
        for (qsizetype k = from; k < to; ++k) {
            if (text[k].unicode() >= 0x80 || (opensWordAt(k) && opensAt(k, to))) {
                starts.append(k);
            }
        }
    }
    return starts;
}

// The row's matches within the stretches. A row with an opening is tried only where its opening stands: a search
// tries the pattern at every digit of a number and, case folded, every letter of a code, where most tries are words.
QList<RegexMatch> piiRowMatches(const PiiPatternRow& row, const QString& text, const TextStretches& stretches)
{
    return row.opening ? row.pattern.findAllStartingAt(text, stretches, piiOpenings(text, stretches, row.opening))
                       : row.pattern.findAllWithin(text, stretches);
}

// A card-shaped number (15 or 16 digits) or an IBAN-shaped code whose check fails.
bool piiLooksLikeFailedNumber(PiiPatternTest test, const QString& candidate)
{
    if (test == PiiPatternTest::creditCard) {
        const qsizetype digits = pii::digitsOf(candidate).size();
        return digits == 15 || digits == 16;
    }
    if (test == PiiPatternTest::iban) {
        const QString compact = pii::normalizeAlphaNumeric(candidate);
        return compact.size() >= 15 && compact.size() <= 34;
    }
    return false;
}

/// A phone written in brackets after a name ("Ada Moss (+44 20 7946 0000)") is the number alone: a bracket at an
/// edge of the match whose partner lies outside it is the sentence's, and stays in the text as written.
void trimUnpairedBrackets(const QString& text, qsizetype& start, qsizetype& end)
{
    const auto opened = [&] {
        qsizetype depth = 0;
        for (qsizetype k = start; k < end; ++k) {
            depth += text[k] == u'(' ? 1 : text[k] == u')' ? -1 : 0;
        }
        return depth;
    };
    while (end > start && text[end - 1] == u')' && opened() < 0) {
        --end;
    }
    while (end > start && text[start] == u'(' && opened() > 0) {
        ++start;
    }
}

QList<DetectedPIIEntity> piiPatternPass(
    const QString& text, const DetectionPrescan& prescan, TextStretches* failedNumbers)
{
    QList<DetectedPIIEntity> found;
    for (const PiiPatternRow& row : piiPatternRows()) {
        QList<RegexMatch> matches = piiRowMatches(row, text, piiStretches(prescan, row.reach));
        for (qsizetype k = 0; k < matches.size(); ++k) {
            const RegexMatch match = matches[k];
            qsizetype start = match.start();
            qsizetype end = match.end();
            if (!isCharacterRange(text, start, end)) {
                continue;
            }
            if (row.type == PIIEntityType::phone) {
                trimUnpairedBrackets(text, start, end);
            }
            QString candidate = text.mid(start, end - start);
            bool passes = piiPassesTest(row.test, text, candidate, start);
            // The plain row takes ten digits of a longer bare run, which no row matches whole when it is a North
            // American number after its 1 ("12125550199").
            if (!passes && row.test == PiiPatternTest::phone) {
                qsizetype runStart = start;
                qsizetype runEnd = end;
                while (runStart > 0 && text[runStart - 1].isDigit()) {
                    --runStart;
                }
                while (runEnd < text.size() && text[runEnd].isDigit()) {
                    ++runEnd;
                }
                // Most candidates that fail are no part of a longer run: only one that is, of a long number's length,
                // is read again.
                const qsizetype length = runEnd - runStart;
                const bool standsAlone = (runStart == 0 || !text[runStart - 1].isLetter())
                    && (runEnd == text.size() || !text[runEnd].isLetter());
                if ((runStart < start || runEnd > end) && (length == 11 || length == 12) && standsAlone
                    && pii::isBareLongPhoneNumber(text.mid(runStart, length))) {
                    start = runStart;
                    end = runEnd;
                    candidate = text.mid(runStart, length);
                    passes = true;
                }
            }
            // Case-insensitive matching lets the IBAN pattern run on into the words after the number
            // ("… 0130 00 by Friday"); shorter candidates ending at a group break are tried before
            // giving up on a number the reader plainly sees.
            while (!passes && row.test == PiiPatternTest::iban) {
                const qsizetype cut = std::max(candidate.lastIndexOf(u' '), candidate.lastIndexOf(u'-'));
                if (cut < 15) {
                    break;
                }
                candidate.truncate(cut);
                end = start + cut;
                passes = piiPassesTest(row.test, text, candidate, start);
            }
            // No cut of the code has its country's length, yet check digits that pass over the whole of what was
            // written name an account all the same ("DE58 4005 0000 0012 3456 7890", two digits too many): it leaves
            // as written unless redacted. One whose check fails stays a mistyped number.
            if (!passes && row.test == PiiPatternTest::iban) {
                end = match.end();
                candidate = text.mid(start, end - start);
                while (!(passes = pii::hasValidIBANCheckDigits(candidate))) {
                    const qsizetype cut = std::max(candidate.lastIndexOf(u' '), candidate.lastIndexOf(u'-'));
                    if (cut < 15) {
                        break;
                    }
                    candidate.truncate(cut);
                    end = start + cut;
                }
            }
            // What the long match swallowed after the number may hold the next one ("DE89 … 00 or FR14 …").
            if (passes && end < match.end()) {
                const TextStretches rest { { end, std::min<qsizetype>(text.size(), match.end() + 40) } };
                matches += piiRowMatches(row, text, rest);
            }
            if (passes) {
                found.append({ candidate, start, end, row.type, row.confidence });
            } else if (failedNumbers && piiLooksLikeFailedNumber(row.test, text.mid(start, match.end() - start))) {
                failedNumbers->append({ start, match.end() });
            }
        }
    }
    return found;
}

QList<DetectedPIIEntity> piiKeywordPass(const QString& text, const DetectionPrescan& prescan)
{
    QList<DetectedPIIEntity> found;
    for (const PiiKeywordRow& row : piiKeywordRows()) {
        // Every row opens with its label, so it is tried where a label word starts, not at every place after one:
        // a plural ("números", "patients") or a word a label opens ("tell") would have a long pattern tried along
        // the hundred characters after it.
        for (const RegexMatch& match : row.pattern.findAllStartingAt(
                 text, prescan.afterWords(row.labelWords, labelReach), prescan.wordStarts(row.labelWords))) {
            if (!match.hasCaptured(1)) {
                continue;
            }
            const qsizetype groupStart = match.start(1);
            const qsizetype groupEnd = match.end(1);
            if (!isCharacterRange(text, groupStart, groupEnd)) {
                continue;
            }
            const QString candidate = text.mid(groupStart, groupEnd - groupStart);
            if (row.validator(candidate)) {
                found.append({ candidate, groupStart, groupEnd, row.type, row.confidence });
            }
        }
    }
    return found;
}

// Words that put a passport-shaped code in the context of travel or identity, in the four
// languages: a passport often goes unlabelled ("crossed the border on W3318805") or under another
// language's label.
const QStringList& travelCues()
{
    static const QStringList cues = [] {
        QStringList list;
        for (const char16_t* w : { u"passport", u"reisepass", u"pass", u"passeport", u"pasaporte", u"border", u"visa",
                 u"travel", u"trip", u"flight", u"gate", u"boarding", u"booking", u"customs", u"immigration",
                 u"identity", u"document", u"grenze", u"visum", u"reise", u"reist", u"flug", u"buchung", u"zoll",
                 u"ausweis", u"wies sich", u"dokument", u"schalter", u"frontière", u"voyage", u"vol", u"réservation",
                 u"douane", u"identité", u"guichet", u"embarquement", u"frontera", u"visado", u"viaje", u"viaja",
                 u"vuelo", u"reserva", u"aduana", u"identidad", u"documento", u"embarque" }) {
            list << QString::fromUtf16(w);
        }
        return list;
    }();
    return cues;
}

bool hasTravelCue(const QString& text, qsizetype start, qsizetype end)
{
    // The cue must be in the same sentence, within a short reach of the code.
    qsizetype from = std::max<qsizetype>(0, start - 90);
    qsizetype to = std::min<qsizetype>(text.size(), end + 90);
    for (qsizetype k = start - 1; k > from; --k) {
        if ((text[k] == u'.' || text[k] == u'!' || text[k] == u'?' || text[k] == u'\n')
            && (k + 1 >= text.size() || text[k + 1].isSpace())) {
            from = k + 1;
            break;
        }
    }
    for (qsizetype k = end; k < to; ++k) {
        if ((text[k] == u'.' || text[k] == u'!' || text[k] == u'?' || text[k] == u'\n')
            && (k + 1 >= text.size() || text[k + 1].isSpace())) {
            to = k;
            break;
        }
    }
    const QString window = text.mid(from, to - from).toLower();
    return std::any_of(travelCues().begin(), travelCues().end(), [&window](const QString& cue) {
        for (qsizetype at = window.indexOf(cue); at >= 0; at = window.indexOf(cue, at + 1)) {
            // Whole words, or the start of one ("reisende", "travelled", "voyageur").
            if (at == 0 || !window[at - 1].isLetter()) {
                return true;
            }
        }
        return false;
    });
}

// A code right after the word for a booking, or after another number's label, is that booking's reference ("Flight
// booking KLM482913", "Reserva de viaje RES123456", "Booking reference ABC123456"), however much the sentence speaks
// of travel.
bool followsBookingWord(const QString& text, qsizetype start)
{
    static const Regex booking = compilePiiPattern(
        uR"((?i)\b(?:booking|bookings|reservation|r[ée]servation|reserva|buchung|confirmation|best[äa]tigung|confirmaci[óo]n|localizador|pnr)(?:\s+(?:de|du|of)\s+\p{L}+)?\s*(?:(?:no\.?|nr\.?|n[°º]|number|code|c[óo]digo|ref\.?)\s*)?[:#]?\s*$)",
        false);
    const qsizetype from = std::max<qsizetype>(0, start - 32);
    return booking.search(text.mid(from, start - from)).has_value();
}

// Passport numbers of the usual national shapes, found without a label where the sentence speaks of
// travel or identity.
QList<DetectedPIIEntity> piiTravelPassportPass(const QString& text, const DetectionPrescan& prescan)
{
    static const Regex shapes = compilePiiPattern(
        uR"((?<![\w-])(?:[A-Z]{1,2}\d{7,8}|\d{2}[A-Z]{2}\d{5}|[A-Z]{3}\d{6}|[CFGHJKLMNPRTVWXYZ][CFGHJKLMNPRTVWXYZ0-9]{8})(?![\w-]))",
        false);
    QList<DetectedPIIEntity> found;
    for (const RegexMatch& match : shapes.findAllWithin(text, prescan.codes())) {
        const qsizetype start = match.start();
        const qsizetype end = match.end();
        const QString candidate = text.mid(start, end - start);
        const qsizetype letters
            = std::count_if(candidate.begin(), candidate.end(), [](QChar c) { return c.isLetter(); });
        if (letters == 0 || !pii::isValidPassportNumber(candidate) || !hasTravelCue(text, start, end)
            || followsBookingWord(text, start)) {
            continue;
        }
        found.append({ candidate, start, end, PIIEntityType::passport, 0.85 });
    }
    return found;
}

// Words that put a number in a patient's record: an NHS number often goes unlabelled after the patient's name and
// birth date ("Mrs Begum, DOB 02/11/1958, 228 203 6107"), where it reads as a phone number.
bool hasPatientCue(const QString& text, qsizetype start, qsizetype end)
{
    static const QStringList cues = [] {
        QStringList list;
        for (const char16_t* w : { u"patient", u"nhs", u"dob", u"d.o.b", u"gp", u"clinic", u"hospital", u"surgery",
                 u"ward", u"referral", u"referred", u"discharge", u"prescription", u"consultant" }) {
            list << QString::fromUtf16(w);
        }
        return list;
    }();
    const qsizetype from = std::max<qsizetype>(0, start - 90);
    const QString window = text.mid(from, std::min<qsizetype>(text.size(), end + 40) - from).toLower();
    return std::any_of(cues.begin(), cues.end(), [&window](const QString& cue) {
        for (qsizetype at = window.indexOf(cue); at >= 0; at = window.indexOf(cue, at + 1)) {
            const qsizetype after = at + cue.size();
            if ((at == 0 || !window[at - 1].isLetter()) && (after == window.size() || !window[after].isLetter())) {
                return true;
            }
        }
        return false;
    });
}

// An NHS number without its label: ten digits grouped three, three and four, whose check digit holds, in a sentence
// about a patient. Its first digit is never a 0, which every UK phone number starts with; a phone's label before it
// keeps it a phone, and an order's, an invoice's or a ticket's keeps it theirs.
QList<DetectedPIIEntity> piiPatientNhsNumberPass(const QString& text, const DetectionPrescan& prescan)
{
    static const Regex shape
        = compilePiiPattern(uR"((?<![\w+./-])[1-9]\d{2}([ -]?)\d{3}\1\d{4}(?![\w/-]|[.,]\d))", false);
    static const Regex phoneLabel = compilePiiPattern(
        uR"((?i)\b(?:tel|t[ée]l|phone|telephone|mobile|call|ring|fax|text|whatsapp)\b\.?[\s:]*(?:on\s+|us\s+on\s+)?$)",
        false);
    QList<DetectedPIIEntity> found;
    for (const RegexMatch& match : shape.findAllWithin(text, prescan.numbers())) {
        const qsizetype start = match.start();
        const qsizetype end = match.end();
        const QString candidate = text.mid(start, end - start);
        if (!pii::isValidNHSNumber(candidate) || !hasPatientCue(text, start, end) || isLabelledNumber(text, start)) {
            continue;
        }
        const qsizetype before = std::max<qsizetype>(0, start - 24);
        if (phoneLabel.search(text.mid(before, start - before)).has_value()) {
            continue;
        }
        found.append({ candidate, start, end, PIIEntityType::nhsNumber, 0.93 });
    }
    return found;
}

// Ten digits under a health service's label ("NHS no. 943 476 5918", "Your CHI number is 705 362 3173") are the
// patient's, whether or not their check holds: mistyped or copied wrong, the number is still theirs and filed as
// their record, never left as a phone number to call. Where the check holds the NHS number's own row wins.
QList<DetectedPIIEntity> piiLabelledHealthNumberPass(const QString& text, const DetectionPrescan& prescan)
{
    static const Regex shape = compilePiiPattern(uR"((?<![\w+./-])\d{3}([ -]?)\d{3}\1\d{4}(?![\w/-]|[.,]\d))", false);
    static const Regex label = compilePiiPattern(
        uR"((?i)\b(?:nhs|chi)(?:\s+(?:number|no\.?|#))?(?:(?:\s+[\p{L}'’-]{1,20}){0,4}?\s+(?:is|was))?\s*[:#-]?\s*$)",
        false);
    QList<DetectedPIIEntity> found;
    for (const RegexMatch& match : shape.findAllWithin(text, prescan.numbers())) {
        const qsizetype start = match.start();
        const qsizetype before = std::max<qsizetype>(0, start - 60);
        if (label.search(text.mid(before, start - before)).has_value()) {
            found.append(
                { text.mid(start, match.end() - start), start, match.end(), PIIEntityType::medicalRecordNumber, 0.97 });
        }
    }
    return found;
}

// An address never begins inside a number whose check holds ("NHS no: 228-203-6107, GP Dr Shah"): a street row that
// starts at the number's last digits has read the number's tail as a house's.
void dropAddressesInsideCheckedNumbers(QList<DetectedPIIEntity>& found)
{
    std::vector<std::pair<qsizetype, qsizetype>> numbers;
    for (const DetectedPIIEntity& e : std::as_const(found)) {
        if (e.type == PIIEntityType::nhsNumber || e.type == PIIEntityType::iban
            || e.type == PIIEntityType::creditCard) {
            numbers.emplace_back(e.start, e.end);
        }
    }
    if (numbers.empty()) {
        return;
    }
    found.removeIf([&numbers](const DetectedPIIEntity& e) {
        return e.type == PIIEntityType::address && std::any_of(numbers.begin(), numbers.end(), [&e](const auto& n) {
            return n.first < e.start && e.start < n.second;
        });
    });
}

// A day of the month the sentence then speaks of as the calendar's, a holiday that falls on a weekday or a bridge day
// taken for it ("le 14 juillet et le 15 août tombent en semaine", "ferme le 13 juillet pour le pont", "der 3.
// Oktober fällt auf einen Freitag", "el 12 de octubre es festivo"), is everyone's day, not a person's. Only what
// follows the date in its clause says so: a date set because of a holiday ("moves to 16 May because of the bank
// holiday") or one a later clause calls a holiday ("mi vuelo sale el 12 de octubre, que es festivo") is the person's,
// and so is a date with its year.
void dropHolidaysNamedByTheirDate(const QString& text, QList<DetectedPIIEntity>& found)
{
    static const Regex calendarDay = compilePiiPattern(
        uR"((?i)^[^.,;!?\n]{0,60}?\b(?:tomb(?:e|ent)\s+(?:un|en|le|cette|pendant)|(?:est|sont)\s+(?:un\s+|des\s+)?(?:jours?\s+)?f[ée]ri[ée]s?|(?:pour|faire|font|fait)\s+(?:le\s+)?pont|falls?\s+on|(?:is|are)\s+(?:a\s+)?(?:bank|public)\s+holidays?|f(?:ä|ae)llt\s+(?:auf|dieses|in)|fallen\s+auf|(?:ist|sind)\s+(?:ein\s+|kein\s+)?feiertage?|br(?:ü|ue)ckentag|caen?\s+(?:en|entre)|(?:es|son)\s+(?:un\s+)?(?:d[íi]as?\s+)?festivos?|(?:por\s+el|hacer|hacemos|hay)\s+puente)\b)",
        false);
    found.removeIf([&text](const DetectedPIIEntity& e) {
        if (e.type != PIIEntityType::date || e.end >= text.size()) {
            return false;
        }
        static const Regex year = compilePiiPattern(uR"(\b(?:19|20)\d{2}\b)", false);
        return !year.contains(e.text) && calendarDay.search(text.mid(e.end, 90)).has_value();
    });
}

// Streets and squares are named after days of the calendar ("place du 8 Mai 1945", "boulevard du 14 Juillet",
// "Plaza del 2 de Mayo", "Straße des 17. Juni", "4th July Street"): the day after the street's word, or before it,
// is the street's name, not a date.
void dropDatesNamingAStreet(const QString& text, QList<DetectedPIIEntity>& found)
{
    static const Regex streetBefore = compilePiiPattern(
        uR"((?i)\b(?:rue|place|avenue|av\.|boulevard|bd|quai|all[ée]e|impasse|cours|chemin|route|square|pont|parvis|esplanade|calle|c/|plaza|avenida|avda\.|paseo|glorieta|ronda|traves[íi]a|carrer|pla[çc]a|stra(?:ß|ss)e|platz|allee|br[üu]cke)\s+(?:du|des|de\s+la|del|de|d['’]|dels)?\s*$)",
        false);
    static const Regex streetAfter
        = compilePiiPattern(uR"(^\s(?-i:Street|Road|Avenue|Square|Place|Bridge|Straße|Strasse|Platz|Allee)\b)", false);
    found.removeIf([&text](const DetectedPIIEntity& e) {
        if (e.type != PIIEntityType::date) {
            return false;
        }
        const qsizetype from = std::max<qsizetype>(0, e.start - 30);
        return streetBefore.search(text.mid(from, e.start - from)).has_value()
            || streetAfter.search(text.mid(e.end, 12)).has_value();
    });
}

// The readings tell names, addresses, dates and health records apart; what else was found they step around and hand
// back as it came.
detector::FindingKind findingKind(PIIEntityType type)
{
    switch (type) {
    case PIIEntityType::person:
        return detector::FindingKind::person;
    case PIIEntityType::organization:
        return detector::FindingKind::organization;
    case PIIEntityType::place:
        return detector::FindingKind::place;
    case PIIEntityType::address:
        return detector::FindingKind::address;
    case PIIEntityType::date:
        return detector::FindingKind::date;
    case PIIEntityType::nhsNumber:
    case PIIEntityType::medicalRecordNumber:
        return detector::FindingKind::healthRecord;
    default:
        return detector::FindingKind::other;
    }
}

PIIEntityType entityType(const detector::Finding& finding)
{
    switch (finding.kind) {
    case detector::FindingKind::person:
        return PIIEntityType::person;
    case detector::FindingKind::organization:
        return PIIEntityType::organization;
    case detector::FindingKind::place:
        return PIIEntityType::place;
    case detector::FindingKind::address:
        return PIIEntityType::address;
    case detector::FindingKind::date:
    case detector::FindingKind::healthRecord:
    case detector::FindingKind::other:
        break;
    }
    return PIIEntityType(finding.otherKind);
}

void readWhatWasFound(const QString& text, QList<DetectedPIIEntity>& all)
{
    QList<detector::Finding> found;
    found.reserve(all.size());
    for (DetectedPIIEntity& e : all) {
        found.append({ std::move(e.text), e.start, e.end, findingKind(e.type), e.confidence, int(e.type) });
    }
    const detector::FirmReadings& firms = detector::FirmReadings::shipped();
    const detector::AddressReadings& addresses = detector::AddressReadings::shipped();
    firms.addWithLegalFormAfterComma(text, found);
    addresses.addTownsBesideTheirPostcode(text, found);
    addresses.addPlacesClosingTheirAddress(text, found);
    addresses.addNumbersBeforeBrokenStreets(text, found);
    addresses.addBuildingsAfterTheirFirm(text, found);
    addresses.addPlacesWhereSomethingIs(text, found);
    addresses.addTownLinesOfTheirAddress(text, found);
    addresses.addHouseLinesOfTheirAddress(text, found);
    addresses.addDistrictsBeforeTheirStreet(text, found);
    firms.addBeforeTheirAddress(text, found);
    firms.addInTheirField(text, found);
    firms.addNamedAgain(text, found);
    addresses.readStreetsNamedLikePersons(found);
    addresses.readGermanStreetsThingsAreOn(text, found);
    addresses.splitWrittenAsLabelLines(found);
    addresses.splitOnParcelLabels(text, found);
    detector::OverlapReadings::endNamesBeforeDates(found);
    detector::OverlapReadings::dropNamesLabellingTheirRecord(text, found);
    all.clear();
    all.reserve(found.size());
    for (detector::Finding& f : found) {
        all.append({ std::move(f.text), f.start, f.end, entityType(f), f.confidence });
    }
}

} // namespace detail

PIIDetector::PIIDetector(std::shared_ptr<const LanguageTagger> tagger,
    std::shared_ptr<const LanguageIdentifier> languageId, std::shared_ptr<const DataDetector> dataDetector)
    : m_tagger(std::move(tagger))
    , m_languageId(std::move(languageId))
    , m_dataDetector(std::move(dataDetector))
{ }

PIIDetector::~PIIDetector() = default;

QList<DetectedPIIEntity> PIIDetector::detectAll(const QString& text) const
{
    if (text.isEmpty()) {
        return {};
    }
    const DetectionPrescan prescan(text, detail::piiLabelTrie());
    TextStretches failedNumbers;
    QList<DetectedPIIEntity> all = detectNames(text);
    all += detail::piiPatternPass(text, prescan, &failedNumbers);
    all += detail::piiKeywordPass(text, prescan);
    all += detail::piiTravelPassportPass(text, prescan);
    all += detail::piiPatientNhsNumberPass(text, prescan);
    all += detail::piiLabelledHealthNumberPass(text, prescan);
    all += detectWithDataDetector(text);
    detail::readWhatWasFound(text, all);
    detail::dropHolidaysNamedByTheirDate(text, all);
    detail::dropDatesNamingAStreet(text, all);
    detail::dropAddressesInsideCheckedNumbers(all);
    // A card or IBAN that fails its check is a mistyped number or a look-alike, never a phone number
    // or a shorter card hiding inside it; a number labelled as an order, invoice, tracking, serial
    // or version number is neither a phone number nor an address of a machine, nor a date; an amount
    // beside its currency is no phone number; and the start of a longer hyphenated code is none either.
    all.removeIf([&text, &failedNumbers](const DetectedPIIEntity& e) {
        const bool numeric = e.type == PIIEntityType::phone || e.type == PIIEntityType::creditCard
            || e.type == PIIEntityType::inAadhaar;
        const bool insideFailed
            = numeric && std::any_of(failedNumbers.begin(), failedNumbers.end(), [&e](const auto& f) {
                  return e.start < f.second && f.first < e.end
                      && (e.start > f.first || e.end < f.second || e.type == PIIEntityType::phone);
              });
        // "version 3.10.12" reads as a date too; a date written in words is never a version.
        const bool numericDate = e.type == PIIEntityType::date
            && std::none_of(e.text.begin(), e.text.end(), [](QChar c) { return c.isLetter(); });
        // A firm's register number passes a card's check too ("SIRET 732 829 320 00074"): its label says whose it is.
        const bool labelled = (e.type == PIIEntityType::phone || e.type == PIIEntityType::ipAddress
                                  || e.type == PIIEntityType::creditCard || numericDate)
            && isLabelledNumber(text, e.start);
        const bool money = e.type == PIIEntityType::phone && isMoneyAmount(text, e.start, e.end);
        // "44-0917-3382-1", "978-84-376-0494-7": more digits hyphenated on make a longer code (a policy, a
        // book), whose first digits are no phone number.
        const bool partOfLongerCode = e.type == PIIEntityType::phone && e.end + 1 < text.size() && text[e.end] == u'-'
            && text[e.end + 1].isDigit();
        // "SN-4471-2290-8812", "IT-004512": digits hyphenated to a code's letters are the code's.
        const bool tailOfCode = (numeric || e.type == PIIEntityType::ssn || e.type == PIIEntityType::taxId)
            && e.start >= 2 && text[e.start - 1] == u'-' && text[e.start - 2].isLetter();
        // "tracking JD0002219834": digits run on from a code's letters are that code's, and no phone is written so.
        const bool gluedToLetters = e.type == PIIEntityType::phone
            && ((e.start > 0 && text[e.start - 1].isLetter()) || (e.end < text.size() && text[e.end].isLetter()));
        return insideFailed || labelled || money || partOfLongerCode || tailOfCode || gluedToLetters;
    });
    // What the program or an earlier redaction wrote is not the user's data, and a file's name is
    // judged whole: "project-raven.md" names no person.
    all.removeIf([&text](const DetectedPIIEntity& e) {
        // A number inside a code of the user's ("ACCT_20931") is still the user's; a name inside a
        // word in capitals and underscores ("CLIENT_TYPE") is none.
        return isInPlaceholderShapedWord(text, e.start, e.end, isNameKind(e.type))
            || (isNameKind(e.type) && isPartOfFileName(text, e.start, e.end));
    });
    // The account a home folder is named after is the user's own name or sign-in, whatever the
    // tagger makes of it ("jmoss" is no word it knows), and the whole name of its folder even where
    // it reads like a file's ("/home/ada.moss").
    for (const auto& [start, end] : accountsInHomeFolders(text)) {
        if (!isInPlaceholderShapedWord(text, start, end)) {
            all.append({ text.mid(start, end - start), start, end, PIIEntityType::person, 0.9 });
        }
    }
    return mergeOverlapping(std::move(all));
}

void PIIDetector::prepare() const
{
    // A text that reaches every pass's tables: a titled name, a firm, a street address with its
    // postcode and town, a date, a phone number, an e-mail address, a link and a labelled code.
    static const QString reachesEveryTable = QStringLiteral(
        "Dr. Anna Berg of Acme Holdings Ltd wrote from 12 Kingsley Road, Harrogate HG1 5JT on Monday, 3 March "
        "2025: call +44 20 7946 0958 or write to anna.berg@example.org, see www.example.org, IBAN DE89 3704 "
        "0044 0532 0130 00, Lindenstraße 14, 10969 Berlin.");
    static_cast<void>(detectAll(reachesEveryTable));
}

QList<QList<std::pair<qsizetype, qsizetype>>> PIIDetector::patternRowMatches(const QString& text, PatternScope scope)
{
    const DetectionPrescan prescan(text, detail::piiLabelTrie());
    QList<QList<std::pair<qsizetype, qsizetype>>> rows;
    auto spans = [](const QList<RegexMatch>& matches) {
        QList<std::pair<qsizetype, qsizetype>> out;
        for (const RegexMatch& m : matches) {
            out.append({ m.start(), m.end() });
        }
        return out;
    };
    for (const detail::PiiPatternRow& row : detail::piiPatternRows()) {
        rows.append(spans(scope == PatternScope::wholeText
                ? row.pattern.findAll(text)
                : detail::piiRowMatches(row, text, detail::piiStretches(prescan, row.reach))));
    }
    for (const detail::PiiKeywordRow& row : detail::piiKeywordRows()) {
        rows.append(spans(scope == PatternScope::wholeText
                ? row.pattern.findAll(text)
                : row.pattern.findAllStartingAt(
                    text, prescan.afterWords(row.labelWords, detail::labelReach), prescan.wordStarts(row.labelWords))));
    }
    return rows;
}

QList<DetectedPIIEntity> PIIDetector::detectNames(const QString& text) const
{
    QList<DetectedPIIEntity> found;
    if (!m_tagger || text.isEmpty()) {
        return found;
    }
    QString language;
    if (m_languageId) {
        language = m_languageId->dominantLanguage(text).value_or(QString());
    }
    // The tagger knows the words of the languages it reads, which a short text's identification lacks.
    language = m_tagger->readingLanguage(text, language);
    for (const NameToken& token : m_tagger->nameTokens(text, language)) {
        if (token.hypotheses.isEmpty() || !isCharacterRange(text, token.start, token.end)) {
            continue;
        }
        const std::optional<NameTagHypothesis> kept = detector::keptHypothesis(token);
        if (!kept) {
            continue;
        }
        const PIIEntityType type = kept->tag == NameTag::personalName ? PIIEntityType::person
            : kept->tag == NameTag::placeName                         ? PIIEntityType::place
                                                                      : PIIEntityType::organization;
        const QString value = text.mid(token.start, token.end - token.start).trimmed();
        if (graphemeCount(value) < 2 || detector::OrdinaryWordReadings::shipped().namesAFileOrAKey(value)) {
            continue;
        }
        found.append({ value, token.start, token.end, type, kept->probability });
    }
    return found;
}

QList<DetectedPIIEntity> PIIDetector::detectPatterns(const QString& text) const
{
    return detail::piiPatternPass(text, DetectionPrescan(text, detail::piiLabelTrie()), nullptr);
}

QList<DetectedPIIEntity> PIIDetector::detectLabelledValues(const QString& text) const
{
    return detail::piiKeywordPass(text, DetectionPrescan(text, detail::piiLabelTrie()));
}

QList<DetectedPIIEntity> PIIDetector::detectWithDataDetector(const QString& text) const
{
    QList<DetectedPIIEntity> found;
    if (!m_dataDetector) {
        return found;
    }
    for (const DataDetector::Match& match : m_dataDetector->matches(text)) {
        if (!isCharacterRange(text, match.start, match.end)) {
            continue;
        }
        const QString candidate = text.mid(match.start, match.end - match.start);
        PIIEntityType type;
        switch (match.type) {
        case DataDetector::ResultType::date:
            type = PIIEntityType::date;
            break;
        case DataDetector::ResultType::address:
            type = PIIEntityType::address;
            break;
        case DataDetector::ResultType::phoneNumber:
            type = PIIEntityType::phone;
            break;
        case DataDetector::ResultType::link:
            // E-mail addresses are the e-mail pattern's; the detector would also call them links.
            if (!match.url || candidate.contains(u'@')) {
                continue;
            }
            type = PIIEntityType::url;
            break;
        default:
            continue;
        }
        // An address holds a street's kind, a number or a postcode, which no name does: where a name of the same
        // span was also read ("parking is on Nelson Place"), the address is the reading kept.
        found.append({ candidate, match.start, match.end, type, type == PIIEntityType::address ? 0.95 : 0.85 });
    }
    return found;
}

QList<DetectedPIIEntity> PIIDetector::mergeOverlapping(QList<DetectedPIIEntity> entities) const
{
    if (entities.isEmpty()) {
        return {};
    }
    struct Candidate
    {
        DetectedPIIEntity entity;
        qsizetype characters;
    };
    std::vector<Candidate> sorted;
    sorted.reserve(entities.size());
    for (DetectedPIIEntity& e : entities) {
        const qsizetype characters = graphemeCount(e.text);
        sorted.push_back({ std::move(e), characters });
    }
    std::stable_sort(sorted.begin(), sorted.end(), [](const Candidate& a, const Candidate& b) {
        if (a.entity.start != b.entity.start) {
            return a.entity.start < b.entity.start;
        }
        return a.characters > b.characters;
    });
    auto overlaps = [](const DetectedPIIEntity& a, const DetectedPIIEntity& b) {
        if (a.start >= a.end || b.start >= b.end) {
            return false;
        }
        return a.start < b.end && b.start < a.end;
    };
    // Never more than the candidates: growing by doubling would move the values of a long text several times.
    std::vector<Candidate> kept;
    kept.reserve(sorted.size());
    // Candidates come by start, so a kept value that ends before one candidate starts ends before
    // every later one too, and is never looked at again: a long text is merged in one pass.
    std::size_t open = 0;
    for (Candidate& c : sorted) {
        while (open < kept.size()
            && (kept[open].entity.start >= kept[open].entity.end || kept[open].entity.end <= c.entity.start)) {
            ++open;
        }
        auto hit = std::find_if(kept.begin() + std::ptrdiff_t(open), kept.end(),
            [&](const Candidate& k) { return overlaps(k.entity, c.entity); });
        if (hit == kept.end()) {
            kept.push_back(std::move(c));
        } else if (c.characters > hit->characters
            || (c.characters == hit->characters && c.entity.confidence > hit->entity.confidence)) {
            *hit = std::move(c);
        }
    }
    QList<DetectedPIIEntity> result;
    result.reserve(qsizetype(kept.size()));
    for (Candidate& c : kept) {
        result.append(std::move(c.entity));
    }
    return result;
}

} // namespace corvane
