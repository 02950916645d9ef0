/*
 * Tests word lookup in a trie that ignores case, and the recognition of labelled numbers and money
 * amounts in running text. The trie hands back the id a word was inserted with, or -1, and can
 * also report the entries that a word starts with. The number tests build a text, compute where
 * the number stands and pass that position with the whole text, so that the number is judged by
 * its neighbours.
 */
#include "foundation/WordTrie.h"
#include "foundation/NumberLabels.h"

#include <gtest/gtest.h>

#include <vector>

using namespace corvane;

namespace {

// Gathers the hits in the order the trie reports them, which the tests compare too: shorter
// entries come before longer ones.
std::vector<std::pair<int, qsizetype>> prefixes(const WordTrie& trie, const QString& word)
{
    std::vector<std::pair<int, qsizetype>> found;
    trie.forEachPrefix(word, [&found](int id, qsizetype length) { found.push_back({ id, length }); });
    return found;
}

} // namespace

TEST(WordTrie, FindsWordsAndPrefixesWhateverTheirCase)
{
    WordTrie trie;
    trie.insert(u"pass"_qs, 1);
    trie.insert(u"passport"_qs, 2);
    trie.insert(u"Numéro"_qs, 3);
    trie.insert(u"strasse"_qs, 4);

    EXPECT_EQ(trie.find(u"PASSPORT"_qs), 2);
    EXPECT_EQ(trie.find(u"Pass"_qs), 1);
    // passp lies on the path to passport, but no entry ends there.
    EXPECT_EQ(trie.find(u"passp"_qs), -1);
    EXPECT_EQ(trie.find(u"NUMÉRO"_qs), 3);
    EXPECT_EQ(trie.find(u"STRAẞE"_qs), 4) << "full case folding: ẞ is ss";
    EXPECT_EQ(trie.find(QString()), -1);

    using Hits = std::vector<std::pair<int, qsizetype>>;
    EXPECT_EQ(prefixes(trie, u"Passport1234"_qs), (Hits { { 1, 4 }, { 2, 8 } }));
    // The length counts letters after case folding: PAẞ has three characters, yet the hit for pass
    // reports 4, and the seven characters of PAẞPORT give 8. It is therefore no index into the
    // original word when folding lengthens it.
    EXPECT_EQ(prefixes(trie, u"PAẞPORT"_qs), (Hits { { 1, 4 }, { 2, 8 } }));
    EXPECT_EQ(prefixes(trie, u"pas"_qs), Hits {});
}

TEST(WordTrie, ShortEntriesAndLettersThatFoldToOthers)
{
    WordTrie trie;
    trie.insert(u"c"_qs, 1);
    trie.insert(u"pº"_qs, 2);
    trie.insert(u"ſt"_qs, 3);
    trie.insert(u"dé"_qs, 4);

    EXPECT_EQ(trie.find(u"C"_qs), 1);
    EXPECT_EQ(trie.find(u"cs"_qs), -1);
    EXPECT_EQ(trie.find(u"Pº"_qs), 2);
    EXPECT_EQ(trie.find(u"ST"_qs), 3) << "long s folds to s";
    EXPECT_EQ(trie.find(u"ſT"_qs), 3);
    EXPECT_EQ(trie.find(u"DÉ"_qs), 4);
    // Folding evens out case, not accents, so the plain e does not match é.
    EXPECT_EQ(trie.find(u"de"_qs), -1);

    using Hits = std::vector<std::pair<int, qsizetype>>;
    trie.insert(u"account"_qs, 5);
    // Inserted after account, whose first letter it is; in ACCOUNT9 the hits still follow length,
    // 1 then 7, not the order of insertion.
    trie.insert(u"a"_qs, 6);
    EXPECT_EQ(prefixes(trie, u"Ab"_qs), (Hits { { 6, 1 } })) << "a one-letter entry starts any word of its letter";
    EXPECT_EQ(prefixes(trie, u"ACCOUNT9"_qs), (Hits { { 6, 1 }, { 5, 7 } }));
    EXPECT_EQ(prefixes(trie, u"cz"_qs), (Hits { { 1, 1 } }));
    EXPECT_EQ(prefixes(trie, u"xy"_qs), Hits {});
}

