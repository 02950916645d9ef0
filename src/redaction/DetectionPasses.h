#pragma once

#include "foundation/Regex.h"
#include "redaction/PIIEntityType.h"

#include <QList>
#include <QString>

// The passes the detector runs over what the names, patterns and labels found, in the order it runs them: each reads
// the text again where what was found, taken together, says more than each finding alone.
namespace corvane::detail {

/// Patterns are fixed texts of the detector's passes, so one that does not compile is a programming error.
Regex compilePiiPattern(const char16_t* pattern, bool caseInsensitive);

// Firms told by how their name is written beside its legal form, its address or its field, and where they are named
// again (FirmReadings.cpp).
void addFirmsWithLegalFormAfterComma(const QString& text, QList<DetectedPIIEntity>& found);
void addFirmsBeforeTheirAddress(const QString& text, QList<DetectedPIIEntity>& found);
void addFirmsInTheirField(const QString& text, QList<DetectedPIIEntity>& found);
void addFirmsNamedAgain(const QString& text, QList<DetectedPIIEntity>& found);

// Towns, buildings, districts and house names read as the parts of the address they stand in, and addresses parted
// where a label writes two (AddressReadings.cpp).
void addTownsBesideTheirPostcode(const QString& text, QList<DetectedPIIEntity>& found);
void addPlacesClosingTheirAddress(const QString& text, QList<DetectedPIIEntity>& found);
void addBuildingsAfterTheirFirm(const QString& text, QList<DetectedPIIEntity>& found);
void addPlacesWhereSomethingIs(const QString& text, QList<DetectedPIIEntity>& found);
void addDistrictsBeforeTheirStreet(const QString& text, QList<DetectedPIIEntity>& found);
void addHouseLinesOfTheirAddress(const QString& text, QList<DetectedPIIEntity>& found);
void addTownLinesOfTheirAddress(const QString& text, QList<DetectedPIIEntity>& found);
void addNumbersBeforeBrokenStreets(const QString& text, QList<DetectedPIIEntity>& found);
void readStreetsNamedLikePersons(QList<DetectedPIIEntity>& found);
void readGermanStreetsThingsAreOn(const QString& text, QList<DetectedPIIEntity>& found);
void splitAddressesWrittenAsLabelLines(QList<DetectedPIIEntity>& found);
void splitAddressesOnParcelLabels(const QString& text, QList<DetectedPIIEntity>& found);

} // namespace corvane::detail
