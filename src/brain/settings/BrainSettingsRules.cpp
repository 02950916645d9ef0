/*
 * Turns brain settings input into what the screen stores, says and lays out: trimmed lists,
 * labels, explanations and drop-down geometry. The functions share no state and do not call each
 * other, so their order does not matter.
 */
#include "brain/settings/BrainSettingsRules.h"

#include "foundation/Graphemes.h"

#include <algorithm>

namespace corvane::brainsettings {

QStringList cleanIgnoreList(const QString& text)
{
    QStringList entries;
    for (const QString& line : text.split(u'\n', Qt::SkipEmptyParts)) {
        qsizetype begin = 0;
        qsizetype end = line.size();
        const auto blank = [](QChar c) {
            return c == u' ' || c == u'\t';
        };
        while (begin < end && blank(line.at(begin))) {
            ++begin;
        }
        while (end > begin && blank(line.at(end - 1))) {
            --end;
        }
        // A line of blanks alone leaves begin equal to end and is dropped here; SkipEmptyParts
        // removes just the lines without characters.
        if (end > begin) {
            entries.append(line.mid(begin, end - begin));
        }
    }
    return entries;
}

bool hasLetterOrDigit(const QString& name)
{
    // Whole code points are tested because a letter beyond 16 bits is two surrogates in a QString,
    // and neither half counts as a letter.
    const QList<uint> points = name.toUcs4();
    return std::any_of(
        points.cbegin(), points.cend(), [](uint point) { return QChar::isLetterOrNumber(char32_t(point)); });
}

QString modelLabel(const QString& model, const QString& provider)
{
    return model + QStringLiteral(" (") + provider + u')';
}

QStringList providerSections(const ModelsByProvider& models)
{
    QStringList providers;
    for (const auto& [provider, ids] : models) {
        if (!ids.isEmpty()) {
            providers.append(provider);
        }
    }
    return providers;
}

QString redactionExplanation(BrainSmartRedactionMode mode, bool globalSwitchOn)
{
    switch (mode) {
    case BrainSmartRedactionMode::alwaysEnable:
        return QStringLiteral("This Brain will always anonymize sensitive identifiers before cloud calls, even if the "
                              "global setting is off.");
    case BrainSmartRedactionMode::disableForBrain:
        return QStringLiteral("Cloud features for this Brain will send raw Brain text and query terms.");
    case BrainSmartRedactionMode::useGlobal:
        break;
    }
    return globalSwitchOn ? QStringLiteral("This Brain will anonymize sensitive identifiers before cloud calls.")
                          : QStringLiteral("This Brain follows the global setting and will not redact.");
}

QRect panelRect(const QRect& anchor, const QSize& panel, const QRect& available, int xOffset, int gap)
{
    int x = anchor.center().x() - panel.width() / 2 + xOffset;
    // The left limit is applied last, so a panel wider than `available` starts at its left edge.
    // QRect's right() and bottom() lie inside the rectangle, hence each + 1.
    x = std::max(available.left(), std::min(x, available.right() + 1 - panel.width()));
    const int roomBelow = available.bottom() + 1 - (anchor.bottom() + 1 + gap);
    const int roomAbove = anchor.top() - gap - available.top();
    if (panel.height() <= roomBelow) {
        return QRect(x, anchor.bottom() + 1 + gap, panel.width(), panel.height());
    }
    if (panel.height() <= roomAbove) {
        return QRect(x, anchor.top() - gap - panel.height(), panel.width(), panel.height());
    }
    // Neither side fits. With available rows 0 to 99, an anchor on rows 20 to 39 and a gap of 4,
    // 56 rows are free below and 16 above: a panel of 80 opens at row 44, cut to 56.
    if (roomBelow >= roomAbove) {
        return QRect(x, anchor.bottom() + 1 + gap, panel.width(), std::max(0, roomBelow));
    }
    const int height = std::max(0, roomAbove);
    return QRect(x, anchor.top() - gap - height, panel.width(), height);
}

int offlineListHeight(int entries)
{
    // The limit is reached at 9 entries: 40 * 9 + 40 = 400.
    return std::min(40 * entries + 40, 400);
}

} // namespace corvane::brainsettings
