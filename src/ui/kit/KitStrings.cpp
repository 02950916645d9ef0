#include "ui/kit/KitStrings.h"

#include <QHash>

namespace corvane::ui {

QString localizedString(QStringView key)
{
    static const QHash<QString, QString> table {
        { QStringLiteral("Localized_Skip_Text"), QStringLiteral("Skip") },
    };
    return table.value(key.toString(), key.toString());
}

} // namespace corvane::ui
