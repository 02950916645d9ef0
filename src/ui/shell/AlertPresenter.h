#pragma once

#include "platform/AlertService.h"

#include <QHash>
#include <QObject>
#include <QPointer>

class QDialog;

namespace corvane::ui {

/// Shows the questions of the program's alert service as dialogs and reports the user's choice
/// back, so a question asked anywhere in the program reaches the user instead of being dismissed
/// for want of a view.
///
/// Each question gets its own window-less modal dialog: its title, message, an optional masked
/// field and its buttons, the first one the default. Closing the dialog without a choice answers
/// it as dismissed; a question answered elsewhere closes its dialog. GUI thread only.
class AlertPresenter : public QObject
{
    Q_OBJECT
public:
    explicit AlertPresenter(SignalAlertService& service, QObject* parent = nullptr);
    ~AlertPresenter() override;

    /// The dialog showing a question, if it is still open.
    QDialog* dialogFor(quint64 questionId) const;
    /// The dialogs open now, oldest first.
    QList<QDialog*> openDialogs() const;

private:
    void present(quint64 questionId, const AlertQuestion& question);
    void dismissShown(quint64 questionId);

    QPointer<SignalAlertService> m_service;
    QHash<quint64, QPointer<QDialog>> m_dialogs;
    QList<quint64> m_order;
};

} // namespace corvane::ui
