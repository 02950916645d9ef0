#pragma once

#include "foundation/AppError.h"
#include "foundation/Result.h"

#include <QString>

#include <map>
#include <memory>
#include <type_traits>
#include <typeindex>

namespace corvane {

/// The error domain of the service registry: code 1, a service that was never registered.
inline const QString serviceRegistryErrorDomain = QStringLiteral("ServiceRegistry");

namespace detail {
/// The plain name of a type ("IndexingHub"), without its namespaces.
QString plainTypeName(const std::type_info& type);
} // namespace detail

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

    /// The service registered for `Interface`, or the error "Dependency not registered: <name>".
    template<typename Interface> Result<std::shared_ptr<Interface>> require() const
    {
        if (std::shared_ptr<Interface> found = resolve<Interface>()) {
            return found;
        }
        return AppError(serviceRegistryErrorDomain, 1,
            QStringLiteral("Dependency not registered: ") + detail::plainTypeName(typeid(Interface)));
    }

    /// Checks at start-up that every listed service is there, so that a missing one stops the
    /// launch with its name instead of failing the first caller that asks for it later.
    template<typename... Interfaces> Result<void> requireAll() const
    {
        Result<void> outcome;
        ((outcome = outcome ? checked<Interfaces>() : outcome), ...);
        return outcome;
    }

    template<typename Interface> bool contains() const
    {
        return m_services.contains(std::type_index(typeid(Interface)));
    }

private:
    template<typename Interface> Result<void> checked() const
    {
        if (Result<std::shared_ptr<Interface>> found = require<Interface>(); !found) {
            return found.error();
        }
        return {};
    }

    std::map<std::type_index, std::shared_ptr<void>> m_services;
};

} // namespace corvane
