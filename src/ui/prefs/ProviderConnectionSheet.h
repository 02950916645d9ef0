#pragma once

#include "prefs/ProviderConnectionModel.h"

#include <QDialog>

#include <memory>

class QAbstractButton;
class QCheckBox;
class QLineEdit;
class QToolButton;
class QVBoxLayout;

namespace corvane::ui {

class CorvaneText;

/// The settings sheet of one AI provider: its address and key, a check while the user types, the
/// models to offer, and Save (Ctrl+Return). The fields are filled from the saved connection
/// without counting as typing; the sheet closes only once Save went through.
class ProviderConnectionSheet : public QDialog
{
    Q_OBJECT
public:
    ProviderConnectionSheet(NewPreferencesVM& preferences, AIProviderEnum provider, QWidget* parent = nullptr);
    ~ProviderConnectionSheet() override;

    ProviderConnectionModel& model() { return *m_model; }
    /// The endpoint and key fields; null for providers without them.
    QLineEdit* urlField() const { return m_url; }
    QLineEdit* keyField() const { return m_key; }
    QLineEdit* versionField() const { return m_version; }
    QToolButton* keyVisibility() const { return m_eye; }
    QAbstractButton* saveButton() const { return m_save; }
    QAbstractButton* closeButton() const { return m_close; }
    QCheckBox* selectAll() const { return m_selectAll; }
    /// The model rows, in order.
    QList<QCheckBox*> modelRows() const;
    /// The error line as shown now (empty while hidden).
    QString shownError() const;
    /// Placeholders of the fields, by provider.
    static QString urlPlaceholder(AIProviderEnum provider);
    static QString keyPlaceholder(AIProviderEnum provider);

    /// Runs Save as the button does; resolves once it is done. The first provider saved offers,
    /// once, to serve the features that cannot answer before the sheet closes.
    QCoro::Task<bool> save();
    void done(int result) override;

Q_SIGNALS:
    /// Save went through; the sheet is closing.
    void saved();
    /// The close button was used: the provider's block closes too.
    void closedByUser();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void fillFields();
    void rebuildModels();
    void showError();

    NewPreferencesVM* m_preferences;
    std::unique_ptr<ProviderConnectionModel> m_model;
    QLineEdit* m_url = nullptr;
    QLineEdit* m_key = nullptr;
    QLineEdit* m_version = nullptr;
    QToolButton* m_eye = nullptr;
    QAbstractButton* m_save = nullptr;
    QAbstractButton* m_close = nullptr;
    QCheckBox* m_selectAll = nullptr;
    QWidget* m_modelList = nullptr;
    QVBoxLayout* m_modelRows = nullptr;
    CorvaneText* m_error = nullptr;
    CorvaneText* m_sessionOnly = nullptr;
    bool m_saving = false;
};

} // namespace corvane::ui
