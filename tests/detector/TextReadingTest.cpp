#include "detector/TextReading.h"
#include "detector/Profile.h"
#include "detector/Words.h"

#include <gtest/gtest.h>

using namespace corvane::detector;

namespace {

/// Texts whose words open at the start of a stretch of the reading's index (the second and the fourth word of one at 16
/// and 32), inside one, after a long run of blanks or of one long word that spans several stretches, and end before the
/// text does or at its very end.
const QString texts[] = {
    u"Anna met Dr. Okonkwo-Baptiste at the Wirtschaftsförderungsgesellschaft\nin Ulm, then      x y z Berlin."_qs,
    u"                                        Kassel"_qs,
    u"a"_qs,
    u"abcdefghijklmno Kassel abcdefgh Bern"_qs,
    u""_qs,
    u"Zürich\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\nund Bern und Genf "_qs,
};

} // namespace

// Every rule finds a name's words through the reading's index by stretches of characters: a word missed or taken
// twice at a stretch's edge would shift the name a rule reads, which no figure of the tagger's would show at once.
TEST(TextReading, FindsTheWordAtEveryOffsetAndTheNextCapitalAsAWalkOverTheWordsDoes)
{
    for (const QString& text : texts) {
        const Split split = words(text, profiles()[english]);
        const WordList& all = split.words;
        TextReading reading(text, u"en"_qs, {});
        for (qsizetype offset = 0; offset <= text.size() + 1; ++offset) {
            qsizetype expected = 0;
            while (expected < all.size() && all[expected].start < offset) {
                ++expected;
            }
            EXPECT_EQ(reading.wordAt(offset), expected) << text.toStdString() << " at " << offset;
        }
        for (qsizetype from = 0; from <= all.size(); ++from) {
            qsizetype expected = from;
            while (expected < all.size() && !all[expected].capitalised) {
                ++expected;
            }
            EXPECT_EQ(reading.nextCapital(from), expected) << text.toStdString() << " from word " << from;
        }
        // The split handed on to the next text keeps the words this one was read into.
        EXPECT_EQ(reading.takeSplit().words.size(), all.size()) << text.toStdString();
    }
}
