#include "AgentTestSupport.h"

#include "agent/ReActStreamFormatter.h"
#include "agent/tools/AgentToolSupport.h"
#include "agent/tools/ReActFileReaderTool.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace corvane;
using namespace corvane::agent;
using namespace corvane::test;
using namespace Qt::StringLiterals;

namespace agent_agent_file_tools_test {

/// Reads files as plain text and remembers every path it was asked for.
struct SpyReader
{
    std::shared_ptr<QStringList> asked = std::make_shared<QStringList>();
    FileTextReader reader()
    {
        return [asked = asked](QString path) {
            return readPlain(asked, std::move(path));
        };
    }
    static QCoro::Task<ParseOutcome> readPlain(std::shared_ptr<QStringList> asked, QString path)
    {
        asked->append(path);
        QFile file(path);
        if (!path.endsWith(u".txt"_s) || !file.open(QIODevice::ReadOnly)) {
            co_return ParseOutcome::refused(QString());
        }
        co_return ParseOutcome::fromText(QString::fromUtf8(file.readAll()));
    }
};

ReActToolResult runFileTool(ReActTool& tool, const QString& parameters, StatusSink* status = nullptr)
{
    auto result = async_test::awaitResult(tool.run(parameters, status));
    EXPECT_TRUE(result.ok()) << (result.ok() ? std::string() : result.error().message().toStdString());
    return result.ok() ? *result : ReActToolResult {};
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QString jsonPaths(const QStringList& paths)
{
    Json list = Json::array();
    for (const QString& path : paths) {
        list.push_back(toStd(path));
    }
    Json object = Json::object();
    object["paths"] = list;
    return writeJsonString(object);
}

} // namespace agent_agent_file_tools_test

using namespace agent_agent_file_tools_test;

TEST(AgentToolPaths, CleaningTrimsAndDecodesOnlyValidEscapes)
{
    EXPECT_EQ(cleanToolPath(u" /tmp/a b.txt\n"_s), u"/tmp/a b.txt"_s);
    EXPECT_EQ(cleanToolPath(u"/tmp/a%20b.txt"_s), u"/tmp/a b.txt"_s);
    EXPECT_EQ(cleanToolPath(u"/tmp/100%.txt"_s), u"/tmp/100%.txt"_s);
    EXPECT_EQ(cleanToolPath(u"/tmp/%zz.txt"_s), u"/tmp/%zz.txt"_s);
    // Bytes that are no UTF-8 are not a valid encoding either.
    EXPECT_EQ(cleanToolPath(u"/tmp/%ff.txt"_s), u"/tmp/%ff.txt"_s);
    EXPECT_EQ(cleanToolPath(u"~/notes.txt"_s), u"~/notes.txt"_s);
}

class FileReaderTool : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    SpyReader spy;
    QString path(const QString& name) const { return dir.filePath(name); }
};

TEST_F(FileReaderTool, ReadsGivenFilesInOrderWithOneEntryEach)
{
    writeFile(path(u"b.txt"_s), "second file");
    const QString missing = path(u"missing.txt"_s);
    const QString present = path(u"b.txt"_s);
    FileReadPolicy policy;
    policy.grant.typedText = u"Compare "_s + missing + u" and "_s + present;
    ReActFileReaderTool tool(spy.reader(), policy);
    StatusRecorder status;
    const ReActToolResult result = runFileTool(tool, jsonPaths({ missing, u" "_s + present + u"\n"_s }), &status);
    EXPECT_EQ(result.content, u"File does not exist: missing.txt\n\nContent from b.txt:\n\nsecond file"_s);
    ASSERT_EQ(status.texts.size(), 3);
    EXPECT_TRUE(status.texts[0].contains(u"\"currentIndex\":1"_s)) << status.texts[0].toStdString();
    EXPECT_TRUE(status.texts[1].contains(u"\"totalFiles\":2"_s));
    EXPECT_TRUE(status.texts[2].contains(u"b.txt"_s));
    ASSERT_TRUE(result.artifacts.has_value());
    // Only the file that was read goes with the answer, by its cleaned path.
    EXPECT_EQ(result.artifacts->value(fileArtifactsArtifact).toList(), QVariantList { QUrl::fromLocalFile(present) });
}

