#pragma once

#include <QKeyCombination>
#include <QList>
#include <QString>

#include <optional>

namespace corvane::mainwindow {

/// One step of the brain-screen tour: the anchor it points at (its identity), the card's heading
/// and its explanation.
struct BrainSpotlightStep
{
    QString id;
    QString title;
    QString body;
    bool operator==(const BrainSpotlightStep&) const = default;
};

/// The full tour in the order it is shown; the store edition, which has no auto-sync, skips that step.
QList<BrainSpotlightStep> brainSpotlightFullTour(bool storeEdition);
/// The step that points at `anchor`, if the full tour has one.
std::optional<BrainSpotlightStep> brainSpotlightStep(const QString& anchor);

/// The main window's key that (re)starts the tour: Ctrl+Alt+B. The design's Control-Command-B is
/// the default of a global hot key here (Ctrl+Meta+B), whose grab would take it before the window
/// saw it, and Meta chords are often the desktop's own.
QKeyCombination tourRestartKey();

} // namespace corvane::mainwindow
