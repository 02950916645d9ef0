#include "foundation/LogShapes.h"
#include "foundation/DebugLog.h"
#include "testing/DebugLogRecorder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QJsonObject>
#include <QUrl>

#include <filesystem>
#include <string>

namespace corvane {
namespace {

struct ShapeCase
{
    const char* what;
    QString described;
    QString expected;
};

// What the log shows for each kind of private value, and that nothing of the value itself is in it.
TEST(LogShapesTest, EachPrivateValueIsDescribedByItsShapeOnly)
{
    const QString home = QStringLiteral("/home/anna.kowalski");
    const ShapeCase cases[] = {
        { "a question", LoggedText(QStringLiteral("Where does Anna Kowalski live?")).describe(),
            QStringLiteral("<text, 30 chars>") },
        { "an empty selection", LoggedText(QString()).describe(), QStringLiteral("<text, empty>") },
        { "a reply's bytes", LoggedText(QByteArray("{\"content\":\"Anna\"}")).describe(),
            QStringLiteral("<text, 18 bytes>") },
        { "a file", LoggedPath(home + QStringLiteral("/Private/Anna Kowalski.md")).describe(),
            QStringLiteral("<path …/.md>") },
        { "a suffix in capitals", LoggedPath(home + QStringLiteral("/Scan.PDF")).describe(),
            QStringLiteral("<path …/.pdf>") },
        { "a Windows file", LoggedPath(QStringLiteral("C:\\Users\\Anna\\notes.docx")).describe(),
            QStringLiteral("<path …/.docx>") },
        { "a folder", LoggedPath(home + QStringLiteral("/Private/")).describe(), QStringLiteral("<path, 3 parts>") },
        { "a name after its last dot", LoggedPath(home + QStringLiteral("/Notes.Anna Kowalski")).describe(),
            QStringLiteral("<path, 3 parts>") },
        { "a hidden file", LoggedPath(home + QStringLiteral("/.kowalski")).describe(),
            QStringLiteral("<path, 3 parts>") },
        { "a standard path",
            LoggedPath(std::filesystem::path(home.toStdString()) / "Private" / "ledger.csv").describe(),
            QStringLiteral("<path …/.csv>") },
        { "no path", LoggedPath(QString()).describe(), QStringLiteral("<path, empty>") },
        { "a page", LoggedUrl(QUrl(QStringLiteral("https://kowalski.example.org/private/anna?q=1"))).describe(),
            QStringLiteral("<url https>") },
        { "the user's own server", LoggedUrl(QStringLiteral("http://192.168.1.20:1234/v1")).describe(),
            QStringLiteral("<url http>") },
        { "a dropped file", LoggedUrl(QUrl::fromLocalFile(home + QStringLiteral("/a.md"))).describe(),
            QStringLiteral("<url file>") },
        { "a scheme of the user's", LoggedUrl(QStringLiteral("kowalski://anna")).describe(), QStringLiteral("<url>") },
        { "no address", LoggedUrl(QUrl()).describe(), QStringLiteral("<url, invalid>") },
    };
    for (const ShapeCase& shape : cases) {
        EXPECT_EQ(shape.described, shape.expected) << shape.what;
        for (const QString& word : { QStringLiteral("Anna"), QStringLiteral("Kowalski"), QStringLiteral("Private"),
                 QStringLiteral("home"), QStringLiteral("example") }) {
            EXPECT_FALSE(shape.described.contains(word, Qt::CaseInsensitive)) << shape.what;
        }
    }
}

// The shapes are what `print` writes for them, each on a line of its own like any value.
TEST(LogShapesTest, TheDebugLogWritesTheShapes)
{
    test::DebugLogRecorder log;
    setTraceAllowed(QStringLiteral("on"));
    print("Added", LoggedPath(QStringLiteral("/home/anna/Private/contract.md")), "from",
        LoggedUrl(QStringLiteral("https://anna.example.org/cv")), "asking", LoggedText(QStringLiteral("Anna?")));
    setTraceAllowed(QString());
    EXPECT_EQ(log.text(), "Added\n<path …/.md>\nfrom\n<url https>\nasking\n<text, 5 chars>\n");
}

// The toolkit's own warnings quote the files and addresses they failed on; the program's handler
// passes them on with each location replaced by its shape and the rest of the words kept.
TEST(LogShapesTest, TheToolkitsMessagesLoseTheirPathsAndAddresses)
{
    struct Line
    {
        QString message;
        QString expected;
    };
    const Line lines[] = {
        { QStringLiteral("This plugin does not support QPlatformServices::openDocument() for "
                         "'file:///home/anna/Kowalski Private/contract.md'."),
            QStringLiteral("This plugin does not support QPlatformServices::openDocument() for '<url file>'.") },
        { QStringLiteral("QFile::open: cannot open \"/home/anna/Private notes.txt\""),
            QStringLiteral("QFile::open: cannot open \"<path …/.txt>\"") },
        { QStringLiteral("Could not load https://kowalski.example.org/cv?x=1 in time"),
            QStringLiteral("Could not load <url https> in time") },
        { QStringLiteral("No such folder /home/anna/Private"), QStringLiteral("No such folder <path, 3 parts>") },
        { QStringLiteral("Lock held at C:\\Users\\Anna\\db.sqlite"), QStringLiteral("Lock held at <path …/.sqlite>") },
        { QStringLiteral("QWidget::resize: 3/4 of the width"), QStringLiteral("QWidget::resize: 3/4 of the width") },
        { QStringLiteral("A line with no location"), QStringLiteral("A line with no location") },
    };
    for (const Line& line : lines) {
        EXPECT_EQ(scrubbedLogLine(line.message), line.expected) << line.message.toStdString();
    }
}

// While the program holds its scrubber, a warning reaches the handler installed before it scrubbed;
// once the program lets go, that handler gets messages as they are again.
TEST(LogShapesTest, TheScrubberSitsInFrontOfTheHandlerItFound)
{
    static QStringList received;
    received.clear();
    const QtMessageHandler before = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& message) { received << message; });
    {
        ScopedMessageScrubber program;
        ScopedMessageScrubber secondHolder;
        qWarning("cannot read '%s'", "/home/anna/Private/a.md");
    }
    qWarning("plain");
    qInstallMessageHandler(before);
    EXPECT_EQ(received, (QStringList { QStringLiteral("cannot read '<path …/.md>'"), QStringLiteral("plain") }));
}

// The raw kinds that carry paths, addresses, bytes or lists are refused when a call is compiled.
static_assert(
    detail::refusedInLog<
        QUrl> && detail::refusedInLog<QFileInfo> && detail::refusedInLog<QDir> && detail::refusedInLog<std::filesystem::path> && detail::refusedInLog<QByteArray> && detail::refusedInLog<QStringList> && detail::refusedInLog<QJsonObject>);
static_assert(!detail::refusedInLog<QString> && !detail::refusedInLog<int> && !detail::refusedInLog<LoggedPath>);

} // namespace
} // namespace corvane
