#pragma once

#include <QString>

namespace corvane {

/// True when the words right before position `start` of the text label the number that starts there as
/// an order, invoice, tracking, serial, version or similar number ("Order 4839-2210-7745", "Rechnung
/// Nr. …", "facture n° …", "pedido …"), which looks like a phone number or an address but is neither.
bool isLabelledNumber(const QString& text, qsizetype start);

} // namespace corvane
