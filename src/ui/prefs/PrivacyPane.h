#pragma once

#include "redaction/DataSensitivity.h"

#include <QAbstractButton>
#include <QDialog>
#include <QPointer>
#include <QWidget>

class QLabel;
class QPushButton;
class QStackedWidget;

namespace corvane {
class NewPreferencesVM;
}

namespace corvane::ui {

class CorvaneText;
class ToggleSwitch;

/// One card of the data-control section: icon tile, title, tagline, an optional badge; the
/// selected card is tinted in its accent with a check mark and an accent border.
class SensitivityCard : public QAbstractButton
{
    Q_OBJECT
public:
    SensitivityCard(DataSensitivityLevel level, QWidget* parent = nullptr);
    DataSensitivityLevel level() const { return m_level; }
    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    /// The card's accent colour.
    static QColor accent(DataSensitivityLevel level);
    static QString tagline(DataSensitivityLevel level);
    static QString badge(DataSensitivityLevel level);
    static QString statusText(DataSensitivityLevel level);
    static QString statusIcon(DataSensitivityLevel level);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    DataSensitivityLevel m_level;
    bool m_selected = false;
};

/// The confirmation and progress of a move of brain data between the cloud folder and this
/// computer: Cancel and Proceed, then the progress text until the move ends (its owner closes it).
class MigrationProcessView : public QDialog
{
    Q_OBJECT
public:
    MigrationProcessView(NewPreferencesVM& preferences, QWidget* parent = nullptr);
    /// "We need to migrate all your brains to " and the target.
    QString message() const;
    QPushButton* cancelButton() const { return m_cancel; }
    QPushButton* proceedButton() const { return m_proceed; }
    bool isRunning() const { return m_running; }

private:
    NewPreferencesVM* m_preferences;
    QPushButton* m_cancel;
    QPushButton* m_proceed;
    QLabel* m_text;
    QLabel* m_progress;
    QStackedWidget* m_states;
    bool m_running = false;
};

/// The "Privacy" pane: where brain data is kept, the data-control cards, smart redaction,
/// anonymous events and smart search ranking, the privacy statement and its links. Switches write
/// only on the user's click; a level chosen elsewhere moves the cards and the redaction switch and
/// records nothing.
class PreferenceLumenoPrivacyView : public QWidget
{
    Q_OBJECT
public:
    PreferenceLumenoPrivacyView(const QString& heading, NewPreferencesVM& preferences, QWidget* parent = nullptr);

    ToggleSwitch* storageSwitch() const { return m_storage; }
    ToggleSwitch* redactionSwitch() const { return m_redaction; }
    ToggleSwitch* eventsSwitch() const { return m_events; }
    ToggleSwitch* rankingSwitch() const { return m_ranking; }
    QList<SensitivityCard*> cards() const { return m_cards; }
    CorvaneText* statusLine() const { return m_status; }
    MigrationProcessView* migrationSheet() const { return m_sheet; }

private:
    void storageClicked(bool on);
    void showState();
    void followSheet(bool shown);
    bool storedInCloud() const;

    NewPreferencesVM* m_preferences;
    ToggleSwitch* m_storage;
    ToggleSwitch* m_redaction;
    ToggleSwitch* m_events;
    ToggleSwitch* m_ranking;
    QList<SensitivityCard*> m_cards;
    QLabel* m_shield;
    QLabel* m_statusIcon;
    CorvaneText* m_status;
    QWidget* m_statusBox;
    QPointer<MigrationProcessView> m_sheet;
    bool m_reloadPending = false;
};

} // namespace corvane::ui
