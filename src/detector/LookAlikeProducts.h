/*
 * Holds rules that work in two ways: the drop methods return nothing and deliver their result
 * through the caller's list of name tokens, while the others answer yes or no about positions
 * given as indexes and are handed no list. The text reading goes to the base class, and three
 * helper objects are kept by reference for the rules to consult.
 */
#pragma once

#include "detector/RuleFamily.h"

namespace corvane::detector {

// Forward declarations are enough while the class only holds references to these three; code that
// calls their methods needs the full headers.
class PersonContexts;
class PersonVerbs;
class PlaceCues;

/// Look-alikes: products, software, code and things named like people or firms.
class LookAlikeProducts : RuleFamily
{
public:
    // The three helpers are not copied, so they must outlive this object; a temporary would bind
    // to these const parameters and leave a dangling reference.
    LookAlikeProducts(const TextReading& reading, const PersonContexts& personContexts, const PersonVerbs& personVerbs,
        const PlaceCues& placeCues)
        : RuleFamily(reading)
        , m_personContexts(personContexts)
        , m_personVerbs(personVerbs)
        , m_placeCues(placeCues)
    { }

    void dropNamesGivenToThings(QList<NameToken>& out) const;
    void dropAppsNamedByTheirApposition(QList<NameToken>& out) const;
    void dropCodeNamesOfProjects(QList<NameToken>& out) const;
    void dropTownsAThingIsNamedAfter(QList<NameToken>& out) const;
    void dropLegalFormsThatOpenCodes(QList<NameToken>& out) const;
    bool sentFromDevice(qsizetype k) const;
    bool hostedOn(qsizetype from) const;
    bool uploadedTo(qsizetype from, qsizetype to, NameTag tag) const;
    bool firmUsedAsProduct(qsizetype at) const;
    bool namesAThing(qsizetype from, qsizetype to) const;
    bool firmsProduct(qsizetype from, qsizetype to) const;
    bool reachedOnline(qsizetype from, qsizetype to) const;
    bool enteredInto(qsizetype from, qsizetype to) const;
    bool productNamedAfterTown(qsizetype from, qsizetype to, bool afterPreposition) const;
    bool townClosesAThingsName(qsizetype from) const;
    bool namesAThingOfATown(qsizetype from, qsizetype to) const;
    bool amongProductsNamedAfterTowns(qsizetype from, qsizetype to) const;
    bool quotedAlone(qsizetype start, qsizetype end) const;
    bool besideProductInList(qsizetype at) const;
    bool runsAsAMachine(qsizetype k) const;
    bool programInSoftwareClause(qsizetype from, qsizetype to) const;

private:
    bool firmsThing(qsizetype k) const;
    bool onScreen(qsizetype at) const;
    bool inTypography(qsizetype from, qsizetype to) const;
    bool toolOfCode(qsizetype at) const;
    bool calledAnAppAfterward(qsizetype from, qsizetype to) const;
    bool speaksOfSoftware(qsizetype from, qsizetype to) const;
    // Reference members cannot be reseated, so objects of this class cannot be assigned to one
    // another.
    const PersonContexts& m_personContexts;
    const PersonVerbs& m_personVerbs;
    const PlaceCues& m_placeCues;
};

} // namespace corvane::detector
