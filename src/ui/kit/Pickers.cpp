#include "ui/kit/Pickers.h"

#include "foundation/DebugLog.h"
#include "ui/kit/CorvaneText.h"

namespace corvane::ui {

BoundPicker::BoundPicker(QWidget* parent)
    : QComboBox(parent)
{
    setFixedWidth(250);
    setFont(corvaneFont(TextStyleType::regularText, 12));
    connect(this, &QComboBox::activated, this, [this](int index) {
        m_selection = itemText(index);
        // The kind of event only: tone and brain names are the user's own.
        print("Picker selection changed");
        Q_EMIT selectionChosen(m_selection);
    });
}

void BoundPicker::setItems(const QStringList& items)
{
    // Adding the first item to an empty box selects it; the bound value must not follow.
    clear();
    addItems(items);
    showSelection();
}

void BoundPicker::setSelection(const QString& value)
{
    m_selection = value;
    showSelection();
}

void BoundPicker::showSelection()
{
    setCurrentIndex(findText(m_selection, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

QStringList toneChoices(const QStringList& userTones)
{
    return userTones
        + QStringList { QStringLiteral("Professional"), QStringLiteral("Casual"), QStringLiteral("Friendly") };
}

QStringList brainChoices(const QStringList& brainNames)
{
    QStringList choices;
    for (const QString& name : brainNames) {
        if (!name.toLower().startsWith(u"xauto")) {
            choices << name;
        }
    }
    return choices;
}

} // namespace corvane::ui

#include "moc_Pickers.cpp"
