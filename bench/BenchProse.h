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

/// The personal values of the benchmarks' prose in each language, and the words joining them to the next.
inline const Prose& englishWords()
{
    static const Prose words { englishFiller(),
        { u"Anna Schmidt"_qs, u"john.miller@example.org"_qs, u"+49 30 1234567"_qs, u"4111 1111 1111 1111"_qs,
            u"DE89 3704 0044 0532 0130 00"_qs, u"Siemens AG"_qs, u"Berlin"_qs, u"(555) 123-4567"_qs,
            u"Pierre Dubois"_qs, u"sarah_j@mail.co.uk"_qs },
        u" said the "_qs };
    return words;
}

inline const Prose& germanWords()
{
    static const Prose words { germanFiller(),
        { u"Anna Schmidt"_qs, u"in Welzhausen"_qs, u"nach Bad Wildungen"_qs, u"+49 30 1234567"_qs,
            u"DE89 3704 0044 0532 0130 00"_qs, u"Brandt Logistik GmbH"_qs, u"Herr Brandt aus Eschwege"_qs,
            u"in Rosenheim Markus Lehner"_qs, u"k.weber@beispiel.de"_qs, u"Lindenweg 4, 34117 Kassel"_qs },
        u" sagte der "_qs };
    return words;
}

inline const Prose& frenchWords()
{
    static const Prose words { frenchFiller(),
        { u"Pierre Dubois"_qs, u"à Villeurbanne"_qs, u"Mme Lefèvre"_qs, u"+33 1 23 45 67 89"_qs,
            u"FR76 3000 6000 0112 3456 7890 189"_qs, u"Dubois Transports SARL"_qs, u"12 rue de la Paix, 75002 Paris"_qs,
            u"claire.martin@exemple.fr"_qs, u"chez Renault"_qs, u"Jean-Luc Moreau"_qs },
        u" a dit le "_qs };
    return words;
}

inline const Prose& spanishWords()
{
    static const Prose words { spanishFiller(),
        { u"María García"_qs, u"en Alcobendas"_qs, u"la señora Beltrán"_qs, u"+34 912 345 678"_qs,
            u"ES91 2100 0418 4502 0005 1332"_qs, u"Construcciones Ibarra S.L."_qs, u"Calle Mayor 25, 28013 Madrid"_qs,
            u"jorge.ruiz@ejemplo.es"_qs, u"de Telefónica"_qs, u"José Luis Ortega"_qs },
        u" dijo el "_qs };
    return words;
}

} // namespace corvane::bench
