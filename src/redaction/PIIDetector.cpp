#include "redaction/PIIDetector.h"

#include "foundation/Numbers.h"
#include "foundation/Regex.h"
#include "platform/DataDetector.h"
#include "platform/LanguageId.h"
#include "platform/LanguageTagger.h"
#include "redaction/DetectionValidators.h"
#include "redaction/TextRanges.h"

#include <QSet>

namespace corvane {

namespace detail {

/// Patterns are fixed texts of this file, so one that does not compile is a programming error.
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

struct PiiPatternRow
{
    Regex pattern;
    PIIEntityType type;
    double confidence;
    PiiPatternTest test;
};

struct PiiKeywordRow
{
    Regex pattern;
    PIIEntityType type;
    double confidence;
    bool (*validator)(const QString&);
};

// The exact pattern texts matter: they define what counts as each kind, including their known
// looseness (the plain phone pattern has no word boundaries; overlap resolution absorbs most of it).
const std::vector<PiiPatternRow>& piiPatternRows()
{
    using K = PIIEntityType;
    using Test = PiiPatternTest;
    static const std::vector<PiiPatternRow> rows = [] {
        std::vector<PiiPatternRow> r;
        auto add = [&r](const char16_t* p, bool ci, K kind, double confidence, Test test) {
            r.push_back({ compilePiiPattern(p, ci), kind, confidence, test });
        };
        add(uR"([a-zA-Z0-9._%+\-]+@[a-zA-Z0-9.\-]+\.[a-zA-Z]{2,})", false, K::email, 0.95, Test::none);
        add(uR"(\(?\d{3}\)?[-.\s]?\d{3}[-.\s]?\d{4})", false, K::phone, 0.9, Test::phone);
        add(uR"(\b(?:\+44\s?7\d{3}|\(?07\d{3}\)?)[\s.-]?\d{3}[\s.-]?\d{3}\b)", false, K::phone, 0.9, Test::phone);
        add(uR"(\b(?:\+49[\s/-]?|0)(?:1[5-7]\d|[2-9]\d{1,4})[\s/-]?\d{3,}\b)", false, K::phone, 0.9, Test::phone);
        add(uR"((?<!\w)(?:\+(?:30|31|32|33|34|36|39|40|41|43|44|45|46|47|48|49|351|352|353|354|355|356|357|358|359|370|371|372|373|374|375|376|377|378|380|381|382|383|385|386|387|389|420|421|423))(?:[\s./-]?\(?\d+\)?){2,6}(?!\w))",
            false, K::phone, 0.92, Test::phone);
        add(uR"(\b(?:\+91[\s-]?)?[6-9]\d{4}[\s-]?\d{5}\b)", false, K::phone, 0.9, Test::phone);
        add(uR"(\b\d{3}-\d{2}-\d{4}\b)", false, K::ssn, 0.95, Test::none);
        add(uR"(\b\d{1,2}:\d{2}-[a-z]{2}-\d{4,6}\b)", true, K::caseNumber, 0.9, Test::legalPrefix);
        add(uR"(\b\d{2}-\d{7}\b)", false, K::taxId, 0.85, Test::legalPrefix);
        add(uR"(\b(?:\d{1,3}\.){3}\d{1,3}\b)", false, K::ipAddress, 0.95, Test::ipAddress);
        add(uR"((?<![A-Fa-f0-9:])(?:[A-Fa-f0-9]{0,4}:){2,7}[A-Fa-f0-9]{0,4}(?![A-Fa-f0-9:]))", false, K::ipAddress,
            0.95, Test::ipAddress);
        add(uR"(\b(?:\d[ -]?){12,18}\d\b)", false, K::creditCard, 0.95, Test::creditCard);
        add(uR"(\b[A-Z]{2}\d{2}(?:[ -]?[A-Z0-9]){11,30}\b)", true, K::iban, 0.95, Test::iban);
        add(uR"(\b(?!BG|GB|KN|NK|NT|TN|ZZ)[A-CEGHJ-PR-TW-Z]{2}\d{6}[A-D]\b)", true, K::ukNationalInsurance, 0.95,
            Test::none);
        add(uR"(\b[A-Z]{5}\d{4}[A-Z]\b)", true, K::inPAN, 0.95, Test::none);
        add(uR"(\b\d{4}[ -]?\d{4}[ -]?\d{4}\b)", false, K::inAadhaar, 0.95, Test::aadhaar);
        add(uR"(\b[0-3][0-9][A-Z]{5}\d{4}[A-Z][1-9A-Z]Z[0-9A-Z]\b)", true, K::inGSTIN, 0.95, Test::none);
        add(uR"(\$[\d,]+\.?\d{0,2})", false, K::currency, 0.85, Test::amount);
        add(uR"((?:M/[Ss]\.?|Messrs\.?|Sri\.?|Smt\.?|Shri\.?)\s*[A-Z][A-Za-z]+(?:[\s\.\-&,]+[A-Za-z]+)*)", false,
            K::organization, 0.9, Test::none);
        return r;
    }();
    return rows;
}

const std::vector<PiiKeywordRow>& piiKeywordRows()
{
    using K = PIIEntityType;
    static const std::vector<PiiKeywordRow> rows = [] {
        std::vector<PiiKeywordRow> r;
        auto add = [&r](const char16_t* p, K kind, double confidence, bool (*validator)(const QString&)) {
            r.push_back({ compilePiiPattern(p, false), kind, confidence, validator });
        };
        add(uR"((?i)\b(?:case|docket|matter)\s*(?:number|no\.?|#)?\s*[:#-]?\s*([A-Z0-9][A-Z0-9./:-]{3,24})\b)",
            K::caseNumber, 0.94, pii::isValidCaseCandidate);
        add(uR"((?i)\b(?:mrn|medical record number|chart number|patient id)\s*[:#-]?\s*([A-Z0-9-]{6,16})\b)",
            K::medicalRecordNumber, 0.96, pii::isValidMedicalRecordNumber);
        add(uR"((?i)\b(?:health plan beneficiary number|member id|member number|subscriber id|policy number|claim number)\s*[:#-]?\s*([A-Z0-9-]{6,20})\b)",
            K::policyNumber, 0.94, pii::isValidPolicyNumber);
        add(uR"((?i)\b(?:npi|national provider identifier)\s*(?:number|no\.?|#)?\s*[:#-]?\s*(\d{10})\b)", K::npi, 0.98,
            pii::isValidNPI);
        add(uR"((?i)\b(?:nhs(?:\s+number)?)\s*[:#-]?\s*(\d{3}[ -]?\d{3}[ -]?\d{4})\b)", K::nhsNumber, 0.98,
            pii::isValidNHSNumber);
        add(uR"((?i)\b(?:routing number|aba(?:\s+routing)?(?:\s+number)?)\s*[:#-]?\s*(\d{9})\b)", K::routingNumber,
            0.97, pii::isValidRoutingNumber);
        add(uR"((?i)\b(?:account(?:\s+number)?|acct(?:\s+number)?|a/c)\s*[:#-]?\s*([0-9-]{6,20})\b)", K::accountNumber,
            0.92, pii::isValidAccountNumber);
        add(uR"((?i)\b(?:swift|bic|swift\/bic)\s*[:#-]?\s*([A-Z]{4}[A-Z]{2}[A-Z0-9]{2}(?:[A-Z0-9]{3})?)\b)",
            K::swiftBic, 0.96, pii::isValidSwiftBic);
        add(uR"((?i)\b(?:passport(?:\s+number)?|passport no\.?)\s*[:#-]?\s*([A-Z0-9]{7,9})\b)", K::passport, 0.92,
            pii::isValidPassportNumber);
        add(uR"((?i)\b(?:license(?:\s+number)?|licence(?:\s+number)?|license no\.?|licence no\.?|registration number|registration no\.?)\s*[:#-]?\s*([A-Z0-9-]{6,16})\b)",
            K::licenseNumber, 0.92, pii::isValidLicenseNumber);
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
    case PiiPatternTest::phone:
        return pii::isValidPhoneCandidate(candidate);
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

// Words the tagger likes to call names in prompts about files and keyboards.
const QSet<QString>& nerFalsePositiveWords()
{
    static const QSet<QString> words = [] {
        QSet<QString> set;
        for (const char16_t* w : { u"screenshot", u"screen", u"image", u"photo", u"picture", u"document", u"page",
                 u"file", u"folder", u"attachment", u"pdf", u"jpg", u"jpeg", u"png", u"figure", u"table", u"appendix",
                 u"invoice", u"report", u"form", u"statement", u"receipt", u"esc", u"tab", u"enter", u"shift", u"ctrl",
                 u"alt", u"cmd", u"delete", u"return", u"space", u"option", u"command", u"backspace", u"capslock" }) {
            set.insert(QString::fromUtf16(w));
        }
        return set;
    }();
    return words;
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
    QList<DetectedPIIEntity> all = detectNames(text);
    all += detectPatterns(text);
    all += detectLabelledValues(text);
    all += detectWithDataDetector(text);
    return mergeOverlapping(std::move(all));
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
    for (const NameToken& token : m_tagger->nameTokens(text, language)) {
        if (token.hypotheses.isEmpty() || !isCharacterRange(text, token.start, token.end)) {
            continue;
        }
        NameTagHypothesis best = token.hypotheses.first();
        for (const NameTagHypothesis& h : token.hypotheses) {
            if (h.probability > best.probability) {
                best = h;
            }
        }
        PIIEntityType type;
        double threshold;
        switch (best.tag) {
        case NameTag::personalName:
            type = PIIEntityType::person;
            threshold = 0.75;
            break;
        case NameTag::placeName:
            type = PIIEntityType::place;
            threshold = 0.75;
            break;
        case NameTag::organizationName:
            type = PIIEntityType::organization;
            threshold = 0.8;
            break;
        default:
            continue;
        }
        const QString value = text.mid(token.start, token.end - token.start).trimmed();
        if (graphemeCount(value) < 2 || detail::nerFalsePositiveWords().contains(value.toLower())
            || best.probability < threshold) {
            continue;
        }
        found.append({ value, token.start, token.end, type, best.probability });
    }
    return found;
}

QList<DetectedPIIEntity> PIIDetector::detectPatterns(const QString& text) const
{
    QList<DetectedPIIEntity> found;
    for (const detail::PiiPatternRow& row : detail::piiPatternRows()) {
        for (const RegexMatch& match : row.pattern.findAll(text)) {
            const qsizetype start = match.start();
            qsizetype end = match.end();
            if (!isCharacterRange(text, start, end)) {
                continue;
            }
            QString candidate = text.mid(start, end - start);
            bool passes = detail::piiPassesTest(row.test, text, candidate, start);
            // Case-insensitive matching lets the IBAN pattern run on into the words after the number
            // ("… 0130 00 by Friday"); shorter candidates ending at a group break are tried before
            // giving up on a number the reader plainly sees.
            while (!passes && row.test == detail::PiiPatternTest::iban) {
                const qsizetype cut = std::max(candidate.lastIndexOf(u' '), candidate.lastIndexOf(u'-'));
                if (cut < 15) {
                    break;
                }
                candidate.truncate(cut);
                end = start + cut;
                passes = detail::piiPassesTest(row.test, text, candidate, start);
            }
            if (passes) {
                found.append({ candidate, start, end, row.type, row.confidence });
            }
        }
    }
    return found;
}

QList<DetectedPIIEntity> PIIDetector::detectLabelledValues(const QString& text) const
{
    QList<DetectedPIIEntity> found;
    for (const detail::PiiKeywordRow& row : detail::piiKeywordRows()) {
        for (const RegexMatch& match : row.pattern.findAll(text)) {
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
        found.append({ candidate, match.start, match.end, type, 0.85 });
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
    std::vector<Candidate> kept;
    for (Candidate& c : sorted) {
        auto hit
            = std::find_if(kept.begin(), kept.end(), [&](const Candidate& k) { return overlaps(k.entity, c.entity); });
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
