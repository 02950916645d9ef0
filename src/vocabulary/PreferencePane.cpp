/*
 * Maps each preferences pane to its title and icon and finds a pane by its title. One table serves
 * all the lookups, with the enumerator's number as the row index, so the enum and the table must
 * keep the same order and length.
 */
#include "vocabulary/PreferencePane.h"

namespace corvane {

namespace {

struct PaneRow
{
    const char16_t* title;
    const char16_t* icon;
};

// Row 2, for instance, is offLineAI: "Offline AI" with "wifi.slash". A pane inserted in the enum
// needs its row at the same position, or the later panes take their neighbour's texts.
constexpr PaneRow paneRows[] = {
    { u"General", u"gearshape" },
    { u"Privacy", u"lock" },
    { u"Offline AI", u"wifi.slash" },
    { u"Appearance", u"paintpalette" },
    { u"AI Providers", u"cpu" },
    { u"Model Settings", u"message" },
    { u"Tone", u"pencil.and.outline" },
    { u"Shortcuts", u"keyboard" },
    { u"Snippets", u"text.quote" },
    { u"Audio", u"headphones" },
    { u"Support", u"questionmark.circle" },
    { u"iOS", u"iphone.rear.camera" },
};

} // namespace

const QList<PreferenceLeftSideType>& allPreferencePanes()
{
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid.
    static const QList<PreferenceLeftSideType> panes = [] {
        QList<PreferenceLeftSideType> all;
        for (int index = 0; index < int(std::size(paneRows)); ++index) {
            all.append(PreferenceLeftSideType(index));
        }
        return all;
    }();
    return panes;
}

// There is no range check: the pane must be one of the enumerators.
QString title(PreferenceLeftSideType pane)
{
    return QString::fromUtf16(paneRows[int(pane)].title);
}

QString iconName(PreferenceLeftSideType pane)
{
    return QString::fromUtf16(paneRows[int(pane)].icon);
}

std::optional<PreferenceLeftSideType> preferencePaneFromTitle(const QString& title)
{
    for (int index = 0; index < int(std::size(paneRows)); ++index) {
        if (title == QStringView(paneRows[index].title)) {
            return PreferenceLeftSideType(index);
        }
    }
    return std::nullopt;
}

} // namespace corvane
