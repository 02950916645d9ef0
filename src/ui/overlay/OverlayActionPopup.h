#pragma once

#include <QFrame>
#include <QStringList>

class QListWidget;

namespace corvane::ui {

/// The badge's list of actions: 180 wide, a 30-point row per title and a 5-point closing row;
/// hovered rows show in the accent colour. A click on a title reports its row, every time (the
/// same row twice acts twice); the closing row reports nothing.
class OverlayActionPopup : public QFrame
{
    Q_OBJECT
public:
    explicit OverlayActionPopup(const QStringList& titles, QWidget* parent = nullptr);

    QListWidget* list() const { return m_list; }

Q_SIGNALS:
    void rowChosen(int row);

private:
    QListWidget* m_list;
    int m_count;
};

} // namespace corvane::ui
