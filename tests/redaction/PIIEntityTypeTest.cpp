/*
 * Pins the string forms, table order and grouping of the PII entity kinds, so that a renamed,
 * reordered or regrouped entry fails here. Literal expectations fix selected values, while loops
 * over allPIIEntityTypes() apply the general rules to each listed kind. A kind left out of that
 * table would therefore escape the loops, which is why the table's size is checked as well. The
 * tests share no state and can run in any order.
 */
#include "redaction/PIIEntityType.h"

#include <gtest/gtest.h>

#include <set>

using namespace corvane;

TEST(PIIEntityType, RawValuesAreExactCaseNames)
{
    EXPECT_EQ(piiEntityTypeFromRaw(QStringLiteral("person")), PIIEntityType::person);
    EXPECT_FALSE(piiEntityTypeFromRaw(QStringLiteral("Person")));
    EXPECT_FALSE(piiEntityTypeFromRaw(QStringLiteral("PERSON")));
    EXPECT_FALSE(piiEntityTypeFromRaw(QString()));
    // The round trip shows that the two conversions agree, but both could agree on a changed
    // spelling, so the literals after the loop pin three mixed-case names independently.
    for (PIIEntityType type : allPIIEntityTypes()) {
        EXPECT_EQ(piiEntityTypeFromRaw(rawValue(type)), type) << rawValue(type).toStdString();
    }
    EXPECT_EQ(rawValue(PIIEntityType::medicalRecordNumber), QStringLiteral("medicalRecordNumber"));
    EXPECT_EQ(rawValue(PIIEntityType::inPAN), QStringLiteral("inPAN"));
    EXPECT_EQ(rawValue(PIIEntityType::ukNationalInsurance), QStringLiteral("ukNationalInsurance"));
}

TEST(PIIEntityType, TablesHaveTheirOrderAndSize)
{
    const auto& kinds = allPIIEntityTypes();
    // ASSERT rather than EXPECT: a shorter table ends the test here, before kinds[27] reads past
    // its end. Adding a kind means updating this count and, if it goes last, the index 27 check.
    ASSERT_EQ(kinds.size(), 28u);
    EXPECT_EQ(kinds[0], PIIEntityType::person);
    EXPECT_EQ(kinds[1], PIIEntityType::organization);
    EXPECT_EQ(kinds[2], PIIEntityType::place);
    EXPECT_EQ(kinds[3], PIIEntityType::email);
    EXPECT_EQ(kinds[27], PIIEntityType::inGSTIN);
    const auto& categories = allPIIDisplayCategories();
    ASSERT_EQ(categories.size(), 6u);
    EXPECT_EQ(categories[0], PIIDisplayCategory::personalIdentity);
    EXPECT_EQ(categories[5], PIIDisplayCategory::other);
}

TEST(PIIEntityType, PrefixesAreUpperCaseStemsThatDifferFromRawValues)
{
    struct Case
    {
        PIIEntityType type;
        const char* prefix;
    };
    // Upper-casing the raw value would not give these prefixes: inPAN yields "PAN", not "INPAN",
    // and currency yields "AMOUNT".
    const Case cases[] = {
        { PIIEntityType::inAadhaar, "AADHAAR" },
        { PIIEntityType::ukNationalInsurance, "UKNI" },
        { PIIEntityType::currency, "AMOUNT" },
        { PIIEntityType::medicalRecordNumber, "MRN" },
        { PIIEntityType::creditCard, "CARD" },
        { PIIEntityType::ipAddress, "IP" },
        { PIIEntityType::inPAN, "PAN" },
        { PIIEntityType::organization, "ORG" },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(placeholderPrefix(c.type), QString::fromUtf8(c.prefix));
    }
    std::set<QString> seen;
    for (PIIEntityType type : allPIIEntityTypes()) {
        const QString prefix = placeholderPrefix(type);
        // insert().second is false when the prefix is already in the set, so two kinds with the
        // same prefix fail on the later one.
        EXPECT_TRUE(seen.insert(prefix).second) << "two kinds share " << prefix.toStdString();
        for (QChar c : prefix) {
            // Digits, underscores, spaces and non-ASCII letters fail too, not just lower case.
            EXPECT_TRUE(c >= u'A' && c <= u'Z') << prefix.toStdString();
        }
    }
}

TEST(PIIEntityType, CategoriesGroupKindsAsShown)
{
    EXPECT_EQ(displayCategory(PIIEntityType::caseNumber), PIIDisplayCategory::other);
    EXPECT_EQ(displayCategory(PIIEntityType::date), PIIDisplayCategory::other);
    EXPECT_EQ(displayCategory(PIIEntityType::ipAddress), PIIDisplayCategory::other);
    EXPECT_EQ(displayCategory(PIIEntityType::url), PIIDisplayCategory::other);
    // Policy numbers count as medical, not financial.
    EXPECT_EQ(displayCategory(PIIEntityType::policyNumber), PIIDisplayCategory::medical);
    EXPECT_EQ(displayCategory(PIIEntityType::swiftBic), PIIDisplayCategory::financial);
    EXPECT_EQ(displayCategory(PIIEntityType::currency), PIIDisplayCategory::financial);
    EXPECT_EQ(displayCategory(PIIEntityType::address), PIIDisplayCategory::contactInfo);
    EXPECT_EQ(displayName(PIIDisplayCategory::contactInfo), QStringLiteral("Contact info redacted"));
    EXPECT_EQ(displayName(PIIDisplayCategory::medical), QStringLiteral("Medical info protected"));
    EXPECT_EQ(iconName(PIIDisplayCategory::financial), QStringLiteral("creditcard.fill"));
    EXPECT_EQ(piiDisplayCategoryFromRaw(QStringLiteral("governmentIds")), PIIDisplayCategory::governmentIds);
    // Category lookup is case-sensitive, as entity lookup is: a capital G alone gives no result.
    EXPECT_FALSE(piiDisplayCategoryFromRaw(QStringLiteral("GovernmentIds")));
}
