#pragma once

#include "ai/factory/ModelLists.h"

#include <QPointer>
#include <QWidget>

#include <QCoro/QCoroTask>

class QPushButton;
class QVBoxLayout;

namespace corvane {
class NewPreferencesVM;
}

namespace corvane::ui {

class CorvaneText;
class ModelSettingsPopoverView;

/// One feature's row: its title, and a button showing "model (provider)" of its stored choice
/// that opens the model picker over the models it may use; a pick is stored at once.
class ModelFeatureRow : public QWidget
{
    Q_OBJECT
public:
    ModelFeatureRow(NewPreferencesVM& preferences, ModelFeature feature, QWidget* parent = nullptr);

    const ModelFeature& feature() const { return m_feature; }
    QPushButton* button() const { return m_button; }
    QString displayText() const { return m_display; }
    /// The open list, or null.
    ModelSettingsPopoverView* popup() const;
    void openList();

private:
    void showChoice(const QString& provider, const QString& model);

    NewPreferencesVM* m_preferences;
    ModelFeature m_feature;
    QString m_display;
    QPushButton* m_button;
    QPointer<ModelSettingsPopoverView> m_popup;
};

/// The "Model Settings" pane: which provider and model serve each feature, with a reset of every
/// choice to the edition's defaults after a confirmation.
class ModelSettingsPane : public QWidget
{
    Q_OBJECT
public:
    ModelSettingsPane(NewPreferencesVM& preferences, QWidget* parent = nullptr);

    QList<ModelFeatureRow*> rows() const;
    QPushButton* resetButton() const { return m_reset; }
    /// Asks, then resets every feature and rebuilds the rows; resolves when done.
    QCoro::Task<void> resetToDefaults();

private:
    void buildRows();

    NewPreferencesVM* m_preferences;
    QPushButton* m_reset;
    QWidget* m_rows = nullptr;
    QVBoxLayout* m_column;
};

} // namespace corvane::ui
