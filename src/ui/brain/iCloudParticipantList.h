#pragma once

#include <QPointer>
#include <QWidget>

class QVBoxLayout;
class QLabel;

namespace corvane {
class ParticipantListModel;
}

namespace corvane::ui {

class CorvaneText;
class SubmitButtonView;

/// The participant list of a shared brain, embedded by the sharing sheets: "Shared users(N)", the
/// participants' first names, and "Stop sharing". Refreshes from the cloud every time it is shown.
class iCloudParticipantList : public QWidget
{
    Q_OBJECT
public:
    /// The model must outlive the view.
    explicit iCloudParticipantList(ParticipantListModel* model, QWidget* parent = nullptr);

    QString headerText() const;
    int rowCount() const;
    QWidget* rowAt(int index) const;
    QString nameAt(int index) const;
    QString errorText() const;
    /// What the list says in place of (or above) its rows: loading, or that it could not be
    /// loaded; empty when it shows a fresh list.
    QString noticeText() const;

Q_SIGNALS:
    /// The share ended: the enclosing sheet closes.
    void closeRequested();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void rebuildRows();
    void updateNotice();
    void stopSharing();

    QPointer<ParticipantListModel> m_model;
    CorvaneText* m_header = nullptr;
    SubmitButtonView* m_stopButton = nullptr;
    QVBoxLayout* m_rows = nullptr;
    QLabel* m_error = nullptr;
    CorvaneText* m_notice = nullptr;
};

} // namespace corvane::ui
