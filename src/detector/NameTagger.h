/*
 * Holds everything needed to tag one text: a single reading of its words and the families of rules
 * that consult it and each other. The constructor splits the text, `tokens()` runs the rules over
 * the result, and `takeSplit()` then gives the buffers away, so it has to be the last call. The
 * rule objects are wired together by handing each the siblings it asks, which ties them to the
 * tagger they were built in.
 */
#pragma once

#include "detector/AddressRules.h"
#include "detector/LookAlikeProducts.h"
#include "detector/LookAlikeRoomsAndItems.h"
#include "detector/LookAlikeRules.h"
#include "detector/OrganisationCues.h"
#include "detector/OrganisationRules.h"
#include "detector/OrganisationsByKind.h"
#include "detector/OrganisationsThatSign.h"
#include "detector/PersonContexts.h"
#include "detector/PersonRules.h"
#include "detector/PersonVerbs.h"
#include "detector/PlaceCues.h"
#include "detector/PlaceRules.h"
#include "detector/RunDoubts.h"
#include "detector/RunKinds.h"
#include "detector/RunTagging.h"
#include "detector/TextReading.h"
#include "detector/WordForms.h"

namespace corvane::detector {

/// Reads one text's names: the words are read once, then the walk over them tags each run of capitalised words and
/// every family of rules adds, joins, retags or drops what the runs were first read as.
class NameTagger
{
public:
    NameTagger(const QString& text, const QString& language, Split&& scratch = {});
    // The rules are built from members of this very object, so copied ones could go on asking the
    // first tagger. Deleting the copy operations also leaves the class without implicit moves.
    NameTagger(const NameTagger&) = delete;
    NameTagger& operator=(const NameTagger&) = delete;
    /// The tagger's split, for the next tagger to reuse; this one is done with.
    Split takeSplit() { return m_reading.takeSplit(); }
    QList<NameToken> tokens() const;

private:
    // Must stay the first member: the others are constructed from it, and members are built in the
    // order they are declared.
    TextReading m_reading;
    // Receives members declared further down, which are not constructed yet at this point. The
    // constructors of these rule classes may therefore bind what they are given but must not call
    // into it.
    AddressRules m_addressRules { m_reading, m_personContexts, m_placeCues, m_wordForms };
    LookAlikeProducts m_lookAlikeProducts { m_reading, m_personContexts, m_personVerbs, m_placeCues };
    LookAlikeRoomsAndItems m_lookAlikeRoomsAndItems { m_reading, m_personContexts, m_personVerbs, m_wordForms };
    LookAlikeRules m_lookAlikeRules { m_reading, m_personContexts, m_personVerbs, m_wordForms };
    OrganisationCues m_organisationCues { m_reading, m_personContexts, m_personVerbs, m_placeCues, m_wordForms };
    OrganisationRules m_organisationRules { m_reading, m_organisationCues, m_personContexts, m_wordForms };
    OrganisationsByKind m_organisationsByKind { m_reading, m_organisationCues, m_personContexts, m_placeCues,
        m_wordForms };
    OrganisationsThatSign m_organisationsThatSign { m_reading, m_organisationCues, m_personContexts, m_wordForms };
    PersonContexts m_personContexts { m_reading, m_personVerbs, m_wordForms };
    PersonRules m_personRules { m_reading, m_organisationCues, m_personContexts, m_personVerbs, m_wordForms };
    PersonVerbs m_personVerbs { m_reading, m_wordForms };
    PlaceCues m_placeCues { m_reading, m_personContexts, m_personVerbs, m_wordForms };
    PlaceRules m_placeRules { m_reading, m_organisationCues, m_placeCues };
    // This and `m_runKinds` are not called by `tokens()` directly; they serve `m_runTagging`,
    // which receives both.
    RunDoubts m_runDoubts { m_reading, m_lookAlikeProducts, m_lookAlikeRoomsAndItems, m_lookAlikeRules,
        m_organisationCues, m_organisationsByKind, m_organisationsThatSign, m_personContexts, m_personVerbs,
        m_placeCues, m_wordForms };
    RunKinds m_runKinds { m_reading, m_addressRules, m_lookAlikeProducts, m_lookAlikeRoomsAndItems, m_organisationCues,
        m_organisationsByKind, m_organisationsThatSign, m_personContexts, m_personRules, m_personVerbs, m_placeCues,
        m_wordForms };
    RunTagging m_runTagging { m_reading, m_addressRules, m_lookAlikeProducts, m_lookAlikeRoomsAndItems,
        m_organisationCues, m_organisationsByKind, m_personContexts, m_placeCues, m_runDoubts, m_runKinds,
        m_wordForms };
    WordForms m_wordForms { m_reading };
};

} // namespace corvane::detector
