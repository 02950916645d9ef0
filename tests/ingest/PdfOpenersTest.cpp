#include "ingest/PdfReader.h"
#include "platform/desktop/Thumbnail.h"
#include "testing/LongPdf.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <thread>
#include <vector>

namespace corvane::pdf_openers_test {

std::atomic<int> profilesMade { 0 };

} // namespace corvane::pdf_openers_test

// Poppler makes the colour profile every document of the process shares by calling this the first
// time any page's drawing state is set up. This definition comes first in the lookup order: it
// counts the calls and holds the first one, so that threads which set up a first page at once are
// all inside it together unless something has them wait for it.
extern "C" void* cmsCreate_sRGBProfile()
{
    using Make = void* (*)();
    static const auto made = reinterpret_cast<Make>(dlsym(RTLD_NEXT, "cmsCreate_sRGBProfile"));
    if (++corvane::pdf_openers_test::profilesMade == 1) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    return made();
}

namespace corvane::pdf_openers_test {

// The parsers read the text of some documents while the pictures' worker draws others, all at once
// and in a fresh process, as the first moments of a folder's run do. A profile made twice is one
// stored over the other while each thread still holds it: freed twice.
TEST(PdfOpeners, DocumentsReadAndDrawnAtOnceHavePopplerMakeItsSharedProfileOnce)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    QTemporaryDir dir;
    constexpr int documents = 8;
    QStringList paths;
    for (int i = 0; i < documents; ++i) {
        paths.append(dir.filePath(QStringLiteral("letter%1.pdf").arg(i)));
        QFile file(paths.last());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(test::longPdf(2));
    }
    EXPECT_EXIT(
        {
            std::atomic<int> ready { 0 };
            std::atomic<int> texts { 0 };
            std::atomic<int> pictures { 0 };
            std::vector<std::thread> threads;
            for (int i = 0; i < documents; ++i) {
                threads.emplace_back([&, i] {
                    ImageFileThumbnails drawer { QString() };
                    ++ready;
                    while (ready.load() < documents) { }
                    if (i % 2 == 0) {
                        texts += readPdf(paths[i], PdfReadOptions {}).parsed() ? 1 : 0;
                    } else {
                        pictures += drawer.thumbnail(paths[i], QSize(64, 64)).isNull() ? 0 : 1;
                    }
                });
            }
            for (std::thread& thread : threads) {
                thread.join();
            }
            std::fprintf(stderr, "profiles made: %d, texts read: %d, pictures drawn: %d\n", profilesMade.load(),
                texts.load(), pictures.load());
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "profiles made: 1, texts read: 4, pictures drawn: 4");
}

} // namespace corvane::pdf_openers_test
