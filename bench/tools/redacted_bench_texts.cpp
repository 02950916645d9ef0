// bench-deps: corvane_redaction
// redacted_bench_texts [SIZE]
// Prints every text the redaction benchmark measures (SIZE characters each, 1 MiB when not given) as the program's
// redactor sends it, one after another: a change made for speed must leave this output as it was, which a hash of
// it before and after shows.
#include "../BenchBusinessProse.h"
#include "../BenchConversation.h"
#include "../BenchProse.h"
#include "detector/GazetteerLanguageTagger.h"
#include "platform/Cld2LanguageIdentifier.h"
#include "platform/PatternDataDetector.h"
#include "redaction/PIIDetector.h"
#include "redaction/PIIRedactor.h"

#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

using namespace corvane;

int main(int argc, char** argv)
{
    const qsizetype size = argc > 1 ? std::atoll(argv[1]) : qsizetype(1) << 20;
    QList<QString> texts;
    for (const bench::Prose* words :
        { &bench::englishWords(), &bench::germanWords(), &bench::frenchWords(), &bench::spanishWords() }) {
        texts.append(bench::makeProse(size, 0.02, *words));
    }
    for (const bench::BusinessProse* words : { &bench::englishBusinessProse(), &bench::germanBusinessProse(),
             &bench::frenchBusinessProse(), &bench::spanishBusinessProse() }) {
        texts.append(bench::makeBusinessProse(size, 0.03, *words));
    }
    for (const bench::Conversation* words : { &bench::englishConversation(), &bench::germanConversation(),
             &bench::frenchConversation(), &bench::spanishConversation() }) {
        texts.append(bench::makeConversation(size, 0.03, *words));
        texts.append(bench::makeConversation(size, 0.08, *words));
    }
    QTemporaryDir dir;
    PIIRedactor redactor({ std::make_shared<PIIDetector>(std::make_shared<GazetteerLanguageTagger>(),
                               std::make_shared<Cld2LanguageIdentifier>(), std::make_shared<PatternDataDetector>()),
        nullptr, nullptr, nullptr, EntityMapFiles(dir.path()), 256 });
    int scope = 0;
    for (const QString& text : texts) {
        const QByteArray redacted
            = redactor.redact(text, u"Bench"_qs, QString::number(++scope)).anonymizedText.toUtf8();
        std::fwrite(redacted.constData(), 1, std::size_t(redacted.size()), stdout);
        std::fputs("\n----\n", stdout);
    }
    return 0;
}
