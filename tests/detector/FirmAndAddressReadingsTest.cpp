#include "detector/AddressReadings.h"
#include "detector/FirmReadings.h"
#include "detector/FoundSpans.h"
#include "detector/WordListFile.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace corvane;
using detector::Finding;
using detector::FindingKind;

namespace {

Finding finding(const QString& text, const QString& part, FindingKind kind, int otherKind = -1)
{
    const qsizetype at = text.indexOf(part);
    EXPECT_GE(at, 0) << qPrintable(part);
    return { part, at, at + part.size(), kind, 0.9, otherKind };
}

bool holds(const QList<Finding>& found, const QString& text, FindingKind kind)
{
    return std::any_of(found.begin(), found.end(), [&](const Finding& f) { return f.text == text && f.kind == kind; });
}

} // namespace

// The furthest end seen so far answers for every span before a stretch: a long span opening early must still count
// once shorter ones after it have ended, and a span added later must be found as if it had been there from the start.
TEST(FoundSpans, OverlapsCountEveryEarlierSpan)
{
    detector::FoundSpans spans({ { {}, 0, 100, FindingKind::other }, { {}, 10, 12, FindingKind::other },
        { {}, 150, 160, FindingKind::other } });
    struct Case
    {
        qsizetype start;
        qsizetype end;
        bool overlaps;
    };
    for (const Case& c : { Case { 50, 60, true }, Case { 100, 150, false }, Case { 99, 101, true },
             Case { 160, 170, false }, Case { 155, 156, true } }) {
        EXPECT_EQ(spans.overlaps(c.start, c.end), c.overlaps) << c.start << "-" << c.end;
    }
    spans.add(120, 130);
    EXPECT_TRUE(spans.overlaps(125, 140));
    EXPECT_FALSE(spans.overlaps(130, 150));
    EXPECT_TRUE(spans.overlaps(50, 60));
}

// A reading that may replace a token of exactly its own span asks whether anything else lies under it: the exact span,
// however often it was found, is no other, while a span sharing only its start or end is, and so is a long one that
// opened far earlier, behind shorter spans that have ended.
TEST(FoundSpans, OnlyTheSameSpanIsNoOther)
{
    const auto token = [](qsizetype start, qsizetype end, NameTag tag = NameTag::personalName) {
        return NameToken { start, end, { { tag, 0.9 } } };
    };
    const QList<NameToken> tokens { token(0, 80), token(10, 14), token(20, 24), token(20, 24), token(40, 46),
        token(40, 50), token(90, 95), token(200, 210, NameTag::organizationName) };
    const detector::FoundSpans people(
        tokens, [](const NameToken& t) { return t.hypotheses.first().tag == NameTag::personalName; });
    struct Case
    {
        qsizetype start;
        qsizetype end;
        bool other;
    };
    const Case cases[] = {
        { 20, 24, true }, // under the long span that opened at 0
        { 90, 95, false }, // itself alone
        { 90, 93, true }, // shares the start only
        { 91, 95, true }, // shares the end only
        { 85, 90, false }, // touches it, shares no character
        { 200, 210, false }, // the firm was left out
        { 96, 199, false },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(people.overlapsOtherThanItself(c.start, c.end), c.other) << c.start << "-" << c.end;
    }
    const detector::FoundSpans twice({ token(20, 24), token(20, 24), token(30, 34) });
    EXPECT_FALSE(twice.overlapsOtherThanItself(20, 24));
    EXPECT_TRUE(twice.overlapsOtherThanItself(20, 31));
    EXPECT_TRUE(detector::FoundSpans(tokens).overlaps(205, 206));
    EXPECT_FALSE(people.overlaps(205, 206));
}

// Of two legal forms that begin alike the longer must end the firm, in whatever order the list gives them: "Inc"
// matches before the full stop of "Inc." too, which would be left outside the firm.
TEST(FirmReadings, LongerLegalFormWinsWhateverTheListsOrder)
{
    const QTemporaryDir dir;
    const QString path = dir.filePath(u"firms.txt"_qs);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[firms.legalFormsAfterComma]\nInc\nInc.\n[firms.nameJoiners]\ny\n");
    file.close();
    const detector::FirmReadings readings { detector::WordListFile(path) };
    const QString text = u"Signed with Ortega y Asociados, Inc. today."_qs;
    QList<Finding> found;
    readings.addWithLegalFormAfterComma(text, found);
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found.front().text, u"Ortega y Asociados, Inc."_qs);
}

