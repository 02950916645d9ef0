// The program's banners on screen, over the program as main() composes it with its own alert
// service: whatever a part of the program tells the user reaches a window the user sees, and no
// signal that carries words for the user is left without a receiver.
#include "ui/shell/AlertBannerPresenter.h"
#include "app/WritingCommands.h"

#include "app/AppDelegate.h"
#include "brain/BrainViewModel.h"
#include "platform/AlertService.h"
#include "platform/SyntheticKeys.h"
#include "program/Program.h"
#include "ui/main/LumenoErrorView.h"
#include "ui/shell/ProgramOverHome.h"
#include "ui/shell/WindowOpeners.h"
#include "ui/shell/WindowSlots.h"

#include "testing/ViewChecks.h"

#include <QApplication>
#include <QLabel>
#include <QMetaMethod>
#include <QMutex>
#include <QRegularExpression>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QToolButton>

#include <gtest/gtest.h>

#include <set>

// Qt's table of hooks for debuggers: a function set in it hears of every object made and destroyed.
extern "C" quintptr qtHookData[];

namespace corvane::ui {
namespace ui_shell_alert_banner_presenter_test {

using namespace Qt::StringLiterals;
using async_test::processEventsUntil;

/// Every object made on the GUI thread while it is alive, as long as the object lives.
class ObjectCensus
{
public:
    ObjectCensus()
    {
        QMutexLocker lock(&mutex());
        m_previousAdd = qtHookData[addHook];
        m_previousRemove = qtHookData[removeHook];
        s_census = this;
        qtHookData[addHook] = reinterpret_cast<quintptr>(&added);
        qtHookData[removeHook] = reinterpret_cast<quintptr>(&removed);
    }
    ~ObjectCensus()
    {
        QMutexLocker lock(&mutex());
        qtHookData[addHook] = m_previousAdd;
        qtHookData[removeHook] = m_previousRemove;
        s_census = nullptr;
    }
    ObjectCensus(const ObjectCensus&) = delete;
    ObjectCensus& operator=(const ObjectCensus&) = delete;

    /// Runs `visit` over the living objects of the GUI thread; none is destroyed meanwhile there.
    template<typename Visit> void forEach(Visit visit)
    {
        QMutexLocker lock(&mutex());
        for (QObject* object : m_objects) {
            if (object->thread() == qApp->thread()) {
                visit(object);
            }
        }
    }

private:
    // The indices of Qt's hook table (stable since Qt 5.4).
    static constexpr int addHook = 3;
    static constexpr int removeHook = 4;
    using Hook = void (*)(QObject*);

    static QMutex& mutex()
    {
        static QMutex m;
        return m;
    }
    static void added(QObject* object)
    {
        QMutexLocker lock(&mutex());
        if (!s_census) {
            return;
        }
        if (QThread::currentThread() == qApp->thread()) {
            s_census->m_objects.insert(object);
        }
        if (s_census->m_previousAdd) {
            reinterpret_cast<Hook>(s_census->m_previousAdd)(object);
        }
    }
    static void removed(QObject* object)
    {
        QMutexLocker lock(&mutex());
        if (!s_census) {
            return;
        }
        s_census->m_objects.erase(object);
        if (s_census->m_previousRemove) {
            reinterpret_cast<Hook>(s_census->m_previousRemove)(object);
        }
    }

