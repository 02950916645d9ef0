#pragma once

#include "detector/GazetteerLanguageTagger.h"
#include "platform/Cld2LanguageIdentifier.h"
#include "platform/PatternDataDetector.h"
#include "redaction/PIIDetector.h"
#include "redaction/QtPrinters.h"

#include <gtest/gtest.h>

#include <initializer_list>

// The detector's rules are asked through the detector redaction uses, with the language identification and data
// detector beside them: a rule that finds a name another reading then drops has found nothing.
namespace detector_cases {

using namespace corvane;

/// A sentence and what the detector must find in it, in order.
struct NameCase
{
    const char16_t* sentence;
    QStringList names;
};

/// Each sentence's detections as `describe` writes them (an empty description leaves one out), against the case.
template<typename Describe> inline void expectDetections(std::initializer_list<NameCase> cases, Describe describe)
{
    const PIIDetector detector(std::make_shared<GazetteerLanguageTagger>(), std::make_shared<Cld2LanguageIdentifier>(),
        std::make_shared<PatternDataDetector>());
    for (const NameCase& c : cases) {
        const QString sentence = QString::fromUtf16(c.sentence);
        QStringList found;
        for (const DetectedPIIEntity& e : detector.detectAll(sentence)) {
            if (const QString described = describe(e); !described.isEmpty()) {
                found << described;
            }
        }
        EXPECT_EQ(found, c.names) << qPrintable(sentence);
    }
}

/// The names, places and firms found, by their text.
inline void expectNames(std::initializer_list<NameCase> cases)
{
    expectDetections(cases, [](const DetectedPIIEntity& e) { return isNameKind(e.type) ? e.text : QString(); });
}

/// Everything found, each as "kind:text".
inline void expectFound(std::initializer_list<NameCase> cases)
{
    expectDetections(cases, [](const DetectedPIIEntity& e) -> QString { return rawValue(e.type) + u':' + e.text; });
}

} // namespace detector_cases
