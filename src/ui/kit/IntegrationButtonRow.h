#pragma once

#include "ui/kit/ActionButtons.h"

#include <QPixmap>

namespace corvane::ui {

/// One integration in the sources tree: a dashed connector, the integration's icon in grey tones,
/// its title and, at the trailing edge, its file count (connected, more than none), nothing
/// (connected, none) or a link symbol saying "Connect <title>" (not connected). Selected, its
/// rounded background stays.
class IntegrationButtonRow : public HoverButton
{
    Q_OBJECT
public:
    IntegrationButtonRow(const QPixmap& icon, const QString& title, int fileCount, bool isConnected,
        bool isSelected = false, QWidget* parent = nullptr);

    /// The count drawn at the trailing edge, or empty.
    QString trailingText() const;
    bool showsLinkSymbol() const { return !m_connected; }
    /// Whether the integration's icon stands before the title.
    bool drawsIcon() const { return !m_greyIcon.isNull(); }
    bool drawsBackground() const { return m_selected || isHovered(); }
    QSize sizeHint() const override { return QSize(20 + 35 + 160 + 8, 35); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_greyIcon;
    int m_fileCount;
    bool m_connected;
    bool m_selected;
};

} // namespace corvane::ui
