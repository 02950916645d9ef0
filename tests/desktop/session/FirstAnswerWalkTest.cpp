// A new user's road to a first grounded answer, walked through the real windows: the program
// started as a user starts it, on a fresh home, driven only by synthetic clicks and keys on the
// X server, its controls found as a screen reader finds them. Every step saves the screen to the
// test's output folder and fails when the user would be left without a way on.

#include "AccessibleControls.h"
#include "DesktopSession.h"

#include "testing/ScriptedServer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace corvane::desktop {
namespace {

/// The note that holds the answer, and the one short sentence the answer must come from.
const QString heronNote = QStringLiteral("garden.md");
const QString heronFact = QStringLiteral("Bartholomew");

/// A folder of the user's own notes: Markdown and plain text, one fact each.
void writeNotes(const QString& folder)
{
    const struct
    {
        const char* name;
        const char* text;
    } notes[] = {
        { "garden.md",
            "# Garden log\n\nThe tomatoes went in on the south bed this spring.\n"
            "The heron that visits the pond is called Bartholomew.\nWe water the beans every second morning.\n" },
        { "shopping.txt", "Shopping list for the week: oat milk, lentils, two lemons and a loaf of rye bread.\n" },
        { "trip.md", "# Trip notes\n\nThe train to Porto leaves at 07:40 from platform 3.\nPack the blue raincoat.\n" },
    };
    QDir().mkpath(folder);
    for (const auto& note : notes) {
        QFile file(folder + u'/' + QString::fromLatin1(note.name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(note.text);
    }
}

/// The user's own OpenAI-compatible server: one model, and chat answers that quote the fact. While
/// `failures` is above zero, each chat request takes one and is refused as a busy server refuses.
void serveModels(test::ScriptedServer& server, std::shared_ptr<std::atomic<int>> failures)
{
    server.respond("GET", QStringLiteral("/v1/models"), [](const test::RecordedRequest&) {
        return test::ScriptedResponse::json(R"({"object":"list","data":[{"id":"local-model","object":"model"}]})");
    });
    server.respond("POST", QStringLiteral("/v1/chat/completions"), [failures](const test::RecordedRequest& request) {
        if (failures->fetch_sub(1) > 0) {
            return test::ScriptedResponse::json(R"({"error":{"message":"The model is busy, try again shortly"}})", 503);
        }
        failures->store(0);
        const nlohmann::json body = nlohmann::json::parse(request.body.toStdString(), nullptr, false);
        if (!(body.is_object() && body.value("stream", false))) {
            // The helpers before the answer (query analysis, search terms, titles) get a plain word:
            // the note's sentence can reach a request only from the note itself.
            return test::ScriptedResponse::chatCompletion("heron");
        }
        // The answer names the heron as the request did: a new user's names leave the machine replaced,
        // so the name shown can only have come back through the program's restoring of them.
        static const QRegularExpression called(QStringLiteral(R"(the pond is called ([^."\\]+)\.)"));
        const QRegularExpressionMatch asked = called.match(QString::fromUtf8(request.body));
        const QByteArray name = asked.hasMatch() ? asked.captured(1).toUtf8() : QByteArray("nobody");
        std::vector<QByteArray> chunks;
        for (const QByteArray& piece :
            { QByteArray("The heron that visits "), QByteArray("the pond is called "), QByteArray(name + '.') }) {
            const nlohmann::json delta = { { "id", "x" }, { "object", "chat.completion.chunk" },
                { "choices", { { { "index", 0 }, { "delta", { { "content", piece } } } } } } };
            chunks.push_back("data: " + QByteArray::fromStdString(delta.dump()) + "\n\n");
        }
        chunks.push_back("data: [DONE]\n\n");
        return test::ScriptedResponse::eventStream(std::move(chunks), std::chrono::milliseconds(40));
    });
}

/// The network of a computer that is offline, as the program meets it through the proxy its
/// environment names: every request reaches this proxy on 127.0.0.1, which writes down its first
/// line ("CONNECT host:443 HTTP/1.1" for an https address, "GET http://host/path HTTP/1.1" for an
/// http one) and closes the connection unanswered. Its log is what the road asked of the network.
class OfflineProxy
{
public:
    OfflineProxy()
    {
        m_socket = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0;
        if (::bind(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
            || ::listen(m_socket, 64) != 0) {
            return;
        }
        socklen_t length = sizeof address;
        ::getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] { serve(); });
    }

    ~OfflineProxy()
    {
        m_stopping = true;
        ::shutdown(m_socket, SHUT_RDWR);
        ::close(m_socket);
        if (m_thread.joinable()) {
            m_thread.join();
        }
    }

    quint16 port() const { return m_port; }

    /// The first line of every request so far, in the order they came.
    QStringList requests() const
    {
        std::lock_guard lock(m_mutex);
        return m_requests;
    }

private:
    void serve()
    {
        while (!m_stopping) {
            const int client = ::accept(m_socket, nullptr, nullptr);
            if (client < 0) {
                return;
            }
            // The request line, read up to its end or a few kilobytes.
            QByteArray line;
            char buffer[1024];
            pollfd ready { client, POLLIN, 0 };
            while (!line.contains('\n') && line.size() < 8192) {
                if (::poll(&ready, 1, 2000) <= 0) {
                    break;
                }
                const ssize_t got = ::read(client, buffer, sizeof buffer);
                if (got <= 0) {
                    break;
                }
                line.append(buffer, got);
            }
            ::close(client);
            std::lock_guard lock(m_mutex);
            m_requests.append(QString::fromLatin1(line.left(line.indexOf('\n'))).trimmed());
        }
    }

    int m_socket = -1;
    quint16 m_port = 0;
    std::atomic<bool> m_stopping { false };
    std::thread m_thread;
    mutable std::mutex m_mutex;
    QStringList m_requests;
};

const QString button = QStringLiteral("push button");

/// The smallest rectangle holding every pixel that differs between two pictures of the screen.
QRect changedArea(const QImage& before, const QImage& after)
{
    QRect changed;
    if (before.size() != after.size()) {
        return after.rect();
    }
    for (int y = 0; y < before.height(); y += 2) {
        for (int x = 0; x < before.width(); x += 2) {
            if (before.pixel(x, y) != after.pixel(x, y)) {
                changed |= QRect(x, y, 2, 2);
            }
        }
    }
    return changed;
}

/// The share of the pixels in `area` that two pictures of the screen have alike.
double sameIn(const QImage& one, const QImage& other, const QRect& area)
{
    const QRect inside = area.intersected(one.rect()).intersected(other.rect());
    int same = 0;
    int all = 0;
    for (int y = inside.top(); y <= inside.bottom(); y += 2) {
        for (int x = inside.left(); x <= inside.right(); x += 2) {
            ++all;
            same += one.pixel(x, y) == other.pixel(x, y) ? 1 : 0;
        }
    }
    return all == 0 ? 0 : double(same) / all;
}

/// The share of the pixels in `area` that have the area's most common colour: 1 for a window whose
/// content never reached the screen (its frame's background showing through).
double mostCommonColourShare(const QImage& screen, const QRect& area)
{
    const QRect inside = area.intersected(screen.rect());
    std::map<QRgb, int> counts;
    int all = 0;
    for (int y = inside.top(); y <= inside.bottom(); y += 3) {
        for (int x = inside.left(); x <= inside.right(); x += 3) {
            ++counts[screen.pixel(x, y)];
            ++all;
        }
    }
    int most = 0;
    for (const auto& [colour, count] : counts) {
        most = std::max(most, count);
    }
    return all == 0 ? 1 : double(most) / all;
}

class FirstAnswerWalk : public ::testing::Test
{
protected:
    void SetUp() override
    {
        shots = QString::fromLocal8Bit(qgetenv("CORVANE_WALK_OUTPUT"));
        ASSERT_FALSE(shots.isEmpty()) << "the suite names the walk's output folder";
        QDir(shots).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(shots));
        withStatusArea = qgetenv("CORVANE_WALK_STATUS_AREA") == "1";
        serveModels(server, chatFailures);
    }

    void TearDown() override
    {
        if (program.state() == QProcess::Running) {
            program.terminate();
            if (!program.waitForFinished(10000)) {
                program.kill();
                program.waitForFinished(5000);
            }
        }
    }

    enum class Network
    {
        asTheMachineHasIt,
        /// Every address off this computer goes unanswered: the proxy the environment names is
        /// `offline`, which logs each request and answers none, so the walk sees no network on any
        /// machine.
        refused,
    };

    void launch(Network network = Network::asTheMachineHasIt)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        if (network == Network::refused) {
            ASSERT_NE(offline.port(), 0) << "the offline proxy could not listen";
            const QString proxy = QStringLiteral("http://127.0.0.1:%1").arg(offline.port());
            for (const char* name : { "http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "all_proxy" }) {
                environment.insert(QString::fromLatin1(name), proxy);
            }
            environment.insert(QStringLiteral("no_proxy"), QStringLiteral("127.0.0.1,localhost"));
        }
        // The program as a user's session starts it: on the X server, readable by a screen reader,
        // and not as a test (the test's own switches stay with the test process).
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
        environment.remove(QStringLiteral("CORVANE_TESTING"));
        environment.remove(QStringLiteral("QT_LOGGING_CONF"));
        program.setProcessEnvironment(environment);
        program.setProcessChannelMode(QProcess::ForwardedChannels);
        program.start(QStringLiteral(CORVANE_PROGRAM), {});
        ASSERT_TRUE(program.waitForStarted(10000));
    }

    /// The program's controls once `matches` finds one showing; the last window it is in wins (a
    /// dialog over the window behind it).
    std::optional<Control> waitFor(
        const std::function<bool(const Control&)>& matches, const std::string& what, int milliseconds = 30000)
    {
        std::optional<Control> found = showing(matches, milliseconds);
        if (!found && program.state() != QProcess::Running) {
            ADD_FAILURE() << "the program ended (exit code " << program.exitCode() << ") before showing " << what;
        } else if (!found) {
            // The screen the user was left with, beside the steps' shots.
            x11::grabScreen().save(shots + QStringLiteral("/stuck-%1.png").arg(shotNumber, 2, 10, QChar(u'0')));
            ADD_FAILURE() << "the user is stuck: no " << what << " on screen\n"
                          << describeControls(showingControls(program.processId())).toStdString();
        }
        return found;
    }

    std::optional<Control> waitFor(const QString& role, const QString& name, int milliseconds = 30000)
    {
        return waitFor([&](const Control& c) { return c.role == role && c.name == name; },
            QString(role + QStringLiteral(" \"") + name + u'"').toStdString(), milliseconds);
    }

    /// A control that shows up on some desktops or runs only (a prompt, a tour), or none.
    std::optional<Control> showing(const std::function<bool(const Control&)>& matches, int milliseconds)
    {
        std::optional<Control> found;
        std::vector<Control> last;
        waitUntil(
            [&] {
                if (program.state() != QProcess::Running) {
                    return true;
                }
                last = showingControls(program.processId());
                for (auto it = last.rbegin(); it != last.rend(); ++it) {
                    if (matches(*it) && !it->frame.isEmpty()) {
                        found = *it;
                        return true;
                    }
                }
                QThread::msleep(150);
                return false;
            },
            milliseconds);
        return found;
    }

    std::optional<Control> showing(const QString& role, const QString& name, int milliseconds)
    {
        return showing([&](const Control& c) { return c.role == role && c.name == name; }, milliseconds);
    }

    /// The running version's release notes come once, over the first main window: Continue closes
    /// them.
    void closeReleaseNotes()
    {
        const std::optional<Control> notes = waitFor(
            [](const Control& c) {
                return c.role == QStringLiteral("dialog") && c.name.startsWith(u"What's New in Corvane");
            },
            "the running version's release notes");
        ASSERT_TRUE(notes);
        shot(QStringLiteral("release-notes"), notes);
        windowsInside(QStringLiteral("release-notes"));
        ASSERT_TRUE(press(button, QStringLiteral("Continue")));
        ASSERT_TRUE(gone(QStringLiteral("dialog"), notes->name)) << "the release notes stay";
    }