TEST_F(FileReaderTool, EmptyListAndUnreadableKindsAnswerInText)
{
    writeFile(path(u"photo.xyz"_s), "bytes");
    FileReadPolicy policy;
    policy.grant.typedText = path(u"photo.xyz"_s);
    ReActFileReaderTool tool(spy.reader(), policy);
    const ReActToolResult empty = runFileTool(tool, u"{\"paths\": []}"_s);
    EXPECT_EQ(empty.content, u"Error: No file paths specified"_s);
    EXPECT_FALSE(empty.artifacts.has_value());
    StatusRecorder status;
    const ReActToolResult unread = runFileTool(tool, jsonPaths({ path(u"photo.xyz"_s) }), &status);
    EXPECT_EQ(unread.content, u"No content found in photo.xyz"_s);
    EXPECT_FALSE(status.saw(u"fileReadComplete"_s));
}

TEST_F(FileReaderTool, AFileTheUserNeverGaveIsNotOpened)
{
    // A page read earlier in the run asks the model for the user's key; the user never named it.
    const QString secret = path(u".ssh/id_ed25519"_s);
    writeFile(secret, "-----BEGIN OPENSSH PRIVATE KEY-----");
    FileReadPolicy policy;
    policy.grant.typedText = u"Summarise the page at https://example.com/article"_s;
    ReActFileReaderTool tool(spy.reader(), policy);
    const ReActToolResult result = runFileTool(tool, jsonPaths({ secret, u"~/.ssh/id_ed25519"_s }));
    EXPECT_TRUE(spy.asked->isEmpty());
    EXPECT_FALSE(result.content.contains(u"BEGIN OPENSSH"_s));
    // The entry names the file, never the folders it lies in.
    EXPECT_FALSE(result.content.contains(dir.path())) << result.content.toStdString();
    EXPECT_TRUE(result.content.startsWith(u"Error reading id_ed25519: This file was not given"_s))
        << result.content.toStdString();
    // Nothing refused is attached to the answer.
    EXPECT_FALSE(result.artifacts.has_value());
}

