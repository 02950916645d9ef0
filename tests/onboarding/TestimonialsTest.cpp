/*
 * Loads testimonials over HTTP from a scripted local server and checks which quote the view model
 * shows. A test sets the answer, starts a load and then waits, since loading returns before the
 * reply has been read. The script is shared with the server's threads and guarded by a mutex. The
 * host and the user's role come from temporary defaults, so a test can change both between loads.
 * The last test checks the choice of host without any network.
 */
#include "onboarding/Testimonials.h"

#include "foundation/HttpClient.h"
#include "foundation/UserDefaults.h"
#include "testing/AsyncTestSupport.h"
#include "testing/DebugLogRecorder.h"
#include "testing/ScriptedServer.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMutex>
#include <QScopeGuard>
#include <QTcpServer>
#include <QThread>
#include <QUrlQuery>

using namespace corvane;
using namespace corvane::onboarding;
using namespace Qt::StringLiterals;

namespace {

// The rating is inserted as raw JSON, so a caller decides its type as well as its value: 5 is a
// number, while "\"5\"" becomes a string.
QByteArray entry(const char* roleId, const char* author, const char* rating = "5")
{
    return QByteArray(R"({"roleId": ")") + roleId + R"(", "text": "Quote of )" + author + R"(", "author": ")" + author
        + R"(", "title": "Lead", "location": "Oslo", "rating": )" + rating + "}";
}

QByteArray list(std::initializer_list<QByteArray> entries)
{
    QByteArrayList parts(entries);
    return '[' + parts.join(',') + ']';
}

class TestimonialsTest : public ::testing::Test
{
protected:
    // The host setting is written after the model was built but before any load. The handler holds
    // its own reference to the script, so the script lives as long as the handler does, and it
    // copies the response under the lock.
    TestimonialsTest()
    {
        defaults->setValue(testimonialsHostKey, server.baseUrl().toString());
        server.respond("GET", u"/Testimonials.json"_s, [script = script](const test::RecordedRequest&) {
            QMutexLocker locker(&script->mutex);
            return script->response;
        });
    }

    /// Serves `body` with `status` from now on and loads once; false when the host was never asked.
    bool loadServing(QByteArray body, int status = 200, QByteArray contentType = "application/json")
    {
        {
            // The lock is held for this block alone. The handler needs the same mutex to answer,
            // so holding it during the load would keep back the reply.
            QMutexLocker locker(&script->mutex);
            script->response.status = status;
            script->response.headers = { { "Content-Type", contentType } };
            script->response.body = std::move(body);
        }
        return loadOnce();
    }

    /// Loads once and waits until the host was asked; the reply lands a little later, so a
    /// test waits for the quote it expects (`shows`) or lets the reply settle (`settle`).
    bool loadOnce()
    {
        // The server keeps its requests across loads, so a new one is recognised by a growing
        // count.
        const size_t before = server.requests().size();
        model.loadTestimonials();
        return async_test::processEventsUntil([&] { return server.requests().size() > before; });
    }

    // Returns at once when the author is already shown, so it proves that a reply landed only if
    // the quote before it was another one.
    bool shows(const QString& author)
    {
        return async_test::processEventsUntil([&] { return shownAuthor() == author; });
    }

    /// For replies that must change nothing: time for the reply to arrive and be read.
    static void settle()
    {
        // At least 40 times 5 ms, or 200 ms, with events handled in between so that a reply can
        // reach the model.
        for (int turn = 0; turn < 40; ++turn) {
            QCoreApplication::processEvents();
            QThread::msleep(5);
        }
    }

    // The placeholder tells "no quote" apart from a quote whose author is empty.
    QString shownAuthor() const
    {
        const std::optional<Testimonial>& shown = model.currentTestimonial.get();
        return shown ? shown->author : u"<none>"_s;
    }

