#pragma once

#include <QString>
#include <QStringList>

#include <random>

namespace corvane::bench {

/// Made-up prose for the detector's benchmarks: everyday words with personal values strewn in.
struct Prose
{
    QStringList filler;
    QStringList personal;
    QString joint;
};

inline QStringList englishFiller()
{
    return { u"the"_qs, u"project"_qs, u"review"_qs, u"was"_qs, u"moved"_qs, u"to"_qs, u"next"_qs, u"week"_qs,
        u"because"_qs, u"budget"_qs, u"numbers"_qs, u"need"_qs, u"another"_qs, u"check"_qs, u"and"_qs, u"team"_qs,
        u"agreed"_qs, u"on"_qs, u"plan"_qs, u"draft"_qs };
}

// German capitalises every noun, so most of its words go through the name rules, and towns outside the lists are
// found by their endings and the words around them.
inline QStringList germanFiller()
{
    return { u"die"_qs, u"Besprechung"_qs, u"wurde"_qs, u"auf"_qs, u"nächste"_qs, u"Woche"_qs, u"verschoben"_qs,
        u"weil"_qs, u"das"_qs, u"Budget"_qs, u"in"_qs, u"Frage"_qs, u"steht"_qs, u"und"_qs, u"Team"_qs, u"nach"_qs,
        u"Hause"_qs, u"Region"_qs, u"mit"_qs, u"Entwurf"_qs };
}

inline QStringList frenchFiller()
{
    return { u"la"_qs, u"réunion"_qs, u"a"_qs, u"été"_qs, u"déplacée"_qs, u"à"_qs, u"la"_qs, u"semaine"_qs,
        u"prochaine"_qs, u"parce"_qs, u"que"_qs, u"le"_qs, u"budget"_qs, u"est"_qs, u"sur"_qs, u"le"_qs, u"tableau"_qs,
        u"et"_qs, u"équipe"_qs, u"avec"_qs };
}

inline QStringList spanishFiller()
{
    return { u"la"_qs, u"reunión"_qs, u"se"_qs, u"movió"_qs, u"a"_qs, u"la"_qs, u"semana"_qs, u"que"_qs, u"viene"_qs,
        u"porque"_qs, u"el"_qs, u"presupuesto"_qs, u"está"_qs, u"en"_qs, u"el"_qs, u"informe"_qs, u"y"_qs, u"equipo"_qs,
        u"por"_qs, u"borrador"_qs };
}

/// About `size` characters of which `personalShare` are personal values; the same text on every run.
inline QString makeProse(qsizetype size, double personalShare, const Prose& prose)
{
    std::mt19937 random(42);
    QString text;
    text.reserve(size + 64);
    qsizetype personalChars = 0;
    while (text.size() < size) {
        if (personalChars < personalShare * double(text.size())) {
            const QString& value = prose.personal[random() % prose.personal.size()];
            text += value;
            personalChars += value.size();
            text += prose.joint;
        } else {
            text += prose.filler[random() % prose.filler.size()];
            text += (random() % 12 == 0) ? QStringLiteral(". ") : QStringLiteral(" ");
        }
    }
    return text;
}

} // namespace corvane::bench
