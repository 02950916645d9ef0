/*
 * Runs the pii validators, which answer yes or no for one candidate string, against a table of
 * candidates that should pass or fail. A row pairs a validator with a candidate and the expected
 * answer, and one parameterized test makes the call, so covering a new case takes a row and no new
 * test. The Luhn sum, the look back for a legal reference word, and the reduction of text to
 * letters, digits and distinct characters have tests of their own below the table.
 */
#include "redaction/DetectionValidators.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <functional>

using namespace corvane;

namespace redaction_detection_validators_test {

// One row of the table. Near misses often sit beside the passing candidate they differ from by one
// character, so a failing row points at the rule that moved: "2341 2341 2346" passes and "2341
// 2341 2345" does not.
struct ValidatorCase
{
    const char* name;
    std::function<bool(const QString&)> validator;
    // Kept as written, with its blanks, dashes, slashes or brackets, because separators are part
    // of what is tested: twelve bare digits are no phone number, yet twelve digits with a dash,
    // 5551-23456789, are one. The bytes are read as UTF-8.
    const char* candidate;
    // A false says most when the check digits still fit and another rule refuses the candidate.
    // 12345678903 has the right last digit for a German tax id and is refused because none of its
    // first ten digits repeats. 9912345678 leaves 68 modulo 97, as its control says, and is
    // refused for province 99. 1238 011580 has a weighted sum of 74, which leaves the 8 it carries
    // modulo 11, and is refused for month 15. With a wrong check digit such a row would stay false
    // even if the rule it is meant for were gone.
    bool expected;
};

// googletest finds this overload through the namespace of ValidatorCase, so it has to stay beside
// the struct. Without it a failing row would be reported as raw bytes.
void PrintTo(const ValidatorCase& c, std::ostream* os)
{
    *os << c.name << " «" << c.candidate << "»";
}

class ValidatorTable : public ::testing::TestWithParam<ValidatorCase>
{
};

TEST_P(ValidatorTable, Decides)
{
    const ValidatorCase& c = GetParam();
    EXPECT_EQ(c.validator(QString::fromUtf8(c.candidate)), c.expected);
}

// Some rows traced. 943 476 5919 weighs its first nine digits from 10 down to 2 and sums to 299,
// which leaves 2 modulo 11, and 11 - 2 gives the last digit 9. 2 85 05 78 006 084 leaves 56 modulo
// 97, and 97 - 56 gives the key 41; with 2A read as 19 the Corsican number leaves 44, so its key
// is 53. In 08/04567812/11 the number is below ten million, so its leading zero is dropped before
// it is joined to the province: 84567812 leaves 11, where 0804567812 would leave 51.
const ValidatorCase validatorCases[] = {
    { "phone with plus", pii::isValidPhoneCandidate, "+49 30 1234567", true },
    { "phone ten bare digits", pii::isValidPhoneCandidate, "5551234567", true },
    { "phone twelve bare digits", pii::isValidPhoneCandidate, "555123456789", false },
    { "phone twelve digits with a dash", pii::isValidPhoneCandidate, "5551-23456789", true },
    { "phone one distinct digit", pii::isValidPhoneCandidate, "0000000000", false },
    { "phone with its area code after a slash", pii::isValidPhoneCandidate, "0171/1234567", true },
    { "a date parted by slashes is no phone", pii::isValidPhoneCandidate, "12/03/2025", false },
    { "labelled phone of nine digits", pii::isValidLabelledPhoneNumber, "912345678", true },
    { "labelled phone of eight digits", pii::isValidLabelledPhoneNumber, "91234567", false },
    { "labelled phone of two distinct digits", pii::isValidLabelledPhoneNumber, "900000009", false },
    { "phone nine digits", pii::isValidPhoneCandidate, "555-123-456", false },
    { "UK mobile bare", pii::isBareLongPhoneNumber, "07700900461", true },
    { "German mobile bare, eleven", pii::isBareLongPhoneNumber, "01712345678", true },
    { "German mobile bare, twelve", pii::isBareLongPhoneNumber, "015112345678", true },
    { "UK personal number is no mobile", pii::isBareLongPhoneNumber, "07012345678", false },
    { "UK mobile of twelve digits", pii::isBareLongPhoneNumber, "077009004612", false },
    { "German landline bare", pii::isBareLongPhoneNumber, "03012345678", false },
    { "mobile shape, two distinct digits", pii::isBareLongPhoneNumber, "07777777777", false },
    { "North American number after its 1", pii::isBareLongPhoneNumber, "12125550199", true },
    { "North American shape, exchange from 1", pii::isBareLongPhoneNumber, "15551234567", false },
    { "mobile written with blanks", pii::isBareLongPhoneNumber, "07700 900461", false },
    { "phone sixteen digits", pii::isValidPhoneCandidate, "+1234 5678 9012 3456", false },
    { "phone dots only, ten digits", pii::isValidPhoneCandidate, "555.123.4567", true },
    { "phone dots only, eleven digits", pii::isValidPhoneCandidate, "1.555.123.4567", false },

    { "card valid", pii::isValidCreditCard, "4111 1111 1111 1111", true },
    { "card last digit wrong", pii::isValidCreditCard, "4111 1111 1111 1112", false },
    { "card twelve digits", pii::isValidCreditCard, "4111 1111 1116", false },
    { "card twenty digits", pii::isValidCreditCard, "41111111111111111117", false },
    { "card all zeros pass Luhn but one distinct", pii::isValidCreditCard, "0000 0000 0000 0000", false },

    { "iban GB valid", pii::isValidIBAN, "GB82 WEST 1234 5698 7654 32", true },
    { "iban GB lower case", pii::isValidIBAN, "gb82 west 1234 5698 7654 32", true },
    { "iban GB last digit changed", pii::isValidIBAN, "GB82 WEST 1234 5698 7654 33", false },
    { "iban DE valid", pii::isValidIBAN, "DE89 3704 0044 0532 0130 00", true },
    { "iban DE shortened to 21", pii::isValidIBAN, "DE89 3704 0044 0532 0130 0", false },
    { "iban country outside table", pii::isValidIBAN, "US12 3456 7890 1234 5678 90", false },
    { "iban too short", pii::isValidIBAN, "NO93 8601 1117 94", false },
    { "iban NO valid at 15", pii::isValidIBAN, "NO93 8601 1117 947", true },
    // Check digits over a code longer than its country's IBANs: the length alone no longer rules it out.
    { "iban DE two digits long", pii::isValidIBAN, "DE58 4005 0000 0012 3456 7890", false },
    { "iban DE two digits long, check", pii::hasValidIBANCheckDigits, "DE58 4005 0000 0012 3456 7890", true },
    { "iban DE two digits long, check fails", pii::hasValidIBANCheckDigits, "DE58 4005 0000 0012 3456 7891", false },
    { "iban check of a country outside the table", pii::hasValidIBANCheckDigits, "US12 3456 7890 1234 5678 90", false },
    { "iban check of a code longer than any IBAN", pii::hasValidIBANCheckDigits,
        "DE64 4005 0000 0012 3456 7890 1234 5678 901", false },

    { "aadhaar valid", pii::isValidAadhaar, "2341 2341 2346", true },
    { "aadhaar check digit wrong", pii::isValidAadhaar, "2341 2341 2345", false },
    { "aadhaar eleven digits", pii::isValidAadhaar, "2341 2341 234", false },
    { "aadhaar never starts with 0 whatever its check digit", pii::isValidAadhaar, "0171 52846398", false },
    { "aadhaar starting with 1 whatever its check digit", pii::isValidAadhaar, "1341 2341 2342", false },

    { "ipv4", pii::isValidIPAddress, "192.168.1.20", true },
    { "ipv4 octet too big", pii::isValidIPAddress, "999.1.1.1", false },
    { "ipv4 three parts", pii::isValidIPAddress, "1.2.3", false },
    { "ipv6 loopback", pii::isValidIPAddress, "::1", true },
    { "ipv6 link local", pii::isValidIPAddress, "fe80::1", true },
    { "ipv6 bracketed", pii::isValidIPAddress, "[::1]", true },
    { "clock time", pii::isValidIPAddress, "10:30:45", false },

    { "case with dashes", pii::isValidCaseCandidate, "2023-CV-1234", true },
    { "case with dot", pii::isValidCaseCandidate, "12.34", true },
    { "case without digit", pii::isValidCaseCandidate, "ABCD", false },
    { "case digits only", pii::isValidCaseCandidate, "12345", false },
    { "case letters and digits", pii::isValidCaseCandidate, "CV12345", true },
    { "case 25 characters", pii::isValidCaseCandidate, "2023-CV-12345678901234567", false },

    { "mrn valid", pii::isValidMedicalRecordNumber, "A1234567", true },
    { "mrn one distinct character", pii::isValidMedicalRecordNumber, "111111", false },
    { "mrn five characters", pii::isValidMedicalRecordNumber, "A1234", false },
    { "mrn letters only", pii::isValidMedicalRecordNumber, "ABCDEFG", false },
    { "policy twenty characters", pii::isValidPolicyNumber, "ABCD1234567890123456", true },
    { "policy twenty-one characters", pii::isValidPolicyNumber, "ABCD12345678901234567", false },

    { "npi valid", pii::isValidNPI, "1234567893", true },
    { "npi last digit changed", pii::isValidNPI, "1234567894", false },
    { "npi nine digits", pii::isValidNPI, "123456789", false },

    { "nhs valid", pii::isValidNHSNumber, "943 476 5919", true },
    { "nhs check digit wrong", pii::isValidNHSNumber, "943 476 5918", false },
    { "nhs remainder one never valid", pii::isValidNHSNumber, "000 000 0011", false },

    { "french social security key matches", pii::isValidFrenchSocialSecurityNumber, "2 85 05 78 006 084 41", true },
    { "french social security key wrong", pii::isValidFrenchSocialSecurityNumber, "2 85 05 78 006 084 42", false },
    { "french social security corsica counts as nineteen", pii::isValidFrenchSocialSecurityNumber,
        "2 92 05 2A 004 315 53", true },
    { "french social security month thirteen", pii::isValidFrenchSocialSecurityNumber, "1 85 13 78 006 084 25", false },
    { "french social security without its key", pii::isValidFrenchSocialSecurityNumber, "2 85 05 78 006 084", false },
    { "german health insurance check digit", pii::isValidGermanHealthInsuranceNumber, "T482109374", true },
    { "german health insurance grouped", pii::isValidGermanHealthInsuranceNumber, "M 507 318 460", true },
    { "german health insurance check wrong", pii::isValidGermanHealthInsuranceNumber, "T482109375", false },
    { "german health insurance without its letter", pii::isValidGermanHealthInsuranceNumber, "4821093740", false },
    { "spanish social security control", pii::isValidSpanishSocialSecurityNumber, "28 12345678 40", true },
    { "spanish social security short number joined to its province", pii::isValidSpanishSocialSecurityNumber,
        "08/04567812/11", true },
    { "spanish social security control wrong", pii::isValidSpanishSocialSecurityNumber, "28 12345678 41", false },
    { "spanish social security no province", pii::isValidSpanishSocialSecurityNumber, "99 12345678 68", false },
    { "austrian social insurance check", pii::isValidAustrianSocialSecurityNumber, "1237 010180", true },
    { "austrian social insurance check wrong", pii::isValidAustrianSocialSecurityNumber, "1238 010180", false },
    { "austrian social insurance no birth month", pii::isValidAustrianSocialSecurityNumber, "1238 011580", false },
    { "austrian shape whose check fails", pii::hasAustrianSocialSecurityShape, "1238 010180", true },
    { "austrian shape without a birth day", pii::hasAustrianSocialSecurityShape, "1238 320180", false },
    { "austrian shape opening with a zero", pii::hasAustrianSocialSecurityShape, "0238 010180", false },
    { "swiss social insurance check", pii::isValidSwissSocialSecurityNumber, "756.9296.1112.49", true },
    { "swiss social insurance check wrong", pii::isValidSwissSocialSecurityNumber, "756.9296.1112.48", false },
    { "swiss check on another country's digits", pii::isValidSwissSocialSecurityNumber, "757.9296.1112.48", false },
    { "german pension insurance check digit", pii::isValidGermanPensionInsuranceNumber, "65 170839 J 003", true },
    { "german pension insurance run together", pii::isValidGermanPensionInsuranceNumber, "65170839J003", true },
    { "german pension insurance second number of a birth date", pii::isValidGermanPensionInsuranceNumber,
        "65 670839 J 004", true },
    { "german pension insurance check wrong", pii::isValidGermanPensionInsuranceNumber, "65 170839 J 004", false },
    { "german pension insurance month thirteen", pii::isValidGermanPensionInsuranceNumber, "65 171339 J 005", false },
    { "german pension insurance without its letter", pii::isValidGermanPensionInsuranceNumber, "65 170839 003", false },
    { "insured person any of the three", pii::isValidInsuredPersonNumber, "28 12345678 40", true },
    { "insured person none of the three", pii::isValidInsuredPersonNumber, "943 476 5919", false },

    { "spanish dni check letter", pii::isValidSpanishIdentityNumber, "12345678Z", true },
    { "spanish dni hyphen before its letter", pii::isValidSpanishIdentityNumber, "12345678-Z", true },
    { "spanish dni letter wrong", pii::isValidSpanishIdentityNumber, "12345678A", false },
    { "spanish nie letter stands for its digit", pii::isValidSpanishIdentityNumber, "Y7654321G", true },
    { "spanish nie letter wrong", pii::isValidSpanishIdentityNumber, "Y7654321H", false },
    { "spanish nie other leading letter", pii::isValidSpanishIdentityNumber, "W1234567L", false },
    { "spanish dni of one digit", pii::isValidSpanishIdentityNumber, "00000000T", false },
    { "german tax id check digit", pii::isValidGermanTaxId, "65929970489", true },
    { "german tax id grouped", pii::isValidGermanTaxId, "65 929 970 489", true },
    { "german tax id check wrong", pii::isValidGermanTaxId, "65929970488", false },
    { "german tax id one digit thrice", pii::isValidGermanTaxId, "11213456783", true },
    { "german tax id one digit thrice in a row", pii::isValidGermanTaxId, "11123456786", false },
    { "german tax id no digit repeated", pii::isValidGermanTaxId, "12345678903", false },
    { "german tax id two digits repeated", pii::isValidGermanTaxId, "11223456785", false },
    { "german tax id one digit four times", pii::isValidGermanTaxId, "11112345678", false },
    { "german tax id ten digits", pii::isValidGermanTaxId, "6592997048", false },

    { "routing valid", pii::isValidRoutingNumber, "011000015", true },
    { "routing last digit changed", pii::isValidRoutingNumber, "011000016", false },
    { "routing eight digits", pii::isValidRoutingNumber, "01100001", false },

    { "account valid", pii::isValidAccountNumber, "12345678", true },
    { "account one distinct digit", pii::isValidAccountNumber, "111111", false },
    { "account five digits", pii::isValidAccountNumber, "12345", false },
    { "account eighteen digits", pii::isValidAccountNumber, "123456789012345678", false },

    { "swift 8", pii::isValidSwiftBic, "ABCDGB2L", true },
    { "swift 11", pii::isValidSwiftBic, "ABCDGB2LXXX", true },
    { "swift digit among first six", pii::isValidSwiftBic, "ABC1GB2L", false },
    { "swift 9 characters", pii::isValidSwiftBic, "ABCDGB2LX", false },

    { "passport valid", pii::isValidPassportNumber, "X1234567", true },
    { "passport too short", pii::isValidPassportNumber, "X12345", false },
    { "passport letters only", pii::isValidPassportNumber, "ABCDEFGH", false },

    { "licence hyphen stands in for a letter", pii::isValidLicenseNumber, "123-456", true },
    { "licence digits only", pii::isValidLicenseNumber, "123456", false },
    { "licence letters and digits", pii::isValidLicenseNumber, "AB1234", true },
    { "licence one distinct character", pii::isValidLicenseNumber, "111-111", false },
};

// googletest refuses two instances of the same name in one suite, so rows need names that stay
// distinct once CaseNameFromField() has turned them into test names.
INSTANTIATE_TEST_SUITE_P(Validators, ValidatorTable, ::testing::ValuesIn(validatorCases), CaseNameFromField());

} // namespace redaction_detection_validators_test

