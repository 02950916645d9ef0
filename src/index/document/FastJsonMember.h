#pragma once

#include <simdjson.h>

#include <optional>
#include <string_view>

namespace corvane::fastjson {

/// The value of `key` in `object`; of a repeated key the last one, as the strict reader keeps it,
/// so a record reads the same with either reader.
inline std::optional<simdjson::dom::element> lastMember(simdjson::dom::object object, std::string_view key)
{
    std::optional<simdjson::dom::element> found;
    for (simdjson::dom::key_value_pair field : object) {
        if (field.key == key) {
            found = field.value;
        }
    }
    return found;
}

} // namespace corvane::fastjson