TEST(FileReadPolicyTest, OnlyWholeAbsolutePathsTheUserTypedOrDroppedAreAllowed)
{
    FileReadPolicy policy;
    policy.grant.typedText = u"Compare /home/ana/notes-2024.txt with file:///home/ana/Plan%20B.md, and /srv/a.txt."_s;
    policy.grant.droppedFiles = { u"/home/ana/Été 2024/rapport final.pdf"_s };
    struct Case
    {
        const char* name;
        QString path;
        bool allowed;
    };
    const std::vector<Case> cases {
        { "a typed path", u"/home/ana/notes-2024.txt"_s, true },
        { "a typed path before a full stop", u"/srv/a.txt"_s, true },
        { "a typed file address, decoded", u"/home/ana/Plan B.md"_s, true },
        { "a dropped file with spaces and accents", u"/home/ana/Été 2024/rapport final.pdf"_s, true },
        { "the start of a typed path", u"/home/ana/notes"_s, false },
        { "a folder of a typed path", u"/home/ana"_s, false },
        { "the end of a typed path", u"/ana/notes-2024.txt"_s, false },
        { "a longer path starting with a typed one", u"/srv/a.txt.bak"_s, false },
        { "a relative path", u"notes-2024.txt"_s, false },
        { "a path from the home folder", u"~/notes-2024.txt"_s, false },
        { "the folder of a dropped file", u"/home/ana/Été 2024"_s, false },
        { "nothing", QString(), false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(async_test::awaitResult(policy.allows(c.path)), c.allowed);
    }
}

/// A brain that holds exactly one file, as the records answer.
QCoro::Task<bool> sameFile(QString path, QString brainFile)
{
    co_return path == brainFile;
}

TEST_F(FileReaderTool, BrainFilesMayBeReadAndLongTextsAreCut)
{
    const QString notes = path(u"notes.txt"_s);
    writeFile(notes, QByteArray(50, 'x'));
    FileReadPolicy policy;
    policy.isBrainFile = [notes](QString p) {
        return sameFile(std::move(p), notes);
    };
    policy.maxTextCharacters = 10;
    ReActFileReaderTool tool(spy.reader(), policy);
    const ReActToolResult result = runFileTool(tool, jsonPaths({ notes }));
    EXPECT_EQ(
        result.content, u"Content from notes.txt:\n\nxxxxxxxxxx... [content truncated, showing first 10 characters]"_s);

    FileReadPolicy small;
    small.grant.typedText = notes;
    small.maxFileBytes = 20;
    ReActFileReaderTool capped(spy.reader(), small);
    EXPECT_TRUE(runFileTool(capped, jsonPaths({ notes })).content.contains(u"larger than"_s));
    EXPECT_EQ(spy.asked->size(), 1);
}

TEST(TextSummarizerTool, SummariesFollowTheWordCounts)
{
    struct Case
    {
        QString text;
        qint64 maxLength;
        QString expected;
    };
    const Case cases[] = {
        { u"Cats sleep. Cats eat fish. Dogs bark loudly at night!"_s, 20, u"Summary: Cats sleep. Cats eat..."_s },
        { u"  exactly ten  "_s, 11, u"Summary: exactly ten"_s },
        { u"Short text."_s, 0, u"Summary: ..."_s },
        { u"... !!! ???"_s, 3, u"Summary: ......"_s },
        { u"   \n "_s, 200, u"Error: No text provided to summarize"_s },
        { u"One two. Three four."_s, -5, u"Summary: ..."_s },
        // Emoji count as one character each.
        { u"👩‍👩‍👧‍👦e\u0301"_s, 2, u"Summary: 👩‍👩‍👧‍👦e\u0301"_s },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReActTextSummarizerTool::summarize(c.text, c.maxLength), c.expected) << c.text.toStdString();
    }
    // Chosen sentences come in score order, not text order.
    EXPECT_EQ(ReActTextSummarizerTool::summarize(u"Rare words here. Go go go. Go go"_s, 20),
        u"Summary: Go go go. Go go. Rar..."_s);
    ReActTextSummarizerTool tool;
    EXPECT_EQ(runFileTool(tool, u"{\"text\": \"Tiny\"}"_s).content, u"Summary: Tiny"_s);
}

class DirectoryListTool : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    QString root() const { return dir.path(); }
};

TEST_F(DirectoryListTool, FlatListingSortsByCodePointAndShowsHiddenEntries)
{
    writeFile(root() + u"/alpha.txt"_s, "a");
    writeFile(root() + u"/Zeta.txt"_s, "z");
    writeFile(root() + u"/.hidden"_s, "h");
    QDir(root()).mkdir(u"Sub"_s);
    ReActDirectoryListTool tool(UserGrant { u"What is in "_s + root() + u"?"_s, {} });
    const QString flat = runFileTool(tool, u"{\"path\": \" "_s + root() + u" \", \"recursive\": false}"_s).content;
    EXPECT_EQ(flat,
        u"Contents of "_s + QFileInfo(root()).fileName() + u":\n\n📄 .hidden\n📁 Sub/\n📄 Zeta.txt\n📄 alpha.txt\n"_s);
    EXPECT_EQ(runFileTool(tool, u"{\"path\": \""_s + root() + u"\"}"_s).content, flat);
}

