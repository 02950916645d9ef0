#pragma once

#include "ai/factory/ModelLists.h"
#include "ui/kit/AnchoredPopup.h"

class QLineEdit;
class QVBoxLayout;

namespace corvane::ui {

/// The searchable list of models grouped by provider, under the button that opened it: a
/// "Search models" field that narrows the list as the user types, then one section per provider
/// (code-point order) with a row per model. A click on a row reports it and closes the list.
class ModelSearchPopup : public AnchoredPopup
{
    Q_OBJECT
public:
    ModelSearchPopup(ModelsByProvider models, QWidget* anchor);

    QLineEdit* searchField() const { return m_search; }
    /// The sections shown now, in order.
    QStringList sectionTitles() const;
    /// The rows shown now, as "model (provider)".
    QStringList rowLabels() const;
    /// Chooses a row as a click would.
    void choose(const QString& provider, const QString& model);

Q_SIGNALS:
    void chosen(const QString& provider, const QString& model);

private:
    void rebuild();

    ModelsByProvider m_models;
    QLineEdit* m_search;
    QWidget* m_list;
    QVBoxLayout* m_rows;
};

} // namespace corvane::ui
