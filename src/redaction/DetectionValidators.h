#pragma once

#include <QString>

namespace corvane::pii {

// Plausibility and checksum tests that a detector candidate must pass before it is reported. All are
// pure and safe from any thread. "Numeric" and "letter" mean the Unicode properties, so full-width and
// other scripts' digits count like ASCII ones.

/// The candidate upper-cased with everything but letters and numeric characters dropped.
QString normalizeAlphaNumeric(const QString& text);
/// The numeric characters of the text, in order.
QString digitsOf(const QString& text);
/// Number of different characters (code points) in the text.
int distinctCount(const QString& text);

/// True when the word right before `matchStart` (within 20 characters) is a legal reference such as
/// "section" or "§": then a number after it is a citation, not a case or tax id.
bool isPrecededByLegalPrefix(const QString& text, qsizetype matchStart);

bool isValidPhoneCandidate(const QString& candidate);
/// A number written without blanks after a phone label: nine digits (Spain's length) to fifteen, more than two
/// of them different.
bool isValidLabelledPhoneNumber(const QString& candidate);
/// Digits alone, longer than ten, in the shape of a UK mobile (07… of eleven digits), a German one (015…, 016…, 017…
/// of eleven or twelve) or a North American number after its 1: the length that makes other bare runs order or
/// account numbers is these numbers' own.
bool isBareLongPhoneNumber(const QString& candidate);
/// Luhn check over a string of numeric characters; any other character fails it.
bool passesLuhn(const QString& digits);
bool isValidCreditCard(const QString& candidate);
bool isValidIBAN(const QString& candidate);
/// An IBAN of a known country whose check digits pass over the whole code, whatever its country's length: an account
/// written with a digit or two too many still names the account once its check holds.
bool hasValidIBANCheckDigits(const QString& candidate);
bool isValidAadhaar(const QString& candidate);
bool isValidIPAddress(const QString& candidate);
bool isValidCaseCandidate(const QString& candidate);
bool isValidMedicalRecordNumber(const QString& candidate);
bool isValidPolicyNumber(const QString& candidate);
bool isValidNPI(const QString& candidate);
bool isValidNHSNumber(const QString& candidate);
/// A French social-security number (NIR): sex, year, month, département (Corsica's "2A"/"2B" too), commune and
/// birth order, thirteen characters in all, whose two-digit key is 97 less the number's remainder by 97.
bool isValidFrenchSocialSecurityNumber(const QString& candidate);
/// A German health-insurance number: a capital and nine digits, the last the check digit of the letter's place
/// in the alphabet and the first eight.
bool isValidGermanHealthInsuranceNumber(const QString& candidate);
/// A Spanish social-security number: province, a number of up to eight digits and two control digits, the
/// remainder by 97 of the two first parts read as one number.
bool isValidSpanishSocialSecurityNumber(const QString& candidate);
/// The Austrian social insurance number: a serial, its check digit and the holder's birth date ("1237 010180").
bool isValidAustrianSocialSecurityNumber(const QString& candidate);
/// The Austrian number's shape without its check: a serial that never opens with 0 and a birth date after the check
/// digit. Its label's row takes it so, the date telling it from an order's ten digits.
bool hasAustrianSocialSecurityShape(const QString& candidate);
/// The Swiss social insurance number (AHV, AVS): the country's 756 and ten digits, the last an EAN-13 check digit
/// ("756.9296.1112.49").
bool isValidSwissSocialSecurityNumber(const QString& candidate);
/// Any of the five above: a health or social insurer's number under its label.
bool isValidInsuredPersonNumber(const QString& candidate);
/// A German pension insurance number: area, birth date, the birth name's initial, a serial and the check digit of the
/// others, the letter counted by its place in the alphabet.
bool isValidGermanPensionInsuranceNumber(const QString& candidate);
/// A Spanish identity number: a DNI (eight digits) or a foreigner's NIE ("X", "Y" or "Z" and seven digits) and the
/// letter the number's remainder by 23 chooses.
bool isValidSpanishIdentityNumber(const QString& candidate);
/// A German tax identification number: eleven digits, the first no zero, one digit of the first ten written twice
/// or thrice (never thrice in a row) and the others at most once, the last the ISO 7064 (11, 10) check digit of the
/// first ten.
bool isValidGermanTaxId(const QString& candidate);
bool isValidRoutingNumber(const QString& candidate);
bool isValidAccountNumber(const QString& candidate);
bool isValidSwiftBic(const QString& candidate);
bool isValidPassportNumber(const QString& candidate);
bool isValidLicenseNumber(const QString& candidate);

} // namespace corvane::pii