    bool gone(const QString& role, const QString& name, int milliseconds = 15000)
    {
        std::vector<Control> last;
        const bool away = waitUntil(
            [&] {
                last = showingControls(program.processId());
                for (const Control& c : last) {
                    if (c.role == role && c.name == name) {
                        QThread::msleep(150);
                        return false;
                    }
                }
                return true;
            },
            milliseconds);
        if (!away) {
            // What stayed, on the screen and on the bus, for the failure the caller reports.
            x11::grabScreen().save(shots + QStringLiteral("/stayed-%1.png").arg(shotNumber, 2, 10, QChar(u'0')));
            std::fprintf(stderr, "still showing:\n%s\n", describeControls(last).toUtf8().constData());
        }
        return away;
    }

    /// Clicks the named control; false (with the failure said) when it never showed.
    bool press(const QString& role, const QString& name, int milliseconds = 30000)
    {
        const std::optional<Control> control = waitFor(role, name, milliseconds);
        if (!control) {
            return false;
        }
        x11::click(control->frame.center());
        settle();
        return true;
    }

    /// As `press`, for the control of that name in the window `window` only.
    bool pressIn(const QString& window, const QString& role, const QString& name)
    {
        const std::optional<Control> control
            = waitFor([&](const Control& c) { return c.window == window && c.role == role && c.name == name; },
                QString(role + QStringLiteral(" \"") + name + QStringLiteral("\" in ") + window).toStdString());
        if (!control) {
            return false;
        }
        x11::click(control->frame.center());
        settle();
        return true;
    }

    /// Clicks into a text field, then types as a user does.
    void typeInto(const Control& field, const QString& text)
    {
        x11::click(field.frame.center());
        settle();
        x11::type(text);
        settle();
    }

    static void settle()
    {
        waitUntil([] { return false; }, 400);
    }

    /// Saves the screen as the step's shot and checks that `control` is drawn where the screen
    /// reader says it is: its frame on screen holds more than one colour. Pages fade in, so the
    /// screen is read again for a few seconds until the control shows.
    void shot(const QString& step, const std::optional<Control>& control)
    {
        ASSERT_TRUE(control.has_value()) << step.toStdString();
        auto drawn = [&control](const QImage& screen) {
            const QRect frame = control->frame.intersected(screen.rect());
            std::set<QRgb> colours;
            for (int y = frame.top(); y <= frame.bottom() && colours.size() < 2; y += 2) {
                for (int x = frame.left(); x <= frame.right() && colours.size() < 2; x += 2) {
                    colours.insert(screen.pixel(x, y));
                }
            }
            return colours.size() >= 2;
        };
        QImage screen = x11::grabScreen();
        ASSERT_FALSE(screen.isNull());
        waitUntil(
            [&] {
                screen = x11::grabScreen();
                return !screen.isNull() && drawn(screen);
            },
            5000);
        ASSERT_FALSE(screen.isNull());
        const QString name = QStringLiteral("%1-%2.png").arg(++shotNumber, 2, 10, QChar(u'0')).arg(step);
        EXPECT_TRUE(screen.save(shots + u'/' + name));
        const QRect frame = control->frame.intersected(screen.rect());
        ASSERT_FALSE(frame.isEmpty()) << step.toStdString() << ": " << control->name.toStdString() << " is off screen";
        EXPECT_TRUE(drawn(screen)) << step.toStdString() << ": " << control->name.toStdString() << " is not drawn in "
                                   << name.toStdString();
    }

    /// The highest text field of the window named `window` (its first, in reading order), taken
    /// from the one reading that showed it: a busy program can answer a second reading without it.
    std::optional<Control> field(const QString& window, const QString& role = QStringLiteral("text"))
    {
        std::optional<Control> highest;
        std::vector<Control> last;
        waitUntil(
            [&] {
                if (program.state() != QProcess::Running) {
                    return true;
                }
                last = showingControls(program.processId());
                for (const Control& c : last) {
                    if (c.window == window && c.role == role && !c.frame.isEmpty()
                        && (!highest || c.frame.top() < highest->frame.top())) {
                        highest = c;
                    }
                }
                if (!highest) {
                    QThread::msleep(150);
                }
                return highest.has_value();
            },
            30000);
        if (!highest && program.state() != QProcess::Running) {
            ADD_FAILURE() << "the program ended (exit code " << program.exitCode() << ") before showing a "
                          << role.toStdString() << " field in " << window.toStdString();
        } else if (!highest) {
            ADD_FAILURE() << "the user is stuck: no " << role.toStdString() << " field in " << window.toStdString()
                          << " on screen\n"
                          << describeControls(last).toStdString();
        }
        return highest;
    }

    void onboardingPage(const struct OnboardingPage& page);
    void walkOnboarding(const QString& starterFolder);

    /// Every one of the named buttons of the page on screen whole, not cut by the screen's edge:
    /// a footer below a short screen leaves the user no way on.
    void footerOnScreen(const QString& step, std::initializer_list<const char*> names)
    {
        const QRect screen = x11::grabScreen().rect();
        for (const char* name : names) {
            const std::optional<Control> found = waitFor(button, QString::fromUtf8(name), 15000);
            ASSERT_TRUE(found) << step.toStdString();
            EXPECT_TRUE(screen.contains(found->frame))
                << step.toStdString() << ": \"" << name << "\" at " << found->frame.x() << ',' << found->frame.y()
                << ' ' << found->frame.width() << 'x' << found->frame.height() << " is not whole on the "
                << screen.width() << 'x' << screen.height() << " screen";
        }
    }

    /// Past the role: the quote of someone in that role shows only when its host sends one, so a
    /// walk meets it or goes straight on to the demo; either way the demo's questions come.
    void pastAnyQuote()
    {
        const std::optional<Control> next = waitFor(
            [](const Control& c) {
                return (c.role == button && c.name.endsWith(u'?'))
                    || (c.role == QStringLiteral("label") && c.name.startsWith(u"People like you use Corvane"));
            },
            "the demo or a quote", 60000);
        ASSERT_TRUE(next);
        if (next->role == QStringLiteral("label")) {
            shot(QStringLiteral("people-like-you"), next);
            ASSERT_NO_FATAL_FAILURE(footerOnScreen(QStringLiteral("people-like-you"), { "Next" }));
            ASSERT_TRUE(press(button, QStringLiteral("Next")));
        }
    }

    /// Opens the program's status menu (in the status area when the desktop has one, else the
    /// main window's menu button) and picks its entry `downs` entries down.
    void openMenuEntry(int downs)
    {
        if (withStatusArea) {
            QRect icon;
            ASSERT_TRUE(waitUntil([&] { return !(icon = x11::statusIcon(program.processId())).isEmpty(); }))
                << "the desktop's status area shows no Corvane icon";
            x11::click(icon.center());
        } else {
            ASSERT_TRUE(press(button, QStringLiteral("Corvane menu"), 10000));
        }
        settle();
        for (int i = 0; i < downs; ++i) {
            x11::chord({ "Down" });
        }
        x11::chord({ "Return" });
        settle();
    }

    /// Every window of the program lies whole, title bar and borders too, in the part of the screen
    /// the desktop gives windows: a sheet past its edge hides its footer, one under the status
    /// area's panel its title.
    void windowsInside(const QString& step)
    {
        const QRect area = x11::workArea();
        const std::vector<x11::ManagedWindow> windows = x11::windowsOf(program.processId());
        EXPECT_FALSE(windows.empty()) << step.toStdString() << ": the window manager holds no window of the program";
        for (const x11::ManagedWindow& window : windows) {
            EXPECT_TRUE(area.contains(window.frame))
                << step.toStdString() << ": \"" << window.title.toStdString() << "\" at " << window.frame.x() << ','
                << window.frame.y() << ' ' << window.frame.width() << 'x' << window.frame.height()
                << " is not inside the desktop's " << area.x() << ',' << area.y() << ' ' << area.width() << 'x'
                << area.height();
        }
    }

    /// Whether the window the window manager made active is the program's window `control` is in (by
    /// its title; any of the program's windows when none has that title).
    bool activeWindowHolds(const Control& control) const
    {
        const qint64 active = x11::activeWindow();
        const std::vector<x11::ManagedWindow> windows = x11::windowsOf(program.processId());
        const bool titled = std::any_of(
            windows.begin(), windows.end(), [&](const x11::ManagedWindow& w) { return w.title == control.window; });
        return std::any_of(windows.begin(), windows.end(),
            [&](const x11::ManagedWindow& w) { return w.id == active && (!titled || w.title == control.window); });
    }

    /// The innermost panel around the words `said` matches, in a reading of the screen; empty when
    /// the words are not there or stand in no panel.
    static QRect panelAround(const std::vector<Control>& now, const std::function<bool(const Control&)>& said)
    {
        const auto words = std::find_if(now.begin(), now.end(), said);
        QRect panel;
        for (auto it = now.begin(); it != words; ++it) {
            if (it->window == words->window && it->role == QStringLiteral("filler") && it->frame.contains(words->frame)
                && it->frame != words->frame) {
                panel = it->frame;
            }
        }
        return panel;
    }

    /// The banner whose words `said` matches lies over none of its window's controls: its panel
    /// leaves every control outside it whole and clear.
    void bannerCoversNoControl(const QString& step, const std::function<bool(const Control&)>& said)
    {
        const std::vector<Control> now = showingControls(program.processId());
        const QRect panel = panelAround(now, said);
        ASSERT_FALSE(panel.isEmpty()) << step.toStdString() << ": no banner on screen";
        const QString window = std::find_if(now.begin(), now.end(), said)->window;
        static const QSet<QString> controls { button, QStringLiteral("text"), QStringLiteral("check box"),
            QStringLiteral("combo box"), QStringLiteral("toggle button"), QStringLiteral("page tab") };
        for (const Control& c : now) {
            if (c.window == window && controls.contains(c.role) && c.frame.intersects(panel)
                && !panel.contains(c.frame)) {
                ADD_FAILURE() << step.toStdString() << ": the banner at " << panel.x() << ',' << panel.y() << ' '
                              << panel.width() << 'x' << panel.height() << " lies over " << c.role.toStdString()
                              << " \"" << c.name.toStdString() << "\" at " << c.frame.x() << ',' << c.frame.y();
            }
        }
    }

    /// The window of that title lies whole on the screen: none of it, and so none of its buttons,
    /// under the screen's edge.
    void windowOnScreen(const QString& title)
    {
        const std::optional<Control> window = waitFor(
            // The window itself is listed first among its controls, under its own title.
            [&](const Control& c) { return c.window == title && c.name == title && !c.frame.isEmpty(); },
            QString(QStringLiteral("the window \"") + title + u'"').toStdString());
        ASSERT_TRUE(window);
        const QRect screen = x11::grabScreen().rect();
        EXPECT_TRUE(screen.contains(window->frame))
            << title.toStdString() << " at " << window->frame.x() << ',' << window->frame.y() << ' '
            << window->frame.width() << 'x' << window->frame.height() << " is not whole on the " << screen.width()
            << 'x' << screen.height() << " screen";
    }

    /// Escape on the window in front closes it: `shown` was on screen, inside the desktop, and is
    /// gone after the key.
    void escapeCloses(const QString& step, const std::function<bool(const Control&)>& shown)
    {
        const std::optional<Control> open = waitFor(shown, step.toStdString());
        ASSERT_TRUE(open);
        shot(step, open);
        windowsInside(step);
        // A key goes to the window the window manager has made active: Escape is pressed once the
        // window `shown` is in has come to the front, as a user presses it on what they see.
        EXPECT_TRUE(waitUntil([&] { return activeWindowHolds(*open); }, 10000))
            << step.toStdString() << ": the window manager never made its window the active one";
        x11::chord({ "Escape" });
        const bool closed = waitUntil(
            [&] {
                const std::vector<Control> now = showingControls(program.processId());
                if (std::none_of(now.begin(), now.end(), shown)) {
                    return true;
                }
                QThread::msleep(150);
                return false;
            },
            10000);
        EXPECT_TRUE(closed) << step.toStdString() << " stays open after Escape";
    }

