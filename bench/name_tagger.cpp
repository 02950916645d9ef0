// bench-deps: corvane_platform
// The name tagger alone on 1 MiB of German and English prose with a few names in it: German capitalises every
// noun, so nearly every other word is asked the name rules, which makes German the tagger's slow case.
#include "platform/LanguageTaggerGazetteer.h"

#include <benchmark/benchmark.h>

#include <random>

using namespace corvane;

namespace {

struct Words
{
    QStringList filler;
    QStringList personal;
    QString joint;
};

const Words& englishWords()
{
    static const Words words { { u"the"_qs, u"project"_qs, u"review"_qs, u"was"_qs, u"moved"_qs, u"to"_qs, u"next"_qs,
                                   u"week"_qs, u"because"_qs, u"budget"_qs, u"numbers"_qs, u"need"_qs, u"another"_qs,
                                   u"check"_qs, u"and"_qs, u"team"_qs, u"agreed"_qs, u"on"_qs, u"plan"_qs,
                                   u"draft"_qs },
        { u"Anna Schmidt"_qs, u"Siemens AG"_qs, u"Berlin"_qs, u"Pierre Dubois"_qs, u"the University of Bristol"_qs,
            u"Dr. Aoife Brennan"_qs, u"in Ludlow"_qs },
        u" said the "_qs };
    return words;
}

const Words& germanWords()
{
    static const Words words { { u"die"_qs, u"Besprechung"_qs, u"wurde"_qs, u"auf"_qs, u"nächste"_qs, u"Woche"_qs,
                                   u"verschoben"_qs, u"weil"_qs, u"das"_qs, u"Budget"_qs, u"in"_qs, u"Frage"_qs,
                                   u"steht"_qs, u"und"_qs, u"Team"_qs, u"nach"_qs, u"Hause"_qs, u"Region"_qs, u"mit"_qs,
                                   u"Entwurf"_qs },
        { u"Anna Schmidt"_qs, u"in Welzhausen"_qs, u"nach Bad Wildungen"_qs, u"Brandt Logistik GmbH"_qs,
            u"Herr Brandt aus Eschwege"_qs, u"in Rosenheim Markus Lehner"_qs, u"Lindenweg 4, 34117 Kassel"_qs },
        u" sagte der "_qs };
    return words;
}

QString makeText(qsizetype size, const Words& words)
{
    std::mt19937 random(42);
    QString text;
    text.reserve(size + 64);
    qsizetype personalChars = 0;
    while (text.size() < size) {
        if (personalChars < 0.02 * double(text.size())) {
            const QString& value = words.personal[random() % words.personal.size()];
            text += value;
            personalChars += value.size();
            text += words.joint;
        } else {
            text += words.filler[random() % words.filler.size()];
            text += (random() % 12 == 0) ? QStringLiteral(". ") : QStringLiteral(" ");
        }
    }
    return text;
}

void tag(benchmark::State& state, const Words& words, const QString& language)
{
    const QString text = makeText(state.range(0), words);
    const GazetteerLanguageTagger tagger;
    // The word lists load on first use; the steady state is what a long document costs.
    benchmark::DoNotOptimize(tagger.nameTokens(text.left(1000), language));
    for (auto _ : state) {
        benchmark::DoNotOptimize(tagger.nameTokens(text, language));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * text.size());
}

void BM_TagGerman(benchmark::State& state)
{
    tag(state, germanWords(), u"de"_qs);
}
BENCHMARK(BM_TagGerman)->Arg(1 << 20)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_TagEnglish(benchmark::State& state)
{
    tag(state, englishWords(), u"en"_qs);
}
BENCHMARK(BM_TagEnglish)->Arg(1 << 20)->Unit(benchmark::kMillisecond)->UseRealTime();

// Without a language the tagger first guesses one from the text's function words.
void BM_TagGermanUnknownLanguage(benchmark::State& state)
{
    tag(state, germanWords(), QString());
}
BENCHMARK(BM_TagGermanUnknownLanguage)->Arg(1 << 20)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
