#pragma once

#include "vocabulary/AIProviderEnum.h"

#include <QWidget>

namespace corvane::ui {

/// A provider's mark, 20 × 20 (18 for the maker's own service): the initial of its name on a disc
/// tinted per provider, so the rows stay told apart without shipping vendors' logos.
class ProviderLogo : public QWidget
{
    Q_OBJECT
public:
    explicit ProviderLogo(AIProviderEnum provider, QWidget* parent = nullptr);
    QSize sizeHint() const override { return size(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    AIProviderEnum m_provider;
};

} // namespace corvane::ui
