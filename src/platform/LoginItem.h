#pragma once

#include "foundation/Result.h"

#include <QString>

#include <mutex>

namespace corvane {

/// Starting the program when the user logs in. Registration is idempotent: registering twice
/// leaves one entry that starts the program once.
class LoginItem
{
public:
    virtual ~LoginItem();

    virtual Result<void> registerAtLogin() = 0;
    virtual Result<void> unregisterAtLogin() = 0;
    virtual bool isRegistered() const = 0;
};

/// The freedesktop autostart entry: "corvane.desktop" in the user's autostart folder, which every
/// desktop that follows the XDG autostart rules starts at login.
class XdgAutostartLoginItem final : public LoginItem
{
public:
    /// `autostartFolder` is normally "$XDG_CONFIG_HOME/autostart"; `program` the executable to start.
    XdgAutostartLoginItem(QString autostartFolder, QString program);

    /// The folder and the running executable of this installation.
    static XdgAutostartLoginItem forThisProgram();

    Result<void> registerAtLogin() override;
    Result<void> unregisterAtLogin() override;
    bool isRegistered() const override;

    QString entryPath() const;
    /// The entry's text. The program path is quoted by the desktop-entry rules, so spaces, quotes
    /// or "$" in it stay part of the path instead of becoming arguments or expansions.
    QByteArray entryText() const;

private:
    QString m_folder;
    QString m_program;
};

/// Test double: remembers the registration and how often it was asked for; can be set to fail.
class RecordingLoginItem final : public LoginItem
{
public:
    Result<void> registerAtLogin() override;
    Result<void> unregisterAtLogin() override;
    bool isRegistered() const override;

    int registrations() const;
    void failNextRegistration();

private:
    mutable std::mutex m_mutex;
    bool m_registered = false;
    int m_registrations = 0;
    bool m_fail = false;
};

} // namespace corvane
