/*
 * Checks the autostart entry that makes a program start at login on XDG desktops. Entries are
 * written into temporary folders, read back and decoded by two small helpers that undo the desktop
 * file's quoting. The decoded program must equal the one given, whatever characters its path
 * holds.
 */
#include "platform/LoginItem.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace corvane;

namespace {

QString execLineOf(const QByteArray& entry)
{
    // Takes the first Exec line and drops its five-character key. Without such a line the result
    // is empty, which the decoder then reports as not quoted.
    for (const QByteArray& line : entry.split('\n')) {
        if (line.startsWith("Exec=")) {
            return QString::fromUtf8(line.mid(5));
        }
    }
    return {};
}

// Reads the Exec value back the way a desktop does: first the string-value escapes, then one
// double-quoted argument with its backslash escapes.
QString programFromExec(QString exec)
{
    // The two layers must come off in this order. A backslash in the path is stored as four: this
    // step leaves two, and the loop below leaves one. A dollar sign is stored as two backslashes
    // and the sign, then one and the sign, then the sign alone.
    exec.replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
    // The size check matters for a lone quote, which both starts and ends with one.
    if (exec.size() < 2 || !exec.startsWith(u'"') || !exec.endsWith(u'"')) {
        return QStringLiteral("<not one quoted argument>");
    }
    QString program;
    for (qsizetype i = 1; i < exec.size() - 1; ++i) {
        if (exec[i] == u'\\' && i + 1 < exec.size() - 1) {
            // Steps onto the escaped character, which is then added as it is, so an escaped quote
            // does not count as the end of the argument.
            ++i;
        } else if (exec[i] == u'"') {
            return QStringLiteral("<argument ends early>");
        }
        program += exec[i];
    }
    return program;
}

} // namespace

TEST(XdgAutostartLoginItem, EntryStartsExactlyTheProgramWhateverItsPathHolds)
{
    for (const QString& program : { QStringLiteral("/usr/bin/corvane"), QStringLiteral("/opt/My Apps/corvane"),
             QStringLiteral("/home/a\"b/$HOME/`id`/back\\slash/corvane") }) {
        SCOPED_TRACE(program.toStdString());
        QTemporaryDir folder;
        // The "autostart" folder does not exist yet, so registering has to create it.
        XdgAutostartLoginItem item(folder.path() + QStringLiteral("/autostart"), program);
        EXPECT_FALSE(item.isRegistered());
        ASSERT_TRUE(item.registerAtLogin());
        ASSERT_TRUE(item.registerAtLogin()); // idempotent
        EXPECT_TRUE(item.isRegistered());

        QFile entry(item.entryPath());
        ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
        const QByteArray text = entry.readAll();
        EXPECT_TRUE(text.startsWith("[Desktop Entry]\nType=Application\n"));
        EXPECT_EQ(programFromExec(execLineOf(text)), program);
        // Other users must not be able to change what runs at this user's login.
        EXPECT_FALSE(QFileInfo(item.entryPath()).permissions() & QFileDevice::WriteOther);

        ASSERT_TRUE(item.unregisterAtLogin());
        EXPECT_FALSE(item.isRegistered());
        EXPECT_TRUE(item.unregisterAtLogin()); // nothing left to remove is not an error
    }
}

TEST(XdgAutostartLoginItem, PathThatWouldBreakTheEntryIsRefusedAndNothingIsWritten)
{
    QTemporaryDir folder;
    // The line break would end the Exec value and add a second key to the entry, Hidden=true,
    // which tells desktops to ignore it. An empty path names nothing to start.
    for (const QString& program : { QString(), QStringLiteral("/usr/bin/corvane\nHidden=true") }) {
        XdgAutostartLoginItem item(folder.path(), program);
        const Result<void> registered = item.registerAtLogin();
        ASSERT_FALSE(registered);
        EXPECT_FALSE(registered.error().message().isEmpty());
        EXPECT_FALSE(item.isRegistered());
    }
}

TEST(XdgAutostartLoginItem, ThisProgramRegistersInTheUsersAutostartFolder)
{
    // Only the path is compared. Nothing is registered, so the real autostart folder of whoever
    // runs the tests stays as it was.
    const XdgAutostartLoginItem item = XdgAutostartLoginItem::forThisProgram();
    EXPECT_EQ(item.entryPath(),
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
            + QStringLiteral("/autostart/corvane.desktop"));
}
