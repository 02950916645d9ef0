/*
 * Calls the small text helpers, the edition check and the address constants directly and compares
 * them with literal results. Clock, locale and time zone are passed in, so the time results do not
 * depend on the machine. The tests share no data except the QCoreApplication object: the edition
 * test sets a property on it, reads the effect through isTovalo and isAppStore, and removes the
 * property again before it ends.
 */
#include "text/StringHelpers.h"
#include "text/AppURLs.h"
#include "text/DisplayFormats.h"
#include "text/Edition.h"
#include "text/KeyScrambling.h"
#include "text/MachineInfo.h"
#include "text/RandomVectors.h"

#include "platform/Clock.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QUrl>

#include "TextTestSupport.h"

namespace corvane {
namespace {

TEST(StringHelpersTest, Trims)
{
    // A trailing newline is not trimmed and also protects the blanks before it, so this text comes
    // back whole. The leading side differs: there a newline is stripped along with spaces and
    // tabs.
    EXPECT_EQ(trimTrailingSpaces(QStringLiteral("a \t\n")), QStringLiteral("a \t\n"));
    EXPECT_EQ(trimTrailingSpaces(QStringLiteral("a  \t")), QStringLiteral("a"));
    EXPECT_EQ(trimLeadingSpaces(QStringLiteral("\n \tb ")), QStringLiteral("b "));
    EXPECT_EQ(trimming(QStringLiteral("abab"), QStringLiteral("ab")), QString());
    // The text equals the trimmed string, so prefix and suffix are the same characters. They may
    // be cut only once, and the result is empty.
    EXPECT_EQ(trimming(QStringLiteral("ab"), QStringLiteral("ab")), QString());
    EXPECT_EQ(trimming(QStringLiteral("xabx"), QStringLiteral("x")), QStringLiteral("ab"));
}

TEST(StringHelpersTest, CharactersAreGraphemeClusters)
{
    // Four characters as a reader counts them, but eight UTF-16 units: the emoji with its skin
    // tone takes four and the accented e two. Indexing by QChar would split both.
    const QString text = QStringLiteral(u"a👍🏽e\u0301z");
    EXPECT_EQ(truncated(text, 4), text);
    // The limit counts the kept characters only; the three dots come on top of it. A text exactly
    // at the limit, as in the line above, gets no dots.
    EXPECT_EQ(truncated(text, 3), QStringLiteral(u"a👍🏽e\u0301..."));
    EXPECT_EQ(characterAt(text, 1), QStringLiteral(u"👍🏽"));
    // Index 4 is one past the last character and yields an empty string.
    EXPECT_EQ(characterAt(text, 4), QString());
    EXPECT_EQ(splitIntoChunks(text, 3), (QStringList { QStringLiteral(u"a👍🏽e\u0301"), QStringLiteral("z") }));
    EXPECT_TRUE(splitIntoChunks(QString(), 3).isEmpty());
    EXPECT_TRUE(isOnlyNewlinesAndSpaces(QStringLiteral(" \n\u2028\t")));
    EXPECT_TRUE(isOnlyNewlinesAndSpaces(QString()));
    EXPECT_FALSE(isOnlyNewlinesAndSpaces(QStringLiteral(" x")));
}

TEST(StringHelpersTest, DigestsEscapesAndHosts)
{
    EXPECT_EQ(md5(QStringLiteral("hello")), QStringLiteral("5d41402abc4b2a76b9719d911017c592"));
    EXPECT_EQ(escapeSpecialCharacters(QStringLiteral("say \"hi\"\n\\")), QStringLiteral("say \\\"hi\\\"\\n\\"));
    EXPECT_EQ(
        extractHostName(QStringLiteral("https://docs.google.com/document/d/1")), QStringLiteral("docs.google.com"));
    EXPECT_EQ(extractHostName(QStringLiteral("not an address")), QString());
}

TEST(StringHelpersTest, TimesAndValues)
{
    const ManualClock clock(QDateTime(QDate(2025, 3, 4), QTime(5, 6, 7), Qt::UTC));
    EXPECT_EQ(getCurrentLocalTime(clock, QTimeZone::utc()), QStringLiteral("2025-03-04 05:06:07"));
    // Only the suffix is compared, because the date part follows the locale's own format.
    EXPECT_TRUE(msToDate(0, QLocale(QLocale::English), QTimeZone::utc()).endsWith(u" (Local time)"));

    // List items are joined with a comma and a space, and an invalid QVariant is written as nil
    // instead of being dropped.
    EXPECT_EQ(anyToString(QVariantList { QStringLiteral("a"), 2, QVariant() }), QStringLiteral("a, 2, nil"));
    EXPECT_EQ(anyToString(true), QStringLiteral("1"));
    EXPECT_EQ(anyToString(0.5), QStringLiteral("0.5"));
    // Neither byte can occur in UTF-8, and undecodable data gives an empty string, not replacement
    // characters.
    EXPECT_EQ(anyToString(QByteArray("\xff\xfe")), QString());
    EXPECT_EQ(anyToString(QUrl(QStringLiteral("https://a.example/x y"))), QStringLiteral("https://a.example/x%20y"));
}

TEST(StringHelpersTest, RandomVectorsAreOffsetPerVector)
{
    const std::vector<float> vectors = generateRandomVectors(3, 4);
    ASSERT_EQ(vectors.size(), 12u);
    for (size_t i = 0; i < 4; ++i) {
        // The vectors lie end to end, so vector i starts at i * 3. Its first component carries the
        // offset i / 1000: vector 3 starts at 0.003 or more. The second component still stays
        // below 1.
        EXPECT_GE(vectors[i * 3], i / 1000.0f);
        EXPECT_LT(vectors[i * 3 + 1], 1.0f);
    }
    EXPECT_TRUE(generateRandomVectors(3, 0).empty());
}

TEST(StringHelpersTest, XorScramblerRoundTrips)
{
    EXPECT_EQ(encryptKeyXOR(QString(), QStringLiteral("salt")), QString());
    const QString text = QStringLiteral(u"secret ünïcode");
    // The scrambler's output is Base64 over the XORed UTF-8 bytes, so it is decoded first. XOR
    // with the same repeating salt is its own inverse, which lets the loop below restore the text.
    const QByteArray scrambled = QByteArray::fromBase64(encryptKeyXOR(text, QStringLiteral("k3y")).toLatin1());
    QByteArray back = scrambled;
    const QByteArray salt("k3y");
    for (qsizetype i = 0; i < back.size(); ++i) {
        back[i] = static_cast<char>(back[i] ^ salt[i % salt.size()]);
    }
    EXPECT_EQ(QString::fromUtf8(back), text);
    // Four bytes fill two Base64 groups of four characters, padding included, hence 8.
    EXPECT_EQ(encryptKeyXOR(QStringLiteral("abcd"), QStringLiteral("k")).size(), 8);
}

TEST(StringHelpersTest, MachineArchitecture)
{
    EXPECT_FALSE(getCPUArchitecture().isEmpty());
    EXPECT_FALSE(getCPUArchitecture().contains(u','));
}

TEST(EditionTest, IdentifierNamesTheEdition)
{
    EXPECT_EQ(editionOf(QStringLiteral("app.corvane.Corvane-tovalo")), Edition::Tovalo);
    EXPECT_EQ(editionOf(QStringLiteral("app.corvane.Corvane-appstore")), Edition::AppStore);
    EXPECT_EQ(editionOf(QStringLiteral("app.corvane.Corvane")), Edition::Direct);
    // The suffix is matched with its case; anything unrecognised, the empty identifier included,
    // counts as Direct.
    EXPECT_EQ(editionOf(QStringLiteral("app.corvane.Corvane-Tovalo")), Edition::Direct);
    EXPECT_EQ(editionOf(QString()), Edition::Direct);

    QCoreApplication* app = QCoreApplication::instance();
    ASSERT_NE(app, nullptr);
    EXPECT_FALSE(isTovalo());
    app->setProperty("bundleIdentifier", QStringLiteral("app.corvane.Corvane-tovalo"));
    EXPECT_TRUE(isTovalo());
    EXPECT_FALSE(isAppStore());
    // Setting an invalid QVariant removes a dynamic property. Without this, later tests in the
    // same process would still run as the Tovalo edition.
    app->setProperty("bundleIdentifier", QVariant());
}

TEST(AppURLsTest, SupportMailHasItsSubject)
{
    const QUrl mail(QString::fromUtf16(AppURLs::supportEmailURL));
    EXPECT_EQ(mail.scheme(), QStringLiteral("mailto"));
    EXPECT_EQ(mail.path(), QString::fromUtf16(AppURLs::supportEmail));
    // Compared as raw text, since QUrl could show the escaped space in decoded form.
    EXPECT_TRUE(QString::fromUtf16(AppURLs::supportEmailURL).endsWith(u"?subject=Corvane%20Question"));
    for (const char16_t* address : { AppURLs::iOSAppStore, AppURLs::iOSQRCode, AppURLs::iOSSupport }) {
        EXPECT_EQ(QUrl(QString::fromUtf16(address)).scheme(), QStringLiteral("https"));
    }
}

} // namespace
} // namespace corvane