    /// The smallest control of the reading `now` holding every one of `parts`: the panel they
    /// stand in together.
    static QRect panelHolding(const std::vector<Control>& now, const std::vector<QRect>& parts)
    {
        QRect panel;
        for (const Control& c : now) {
            const bool holds
                = std::all_of(parts.begin(), parts.end(), [&](const QRect& part) { return c.frame.contains(part); });
            const qint64 area = qint64(c.frame.width()) * c.frame.height();
            if (holds && (panel.isEmpty() || area < qint64(panel.width()) * panel.height())) {
                panel = c.frame;
            }
        }
        return panel;
    }

    /// The open model picker as a screen reader reads it, from one reading: the window "Models" (a
    /// frame on the bus),
    /// what it holds, and of that its list's items.
    struct Picker
    {
        Control window;
        std::vector<Control> inside;
        std::vector<Control> rows;
    };

    std::optional<Picker> openPicker(int milliseconds = 10000)
    {
        std::optional<Picker> picker;
        waitUntil(
            [&] {
                const std::vector<Control> now = showingControls(program.processId());
                const auto at = std::find_if(now.begin(), now.end(), [](const Control& c) {
                    return c.role == QStringLiteral("frame") && c.name == QStringLiteral("Models")
                        && !c.frame.isEmpty();
                });
                if (at != now.end()) {
                    Picker read { *at, {}, {} };
                    for (auto it = std::next(at); it != now.end() && it->depth > at->depth; ++it) {
                        read.inside.push_back(*it);
                        if (it->role == QStringLiteral("list item")) {
                            read.rows.push_back(*it);
                        }
                    }
                    if (!read.rows.empty()) {
                        picker = read;
                        return true;
                    }
                }
                QThread::msleep(150);
                return false;
            },
            milliseconds);
        return picker;
    }

    /// The picker lies under its button, leading edges aligned, whole inside the desktop, and ends
    /// with its rows and its margins: a blank part below them would hide the page's words (the
    /// suggestion cards') for nothing.
    void pickerPlaced(const QString& step, const Picker& picker, const Control& opener)
    {
        const QRect frame = picker.window.frame;
        const auto where = [](const QRect& r) {
            return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
        };
        EXPECT_GT(frame.top(), opener.frame.bottom()) << step.toStdString() << ": the picker at " << where(frame)
                                                      << " is not under its button at " << where(opener.frame);
        EXPECT_LE(frame.top() - opener.frame.bottom(), 8) << step.toStdString() << ": the picker left its button";
        EXPECT_LE(std::abs(frame.left() - opener.frame.left()), 1) << step.toStdString() << ": " << where(frame);
        const QRect area = x11::workArea();
        EXPECT_TRUE(area.contains(frame)) << step.toStdString() << ": the picker at " << where(frame)
                                          << " is not inside the desktop's " << where(area);
        // The lowest of its rows and words, cut where the panel ends (a long list scrolls).
        int lowest = frame.top();
        for (const Control& c : picker.inside) {
            if (c.role == QStringLiteral("list item") || c.role == QStringLiteral("label")) {
                lowest = std::max(lowest, std::min(c.frame.bottom(), frame.bottom()));
            }
        }
        EXPECT_LE(frame.bottom() - lowest, 12)
            << step.toStdString() << ": " << frame.bottom() - lowest << " px of blank panel under the last row";
    }

    /// The empty chat's model picker, opened from its button on the real screen and read through
    /// the accessibility bus: under the button, inside the desktop, as tall as its rows over the
    /// suggestion cards; a group opens on a click and the panel still fits; Escape closes it and
    /// leaves the chat's model as it was.
    void modelPickerStep(const QString& step, const Control& opener)
    {
        x11::click(opener.frame.center());
        std::optional<Picker> picker = openPicker();
        ASSERT_TRUE(picker) << step.toStdString() << ": no picker is read under the model button\n"
                            << describeControls(showingControls(program.processId())).toStdString();
        shot(step, picker->window);
        ASSERT_NO_FATAL_FAILURE(pickerPlaced(step, *picker, opener));
        // The button names the chat's model and its service, "model (service)": the service's
        // group opens on a click and lists the model.
        static const QRegularExpression named(QStringLiteral("^(.+) \\((.+)\\)$"));
        const QRegularExpressionMatch chatModel = named.match(opener.name);
        ASSERT_TRUE(chatModel.hasMatch())
            << step.toStdString() << ": the button reads \"" << opener.name.toStdString() << '"';
        const QString model = chatModel.captured(1);
        const QString group = chatModel.captured(2);
        const auto groupRow = std::find_if(picker->rows.begin(), picker->rows.end(),
            [&](const Control& row) { return row.name == group && row.expandable; });
        ASSERT_NE(groupRow, picker->rows.end())
            << step.toStdString() << ": no group \"" << group.toStdString() << "\" in the picker\n"
            << describeControls(picker->inside).toStdString();
        if (!groupRow->expanded) {
            x11::click(groupRow->frame.center());
        }
        const bool listed = waitUntil(
            [&] {
                picker = openPicker(2000);
                return picker && std::any_of(picker->rows.begin(), picker->rows.end(), [&](const Control& row) {
                    return row.name == group && row.expanded;
                }) && std::any_of(picker->rows.begin(), picker->rows.end(), [&](const Control& row) {
                    return row.name == model && !row.expandable;
                });
            },
            10000);
        ASSERT_TRUE(listed) << step.toStdString() << ": the group \"" << group.toStdString() << "\" does not list \""
                            << model.toStdString() << "\" once opened\n"
                            << (picker ? describeControls(picker->inside).toStdString() : std::string());
        shot(step + QStringLiteral("-group-open"), picker->window);
        ASSERT_NO_FATAL_FAILURE(pickerPlaced(step + QStringLiteral("-group-open"), *picker, opener));
        x11::chord({ "Escape" });
        EXPECT_TRUE(gone(QStringLiteral("frame"), QStringLiteral("Models"), 10000))
            << step.toStdString() << ": the picker stays open after Escape";
        EXPECT_TRUE(waitFor(button, opener.name, 5000)) << step.toStdString() << ": Escape changed the chat's model";
    }

    /// The user leaves the program alone after an answer: the satisfaction survey comes once they
    /// have been idle a while, inside the desktop, its card clear of the composer, and Escape puts
    /// it away, leaving the answer as it was.
    void surveyStep(const QString& step, const std::function<bool(const Control&)>& answer,
        const std::function<bool(const Control&)>& composer)
    {
        const QString question = QStringLiteral("How satisfied are you with Corvane in general?");
        // Reading the screen is no input: the program sees a user who stays away.
        const std::optional<Control> asked
            = waitFor([&](const Control& c) { return c.role == QStringLiteral("label") && c.name == question; },
                "the satisfaction survey after a quiet spell", 120000);
        ASSERT_TRUE(asked);
        const std::vector<Control> now = showingControls(program.processId());
        const auto close = std::find_if(now.begin(), now.end(), [&](const Control& c) {
            return c.window == asked->window && c.role == button && c.name == QStringLiteral("Close")
                && std::abs(c.frame.center().x() - asked->frame.center().x()) < 300
                && c.frame.bottom() < asked->frame.top();
        });
        ASSERT_NE(close, now.end()) << step.toStdString() << ": the survey shows no Close\n"
                                    << describeControls(now).toStdString();
        const QRect card = panelHolding(now, { asked->frame, close->frame });
        ASSERT_FALSE(card.isEmpty());
        const auto where = [](const QRect& r) {
            return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
        };
        EXPECT_TRUE(x11::workArea().contains(card)) << step.toStdString() << ": the survey's card at " << where(card)
                                                    << " is not inside the desktop's " << where(x11::workArea());
        // Read where it is with the survey up: the thread may have moved under it. The card is
        // centred on the window, over the thread's middle, so a short thread's answer lies under
        // it until Escape; the composer, at the window's foot, stays clear.
        const auto typed = std::find_if(now.begin(), now.end(), composer);
        ASSERT_NE(typed, now.end()) << step.toStdString() << ": the composer is not on screen under the survey";
        EXPECT_FALSE(card.intersects(typed->frame)) << step.toStdString() << ": the survey's card at " << where(card)
                                                    << " lies over the composer at " << where(typed->frame);
        const auto read = std::find_if(now.begin(), now.end(), answer);
        ASSERT_NE(read, now.end()) << step.toStdString() << ": the answer is not on screen under the survey";
        std::fprintf(stderr, "%s: the survey's card at %s, the answer at %s\n", qPrintable(step), where(card).c_str(),
            where(read->frame).c_str());
        ASSERT_NO_FATAL_FAILURE(escapeCloses(
            step, [&](const Control& c) { return c.role == QStringLiteral("label") && c.name == question; }));
        // Once it is put away the answer is in sight where it was, with nothing over it.
        const std::optional<Control> after = waitFor(answer, "the answer after the survey", 5000);
        ASSERT_TRUE(after);
        EXPECT_EQ(after->frame, read->frame) << step.toStdString() << ": the answer moved under the survey";
        shot(step + QStringLiteral("-put-away"), after);
    }

    /// The streamed chat requests the user's server has had: each one an answer asked for.
    std::size_t answersStreamed() const
    {
        const std::vector<test::RecordedRequest> asked
            = server.requestsTo("POST", QStringLiteral("/v1/chat/completions"));
        return std::size_t(std::count_if(asked.begin(), asked.end(), [](const test::RecordedRequest& r) {
            const nlohmann::json body = nlohmann::json::parse(r.body.toStdString(), nullptr, false);
            return body.is_object() && body.value("stream", false);
        }));
    }

    /// An answer of the user's server on screen.
    std::optional<Control> waitForAnswer(const std::string& what)
    {
        return waitFor(
            [](const Control& c) {
                return c.name.startsWith(QStringLiteral("The heron that visits"))
                    || c.text.startsWith(QStringLiteral("The heron that visits"));
            },
            what, 90000);
    }

    /// From the AI providers' list on screen: the user's own server saved as Custom AI with its one
    /// model ticked, and the offer to use it for every feature taken.
    void setUpCustomAI()
    {
        const std::optional<Control> settings = waitFor(button, QStringLiteral("Custom AI settings"));
        ASSERT_TRUE(settings);
        shot(QStringLiteral("providers"), settings);
        x11::click(settings->frame.center());
        settle();
        const QString sheet = QStringLiteral("Custom AI");
        const std::optional<Control> address = field(sheet);
        ASSERT_TRUE(address);
        typeInto(*address, server.url(QStringLiteral("/v1")).toString());
        const std::optional<Control> key = field(sheet, QStringLiteral("password text"));
        ASSERT_TRUE(key);
        typeInto(*key, QStringLiteral("local-key"));
        const std::optional<Control> model = waitFor(QStringLiteral("check box"), QStringLiteral("local-model"));
        shot(QStringLiteral("provider-models"), model);
        ASSERT_TRUE(model);
        if (!model->checked) {
            x11::click(model->frame.center());
        }
        ASSERT_TRUE(waitFor(
            [](const Control& c) { return c.name == QStringLiteral("local-model") && c.checked; }, "the model chosen"));
        ASSERT_TRUE(press(button, QStringLiteral("Save")));
        // The first provider offers to answer for every feature whose provider cannot.
        const std::optional<Control> offer = waitFor(button, QStringLiteral("Yes"));
        shot(QStringLiteral("provider-offer"), offer);
        ASSERT_TRUE(press(button, QStringLiteral("Yes")));
        ASSERT_TRUE(gone(QStringLiteral("password text"), QString())) << "the provider sheet stays open";
        EXPECT_FALSE(server.requestsTo("GET", QStringLiteral("/v1/models")).empty());
    }

