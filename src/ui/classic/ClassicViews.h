#pragma once

#include "platform/DesktopSearchIndex.h"
#include "ui/classic/BrainManager.h"
#include "ui/kit/WebPageSheet.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace corvane {
class AIEntries;
class Accessibility;
class AlertService;
class AppState;
class BrainViewModel;
class FileChooser;
class SecretStore;
class StoreStacks;
class SyncedKeyValueStore;
class ToneShortcuts;
class UserDefaults;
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

/// What the classic windows reach of the running program. The program's wiring fills it from
/// the composition; each road may be left empty where a program has no such thing (no AI engine,
/// no brains yet), and the windows then offer what they can without it.
struct ClassicServices
{
    AppState* state = nullptr;
    std::shared_ptr<UserDefaults> defaults;
    std::shared_ptr<SyncedKeyValueStore> synced;
    /// The writing features' engine; none: nothing to retry, explain or fill in.
    std::shared_ptr<AIEntries> aiEntries;
    /// The main store is opened on first use, so it is asked for only when a window needs it.
    std::shared_ptr<StoreStacks> stores;
    std::shared_ptr<AlertService> alerts;
    std::shared_ptr<SecretStore> secrets;
    std::shared_ptr<FileChooser> fileChooser;
    std::shared_ptr<Accessibility> accessibility;
    /// Where the presets manager files the presets for the desktop's search; required by it.
    std::shared_ptr<DesktopSearchIndex> searchIndex;
    /// Where the tones tab records a tone's key combination.
    std::shared_ptr<ToneShortcuts> toneShortcuts;
    /// Whether the desktop lets the program hold global keys right now.
    std::function<bool()> hotKeysAvailable;
    /// Whether another application can be scripted here (the try-it window's Notes sample).
    std::function<bool()> applicationsScriptable;
    /// The brain controller, once the program has made it.
    std::function<BrainViewModel*()> brains;
    /// The status menu's preset and tone lists are built again after an edit.
    std::function<void()> rebuildPresetsMenu;
    std::function<void()> rebuildTonesMenu;
    /// The status menu is built again (it shows the shortcuts).
    std::function<void()> rebuildStatusMenu;
    /// A key typed in the keys tab becomes the program's OpenAI key.
    std::function<void(const QString&)> changeOpenAIKey;
    /// The main window on its dashboard, where the brains are made.
    std::function<void()> openDashboard;
    UrlOpener openUrl;
    /// The onboarding video series at an index (-1: from the start; the support tab's link and
    /// the brain editor's demo).
    std::function<void(int)> openOnboardingVideos;
    /// The error window: title, message, diagnostic.
    std::function<void(const QString&, const QString&, const QString&)> openErrorWindow;
    /// The AI providers' settings (a failed writing command's error window offers them).
    std::function<void()> openAIProviders;
};

/// The brain manager's road to the main window's brain controller.
class ProgramBrainManagerController final : public BrainManagerController
{
public:
    /// `openSeries` shows the onboarding video series at an index; `openError` the error window
    /// (title, message, diagnostic).
    ProgramBrainManagerController(BrainViewModel& brains, std::shared_ptr<SyncedKeyValueStore> synced,
        std::shared_ptr<UserDefaults> defaults, std::function<void(int)> openSeries,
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
    std::shared_ptr<SyncedKeyValueStore> m_synced;
    std::shared_ptr<UserDefaults> m_defaults;
    std::function<void(int)> m_openSeries;
    std::function<void(const QString&, const QString&, const QString&)> m_openError;
};

/// The program's: over the services its wiring hands over.
class ProgramClassicViews final : public ClassicViews
{
public:
    explicit ProgramClassicViews(ClassicServices services);

    ErrorView* makeErrorView(const QString& imageName, const QString& metaData) override;
    ExplainView* makeExplainView(const QString& instruction) override;
    QWidget* makePresetManager() override;
    CorvaneTryView* makeTryView() override;
    QWidget* makeSettingsView(int tabParent) override;

private:
    ClassicServices m_services;
    /// The brain managers' road to the brain controller, made with the first one.
    std::optional<ProgramBrainManagerController> m_brainController;
};

} // namespace corvane::ui
