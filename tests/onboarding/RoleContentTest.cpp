/*
 * Checks how role content is decoded from JSON, looked up by role and turned into questions and
 * brain names. The loader reads either the shipped resource or a small file that a test writes
 * into a temporary directory. A lookup has no error result: it falls back to the "other" entry or
 * to the default content, so the tests tell these apart by question counts and context text.
 */
#include "onboarding/RoleContent.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

using namespace corvane;
using namespace corvane::onboarding;

namespace {

// A complete entry with a chosen number of questions, the count by which a test recognises it:
// entry(2) holds "Q0" and "Q1", entry(0) an empty list.
QByteArray entry(int questions)
{
    QByteArray list;
    for (int at = 0; at < questions; ++at) {
        list += (at ? ", " : "") + QByteArray("\"Q") + QByteArray::number(at) + '"';
    }
    return R"({"brainNames": ["A"], "brainFiles": ["f.pdf"], "brainWebSources": [], "preloadedQuestions": [)" + list
        + R"(], "simulatedContext": "ctx"})";
}

// The open is checked with EXPECT because a gtest ASSERT cannot be used in a function that returns
// a value. The file is closed, and so fully written, when the local QFile goes out of scope on
// return.
QString writeResource(const QTemporaryDir& dir, const QByteArray& json)
{
    const QString path = dir.filePath(QStringLiteral("content.json"));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(json);
    return path;
}

TEST(RoleContentTest, TheShippedResourceHasEveryRole)
{
    const OnboardingRoleContentLoader loader;
    // The size comes first, because an empty loader would still answer each role with the default
    // content.
    ASSERT_EQ(loader.size(), onboardingRoleIds().size());
    for (const QString& role : onboardingRoleIds()) {
        SCOPED_TRACE(role.toStdString());
        const OnboardingRoleContent content = loader.content(role);
        EXPECT_FALSE(content.brainNames.isEmpty());
        EXPECT_GE(content.preloadedQuestions.size(), 4);
        EXPECT_FALSE(content.simulatedContext.isEmpty());
    }
}

TEST(RoleContentTest, LookupFallsBackToOtherForCustomRolesAndToTheDefaultForMissingIds)
{
    QTemporaryDir dir;
    // The two entries differ in their counts, 7 and 0, so a result shows which one was used.
    // "Executive" finds the first without regard to case, and "Chief of tea" is no known id and
    // goes to "other".
    const QByteArray json = "{\"executive\": " + entry(7) + ", \"other\": " + entry(0) + "}";
    const OnboardingRoleContentLoader loader(writeResource(dir, json));
    ASSERT_EQ(loader.size(), 2);
    struct Case
    {
        const char* role;
        qsizetype questions;
    };
    const OnboardingRoleContent fallback = OnboardingRoleContent::defaultContent();
    for (const Case& c : { Case { "executive", 7 }, Case { "Executive", 7 }, Case { "Chief of tea", 0 },
             Case { "researcher", fallback.preloadedQuestions.size() } }) {
        SCOPED_TRACE(c.role);
        EXPECT_EQ(loader.content(QString::fromUtf8(c.role)).preloadedQuestions.size(), c.questions);
    }
    EXPECT_EQ(loader.content(u"researcher"_qs).simulatedContext, fallback.simulatedContext)
        << "a known id the file lacks is the default, not \"other\"";
}

TEST(RoleContentTest, OneEntryLackingAMemberFailsTheWholeFile)
{
    QTemporaryDir dir;
    // The entry for writer has one member and lacks the rest. The complete executive entry is lost
    // with it, so looking that role up gives the default too.
    const QByteArray json = "{\"executive\": " + entry(2) + R"(, "writer": {"brainNames": []}})";
    EXPECT_FALSE(decodeRoleContent(json));
    const OnboardingRoleContentLoader loader(writeResource(dir, json));
    EXPECT_EQ(loader.size(), 0);
    EXPECT_EQ(loader.content(u"executive"_qs).brainNames, OnboardingRoleContent::defaultContent().brainNames);
    EXPECT_EQ(OnboardingRoleContentLoader(dir.filePath(u"missing.json"_qs)).size(), 0);
}

TEST(RoleContentTest, DisplayQuestionsShowAtMostFourAndBrainNamesFallBack)
{
    // A fixed seed makes the picks repeat from run to run. The checks cover the number of
    // questions and where they come from, not their order.
    QRandomGenerator random(7);
    OnboardingRoleContent content;
    for (const auto& [count, shown] : { std::pair { 7, 4 }, std::pair { 4, 4 }, std::pair { 0, 0 } }) {
        SCOPED_TRACE(count);
        content.preloadedQuestions.clear();
        for (int at = 0; at < count; ++at) {
            content.preloadedQuestions << QString::number(at);
        }
        const QStringList questions = content.displayQuestions(random);
        EXPECT_EQ(questions.size(), shown);
        for (const QString& question : questions) {
            EXPECT_TRUE(content.preloadedQuestions.contains(question));
        }
    }
    // The content holds no brain names at this point, so the fixed name is returned.
    EXPECT_EQ(content.randomBrainName(random), u"My Brain"_qs);
    EXPECT_EQ(OnboardingRoleContent::brainName(u"LEGAL"_qs), u"My Legal Files"_qs);
    EXPECT_EQ(OnboardingRoleContent::brainName(u"Product Manager"_qs), u"My Documents"_qs) << "ids only, not titles";
}

} // namespace
