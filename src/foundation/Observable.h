#pragma once

#include <QMetaObject>
#include <QObject>

#include <concepts>
#include <memory>
#include <utility>

namespace corvane {

/// A model that views watch. `objectWillChange` is emitted before every write of a published
/// property, also when the new value equals the old one, so the new value is not readable yet
/// when it arrives: a view answers it by scheduling a redraw (`update()`), not by reading the
/// model on the spot. Models live on the main thread and never know their views.
class ObservableObject : public QObject
{
    Q_OBJECT
public:
    explicit ObservableObject(QObject* parent = nullptr);

    /// Announces a change of state that is not held in a `Published` member.
    void sendWillChange() { Q_EMIT objectWillChange(); }

Q_SIGNALS:
    void objectWillChange();
};

/// A model of rows that change often (chat rows while a reply streams). Besides the whole-object
/// announcement it says which row changed, after the change, so a view redraws only that row.
class ObservableList : public ObservableObject
{
    Q_OBJECT
public:
    explicit ObservableList(QObject* parent = nullptr);

Q_SIGNALS:
    /// Emitted after row `row` was rewritten in place; the row count is unchanged.
    void rowChanged(int row);

protected:
    /// Announces the change, runs `write`, then names the row.
    template<std::invocable Write> void changeRow(int row, Write&& write)
    {
        sendWillChange();
        std::forward<Write>(write)();
        Q_EMIT rowChanged(row);
    }
};

namespace detail {
/// Carries a published property's own change signal (templates cannot declare signals).
class PublishedNotifier : public QObject
{
    Q_OBJECT
Q_SIGNALS:
    void changed();
};
} // namespace detail

/// A property of an `ObservableObject`. Every `set` emits the owner's `objectWillChange`, stores the
/// value, then calls this property's subscribers with the new value — also when the value is equal
/// to the old one, as the owner's watchers expect one announcement per write. Main thread only.
template<typename T> class Published
{
public:
    explicit Published(ObservableObject* owner, T initial = T {})
        : m_owner(owner)
        , m_value(std::move(initial))
    { }
    Published(const Published&) = delete;
    Published& operator=(const Published&) = delete;

    const T& get() const { return m_value; }

    void set(T value)
    {
        m_owner->sendWillChange();
        m_value = std::move(value);
        notify();
    }

    /// Changes the value in place (append to a list, edit a field) with the same announcements as
    /// `set`.
    template<std::invocable<T&> Edit> void update(Edit&& edit)
    {
        m_owner->sendWillChange();
        std::forward<Edit>(edit)(m_value);
        notify();
    }

    /// Calls `callback(newValue)` after each later write, until `context` or this property is
    /// destroyed or the returned connection is disconnected. The current value is not delivered on
    /// subscription: read it with `get()`.
    template<std::invocable<const T&> Callback> QMetaObject::Connection subscribe(QObject* context, Callback callback)
    {
        if (!m_notifier) {
            m_notifier = std::make_unique<detail::PublishedNotifier>();
        }
        return QObject::connect(m_notifier.get(), &detail::PublishedNotifier::changed, context,
            [this, callback = std::move(callback)]() { callback(m_value); });
    }

private:
    void notify()
    {
        if (m_notifier) {
            Q_EMIT m_notifier->changed();
        }
    }

    ObservableObject* m_owner;
    T m_value;
    // Made on first subscription: most properties are only watched through the owner.
    std::unique_ptr<detail::PublishedNotifier> m_notifier;
};

} // namespace corvane
