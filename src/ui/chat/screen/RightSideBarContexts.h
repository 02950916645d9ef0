#pragma once

#include "chat/screen/ReferenceCards.h"
#include "ui/chat/render/RenderCommon.h"

#include <QFrame>
#include <QPointer>

class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace corvane::chat {
class ChatRenderModel;
}

namespace corvane::ui {

/// The references side bar of a chat: the retrieved passages behind one reply, one card each in
/// reference-number order, scrolled to the one the user picked. Cards are made a page at a time as
/// the user scrolls to the end of the list.
class RightSideBarContexts : public QFrame
{
    Q_OBJECT
public:
    RightSideBarContexts(chat::ChatRenderModel& source, RenderServices render, QWidget* parent = nullptr);

    int displayedItemCount() const { return m_displayedItemCount; }
    int pageSize() const { return m_pageSize; }
    QString headerText() const;
    /// The cards held now, top to bottom (passage positions).
    QList<int> shownPositions() const;
    /// The position of the card at the top of the visible area, or -1.
    int topVisiblePosition() const;
    /// Closes the panel (the close image and Escape).
    void close();
    /// Opens the source of the card at this position: a web page in the browser, a brain's file
    /// with its default application (a runnable one only shown in its folder); a file that cannot
    /// be opened is said so, with where it is. Any other source opens nothing.
    void openSource(int position);

Q_SIGNALS:
    void closeRequested();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void rebuild();
    void addCards(int upTo);
    void scrollToPicked();
    void growIfAtEnd();
    void showOpenFailure(const QString& message);
    /// A web page's card is named by its title, by its host when no brain keeps one.
    void nameWebSource(chat::ReferenceCard& card) const;

    chat::ChatRenderModel& m_source;
    RenderServices m_render;
    QLabel* m_header = nullptr;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_listHost = nullptr;
    QVBoxLayout* m_list = nullptr;
    QList<int> m_order;
    QList<QPair<int, QWidget*>> m_cards;
    std::optional<int> m_lastPicked;
    int m_displayedItemCount = 50;
    const int m_pageSize = 50;
};

} // namespace corvane::ui
