#pragma once

#include "ai/factory/ModelPicker.h"
#include "ui/kit/AnchoredPopup.h"

#include <QSet>

#include <functional>

class QAbstractButton;
class QLineEdit;
class QToolButton;
class QVBoxLayout;

namespace corvane::ui {

/// The chat's model picker, under the control that opened it: a "Search models" field over one
/// collapsible group per provider (logo, name, chevron) with a row per model. It opens with only
/// the edition's own service expanded and the field focused; searching narrows the rows but never
/// expands a group. Choosing a row applies the model to the chat, closes the panel and reports the
/// model id (`modelChosen`).
class ModelPopoverView : public AnchoredPopup
{
    Q_OBJECT
public:
    /// `models`: the chat models on offer, provider by provider; `apply` moves the chat to a model.
    ModelPopoverView(QList<ModelPreference> models, bool tovaloEdition,
        std::function<void(const ModelPreference&)> apply, QWidget* anchor);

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

Q_SIGNALS:
    void modelChosen(const QString& model);

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void rebuild();
    void toggle(const QString& provider);
    void choose(const ModelPreference& model);

    QList<ModelPreference> m_models;
    bool m_tovalo;
    std::function<void(const ModelPreference&)> m_apply;
    QSet<QString> m_expanded;
    bool m_appeared = false;
    QLineEdit* m_search;
    QToolButton* m_clear;
    QWidget* m_list;
    QVBoxLayout* m_rows;
};

} // namespace corvane::ui