    test::ScriptedServer server;
    OfflineProxy offline;
    /// How many chat requests the user's server refuses next.
    std::shared_ptr<std::atomic<int>> chatFailures = std::make_shared<std::atomic<int>>(0);
    QProcess program;
    QTemporaryDir files;
    QString shots;
    bool withStatusArea = false;
    int shotNumber = 0;
};

/// One onboarding page as the user meets it: known by its heading (the words it starts with), an
/// answer to pick when it asks one, and the button that leads on.
struct OnboardingPage
{
    const char* step;
    const char* heading;
    const char* answerRole;
    const char* answer;
    const char* next;
};

void FirstAnswerWalk::onboardingPage(const OnboardingPage& page)
{
    const QString heading = QString::fromUtf8(page.heading);
    const std::optional<Control> shown
        = waitFor([&](const Control& c) { return c.role == QStringLiteral("label") && c.name.startsWith(heading); },
            QString(QStringLiteral("the page \"") + heading + u'"').toStdString(), 60000);
    ASSERT_TRUE(shown);
    if (page.answer) {
        ASSERT_TRUE(press(QString::fromUtf8(page.answerRole), QString::fromUtf8(page.answer)));
    }
    shot(QString::fromUtf8(page.step), shown);
    ASSERT_TRUE(press(button, QString::fromUtf8(page.next)));
}

void FirstAnswerWalk::walkOnboarding(const QString& starterFolder)
{
    const OnboardingPage opening[] = {
        { "welcome", "Your files.", nullptr, nullptr, "Continue" },
        { "sensitivity", "How sensitive is your work?", "push button", "Professional", "Continue" },
        { "storage", "Where should your Brain live?", "push button", "Keep on this computer", "Continue" },
        { "meet-the-brain", "Meet your ", nullptr, nullptr, "Continue" },
        { "role", "What best describes your role?", "check box", "Writer", "Next" },
    };
    for (const OnboardingPage& page : opening) {
        ASSERT_NO_FATAL_FAILURE(onboardingPage(page));
    }
    ASSERT_NO_FATAL_FAILURE(pastAnyQuote());

    // The demo's first question finds no provider; the failed answer offers the set-up, and the
    // user's own server answers from then on. The suggested questions change from one launch to
    // the next: any one of those offered.
    const auto question = [](const Control& c) {
        return c.role == button && c.name.endsWith(u'?');
    };
    const std::optional<Control> demoQuestion = waitFor(question, "a suggested demo question");
    shot(QStringLiteral("demo"), demoQuestion);
    ASSERT_TRUE(demoQuestion);
    x11::click(demoQuestion->frame.center());
    settle();
    // The on-device model the demo asks is not on this computer: the question offers its download
    // or a provider, never a load; the user goes on with the demo's own set-up.
    // The question offers a provider: its list opens over the onboarding, and once the user's server
    // is saved and taken the onboarding is still in front, with no main window come over it.
    if (showing(QStringLiteral("label"), QStringLiteral("Chat Model Not Downloaded"), 15000)) {
        shot(QStringLiteral("demo-model-not-here"), waitFor(button, QStringLiteral("Choose AI Provider")));
        ASSERT_FALSE(showing(button, QStringLiteral("Load Model"), 500));
        ASSERT_TRUE(press(button, QStringLiteral("Choose AI Provider")));
        ASSERT_NO_FATAL_FAILURE(setUpCustomAI());
        const std::optional<Control> done = waitFor(
            [](const Control& c) {
                return c.window == QStringLiteral("AI Providers") && c.role == button && c.name == u"Done";
            },
            "the providers sheet over the onboarding");
        shot(QStringLiteral("demo-provider-chosen"), done);
        EXPECT_FALSE(showing(button, QStringLiteral("Create Brain"), 1000))
            << "the main window came up over the onboarding";
    } else {
        shot(QStringLiteral("demo-failed"), waitFor(button, QStringLiteral("Set Up AI Provider")));
        ASSERT_TRUE(press(button, QStringLiteral("Set Up AI Provider")));
        ASSERT_NO_FATAL_FAILURE(setUpCustomAI());
    }
    ASSERT_TRUE(press(button, QStringLiteral("Done")));
    ASSERT_TRUE(gone(QStringLiteral("dialog"), QStringLiteral("AI Providers"))) << "the providers sheet stays open";
    const std::optional<Control> again = waitFor(question, "a suggested demo question, after the set-up");
    ASSERT_TRUE(again);
    x11::click(again->frame.center());
    shot(QStringLiteral("demo-answered"), waitForAnswer("the demo's answer from the user's server"));
    ASSERT_TRUE(press(button, QStringLiteral("Next")));

    // The create-brain page: the brain comes later, from the brain window.
    ASSERT_NO_FATAL_FAILURE(onboardingPage({ "create-brain", "Build your ", nullptr, nullptr, "Skip for now" }));

    // Try with a file: the onboarding's own chooser, a folder typed as its path.
    const std::optional<Control> dropZone = waitFor(QStringLiteral("label"), QStringLiteral("Drop a folder to try it"));
    ASSERT_TRUE(dropZone);
    shot(QStringLiteral("try-with-file"), dropZone);
    x11::click(dropZone->frame.center());
    settle();
    // The drop zone asks "files..." or "folder...": the second, by keyboard.
    x11::chord({ "Down" });
    x11::chord({ "Down" });
    x11::chord({ "Return" });
    const std::optional<Control> directory = waitFor(
        [](const Control& c) { return c.role == QStringLiteral("text") && c.name == QStringLiteral("Directory:"); },
        "the folder chooser's path field");
    ASSERT_TRUE(directory);
    shot(QStringLiteral("folder-chooser"), directory);
    x11::type(starterFolder + u'\n');
    // The onboarding announces its run on its own page: it asks nothing about notifications.
    EXPECT_FALSE(showing(QStringLiteral("label"), QStringLiteral("Enable Notifications"), 3000))
        << "asked to announce a run the page itself announces";
    shot(QStringLiteral("file-indexed"),
        waitFor([](const Control& c) { return c.name == QStringLiteral("Ready to chat"); }, "an indexed file"));
    // The user's server is on this computer: the file's question is answered before the privacy
    // choice, sending nothing off the machine.
    const std::size_t answeredBefore = answersStreamed();
    const std::optional<Control> fileQuestion = waitFor(question, "a suggested question about the file");
    ASSERT_TRUE(fileQuestion);
    x11::click(fileQuestion->frame.center());
    ASSERT_TRUE(waitUntil([&] { return answersStreamed() > answeredBefore; }, 60000))
        << "the file's question reached no server";
    shot(QStringLiteral("file-answered"), waitForAnswer("the file's answer from the user's server"));
    ASSERT_TRUE(press(button, QStringLiteral("Next")));

    // The privacy page, back and forth: Private goes on to the on-device model's pages (or, where
    // no engine is installed, straight on in hybrid); Back returns to the choice, and Hybrid is
    // chosen outright. Neither moves the model the user set up.
    const QString privacyHeading = QStringLiteral("Choose how private Corvane should feel.");
    const std::optional<Control> privacyPage
        = waitFor([&](const Control& c) { return c.role == QStringLiteral("label") && c.name == privacyHeading; },
            "the privacy page", 60000);
    ASSERT_TRUE(privacyPage);
    ASSERT_TRUE(press(button, QStringLiteral("Private")));
    shot(QStringLiteral("privacy-private"), privacyPage);
    const std::optional<Control> goOn = waitFor(
        [](const Control& c) {
            return c.role == button && (c.name == u"Continue" || c.name == u"Continue with Hybrid");
        },
        "the privacy page's way on");
    ASSERT_TRUE(goOn);
    x11::click(goOn->frame.center());
    settle();
    ASSERT_TRUE(gone(QStringLiteral("label"), privacyHeading, 30000)) << "Private led nowhere";
    shot(QStringLiteral("after-private"), waitFor(button, QStringLiteral("Back")));
    for (int step = 0; step < 4 && !showing(QStringLiteral("label"), privacyHeading, 3000); ++step) {
        ASSERT_TRUE(press(button, QStringLiteral("Back")));
    }
    ASSERT_NO_FATAL_FAILURE(
        onboardingPage({ "privacy", "Choose how private Corvane should feel.", "push button", "Hybrid", "Continue" }));

    // Ask the new brain, with Return right after the question as a user does.
    const std::optional<Control> askField = field(QStringLiteral("Welcome to Corvane"));
    ASSERT_TRUE(askField);
    const std::size_t askedBefore = answersStreamed();
    typeInto(*askField, QStringLiteral("What is in my first file?\n"));
    ASSERT_TRUE(waitUntil([&] { return answersStreamed() > askedBefore; }, 60000))
        << "the first Return in the ask page sent nothing";
    shot(QStringLiteral("ask-brain-answered"), waitForAnswer("the brain's answer from the user's server"));
    // Under the answer, the sources are the files of the passages its request carried: the first
    // file, not the two the folder lists first.
    const std::optional<Control> sources = waitFor(QStringLiteral("label"), QStringLiteral("Sources"));
    ASSERT_TRUE(sources);
    QStringList chips;
    for (const Control& c : showingControls(program.processId())) {
        if (c.role == QStringLiteral("label") && c.frame.left() > sources->frame.right()
            && std::abs(c.frame.center().y() - sources->frame.center().y()) < 8 && !c.name.isEmpty()) {
            chips << c.name;
        }
    }
    shot(QStringLiteral("ask-brain-sources"), sources);
    QByteArray asked;
    for (const test::RecordedRequest& r : server.requestsTo("POST", QStringLiteral("/v1/chat/completions"))) {
        if (r.body.contains("What is in my first file?") && r.body.contains("\"stream\":true")) {
            asked = r.body;
        }
    }
    EXPECT_TRUE(chips.contains(QStringLiteral("first.txt"))) << chips.join(u", ").toStdString();
    EXPECT_FALSE(chips.contains(QStringLiteral("a-badger.md"))) << chips.join(u", ").toStdString();
    EXPECT_TRUE(asked.contains("A first file to try the onboarding with.")) << "the question carried no passage";
    ASSERT_TRUE(press(button, QStringLiteral("Finish setup")));

    const OnboardingPage closing[] = {
        { "accessibility", "Unlock ", nullptr, nullptr, "Next" },
        { "smart-context", "Smart Context", nullptr, nullptr, "Next" },
        // The user's own server answered every question: the closing page knows of nothing
        // missing, and lets the user in.
        { "ready", "Corvane ready to serve", nullptr, nullptr, "Proceed" },
    };
    for (const OnboardingPage& page : closing) {
        ASSERT_NO_FATAL_FAILURE(onboardingPage(page));
    }
    if (showing(QStringLiteral("label"), QStringLiteral("Test Drive Corvane"), 15000)) {
        ASSERT_TRUE(press(button, QStringLiteral("Skip")));
    }
}