// A word of ASCII alone is looked up by its length and its first, second and last letters first: every entry must
// still be found so, in any case, and the words that share some of those with an entry must not be.
TEST(WordTrie, AsciiWordsAreFoundAsAnyWordIs)
{
    WordTrie trie;
    // 130 x and "end" make 133 letters. The case of 131 x and "nd" has the same length and the
    // same first, second and last letters, and differs only at letter 131.
    const QString longEntry = QString(130, u'x') + u"end";
    const std::pair<QString, int> entries[]
        = { { u"street"_qs, 1 }, { u"st"_qs, 2 }, { u"a"_qs, 3 }, { u"Halle"_qs, 4 }, { u"lieu-dit"_qs, 5 },
              { u"ſu"_qs, 6 }, { u"Kelvin"_qs, 7 }, { longEntry, 8 }, { u"rez-de-chaussée"_qs, 9 } };
    for (const auto& [word, id] : entries) {
        trie.insert(word, id);
    }
    struct Case
    {
        QString word;
        int id;
    };
    // strett agrees with street in length and in first, second and last letter; only the fifth
    // tells them apart, so those quick keys alone must not decide. SU finds the entry ſu, whose
    // folded form is ASCII.
    const Case cases[] = {
        { u"STREET"_qs, 1 },
        { u"Street"_qs, 1 },
        { u"Streets"_qs, -1 },
        { u"strett"_qs, -1 },
        { u"sTreet"_qs, 1 },
        { u"St"_qs, 2 },
        { u"Sv"_qs, -1 },
        { u"A"_qs, 3 },
        { u"b"_qs, -1 },
        { u"HALLE"_qs, 4 },
        { u"Hale"_qs, -1 },
        { u"Hallo"_qs, -1 },
        { u"Lieu-Dit"_qs, 5 },
        { u"SU"_qs, 6 },
        { u"kelvin"_qs, 7 },
        { longEntry.toUpper(), 8 },
        { longEntry + u'd', -1 },
        { QString(131, u'x') + u"nd", -1 },
        { u"rez-de-chaussee"_qs, -1 },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(trie.findAscii(c.word), c.id) << qPrintable(c.word);
        EXPECT_EQ(trie.find(c.word), c.id) << qPrintable(c.word);
    }
}

TEST(NumberLabels, LabelsBeforeANumberInFourLanguages)
{
    struct Case
    {
        const char* text;
        bool labelled;
    };
    const Case cases[] = {
        { "Order 4839-2210-7745", true },
        { "Your order number: 4839", true },
        { "Tracking number 1Z 999 AA1 0123", true },
        { "Rechnung Nr. 2025", true },
        { "Commande n° 88-4410", true },
        { "Pedido n.º 4410", true },
        { "firmware version 7.1.5.83", true },
        { "PO 4500012345", true },
        { "Call 555-123-4567", false },
        { "Order of the day: call 555", false },
        { "4839", false },
        // A German compound names what its number is by its first part, unless that part makes it a line to call or
        // a house's number.
        { "Vertragsnummer 2024-118", true },
        { "Mitgliedsnr. 0049", true },
        { "Rückrufnummer 030", false },
        { "Handynummer 0171", false },
        { "Hausnummer 12", false },
        { "Nummer 0171", false },
        { "USt-IdNr. DE 123", true },
        { "Kd.-Nr. 12345", true },
        { "Vers.-Nr. 123", true },
        { "Tel.-Nr. 0171", false },
        // A contract's or a membership's number numbers the agreement, in any of the four languages.
        { "Contract number 0161", true },
        { "Numéro d'adhérent 06", true },
        { "Su número de socio es 612", true },
        { "Mon numéro de téléphone : 06", false },
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        // The number starts after the last blank.
        const qsizetype start = text.lastIndexOf(u' ') + 1;
        // In "Tracking number 1Z 999 AA1 0123" the start is that of 0123, so the label has to be
        // found past the groups before it. For "4839" alone lastIndexOf() gives -1 and the start
        // becomes 0, with no text in front.
        EXPECT_EQ(isLabelledNumber(text, start), c.labelled) << c.text;
    }
}

// Amounts grouped in threes have the shape of phone numbers; a currency sign, code or name beside one makes it money.
TEST(NumberLabels, AmountsBesideTheirCurrency)
{
    struct Case
    {
        const char* before;
        const char* number;
        const char* after;
        bool money;
    };
    // The currency may stand on either side, and past the decimals as in ",00 € TTC". In
    // "euro-zone office" it is only part of another word, so the phone number before it is not
    // money.
    const Case cases[] = {
        { "Budget ", "1 250 000", " €", true },
        { "Preis ", "1.250.000", " Euro netto", true },
        { "Total EUR ", "2.500.000", "", true },
        { "€", "4 100 250", "", true },
        { "CHF ", "1 200 000", ".", true },
        { "Total ", "125 000 000", ",00 € TTC", true },
        { "llame al ", "912 345 678", " mañana", false },
        { "Tel. ", "01 23 45 67 89", ", euro-zone office", false },
        { "", "030 12345678", "", false },
    };
    for (const Case& c : cases) {
        const QString before = QString::fromUtf8(c.before);
        const QString number = QString::fromUtf8(c.number);
        const QString text = before + number + QString::fromUtf8(c.after);
        // The end passed is one past the number: "Preis " has 6 characters and its amount 9,
        // giving 6 and 15.
        EXPECT_EQ(isMoneyAmount(text, before.size(), before.size() + number.size()), c.money) << qPrintable(text);
    }
}
