/*
 * Starts the program at login by writing one desktop entry file, and stops it by deleting that
 * file. The file itself is the only record: registration builds its text from the quoted program
 * path and writes it, and the registered check looks on disk, so separate objects given the same
 * folder agree. A second implementation touches no file and keeps its state in memory behind a
 * mutex.
 */
#include "platform/LoginItem.h"

#include "foundation/AtomicFile.h"
#include "foundation/DebugLog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace corvane {

namespace login_item_detail {

// Quoting of an Exec argument: inside double quotes, '"', '`', '$' and '\' are escaped with a
// backslash; the whole key is then escaped once more as a string value, doubling each backslash.
QString quotedExecArgument(const QString& argument)
{
    QString quoted;
    quoted.reserve(argument.size() + 2);
    quoted += u'"';
    for (const QChar c : argument) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\') {
            quoted += u'\\';
        }
        quoted += c;
    }
    quoted += u'"';
    // Runs after the loop so that it also doubles the backslashes added there: a$b becomes a\$b in
    // the loop and a\\$b here, and a single backslash in the path ends up as four.
    quoted.replace(u'\\', QStringLiteral("\\\\"));
    return quoted;
}

} // namespace login_item_detail

LoginItem::~LoginItem() = default;

XdgAutostartLoginItem::XdgAutostartLoginItem(QString autostartFolder, QString program)
    : m_folder(std::move(autostartFolder))
    , m_program(std::move(program))
{ }

XdgAutostartLoginItem XdgAutostartLoginItem::forThisProgram()
{
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    // The path is read once, here, so a QCoreApplication must already exist; an executable moved
    // later needs a new object and a new registration.
    return XdgAutostartLoginItem(config + QStringLiteral("/autostart"), QCoreApplication::applicationFilePath());
}

QString XdgAutostartLoginItem::entryPath() const
{
    return m_folder + QStringLiteral("/corvane.desktop");
}

QByteArray XdgAutostartLoginItem::entryText() const
{
    QString text = QStringLiteral("[Desktop Entry]\nType=Application\nName=Corvane\n");
    text += QStringLiteral("Exec=") + login_item_detail::quotedExecArgument(m_program) + u'\n';
    text += QStringLiteral("Terminal=false\nX-GNOME-Autostart-enabled=true\n");
    return text.toUtf8();
}

Result<void> XdgAutostartLoginItem::registerAtLogin()
{
    // A path with a line break would end the Exec line and let the rest of the path become keys
    // of the entry; no real installation has one, so refuse rather than write it.
    if (m_program.isEmpty() || m_program.contains(u'\n') || m_program.contains(u'\r')) {
        return Failure(AppError(fileErrorDomain, int(FileError::WriteFailed),
            QStringLiteral("Corvane could not be set to start at login: its program path is not usable.")));
    }
    auto written = writeFileAtomically(entryPath(), entryText(),
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    // The domain and code of the file error are passed on unchanged, so callers can still tell the
    // causes apart; only the message gains a prefix.
    if (!written) {
        return Failure(AppError(written.error().domain(), written.error().code(),
            QStringLiteral("Corvane could not be set to start at login: ") + written.error().message()));
    }
    print("Registered to start at login");
    return {};
}

Result<void> XdgAutostartLoginItem::unregisterAtLogin()
{
    QFile entry(entryPath());
    // A missing entry counts as success, so unregistering twice is fine.
    if (entry.exists() && !entry.remove()) {
        return Failure(AppError(fileErrorDomain, int(FileError::WriteFailed),
            QStringLiteral("Corvane could not stop starting at login: its autostart entry could not be removed.")));
    }
    return {};
}

bool XdgAutostartLoginItem::isRegistered() const
{
    // Only the file's presence counts: an entry naming another program still reads as registered,
    // while a folder of that name does not.
    return QFileInfo(entryPath()).isFile();
}

Result<void> RecordingLoginItem::registerAtLogin()
{
    std::lock_guard lock(m_mutex);
    // Counted before the failure check, so failed attempts are included.
    ++m_registrations;
    if (m_fail) {
        // Cleared at once, so one request fails one attempt; an earlier registration stays in
        // place.
        m_fail = false;
        return Failure(AppError(fileErrorDomain, int(FileError::WriteFailed),
            QStringLiteral("Corvane could not be set to start at login.")));
    }
    m_registered = true;
    return {};
}

Result<void> RecordingLoginItem::unregisterAtLogin()
{
    std::lock_guard lock(m_mutex);
    m_registered = false;
    return {};
}

bool RecordingLoginItem::isRegistered() const
{
    std::lock_guard lock(m_mutex);
    return m_registered;
}

int RecordingLoginItem::registrations() const
{
    std::lock_guard lock(m_mutex);
    return m_registrations;
}

void RecordingLoginItem::failNextRegistration()
{
    std::lock_guard lock(m_mutex);
    m_fail = true;
}

} // namespace corvane
