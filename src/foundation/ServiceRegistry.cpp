/*
 * Turns a mangled type name into the short one used in registry errors.
 */
#include "foundation/ServiceRegistry.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace corvane::detail {

QString plainTypeName(const std::type_info& type)
{
    int status = 0;
    // `__cxa_demangle` returns memory from `malloc`, so `std::free` has to release it.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    QString name = QString::fromUtf8(status == 0 && demangled ? demangled.get() : type.name());
    const qsizetype scope = name.lastIndexOf(QStringLiteral("::"));
    return scope < 0 ? name : name.mid(scope + 2);
}

} // namespace corvane::detail
