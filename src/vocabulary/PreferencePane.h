#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace corvane {

/// The panes of the preferences, in list order. Every part of the program that opens the
/// preferences on a pane names it with this type, usually made from the pane's title.
enum class PreferenceLeftSideType
{
    general,
    privacy,
    offLineAI,
    appearance,
    aiProviders,
    modelSettings,
    tone,
    shortcuts,
    snippets,
    audio,
    support,
    iOS,
};

/// The twelve panes in list order.
const QList<PreferenceLeftSideType>& allPreferencePanes();
/// The pane's title, which is also its raw value ("Offline AI").
QString title(PreferenceLeftSideType pane);
/// The symbol name of the pane's row ("wifi.slash").
QString iconName(PreferenceLeftSideType pane);
/// The pane whose title equals `title` exactly (case-sensitive, no trimming); none otherwise.
std::optional<PreferenceLeftSideType> preferencePaneFromTitle(const QString& title);

} // namespace corvane
