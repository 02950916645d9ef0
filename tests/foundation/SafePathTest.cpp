/*
 * Follows text from a user down to a folder on disk. safeFolderName reduces the text to one path
 * component, childPath joins a component to a parent and refuses a result outside it, and
 * createUniqueChildFolder adds a number when the name is taken. The name tests are plain string
 * tables. The others use the SafePathTest fixture with a real temporary folder, because links and
 * taken names have to exist on disk to be met.
 */
#include "foundation/SafePath.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace corvane {
namespace {

// Separators and control characters turn into underscores, and leading dots and blanks are
// dropped. "../../etc/passwd" first reads as ".._.._etc_passwd" and, without its leading dots,
// ends as "_.._etc_passwd". Dots further in stay, since they cannot climb without a separator.
TEST(SafeFolderNameTest, MapsUserTextToOneHarmlessComponent)
{
    const struct
    {
        const char* name;
        QString text;
        QString expected;
    } cases[] = {
        { "plain", QStringLiteral(u"Research notes"), QStringLiteral(u"Research notes") },
        { "traversal", QStringLiteral(u"../../etc/passwd"), QStringLiteral(u"_.._etc_passwd") },
        { "absolute", QStringLiteral(u"/etc"), QStringLiteral(u"_etc") },
        { "backslashes", QStringLiteral(u"..\\..\\win"), QStringLiteral(u"_.._win") },
        { "dot", QStringLiteral(u"."), QStringLiteral(u"Untitled") },
        { "dot dot", QStringLiteral(u".."), QStringLiteral(u"Untitled") },
        { "hidden", QStringLiteral(u".config"), QStringLiteral(u"config") },
        { "dots and blanks", QStringLiteral(u" . .hidden "), QStringLiteral(u"hidden") },
        { "empty", QString(), QStringLiteral(u"Untitled") },
        { "blank", QStringLiteral(u"   "), QStringLiteral(u"Untitled") },
        { "NUL", QStringLiteral(u"a") + QChar(0) + QStringLiteral(u"b"), QStringLiteral(u"a_b") },
        { "line breaks and tabs", QStringLiteral(u"a\nb\tc\u2028d"), QStringLiteral(u"a_b_c_d") },
        { "unicode kept", QStringLiteral(u"Über 日本 😀"), QStringLiteral(u"Über 日本 😀") },
        { "decomposed becomes composed", QStringLiteral(u"Cafe\u0301"), QStringLiteral(u"Caf\u00e9") },
        { "inner dots kept", QStringLiteral(u"v1.2..3"), QStringLiteral(u"v1.2..3") },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = safeFolderName(c.text);
        EXPECT_EQ(name, c.expected);
        // Ties the two functions together: whatever the reduction yields must pass the check for
        // child names.
        EXPECT_TRUE(isSafeChildName(name));
        EXPECT_EQ(safeFolderName(c.text), name) << "stable";
    }
    // The second argument stands in when nothing is left of the text. "/" still leaves "_", so it
    // is not used here, while "..." loses all its dots and becomes "Brain".
    EXPECT_EQ(safeFolderName(QStringLiteral(u"/"), QStringLiteral(u"Brain")), QStringLiteral(u"_"));
    EXPECT_EQ(safeFolderName(QStringLiteral(u"..."), QStringLiteral(u"Brain")), QStringLiteral(u"Brain"));
}

TEST(SafeFolderNameTest, LongNamesAreCutOnCharacterBoundaries)
{
    // 3-byte characters, emoji with a skin tone (two code points, four units) and an accent.
    const struct
    {
        const char* name;
        // The accented x has no composed form in Unicode, so normalising keeps its three code
        // points and the expected text can be built by repeating the unit.
        QString unit;
    } cases[] = {
        { "CJK", QStringLiteral(u"日") },
        { "emoji with modifier", QStringLiteral(u"👍🏽") },
        { "letter with combining accents", QStringLiteral(u"x\u0323\u0301") },
        { "ASCII", QStringLiteral(u"a") },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = safeFolderName(c.unit.repeated(300));
        EXPECT_LE(name.toUtf8().size(), maxSafeNameBytes);
        // Less than one unit of room may go unused. For the 8-byte emoji that is at most 7 bytes,
        // and for ASCII the limit must be met exactly.
        EXPECT_GT(name.toUtf8().size(), maxSafeNameBytes - c.unit.toUtf8().size());
        // The division counts whole units, so a cut inside one shows up: 6 units of text over a
        // 4-unit emoji give 1, and one emoji is not equal to those 6 units.
        EXPECT_EQ(name, c.unit.repeated(name.size() / c.unit.size())) << "only whole characters";
    }
}

class SafePathTest : public testing::Test
{
protected:
    // One level below the root, so that a test can put things beside the parent that count as
    // outside.
    QString parent() const { return root.filePath(QStringLiteral("brains")); }
    // A fatal failure here keeps the test body from running.
    void SetUp() override { ASSERT_TRUE(QDir().mkpath(parent())); }
    QTemporaryDir root;
};

TEST_F(SafePathTest, ChildPathRefusesNamesThatLeaveTheParent)
{
    EXPECT_EQ(*childPath(parent(), QStringLiteral(u"Notes")), parent() + QStringLiteral(u"/Notes"));
    // A parent that already ends in a slash must not give a double one, and dots around a longer
    // name are not the ".." component.
    EXPECT_EQ(*childPath(parent() + u'/', QStringLiteral(u"..hidden..")), parent() + QStringLiteral(u"/..hidden.."));
    // Names are refused here, not repaired: safeFolderName would turn "a/b" into "a_b", but
    // childPath reports UnsafeName.
    for (const QString& name : { QStringLiteral(u".."), QStringLiteral(u"."), QString(), QStringLiteral(u"a/b"),
             QStringLiteral(u"../x"), QStringLiteral(u"a\\b"), QStringLiteral(u"a\nb") }) {
        SCOPED_TRACE(name.toStdString());
        auto path = childPath(parent(), name);
        ASSERT_FALSE(path.ok());
        EXPECT_EQ(path.error().code(), static_cast<int>(PathError::UnsafeName));
    }
}

TEST_F(SafePathTest, ChildPathRefusesLinksLeadingOutside)
{
    ASSERT_TRUE(QDir().mkpath(root.filePath(QStringLiteral("elsewhere"))));
    ASSERT_TRUE(QDir().mkpath(parent() + QStringLiteral(u"/real")));
    // QFile::link takes the target first and the place of the link second.
    ASSERT_TRUE(QFile::link(root.filePath(QStringLiteral("elsewhere")), parent() + QStringLiteral(u"/escape")));
    ASSERT_TRUE(QFile::link(parent() + QStringLiteral(u"/real"), parent() + QStringLiteral(u"/inside")));
    // Nothing is ever created at "gone", so this link has no target to resolve.
    ASSERT_TRUE(QFile::link(root.filePath(QStringLiteral("gone")), parent() + QStringLiteral(u"/dangling")));

    auto escape = childPath(parent(), QStringLiteral(u"escape"));
    ASSERT_FALSE(escape.ok());
    EXPECT_EQ(escape.error().code(), static_cast<int>(PathError::OutsideParent));
    EXPECT_FALSE(childPath(parent(), QStringLiteral(u"dangling")).ok());
    EXPECT_TRUE(childPath(parent(), QStringLiteral(u"inside")).ok());

    // A parent reached through a link is fine as long as the child stays inside it.
    const QString linkedParent = root.filePath(QStringLiteral("linked"));
    ASSERT_TRUE(QFile::link(parent(), linkedParent));
    // The answer keeps the caller's spelling of the parent, through the link, and not the resolved
    // location.
    EXPECT_EQ(*childPath(linkedParent, QStringLiteral(u"real")), linkedParent + QStringLiteral(u"/real"));
}

TEST_F(SafePathTest, NamesThatReduceAlikeGetSeparateFolders)
{
    const QString first = safeFolderName(QStringLiteral(u"a/b"));
    const QString second = safeFolderName(QStringLiteral(u"a\\b"));
    // Both separators become "_", so two different texts now compete for the one name "a_b".
    ASSERT_EQ(first, second);

    auto firstFolder = createUniqueChildFolder(parent(), first);
    auto secondFolder = createUniqueChildFolder(parent(), second);
    ASSERT_TRUE(firstFolder.ok());
    ASSERT_TRUE(secondFolder.ok());
    EXPECT_EQ(*firstFolder, parent() + QStringLiteral(u"/a_b"));
    // Numbering starts at 2, the unnumbered folder being the first.
    EXPECT_EQ(*secondFolder, parent() + QStringLiteral(u"/a_b 2"));
    EXPECT_EQ(uniqueChildName(parent(), first), QStringLiteral(u"a_b 3"));
    EXPECT_EQ(uniqueChildName(parent(), QStringLiteral(u"fresh")), QStringLiteral(u"fresh"));

    // A plain file or a dangling link takes the name too.
    QFile file(parent() + QStringLiteral(u"/taken"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_TRUE(QFile::link(root.filePath(QStringLiteral("gone")), parent() + QStringLiteral(u"/taken 2")));
    // "taken" is a file and "taken 2" a dangling link, so 3 is the first free number.
    // QFileInfo::exists follows links and would report the dangling one as absent, so that check
    // alone would miss it.
    EXPECT_EQ(uniqueChildName(parent(), QStringLiteral(u"taken")), QStringLiteral(u"taken 3"));

    EXPECT_FALSE(createUniqueChildFolder(parent(), QStringLiteral(u"../out")).ok());
    // The name would have climbed to the folder above the parent, so that is where a stray folder
    // is looked for.
    EXPECT_FALSE(QFileInfo::exists(root.filePath(QStringLiteral("out"))));
}

} // namespace
} // namespace corvane
