#pragma once

#include "engagement/WhatsNewManager.h"

#include <QDialog>

class QLabel;
class QPushButton;

namespace corvane::ui {

/// The release notes of one version over the main window: the title, the feature rows (icon in
/// the accent colour, title, wrapped subtitle) in a scrolling list, and "Continue".
class WhatsNewDialog : public QDialog
{
    Q_OBJECT
public:
    WhatsNewDialog(const engagement::ReleaseNotes& notes, QWidget* parent = nullptr);

    QLabel* titleLabel() const { return m_title; }
    QList<QWidget*> featureRows() const { return m_rows; }
    QPushButton* continueButton() const { return m_continue; }

private:
    QLabel* m_title = nullptr;
    QList<QWidget*> m_rows;
    QPushButton* m_continue = nullptr;
};

} // namespace corvane::ui
