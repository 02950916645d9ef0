#include "SaveCutScenario.h"
#include "index/vector/VectorStore.h"
#include "platform/TerminationSignals.h"
#include "rag/HashingEmbedder.h"
#include "testing/AsyncTestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

#include <sys/resource.h>
#include <sys/stat.h>

namespace corvane::brain_files_on_disk_test {

using async_test::awaitResult;
using namespace test::save_cut;

/// A brain saved once in `folder`, as a first indexing run leaves it.
void saveFirstRun(const QString& folder)
{
    std::shared_ptr<VectorStore> store = VectorStore::open(folder, options());
    ASSERT_TRUE(awaitResult(store->addDocumentsBatch(batchOf(firstRun), std::make_shared<test::HashingEmbedder>())));
    ASSERT_TRUE(store->saveLocal().ok());
}

// Under a limit on the size of the files it may write (`ulimit -f`), a save that needs a larger
// file fails with words the user can read, and the program goes on; the signal such a write
// raises once ended it without any.
TEST(BrainFilesOnDisk, AFileSizeLimitFailsTheSaveInWordsRatherThanEndingTheProgram)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    QTemporaryDir dir;
    const QString folder = dir.path() + QStringLiteral("/brain");
    ASSERT_NO_FATAL_FAILURE(saveFirstRun(folder));
    qint64 largest = 0;
    for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files)) {
        largest = std::max(largest, file.size());
    }
    EXPECT_EXIT(
        {
            letOversizedWritesFail();
            rlimit limit {};
            getrlimit(RLIMIT_FSIZE, &limit);
            limit.rlim_cur = rlim_t(largest + 16 * 1024);
            setrlimit(RLIMIT_FSIZE, &limit);
            std::shared_ptr<VectorStore> store = VectorStore::open(folder, options());
            const bool added = bool(
                awaitResult(store->addDocumentsBatch(batchOf(largeRun), std::make_shared<test::HashingEmbedder>())));
            const Result<void> saved = store->saveLocal();
            std::fprintf(stderr, "%s\n", added && !saved ? qPrintable(saved.error().message()) : "no failure");
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0),
        "A file of the brain reached the largest size this system allows it: [0-9]+ files were not added");
}

/// The permission bits of `path`, or -1 when it is not there.
int modeOf(const QString& path)
{
    struct stat status
    {
    };
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? int(status.st_mode & 07777) : -1;
}

TEST(BrainFilesOnDisk, TheBrainsFolderAndFilesAreTheUsersAlone)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + QStringLiteral("/brain");
    {
        // The full-text service makes its database as the brain is first asked, before any save
        // and with the process's usual modes; the brain opened over it keeps both to the user.
        ASSERT_TRUE(QDir().mkpath(folder));
        QFile made(folder + QStringLiteral("/docs.sqlite"));
        ASSERT_TRUE(made.open(QIODevice::WriteOnly));
        made.close();
        ASSERT_TRUE(QFile::setPermissions(folder,
            QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadOther
                | QFileDevice::ExeOther));
        ASSERT_TRUE(made.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther));
        std::shared_ptr<VectorStore> opened = VectorStore::open(folder, options());
        EXPECT_EQ(modeOf(folder), 0700);
        EXPECT_EQ(modeOf(made.fileName()), 0600) << "before the first save";
    }
    ASSERT_NO_FATAL_FAILURE(saveFirstRun(folder));
    // A later save replaces files; the new ones are held alike.
    std::shared_ptr<VectorStore> store = VectorStore::open(folder, options());
    ASSERT_TRUE(awaitResult(store->addDocumentsBatch(batchOf(nextRun), std::make_shared<test::HashingEmbedder>())));
    ASSERT_TRUE(store->saveLocal().ok());
    EXPECT_EQ(modeOf(folder), 0700);
    const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden);
    ASSERT_GE(files.size(), 4) << "the index, the chunks, the stamp and the full-text database";
    for (const QFileInfo& file : files) {
        EXPECT_EQ(modeOf(file.filePath()), 0600) << file.fileName().toStdString();
    }
}

} // namespace corvane::brain_files_on_disk_test
