// The program holds the web engine's graphics context back until the first page (see main()); these
// suites start the same way, so every page and diagram they draw goes through that road.
#include "ui/kit/WebEngineGraphics.h"
#include "ui/kit/WebSheetPage.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QOpenGLContext>

namespace corvane::ui::web_engine_graphics_test {

// Before main(), as the program does before its application object.
const bool heldBack = (deferWebEngineGraphics(), true);

TEST(WebEngineGraphics, TheContextSetBeforeTheApplicationIsTheOneEveryPageShares)
{
    ASSERT_TRUE(heldBack);
    QOpenGLContext* shared = QOpenGLContext::globalShareContext();
    ASSERT_NE(shared, nullptr) << "the engine's own start found a shared context and made none";
    EXPECT_TRUE(QCoreApplication::testAttribute(Qt::AA_ShareOpenGLContexts));

    // A second call after the application exists changes nothing.
    deferWebEngineGraphics();
    prepareWebEngine();
    prepareWebEngine();
    EXPECT_EQ(QOpenGLContext::globalShareContext(), shared);
}

} // namespace corvane::ui::web_engine_graphics_test
