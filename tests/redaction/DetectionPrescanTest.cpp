/*
 * Checks that searching just the stretches a prescan picks out gives the same raw matches as
 * searching the whole text. One comparison helper serves a fixed table of texts and a run of
 * seeded random ones, and reports a difference by pattern row with the text that caused it. It
 * does not judge whether a match is right, just that both searches agree. Further tests look at
 * the stretches themselves, which are half-open pairs of start and end, and at several threads
 * scanning over one shared list of label words.
 */
#include "redaction/DetectionPrescan.h"
#include "redaction/PIIDetector.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <atomic>
#include <random>
#include <thread>
#include <vector>

using namespace corvane;

namespace redaction_detection_prescan_test {

// The whole-text search is the reference. The row counts are asserted first, because the loop
// reads both results with the same row number and a shorter second list would be read past its
// end. A failed ASSERT_EQ leaves this function but not its caller.
void expectSameMatchesEitherWay(const QString& text)
{
    const auto whole = PIIDetector::patternRowMatches(text, PIIDetector::PatternScope::wholeText);
    const auto prescanned = PIIDetector::patternRowMatches(text, PIIDetector::PatternScope::prescanned);
    ASSERT_EQ(whole.size(), prescanned.size());
    for (qsizetype row = 0; row < whole.size(); ++row) {
        EXPECT_EQ(prescanned[row], whole[row]) << "row " << row << " in «" << text.toStdString() << "»";
    }
}

// Values of every shape the pattern and keyword tables know, in the contexts where a narrow search
// could go wrong: at the very start and end of the text, glued to letters (word boundaries and
// look-behind must still see them), after long runs of blanks, with non-ASCII digits and letters that
// fold to ASCII under case-insensitive matching.
const char* const valueTexts[] = {
    "Call 555-123-4567 today",
    "555-123-4567",
    "Ring 5555555555 or (555) 123 4567.",
    "mobile 07700 900 123, +44 7700 900123 and x+44 7700 900123",
    "Tel. +49 30 1234567 / 030 98765432 / +49 171 4482 913",
    "Appelez +33 1 45 67 89 12 ou +34 912 345 678 ou +351 21 123 4567",
    "India +91 98765 43210 and 98765-43210",
    "SSN 123-45-6789 and 321 54 9876 and 123 45 6789 0",
    "see section 12-3456789; EIN: 12-3456789",
    "case 2:19-cv-01234 and 12:34-AB-123456 at 10:30",
    "server 192.168.10.20, bad 999.1.1.1 and 1.2.3",
    "host fe80::1ff:fe23:4567:890a up, [::1] and 10:30:45, deaf::beef:",
    "card 4111 1111 1111 1111 and 4111-1111-1111-1112 and 4111111111111111",
    "IBAN GB82 WEST 1234 5698 7654 32 by Friday, de89370400440532013000",
    "IBAN ſt82 WEST 1234 5698 7654 32 with a long s, \u212Aa12 3456 7890 1234 5",
    "NI AB123456C, AB 12 34 56 C, GB123456A",
    "PAN ABCDE1234F and abcde1234f; GSTIN 27ABCDE1234F1Z5",
    // Codes glued to a word character (ASCII or not), behind a combining mark or a joiner, and cut by a stretch's end.
    "x_AB123456C éAB123456C e\u0301GB82 WEST 1234 5698 7654 32 \u200DAB123456C _123-45-6789 \u00E912-3456789 "
    "ABCDE1234F1 AB 12 34 56 C1 2341 2341 234",
    "Aadhaar 2341 2341 2346 / 2341-2341-2346",
    "pay $100, $100.01, $2,500, $,,, and $",
    "Messrs Patel & Sons, 12 Main Street; M/s. Rao Traders and M/S Kumar; Sri Ram, Smt Devi, Shri Lal",
    "SriLanka Messrs",
    "write to anna.schmidt@example.org or a@b.c or @example.org or x@y",
    "MRN: A1234567, mrn 111111, Medical Record Number 99-887766, patient id P-123456",
    "Health plan beneficiary number 1234567890, member id: M123456, claim number CL-998877",
    "NPI: 1234567893, national provider identifier # 1234567893",
    "NHS number 943 476 5919, nhs: 9434765919",
    "routing number 011000015, ABA routing number: 011000015",
    "account number: 12345678, acct 123-456-789, a/c 98765432",
    "SWIFT: DEUTDEFF500, bic deutdeff, swift/bic COBADEFFXXX",
    "passport no. X1234567, Passport Number: P7731904, PAẞPORT 12345678",
    "license number 123-456, licence no. AB1234, registration number: XY-998877",
    "Reisepass-Nr.: L8H4T2K91; numéro de passeport est 19AB12345; número de pasaporte es PAB123456",
    "Patientennummer: PN-4471829; dossier médical n° DM-2290471; historia clínica: HC-3398120",
    "nº de pasaporte: PAB123456, Nº de dossier médical 12345678, n° de passeport X1234567, a/c 12345678",
    "case                                                                                                              "
    "                 no. 2023-CV-1234",
    "account\n\n\t\t   12345678",
    "\u0661\u0662\u0663-\u0664\u0665-\u0666\u0667\u0668\u0669 and \uFF15\uFF15\uFF15-123-4567",
    "\U0001D7CE\U0001D7CF\U0001D7D0-45-6789 mathematical digits",
    "",
    "no numbers or labels at all, just words",
};

class PrescanKeepsEveryMatch : public ::testing::TestWithParam<const char*>
{
};

TEST_P(PrescanKeepsEveryMatch, SameRawMatchesAsTheWholeText)
{
    expectSameMatchesEitherWay(QString::fromUtf8(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Values, PrescanKeepsEveryMatch, ::testing::ValuesIn(valueTexts));

} // namespace redaction_detection_prescan_test

using namespace redaction_detection_prescan_test;

// Random texts over the characters the patterns care about find the cases nobody thought of; the seed
// is fixed, so a failure repeats.
TEST(DetectionPrescan, RandomTextsGiveTheSameRawMatchesAsTheWholeText)
{
    // A piece listed twice, such as the single blank or a/c, turns up about twice as often. Pieces
    // are joined with nothing between them, which yields glued forms like caseGB12 beside
    // well-formed values.
    const QStringList pieces = { u"0"_qs, u"1"_qs, u"4"_qs, u"7"_qs, u"9"_qs, u"12"_qs, u"555"_qs, u"2341"_qs, u" "_qs,
        u" "_qs, u"  "_qs, u"\n"_qs, u"-"_qs, u"."_qs, u"/"_qs, u":"_qs, u"("_qs, u")"_qs, u"+"_qs, u"+44"_qs,
        u"+49"_qs, u","_qs, u"$"_qs, u"@"_qs, u"a"_qs, u"B"_qs, u"e"_qs, u"F"_qs, u"z"_qs, u"GB"_qs, u"DE"_qs,
        u"ABCDE"_qs, u"Z"_qs, u"_"_qs, u"é"_qs, u"ſ"_qs, u"\u0663"_qs, u"Messrs"_qs, u"M/s"_qs, u"Sri"_qs, u"case"_qs,
        u"MRN"_qs, u"account"_qs, u"a/c"_qs, u"passport"_qs, u"numéro de passeport"_qs, u"swift"_qs, u"nhs"_qs,
        u"npi"_qs, u"routing number"_qs, u"nº de pasaporte "_qs, u"n° de dossier médical "_qs, u"a/c"_qs,
        u"Patientennummer"_qs, u"historia clínica"_qs, u"Word"_qs, u"the"_qs };
    // The engine's sequence is fixed by the C++ standard, and the draws use a plain remainder
    // rather than a standard distribution, whose results may differ between libraries. The same
    // texts come back as long as the list of pieces and the order of the draws stay as they are.
    std::mt19937 random(20251217);
    for (int round = 0; round < 3000; ++round) {
        QString text;
        const int length = 1 + int(random() % 40);
        for (int i = 0; i < length; ++i) {
            text += pieces[random() % pieces.size()];
        }
        expectSameMatchesEitherWay(text);
        // A failure inside the helper does not end this loop, so it is stopped here at the first
        // text that differs.
        if (::testing::Test::HasFailure()) {
            break;
        }
    }
}

TEST(DetectionPrescan, StretchesAreMergedAndCoverOnlyPlacesWhereAPatternCanMatch)
{
    const QString text = u"Call 555-123-4567 or write to a@b.org; nothing else here."_qs;
    const DetectionPrescan prescan(text, { u"account"_qs });
    ASSERT_EQ(prescan.numbers().size(), 1);
    // The stretch takes in one blank on each side of the number, from position 4 up to but not
    // including 18.
    EXPECT_EQ(text.mid(prescan.numbers()[0].first, prescan.numbers()[0].second - prescan.numbers()[0].first),
        u" 555-123-4567 "_qs);
    ASSERT_EQ(prescan.atSigns().size(), 1);
    EXPECT_EQ(
        text.mid(prescan.atSigns()[0].first, prescan.atSigns()[0].second - prescan.atSigns()[0].first), u"a@b.org"_qs);
    EXPECT_TRUE(prescan.afterWords({ u"account"_qs }, 100).isEmpty());
    EXPECT_TRUE(prescan.codes().isEmpty()) << "no letter touches the phone number";
    const QString codes = u"IBAN GB82 WEST 1234, NI AB 12 34 56 C, GSTIN 27ABCDE1234F1Z5"_qs;
    EXPECT_EQ(DetectionPrescan(codes, {}).codes(), (TextStretches { { 1, codes.size() } }));
    // The input may be unsorted: {0, 3} and {3, 4} touch and become one, {5, 9} and {8, 12}
    // overlap and become {5, 12}, and the empty {20, 20} disappears. {0, 4} and {5, 12} stay
    // apart, because position 4 belongs to neither.
    EXPECT_EQ(mergedStretches({ { 5, 9 }, { 0, 3 }, { 3, 4 }, { 8, 12 }, { 20, 20 } }),
        (TextStretches { { 0, 4 }, { 5, 12 } }));
}

// The indexing workers scan their texts at once over one built list of label words: each scan finds
// the labels a list of its own finds.
TEST(DetectionPrescan, ScansOnSeveralThreadsShareOneBuiltLabelList)
{
    const QSet<QString> words { u"account"_qs, u"iban"_qs, u"straße"_qs, u"a"_qs, u"n"_qs };
    const LabelWords shared(words);
    const QStringList texts { u"Account no. 12345678, IBAN DE44 5001 0517 5407 3249 31"_qs,
        u"Write to STRASSE 5; a/c 778899 and n° 42, an account of it"_qs, u"nothing to see here"_qs };
    const QSet<QString> asked { u"account"_qs, u"strasse"_qs, u"a"_qs, u"n"_qs };
    QList<TextStretches> expected;
    for (const QString& text : texts) {
        // Built from the plain set, so each expected result comes from a label list of its own and
        // not from the shared one under test.
        expected.append(DetectionPrescan(text, words).afterWords(asked, 12));
    }
    // Without these two checks, scans that find nothing on either side would compare equal and
    // prove nothing.
    ASSERT_FALSE(expected[0].isEmpty());
    ASSERT_FALSE(expected[1].isEmpty());
    std::atomic<int> differing { 0 };
    std::vector<std::thread> scanners;
    for (int t = 0; t < 4; ++t) {
        // The lambda holds references to locals, so those have to outlive the threads. No
        // assertion may return between here and the joins: destroying a std::thread that is still
        // joinable ends the program. Differences are therefore counted in an atomic and judged
        // after the joins.
        scanners.emplace_back([&] {
            for (int round = 0; round < 200; ++round) {
                for (qsizetype i = 0; i < texts.size(); ++i) {
                    if (DetectionPrescan(texts[i], shared).afterWords(asked, 12) != expected[i]) {
                        ++differing;
                    }
                }
            }
        });
    }
    for (std::thread& scanner : scanners) {
        scanner.join();
    }
    EXPECT_EQ(differing.load(), 0);
}
