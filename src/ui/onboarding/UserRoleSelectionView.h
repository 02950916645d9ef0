#pragma once

#include <QList>
#include <QWidget>

class QLineEdit;
class QPushButton;

namespace corvane::onboarding {
class UserRolesViewModel;
}

namespace corvane::ui::onboarding {

/// The role grid: one card per role in two columns, and the field for the user's own role while
/// "other" is chosen (focused when it appears). Shared by the main window's role sheet and the
/// onboarding's role page; it loads the list when built.
class UserRoleSelectionView : public QWidget
{
    Q_OBJECT
public:
    explicit UserRoleSelectionView(corvane::onboarding::UserRolesViewModel& model, QWidget* parent = nullptr);

    QList<QPushButton*> roleCards() const { return m_cards; }
    QLineEdit* customRoleField() const { return m_custom; }
    void refresh();

Q_SIGNALS:
    /// A card was chosen or the typed role changed.
    void changed();

private:
    corvane::onboarding::UserRolesViewModel& m_model;
    QList<QPushButton*> m_cards;
    QLineEdit* m_custom = nullptr;
};

} // namespace corvane::ui::onboarding
