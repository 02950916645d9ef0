#pragma once

#include "ui/chat/render/RenderCommon.h"

#include <QUuid>
#include <QWidget>

#include <functional>

namespace corvane::ui {

class ActionsView;
class PlainIconButtonView;

/// The row under a reply: copy (the reply without its thinking blocks, as plain text and HTML),
/// delete (hands the turn's id back at once) and, when an export view is supplied and the reply
/// has text, export. A reply that failed part way is no answer to hand on: its row offers delete
/// only.
class ResponseMessageActions : public QWidget
{
    Q_OBJECT
public:
    /// `lastQuery` is the question of the same turn, handed to the export view with the reply;
    /// `whole` is false for the text a failed reply left.
    ResponseMessageActions(QString text, QUuid messageId, std::function<void(QUuid)> deleteAction,
        RenderServices services, QString lastQuery = {}, QWidget* parent = nullptr, bool whole = true);

    /// None for a reply that is not whole.
    PlainIconButtonView* copyButton() const { return m_copy; }
    PlainIconButtonView* deleteButton() const { return m_delete; }
    /// The share button with its export popover; none for a reply without text or when no
    /// export view is supplied.
    ActionsView* exportButton() const { return m_export; }
    bool isExportPoped() const;
    bool isCopyConfirmed() const { return m_copied; }
    void copy();

Q_SIGNALS:
    void exportPopedChanged(bool poped);

private:
    QString m_text;
    QUuid m_id;
    std::function<void(QUuid)> m_deleteAction;
    RenderServices m_services;
    bool m_copied = false;
    PlainIconButtonView* m_copy = nullptr;
    PlainIconButtonView* m_delete = nullptr;
    ActionsView* m_export = nullptr;
};

} // namespace corvane::ui