TEST_F(FirstAnswerWalk, FromFirstLaunchToAnAnswerFromTheUsersOwnNote)
{
    const QString starter = files.path() + QStringLiteral("/starter");
    const QString notes = files.path() + QStringLiteral("/My notes");
    writeNotes(notes);
    QDir().mkpath(starter);
    QFile first(starter + QStringLiteral("/first.txt"));
    ASSERT_TRUE(first.open(QIODevice::WriteOnly));
    first.write("A first file to try the onboarding with.\n");
    first.close();
    // Two more the folder lists before it, which the question about the first file never reads.
    for (const char* other : { "a-badger.md", "b-bittern.txt" }) {
        QFile note(starter + u'/' + QString::fromLatin1(other));
        ASSERT_TRUE(note.open(QIODevice::WriteOnly));
        note.write("The badger sett lies under the old oak by the quarry.\n");
    }

    launch();
    ASSERT_NO_FATAL_FAILURE(walkOnboarding(starter));

    // The main window, and the way to Preferences: the status menu, in the status area when the
    // desktop has one, else the same menu in the main window.
    const std::optional<Control> create = waitFor(button, QStringLiteral("Create Brain"));
    shot(QStringLiteral("main-window"), create);
    ASSERT_NO_FATAL_FAILURE(closeReleaseNotes());
    if (withStatusArea) {
        // The status item is in the status area, and the main window does not repeat its menu.
        Control icon { QStringLiteral("status icon"), QStringLiteral("Corvane") };
        ASSERT_TRUE(waitUntil([&] { return !(icon.frame = x11::statusIcon(program.processId())).isEmpty(); }))
            << "the desktop's status area shows no Corvane icon";
        EXPECT_FALSE(showing(button, QStringLiteral("Corvane menu"), 2000));
        shot(QStringLiteral("status-icon"), icon);
        x11::click(icon.frame.center());
    } else {
        const std::optional<Control> menuButton = waitFor(button, QStringLiteral("Corvane menu"), 5000);
        ASSERT_TRUE(menuButton);
        shot(QStringLiteral("program-menu"), menuButton);
        x11::click(menuButton->frame.center());
    }
    settle();
    // Preferences is the menu's sixth entry; the menu follows the keyboard like any menu.
    for (int i = 0; i < 6; ++i) {
        x11::chord({ "Down" });
    }
    x11::chord({ "Return" });
    shot(QStringLiteral("preferences"), waitFor(button, QStringLiteral("AI Providers")));
    ASSERT_TRUE(press(button, QStringLiteral("AI Providers")));
    shot(QStringLiteral("providers-set-up"), waitFor(button, QStringLiteral("Custom AI settings")));

    // A brain of the user's notes, made in the brain window, its files chosen by typing their path.
    ASSERT_TRUE(press(button, QStringLiteral("Create Brain")));
    const QString creation = QStringLiteral("Create New Brain");
    const std::optional<Control> brainName = field(creation);
    ASSERT_TRUE(brainName);
    typeInto(*brainName, QStringLiteral("Home notes"));
    shot(QStringLiteral("new-brain"), brainName);
    const std::optional<Control> createIt = waitFor(
        [&](const Control& c) {
            return c.window == creation && c.role == button && c.name == QStringLiteral("Create Brain");
        },
        "the sheet's Create Brain button");
    ASSERT_TRUE(createIt);
    x11::click(createIt->frame.center());
    settle();
    ASSERT_TRUE(gone(QStringLiteral("dialog"), creation));
    const std::optional<Control> brainRow = waitFor(
        [](const Control& c) { return c.role == QStringLiteral("filler") && c.name == QStringLiteral("Home notes"); },
        "the new brain's row in the sidebar");
    ASSERT_TRUE(brainRow);
    x11::click(brainRow->frame.center());
    settle();
    const QString adding = QStringLiteral("Add to Knowledge Base");
    const std::optional<Control> filesRow = waitFor(
        [&](const Control& c) {
            return c.window == adding && c.role == button && c.name.startsWith(QStringLiteral("Files"));
        },
        "the Files and Folders source");
    ASSERT_TRUE(filesRow);
    shot(QStringLiteral("add-to-brain"), filesRow);
    x11::click(filesRow->frame.center());
    settle();
    const std::optional<Control> fileName = waitFor(
        [](const Control& c) { return c.role == QStringLiteral("text") && c.name == QStringLiteral("File name:"); },
        "the file chooser's name field");
    ASSERT_TRUE(fileName);
    shot(QStringLiteral("file-chooser"), fileName);
    // The chooser takes files or folders: the folder's path, typed, chooses the whole folder.
    x11::type(notes + u'\n');
    ASSERT_TRUE(gone(QStringLiteral("text"), QStringLiteral("File name:"))) << "the chooser stays open";
    // The first files added outside the onboarding ask whether their run's end may be announced.
    if (showing(QStringLiteral("label"), QStringLiteral("Enable Notifications"), 10000)) {
        ASSERT_TRUE(press(button, QStringLiteral("Not Now")));
    }
    // The first stored brain's chat is shown its guided tour once the sheet and the chooser are
    // out of the way; the user reads it through to its end.
    const QRegularExpression stepCount(QStringLiteral("^(\\d+) of (\\d+)$"));
    const std::optional<Control> firstStep = waitFor(
        [&](const Control& c) {
            return c.role == QStringLiteral("label") && c.name.startsWith(QStringLiteral("1 of "))
                && stepCount.match(c.name).hasMatch();
        },
        "the brain tour's first step");
    ASSERT_TRUE(firstStep);
    shot(QStringLiteral("brain-tour"), firstStep);
    const int steps = stepCount.match(firstStep->name).captured(2).toInt();
    ASSERT_GE(steps, 2);
    for (int step = 1; step < steps; ++step) {
        SCOPED_TRACE(step);
        ASSERT_TRUE(waitFor(QStringLiteral("label"), QStringLiteral("%1 of %2").arg(step).arg(steps)));
        ASSERT_TRUE(press(button, QStringLiteral("Next")));
    }
    ASSERT_TRUE(waitFor(QStringLiteral("label"), QStringLiteral("%1 of %2").arg(steps).arg(steps)));
    ASSERT_TRUE(press(button, QStringLiteral("Got it")));
    ASSERT_TRUE(gone(button, QStringLiteral("Got it"))) << "the tour stays after its last step";
    // Its last step, on the sidebar, put the knowledge panel away; the user opens it again.
    ASSERT_TRUE(press(button, QStringLiteral("Knowledge Base")));
    const std::optional<Control> counted
        = waitFor([](const Control& c) { return c.name == QStringLiteral("Documents"); }, "the brain's document count");
    ASSERT_TRUE(counted);
    const auto three = [&](const Control& c) {
        return c.role == QStringLiteral("label") && c.name == QStringLiteral("3")
            && c.frame.center().x() == counted->frame.center().x();
    };
    const auto busy = [](const Control& c) {
        return c.name == QStringLiteral("Brain is currently updating, please wait for it to complete.");
    };
    // A pick made while another brain's run holds the indexing lock is refused, and the window
    // says so: the example brain reads its pages after the onboarding, slowly on a loaded machine.
    // The banner may have gone while the notifications prompt or the tour stood over the window;
    // the panel then says the brain has no files. Either way the user picks the folder again from
    // the brain's panel once the banner is gone.
    const auto empty = [](const Control& c) {
        return c.role == QStringLiteral("label") && c.name == QStringLiteral("No files or folders indexed");
    };
    const auto pickAgain = [&](const std::optional<Control>& seen) {
        return seen ? busy(*seen) : showing(empty, 1000).has_value();
    };
    std::optional<Control> outcome = showing([&](const Control& c) { return three(c) || busy(c); }, 60000);
    for (int again = 0; again < 10 && pickAgain(outcome); ++again) {
        if (outcome) {
            shot(QStringLiteral("brain-busy"), outcome);
            ASSERT_TRUE(gone(outcome->role, outcome->name, 30000)) << "the banner stays";
        }
        // The first brain's guided tour may be up over the window meanwhile, and on a slow machine
        // the try-it window that follows the onboarding too.
        for (int over = 0; over < 2 && showing(button, QStringLiteral("Skip"), 2000); ++over) {
            ASSERT_TRUE(press(button, QStringLiteral("Skip")));
            settle();
        }
        const std::optional<Control> source = waitFor(
            [](const Control& c) {
                return c.role == QStringLiteral("label") && c.name == QStringLiteral("Files & Folders");
            },
            "the brain panel's Files & Folders source");
        ASSERT_TRUE(source);
        x11::click(source->frame.center());
        settle();
        ASSERT_TRUE(waitFor(
            [](const Control& c) { return c.role == QStringLiteral("text") && c.name == QStringLiteral("File name:"); },
            "the file chooser's name field"));
        x11::type(notes + u'\n');
        ASSERT_TRUE(gone(QStringLiteral("text"), QStringLiteral("File name:"))) << "the chooser stays open";
        outcome = showing([&](const Control& c) { return three(c) || busy(c); }, 60000);
    }
    // Taken either way: a count that never came shows what the panel drew instead.
    shot(QStringLiteral("brain-indexed"), counted);
    ASSERT_TRUE(outcome && three(*outcome)) << "the brain shows no three documents\n"
                                            << describeControls(showingControls(program.processId())).toStdString();

    // The question, whose answer sits in one sentence of one note. The chat's composer stands at
    // the window's foot, right of the sidebar; the answer above it, whatever the screen's height.
    const int foot = x11::grabScreen().height() * 3 / 4;
    const auto composer = [foot](const Control& c) {
        return c.role == QStringLiteral("text") && c.frame.top() > foot && c.frame.left() > 236;
    };
    const auto answerText = [foot](const Control& c) {
        return c.text.contains(heronFact) && c.frame.top() < foot;
    };
    const std::optional<Control> ask = waitFor(composer, "the brain chat's question field");
    ASSERT_TRUE(ask);
    // Sent with Return right after the last letter, as a user does. The chooser has just closed
    // with its completer's list open, which can leave the application with no active window.
    typeInto(*ask, QStringLiteral("What is the heron called?\n"));
    const std::optional<Control> answer = waitFor(answerText, "an answer that names the heron", 90000);
    shot(QStringLiteral("answer"), answer);
    ASSERT_TRUE(answer);
    const std::vector<test::RecordedRequest> asked = server.requestsTo("POST", QStringLiteral("/v1/chat/completions"));
    ASSERT_FALSE(asked.empty());
    // The answer was asked for as a stream, with the note's sentence and its file as context.
    EXPECT_TRUE(std::any_of(asked.begin(), asked.end(), [](const test::RecordedRequest& r) {
        const nlohmann::json body = nlohmann::json::parse(r.body.toStdString(), nullptr, false);
        return body.is_object() && body.value("stream", false)
            && r.body.contains("The heron that visits the pond is called ") && r.body.contains(heronNote.toUtf8());
    })) << "no streamed request carried the note";
    // The name the note gives is the user's own writing: it reached the server replaced.
    EXPECT_TRUE(std::none_of(asked.begin(), asked.end(), [](const test::RecordedRequest& r) {
        return r.body.contains(heronFact.toUtf8());
    })) << "the heron's name left the machine as written";
    EXPECT_TRUE(std::all_of(
        asked.begin(), asked.end(), [](const test::RecordedRequest& r) { return r.body.contains("local-model"); }));
    // The first source card, numbered 1, under the answer: the note the sentence is in.
    const std::optional<Control> firstCard = waitFor(
        [&](const Control& c) {
            return c.role == QStringLiteral("label") && c.name == QStringLiteral("1")
                && c.frame.top() > answer->frame.top();
        },
        "the answer's first source card");
    ASSERT_TRUE(firstCard);
    const std::optional<Control> source = waitFor(
        [&](const Control& c) {
            return c.role == QStringLiteral("label") && c.frame.left() > firstCard->frame.right()
                && std::abs(c.frame.center().y() - firstCard->frame.center().y()) < 4 && !c.name.isEmpty();
        },
        "the first source card's title");
    ASSERT_TRUE(source);
    EXPECT_EQ(source->name, QFileInfo(heronNote).completeBaseName());
    shot(QStringLiteral("source-card"), source);
    // The user reads the answer and leaves the program alone: the survey of a first brain chat
    // comes after a quiet spell, and goes on Escape.
    ASSERT_NO_FATAL_FAILURE(surveyStep(QStringLiteral("survey"), answerText, composer));

    // The general chat's list opens a new chat for the message typed into it. A message the
    // assistant answers itself ends at once, before that chat has opened: the turn must stay on
    // screen, never give way to the empty chat's welcome.
    ASSERT_TRUE(press(QStringLiteral("filler"), QStringLiteral("Vadid Aduz")));
    std::optional<Control> start = waitFor(QStringLiteral("label"), QStringLiteral("Start a new conversation..."));
    ASSERT_TRUE(start);
    shot(QStringLiteral("general-chat"), start);
    // New Chat's empty chat names the model its first message goes to on a button above the
    // suggestion cards, whose picker opens over them. The list is opened again after.
    ASSERT_TRUE(press(button, QStringLiteral("New Chat")));
    const std::optional<Control> greeting
        = waitFor(QStringLiteral("label"), QStringLiteral("How can I help you today?"));
    ASSERT_TRUE(greeting);
    const std::optional<Control> modelButton = waitFor(
        [&](const Control& c) {
            return c.role == button && c.window == greeting->window && c.expandable
                && c.frame.top() > greeting->frame.bottom();
        },
        "the empty chat's model button");
    ASSERT_TRUE(modelButton);
    shot(QStringLiteral("new-chat"), modelButton);
    ASSERT_NO_FATAL_FAILURE(modelPickerStep(QStringLiteral("chat-model-picker"), *modelButton));
    ASSERT_TRUE(press(QStringLiteral("filler"), QStringLiteral("Vadid Aduz")));
    start = waitFor(QStringLiteral("label"), QStringLiteral("Start a new conversation..."));
    ASSERT_TRUE(start);
    typeInto(*start, QStringLiteral("switch to local-model\n"));
    const auto switched = [](const Control& c) {
        return c.text.startsWith(QStringLiteral("Switched to local-model"));
    };
    const std::optional<Control> reply = waitFor(switched, "the assistant's reply in the new chat");
    ASSERT_TRUE(reply);
    EXPECT_FALSE(showing(QStringLiteral("label"), QStringLiteral("How can I help you today?"), 3000))
        << "the new chat's first turn gave way to the empty chat's welcome";
    shot(QStringLiteral("first-turn-kept"), waitFor(switched, "the assistant's reply, still on screen", 2000));
    EXPECT_FALSE(
        showing(QStringLiteral("label"), QStringLiteral("How satisfied are you with Corvane in general?"), 500))
        << "the survey put away came back over the next question";

    // A writing command on text selected in another application, its provider failing: the error
    // says what the server said and offers what mends it; Retry runs it again on the same text.
    Peer& peer = Peer::instance();
    const std::size_t before = server.requestsTo("POST", QStringLiteral("/v1/chat/completions")).size();
    chatFailures->store(1);
    ASSERT_TRUE(peer.focus(QStringLiteral("notes")));
    peer.dragAcross(QStringLiteral("notes"));
    const QString selected = peer.ask(QStringLiteral("selection notes"));
    ASSERT_FALSE(selected.isEmpty());
    // Fix grammar: Ctrl+Super+G.
    x11::chord({ "Control_L", "Super_L", "g" });
    const std::optional<Control> failure = waitFor(
        [](const Control& c) { return c.name.contains(QStringLiteral("The model is busy, try again shortly")); },
        "the provider's words for the failed writing command", 60000);
    shot(QStringLiteral("writing-command-failed"), failure);
    ASSERT_TRUE(failure);
    ASSERT_GT(server.requestsTo("POST", QStringLiteral("/v1/chat/completions")).size(), before)
        << "the writing command did not ask the user's server";
    EXPECT_TRUE(waitFor(button, QStringLiteral("AI Providers"), 5000));
    ASSERT_TRUE(press(button, QStringLiteral("Retry")));
    EXPECT_TRUE(waitUntil([&] { return peer.ask(QStringLiteral("text notes")).contains(u"heron"); }, 60000))
        << "the retried command's answer did not replace the selection: "
        << peer.ask(QStringLiteral("text notes")).toStdString();
    const std::vector<test::RecordedRequest> all = server.requests();
    for (const test::RecordedRequest& request : all) {
        if (request.method == "POST") {
            EXPECT_TRUE(request.body.contains("local-model")) << request.path.toStdString();
        }
    }
}

