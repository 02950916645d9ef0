#pragma once

#include "chat/render/ChatRenderModel.h"
#include "ui/chat/render/RenderCommon.h"

#include <QHash>
#include <QPointer>
#include <QScrollArea>

class QVBoxLayout;

namespace corvane::ui {

class DiagramRenderer;
class MessageRowView;

/// The turns of the shown thread, one row each, centred at no more than 800 wide. Rows keep their
/// identity while their turn stays in the list, so a streaming reply redraws only its own row. Rows
/// are made for the newest turns first and for earlier ones as the reader scrolls up to them.
class MessageListView : public QScrollArea
{
    Q_OBJECT
public:
    MessageListView(
        chat::ChatRenderModel* model, RenderServices services, DiagramRenderer* diagrams, QWidget* parent = nullptr);

    QList<MessageRowView*> rows() const;
    MessageRowView* row(const QUuid& id) const { return m_rows.value(id); }
    /// Makes rows for the next earlier turns (the list does so when scrolled to its top).
    void showEarlierTurns();
    /// Parks the rows further than a screen from the shown part of the list and wakes the others
    /// (the list does so after every scroll, resize and change of its rows).
    void placeRows();

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void syncRows();
    void schedulePlacement();
    /// Puts the row the reader is looking at back where it was on screen when the rows above it
    /// changed height (another width, rows coming back from parking, earlier turns added), then
    /// takes it again from where the list now is.
    void keepAnchor();
    void takeAnchor();

    chat::ChatRenderModel* m_model;
    RenderServices m_services;
    DiagramRenderer* m_diagrams;
    QWidget* m_column = nullptr;
    QVBoxLayout* m_layout = nullptr;
    QHash<QUuid, MessageRowView*> m_rows;
    /// The first turn that has a row.
    int m_firstShown = 0;
    bool m_placementPending = false;
    /// The width rows were parked at: their parked heights hold for it only.
    int m_placedWidth = -1;
    /// The first row reaching into the shown part, its top in the column when taken, and how far
    /// above the shown part's top that was; a list scrolled to its end stays at its end.
    QPointer<MessageRowView> m_anchor;
    int m_anchorTop = 0;
    int m_anchorOffset = 0;
    bool m_anchorAtEnd = false;
    bool m_restoringAnchor = false;
    static constexpr int rowBatch = 40;
};

} // namespace corvane::ui