    inline static ObjectCensus* s_census = nullptr;
    std::set<QObject*> m_objects;
    quintptr m_previousAdd = 0;
    quintptr m_previousRemove = 0;
};

/// Whether anything receives `signal` of `object` (`QObject::isSignalConnected` is for the
/// object's own class; a member pointer taken through a derived class reaches it from outside).
struct SignalReceivers : QObject
{
    static bool any(const QObject* object, const QMetaMethod& signal)
    {
        return (object->*(&SignalReceivers::isSignalConnected))(signal);
    }
};

/// The names, types and parameter names by which a signal hands words to whoever shows them to the
/// user: a failure, a banner, a question, a message.
bool carriesWordsForTheUser(const QMetaMethod& signal)
{
    static const QRegularExpression failure(
        QStringLiteral("fail|error|notice|warn"), QRegularExpression::CaseInsensitiveOption);
    if (failure.match(QString::fromLatin1(signal.name())).hasMatch()) {
        return true;
    }
    static const QSet<QByteArray> types { "corvane::Banner", "corvane::AlertQuestion", "corvane::LumenoErrorItem",
        "QList<corvane::LumenoErrorItem>", "corvane::AppError" };
    static const QSet<QByteArray> names { "message", "reason", "error", "errorMessage", "errorText", "warning",
        "notice", "failure" };
    const QList<QByteArray> parameterTypes = signal.parameterTypes();
    const QList<QByteArray> parameterNames = signal.parameterNames();
    for (qsizetype i = 0; i < parameterTypes.size(); ++i) {
        if (types.contains(parameterTypes[i])
            || (parameterTypes[i] == "QString" && i < parameterNames.size() && names.contains(parameterNames[i]))) {
            return true;
        }
    }
    return false;
}

/// "Class::signal(types)" for every signal of the program's own classes in `census` that carries
/// words for the user and that nothing receives, each once.
QStringList unreceivedWords(ObjectCensus& census, QStringList* all = nullptr)
{
    std::set<QString> unreceived;
    std::set<QString> seen;
    census.forEach([&](QObject* object) {
        for (const QMetaObject* meta = object->metaObject();
             meta && QByteArray(meta->className()).startsWith("corvane::"); meta = meta->superClass()) {
            for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
                const QMetaMethod method = meta->method(i);
                if (method.methodType() != QMetaMethod::Signal || !carriesWordsForTheUser(method)) {
                    continue;
                }
                const QString name
                    = QString::fromLatin1(meta->className()) + u"::" + QString::fromLatin1(method.methodSignature());
                seen.insert(name);
                if (!SignalReceivers::any(object, method)) {
                    unreceived.insert(name);
                }
            }
        }
    });
    if (all) {
        *all = QStringList(seen.begin(), seen.end());
    }
    return QStringList(unreceived.begin(), unreceived.end());
}

/// The words of every banner card on screen, in any window of the program.
QStringList bannersOnScreen()
{
    QStringList words;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (!top->isVisible()) {
            continue;
        }
        for (LumenoErrorItemView* card : top->findChildren<LumenoErrorItemView*>()) {
            if (card->isVisible() && card->width() > 0 && card->height() > 0) {
                words.append(card->message()->text());
            }
        }
    }
    return words;
}

class AlertBannerPresenterTest : public program_over_home::ProgramOverHomeTest
{
protected:
    /// An existing user's launch of the program over the home with its own alert service.
    void launch()
    {
        doubles.services.alerts = alerts;
        AppEnvironment::Machine machine = program_over_home::machine(home, doubles.services, server.baseUrl());
        machine.defaults->setValue(QStringLiteral("alreadyInstalled"), true);
        // The user's role was asked at an earlier launch: no sheet lies over the main window.
        machine.defaults->setValue(QStringLiteral("userRole"), QStringLiteral("Writer"));
        machine.launchWindowDelay = std::chrono::hours(1);
        if (keys) {
            machine.syntheticKeys = keys;
        }
        shell = std::make_unique<Program>(application(), AppEnvironment::compose(std::move(machine)));
        QSignalSpy launched(&shell->delegate(), &AppDelegate::didFinishLaunching);
        QSignalSpy jobs(&shell->delegate(), &AppDelegate::launchJobsFinished);
        shell->shell().start();
        ASSERT_TRUE(processEventsUntil([&] { return launched.count() > 0 && jobs.count() > 0; }));
    }

    void TearDown() override
    {
        program_over_home::waitForQuietSecrets(*doubles.secrets);
        shell.reset();
    }

    /// First, so that it counts the program's alert service too.
    std::unique_ptr<ObjectCensus> census = std::make_unique<ObjectCensus>();
    std::shared_ptr<SignalAlertService> alerts = std::make_shared<SignalAlertService>();
    std::shared_ptr<SyntheticKeys> keys;
    std::unique_ptr<Program> shell;
};

TEST_F(AlertBannerPresenterTest, EverySignalWithWordsForTheUserHasAReceiver)
{
    ASSERT_NO_FATAL_FAILURE(launch());
    shell->shell().openMainWindow(QStringLiteral("home"));
    QWidget* main = shell->shell().windows().window(WindowSlots::mainWindow);
    ASSERT_TRUE(main && QTest::qWaitForWindowExposed(main));
    QWidget* preferences = shell->shell().openers().openPreferencesWindow();
    ASSERT_TRUE(preferences && QTest::qWaitForWindowExposed(preferences));
    Q_EMIT shell->delegate().transcribeWindowRequested();
    Q_EMIT shell->delegate().commandPaletteRequested();
    ASSERT_NE(shell->shell().openOnboarding(), nullptr);
    for (const QString& route : { QStringLiteral("workflow"), QStringLiteral("chat") }) {
        shell->shell().openMainWindow(route);
        QTest::qWait(100);
    }

    QStringList all;
    const QStringList unreceived = unreceivedWords(*census, &all);
    // The census saw the signals it is about: a rule that matched none would pass on nothing.
    EXPECT_TRUE(all.contains(u"corvane::SignalAlertService::bannerRequested(corvane::Banner)"_s))
        << all.join(u'\n').toStdString();
    EXPECT_TRUE(unreceived.isEmpty()) << unreceived.join(u'\n').toStdString();
}

