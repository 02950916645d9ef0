#pragma once

#include "brain/settings/BrainModelPicker.h"

#include <QFrame>

class QVBoxLayout;

namespace corvane::ui {

class HoverButton;

/// The brain model picker's panel, 412 wide: each provider's embedding models under its name, the
/// last row the pointer crossed highlighted; a click sets the selected brain's model through the
/// picker (which confirms Ada and re-indexes a brain that holds vectors). Without a selected brain
/// the rows are disabled.
class BrainModelPopup : public QFrame
{
    Q_OBJECT
public:
    explicit BrainModelPopup(BrainModelPicker& picker, QWidget* parent = nullptr);

    BrainModelPicker& picker() const { return m_picker; }
    /// The rows, in order, with their text ("model (provider)").
    QList<HoverButton*> rows() const { return m_rows; }
    /// The provider headers, in order.
    QStringList headers() const { return m_headers; }
    /// Reads the model lists again.
    void rebuild();

private:
    void restyleRows();

    BrainModelPicker& m_picker;
    QVBoxLayout* m_sections = nullptr;
    QList<HoverButton*> m_rows;
    QStringList m_headers;
};

} // namespace corvane::ui
