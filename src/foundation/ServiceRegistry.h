#pragma once

#include <map>
#include <memory>
#include <type_traits>
#include <typeindex>

namespace corvane {

/// The services of the running program, looked up by type. Only the composition root (the
/// application delegate and `main`) uses it, to build the parts it then passes services to by
/// constructor; nothing else reaches into it. Main thread only.
class ServiceRegistry
{
public:
    /// Makes `service` the one answer for `Interface`, replacing an earlier one. The interface is
    /// named explicitly so that an implementation is never filed under its concrete type by mistake.
    /// A QObject service must have no parent: the registry shares its ownership.
    template<typename Interface> void registerService(std::type_identity_t<std::shared_ptr<Interface>> service)
    {
        m_services[std::type_index(typeid(Interface))] = std::move(service);
    }

    /// The service registered for `Interface`, or null when there is none.
    template<typename Interface> std::shared_ptr<Interface> resolve() const
    {
        const auto found = m_services.find(std::type_index(typeid(Interface)));
        if (found == m_services.end()) {
            return nullptr;
        }
        return std::static_pointer_cast<Interface>(found->second);
    }

    template<typename Interface> bool contains() const
    {
        return m_services.contains(std::type_index(typeid(Interface)));
    }

private:
    std::map<std::type_index, std::shared_ptr<void>> m_services;
};

} // namespace corvane
