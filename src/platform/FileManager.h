#pragma once

#include <QObject>
#include <QString>

#include <functional>

namespace corvane {

/// Shows a file selected in its folder through the desktop's file manager (the freedesktop
/// FileManager1 interface). The request goes out without waiting for the answer, so the window
/// never stalls on a file manager that is slow to start: false only when there is no session bus.
/// A file manager that refuses, is missing or does not answer calls `refused` later, on the
/// caller's thread, while `context` lives.
bool revealInFileManager(const QString& path, QObject* context, std::function<void()> refused);

} // namespace corvane
