#pragma once

#include "foundation/TextStream.h"

#include <QCoro/QCoroTask>

namespace corvane::bench {

/// Reads a stream to its end as a consumer would; the characters it carried.
inline QCoro::Task<qint64> consume(TextStream stream)
{
    qint64 characters = 0;
    auto it = co_await stream.begin();
    while (it != stream.end()) {
        characters += (*it).size();
        co_await ++it;
    }
    co_return characters;
}

} // namespace corvane::bench
