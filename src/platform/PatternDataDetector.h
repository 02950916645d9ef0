#pragma once

#include "platform/DataDetector.h"

namespace corvane {

/// The Linux data detector: links (http, https and "www." addresses), phone numbers, dates (numeric
/// forms and month names in English, German, French and Spanish) and postal addresses (house number
/// and street in the usual English, German, French and Spanish orders, with an optional postcode and
/// town). Addresses are the weakest: only these shapes are found. Safe from any thread.
class PatternDataDetector : public DataDetector
{
public:
    QList<Match> matches(const QString& text) const override;
};

} // namespace corvane
