#pragma once

#include <QHash>
#include <QKeyCombination>
#include <QObject>
#include <QString>

namespace corvane {

/// System-wide key combinations: a grabbed combination reaches the program whichever application
/// is in front. Each grab has a name; `released(name)` fires once per key release of its
/// combination. GUI thread.
class GlobalHotKeys : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    ~GlobalHotKeys() override;

    /// False where the desktop does not let one program take keys from the others (Wayland, no
    /// display); every grab then fails.
    virtual bool isAvailable() const = 0;
    /// Takes `combination` for `name`, replacing that name's earlier grab. False when the
    /// combination cannot be taken (another program holds it, a key this keyboard lacks).
    virtual bool grab(const QString& name, QKeyCombination combination) = 0;
    /// Gives the name's combination back to the other applications; nothing when not grabbed.
    virtual void release(const QString& name) = 0;

Q_SIGNALS:
    void released(const QString& name);
};

/// Where global keys cannot be taken.
class UnavailableHotKeys final : public GlobalHotKeys
{
    Q_OBJECT
public:
    using GlobalHotKeys::GlobalHotKeys;
    bool isAvailable() const override { return false; }
    bool grab(const QString&, QKeyCombination) override { return false; }
    void release(const QString&) override { }
};

/// Test double: keeps the grabs and lets the test press a combination.
class RecordingHotKeys final : public GlobalHotKeys
{
    Q_OBJECT
public:
    using GlobalHotKeys::GlobalHotKeys;
    bool isAvailable() const override { return true; }
    bool grab(const QString& name, QKeyCombination combination) override;
    void release(const QString& name) override { m_grabs.remove(name); }

    const QHash<QString, QKeyCombination>& grabs() const { return m_grabs; }
    bool isGrabbed(const QString& name) const { return m_grabs.contains(name); }
    /// Combinations that other programs hold: grabbing them fails.
    void setTakenElsewhere(QList<QKeyCombination> taken) { m_taken = std::move(taken); }
    /// The user presses and releases `combination`: the grab holding it fires. False when none does.
    bool press(QKeyCombination combination);

private:
    QHash<QString, QKeyCombination> m_grabs;
    QList<QKeyCombination> m_taken;
};

} // namespace corvane
