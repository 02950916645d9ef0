#pragma once

#include "detector/Finding.h"
#include "detector/WordSet.h"
#include "foundation/Regex.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace corvane::detector {

class WordListFile;

/// Towns, buildings, districts and house names read as the parts of the address they stand in, and addresses parted
/// where a label writes two: each reading takes what the names, patterns and labels found in a text, where the
/// findings taken together say more than each alone. Nothing in it changes once read, so any thread may ask it.
class AddressReadings
{
public:
    /// The readings over the lists built into the program, read once.
    static const AddressReadings& shipped();
    explicit AddressReadings(const WordListFile& lists);

    /// A town beside its postcode is an address's part, not a place a sentence speaks of: "Hexham NE46 1AZ", "bis
    /// 20457 Hamburg".
    void addTownsBesideTheirPostcode(const QString& text, QList<Finding>& found) const;
    /// A town or a province after an address's comma where the clause ends is the address's last part ("Calle
    /// Feria 31, Sevilla?").
    void addPlacesClosingTheirAddress(const QString& text, QList<Finding>& found) const;
    /// A name between a firm and the address after it is the firm's building, and opens the address.
    void addBuildingsAfterTheirFirm(const QString& text, QList<Finding>& found) const;
    /// The name after "is at" or "goes to" before an address is the place the address is that of.
    void addPlacesWhereSomethingIs(const QString& text, QList<Finding>& found) const;
    /// A district named before its street ("Ottensen, Bahrenfelder Straße 73, 22765 Hamburg") opens the address.
    void addDistrictsBeforeTheirStreet(const QString& text, QList<Finding>& found) const;
    /// A house known by its name alone on the line beside its address ("The Old Dairy") is the address's.
    void addHouseLinesOfTheirAddress(const QString& text, QList<Finding>& found) const;
    /// A town filling a line of a letter's head beside its address is that address's part.
    void addTownLinesOfTheirAddress(const QString& text, QList<Finding>& found) const;
    /// The house's number on the line before a street broken over two lines joins the address.
    void addNumbersBeforeBrokenStreets(const QString& text, QList<Finding>& found) const;
    /// A name whose last word is a street's kind no one is named is the street ("resurfacing Spencer Place").
    void readStreetsNamedLikePersons(QList<Finding>& found) const;
    /// A German street named after the preposition that puts a thing on it is that thing's address.
    void readGermanStreetsThingsAreOn(const QString& text, QList<Finding>& found) const;
    /// An address written as a label's lines run together by commas is parted into those lines.
    void splitWrittenAsLabelLines(QList<Finding>& found) const;
    /// A parcel's label in French or Spanish parts its street's line from its town's.
    void splitOnParcelLabels(const QString& text, QList<Finding>& found) const;

private:
    bool opensPostalPart(const QString& text, qsizetype at) const;

    /// Case-folded.
    WordSet m_postcodeOpenings;
    WordSet m_postcodeCountries;
    WordSet m_departments;
    WordSet m_beingAt;
    WordSet m_goingTo;
    WordSet m_streetKindsNoOneIsNamed;
    /// A German street's name as one word ("Mühlenstraße") or after an adjective ("Bahrenfelder Straße").
    Regex m_germanStreetName;
    /// The verbs that say someone lives or something is where a clause names.
    Regex m_germanDwelling;
    /// The clause before a sentence's last conjunction.
    Regex m_germanConjunction;
    /// A house known by its name, filling its line ("The Old Dairy", "Ivy Cottage").
    Regex m_houseName;
    /// The endings of every street's name `m_germanStreetName` reads, asked before it.
    QStringList m_germanStreetEnds;
    /// Each with the blank that follows it.
    QStringList m_countyOpenings;
};

} // namespace corvane::detector