using namespace redaction_detection_validators_test;

// Traced for 79927398713: counting from the right, each second digit is doubled and a result above
// 9 loses 9, so 1, 8, 3, 2, 9 become 2, 7, 6, 4, 9. With the untouched 3, 7, 9, 7, 9, 7 the sum is
// 28 + 42 = 70, a multiple of ten. A last digit of 0 brings it to 67.
TEST(DetectionValidators, LuhnRejectsNonDigitsAndCountsFromTheRight)
{
    EXPECT_TRUE(pii::passesLuhn(QStringLiteral("79927398713")));
    EXPECT_FALSE(pii::passesLuhn(QStringLiteral("79927398710")));
    // These are the digits that pass above; the blanks alone make them fail. A grouped candidate
    // has to be reduced to digits, as digitsOf() does, before this check.
    EXPECT_FALSE(pii::passesLuhn(QStringLiteral("7992 7398 713")));
    // Arabic-Indic digits are numeric with decimal values, so they take part like ASCII ones.
    EXPECT_TRUE(pii::passesLuhn(QStringLiteral("٧٩٩٢٧٣٩٨٧١٣")));
}

// The function gets the whole text and the position of the number. What counts is the word that
// ends right before it, apart from blanks: "Section" with its capital and the sign § are
// recognized, while "sections", "sec." and "section:" are not, so neither a longer word nor
// punctuation after it is accepted.
TEST(DetectionValidators, LegalPrefixLooksAtTheLastWordWithinTwentyCharacters)
{
    struct Case
    {
        const char* text;
        bool skipped;
    };
    const Case cases[] = {
        { "see Section 12-3456789", true },
        { "§ 12-3456789", true },
        { "under article   12-3456789", true },
        { "sec. 12-3456789", false },
        { "section: 12-3456789", false },
        { "sections 12-3456789", false },
        { "12-3456789", false },
        // "section" lies more than 20 characters before the number, so only "long" is seen.
        { "section and so on for long 12-3456789", false },
    };
    // The same far into a long text: after plain words, and after a script with no ASCII to start from.
    const QStringList before { QString(), QStringLiteral("lorem ipsum ").repeated(300),
        QStringLiteral("日本語").repeated(600) + u' ', QStringLiteral("e\u0301").repeated(400) + u' ' };
    // The answer must not depend on how much text lies before the case. The empty lead puts the
    // start of the text within the look-back, and the others put 3600, 1801 and 801 UTF-16 units
    // in front. Each of those ends in a blank, so its last word cannot fuse with the first word of
    // the case.
    for (const QString& lead : before) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.text);
            const QString text = lead + QString::fromUtf8(c.text);
            // The leads contain no "12-", so the first hit is the number of the case itself. For
            // the bare number with an empty lead that is position 0, where there is nothing to
            // look back at and the answer has to be false.
            EXPECT_EQ(pii::isPrecededByLegalPrefix(text, text.indexOf(QStringLiteral("12-"))), c.skipped);
        }
    }
}

TEST(DetectionValidators, NormalizationKeepsLettersAndDigitsOfAnyScript)
{
    // The dash, blank and slash go, the rest is put in upper case, and ß becomes two letters: six
    // letters and digits come back as seven characters. Positions and lengths in the result
    // therefore need not match those of the input.
    EXPECT_EQ(pii::normalizeAlphaNumeric(QStringLiteral("ab-12 ç/ß")), QStringLiteral("AB12ÇSS"));
    // The leading plus goes too, so the result no longer tells an international number from a bare
    // one; that has to be read from the candidate as written.
    EXPECT_EQ(pii::digitsOf(QStringLiteral("+1 (555) 010-99")), QStringLiteral("155501099"));
    // Counts different characters, not repeated ones: a and b make 2. By the same count 111111 has
    // 1, which is what the table rows about one distinct digit or character turn on.
    EXPECT_EQ(pii::distinctCount(QStringLiteral("aab")), 2);
}
