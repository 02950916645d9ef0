#include "redaction/PIIEntityType.h"

namespace corvane {

namespace detail {
struct PIIKindRow
{
    PIIEntityType type;
    const char16_t* raw;
    const char16_t* prefix;
    PIIDisplayCategory category;
};

using KindCategory = PIIDisplayCategory;
using Kind = PIIEntityType;

// Indexed by the enum's value; the static_asserts below keep the order honest.
constexpr PIIKindRow piiKindRows[] = {
    { Kind::person, u"person", u"PERSON", KindCategory::personalIdentity },
    { Kind::organization, u"organization", u"ORG", KindCategory::personalIdentity },
    { Kind::place, u"place", u"PLACE", KindCategory::personalIdentity },
    { Kind::email, u"email", u"EMAIL", KindCategory::contactInfo },
    { Kind::phone, u"phone", u"PHONE", KindCategory::contactInfo },
    { Kind::ssn, u"ssn", u"SSN", KindCategory::governmentIds },
    { Kind::caseNumber, u"caseNumber", u"CASE", KindCategory::other },
    { Kind::date, u"date", u"DATE", KindCategory::other },
    { Kind::currency, u"currency", u"AMOUNT", KindCategory::financial },
    { Kind::address, u"address", u"ADDRESS", KindCategory::contactInfo },
    { Kind::taxId, u"taxId", u"TAXID", KindCategory::governmentIds },
    { Kind::medicalRecordNumber, u"medicalRecordNumber", u"MRN", KindCategory::medical },
    { Kind::policyNumber, u"policyNumber", u"POLICY", KindCategory::medical },
    { Kind::npi, u"npi", u"NPI", KindCategory::medical },
    { Kind::nhsNumber, u"nhsNumber", u"NHS", KindCategory::medical },
    { Kind::creditCard, u"creditCard", u"CARD", KindCategory::financial },
    { Kind::iban, u"iban", u"IBAN", KindCategory::financial },
    { Kind::routingNumber, u"routingNumber", u"ROUTING", KindCategory::financial },
    { Kind::accountNumber, u"accountNumber", u"ACCOUNT", KindCategory::financial },
    { Kind::swiftBic, u"swiftBic", u"SWIFT", KindCategory::financial },
    { Kind::passport, u"passport", u"PASSPORT", KindCategory::governmentIds },
    { Kind::licenseNumber, u"licenseNumber", u"LICENSE", KindCategory::governmentIds },
    { Kind::ipAddress, u"ipAddress", u"IP", KindCategory::other },
    { Kind::url, u"url", u"URL", KindCategory::other },
    { Kind::ukNationalInsurance, u"ukNationalInsurance", u"UKNI", KindCategory::governmentIds },
    { Kind::inPAN, u"inPAN", u"PAN", KindCategory::governmentIds },
    { Kind::inAadhaar, u"inAadhaar", u"AADHAAR", KindCategory::governmentIds },
    { Kind::inGSTIN, u"inGSTIN", u"GSTIN", KindCategory::governmentIds },
};
static_assert(std::size(piiKindRows) == piiEntityTypeCount);
static_assert(piiKindRows[static_cast<int>(Kind::inGSTIN)].type == Kind::inGSTIN);
static_assert(piiKindRows[static_cast<int>(Kind::licenseNumber)].type == Kind::licenseNumber);

struct PIICategoryRow
{
    PIIDisplayCategory category;
    const char16_t* raw;
    const char16_t* displayName;
    const char16_t* icon;
};

constexpr PIICategoryRow piiCategoryRows[] = {
    { KindCategory::personalIdentity, u"personalIdentity", u"Names protected", u"person.fill" },
    { KindCategory::contactInfo, u"contactInfo", u"Contact info redacted", u"envelope.fill" },
    { KindCategory::financial, u"financial", u"Financial data protected", u"creditcard.fill" },
    { KindCategory::governmentIds, u"governmentIds", u"Government IDs protected", u"doc.text.fill" },
    { KindCategory::medical, u"medical", u"Medical info protected", u"cross.case.fill" },
    { KindCategory::other, u"other", u"Other data protected", u"shield.fill" },
};
static_assert(std::size(piiCategoryRows) == piiDisplayCategoryCount);

const PIIKindRow& piiKindRow(PIIEntityType type)
{
    return piiKindRows[static_cast<std::size_t>(type)];
}
const PIICategoryRow& piiCategoryRow(PIIDisplayCategory category)
{
    return piiCategoryRows[static_cast<std::size_t>(category)];
}
} // namespace detail

const std::array<PIIEntityType, piiEntityTypeCount>& allPIIEntityTypes()
{
    static const auto all = [] {
        std::array<PIIEntityType, piiEntityTypeCount> kinds {};
        for (std::size_t i = 0; i < piiEntityTypeCount; ++i) {
            kinds[i] = detail::piiKindRows[i].type;
        }
        return kinds;
    }();
    return all;
}

const std::array<PIIDisplayCategory, piiDisplayCategoryCount>& allPIIDisplayCategories()
{
    static const auto all = [] {
        std::array<PIIDisplayCategory, piiDisplayCategoryCount> categories {};
        for (std::size_t i = 0; i < piiDisplayCategoryCount; ++i) {
            categories[i] = detail::piiCategoryRows[i].category;
        }
        return categories;
    }();
    return all;
}

QString rawValue(PIIEntityType type)
{
    return QString::fromUtf16(detail::piiKindRow(type).raw);
}

std::optional<PIIEntityType> piiEntityTypeFromRaw(const QString& raw)
{
    for (const auto& row : detail::piiKindRows) {
        if (raw == QStringView(row.raw)) {
            return row.type;
        }
    }
    return std::nullopt;
}

QString placeholderPrefix(PIIEntityType type)
{
    return QString::fromUtf16(detail::piiKindRow(type).prefix);
}

PIIDisplayCategory displayCategory(PIIEntityType type)
{
    return detail::piiKindRow(type).category;
}

QString rawValue(PIIDisplayCategory category)
{
    return QString::fromUtf16(detail::piiCategoryRow(category).raw);
}

std::optional<PIIDisplayCategory> piiDisplayCategoryFromRaw(const QString& raw)
{
    for (const auto& row : detail::piiCategoryRows) {
        if (raw == QStringView(row.raw)) {
            return row.category;
        }
    }
    return std::nullopt;
}

QString displayName(PIIDisplayCategory category)
{
    return QString::fromUtf16(detail::piiCategoryRow(category).displayName);
}

QString iconName(PIIDisplayCategory category)
{
    return QString::fromUtf16(detail::piiCategoryRow(category).icon);
}

} // namespace corvane
