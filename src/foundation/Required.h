#pragma once

#include "foundation/AppError.h"

#include <memory>
#include <utility>

namespace corvane {

/// A shared service a part cannot do without. It has no empty state: a field of this type left
/// out of a part's inputs does not build, and a null handed in is refused where it is handed in,
/// not found later where a user's action first uses it.
template<typename T> class Required
{
public:
    Required() = delete;
    // Implicit, so that a part's inputs are filled from the environment's shared pointers as they are.
    Required(std::shared_ptr<T> service)
        : m_service(std::move(service))
    {
        if (!m_service) {
            throw AppException(AppError(
                QStringLiteral("Composition"), 1, QStringLiteral("A part was composed without a service it needs.")));
        }
    }

    T& operator*() const { return *m_service; }
    T* operator->() const { return m_service.get(); }
    T* get() const { return m_service.get(); }
    const std::shared_ptr<T>& shared() const { return m_service; }
    operator std::shared_ptr<T>() const { return m_service; }

private:
    std::shared_ptr<T> m_service;
};

} // namespace corvane
