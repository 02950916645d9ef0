#include "foundation/NumberLabels.h"

#include <QSet>
#include <QStringList>

#include <algorithm>

namespace corvane {

namespace {

// Words that label a number as something other than a phone number: order, invoice, tracking and
// serial numbers in the four languages, and the like.
const QSet<QString>& labels()
{
    static const QSet<QString> labels = [] {
        QSet<QString> set;
        for (const char16_t* w : { u"order", u"orders", u"po", u"invoice", u"inv", u"tracking", u"serial", u"sn",
                 u"s/n", u"ref", u"reference", u"ticket", u"item", u"sku", u"part", u"model", u"batch", u"lot",
                 u"shipment", u"parcel", u"receipt", u"transaction", u"version", u"firmware", u"release", u"build",
                 u"zip", u"postcode", u"bestellung", u"bestellnummer", u"auftrag", u"auftragsnummer", u"rechnung",
                 u"rechnungsnummer", u"sendungsnummer", u"sendung", u"seriennummer", u"kundennummer", u"artikelnummer",
                 u"vorgang", u"aktenzeichen", u"commande", u"facture", u"suivi", u"colis", u"série", u"serie",
                 u"référence", u"dossier", u"pedido", u"factura", u"envío", u"envio", u"seguimiento", u"albarán",
                 u"albaran", u"referencia", u"expediente",
                 // Numbered parts of documents and versions of software, which look like addresses
                 // of machines ("section 4.2.1.3", "Kapitel 2.4.1.6", "versión 1.8.2.4").
                 u"section", u"sections", u"sec", u"clause", u"figure", u"fig", u"table", u"chapter", u"paragraph",
                 u"para", u"step", u"article", u"art", u"annex", u"appendix", u"page", u"rule", u"kernel", u"python",
                 u"patch", u"revision", u"rev", u"ver", u"v", u"§", u"abschnitt", u"kapitel", u"ziffer", u"absatz",
                 u"abbildung", u"abb", u"tabelle", u"anhang", u"schritt", u"artikel", u"paragraf", u"randnummer",
                 u"chapitre", u"annexe", u"alinéa", u"étape", u"paragraphe", u"tableau", u"noyau", u"micrologiciel",
                 u"sección", u"seccion", u"capítulo", u"capitulo", u"cláusula", u"clausula", u"artículo", u"articulo",
                 u"apartado", u"párrafo", u"parrafo", u"figura", u"tabla", u"anexo", u"paso", u"núcleo", u"nucleo",
                 u"compilación", u"compilacion", u"versión", u"norma",
                 // Batches, policies, books and runs, whose numbers are hyphenated like phone numbers.
                 u"charge", u"chargennummer", u"lote", u"policy", u"póliza", u"poliza", u"isbn", u"issn", u"ean",
                 u"seed", u"commit", u"case", u"error", u"fehler", u"fehlercode", u"erreur",
                 // Bank codes, which name a bank and not its customer.
                 u"blz", u"bankleitzahl", u"sort",
                 // German labels shortened before their "-Nr." ("Kd.-Nr.", "Rg.-Nr.", "Vers.-Nr.") and references.
                 u"kd", u"rg", u"best", u"vers", u"auftr", u"mitgl", u"vertr", u"lief", u"referenz", u"mandatsreferenz",
                 // Contracts and memberships, which number the agreement and not a line to call.
                 u"contract", u"contrat", u"contrato", u"membership", u"adhérent", u"adherent", u"socio",
                 // A firm's tax and register numbers, grouped like phone numbers on its letters and invoices.
                 u"vat", u"ust", u"idnr", u"tva", u"siret", u"siren", u"iva", u"cif", u"hrb", u"hra" }) {
            set.insert(QString::fromUtf16(w));
        }
        return set;
    }();
    return labels;
}

// Words between a label and its number: "Order number: …", "Rechnung Nr. …", "facture n° …".
const QSet<QString>& fillers()
{
    static const QSet<QString> fillers = [] {
        QSet<QString> set;
        for (const char16_t* w :
            { u"number", u"no", u"nr", u"n", u"nº", u"n°", u"º", u"°", u"num", u"id", u"code", u"de", u"du", u"of",
                u"is", u"ist", u"est", u"es", u"lautet", u"the", u"your", u"our", u"ihre", u"votre", u"su" }) {
            set.insert(QString::fromUtf16(w));
        }
        return set;
    }();
    return fillers;
}

// Currency codes and names, in lower case, that stand beside an amount; signs are told by their category.
const QSet<QString>& currencies()
{
    static const QSet<QString> set = [] {
        QSet<QString> all;
        for (const char16_t* w : { u"eur", u"euro", u"euros", u"usd", u"gbp", u"chf", u"sfr", u"dollar", u"dollars",
                 u"pound", u"pounds", u"franc", u"francs", u"pesos" }) {
            all.insert(QString::fromUtf16(w));
        }
        return all;
    }();
    return set;
}

bool isCurrencyUnit(QChar c)
{
    return c.category() == QChar::Symbol_Currency;
}

// A German compound naming a number ("Vertragsnummer", "Mitgliedsnr", "Zählernummer") labels it as what its first
// part says; only the parts that make it a line to call ("Telefonnummer", "Rückrufnummer", "Handynr") or a house's
// ("Hausnummer") leave the number a phone's or an address's.
bool isCompoundNumberLabel(const QString& word)
{
    const qsizetype stem = word.endsWith(u"nummer") ? word.size() - 6 : word.endsWith(u"nr") ? word.size() - 2 : -1;
    if (stem < 3 || !std::all_of(word.begin(), word.end(), [](QChar c) { return c.isLetter(); })) {
        return false;
    }
    const QStringView first = QStringView(word).first(stem);
    for (const char16_t* line : { u"tel", u"ruf", u"handy", u"mobil", u"fax", u"hotline", u"service", u"notfall",
             u"kontakt", u"zentral", u"durchwahl", u"whatsapp", u"sms", u"festnetz", u"büro", u"buero", u"privat",
             u"direkt", u"apparat", u"haus", u"funk", u"dienst", u"geschäfts", u"firmen", u"praxis", u"zimmer" }) {
        if (first.contains(QStringView(line))) {
            return false;
        }
    }
    return true;
}

} // namespace

bool isMoneyAmount(const QString& text, qsizetype start, qsizetype end)
{
    // A sign written against the number, or a code or name one blank away.
    qsizetype before = start;
    while (before > 0 && before > start - 2 && text[before - 1].isSpace()) {
        --before;
    }
    if (before > 0 && isCurrencyUnit(text[before - 1])) {
        return true;
    }
    qsizetype wordStart = before;
    while (wordStart > 0 && text[wordStart - 1].isLetter()) {
        --wordStart;
    }
    if (wordStart < before && currencies().contains(text.mid(wordStart, before - wordStart).toLower())) {
        return true;
    }
    // Cents written on ("1 250 000,00 €") stand between the number and its currency.
    qsizetype after = end;
    if (after + 1 < text.size() && (text[after] == u',' || text[after] == u'.') && text[after + 1].isDigit()) {
        after += 2;
        while (after < text.size() && after < end + 3 && text[after].isDigit()) {
            ++after;
        }
    }
    const qsizetype afterCents = after;
    while (after < text.size() && after < afterCents + 2 && text[after].isSpace()) {
        ++after;
    }
    if (after < text.size() && isCurrencyUnit(text[after])) {
        return true;
    }
    qsizetype wordEnd = after;
    while (wordEnd < text.size() && text[wordEnd].isLetter()) {
        ++wordEnd;
    }
    return wordEnd > after && currencies().contains(text.mid(after, wordEnd - after).toLower());
}

bool isLabelledNumber(const QString& text, qsizetype start)
{
    const QString before = text.mid(std::max<qsizetype>(0, start - 48), std::min<qsizetype>(start, 48)).toLower();
    const auto inWord = [](QChar c) {
        return c.isLetterOrNumber() || c == u'°' || c == u'º' || c == u'/' || c == u'§';
    };
    // Going back over fillers and the earlier parts of the same code ("1Z 999 AA1 0123 …"), word by word from the
    // number: asked of every number a long text holds, where only the last few words before it are read.
    qsizetype end = before.size();
    for (int taken = 0; taken < 6; ++taken) {
        while (end > 0 && !inWord(before[end - 1])) {
            --end;
        }
        if (end == 0) {
            return false;
        }
        qsizetype from = end;
        while (from > 0 && inWord(before[from - 1])) {
            --from;
        }
        const QString w = before.mid(from, end - from);
        end = from;
        if (labels().contains(w) || isCompoundNumberLabel(w)) {
            return true;
        }
        const bool partOfCode = std::any_of(w.begin(), w.end(), [](QChar c) { return c.isDigit(); });
        if (!fillers().contains(w) && !partOfCode) {
            return false;
        }
    }
    return false;
}

} // namespace corvane
