/*
 * Supplies the fixed steps of the brain-screen tour and the key that restarts it. The full list is
 * built afresh on each call, in display order, and the store edition's list is the same one with a
 * step taken out. The lookup by anchor searches that list too, so a step's texts exist in one
 * place; no state is kept between calls.
 */
#include "mainwindow/BrainSpotlightSteps.h"

namespace corvane::mainwindow {

QList<BrainSpotlightStep> brainSpotlightFullTour(bool storeEdition)
{
    QList<BrainSpotlightStep> steps {
        { QStringLiteral("knowledgeBase"), QStringLiteral("Knowledge Base"),
            QStringLiteral("Open the brain's knowledge panel. Files, sources, and instructions live here.") },
        { QStringLiteral("addFiles"), QStringLiteral("Add Files & Sources"),
            // Apple Notes cannot be read on this computer: the tour names only what it can connect.
            QStringLiteral("Bring in documents and notes, or connect Notion, Obsidian, and more.") },
        { QStringLiteral("autoSync"), QStringLiteral("Auto Sync"),
            QStringLiteral("Keep connected sources fresh. New changes flow into this brain automatically.") },
        { QStringLiteral("agenticMode"), QStringLiteral("Agentic Mode"),
            QStringLiteral("Turn on tool use so the assistant can take actions, not just answer.") },
        { QStringLiteral("sourceButton"), QStringLiteral("Source"),
            QStringLiteral("A quick way to open your knowledge base and add files to this brain.") },
        { QStringLiteral("modelPicker"), QStringLiteral("Model & Settings"),
            QStringLiteral("Switch the AI model, tone, font size, history limit, and temperature.") },
        { QStringLiteral("createBrain"), QStringLiteral("Create a Brain"),
            QStringLiteral("Each brain is a focused workspace for a topic, project, or set of files. Create a new one "
                           "anytime.") },
    };
    if (storeEdition) {
        // The step is found by its id, not its position, so reordering the list above is harmless;
        // renaming the id there without renaming it here would leave the step in.
        steps.removeIf([](const BrainSpotlightStep& step) { return step.id == QLatin1String("autoSync"); });
    }
    return steps;
}

std::optional<BrainSpotlightStep> brainSpotlightStep(const QString& anchor)
{
    // The lookup searches the unreduced tour, so "autoSync" is found whatever the edition.
    for (const BrainSpotlightStep& step : brainSpotlightFullTour(false)) {
        if (step.id == anchor) {
            return step;
        }
    }
    return std::nullopt;
}

QKeyCombination tourRestartKey()
{
    return QKeyCombination(Qt::ControlModifier | Qt::AltModifier, Qt::Key_B);
}

} // namespace corvane::mainwindow
