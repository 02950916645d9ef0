#include "dashboard/DashboardPrivacy.h"

#include "foundation/NetworkAddress.h"
#include "vocabulary/AIProviderEnum.h"

#include <QHash>
#include <QUrl>

#include <algorithm>

namespace corvane::dashboard {

namespace privacyStatus {

QString label(PrivacyStatus status)
{
    switch (status) {
    case PrivacyStatus::protectedData:
        return QStringLiteral("Protected");
    case PrivacyStatus::disabled:
        return QStringLiteral("Protection off");
    case PrivacyStatus::localOnly:
        return QStringLiteral("Local Only");
    }
    return {};
}

QString icon(PrivacyStatus status)
{
    switch (status) {
    case PrivacyStatus::protectedData:
        return QStringLiteral("lock.fill");
    case PrivacyStatus::disabled:
        return QStringLiteral("lock.slash.fill");
    case PrivacyStatus::localOnly:
        return QStringLiteral("brain");
    }
    return {};
}

QString tooltip(PrivacyStatus status)
{
    return status == PrivacyStatus::disabled ? QStringLiteral("Smart Redaction is off — tap to enable")
                                             : QStringLiteral("Tap to manage privacy settings");
}

} // namespace privacyStatus

namespace {

bool staysOnThisMachine(const QString& providerName, bool customServerIsLoopback)
{
    const std::optional<AIProviderEnum> provider = aiProvider::fromRaw(providerName);
    if (!provider) {
        return false;
    }
    if (*provider == AIProviderEnum::lmStudio) {
        return customServerIsLoopback;
    }
    return !aiProvider::isCloudProvider(*provider);
}

} // namespace

PrivacyStatus resolvePrivacy(
    bool globalRedactionEnabled, const QList<BrainPrivacyFacts>& brains, bool customServerIsLoopback)
{
    if (!globalRedactionEnabled) {
        return PrivacyStatus::disabled;
    }
    if (brains.isEmpty()) {
        return PrivacyStatus::protectedData;
    }
    bool allLocal = true;
    for (const BrainPrivacyFacts& brain : brains) {
        const bool local = staysOnThisMachine(brain.chatProvider, customServerIsLoopback)
            && (brain.fullTextOnly || staysOnThisMachine(brain.embeddingProvider, customServerIsLoopback));
        if (!local && brain.redactionForcedOff) {
            // Its text reaches a cloud service unredacted: calling that protected would be untrue.
            return PrivacyStatus::disabled;
        }
        allLocal = allLocal && local;
    }
    return allLocal ? PrivacyStatus::localOnly : PrivacyStatus::protectedData;
}

bool isOnThisMachine(const QString& serverAddress)
{
    const QString address = serverAddress.trimmed();
    if (address.isEmpty()) {
        return true;
    }
    const QUrl url(address, QUrl::StrictMode);
    return url.isValid() && isLoopbackHost(url.host());
}

namespace protectionRow {

const QList<ProtectionRow>& allCases()
{
    static const QList<ProtectionRow> all { ProtectionRow::names, ProtectionRow::contact, ProtectionRow::financial,
        ProtectionRow::other };
    return all;
}

QString label(ProtectionRow row)
{
    switch (row) {
    case ProtectionRow::names:
        return QStringLiteral("Names");
    case ProtectionRow::contact:
        return QStringLiteral("Contact info");
    case ProtectionRow::financial:
        return QStringLiteral("Financial");
    case ProtectionRow::other:
        return QStringLiteral("Other");
    }
    return {};
}

QString symbol(ProtectionRow row)
{
    switch (row) {
    case ProtectionRow::names:
        return QStringLiteral("person");
    case ProtectionRow::contact:
        return QStringLiteral("envelope");
    case ProtectionRow::financial:
        return QStringLiteral("creditcard");
    case ProtectionRow::other:
        return QStringLiteral("shield");
    }
    return {};
}

} // namespace protectionRow

namespace {

struct KindRow
{
    const char16_t* key;
    ProtectionRow row;
    const char16_t* display;
};

// The 28 redaction kinds: their group on the card and their name in the breakdown.
constexpr KindRow kindRows[] = {
    { u"person", ProtectionRow::names, u"Names" },
    { u"organization", ProtectionRow::names, u"Organizations" },
    { u"place", ProtectionRow::names, u"Places" },
    { u"email", ProtectionRow::contact, u"Emails" },
    { u"phone", ProtectionRow::contact, u"Phone numbers" },
    { u"ssn", ProtectionRow::other, u"SSNs" },
    { u"caseNumber", ProtectionRow::other, u"Case numbers" },
    { u"date", ProtectionRow::other, u"Dates" },
    { u"currency", ProtectionRow::financial, u"Currency amounts" },
    { u"address", ProtectionRow::contact, u"Addresses" },
    { u"taxId", ProtectionRow::other, u"Tax IDs" },
    { u"medicalRecordNumber", ProtectionRow::other, u"Medical record numbers" },
    { u"policyNumber", ProtectionRow::other, u"Policy/member IDs" },
    { u"npi", ProtectionRow::other, u"NPIs" },
    { u"nhsNumber", ProtectionRow::other, u"NHS numbers" },
    { u"creditCard", ProtectionRow::financial, u"Credit cards" },
    { u"iban", ProtectionRow::financial, u"IBANs" },
    { u"routingNumber", ProtectionRow::financial, u"Routing numbers" },
    { u"accountNumber", ProtectionRow::financial, u"Account numbers" },
    { u"swiftBic", ProtectionRow::financial, u"SWIFT/BIC codes" },
    { u"passport", ProtectionRow::other, u"Passport numbers" },
    { u"licenseNumber", ProtectionRow::other, u"License numbers" },
    { u"ipAddress", ProtectionRow::other, u"IP addresses" },
    { u"url", ProtectionRow::other, u"URLs" },
    { u"ukNationalInsurance", ProtectionRow::other, u"UK NI numbers" },
    { u"inPAN", ProtectionRow::other, u"PAN numbers" },
    { u"inAadhaar", ProtectionRow::other, u"Aadhaar numbers" },
    { u"inGSTIN", ProtectionRow::other, u"GSTINs" },
};

const KindRow* kindRow(const QString& key)
{
    for (const KindRow& row : kindRows) {
        if (key == QStringView(row.key)) {
            return &row;
        }
    }
    return nullptr;
}

} // namespace

ProtectionRow protectionRow::of(const QString& kindKey)
{
    const KindRow* row = kindRow(kindKey);
    return row ? row->row : ProtectionRow::other;
}

QString kindDisplayName(const QString& kindKey)
{
    const KindRow* row = kindRow(kindKey);
    return row ? QString::fromUtf16(row->display) : kindKey;
}

QList<std::pair<ProtectionRow, qint64>> groupedCounts(const RedactionCategoryCounts& counts)
{
    QHash<int, qint64> sums;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        sums[int(protectionRow::of(it.key()))] += it.value();
    }
    QList<std::pair<ProtectionRow, qint64>> grouped;
    for (ProtectionRow row : protectionRow::allCases()) {
        grouped.append({ row, sums.value(int(row), 0) });
    }
    return grouped;
}

qint64 maxRowCount(const QList<std::pair<ProtectionRow, qint64>>& grouped)
{
    qint64 largest = 1;
    for (const auto& [row, count] : grouped) {
        largest = std::max(largest, count);
    }
    return largest;
}

QList<std::pair<QString, qint64>> detailedCounts(const RedactionCategoryCounts& counts)
{
    QList<std::pair<QString, qint64>> detailed;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        detailed.append({ kindDisplayName(it.key()), it.value() });
    }
    std::sort(detailed.begin(), detailed.end(),
        [](const auto& a, const auto& b) { return a.second != b.second ? a.second > b.second : a.first < b.first; });
    return detailed;
}

} // namespace corvane::dashboard
