#pragma once

#include "testing/ViewChecks.h"
#include "ui/kit/WebPageSheet.h"
#include "ui/theme/ThemeStyle.h"

#include <QApplication>
#include <QDir>
#include <QTest>
#include <QUrl>
#include <QWidget>

namespace corvane::ui::classic_test {

/// Records the addresses a view asks the desktop to open.
struct OpenedUrls
{
    QList<QUrl> urls;
    UrlOpener opener()
    {
        QList<QUrl>* list = &urls;
        return [list](const QUrl& url) {
            list->append(url);
            return true;
        };
    }
};

/// Shows `view` in the light and the dark look and keeps both pictures as test artifacts
/// ("artifacts/<name>-light.png", "-dark.png"); the two must differ.
inline void shootLightAndDark(QWidget& view, const QString& name)
{
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/artifacts");
    QDir().mkpath(folder);
    QImage shots[2];
    for (bool dark : { false, true }) {
        applyCorvaneTheme(*application, dark);
        view.setAutoFillBackground(true);
        view.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&view));
        view.update();
        QCoreApplication::processEvents();
        shots[dark ? 1 : 0] = corvane::test::view_checks::checkedShot(&view,
            folder + QStringLiteral("/") + name + (dark ? QStringLiteral("-dark.png") : QStringLiteral("-light.png")));
    }
    EXPECT_NE(shots[0], shots[1]) << "the dark look differs from the light one";
    EXPECT_LT(
        corvane::test::view_checks::meanLightness(shots[1]) + 60, corvane::test::view_checks::meanLightness(shots[0]))
        << "the dark look reads plainly darker";
    applyCorvaneTheme(*application, false);
}

} // namespace corvane::ui::classic_test
