#pragma once

#include "ai/offline/DeviceInfo.h"

#include <QWidget>

class QComboBox;
class QPushButton;

namespace corvane {
class AlertService;
class NewPreferencesVM;
class OfflineRuntime;
} // namespace corvane

namespace corvane::ui {

class AIProviderBlock;
class OfflineModelListView;
class ToggleSwitch;

/// What the Offline AI pane shows of this computer.
struct OfflineAIFacts
{
    DeviceInfo device;
    /// An on-device engine plug-in is installed: the local-models section shows.
    bool engineInstalled = false;
    /// The program's on-device runtime, whose catalogue the model list shows; null: no list.
    OfflineRuntime* runtime = nullptr;
    /// Confirms a model's deletion; required with `runtime`.
    AlertService* alerts = nullptr;
};

/// The "Offline AI" pane: the local model server (Ollama) with its set-up link, then either the
/// local-models section (this computer's facts, the idle auto-unload of on-device models and the
/// on-device model list) while an engine plug-in is installed, or a card that says what running
/// models here needs, over the same list with nothing to press. The two auto-unload settings are
/// read once and written only when the user changes them.
class PreferenceLumenoOfflineAIView : public QWidget
{
    Q_OBJECT
public:
    PreferenceLumenoOfflineAIView(
        const QString& heading, NewPreferencesVM& preferences, OfflineAIFacts facts, QWidget* parent = nullptr);

    AIProviderBlock* ollamaBlock() const { return m_ollama; }
    QPushButton* helpLink() const { return m_help; }
    /// The local-models section, or null when no engine is installed.
    QWidget* localModels() const { return m_local; }
    /// The card shown instead of the local-models section, or null.
    QWidget* unavailableCard() const { return m_unavailable; }
    /// The on-device models, or null without a runtime.
    OfflineModelListView* modelList() const { return m_models; }
    ToggleSwitch* unloadSwitch() const { return m_switch; }
    QComboBox* minutesPicker() const { return m_minutes; }
    /// The processor, memory and status texts of the compatibility grid.
    QStringList compatibilityValues() const { return m_values; }
    /// "%.1f GB" of the memory in GiB.
    static QString memoryText(qint64 bytes);

private:
    QWidget* makeLocalModels(NewPreferencesVM& preferences, const OfflineAIFacts& facts);

    AIProviderBlock* m_ollama = nullptr;
    QPushButton* m_help = nullptr;
    QWidget* m_local = nullptr;
    QWidget* m_unavailable = nullptr;
    OfflineModelListView* m_models = nullptr;
    ToggleSwitch* m_switch = nullptr;
    QComboBox* m_minutes = nullptr;
    QWidget* m_minutesRow = nullptr;
    QStringList m_values;
};

} // namespace corvane::ui