    /// What the host answers now (read on the server's threads).
    struct Script
    {
        QMutex mutex;
        test::ScriptedResponse response;
    };
    std::shared_ptr<Script> script = std::make_shared<Script>();
    test::ScriptedServer server;
    std::unique_ptr<UserDefaults> defaults = UserDefaults::createTemporary();
    HttpClient http;
    // Declared last because it is built from the client and the defaults, and so it is also
    // destroyed before them.
    TestimonialViewModel model { http, *defaults };
};

struct RoleCase
{
    const char* name;
    std::optional<QString> storedRole;
    QByteArray body;
    QString expectedAuthor;
};

// Role and roleId are compared without case and outer blanks, and the first match wins: "
// writer\n" meets "WRITER " and picks Wes, not Will. A missing role counts as blank and so matches
// the roleId of two blanks, which gives Bea before Emma. With no match the first quote of the list
// is shown.
TEST_F(TestimonialsTest, TheStoredRoleChoosesTheFirstMatchingQuoteElseTheFirstOfAll)
{
    const RoleCase cases[] = {
        { "case and blanks do not matter", u"  writer\n"_s,
            list({ entry("Engineer", "Eve"), entry("WRITER ", "Wes"), entry("writer", "Will") }), u"Wes"_s },
        { "no stored role and no blank roleId: the first", std::nullopt,
            list({ entry("Engineer", "Eve"), entry("Writer", "Wes") }), u"Eve"_s },
        { "no stored role matches a blank roleId", std::nullopt,
            list({ entry("Engineer", "Eve"), entry("  ", "Bea"), entry("", "Emma") }), u"Bea"_s },
        { "the user's own words match nothing: the first", u"Beekeeper of the north"_s,
            list({ entry("Engineer", "Eve"), entry("Writer", "Wes") }), u"Eve"_s },
        { "an empty list shows none", u"Writer"_s, "[]", u"<none>"_s },
    };
    for (const RoleCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one set of defaults, so a case without a role has to remove the one left
        // by the case before.
        if (c.storedRole) {
            defaults->setValue(u"userRole"_s, *c.storedRole);
        } else {
            defaults->remove(u"userRole"_s);
        }
        ASSERT_TRUE(loadServing(c.body));
        // Each case shows another quote than the one before it, so the wait proves the reply landed.
        EXPECT_TRUE(shows(c.expectedAuthor)) << shownAuthor().toStdString();
    }
}

TEST_F(TestimonialsTest, EachLoadAsksAFreshAddressOnTheConfiguredHost)
{
    ASSERT_TRUE(loadServing(list({ entry("Writer", "Wes") })));
    ASSERT_TRUE(shows(u"Wes"_s));
    ASSERT_TRUE(loadOnce());
    // Matched by path alone; the query, which holds the number, is examined separately below.
    const std::vector<test::RecordedRequest> asked = server.requestsTo("GET", u"/Testimonials.json"_s);
    ASSERT_EQ(asked.size(), 2u);
    for (const test::RecordedRequest& request : asked) {
        const QUrlQuery query(request.query);
        ASSERT_TRUE(query.hasQueryItem(u"r"_s)) << request.query.toStdString();
        bool isNumber = false;
        const int r = query.queryItemValue(u"r"_s).toInt(&isNumber);
        EXPECT_TRUE(isNumber);
        EXPECT_GE(r, 0);
        EXPECT_LE(r, 100000);
        EXPECT_EQ(request.header("Authorization"), QByteArray()) << "a plain GET";
    }
    EXPECT_EQ(model.testimonials.get().size(), 1);
}

