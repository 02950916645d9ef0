#include "platform/DataDetectorPatterns.h"

#include "foundation/Regex.h"

#include <vector>

namespace corvane {

namespace datadetector {

struct Row
{
    Regex pattern;
    DataDetector::ResultType type;
};

Regex compileRow(const QString& pattern)
{
    auto compiled = Regex::compile(pattern, RegexOption::CaseInsensitive);
    if (!compiled) {
        qFatal("data detector pattern does not compile: %s", qPrintable(compiled.error().message()));
    }
    return compiled.value();
}

const std::vector<Row>& rows()
{
    using T = DataDetector::ResultType;
    static const std::vector<Row> table = [] {
        const QString months = QStringLiteral(
            "(?:jan(?:uary|uar|vier)?|feb(?:ruary|ruar)?|févr(?:ier)?|märz|mar(?:ch|s)?|apr(?:il)?|avr(?:il)?|may|mai|"
            "june?|juni|juin|july?|juli|juil(?:let)?|aug(?:ust)?|août|sep(?:t(?:ember|embre)?)?|oct(?:ober|obre)?|"
            "okt(?:ober)?|nov(?:ember|embre)?|dec(?:ember)?|dez(?:ember)?|déc(?:embre)?|enero|febrero|marzo|abril|mayo|"
            "junio|julio|agosto|septiembre|octubre|noviembre|diciembre)\\.?");
        const QString streetWord = QStringLiteral("[A-ZÄÖÜÉÈÁÍÓÚ][\\p{L}'’.-]+");
        std::vector<Row> r;
        // Longer shapes first: an address that contains a number must not lose it to a phone row.
        r.push_back({ compileRow(QStringLiteral("\\b\\d{1,5}[a-z]?,?\\s+(?:") + streetWord
                          + QStringLiteral("\\s+){1,3}"
                                           "(?:street|st\\.?|avenue|ave\\.?|road|rd\\.?|boulevard|blvd\\.?|lane|ln\\.?|"
                                           "drive|dr\\.?|way|court|"
                                           "ct\\.?|place|pl\\.?|square|terrace|close)\\b(?:,\\s*(?:")
                          + streetWord
                          + QStringLiteral("\\s?){1,3})?(?:,?\\s*(?:[A-Z]{2}\\s+)?\\d{5}(?:-\\d{4})?)?(?:,?\\s*[A-Z]{1,"
                                           "2}\\d[A-Z\\d]?\\s*\\d[A-Z]{2})?")),
            T::address });
        r.push_back({ compileRow(QStringLiteral("\\b[\\p{L}-]*(?:straße|strasse|str\\.|weg|platz|allee|gasse|ring|damm)"
                                                "\\s+\\d{1,4}[a-z]?(?:,\\s*\\d{5}\\s+")
                          + streetWord + QStringLiteral(")?")),
            T::address });
        r.push_back(
            { compileRow(
                  QStringLiteral("\\b\\d{1,4}(?:\\s?(?:bis|ter))?,?\\s+(?:rue|avenue|boulevard|bd|place|chemin|allée|"
                                 "impasse|quai)\\s+(?:(?:de|du|des|la|le|l'|d')\\s*)*")
                  + streetWord + QStringLiteral("(?:\\s+") + streetWord + QStringLiteral(")*(?:,\\s*\\d{5}\\s+")
                  + streetWord + QStringLiteral(")?")),
                T::address });
        r.push_back(
            { compileRow(
                  QStringLiteral("\\b(?:calle|c/"
                                 "|avenida|avda\\.|av\\.|plaza|paseo|carrera|camino)\\s+(?:(?:de|del|la|los|las)\\s+)*")
                  + streetWord + QStringLiteral("(?:\\s+") + streetWord
                  + QStringLiteral(")*,?\\s*(?:n[ºo°]\\.?\\s*)?\\d{1,4}(?:,\\s*\\d{5}\\s+") + streetWord
                  + QStringLiteral(")?")),
                T::address });
        r.push_back({ compileRow(QStringLiteral("\\b(?:https?://|www\\.)[^\\s<>\"']+")), T::link });
        r.push_back({ compileRow(QStringLiteral("\\b\\d{4}-\\d{2}-\\d{2}\\b")), T::date });
        r.push_back({ compileRow(QStringLiteral("\\b\\d{1,2}[./]\\d{1,2}[./](?:\\d{4}|\\d{2})\\b")), T::date });
        r.push_back({ compileRow(QStringLiteral("\\b\\d{1,2}(?:st|nd|rd|th|er|º)?\\.?\\s+(?:de\\s+)?") + months
                          + QStringLiteral("(?:\\s+(?:de\\s+)?\\d{4})?\\b")),
            T::date });
        r.push_back(
            { compileRow(months + QStringLiteral("\\s+\\d{1,2}(?:st|nd|rd|th)?(?:,?\\s+\\d{4})?\\b")), T::date });
        r.push_back({ compileRow(QStringLiteral("(?<![\\w+])(?:\\+\\d{1,3}[\\s.-]?)?(?:\\(\\d{1,5}\\)[\\s.-]?)?\\d{2,5}"
                                                "(?:[\\s.-]\\d{2,5}){1,4}(?!\\w)")),
            T::phoneNumber });
        return r;
    }();
    return table;
}

int digitCount(QStringView text)
{
    int n = 0;
    for (QChar c : text) {
        n += c.isDigit() ? 1 : 0;
    }
    return n;
}

} // namespace datadetector

QList<DataDetector::Match> PatternDataDetector::matches(const QString& text) const
{
    QList<Match> found;
    auto overlapsFound = [&found](qsizetype start, qsizetype end) {
        return std::any_of(found.begin(), found.end(), [&](const Match& m) { return m.start < end && start < m.end; });
    };
    for (const datadetector::Row& row : datadetector::rows()) {
        for (const RegexMatch& m : row.pattern.findAll(text)) {
            qsizetype start = m.start();
            qsizetype end = m.end();
            if (row.type == ResultType::link) {
                // Sentence punctuation after a link is not part of it.
                while (end > start && QStringLiteral(".,;:!?)]}").contains(text[end - 1])) {
                    --end;
                }
            }
            if (row.type == ResultType::phoneNumber) {
                const int digits = datadetector::digitCount(QStringView(text).mid(start, end - start));
                if (digits < 7 || digits > 15) {
                    continue;
                }
            }
            if (end <= start || overlapsFound(start, end)) {
                continue;
            }
            Match match { start, end, row.type, std::nullopt };
            if (row.type == ResultType::link) {
                QString address = text.mid(start, end - start);
                if (address.startsWith(u"www."_qs, Qt::CaseInsensitive)) {
                    address.prepend(u"http://"_qs);
                }
                const QUrl url(address, QUrl::StrictMode);
                if (url.isValid()) {
                    match.url = url;
                }
            }
            found.append(match);
        }
    }
    std::sort(found.begin(), found.end(), [](const Match& a, const Match& b) { return a.start < b.start; });
    return found;
}

} // namespace corvane
