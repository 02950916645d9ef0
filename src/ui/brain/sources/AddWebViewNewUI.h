#pragma once

#include "brain/indexing/IndexingVocabulary.h"

#include <QWidget>

#include <functional>

class QAbstractButton;
class QCheckBox;
class QDialog;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QStackedWidget;

namespace corvane {
class AddWebModel;
class BrainViewModel;
} // namespace corvane

namespace corvane::ui {
class AddNewButtonLumeno;
} // namespace corvane::ui

namespace corvane::ui::sources {

/// The add-web panel: a text area of addresses, for one address the choice of fetching its linked
/// pages or its sitemap's pages first, and then the list to pick from. It closes itself (through
/// `close`) once the pages were handed to the brain. Closing it any other way stops its fetches.
class AddWebViewNewUI : public QWidget
{
    Q_OBJECT
public:
    AddWebViewNewUI(BrainViewModel& brains, indexing::BrainFileType fileType, bool storeEdition,
        std::function<void()> close, QWidget* parent = nullptr);
    ~AddWebViewNewUI() override;

    /// The panel in a window-modal sheet of its own over `parent`, deleted when closed.
    static QDialog* openSheet(
        BrainViewModel& brains, indexing::BrainFileType fileType, bool storeEdition, QWidget* parent);

    AddWebModel& model() const { return *m_model; }
    QPlainTextEdit* textArea() const { return m_text; }
    QAbstractButton* oneLevelButton() const { return m_oneLevel; }
    QAbstractButton* siteMapButton() const { return m_siteMap; }
    QWidget* optionsRow() const { return m_options; }
    QAbstractButton* mainButton() const;
    QAbstractButton* closeButton() const { return m_closeButton; }
    QLabel* errorLabel() const { return m_error; }
    /// The fetched list: "Select All", its rows and "Add (N)".
    QCheckBox* selectAllBox() const { return m_selectAll; }
    QListWidget* fetchedList() const { return m_list; }
    QAbstractButton* addPickedButton() const;
    QWidget* loadingOverlay() const { return m_overlay; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void refresh();
    void refreshList();
    /// Redraws once after a burst of model writes.
    void scheduleRefresh();

    AddWebModel* m_model = nullptr;
    std::function<void()> m_close;
    QPlainTextEdit* m_text = nullptr;
    QWidget* m_options = nullptr;
    QAbstractButton* m_oneLevel = nullptr;
    QAbstractButton* m_siteMap = nullptr;
    AddNewButtonLumeno* m_main = nullptr;
    QAbstractButton* m_closeButton = nullptr;
    QLabel* m_error = nullptr;
    QWidget* m_picker = nullptr;
    QCheckBox* m_selectAll = nullptr;
    QListWidget* m_list = nullptr;
    AddNewButtonLumeno* m_addPicked = nullptr;
    QWidget* m_overlay = nullptr;
    bool m_refreshingList = false;
    bool m_refreshScheduled = false;
};

} // namespace corvane::ui::sources
