#pragma once

#include "ai/factory/ModelLists.h"
#include "ui/kit/ActionButtons.h"

#include <QFrame>
#include <QPointer>

#include <functional>

namespace corvane::ui {

class ModelListPanel;

/// The one drop-down of the brain settings' three model pickers (indexing, chat, on-device): a
/// full-width 44-point button showing the choice, and a list of models grouped by provider that
/// opens in a popup placed by its real height. The list is read afresh each time it opens; a
/// choice, the button or Escape closes it.
class ModelDropDown : public QWidget
{
    Q_OBJECT
public:
    using ListSource = std::function<ModelsByProvider()>;

    /// `maxListHeight` caps the list (352 for the cloud lists; the on-device list grows by 40 a row
    /// up to 400).
    ModelDropDown(ListSource source, int maxListHeight = 352, bool heightByRows = false, QWidget* parent = nullptr);

    void setLabel(const QString& label);
    QString label() const;
    bool isOpen() const;
    void open();
    void close();
    QAbstractButton* button() const { return m_button; }
    /// The open list, or none.
    QFrame* panel() const;
    /// The row of a model in the open list, or none.
    QAbstractButton* row(const QString& provider, const QString& model) const;
    /// The section titles of the open list, in order.
    QStringList sections() const;

Q_SIGNALS:
    void chosen(const QString& model, const QString& provider);
    void openChanged(bool open);

private:
    ListSource m_source;
    int m_maxListHeight;
    bool m_heightByRows;
    HoverButton* m_button;
    QPointer<ModelListPanel> m_panel;
};

} // namespace corvane::ui
