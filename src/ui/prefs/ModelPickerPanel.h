#pragma once

#include "ai/factory/ModelPicker.h"
#include "ui/kit/AnchoredPopup.h"

#include <QPushButton>
#include <QSet>

class QAbstractButton;
class QLineEdit;
class QToolButton;
class QVBoxLayout;

namespace corvane::ui {

/// A row of the model picker's list: a provider's group header (no model) or one of its models.
/// The whole row is the click target; what it holds only draws. A screen reader reads it as an item
/// of the picker's list.
class ModelPickerRow : public QPushButton
{
    Q_OBJECT
public:
    ModelPickerRow(const QString& provider, const QString& model, QWidget* parent);

    QString provider() const { return m_provider; }
    /// Empty for a group header.
    QString model() const { return m_model; }
    bool isGroup() const { return m_model.isEmpty(); }
    /// A group header whose models are listed under it.
    bool isExpanded() const { return m_expanded; }
    void setExpanded(bool expanded) { m_expanded = expanded; }

private:
    QString m_provider;
    QString m_model;
    bool m_expanded = false;
};

/// The column of the picker's rows, read by a screen reader as a list.
class ModelPickerList : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;
};

/// The model picker under the control that opened it: a "Search models" field over one
/// collapsible group per provider (logo, name, chevron) with a row per model. It opens with only
/// the edition's own service expanded and the field focused; searching narrows the rows but never
/// expands a group. Its two forms differ in what they offer and what a choice does.
class ModelPickerPanel : public AnchoredPopup
{
    Q_OBJECT
public:
    QLineEdit* searchField() const { return m_search; }
    /// The clear button of the field, visible only while the field has text.
    QToolButton* clearButton() const { return m_clear; }
    /// The groups shown now, in order.
    QStringList groupTitles() const;
    /// The rows shown now under expanded groups, as "provider/model".
    QStringList visibleRows() const;
    bool isExpanded(const QString& provider) const { return m_expanded.contains(provider); }
    QAbstractButton* groupHeader(const QString& provider) const;
    QAbstractButton* modelRow(const QString& provider, const QString& model) const;
    /// What the list says in place of models it does not have (none on offer, none matching the
    /// search, or under an open group of none); empty while it lists models.
    QString emptyText() const;

protected:
    ModelPickerPanel(bool tovaloEdition, QWidget* anchor);

    /// The groups for the query, in display order.
    virtual QList<PickerGroup> groups(const QString& query) const = 0;
    /// Every provider on offer, whatever the query.
    virtual QStringList providers() const = 0;
    /// The side of a provider's logo in a group header.
    virtual QSize logoSize(AIProviderEnum provider) const = 0;
    virtual void choose(const ModelPreference& model) = 0;

    bool tovaloEdition() const { return m_tovalo; }
    /// Draws the groups again; the form calls it once its offer is in place.
    void rebuild();

    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    static constexpr int panelWidth = 248;
    static constexpr int searchHeight = 30;
    /// The panel's height once its rows outgrow it.
    static constexpr int tallestHeight = 352;

    void toggle(const QString& provider);
    /// Gives the panel the height of its rows.
    void fitToRows();
    /// A dim line in place of rows; `indent` 0 centres it under the field.
    QWidget* emptyLine(const QString& text, int indent = 0);

    bool m_tovalo;
    QSet<QString> m_expanded;
    bool m_appeared = false;
    QLineEdit* m_search;
    QToolButton* m_clear;
    ModelPickerList* m_list;
    QVBoxLayout* m_rows;
};

/// The settings form: offers the table it is given and knows nothing of a chat; a choice closes
/// the panel and reports the provider and the model (`chosen`).
class ModelSettingsPopoverView : public ModelPickerPanel
{
    Q_OBJECT
public:
    ModelSettingsPopoverView(PickerTable myModels, bool tovaloEdition, QWidget* anchor);
    /// Offers `myModels` from now on, keeping the search and the open groups.
    void setModels(PickerTable myModels);

Q_SIGNALS:
    void chosen(const QString& provider, const QString& model);

protected:
    QList<PickerGroup> groups(const QString& query) const override;
    QStringList providers() const override;
    QSize logoSize(AIProviderEnum provider) const override;
    void choose(const ModelPreference& model) override;

private:
    PickerTable m_models;
};

} // namespace corvane::ui