TEST_F(TestimonialsTest, TheStatusIsNotReadButABodyThatIsNoCompleteListChangesNothing)
{
    defaults->setValue(u"userRole"_s, u"Writer"_s);
    // An error status whose body is a list still counts: the status is never read.
    ASSERT_TRUE(loadServing(list({ entry("Engineer", "Eve"), entry("Writer", "Wes") }), 500));
    ASSERT_TRUE(shows(u"Wes"_s));

    test::DebugLogRecorder recorder;
    // Logging is switched on so that an empty record means nothing was reported. The guard
    // switches it off again even when a failed ASSERT leaves the test early.
    setTraceAllowed(u"on"_s);
    auto off = qScopeGuard([] { setTraceAllowed(QString()); });
    // In turn: no JSON, a list whose second entry lacks the location, a fractional rating, a
    // rating given as a string, and a single object instead of a list. Nia's entry in the second
    // body is complete, so one incomplete entry refuses the whole list. As the first writer she
    // would replace Wes if any of these lists were accepted.
    const QByteArray refused[] = {
        "<html><body>Service unavailable</body></html>",
        list({ entry("Writer", "Nia"),
            R"({"roleId": "Writer", "text": "t", "author": "Kim", "title": "x", "rating": 4})" }),
        list({ entry("Writer", "Nia", "4.5") }),
        list({ entry("Writer", "Nia", "\"5\"") }),
        R"({"roleId": "Writer", "text": "t", "author": "Kim", "title": "x", "location": "y", "rating": 4})",
    };
    for (const QByteArray& body : refused) {
        SCOPED_TRACE(body.toStdString());
        ASSERT_TRUE(loadServing(body, 503, "text/html"));
        settle();
        EXPECT_EQ(shownAuthor(), u"Wes"_s) << "the earlier quote stays";
        EXPECT_EQ(model.testimonials.get().size(), 2);
    }
    EXPECT_EQ(recorder.text(), "") << "an unreadable list is dropped without a word";
}

TEST_F(TestimonialsTest, AnUnreachableHostLogsTheFailureAndKeepsTheQuote)
{
    ASSERT_TRUE(loadServing(list({ entry("Writer", "Wes") })));
    ASSERT_TRUE(shows(u"Wes"_s));
    // A port nobody listens on: the connection is refused.
    QTcpServer closed;
    // Listening without a port lets the system pick a free one, and closing the socket leaves a
    // number that nothing serves.
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const quint16 port = closed.serverPort();
    closed.close();
    // The model already exists and has loaded once, so this takes effect because the host is read
    // anew for each load.
    defaults->setValue(testimonialsHostKey, u"http://127.0.0.1:%1"_s.arg(port));

    test::DebugLogRecorder recorder;
    setTraceAllowed(u"on"_s);
    auto off = qScopeGuard([] { setTraceAllowed(QString()); });
    model.loadTestimonials();
    ASSERT_TRUE(async_test::processEventsUntil(
        [&] { return recorder.text().find("Error loading remote URL: ") != std::string::npos; }));
    EXPECT_EQ(shownAuthor(), u"Wes"_s);
    EXPECT_EQ(recorder.text().find("Testimonials.json?r="), std::string::npos) << "the address is not logged";
}

TEST(TestimonialsHostTest, OnlyAWebAddressWithAHostReplacesTheDefault)
{
    std::unique_ptr<UserDefaults> defaults = UserDefaults::createTemporary();
    EXPECT_EQ(testimonialsHost(*defaults), defaultTestimonialsHost());
    EXPECT_TRUE(defaultTestimonialsHost().startsWith(u"https://"_s));
    for (const QString& ignored : { u"file:///etc"_s, u"ftp://example.org"_s, u"not an address"_s, u"https://"_s }) {
        defaults->setValue(testimonialsHostKey, ignored);
        EXPECT_EQ(testimonialsHost(*defaults), defaultTestimonialsHost()) << ignored.toStdString();
    }
    defaults->setValue(testimonialsHostKey, u"https://files.example.org/"_s);
    // The closing slash is cut off, so a path that begins with one can be appended without
    // doubling it.
    EXPECT_EQ(testimonialsHost(*defaults), u"https://files.example.org"_s);
}

} // namespace