// The shipped lists are asked by name from the code: a list renamed on one side only would leave a reading silent.
// What is neither a name nor an address passes through every reading as it came.
TEST(FirmAndAddressReadings, ShippedListsReachEveryReading)
{
    const detector::FirmReadings& firms = detector::FirmReadings::shipped();
    const detector::AddressReadings& addresses = detector::AddressReadings::shipped();
    {
        const QString text
            = u"Invoice to: Brightwater Joinery. Email anna@example.org for Acme Widgets, Inc. details."_qs;
        QList<Finding> found { finding(text, u"anna@example.org"_qs, FindingKind::other, 7) };
        firms.addWithLegalFormAfterComma(text, found);
        firms.addInTheirField(text, found);
        EXPECT_TRUE(holds(found, u"Acme Widgets, Inc."_qs, FindingKind::organization));
        EXPECT_TRUE(holds(found, u"Brightwater Joinery"_qs, FindingKind::organization));
        EXPECT_EQ(found.front().otherKind, 7);
        EXPECT_EQ(found.front().kind, FindingKind::other);
    }
    {
        const QString text = u"We are resurfacing Spencer Place, and Jane Lane approved it."_qs;
        QList<Finding> found { finding(text, u"Spencer Place"_qs, FindingKind::person),
            finding(text, u"Jane Lane"_qs, FindingKind::person) };
        addresses.readStreetsNamedLikePersons(found);
        EXPECT_EQ(found[0].kind, FindingKind::address);
        EXPECT_EQ(found[1].kind, FindingKind::person);
    }
    {
        const QString text = u"Delivered in 20457 Hamburg, sent to CH-8001 Zürich"_qs;
        QList<Finding> found { finding(text, u"Hamburg"_qs, FindingKind::place),
            finding(text, u"Zürich"_qs, FindingKind::place) };
        addresses.addTownsBesideTheirPostcode(text, found);
        EXPECT_TRUE(holds(found, u"20457 Hamburg"_qs, FindingKind::address));
        EXPECT_TRUE(holds(found, u"CH-8001 Zürich"_qs, FindingKind::address));
    }
    {
        const QString text = u"Their taproom is at The Maltings, 9 Crown Road, Leeds"_qs;
        QList<Finding> found { finding(text, u"9 Crown Road, Leeds"_qs, FindingKind::address) };
        addresses.addPlacesWhereSomethingIs(text, found);
        EXPECT_TRUE(holds(found, u"The Maltings, 9 Crown Road, Leeds"_qs, FindingKind::address));
    }
    {
        const QString text = u"Ivy Cottage\n14 Mill Lane\nLeeds"_qs;
        QList<Finding> found { finding(text, u"14 Mill Lane"_qs, FindingKind::address) };
        addresses.addHouseLinesOfTheirAddress(text, found);
        EXPECT_TRUE(holds(found, u"Ivy Cottage"_qs, FindingKind::address));
    }
    // A German street a thing is on is its address; one someone lives on stays where the sentence is, unless the
    // verb belongs to the clause before a conjunction.
    struct Street
    {
        const char16_t* text;
        const char16_t* street;
        FindingKind kind;
    };
    for (const Street& c : { Street { u"Die Ausgabe in der Mühlenstraße", u"Mühlenstraße", FindingKind::address },
             Street { u"Die Praxis an der Bahrenfelder Straße", u"Bahrenfelder Straße", FindingKind::address },
             Street { u"Sie wohnt in der Gartenstraße", u"Gartenstraße", FindingKind::place },
             Street { u"Jodok ist krank und die Kantine in der Römerstraße wartet", u"Römerstraße",
                 FindingKind::address } }) {
        const QString text = QString::fromUtf16(c.text);
        QList<Finding> found { finding(text, QString::fromUtf16(c.street), FindingKind::place) };
        addresses.readGermanStreetsThingsAreOn(text, found);
        EXPECT_EQ(found.front().kind, c.kind) << qPrintable(text);
    }
}