/// The card on screen whose words are `words`; none when no window shows it.
LumenoErrorItemView* cardSaying(const QString& words)
{
    for (QWidget* top : QApplication::topLevelWidgets()) {
        for (LumenoErrorItemView* card : top->findChildren<LumenoErrorItemView*>()) {
            if (top->isVisible() && card->isVisible() && card->message()->text() == words) {
                return card;
            }
        }
    }
    return nullptr;
}

struct FrontWindow
{
    const char* name;
    /// Opens what is in front when the banner comes; the window it is drawn in, none for the
    /// screen's corner.
    std::function<QWidget*(Program& shell)> open;
    /// Drawn in the lower half: over the preferences, whose panes keep a control at the right of
    /// their first row, and over Home, whose greeting keeps its buttons under its heading.
    bool low = false;
};

class BannerOverTheFrontWindow : public AlertBannerPresenterTest, public ::testing::WithParamInterface<FrontWindow>
{
};

// A failure told while a window of the program is in front is drawn in that window at its
// right (at the top, or at the bottom over the preferences), stays until the user closes it, and
// goes at the close. With none of ours in front it
// is drawn at the screen's corner in a window that leaves the keyboard where it was.
TEST_P(BannerOverTheFrontWindow, AFailureIsDrawnWhereTheUserIsAndStaysUntilClosed)
{
    ASSERT_NO_FATAL_FAILURE(launch());
    QWidget* front = GetParam().open(*shell);
    if (front) {
        ASSERT_TRUE(QTest::qWaitForWindowActive(front));
    }
    const QString words = u"The export failed\nThe folder “Exports” cannot be written."_s;
    alerts->showError(u"The export failed"_s, u"  The folder “Exports” cannot be written. "_s);
    LumenoErrorItemView* card = nullptr;
    ASSERT_TRUE(processEventsUntil([&] { return (card = cardSaying(words)); }))
        << bannersOnScreen().join(u" | ").toStdString();
    QWidget* shownIn = card->window();
    if (front) {
        EXPECT_EQ(shownIn, front);
    } else {
        ASSERT_EQ(shownIn, shell->shell().banners()->cornerWindow());
        EXPECT_TRUE(shownIn->testAttribute(Qt::WA_ShowWithoutActivating));
        EXPECT_TRUE(shownIn->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
        EXPECT_TRUE(shownIn->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    }
    // Drawn whole in its window, in the lower half where it belongs there and over none of its
    // controls; the corner's window at the screen's right-hand side.
    const QRect inWindow(card->mapTo(shownIn, QPoint(0, 0)), card->size());
    EXPECT_TRUE(shownIn->rect().contains(inWindow)) << GetParam().name;
    const QRect area = front ? shownIn->rect() : shownIn->screen()->availableGeometry();
    const QRect placed = front ? inWindow : shownIn->geometry();
    EXPECT_TRUE(area.contains(placed));
    if (!front) {
        EXPECT_GT(placed.center().x(), area.center().x());
    }
    if (GetParam().low) {
        EXPECT_GT(placed.top(), area.center().y());
    }
    // A failure stays until closed: it covers none of its window's controls meanwhile.
    if (front) {
        const QStringList covered = test::view_checks::controlsUnder(shownIn, inWindow, card);
        EXPECT_TRUE(covered.isEmpty()) << covered.join(u", "_s).toStdString();
    }
    EXPECT_EQ(test::view_checks::visiblePart(card), test::view_checks::inWindow(card)) << "nothing covers the card";
    ASSERT_NE(card->contactSupportButton(), nullptr) << "a failure offers to write to support";
    test::view_checks::checkedShot(shownIn,
        test::view_checks::artifactPath(
            u"banner-over-"_s + QString::fromLatin1(GetParam().name).replace(u' ', u'-') + u".png"_s));

    // The same failure told again is not stacked twice.
    alerts->showError(u"The export failed"_s, u"The folder “Exports” cannot be written."_s);
    QTest::qWait(50);
    EXPECT_EQ(bannersOnScreen().count(words), 1);

    ASSERT_TRUE(test::view_checks::click(card->closeButton()));
    EXPECT_TRUE(processEventsUntil([&] { return !cardSaying(words); })) << "the closed banner stays";
}

INSTANTIATE_TEST_SUITE_P(Windows, BannerOverTheFrontWindow,
    ::testing::Values(FrontWindow { "main window on its dashboard",
                          [](Program& shell) {
                              shell.shell().openMainWindow(u"dashboard"_s);
                              return shell.shell().windows().window(WindowSlots::mainWindow);
                          },
                          true },
        FrontWindow { "main window on the chat",
            [](Program& shell) {
                shell.shell().openMainWindow(u"chat"_s);
                return shell.shell().windows().window(WindowSlots::mainWindow);
            } },
        FrontWindow { "main window on its preferences",
            [](Program& shell) { return shell.shell().openers().openPreferencesWindow(); }, true },
        FrontWindow { "transcription window",
            [](Program& shell) {
                Q_EMIT shell.delegate().transcribeWindowRequested();
                return shell.shell().windows().window(u"audioCaptureWindow"_s);
            } },
        FrontWindow { "no window of the program",
            [](Program&) -> QWidget* {
                for (QWidget* window : QApplication::topLevelWidgets()) {
                    window->close();
                }
                processEventsUntil([] { return !QApplication::activeWindow(); });
                return nullptr;
            } }),
    [](const auto& info) {
        QString name = QString::fromLatin1(info.param.name);
        name.replace(u' ', QString());
        return name.toStdString();
    });

// The main window's banners are its brains' list: the failure is among them, so every route of
// the window shows it and a closed card leaves that list.
TEST_F(AlertBannerPresenterTest, TheMainWindowsBannerJoinsItsOwnList)
{
    ASSERT_NO_FATAL_FAILURE(launch());
    shell->shell().openMainWindow(u"home"_s);
    QWidget* main = shell->shell().windows().window(WindowSlots::mainWindow);
    ASSERT_TRUE(main && QTest::qWaitForWindowActive(main));
    alerts->showWarning(u"Brain data did not move"_s, u"Try again when indexing ends."_s);
    const QString words = u"Brain data did not move\nTry again when indexing ends."_s;
    ASSERT_TRUE(processEventsUntil([&] { return cardSaying(words); }));
    ASSERT_NE(shell->delegate().brains(), nullptr);
    const QList<LumenoErrorItem> listed = shell->delegate().brains()->errorListView.get();
    ASSERT_EQ(listed.size(), 1);
    EXPECT_EQ(listed[0].message, words);
    EXPECT_EQ(listed[0].type, LumenoErrorType::warning);
    EXPECT_FALSE(listed[0].autoDismissAfter.has_value()) << "a warning waits to be read";
    EXPECT_EQ(cardSaying(words)->contactSupportButton(), nullptr) << "only failures offer support";

    shell->shell().openMainWindow(u"chat"_s);
    ASSERT_TRUE(processEventsUntil([&] {
        return cardSaying(words)
            && cardSaying(words)->window() == shell->shell().windows().window(WindowSlots::mainWindow);
    })) << "the chat's stack shows the window's banner too";
    ASSERT_TRUE(test::view_checks::click(cardSaying(words)->closeButton()));
    EXPECT_TRUE(processEventsUntil([&] { return shell->delegate().brains()->errorListView.get().isEmpty(); }));
}

class SelectionOnAClosedDesktopTest : public AlertBannerPresenterTest
{
protected:
    SelectionOnAClosedDesktopTest() { keys = std::make_shared<UnavailableSyntheticKeys>(); }
};

// A writing command run over another application's selection on a desktop that does not let the
// program copy: the user, who is in that application, reads why nothing happened at the screen's
// corner, and the keyboard stays where it was.
TEST_F(SelectionOnAClosedDesktopTest, TheSelectionThatCannotBeReadIsSaidAtTheScreensCorner)
{
    ASSERT_NO_FATAL_FAILURE(launch());
    for (QWidget* window : QApplication::topLevelWidgets()) {
        window->close();
    }
    ASSERT_TRUE(processEventsUntil([] { return !QApplication::activeWindow(); }));
    shell->delegate().writing().runWritingAction(u"Summarize"_s, std::nullopt);
    const QString words
        = u"Can't read the selection\nThis desktop does not let Corvane copy from other applications."_s;
    LumenoErrorItemView* card = nullptr;
    ASSERT_TRUE(processEventsUntil([&] { return (card = cardSaying(words)); }))
        << bannersOnScreen().join(u" | ").toStdString();
    EXPECT_EQ(card->window(), shell->shell().banners()->cornerWindow());
    EXPECT_NE(QApplication::activeWindow(), card->window()) << "the banner took the keyboard";
    test::view_checks::checkedShot(card->window(), test::view_checks::artifactPath(u"banner-selection.png"_s));
}

} // namespace ui_shell_alert_banner_presenter_test
} // namespace corvane::ui
