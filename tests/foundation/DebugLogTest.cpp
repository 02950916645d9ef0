/*
 * Checks the debug print helper by setting the trace switch, calling print and comparing what the
 * fixture's recorder caught, either as plain text or as pairs of area and line. The area of a line
 * comes from the path of the file that printed it, so the small functions at the end take on other
 * paths with #line directives and the area test calls them one after another. The switch and the
 * logging filter are shared by the whole process, so whatever a test changes there has to be put
 * back. Two short tests at the end cover trimming and the exact text of two names.
 */
#include "foundation/DebugLog.h"
#include "testing/DebugLogRecorder.h"

#include <gtest/gtest.h>

#include <QLoggingCategory>

#include <string>
#include <vector>

namespace corvane {
namespace {

// Lines written by files of other areas; defined at the end of this file under their own names.
void printFromStore();
void printFromAi();
void printFromNestedUiFolder();
void printFromBrainHeaderInACheckoutUnderSrc();
void printFromFileDirectlyInSrc();
void printFromOutsideSrc();

class DebugLogTest : public testing::Test
{
protected:
    // The switch outlives the fixture, so it is emptied here; otherwise tracing would stay on for
    // whichever test runs next in the process.
    void TearDown() override { setTraceAllowed(QString()); }
    // A new recorder for each test, so text() starts empty without a clear().
    test::DebugLogRecorder log;
};

TEST_F(DebugLogTest, SilentWhileSwitchIsEmpty)
{
    setTraceAllowed(QString());
    print("label", 42);
    EXPECT_EQ(log.text(), "");
}

TEST_F(DebugLogTest, AnyNonEmptySwitchTurnsItOnEvenASpace)
{
    // A space counts as a value: the switch is tested for being empty as it stands, without
    // trimming.
    setTraceAllowed(QStringLiteral(" "));
    print("label", 42);
    EXPECT_EQ(log.text(), "label\n42\n");
}

TEST_F(DebugLogTest, CallWithoutArgumentsWritesNothing)
{
    setTraceAllowed(QStringLiteral("on"));
    // Tracing is on, so the silence comes from the lack of arguments; not even a bare line break
    // may appear.
    print();
    EXPECT_EQ(log.text(), "");
}

TEST_F(DebugLogTest, SecretsAreNeverWritten)
{
    setTraceAllowed(QStringLiteral("on"));
    // Both checks below are needed: the key's absence alone would also hold if nothing had been
    // printed at all.
    print(QStringLiteral("key"), SecretString(QStringLiteral("sk-live-123")));
    const std::string out = log.text();
    EXPECT_EQ(out.find("sk-live-123"), std::string::npos);
    EXPECT_NE(out.find("<secret>"), std::string::npos);
}

// Calls print with an argument whose type is known only when the template is instantiated.
template<typename Value> void printFromTemplate(const Value& value)
{
    print("from a template", value);
}

TEST_F(DebugLogTest, EachKindOfValueIsOneLine)
{
    setTraceAllowed(QStringLiteral("on"));
    const char* pointer = "pointer";
    // Eight arguments become eight lines in the same order. An AppError is written as
    // domain(code): message, so "store", 3 and "locked" give store(3): locked.
    print("literal", pointer, QStringLiteral("qstring"), std::string("std"), 7, 2.5, true,
        AppError(QStringLiteral("store"), 3, QStringLiteral("locked")));
    printFromTemplate(-1);
    const auto fromLambda = [&](int count) {
        print("from a lambda", count);
    };
    fromLambda(2);
    {
        // A lone name in an inner block is still a call, not a new variable hiding the outer one.
        print(pointer);
    }
    EXPECT_EQ(log.text(),
        "literal\npointer\nqstring\nstd\n7\n2.5\ntrue\nstore(3): locked\n"
        "from a template\n-1\nfrom a lambda\n2\npointer\n");
}

TEST_F(DebugLogTest, LaunchLinesAppearOnlyWhenTracingIsOn)
{
    // An empty value leaves no launch lines; a non-empty one is stored first and then announced,
    // since the lines themselves need tracing to be on.
    applyTraceSwitch(QString());
    EXPECT_EQ(log.text(), "");
    EXPECT_TRUE(traceAllowed().isEmpty());
    applyTraceSwitch(QStringLiteral("on"));
    EXPECT_EQ(log.text(), "traceAllowed0 on\ntraceAllowed1 on\n");
    EXPECT_EQ(traceAllowed(), QStringLiteral("on"));
}

TEST_F(DebugLogTest, TheSinkGoesBackToTheOneItReplaced)
{
    setTraceAllowed(QStringLiteral("on"));
    {
        // Recorders nest: this one takes the lines until its block ends, then the fixture's
        // recorder gets them again. Finding only "outer" in log shows that "inner" did not reach
        // both.
        test::DebugLogRecorder inner;
        print("inner");
        EXPECT_EQ(inner.text(), "inner\n");
    }
    print("outer");
    EXPECT_EQ(log.text(), "outer\n");
}

TEST(DebugLogArea, FollowsTheDomainFolderUnderSrc)
{
    // In the checkout below /home/me/src it is the folder after the second src that decides. An
    // unknown folder, a file directly in src, a path without src and an empty path fall back to
    // corvane.general.
    const struct
    {
        const char* file;
        const char* area;
    } cases[] = {
        { "/repo/src/store/ThreadStore.cpp", "corvane.store" },
        { "/repo/src/ui/chat/ChatView.cpp", "corvane.ui" },
        { "/home/me/src/corvane/src/brain/Sync.h", "corvane.brain" },
        { "/repo/src/ingest/Reader.cpp", "corvane.ingest" },
        { "/repo/src/unknownfolder/File.cpp", "corvane.general" },
        { "/repo/src/Main.cpp", "corvane.general" },
        { "/repo/tests/store/ThreadStoreTest.cpp", "corvane.general" },
        { "", "corvane.general" },
    };
    for (const auto& c : cases) {
        EXPECT_STREQ(debugLogArea(c.file).categoryName(), c.area) << c.file;
    }
    EXPECT_EQ(&debugLogArea("/a/src/store/A.cpp"), &debugLogArea("/b/src/store/B.cpp")) << "one category per area";
}

// Switches the store's debug level off on top of whatever rules are in force.
QLoggingCategory::CategoryFilter filterBeforeStoreWentQuiet = nullptr;
// The earlier filter runs first because it sets the levels afresh and could turn the store's debug
// output on again if it ran last. Its pointer sits in a global since installFilter takes a plain
// function, which cannot capture; it must be set before this runs.
void storeGoesQuiet(QLoggingCategory* category)
{
    filterBeforeStoreWentQuiet(category);
    if (qstrcmp(category->categoryName(), "corvane.store") == 0) {
        category->setEnabled(QtDebugMsg, false);
    }
}

TEST_F(DebugLogTest, LinesLandInTheirAreaAndOneAreaCanBeSwitchedOff)
{
    using Line = test::DebugLogRecorder::Line;
    // The order matches the calls in printEverywhere. The store line stands first so that the
    // checks below can leave it out, or take it alone, by moving one step from begin().
    const std::vector<Line> everyArea {
        { QStringLiteral("corvane.store"), QStringLiteral("store line") },
        { QStringLiteral("corvane.ai"), QStringLiteral("ai line") },
        { QStringLiteral("corvane.ui"), QStringLiteral("ui line") },
        { QStringLiteral("corvane.brain"), QStringLiteral("brain line") },
        { QStringLiteral("corvane.general"), QStringLiteral("src line") },
        { QStringLiteral("corvane.general"), QStringLiteral("outside line") },
    };
    const auto printEverywhere = [] {
        printFromStore();
        printFromAi();
        printFromNestedUiFolder();
        printFromBrainHeaderInACheckoutUnderSrc();
        printFromFileDirectlyInSrc();
        printFromOutsideSrc();
    };
    setTraceAllowed(QStringLiteral("on"));
    printEverywhere();
    EXPECT_EQ(log.lines(), everyArea);

    log.clear();
    // Installing a filter runs it at once, so the one it wraps must be known before.
    filterBeforeStoreWentQuiet = QLoggingCategory::installFilter(nullptr);
    // The call above returned the filter in force and put Qt's default in its place, so
    // storeGoesQuiet has something to call when it runs during this installation.
    QLoggingCategory::installFilter(storeGoesQuiet);
    printEverywhere();
    QLoggingCategory::installFilter(filterBeforeStoreWentQuiet);
    // Five of the six lines remain, so the rule for the store did not touch the other areas.
    EXPECT_EQ(log.lines(), std::vector<Line>(everyArea.begin() + 1, everyArea.end()));

    log.clear();
    printFromStore();
    EXPECT_EQ(log.lines(), std::vector<Line>(everyArea.begin(), everyArea.begin() + 1)) << "back on";
}

TEST(Trimming, DefaultSetKeepsInnerWhitespace)
{
    // The second argument replaces the set of characters to strip, and an x between other letters
    // stays. QString() equals an empty string, so the last check asks for emptiness, not for a
    // null string.
    EXPECT_EQ(trimmingLeadingAndTrailingSpaces(QStringLiteral(" \t\na b\n c \r\n")), QStringLiteral("a b\n c"));
    EXPECT_EQ(trimmingLeadingAndTrailingSpaces(QStringLiteral("xxaxbxx"), QStringLiteral("x")), QStringLiteral("axb"));
    EXPECT_EQ(trimmingLeadingAndTrailingSpaces(QStringLiteral("   ")), QString());
}

TEST(NotificationNames, AreExact)
{
    EXPECT_EQ(googleDriveOAuthCallback, QStringLiteral("GoogleDriveOAuthCallback"));
    EXPECT_EQ(corvaneNewChatShortcut, QStringLiteral("CorvaneNewChatShortcut"));
}

// Each of these claims another file's name, so its line is taken for that file's area. They stay
// last: nothing after them keeps this file's own name.
#line 1 "/repo/src/store/ThreadStore.cpp"
// The directive above renames the file for the code that follows, which is how this print call
// counts as the store's.
void printFromStore()
{
    print("store line");
}
#line 1 "/repo/src/ai/ChatClient.cpp"
void printFromAi()
{
    print("ai line");
}
#line 1 "/repo/src/ui/chat/ChatView.cpp"
void printFromNestedUiFolder()
{
    print("ui line");
}
#line 1 "/home/me/src/corvane/src/brain/Sync.h"
void printFromBrainHeaderInACheckoutUnderSrc()
{
    print("brain line");
}
#line 1 "/repo/src/Main.cpp"
// Here src is followed by a file name and not by a folder, so the line goes to corvane.general.
void printFromFileDirectlyInSrc()
{
    print("src line");
}
#line 1 "/repo/tools/Probe.cpp"
void printFromOutsideSrc()
{
    print("outside line");
}

} // namespace
} // namespace corvane
