#pragma once

#include <QPointer>
#include <QStringList>
#include <QToolButton>

class QFrame;
class QListWidget;

namespace corvane::ui {

/// The palette's brain chooser: the chosen brain's name with a chevron; its list opens as a
/// popup below it (above it at the screen's foot), wide enough for the longest name. In the list the arrow keys wrap
/// around (a name that is not listed: Down takes the first, Up the last), Return keeps the highlighted brain and
/// closes, a click picks and closes.
class BrainPopUpView : public QToolButton
{
    Q_OBJECT
public:
    explicit BrainPopUpView(QWidget* parent = nullptr);
    ~BrainPopUpView() override;

    void setBrains(const QStringList& brains);
    const QStringList& brains() const { return m_brains; }
    const QString& selectedBrain() const { return m_selected; }
    /// The chosen row: two brains may share a name (the general chat and a brain called
    /// "default"), the row tells them apart. -1 when the name is not listed.
    int selectedRow() const { return m_selectedRow; }
    /// Chooses the first row of this name.
    void setSelectedBrain(const QString& brain);
    void setSelectedRow(int row);
    bool isExpanded() const;
    void setExpanded(bool expanded);
    /// The open list, while it is open.
    QListWidget* list() const;
    QSize sizeHint() const override { return QSize(100, 26); }

    /// Moves the choice one step with wrapping (`step` 1 or -1); nothing with no brains.
    void step(int step);

Q_SIGNALS:
    void selectedBrainChanged(const QString& brain);
    void expandedChanged(bool expanded);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refreshLabel();
    void placePopup();

    QStringList m_brains;
    QString m_selected = QStringLiteral("default");
    int m_selectedRow = -1;
    QPointer<QFrame> m_popup;
    QListWidget* m_list = nullptr;
};

} // namespace corvane::ui
