/*
 * Rules that edit a caller's list of name tokens in place, with yes-or-no questions about the text
 * beside them. The reading goes to the base class and the three helpers are kept by reference, so
 * an object serves one reading. Its one changing state is a cached answer about counted goods.
 */
#pragma once

#include "detector/RuleFamily.h"

namespace corvane::detector {

// Declarations are enough here because the class holds these types by reference only; code that
// calls their members needs the full headers.
class PersonContexts;
class PersonVerbs;
class WordForms;

/// Look-alikes: rooms, items of lists, dishes, courses and departments.
class LookAlikeRoomsAndItems : RuleFamily
{
public:
    // Nothing is copied from the three helpers, so they must outlive this object; a temporary
    // passed here would leave a dangling reference.
    LookAlikeRoomsAndItems(const TextReading& reading, const PersonContexts& personContexts,
        const PersonVerbs& personVerbs, const WordForms& wordForms)
        : RuleFamily(reading)
        , m_personContexts(personContexts)
        , m_personVerbs(personVerbs)
        , m_wordForms(wordForms)
    { }

    // The list is both input and result: a rule run later on it sees what earlier ones left.
    void dropRoomsALineOffers(QList<NameToken>& out) const;
    void dropRoomsHeldForAMeeting(QList<NameToken>& out) const;
    void dropRoomsListedUnderTheirLabel(QList<NameToken>& out) const;
    void dropNamesARoomIsGiven(QList<NameToken>& out) const;
    void dropItemsOfAPriceList(QList<NameToken>& out) const;
    void dropGoodsMeasuredOut(QList<NameToken>& out) const;
    void dropItemsOfTrackerLists(QList<NameToken>& out) const;
    void dropDishesOfMeals(QList<NameToken>& out) const;
    void dropDepartmentsSignedIn(QList<NameToken>& out) const;
    void dropDepartmentsOfAPublicBody(QList<NameToken>& out) const;
    void dropCoursesNamedByWhatTheyTeach(QList<NameToken>& out) const;
    void dropFeaturesThatFail(QList<NameToken>& out) const;
    bool counted(qsizetype start) const;
    void dropRoomsNamedByTheirArticle(QList<NameToken>& out) const;
    void dropTrackersLabels(QList<NameToken>& out) const;
    bool saidToBeRooms(qsizetype k) const;
    bool onShoppingList(qsizetype k) const;
    bool countedItem(qsizetype k) const;
    bool goodsDescribed(qsizetype from, qsizetype to) const;
    bool madeWithGermanGoods(qsizetype from, qsizetype to) const;
    bool roomNamedNearby(qsizetype k) const;
    bool namesARoom(qsizetype from) const;
    bool namesADish(qsizetype from, qsizetype to) const;
    bool inMenuPath(qsizetype from, qsizetype to) const;
    bool numberedThing(qsizetype k, bool anywhere = false) const;

private:
    bool inTheRoomOfAFurnishing(qsizetype k) const;
    static const WordSet& numberedThings();
    bool dishesAround(qsizetype from, qsizetype to) const;
    /// Whether the text may count goods at all ("2 × …", "1 x …"), -1 until `countedItem` asks: once, not of every
    /// name.
    mutable signed char m_mayCountItems = -1;
    // Reference members cannot be reseated, so the class has no default assignment.
    const PersonContexts& m_personContexts;
    const PersonVerbs& m_personVerbs;
    const WordForms& m_wordForms;
};

} // namespace corvane::detector
