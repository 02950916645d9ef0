#pragma once

#include <QString>

namespace corvane {

/// `text` with "&", "<" and ">" (and, for attribute values, '"') written as entities.
QString htmlEscaped(const QString& text, bool quotes = true);

} // namespace corvane
