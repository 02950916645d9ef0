#pragma once

#include "brain/filelist/BrainFileListRules.h"

#include <QAbstractButton>
#include <QPointer>
#include <QWidget>

class QLineEdit;
class QToolButton;
class QLabel;

namespace corvane::filelist {
class BrainFileListController;
}

namespace corvane::ui {

/// The column header of the file list: the select-all box, NAME, STATUS, the INDEXED sort toggle.
class FileListHeaderRowLumeno : public QWidget
{
    Q_OBJECT
public:
    explicit FileListHeaderRowLumeno(filelist::BrainFileListController* controller, QWidget* parent = nullptr);

    QToolButton* selectAllButton() const { return m_selectAll; }
    QToolButton* sortButton() const { return m_sort; }
    /// The symbol the select-all box shows ("square", "minus.square.fill", "checkmark.square.fill").
    QString selectAllSymbol() const;
    /// The symbol of the sort arrow ("arrow.up" or "arrow.down").
    QString sortSymbol() const;
    void refresh();

private:
    QPointer<filelist::BrainFileListController> m_controller;
    QToolButton* m_selectAll = nullptr;
    QToolButton* m_sort = nullptr;
};

/// The search field: a magnifier and a line edit bound to the list's search text.
class EnhancedSearchBar : public QWidget
{
    Q_OBJECT
public:
    explicit EnhancedSearchBar(filelist::BrainFileListController* controller, QWidget* parent = nullptr);
    QLineEdit* field() const { return m_field; }
    void refresh();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPointer<filelist::BrainFileListController> m_controller;
    QLineEdit* m_field = nullptr;
};

/// One status tab: its label and, for a positive count, a badge.
class FilterTabButton : public QAbstractButton
{
    Q_OBJECT
public:
    FilterTabButton(filelist::FilterBrainFileStatus status, QWidget* parent = nullptr);
    void setState(std::optional<int> count, bool isSelected);
    filelist::FilterBrainFileStatus status() const { return m_status; }
    std::optional<int> count() const { return m_count; }
    bool isSelectedTab() const { return m_isSelected; }
    /// The badge text, empty when no badge is drawn.
    QString badgeText() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    filelist::FilterBrainFileStatus m_status;
    std::optional<int> m_count;
    bool m_isSelected = false;
};

/// The strip of status tabs: All, Indexed, Unindexed, Unsupported.
class EnhancedFilterTabs : public QWidget
{
    Q_OBJECT
public:
    explicit EnhancedFilterTabs(filelist::BrainFileListController* controller, QWidget* parent = nullptr);
    FilterTabButton* tab(filelist::FilterBrainFileStatus status) const;
    void refresh();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPointer<filelist::BrainFileListController> m_controller;
    QList<FilterTabButton*> m_tabs;
};

} // namespace corvane::ui
