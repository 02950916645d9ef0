#pragma once

#include "app/SettingsToneShortcuts.h"
#include "platform/DesktopSearchIndex.h"
#include "ui/classic/BrainManager.h"
#include "ui/kit/WebPageSheet.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

namespace corvane {
class AppDelegate;
class BrainViewModel;
} // namespace corvane

namespace corvane::ui {

class CorvaneTryView;
class ErrorView;
class ExplainView;

/// Builds the content of the classic windows (the error, explain, presets, try-it and
/// classic settings windows) over the program's services; the window openers put it in its slot.
class ClassicViews
{
public:
    virtual ~ClassicViews();

    virtual ErrorView* makeErrorView(const QString& imageName, const QString& metaData) = 0;
    /// `instruction` is the instruction of the run whose answer the window shows.
    virtual ExplainView* makeExplainView(const QString& instruction) = 0;
    virtual QWidget* makePresetManager() = 0;
    virtual CorvaneTryView* makeTryView() = 0;
    /// The classic settings window on the tab tagged `tabParent` (an unknown tag: the keys).
    virtual QWidget* makeSettingsView(int tabParent) = 0;
};

/// The brain manager's road to the main window's brain controller.
class ProgramBrainManagerController final : public BrainManagerController
{
public:
    /// `openSeries` shows the onboarding video series at an index; `openError` the error window
    /// (title, message, diagnostic).
    ProgramBrainManagerController(BrainViewModel& brains, AppDelegate& delegate, std::function<void(int)> openSeries,
        std::function<void(const QString&, const QString&, const QString&)> openError);
    QList<BrainItemNew> brains() const override;
    Result<void> save(BrainItemNew brain) override;
    Result<void> remove(const QUuid& objectId) override;
    void open(const QUuid& objectId) override;
    QStringList loadedSources(const QUuid& objectId) const override;
    QCoro::Task<IndexingStartOutcome> addSources(QUuid objectId, BrainSourceKind kind, QStringList items) override;
    IndexResult indexResult(const QUuid& objectId) const override;
    QString embeddingLabel() const override;
    void openOnboardingSeries(int index) override;
    void openErrorWindow(const QString& title, const QString& message, const QString& metaData) override;

private:
    BrainViewModel& m_brains;
    AppDelegate& m_delegate;
    std::function<void(int)> m_openSeries;
    std::function<void(const QString&, const QString&, const QString&)> m_openError;
};

/// The program's: over the running delegate (its state, settings, stores, menus and AI engine)
/// and the desktop's opener of addresses.
class ProgramClassicViews final : public ClassicViews
{
public:
    /// `openOnboardingVideos` shows the onboarding video series at an index (-1: from the start;
    /// the support tab's link and the brain editor's demo); `openErrorWindow` the error window
    /// (title, message, diagnostic); `rebuildStatusMenu` builds the status menu again (it shows
    /// the shortcuts); `openAIProviders` the AI providers' settings (a failed writing command's
    /// error window offers them).
    ProgramClassicViews(AppDelegate& delegate, UrlOpener openUrl, std::function<void(int)> openOnboardingVideos,
        std::function<void(const QString&, const QString&, const QString&)> openErrorWindow,
        std::function<void()> rebuildStatusMenu, std::function<void()> openAIProviders);

    ErrorView* makeErrorView(const QString& imageName, const QString& metaData) override;
    ExplainView* makeExplainView(const QString& instruction) override;
    QWidget* makePresetManager() override;
    CorvaneTryView* makeTryView() override;
    QWidget* makeSettingsView(int tabParent) override;

private:
    AppDelegate& m_delegate;
    UrlOpener m_openUrl;
    std::function<void(int)> m_openOnboardingVideos;
    std::function<void(const QString&, const QString&, const QString&)> m_openErrorWindow;
    std::function<void()> m_rebuildStatusMenu;
    std::function<void()> m_openAIProviders;
    SettingsToneShortcuts m_toneShortcuts;
    /// This desktop has no search index to feed.
    NoDesktopSearchIndex m_searchIndex;
    /// The brain managers' road to the brain controller, made with the first one.
    std::optional<ProgramBrainManagerController> m_brainController;
};

} // namespace corvane::ui
