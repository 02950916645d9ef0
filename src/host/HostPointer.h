#pragma once

#include <QObject>
#include <QPointer>

namespace corvane {

/// A window's hold on the composition behind one of its interfaces, for a window that may outlive
/// the composition on quitting: null once the object implementing the interface is destroyed. The
/// composition is one QObject; a host that is no QObject (a test's double) is taken to live as long
/// as every window over it.
template<class Host> class HostPointer
{
public:
    HostPointer() = default;
    HostPointer(Host& host)
        : m_host(&host)
        , m_object(dynamic_cast<QObject*>(&host))
        , m_followed(m_object != nullptr)
    { }
    HostPointer(Host* host)
        : HostPointer(host ? HostPointer(*host) : HostPointer())
    { }

    Host* get() const { return m_followed && !m_object ? nullptr : m_host; }
    explicit operator bool() const { return get() != nullptr; }
    Host* operator->() const { return get(); }
    Host& operator*() const { return *get(); }

private:
    Host* m_host = nullptr;
    QPointer<QObject> m_object;
    bool m_followed = false;
};

} // namespace corvane
