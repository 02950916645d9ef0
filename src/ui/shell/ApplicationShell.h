#pragma once

#include "app/AppDelegate.h"

#include <QObject>

#include <memory>

class QApplication;

namespace corvane::ui {

/// Binds the application delegate to the running QApplication: starts the launch sequence once the
/// event loop runs and tells the delegate when the application quits.
class ApplicationShell : public QObject
{
    Q_OBJECT
public:
    ApplicationShell(QApplication& application, AppEnvironment environment);
    ~ApplicationShell() override;

    AppDelegate& delegate() { return *m_delegate; }

    /// Schedules the launch sequence on the event loop; call before `exec()`.
    void start();

private:
    QApplication& m_application;
    std::unique_ptr<AppDelegate> m_delegate;
};

} // namespace corvane::ui
