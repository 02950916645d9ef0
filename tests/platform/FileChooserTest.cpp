/*
 * Runs the scripted file chooser's asynchronous calls to completion and checks its answers and its
 * log of requests. Choices are queued first and used up in order, by file and folder requests
 * alike.
 */
#include "platform/FileChooser.h"

#include <QCoro/QCoroTask>

#include <gtest/gtest.h>

namespace corvane {
namespace {

template<typename T> T runTask(QCoro::Task<T> task)
{
    // Blocks the test while the Qt event loop keeps running, until the task has its result.
    return QCoro::waitFor(std::move(task));
}

TEST(FileChooserTest, ScriptedChoicesAnswerInOrderAndCancelWhenExhausted)
{
    ScriptedFileChooser chooser;
    chooser.setNextChoice({ QStringLiteral("/data/a.txt"), QStringLiteral("/data/b.pdf") });
    chooser.setNextChoice({ QStringLiteral("/data/notes") });

    EXPECT_EQ(runTask(chooser.chooseFiles(QStringLiteral("Add files"), { QStringLiteral("Text (*.txt)") })),
        (QStringList { QStringLiteral("/data/a.txt"), QStringLiteral("/data/b.pdf") }));
    EXPECT_EQ(runTask(chooser.chooseFolder(QStringLiteral("Add a folder"))), QStringLiteral("/data/notes"));
    // Nothing scripted is the user pressing Cancel.
    EXPECT_EQ(runTask(chooser.chooseFolder()), QString());

    // The cancelled request is logged too, hence three. The ASSERT also protects the indexing
    // below.
    ASSERT_EQ(chooser.requests().size(), 3);
    EXPECT_EQ(chooser.requests()[0].kind, FileChoiceKind::Files);
    EXPECT_EQ(chooser.requests()[0].nameFilters, QStringList { QStringLiteral("Text (*.txt)") });
    EXPECT_EQ(chooser.requests()[1].kind, FileChoiceKind::Folder);
    EXPECT_FALSE(chooser.requests()[1].allowsMultiple);
}

} // namespace
} // namespace corvane
