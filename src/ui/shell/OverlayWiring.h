#pragma once

#include "ai/engine/WritingHost.h"
#include "ai/factory/FeatureModelStorage.h"
#include "overlay/OverlayActionHandlers.h"

#include <QObject>

namespace corvane {
class OverlayHost;
}

namespace corvane::ui {

class PaletteOpening;

/// The overlay's roads in the running program: the palette, the chat of the
/// main window and the writing commands of the engine. GUI thread.
class ShellOverlayRoutes final : public QObject, public overlay::OverlayRoutes
{
    Q_OBJECT
public:
    ShellOverlayRoutes(OverlayHost& delegate, PaletteOpening& palette, QObject* parent = nullptr);

    void runPaletteCommand(const overlay::OverlayPaletteCommand& command) override;
    void openPalette(const QString& text, const QString& filter) override;
    void openPaletteAndEnter(const QString& text, const QString& hint) override;
    void openChat(const QString& title, const QString& content) override;
    void runWritingCommand(const WritingAction& action, const QString& text) override;
    QCoro::Task<Result<QString>> writeOnly(WritingAction action, QString text) override;
    QString firstToneExamples() override;

Q_SIGNALS:
    /// The main window should open on a chat that starts with this opening.
    void chatRequested(const corvane::ChatOpening& opening);
    /// The chat could not be started; `message` says why.
    void chatFailed(const QString& message);

private:
    FeatureModelStorage featureModels() const;

    OverlayHost& m_delegate;
    PaletteOpening& m_palette;
};

} // namespace corvane::ui
