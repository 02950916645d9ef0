#include "store/Entities.h"

#include "store/StoreValue.h"

namespace corvane {

QStringList ExternalIntegration::selectedListArray() const
{
    if (!selectedList) {
        return {};
    }
    return storecodec::decodeStringList(*selectedList).value_or(QStringList());
}

void ExternalIntegration::setSelectedListArray(const QStringList& list)
{
    selectedList = storecodec::encodeStringList(list);
}

} // namespace corvane
