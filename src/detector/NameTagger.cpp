/*
 * Turns the words of one text into name tokens in two stages that share a single list. A walk from
 * left to right first gives lower-case names, names their line gives away and runs of capitalised
 * words a first reading. A long, fixed sequence of rule passes then edits that list in place, each
 * pass seeing what the ones before it left. Broadly, passes that add and join come first and those
 * that drop look-alikes later, with a few late additions that the drops no longer reach. Moving a
 * pass therefore changes the result even when its own code stays the same.
 */
#include "detector/NameTagger.h"

#include "detector/CodeNames.h"
#include "detector/PersonRoleCues.h"

namespace corvane::detector {

/// `scratch`: the split of an earlier tagger (`takeSplit`), whose buffers this one reuses.
NameTagger::NameTagger(const QString& text, const QString& language, Split&& scratch)
    : m_reading(text, language, std::move(scratch))
{ }

// Builds a fresh list on each call. For a text without words the walk does nothing, yet the passes
// still run, so each has to cope with an empty list.
QList<NameToken> NameTagger::tokens() const
{
    QList<NameToken> out;
    // Counts words, not characters: tokens carry the character offsets of the words, so the two
    // must not be mixed.
    qsizetype i = 0;
    while (i < m_reading.m_words.size()) {
        if (!m_reading.m_words[i].capitalised) {
            if (m_personContexts.lowerCaseFullName(i)) {
                // Reads the word after `i` with no bounds check here, so `lowerCaseFullName` may
                // hold only where a next word exists. The full name is scored 0.8, against 0.76
                // for a single lower-case word below.
                out.append(
                    { m_reading.m_words[i].start, m_reading.m_words[i + 1].end, { { NameTag::personalName, 0.8 } } });
                // Steps over both words, or the second would be tried again as a name of its own.
                i += 2;
                continue;
            }
            if (m_personContexts.lowerCaseName(i)) {
                out.append(
                    { m_reading.m_words[i].start, m_reading.m_words[i].end, { { NameTag::personalName, 0.76 } } });
            }
            ++i;
            continue;
        }
        // The range is half open and counted in words: `to` is the first word after the body, and
        // `to > from` fails when the line names none. This is asked before the run is tagged, so a
        // body found here never reaches `tagRunAt`.
        if (const auto [from, to] = m_organisationCues.bodyNamedByItsLine(i); to > from) {
            // "★★★★★ — Bridie Mac's, Quay Street": a shop named in the possessive keeps it in its name.
            const Word& last = m_reading.m_words[to - 1];
            // The length is checked before the character is read, since the word may close the
            // text. In "Mac's, Quay Street" the comma stands at `writtenEnd`, so the token runs
            // that far and keeps the "'s"; with no comma right there it stops at `end`.
            const bool shopsPossessive = last.possessive && last.writtenEnd < m_reading.m_text.size()
                && m_reading.m_text[last.writtenEnd] == u',';
            out.append({ m_reading.m_words[from].start, shopsPossessive ? last.writtenEnd : last.end,
                { { NameTag::organizationName, 0.8 } } });
            i = to;
            continue;
        }
        const qsizetype next = m_runTagging.tagRunAt(i, out);
        // Guarantees progress: if `tagRunAt` hands back `i` itself, the walk still moves to `i +
        // 1` instead of looping forever.
        i = std::max(next, i + 1);
    }

    // Joins come before the additions, so the later person passes meet these names already in one
    // piece.
    m_personRules.joinVietnameseFamilies(out);
    m_personRules.joinCatalanSurnames(out);
    m_personRules.joinIrishSurnames(out);
    m_personRules.dropSpanishCourtesyInitials(out);
    m_personRules.addListedPeople(out);
    m_personRules.addPeopleAfterHeaderLabels(out);
    m_personRules.addSpeakersMentionsAndMailboxes(out);
    m_personRules.addPeopleSaidToBeThemselves(out);
    m_personRules.addPeoplePraisedFor(out);
    m_personRules.addPeopleAQuestionAsksAbout(out);
    m_personRules.addPeopleOfATeamWhoAct(out);
    m_personRules.addOwnersOfPersonalThings(out);
    m_personRules.addFamilyNamesGivenAPersonsPart(out);
    m_personRules.addPeopleARoleIsGivenTo(out);
    m_personRules.addPeopleByTheirJobAfterAComma(out);
    m_personRules.addPeopleNamedInFull(out);
    m_personRules.addPeopleWhoIntroduceThemselves(out);
    m_organisationsThatSign.dropLetterheadKinds(out);
    m_organisationsThatSign.addSignersFirms(out);
    m_organisationsThatSign.addFirmsSignedAfterARole(out);
    // The firm passes start once the people above are in the list, which is what lets a rule about
    // someone named find that person's token.
    m_organisationRules.splitFirmsOffSomeoneNamed(out);
    m_organisationRules.addFirmsOfSomeoneNamed(out);
    m_organisationRules.addFirmsDealtWithByTheirWords(out);
    m_organisationRules.addFirmsOfWhatOnlyFirmsHave(out);
    m_organisationRules.addGermanFirmsDealingWithoutArticle(out);
    m_organisationsThatSign.addFirmsSigningAsTheirTeam(out);
    m_organisationRules.addFirmsOfDeliveryNotes(out);
    m_organisationRules.addFirmsDeliveriesAreFor(out);
    m_organisationsByKind.addShopsNamedAfterTheirKeeper(out);
    m_organisationsByKind.addVenuesOfEvents(out);
    m_organisationsByKind.addAttractionsGroupsVisit(out);
    m_organisationsByKind.addVenuesNamedByTheirKind(out);
    m_organisationRules.addFirmsThatDealInCommonWords(out);
    m_organisationsByKind.dropFeastsReadAsFirms(out);
    m_organisationsByKind.addCouncilsThatWrite(out);
    m_organisationsByKind.addGermanClubsNamedByTheirKind(out);
    m_organisationsByKind.addGermanSchoolsNamedAfterSomeone(out);
    m_organisationsThatSign.addFirmsThatSign(out);
    m_organisationsByKind.addBandsNamedWithTheirArticle(out);
    m_organisationRules.addFirmsThatOrderOrBill(out);
    m_organisationRules.dropQuestionsVerb(out);
    m_organisationsByKind.addFirmsAfterKindLabels(out);
    m_organisationRules.addFirmsListedWithFirms(out);
    // Runs right after the pass that adds firms listed with firms, so those additions are in the
    // list when places are compared with their neighbours.
    m_placeRules.retagPlacesListedWithFirms(out);
    m_organisationRules.addFirmsCalledThey(out);
    m_organisationRules.addFirmsKnownAsTheirLot(out);
    m_organisationRules.addFirmsSpeakingForThemselves(out);
    m_organisationsByKind.addFirmsHeadedByTheirKind(out);
    m_organisationRules.addFirmsThatAreChased(out);
    m_organisationRules.addFirmsSaidToBeSomeones(out);
    m_organisationsByKind.addClientsOfAStudio(out);
    m_organisationsByKind.addFirmsAfterTheirKind(out);
    m_organisationsByKind.addClientsNamedWithCommonWords(out);
    m_organisationsByKind.addInstitutionsNamedAfterSaints(out);
    m_organisationsThatSign.addFirmsADocumentOpensWith(out);
    m_organisationsByKind.addShopsNamedInThePossessive(out);
    m_addressRules.addFirmsAtTheirAddress(out);
    m_organisationRules.addFirmsOfMeetingsAndParcels(out);
    m_placeRules.addFriendsOfAPlace(out);
    m_organisationRules.addFirmsSomeoneIsFrom(out);
    m_organisationRules.addFirmsThingsComeFrom(out);
    m_organisationsByKind.addBodiesOfTheirVolunteers(out);
    m_organisationRules.joinFirmsReadAsATown(out);
    m_organisationsByKind.joinCompassPointsToBodies(out);
    m_organisationRules.joinFirmsNamedWithEn(out);
    m_organisationsThatSign.addFirmsOfSignatureLines(out);
    m_placeRules.readPlacesBesideAFirmsKind(out);
    // From here on most passes take readings away. A firm or person added further down would
    // escape the drops that have already run.
    m_lookAlikeRoomsAndItems.dropRoomsNamedByTheirArticle(out);
    m_lookAlikeRoomsAndItems.dropTrackersLabels(out);
    m_organisationsByKind.addKitchensOfMenus(out);
    m_organisationsByKind.dropServiceKindsBeforeCoinedNames(out);
    m_organisationsByKind.dropKindsBeforeNamesOfTheirOwnKind(out);
    m_lookAlikeProducts.dropLegalFormsThatOpenCodes(out);
    m_organisationsThatSign.addFirmsOfLetterheadsBeforeADash(out);
    m_organisationsThatSign.addFirmsThatReplyToReviews(out);
    m_organisationsThatSign.readLetterheadPracticesAsTheirDoctor(out);
    m_organisationsByKind.dropKindsNamedOnlyByAnAdjective(out);
    m_placeRules.dropGermanKindsDescribedWhere(out);
    m_lookAlikeRules.dropWhatAnArticleCounts(out);
    m_lookAlikeRoomsAndItems.dropRoomsALineOffers(out);
    m_placeRules.dropGermanPlacesInTitles(out);
    m_lookAlikeRoomsAndItems.dropRoomsListedUnderTheirLabel(out);
    m_lookAlikeRoomsAndItems.dropRoomsHeldForAMeeting(out);
    m_lookAlikeRules.dropWorksOfAProgramme(out);
    m_lookAlikeProducts.dropNamesGivenToThings(out);
    m_lookAlikeRules.dropPetsGivenTheirCare(out);
    m_lookAlikeProducts.dropAppsNamedByTheirApposition(out);
    m_personRules.dropPeopleNamedLikeServices(out);
    m_lookAlikeRules.dropClubsNamedByTheirActivity(out);
    m_lookAlikeRules.dropAssistantsSpokenTo(out);
    m_lookAlikeRules.dropCharactersAndNamesakes(out);
    m_lookAlikeRules.dropWordsListedAsTheirKind(out);
    m_lookAlikeRoomsAndItems.dropNamesARoomIsGiven(out);
    m_lookAlikeProducts.dropCodeNamesOfProjects(out);
    m_lookAlikeRules.dropPiecesBeingRehearsed(out);
    m_lookAlikeRoomsAndItems.dropItemsOfAPriceList(out);
    m_lookAlikeRoomsAndItems.dropGoodsMeasuredOut(out);
    m_lookAlikeProducts.dropTownsAThingIsNamedAfter(out);
    m_lookAlikeRules.dropWhatParaAndPorLeadTo(out);
    m_placeRules.dropSpanishTownsNoPrepositionLeadsTo(out);
    m_lookAlikeRules.dropLanguagesSpokenOrWritten(out);
    m_lookAlikeRules.dropSaintsDays(out);
    m_lookAlikeRules.dropShortDaysListedWithDays(out);
    m_lookAlikeRules.dropColoursNamedAfterTowns(out);
    m_lookAlikeRules.dropWordsATitleJoinsByTo(out);
    m_lookAlikeRoomsAndItems.dropItemsOfTrackerLists(out);
    m_lookAlikeRoomsAndItems.dropDishesOfMeals(out);
    m_lookAlikeRoomsAndItems.dropDepartmentsSignedIn(out);
    m_lookAlikeRoomsAndItems.dropDepartmentsOfAPublicBody(out);
    m_lookAlikeRoomsAndItems.dropFeaturesThatFail(out);
    m_lookAlikeRoomsAndItems.dropCoursesNamedByWhatTheyTeach(out);
    m_placeRules.dropTownsGivenAsNames(out);
    m_addressRules.dropStreetsReadAsFirms(out);
    // Removes counted things unless their first hypothesis is a place. Tokens without hypotheses
    // stay, as they do in the other filters below, because `first()` may not be called on an empty
    // list.
    out.removeIf([this](const NameToken& t) {
        return !t.hypotheses.isEmpty() && t.hypotheses.first().tag != NameTag::placeName
            && m_lookAlikeRoomsAndItems.counted(t.start);
    });
    // Changes only the tag of the first hypothesis: a person at 0.76 becomes an organisation at
    // 0.76, and any further hypotheses stay as they were.
    for (NameToken& t : out) {
        if (!t.hypotheses.isEmpty() && t.hypotheses.first().tag == NameTag::personalName
            && (m_reading.endsInLetters(t) || m_reading.capitalInside(t))) {
            // Only as sure as the reading as someone was: products end in letters too ("Power BI", "Smart TV").
            t.hypotheses.first().tag = NameTag::organizationName;
        }
    }
    // "las reservas llegan por TheFork", "die Tickets in ServiceNow": a word with a capital inside is a product's
    // or a tool's, which no town writes; a firm left for another ("moved from BrightPath to NovaTech") is where
    // someone worked.
    const auto writtenLikeAProduct = [this](const NameToken& t) {
        // The gazetteer is asked with the lower-cased key of the whole token, so a listed town
        // that has a capital inside remains a place.
        return !t.hypotheses.isEmpty() && t.hypotheses.first().tag == NameTag::placeName && m_reading.capitalInside(t)
            && !m_reading.m_lexicon.places.contains(
                wordKey(QStringView(m_reading.m_text).sliced(t.start, t.end - t.start).toString().toLower()));
    };
    // Names that someone moved between survive this filter but are still tagged as places. They
    // stay so through the joins below, until the last loop makes them organisations.
    out.removeIf([&](const NameToken& t) {
        return writtenLikeAProduct(t) && !m_reading.movedBetween(m_reading.wordAt(t.start));
    });
    out.removeIf([this](const NameToken& t) { return m_reading.namedByNoOnesNames(t); });
    // Both ends must match the word, so only a place of exactly one word is tested; a longer place
    // that merely starts with a hyphened word is kept. `wordAt` may return an index past the last
    // word, hence the check before indexing.
    out.removeIf([this](const NameToken& t) {
        const qsizetype k = m_reading.wordAt(t.start);
        return !t.hypotheses.isEmpty() && t.hypotheses.first().tag == NameTag::placeName && k < m_reading.m_words.size()
            && m_reading.m_words[k].start == t.start && m_reading.m_words[k].end == t.end
            && m_reading.hyphenedCommonWords(m_reading.m_words[k]);
    });
    // Places are joined only after the filters above, which judge each one as it was first read.
    m_placeRules.joinPlacesBySlash(out);
    m_placeRules.joinTownsByTheirCountry(out);
    m_placeRules.addTownsNamedWithParticles(out);
    m_organisationRules.dropFirmsOwnedByTheWriter(out);
    m_personRules.dropPeopleAfterAnArticle(out);
    // Follows the drop of people after an article, so an account holder added here is not put to
    // that test.
    m_personRules.addAccountHolders(out);
    // Asks the same question again on the list as it now stands. Unlike the earlier loop it
    // replaces all hypotheses, so no place reading is left behind and the score becomes 0.8.
    for (NameToken& t : out) {
        if (writtenLikeAProduct(t)) {
            t.hypotheses = { { NameTag::organizationName, 0.8 } };
        }
    }
    m_organisationsByKind.dropAreasNamedByTheirPoint(out);
    // Works from the raw text and the list. It comes before the two role passes, so names they add
    // are not checked as identifiers.
    codeNames::dropIdentifiersTakenForNames(m_reading.m_text, out);
    PersonRoleCues::shipped().addGivenNamesInRoles(m_reading.m_text, out);
    // Comes after the given names found by role, so those are already in the list when the
    // sentence's fuller forms are looked for.
    PersonRoleCues::shipped().addFormsTheSentenceNamesInFull(m_reading.m_text, out);
    return out;
}

} // namespace corvane::detector
