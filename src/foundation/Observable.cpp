#include "foundation/Observable.h"

namespace corvane {

ObservableObject::ObservableObject(QObject* parent)
    : QObject(parent)
{ }

ObservableList::ObservableList(QObject* parent)
    : ObservableObject(parent)
{ }

} // namespace corvane

#include "moc_Observable.cpp"