// A new user who skips what can be skipped, on a computer with no network: every page's way on is on
// screen whatever the screen's size, the on-device road says why it failed and leads on, and the
// windows after it answer the keyboard.
TEST_F(FirstAnswerWalk, SkippingEverythingOfflineLeavesAWayOnAtEveryStep)
{
    launch(Network::refused);
    const auto page = [&](const char* step, const char* heading) {
        const QString start = QString::fromUtf8(heading);
        const std::optional<Control> shown
            = waitFor([&](const Control& c) { return c.role == QStringLiteral("label") && c.name.startsWith(start); },
                QString(QStringLiteral("the page \"") + start + u'"').toStdString(), 60000);
        if (shown) {
            shot(QString::fromUtf8(step), shown);
        }
        return shown;
    };

    ASSERT_TRUE(page("welcome", "Your files."));
    ASSERT_NO_FATAL_FAILURE(footerOnScreen(QStringLiteral("welcome"), { "Continue" }));
    // The keyboard is on the first page's Continue from the start: Return goes on.
    EXPECT_TRUE(waitFor([](const Control& c) { return c.role == button && c.name == u"Continue" && c.focused; },
        "the keyboard on Continue", 10000));
    x11::chord({ "Return" });
    settle();
    ASSERT_TRUE(page("sensitivity", "How sensitive is your work?"));
    ASSERT_TRUE(press(button, QStringLiteral("Professional")));
    ASSERT_NO_FATAL_FAILURE(footerOnScreen(QStringLiteral("sensitivity"), { "Back", "Continue" }));
    ASSERT_TRUE(press(button, QStringLiteral("Continue")));
    ASSERT_TRUE(page("storage", "Where should your Brain live?"));
    ASSERT_TRUE(press(button, QStringLiteral("Keep on this computer")));
    ASSERT_NO_FATAL_FAILURE(footerOnScreen(QStringLiteral("storage"), { "Back", "Continue" }));
    ASSERT_TRUE(press(button, QStringLiteral("Continue")));
    ASSERT_TRUE(page("meet-the-brain", "Meet your "));
    ASSERT_NO_FATAL_FAILURE(footerOnScreen(QStringLiteral("meet-the-brain"), { "Continue" }));
    ASSERT_TRUE(press(button, QStringLiteral("Continue")));
    ASSERT_TRUE(page("role", "What best describes your role?"));
    ASSERT_NO_FATAL_FAILURE(footerOnScreen(QStringLiteral("role"), { "Skip", "Next" }));
    ASSERT_TRUE(press(button, QStringLiteral("Skip")));
    ASSERT_NO_FATAL_FAILURE(pastAnyQuote());
    // The demo offers no skip: Next waits for one question, whose failure (nothing answers yet)
    // says what sets it up.
    const std::optional<Control> demoQuestion = waitFor(
        [](const Control& c) { return c.role == button && c.name.endsWith(u'?'); }, "a suggested demo question");
    shot(QStringLiteral("demo"), demoQuestion);
    ASSERT_NO_FATAL_FAILURE(footerOnScreen(QStringLiteral("demo"), { "Back", "Next" }));
    x11::click(demoQuestion->frame.center());
    settle();
    if (showing(QStringLiteral("label"), QStringLiteral("Chat Model Not Downloaded"), 15000)) {
        ASSERT_TRUE(press(button, QStringLiteral("Cancel")));
    }
    shot(QStringLiteral("demo-failed"), waitFor(button, QStringLiteral("Set Up AI Provider")));
    ASSERT_NO_FATAL_FAILURE(footerOnScreen(QStringLiteral("demo-failed"), { "Back", "Next" }));
    ASSERT_TRUE(press(button, QStringLiteral("Next")));
    ASSERT_TRUE(page("create-brain", "Build your "));
    ASSERT_NO_FATAL_FAILURE(footerOnScreen(QStringLiteral("create-brain"), { "Back", "Skip for now", "Create Brain" }));
    ASSERT_TRUE(press(button, QStringLiteral("Skip for now")));
    const std::optional<Control> dropZone = waitFor(QStringLiteral("label"), QStringLiteral("Drop a folder to try it"));
    shot(QStringLiteral("try-with-file"), dropZone);
    ASSERT_NO_FATAL_FAILURE(footerOnScreen(QStringLiteral("try-with-file"), { "Skip", "Next" }));
    ASSERT_TRUE(press(button, QStringLiteral("Skip")));

    // Private, with no network: where this build has an on-device engine the model's download is
    // tried and fails, and the page says why and offers a way on; where it has none, the page says
    // so before the user goes on.
    const QString privacyHeading = QStringLiteral("Choose how private Corvane should feel.");
    ASSERT_TRUE(page("privacy", "Choose how private Corvane should feel."));
    // From the choice on, the proxy's log is the private road's.
    const qsizetype beforePrivate = offline.requests().size();
    ASSERT_TRUE(press(button, QStringLiteral("Private")));
    const std::optional<Control> goOn = waitFor(
        [](const Control& c) {
            return c.role == button && (c.name == u"Continue" || c.name == u"Continue with Hybrid");
        },
        "the privacy page's way on");
    ASSERT_TRUE(goOn);
    shot(QStringLiteral("privacy-private"), goOn);
    ASSERT_NO_FATAL_FAILURE(footerOnScreen(QStringLiteral("privacy-private"), { "Back" }));
    EXPECT_TRUE(QRect(x11::grabScreen().rect()).contains(goOn->frame));
    const bool onDevice = goOn->name == u"Continue";
    if (!onDevice) {
        EXPECT_TRUE(
            waitFor(QStringLiteral("label"), QStringLiteral("Private mode needs an installed on-device engine.")));
        x11::click(goOn->frame.center());
        settle();
    } else {
        x11::click(goOn->frame.center());
        settle();
        ASSERT_TRUE(page("device-check", "Checking what this computer can comfortably run."));
        ASSERT_NO_FATAL_FAILURE(footerOnScreen(QStringLiteral("device-check"), { "Back", "Choose model" }));
        ASSERT_TRUE(press(button, QStringLiteral("Choose model")));
        ASSERT_TRUE(page("model-choice", "Pick by the outcome you want."));
        ASSERT_NO_FATAL_FAILURE(footerOnScreen(QStringLiteral("model-choice"), { "Back", "Install model" }));
        ASSERT_TRUE(press(button, QStringLiteral("Install model")));
        const std::optional<Control> failed
            = waitFor(QStringLiteral("label"), QStringLiteral("Your private AI could not be set up."), 90000);
        ASSERT_TRUE(failed);
        EXPECT_FALSE(showing(QStringLiteral("label"), QStringLiteral("Your private AI is getting ready."), 500))
            << "the page still promises a model whose download failed";
        // The reason is the network's, said as it is: nothing was fetched.
        EXPECT_TRUE(waitFor(
            [](const Control& c) {
                return c.role == QStringLiteral("label")
                    && c.name.startsWith(QStringLiteral("This model could not be set up: Network error: "));
            },
            "the download's reason"));
        ASSERT_NO_FATAL_FAILURE(
            footerOnScreen(QStringLiteral("model-failed"), { "Back", "Retry", "Go to Brain now", "Keep going" }));
        shot(QStringLiteral("model-failed"), failed);
        ASSERT_TRUE(press(button, QStringLiteral("Keep going")));
    }
    ASSERT_TRUE(gone(QStringLiteral("label"), privacyHeading, 30000)) << "Private led nowhere";

    // Ask the brain, nothing asked; then the closing pages, each skipped where it offers to.
    const std::optional<Control> finish = waitFor(button, QStringLiteral("Finish setup"), 60000);
    shot(QStringLiteral("ask-brain"), finish);
    ASSERT_NO_FATAL_FAILURE(footerOnScreen(QStringLiteral("ask-brain"), { "Back", "Finish setup" }));
    ASSERT_TRUE(press(button, QStringLiteral("Finish setup")));
    ASSERT_TRUE(page("accessibility", "Unlock "));
    ASSERT_NO_FATAL_FAILURE(footerOnScreen(QStringLiteral("accessibility"), { "I’ll do it later" }));
    ASSERT_TRUE(press(button, QStringLiteral("I’ll do it later")));
    ASSERT_TRUE(page("smart-context", "Smart Context"));
    ASSERT_NO_FATAL_FAILURE(footerOnScreen(QStringLiteral("smart-context"), { "Skip" }));
    ASSERT_TRUE(press(button, QStringLiteral("Skip")));
    // Nothing answers questions yet: the closing page says so and offers what mends it (the model's
    // install again in private mode, a provider in hybrid), and still lets the user in.
    ASSERT_TRUE(page("ready", "Corvane is almost ready"));
    if (onDevice) {
        EXPECT_TRUE(waitFor(
            [](const Control& c) {
                return c.role == QStringLiteral("label")
                    && c.name.startsWith(QStringLiteral("Not set up yet: the on-device model "))
                    && c.name.contains(QStringLiteral("could not be set up"));
            },
            "the closing page's word on the model"));
        ASSERT_NO_FATAL_FAILURE(footerOnScreen(QStringLiteral("ready"), { "Retry from setup", "Proceed" }));
    } else {
        ASSERT_NO_FATAL_FAILURE(footerOnScreen(QStringLiteral("ready"), { "Set Up AI Provider", "Proceed" }));
    }
    ASSERT_TRUE(press(button, QStringLiteral("Proceed")));
    // The invitation comes in front with the keyboard: Escape puts it away with no click first.
    if (showing(QStringLiteral("label"), QStringLiteral("Test Drive Corvane"), 15000)) {
        ASSERT_NO_FATAL_FAILURE(escapeCloses(QStringLiteral("test-drive"),
            [](const Control& c) { return c.role == QStringLiteral("label") && c.name == u"Test Drive Corvane"; }));
    }
    const std::optional<Control> create = waitFor(button, QStringLiteral("Create Brain"));
    shot(QStringLiteral("main-window"), create);
    ASSERT_NO_FATAL_FAILURE(closeReleaseNotes());
    ASSERT_TRUE(create);
    windowsInside(QStringLiteral("main-window"));
    // The on-device model's failed download is said in a banner that stays until it is closed: it
    // stands where it hides none of the chat's controls.
    const auto downloadFailed = [](const Control& c) {
        return c.role == QStringLiteral("label")
            && c.name.startsWith(QStringLiteral("Offline model download failed: Network error: "));
    };
    if (onDevice) {
        ASSERT_TRUE(waitFor(downloadFailed, "the failed download's banner", 10000));
        ASSERT_NO_FATAL_FAILURE(bannerCoversNoControl(QStringLiteral("download-failed-banner"), downloadFailed));
    }

    // Tab in the chat's composer moves the focus on, as in every other field: no tab character
    // joins the message.
    const QString mainWindow = create->window;
    const auto composerOf = [&](const Control& c) {
        return c.window == mainWindow && c.role == QStringLiteral("text") && c.frame.top() > 400;
    };
    const std::optional<Control> composer = waitFor(composerOf, "the chat's composer");
    ASSERT_TRUE(composer);
    typeInto(*composer, QStringLiteral("Hello"));
    x11::chord({ "Tab" });
    settle();
    std::optional<Control> after;
    EXPECT_TRUE(waitUntil([&] {
        after.reset();
        for (const Control& c : showingControls(program.processId())) {
            if (composerOf(c) && c.frame.center() == composer->frame.center()) {
                after = c;
            }
        }
        return after && !after->focused;
    })) << "Tab left the focus in the composer";
    ASSERT_TRUE(after);
    shot(QStringLiteral("composer-tab"), after);
    EXPECT_EQ(after->text, QStringLiteral("Hello")) << "Tab changed the message";

    // Escape puts away each sheet and panel the user opens, and leaves the main window.
    x11::click(create->frame.center());
    settle();
    ASSERT_NO_FATAL_FAILURE(escapeCloses(QStringLiteral("new-brain"), [](const Control& c) {
        return c.role == QStringLiteral("dialog") && c.name == QStringLiteral("Create New Brain");
    }));
    EXPECT_TRUE(waitFor(button, QStringLiteral("Create Brain"), 5000)) << "Escape took the main window away";

    // The Export sheet of the assistant's message: its control sits after Copy and Delete under it.
    const std::optional<Control> remove
        = waitFor([&](const Control& c) { return c.window == mainWindow && c.role == button && c.name == u"Delete"; },
            "the message's Delete");
    ASSERT_TRUE(remove);
    const std::optional<Control> exporting = waitFor(
        [&](const Control& c) {
            return c.window == mainWindow && c.frame.left() > remove->frame.right() && c.frame.width() < 60
                && std::abs(c.frame.center().y() - remove->frame.center().y()) < 6;
        },
        "the message's Export");
    ASSERT_TRUE(exporting);
    // The sheet is a popup the accessibility bus does not list: it is read from the screen, the
    // part of it that opening the sheet changed.
    x11::movePointer(exporting->frame.center());
    settle();
    const QImage closed = x11::grabScreen();
    x11::click(exporting->frame.center());
    QRect sheet;
    ASSERT_TRUE(waitUntil([&] {
        sheet = changedArea(closed, x11::grabScreen());
        return sheet.width() > 200 && sheet.height() > 200;
    })) << "the Export sheet did not open";
    settle();
    QImage open = x11::grabScreen();
    sheet = changedArea(closed, open);
    EXPECT_TRUE(open.save(shots + QStringLiteral("/%1-export-sheet.png").arg(++shotNumber, 2, 10, QChar(u'0'))));
    EXPECT_TRUE(x11::workArea().contains(sheet)) << "the Export sheet at " << sheet.x() << ',' << sheet.y() << ' '
                                                 << sheet.width() << 'x' << sheet.height() << " runs off the desktop";
    x11::chord({ "Escape" });
    QImage escaped;
    EXPECT_TRUE(waitUntil([&] {
        escaped = x11::grabScreen();
        return sameIn(closed, escaped, sheet) > 0.97;
    })) << "Escape leaves the Export sheet open";
    EXPECT_TRUE(escaped.save(shots + QStringLiteral("/%1-export-escaped.png").arg(++shotNumber, 2, 10, QChar(u'0'))));
    // Once closed by the key, the sheet is gone for the next click too: Copy answers its first one.
    ASSERT_TRUE(pressIn(mainWindow, button, QStringLiteral("Copy")));
    x11::movePointer(exporting->frame.center());
    settle();
    EXPECT_GT(sameIn(closed, x11::grabScreen(), sheet), 0.97) << "the click after Escape opened the sheet again";

    // The brain made during the onboarding has no sources: its row opens the sheet that adds them.
    ASSERT_TRUE(press(QStringLiteral("filler"), QStringLiteral("My Brain")));
    // The sheet lies on the screen with the desktop's title bar, its footer's Done whole.
    const std::optional<Control> done = waitFor(
        [](const Control& c) {
            return c.window == QStringLiteral("Add to Knowledge Base") && c.role == button && c.name == u"Done";
        },
        "the sources sheet's Done");
    ASSERT_TRUE(done);
    EXPECT_TRUE(QRect(x11::grabScreen().rect()).contains(done->frame))
        << "Done at " << done->frame.y() << ".." << done->frame.bottom() << " is not whole on the screen";
    ASSERT_NO_FATAL_FAILURE(escapeCloses(QStringLiteral("add-to-brain"),
        [](const Control& c) { return c.window == QStringLiteral("Add to Knowledge Base") && !c.frame.isEmpty(); }));
    // The first stored brain's tour comes once the sheet is away; the user skips it.
    if (showing(
            [](const Control& c) { return c.role == QStringLiteral("label") && c.name.startsWith(u"1 of "); }, 10000)) {
        // Pressed as soon as it shows, as a user who knows the tour does: the card stands where it
        // first showed, so the click is not the backdrop's. The card's own Skip, in the main
        // window: another window's Skip left standing is not the tour's.
        ASSERT_TRUE(pressIn(mainWindow, button, QStringLiteral("Skip")));
        ASSERT_TRUE(gone(button, QStringLiteral("Skip"))) << "the tour stays after Skip";
    }
    ASSERT_TRUE(press(button, QStringLiteral("Knowledge Base")));
    // The panel's sheets, each put away by Escape with the panel left open: the brain's details
    // from the gear beside the panel's heading, and the files chooser of its first source.
    const std::optional<Control> heading = waitFor(
        [&](const Control& c) {
            return c.window == mainWindow && c.role == QStringLiteral("label") && c.name == u"Knowledge Base";
        },
        "the knowledge panel's heading");
    ASSERT_TRUE(heading);
    const std::optional<Control> gear = waitFor(
        [&](const Control& c) {
            return c.window == mainWindow && c.role == button && c.frame.left() > heading->frame.right()
                && c.frame.left() < heading->frame.right() + 40
                && std::abs(c.frame.center().y() - heading->frame.center().y()) < 8;
        },
        "the knowledge panel's settings button");
    ASSERT_TRUE(gear);
    x11::click(gear->frame.center());
    settle();
    ASSERT_NO_FATAL_FAILURE(escapeCloses(QStringLiteral("brain-details"),
        [](const Control& c) { return c.window == QStringLiteral("Brain Details") && !c.frame.isEmpty(); }));
    ASSERT_TRUE(press(QStringLiteral("label"), QStringLiteral("Files & Folders")));
    ASSERT_NO_FATAL_FAILURE(escapeCloses(QStringLiteral("files-and-folders"),
        [](const Control& c) { return c.role == QStringLiteral("text") && c.name == QStringLiteral("File name:"); }));
    ASSERT_NO_FATAL_FAILURE(escapeCloses(QStringLiteral("knowledge-panel"),
        [](const Control& c) { return c.role == QStringLiteral("label") && c.name == QStringLiteral("Documents"); }));

    // Classic Settings, the status menu's seventh entry.
    ASSERT_NO_FATAL_FAILURE(openMenuEntry(7));
    ASSERT_NO_FATAL_FAILURE(windowOnScreen(QStringLiteral("Corvane Settings")));
    ASSERT_NO_FATAL_FAILURE(escapeCloses(QStringLiteral("classic-settings"),
        [](const Control& c) { return c.window == QStringLiteral("Corvane Settings") && !c.frame.isEmpty(); }));

    // Older Preferences, its tenth.
    ASSERT_NO_FATAL_FAILURE(openMenuEntry(10));
    ASSERT_NO_FATAL_FAILURE(windowOnScreen(QStringLiteral("Corvane Preferences")));
    ASSERT_NO_FATAL_FAILURE(escapeCloses(QStringLiteral("older-preferences"),
        [](const Control& c) { return c.window == QStringLiteral("Corvane Preferences") && !c.frame.isEmpty(); }));
    // Need help?, after Older Preferences and Quit in the status area's menu, before Quit in the
    // window's own: a desktop with no web browser gets the address in a window of its own.
    ASSERT_NO_FATAL_FAILURE(openMenuEntry(withStatusArea ? 12 : 11));
    if (showing([](const Control& c) { return c.window == QStringLiteral("No Browser Opened the Help Page"); }, 5000)) {
        ASSERT_NO_FATAL_FAILURE(windowOnScreen(QStringLiteral("No Browser Opened the Help Page")));
        ASSERT_NO_FATAL_FAILURE(escapeCloses(QStringLiteral("help-without-browser"), [](const Control& c) {
            return c.window == QStringLiteral("No Browser Opened the Help Page") && !c.frame.isEmpty();
        }));
    }
    ASSERT_TRUE(program.state() == QProcess::Running) << "Need help? ended the program";

    // The palette, its first entry, and the running version's notes again, its ninth.
    ASSERT_NO_FATAL_FAILURE(openMenuEntry(1));
    // Its field: the palette keeps an empty place for notices in its window as well.
    ASSERT_NO_FATAL_FAILURE(escapeCloses(QStringLiteral("palette"), [](const Control& c) {
        return c.window == QStringLiteral("Corvane") && c.role == QStringLiteral("text") && !c.frame.isEmpty();
    }));
    ASSERT_NO_FATAL_FAILURE(openMenuEntry(9));
    ASSERT_NO_FATAL_FAILURE(escapeCloses(QStringLiteral("whats-new"), [](const Control& c) {
        return c.role == QStringLiteral("dialog") && c.name.startsWith(u"What's New in Corvane ");
    }));

    // Preferences, its sixth; the Custom AI sheet over AI Providers.
    ASSERT_NO_FATAL_FAILURE(openMenuEntry(6));
    ASSERT_TRUE(press(button, QStringLiteral("AI Providers")));
    ASSERT_TRUE(press(button, QStringLiteral("Custom AI settings")));
    ASSERT_NO_FATAL_FAILURE(escapeCloses(QStringLiteral("custom-ai-sheet"),
        [](const Control& c) { return c.window == QStringLiteral("Custom AI") && !c.frame.isEmpty(); }));
    EXPECT_TRUE(waitFor(button, QStringLiteral("Custom AI settings"), 5000)) << "Escape closed Preferences too";
    // A new tone's sheet over the Tone pane.
    ASSERT_TRUE(press(button, QStringLiteral("Tone")));
    ASSERT_TRUE(press(button, QStringLiteral("Add Tone")));
    ASSERT_NO_FATAL_FAILURE(escapeCloses(QStringLiteral("add-tone"),
        [](const Control& c) { return c.window == QStringLiteral("Add Tone") && !c.frame.isEmpty(); }));
    EXPECT_TRUE(waitFor(button, QStringLiteral("Add Tone"), 5000)) << "Escape closed Preferences too";

    // Audio: the Tiny speech model's download with no network ends on its row, in words, and the
    // row offers it again.
    ASSERT_TRUE(press(button, QStringLiteral("Audio")));
    const std::optional<Control> tiny = waitFor(QStringLiteral("label"), QStringLiteral("Tiny"));
    ASSERT_TRUE(tiny);
    const auto tinysDownload = [&](const Control& c) {
        return c.role == button && c.name == QStringLiteral("Download") && c.frame.left() > tiny->frame.right()
            && c.frame.top() >= tiny->frame.top() - 8 && c.frame.top() < tiny->frame.bottom() + 40;
    };
    const std::optional<Control> download = waitFor(tinysDownload, "the Tiny model's Download");
    ASSERT_TRUE(download);
    shot(QStringLiteral("audio"), download);
    x11::click(download->frame.center());
    const std::optional<Control> said = waitFor(
        [&](const Control& c) {
            return c.role == QStringLiteral("label")
                && c.name.startsWith(QStringLiteral("The Tiny model could not be downloaded: "))
                && c.frame.top() > tiny->frame.bottom() && c.frame.top() < tiny->frame.bottom() + 80;
        },
        "the Tiny row's failure", 90000);
    shot(QStringLiteral("speech-download-failed"), said);
    ASSERT_TRUE(said);
    // The failure is said in a banner too, which stands over none of the pane's controls.
    const auto notDownloaded = [](const Control& c) {
        return c.role == QStringLiteral("label")
            && c.name.startsWith(QStringLiteral("The Tiny model was not downloaded"));
    };
    ASSERT_TRUE(waitFor(notDownloaded, "the failed download's banner", 10000));
    ASSERT_NO_FATAL_FAILURE(bannerCoversNoControl(QStringLiteral("speech-download-banner"), notDownloaded));
    EXPECT_TRUE(waitFor(tinysDownload, "the failed row's Download again", 5000));

    // Back in the main window: the support pane on a fresh install says, before anything is typed,
    // that no support service is set up, and offers the FAQ and an e-mail.
    x11::chord({ "Escape" });
    settle();
    ASSERT_TRUE(waitFor(button, QStringLiteral("Create Brain"))) << "Escape did not lead back to the main window";
    const std::optional<Control> support = waitFor(
        [&](const Control& c) { return c.role == button && c.name.startsWith(QStringLiteral("Open AI Support")); },
        "the sidebar's support button");
    ASSERT_TRUE(support);
    x11::click(support->frame.center());
    settle();
    const std::optional<Control> noService
        = waitFor(QStringLiteral("label"), QStringLiteral("No support service is set up in this copy of Corvane."));
    shot(QStringLiteral("support-no-service"), noService);
    EXPECT_TRUE(waitFor(button, QStringLiteral("E-mail Support"), 5000));
    EXPECT_TRUE(waitFor(button, QStringLiteral("Open FAQ"), 5000));
    EXPECT_FALSE(showing([](const Control& c) { return c.name.contains(QStringLiteral("Invalid API URL")); }, 500))
        << "a raw error on the support pane";

    // Home's welcome tip stands beside the sidebar, over none of its rows, and leaves the
    // dashboard's "Active" whole; the failed download's banner hides none of Home's controls.
    ASSERT_TRUE(press(QStringLiteral("filler"), QStringLiteral("Home")));
    const auto welcomeTip = [](const Control& c) {
        return c.role == QStringLiteral("label") && c.name.startsWith(QStringLiteral("Your home dashboard shows "));
    };
    const std::optional<Control> tip = waitFor(welcomeTip, "Home's welcome tip");
    ASSERT_TRUE(tip);
    const std::optional<Control> active = waitFor(QStringLiteral("label"), QStringLiteral("Active"));
    ASSERT_TRUE(active);
    shot(QStringLiteral("home-welcome-tip"), tip);
    {
        const std::vector<Control> home = showingControls(program.processId());
        const QRect card = panelAround(home, welcomeTip);
        ASSERT_FALSE(card.isEmpty()) << "the welcome tip's words stand in no card";
        for (const QString& row : { QStringLiteral("Home"), QStringLiteral("Vadid Aduz"),
                 QStringLiteral("Corvane Support (Demo)"), QStringLiteral("My Brain") }) {
            for (const Control& c : home) {
                if (c.role == QStringLiteral("filler") && c.name == row) {
                    EXPECT_FALSE(card.intersects(c.frame))
                        << "the welcome tip lies over the sidebar's " << row.toStdString();
                }
            }
        }
        EXPECT_FALSE(card.intersects(active->frame)) << "the welcome tip cuts the dashboard's \"Active\"";
    }
    // The banner stays until the user closes it, unless a later one of the same kind took its
    // place (the speech model's, on the Audio pane).
    if (onDevice && showing(downloadFailed, 2000)) {
        ASSERT_NO_FATAL_FAILURE(bannerCoversNoControl(QStringLiteral("home-download-banner"), downloadFailed));
    }

    // A web page whose address does not answer: the panel that was asked says why, and stays.
    // From the brain's knowledge panel, its Web Pages source, as the user adds one there.
    ASSERT_TRUE(press(QStringLiteral("filler"), QStringLiteral("My Brain")));
    if (showing([](const Control& c) { return c.window == QStringLiteral("Add to Knowledge Base"); }, 10000)) {
        x11::chord({ "Escape" });
        settle();
    }
    if (showing(button, QStringLiteral("Skip"), 3000)) {
        ASSERT_TRUE(press(button, QStringLiteral("Skip")));
    }
    if (!showing(QStringLiteral("label"), QStringLiteral("Web Pages"), 3000)) {
        ASSERT_TRUE(press(button, QStringLiteral("Knowledge Base")));
    }
    ASSERT_TRUE(press(QStringLiteral("label"), QStringLiteral("Web Pages")));
    const std::optional<Control> addresses = waitFor(
        [](const Control& c) {
            return c.role == QStringLiteral("text") && !c.frame.isEmpty() && c.name != u"File name:";
        },
        "the web page panel's field");
    ASSERT_TRUE(addresses);
    typeInto(*addresses, QStringLiteral("https://pages.example.org/harbour-notes"));
    ASSERT_TRUE(press(button, QStringLiteral("Add")));
    const std::optional<Control> notAdded = waitFor(
        [](const Control& c) {
            return c.role == QStringLiteral("label") && c.name.startsWith(QStringLiteral("Nothing was added. "))
                && c.name.contains(QStringLiteral(" did not answer: "));
        },
        "the web page's reason", 60000);
    shot(QStringLiteral("web-page-not-added"), notAdded);
    ASSERT_TRUE(notAdded);
    x11::chord({ "Escape" });
    settle();
    if (showing(button, QStringLiteral("Skip"), 3000)) {
        ASSERT_TRUE(press(button, QStringLiteral("Skip")));
    }

    // The chat, asked on the private road with the model missing: it says so where it was asked,
    // and offers the download and a provider.
    ASSERT_TRUE(press(QStringLiteral("filler"), QStringLiteral("Vadid Aduz")));
    const std::optional<Control> start
        = waitFor(QStringLiteral("label"), QStringLiteral("Start a new conversation..."));
    ASSERT_TRUE(start);
    typeInto(*start, QStringLiteral("Hello\n"));
    if (onDevice) {
        // The question that offers the download comes once: the demo may have had it already.
        if (const std::optional<Control> missing
            = showing(QStringLiteral("label"), QStringLiteral("Chat Model Not Downloaded"), 10000)) {
            shot(QStringLiteral("chat-model-not-here"), missing);
            EXPECT_TRUE(waitFor(button, QStringLiteral("Open Offline AI"), 5000));
            ASSERT_TRUE(press(button, QStringLiteral("Cancel")));
        }
        const std::optional<Control> row = waitFor(
            [](const Control& c) {
                return c.role == QStringLiteral("label")
                    && c.name.contains(QStringLiteral("is not on this computer yet"));
            },
            "the chat's word on the missing model");
        shot(QStringLiteral("chat-says-model-missing"), row);
        EXPECT_TRUE(waitFor(button, QStringLiteral("Download"), 5000));
        EXPECT_TRUE(waitFor(button, QStringLiteral("Choose AI Provider"), 5000));
        EXPECT_TRUE(waitFor(button, QStringLiteral("Retry"), 5000));
    }

    // The private road's whole log: with the on-device model missing, nothing went to the
    // service that answers chats, whatever the program was asked since the choice.
    const QStringList road = offline.requests();
    QFile log(shots + QStringLiteral("/offline-proxy-log.txt"));
    EXPECT_TRUE(log.open(QIODevice::WriteOnly));
    for (qsizetype i = 0; i < road.size(); ++i) {
        log.write(
            QString((i == beforePrivate ? QStringLiteral("--- the privacy choice\n") : QString()) + road[i] + u'\n')
                .toUtf8());
    }
    log.close();
    if (onDevice) {
        for (qsizetype i = beforePrivate; i < road.size(); ++i) {
            EXPECT_FALSE(road[i].contains(QStringLiteral("ai.corvane.app"))) << road[i].toStdString();
        }
    }
}

