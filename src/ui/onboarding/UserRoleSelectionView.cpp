/*
 * Shows the model's roles as checkable cards with a text field for a custom role. Clicks and
 * typing are written to the model first, then the widgets are redrawn from it and changed() is
 * emitted, so the model holds the selection and the cards only mirror it.
 */
#include "ui/onboarding/UserRoleSelectionView.h"

#include "onboarding/UserRolesViewModel.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace corvane::ui::onboarding {

using corvane::onboarding::UserRole;
using corvane::onboarding::UserRolesViewModel;

UserRoleSelectionView::UserRoleSelectionView(UserRolesViewModel& model, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
{
    // Must come before the cards are built, since they are made once from the list read below.
    m_model.loadUserRoles();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(25);
    grid->setVerticalSpacing(16);
    const QList<UserRole> roles = m_model.userRoles.get();
    for (int i = 0; i < roles.size(); ++i) {
        auto* card = new QPushButton(roles.at(i).title, this);
        card->setObjectName(QStringLiteral("roleCard"));
        card->setCheckable(true);
        card->setCursor(Qt::PointingHandCursor);
        card->setMinimumHeight(44);
        const UserRole& role = roles.at(i);
        // The role is captured by value, as the local list it comes from ends with the
        // constructor.
        connect(card, &QPushButton::clicked, this, [this, role] {
            m_model.handleRoleSelection(role);
            refresh();
            if (m_model.showingCustomRoleField.get()) {
                // Focus waits for the next pass of the event loop, after the click is handled and
                // the field is shown.
                QTimer::singleShot(0, m_custom, [this] { m_custom->setFocus(); });
            }
            Q_EMIT changed();
        });
        grid->addWidget(card, i / 2, i % 2);
        m_cards.append(card);
    }
    layout->addLayout(grid);
    m_custom = new QLineEdit(this);
    m_custom->setObjectName(QStringLiteral("customRole"));
    m_custom->setPlaceholderText(QStringLiteral("Enter your role"));
    // Filled before textChanged is connected, so restoring the text emits no changed().
    m_custom->setText(m_model.customRole.get());
    connect(m_custom, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_model.customRole.set(text);
        Q_EMIT changed();
    });
    layout->addWidget(m_custom);
    refresh();
}

void UserRoleSelectionView::refresh()
{
    const std::optional<UserRole>& chosen = m_model.selectedRole.get();
    const QList<UserRole> roles = m_model.userRoles.get();
    for (int i = 0; i < m_cards.size() && i < roles.size(); ++i) {
        // A click toggles its own card; this overrides that with the model's choice. Without a
        // choice no card is checked.
        m_cards.at(i)->setChecked(chosen && chosen->id == roles.at(i).id);
    }
    m_custom->setVisible(m_model.showingCustomRoleField.get());
}

} // namespace corvane::ui::onboarding

#include "moc_UserRoleSelectionView.cpp"
