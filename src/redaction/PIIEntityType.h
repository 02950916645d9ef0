#pragma once

#include <QString>

#include <array>
#include <optional>

namespace corvane {

/// The kinds of personal data the detector reports. The order is fixed: stored maps and statistics
/// refer to kinds by raw value (the case name), never by number, but tables and views list them in
/// this order.
enum class PIIEntityType
{
    person,
    organization,
    place,
    email,
    phone,
    ssn,
    caseNumber,
    date,
    currency,
    address,
    taxId,
    medicalRecordNumber,
    policyNumber,
    npi,
    nhsNumber,
    creditCard,
    iban,
    routingNumber,
    accountNumber,
    swiftBic,
    passport,
    licenseNumber,
    ipAddress,
    url,
    ukNationalInsurance,
    inPAN,
    inAadhaar,
    inGSTIN,
};

/// The groups under which the badge and the statistics show kinds.
enum class PIIDisplayCategory
{
    personalIdentity,
    contactInfo,
    financial,
    governmentIds,
    medical,
    other,
};

inline constexpr std::size_t piiEntityTypeCount = 28;
inline constexpr std::size_t piiDisplayCategoryCount = 6;

/// Every kind, in table order.
const std::array<PIIEntityType, piiEntityTypeCount>& allPIIEntityTypes();
/// Every category, in table order.
const std::array<PIIDisplayCategory, piiDisplayCategoryCount>& allPIIDisplayCategories();

/// The case name ("medicalRecordNumber", "inPAN"): the form kinds take in files and statistics.
QString rawValue(PIIEntityType type);
/// Exact, case-sensitive inverse of `rawValue`; anything else gives no kind.
std::optional<PIIEntityType> piiEntityTypeFromRaw(const QString& raw);

/// Upper-case placeholder stem ("PERSON", "AMOUNT", "UKNI").
QString placeholderPrefix(PIIEntityType type);
PIIDisplayCategory displayCategory(PIIEntityType type);
/// People, organisations and places: the kinds told by words rather than by a value's pattern.
constexpr bool isNameKind(PIIEntityType type)
{
    return type == PIIEntityType::person || type == PIIEntityType::organization || type == PIIEntityType::place;
}

QString rawValue(PIIDisplayCategory category);
std::optional<PIIDisplayCategory> piiDisplayCategoryFromRaw(const QString& raw);
/// The line shown for the category ("Names protected").
QString displayName(PIIDisplayCategory category);
/// Symbol name of the category's icon, resolved by the views' icon table.
QString iconName(PIIDisplayCategory category);

/// One value found in an analysed text. `start`/`end` are UTF-16 offsets into exactly the string that
/// was analysed, `[start, end)`.
struct DetectedPIIEntity
{
    QString text;
    qsizetype start = 0;
    qsizetype end = 0;
    PIIEntityType type = PIIEntityType::person;
    double confidence = 0.0;

    qsizetype length() const { return end - start; }
    bool operator==(const DetectedPIIEntity&) const = default;
};

} // namespace corvane