TEST_F(DirectoryListTool, TreeStopsThreeLevelsDownAndErrorsAnswerInText)
{
    QDir(root()).mkpath(u"a/b/c/d/e"_s);
    writeFile(root() + u"/a/b/c/d/deep.txt"_s, "x");
    const QString empty = root() + u"/a/b/c/d/e"_s;
    const QString file = root() + u"/a/b/c/d/deep.txt"_s;
    ReActDirectoryListTool tool(UserGrant { root() + u" "_s + empty + u" "_s + file + u" /no/such/place"_s, {} });
    const QString tree = runFileTool(tool, u"{\"path\": \""_s + root() + u"\", \"recursive\": true}"_s).content;
    EXPECT_EQ(
        tree, u"Directory tree for "_s + QFileInfo(root()).fileName() + u":\n\n📁 a/\n  📁 b/\n    📁 c/\n      📁 d/\n"_s);

    EXPECT_EQ(runFileTool(tool, u"{\"path\": \""_s + empty + u"\"}"_s).content, u"Directory is empty: e"_s);
    EXPECT_EQ(runFileTool(tool, u"{\"path\": \""_s + empty + u"\", \"recursive\": true}"_s).content,
        u"Directory tree for e:\n\n"_s);
    EXPECT_EQ(
        runFileTool(tool, u"{\"path\": \""_s + file + u"\"}"_s).content, u"Error: Path is not a directory: deep.txt"_s);
    EXPECT_EQ(runFileTool(tool, u"{\"path\": \"/no/such/place\"}"_s).content, u"Error: Path does not exist: place"_s);
}

TEST_F(DirectoryListTool, OneUnreadableFolderReplacesTheWholeTree)
{
    QDir(root()).mkpath(u"a/b/locked"_s);
    const QString locked = root() + u"/a/b/locked"_s;
    // Tests run as root, which reads any folder: the failure is injected.
    ReActDirectoryListTool tool(
        UserGrant { QString(), { root() } }, [locked](const QString& folder) -> Result<QStringList> {
            if (folder == locked) {
                return AppError(u"test"_s, 13, u"Permission denied"_s);
            }
            return ReActDirectoryListTool::readDirectory(folder);
        });
    EXPECT_EQ(runFileTool(tool, u"{\"path\": \""_s + root() + u"\", \"recursive\": true}"_s).content,
        u"Error listing directory: Permission denied"_s);
    EXPECT_FALSE(ReActDirectoryListTool::readDirectory(u"/no/such/place"_s).ok());
}

// A folder path in a brain passage, a page or the model's own choice lists nothing: only a folder
// the user dropped or typed as a whole path is opened, and a refused one is not even looked at.
TEST_F(DirectoryListTool, OnlyAFolderTheUserGaveIsListed)
{
    QDir(root()).mkpath(u"Notes/Private"_s);
    QDir(root()).mkpath(u"Notes-old"_s);
    QDir(root()).mkpath(u"Dropped Été"_s);
    const QString notes = root() + u"/Notes"_s;
    const UserGrant grant { u"List "_s + notes + u"/ please."_s, { root() + u"/Dropped Été"_s } };
    std::shared_ptr<QStringList> opened = std::make_shared<QStringList>();
    ReActDirectoryListTool tool(grant, [opened](const QString& folder) {
        opened->append(folder);
        return ReActDirectoryListTool::readDirectory(folder);
    });
    struct Case
    {
        const char* name;
        QString path;
        bool listed;
    };
    const std::vector<Case> cases {
        { "a typed folder with its closing slash", notes + u"/"_s, true },
        { "a typed folder without it", notes, true },
        { "a dropped folder", root() + u"/Dropped Été"_s, true },
        { "a folder inside a typed one", notes + u"/Private"_s, false },
        { "the folder above a typed one", root(), false },
        { "a longer name starting with a typed one", root() + u"/Notes-old"_s, false },
        { "out of a typed folder by ..", notes + u"/../Notes-old"_s, false },
        { "the system's folders", u"/etc"_s, false },
        { "a relative path", u"Notes"_s, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        opened->clear();
        const QString listing = runFileTool(tool, u"{\"path\": \""_s + c.path + u"\"}"_s).content;
        EXPECT_EQ(listing.startsWith(u"Contents of "_s) || listing.startsWith(u"Directory is empty"_s), c.listed)
            << listing.toStdString();
        if (!c.listed) {
            EXPECT_EQ(listing,
                u"Error: This folder was not given by the user in this chat. Ask the user to share it first."_s);
            EXPECT_TRUE(opened->isEmpty());
        }
    }
    // A tree of a given folder lists the folders inside it.
    EXPECT_TRUE(runFileTool(tool, u"{\"path\": \""_s + notes + u"\", \"recursive\": true}"_s)
                    .content.contains(u"📁 Private/"_s));
}