// The classic windows the status menu opens come up over the onboarding window, wholly inside it:
// each is drawn on the screen, its controls where the screen reader says they are and its content
// more than its frame's background.
TEST_F(FirstAnswerWalk, WindowsFromTheStatusMenuShowOverTheOnboarding)
{
    ASSERT_TRUE(withStatusArea) << "this walk runs on a desktop with a status area";
    launch();
    ASSERT_TRUE(waitFor([](const Control& c) { return c.window == QStringLiteral("Welcome to Corvane"); },
        "the onboarding window", 60000));
    struct Entry
    {
        int downs;
        const char* window;
    };
    for (const Entry& entry : { Entry { 7, "Corvane Settings" }, Entry { 8, "Corvane Chat" } }) {
        const QString window = QString::fromUtf8(entry.window);
        ASSERT_NO_FATAL_FAILURE(openMenuEntry(entry.downs));
        const std::optional<Control> opened
            = waitFor([&](const Control& c) { return c.window == window && c.name == window; }, entry.window);
        ASSERT_TRUE(opened);
        shot(window, opened);
        QImage screen;
        EXPECT_TRUE(waitUntil(
            [&] {
                screen = x11::grabScreen();
                // A sparse form leaves much of its page bare; one that never reached the screen is
                // its frame's background and nothing else.
                return mostCommonColourShare(screen, opened->frame) < 0.98;
            },
            5000))
            << entry.window << " is one colour on screen over " << opened->frame.width() << 'x'
            << opened->frame.height() << ": " << mostCommonColourShare(screen, opened->frame);
    }
}

} // namespace
} // namespace corvane::desktop
