#pragma once

#include <QTimer>
#include <QWidget>

#include <chrono>
#include <functional>

namespace corvane::ui {

class ActivityIndicator;

/// Runs the last action handed to it once `interval` has passed without another.
class Debouncer : public QObject
{
    Q_OBJECT
public:
    explicit Debouncer(std::chrono::milliseconds interval, QObject* parent = nullptr);
    void call(std::function<void()> action);
    void cancel();

private:
    QTimer m_timer;
    std::function<void()> m_action;
};

/// A spinner that shows only when the work it marks lasts longer than 0.25 s.
class DelayedSpinner : public QWidget
{
    Q_OBJECT
public:
    explicit DelayedSpinner(QWidget* parent = nullptr);
    void start();
    void stop();
    bool isSpinning() const;

private:
    QTimer m_delay;
    ActivityIndicator* m_spinner;
};

/// A window that closes when it stops being the active one and reports its close exactly once.
class EphemeralWindow : public QWidget
{
    Q_OBJECT
public:
    explicit EphemeralWindow(QWidget* parent = nullptr);

Q_SIGNALS:
    void closedOnce();

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    bool m_reported = false;
};

} // namespace corvane::ui
