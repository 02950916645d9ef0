/*
 * Checks the address and date helpers of web ingestion against fixed expectations, with no server
 * or page fetcher involved. Addresses go in as strings or QUrl values and come back as hosts,
 * same-site verdicts or a shortened list; dates come back as an optional QDateTime that is empty
 * when the text can't be read. The tests share no fixture, but the date test changes the
 * process-wide default QLocale and puts it back at its end.
 */
#include "ingest/web/WebAddresses.h"
#include "ingest/web/PageFetching.h"

#include <QLocale>

#include <gtest/gtest.h>

namespace corvane {
namespace {

TEST(WebAddressesTest, HostsAndSchemes)
{
    EXPECT_EQ(hostOf(QStringLiteral("https://www.site.test:8443/a?b=c")), QStringLiteral("www.site.test"));
    // A bare name without a scheme gives an empty host, not a guess.
    EXPECT_EQ(hostOf(QStringLiteral("site.test")), QString());
    EXPECT_EQ(schemeAndHost(QStringLiteral("http://site.test/a/b")), QStringLiteral("http://site.test"));
    EXPECT_EQ(schemeAndHost(QStringLiteral("not a url")), QString());
    EXPECT_TRUE(isWebAddress(QStringLiteral("  https://site.test ")));
    EXPECT_FALSE(isWebAddress(QStringLiteral("ftp://site.test")));
    EXPECT_FALSE(isWebAddress(QStringLiteral("https://")));
}

TEST(WebAddressesTest, SitesAreTheSameHostOrRegistrableDomain)
{
    struct Case
    {
        const char* site;
        const char* address;
        bool same;
    };
    // Two hosts belong together through a registrable domain, not through any common ending:
    // news.example.co.uk and shop.example.co.uk share example.co.uk, while other.co.uk shares only
    // the public suffix co.uk. Scheme (http or https) and port don't count.
    const Case cases[] = {
        { "https://www.site.test/", "http://site.test/a", true },
        { "https://www.site.test/", "https://docs.site.test/a", true },
        { "https://news.example.co.uk/", "https://shop.example.co.uk/", true },
        { "https://news.example.co.uk/", "https://other.co.uk/", false },
        { "https://site.test/", "https://site.test.evil.example/", false },
        { "https://site.test/", "https://evil.test/?site.test", false },
        { "http://127.0.0.1:8080/", "http://127.0.0.1:9090/x", true },
        { "http://127.0.0.1/", "http://localhost/", false },
        { "https://site.test/", "file:///etc/passwd", false },
        { "https://site.test/", "javascript:alert(1)", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(isSameSite(QUrl(QString::fromLatin1(c.site)), QUrl(QString::fromLatin1(c.address))), c.same);
    }
    // Passing false leaves only the exact host comparison, so two subdomains of site.test no
    // longer match.
    EXPECT_FALSE(isSameSite(
        QUrl(QStringLiteral("https://www.site.test/")), QUrl(QStringLiteral("https://docs.site.test/")), false));
}

TEST(WebAddressesTest, DeduplicationTrimsSlashesAndFragments)
{
    // The second argument holds keys that are already known: /b is dropped because /b/ has the
    // same key.
    const QStringList kept
        = deduplicatedAddresses({ QStringLiteral("https://s.test/a/"), QStringLiteral("https://s.test/a"),
                                    QStringLiteral("https://s.test/a#top"), QStringLiteral("https://s.test/b") },
            { pageKey(QStringLiteral("https://s.test/b/")) });
    EXPECT_EQ(kept, QStringList({ QStringLiteral("https://s.test/a") }));
}

TEST(PageDatesTest, ChangeDatesKeepTheirZoneWhateverTheLanguage)
{
    // The user's language must not decide how an English date header reads.
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    struct Case
    {
        const char* value;
        std::optional<QDateTime> utc;
    };
    const QDateTime noon(QDate(2024, 3, 5), QTime(12, 0, 0), Qt::UTC);
    const Case httpCases[] = {
        { "Tue, 05 Mar 2024 12:00:00 GMT", noon },
        { "Tue, 5 Mar 2024 14:00:00 +0200", noon },
        { "Tue, 05 Mar 2024 07:00:00 -0500", noon },
        { "Tuesday, 05-Mar-24 12:00:00 GMT", noon },
        { "Di, 05 Mär 2024 12:00:00 GMT", std::nullopt },
        { "2024-03-05", std::nullopt },
    };
    for (const Case& c : httpCases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(parseHttpDate(QString::fromUtf8(c.value)), c.utc);
    }
    // A time without a zone is read as UTC, and the fraction .123 is cut off, since the result
    // must equal noon exactly.
    const Case metaCases[] = {
        { "2024-03-05T14:00:00+02:00", noon },
        { "2024-03-05T12:00:00Z", noon },
        { "2024-03-05T12:00:00.123Z", noon },
        { "2024-03-05T12:00:00", noon },
        { "yesterday", std::nullopt },
    };
    for (const Case& c : metaCases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(parseModifiedTime(QString::fromUtf8(c.value)), c.utc);
    }
    // The checks above are EXPECTs, which don't leave the function, so the locale is restored even
    // after a mismatch.
    QLocale::setDefault(previous);
}

} // namespace
} // namespace corvane
