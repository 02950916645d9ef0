/*
 * Checks the short names that stand in for file paths, in both directions: namesOf turns paths
 * into names, while pathNamed and resolve lead from a name back to a path. The table cases make
 * the round trip, and the last test covers what resolve accepts or turns down.
 */
#include "foundation/ModelFileNames.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace corvane {
namespace {

struct NamingCase
{
    const char* label;
    QStringList paths;
    QStringList names;
};

class ModelFileNamesNaming : public ::testing::TestWithParam<NamingCase>
{
};

// Each file goes by its name alone; files that share one are told apart in the order they were
// named, and a real file that already carries such a number keeps the names apart.
TEST_P(ModelFileNamesNaming, NamesEachFileWithoutItsFoldersAndApart)
{
    const NamingCase& c = GetParam();
    ModelFileNames names(c.paths);
    EXPECT_EQ(names.namesOf(c.paths), c.names);
    for (qsizetype i = 0; i < c.paths.size(); ++i) {
        // The expected path is cleaned because two spellings of one file share a name:
        // /home/ann/./notes.md comes back as /home/ann/notes.md.
        EXPECT_EQ(names.pathNamed(c.names[i]), QDir::cleanPath(c.paths[i])) << c.names[i].toStdString();
    }
}

// In numberedRealFile the first file is itself called notes.md (2), so /c/notes.md skips that
// number and gets (3). A path without a file name, such as /, becomes file.
INSTANTIATE_TEST_SUITE_P(Cases, ModelFileNamesNaming,
    ::testing::Values(
        NamingCase { "distinct", { u"/home/ann/a.md"_s, u"/home/ann/Work/b.pdf"_s }, { u"a.md"_s, u"b.pdf"_s } },
        NamingCase { "shared", { u"/home/ann/Desk/notes.md"_s, u"/home/ann/Work/notes.md"_s, u"/srv/notes.md"_s },
            { u"notes.md"_s, u"notes.md (2)"_s, u"notes.md (3)"_s } },
        NamingCase {
            "sameFileTwice", { u"/home/ann/notes.md"_s, u"/home/ann/./notes.md"_s }, { u"notes.md"_s, u"notes.md"_s } },
        NamingCase { "numberedRealFile", { u"/a/notes.md (2)"_s, u"/b/notes.md"_s, u"/c/notes.md"_s },
            { u"notes.md (2)"_s, u"notes.md"_s, u"notes.md (3)"_s } },
        NamingCase { "folderLess", { u"/"_s }, { u"file"_s } }),
    [](const ::testing::TestParamInfo<NamingCase>& info) { return std::string(info.param.label); });

TEST(ModelFileNames, ResolvesGivenNamesAndAbsolutePathsOnly)
{
    ModelFileNames names({ u"/home/ann/Desk/notes.md"_s, u"/home/ann/Work/notes.md"_s });
    EXPECT_EQ(names.resolve(u"notes.md (2)"_s), u"/home/ann/Work/notes.md"_s);
    EXPECT_EQ(names.resolve(u"/etc/hosts"_s), u"/etc/hosts"_s);
    EXPECT_EQ(names.resolve(u"diary.md"_s), std::nullopt);
    // The tail of a given path is not a name, so this resolves to nothing although it fits one of
    // the two files.
    EXPECT_EQ(names.resolve(u"Work/notes.md"_s), std::nullopt);
    EXPECT_EQ(names.resolve(QString()), std::nullopt);
}

} // namespace
} // namespace corvane
