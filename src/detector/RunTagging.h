#pragma once

#include "detector/RuleFamily.h"
#include "detector/Run.h"

#include <optional>

namespace corvane::detector {

class AddressRules;
class LookAlikeProducts;
class LookAlikeRoomsAndItems;
class OrganisationCues;
class OrganisationsByKind;
class PersonContexts;
class PlaceCues;
class RunDoubts;
class RunKinds;
class WordForms;

/// Where a run of capitalised words starts and ends, and the token the run's kind makes of it.
class RunTagging : RuleFamily
{
public:
    RunTagging(const TextReading& reading, const AddressRules& addressRules, const LookAlikeProducts& lookAlikeProducts,
        const LookAlikeRoomsAndItems& lookAlikeRoomsAndItems, const OrganisationCues& organisationCues,
        const OrganisationsByKind& organisationsByKind, const PersonContexts& personContexts,
        const PlaceCues& placeCues, const RunDoubts& runDoubts, const RunKinds& runKinds, const WordForms& wordForms)
        : RuleFamily(reading)
        , m_addressRules(addressRules)
        , m_lookAlikeProducts(lookAlikeProducts)
        , m_lookAlikeRoomsAndItems(lookAlikeRoomsAndItems)
        , m_organisationCues(organisationCues)
        , m_organisationsByKind(organisationsByKind)
        , m_personContexts(personContexts)
        , m_placeCues(placeCues)
        , m_runDoubts(runDoubts)
        , m_runKinds(runKinds)
        , m_wordForms(wordForms)
    { }

    qsizetype tagRunAt(qsizetype i, QList<NameToken>& out) const;

private:
    /// The run's ends as the steps that trim them move them, and what stands before its start.
    struct RunEnds
    {
        qsizetype from = 0;
        qsizetype end = 0;
        bool townWithParticle = false;
        /// Whether the kind of firm that opened the run was left out of the name after it.
        bool kindLead = false;
        bool afterTitle = false;
        bool afterGreeting = false;
        bool afterDeterminer = false;
        bool sentenceStart = false;
        bool afterPlaceCue = false;
        bool articleFirm = false;

        /// Starts the name at word `k`, after the words whose title, greeting or article stood before the old start.
        void startAt(qsizetype k)
        {
            from = k;
            afterTitle = false;
            afterGreeting = false;
            afterDeterminer = false;
            sentenceStart = false;
        }
    };

    // The steps of `tagRunAt`, in the order it asks them.
    std::optional<qsizetype> tagPossessiveName(qsizetype i, qsizetype j, QList<NameToken>& out) const;
    RunEnds startOfName(qsizetype i, qsizetype j, bool townWithParticle, QList<NameToken>& out) const;
    void trimGermanNouns(RunEnds& ends) const;
    void readCueBeforeRun(RunEnds& ends) const;
    void reachFirmParticles(qsizetype i, RunEnds& ends) const;
    void trimRunEnd(RunEnds& ends) const;
    std::optional<qsizetype> tagByShape(const RunEnds& ends, bool firstHyphened, QList<NameToken>& out) const;
    qsizetype tagRun(qsizetype i, const RunEnds& ends, bool firstHyphened, QList<NameToken>& out) const;
    qsizetype appendName(const Run& run, const QList<NameTagHypothesis>& hypotheses, QList<NameToken>& out) const;

    // The steps of `tagRunAt` that move the run's ends.
    /// Where the particles take the run's end, whether a town's name joined them, and whether the run's words are
    /// skipped untagged up to there.
    struct ParticleReach
    {
        qsizetype end;
        bool townWithParticle;
        bool skipped;
    };
    ParticleReach reachAcrossParticles(qsizetype i, qsizetype j) const;
    // The steps of `reachAcrossParticles`, for each join it tries.
    /// The particles after the run that a name may join across, and the name after them.
    struct ParticlesAhead
    {
        /// Where the particles start, after the adjectives an institution's head word may take.
        qsizetype particleAt = 0;
        /// The name's first word after the particles.
        qsizetype after = 0;
        qsizetype end = 0;
        /// Whether every particle is a surname's and the run may be someone's.
        bool surnameParticles = false;
        /// Whether the run is a town's own office, which goes by the town alone.
        bool townsOffice = false;
    };
    std::optional<ParticlesAhead> particlesAhead(qsizetype i, qsizetype extended, int joins) const;
    struct ParticleJoin
    {
        bool joins;
        bool town;
    };
    ParticleJoin nameAcrossParticles(qsizetype i, qsizetype extended, const ParticlesAhead& ahead) const;
    void skipLeadingWords(qsizetype i, qsizetype j, qsizetype& from, bool& kindLead, bool& afterTitle,
        bool& afterGreeting, bool& afterDeterminer, bool& sentenceStart) const;
    const AddressRules& m_addressRules;
    const LookAlikeProducts& m_lookAlikeProducts;
    const LookAlikeRoomsAndItems& m_lookAlikeRoomsAndItems;
    const OrganisationCues& m_organisationCues;
    const OrganisationsByKind& m_organisationsByKind;
    const PersonContexts& m_personContexts;
    const PlaceCues& m_placeCues;
    const RunDoubts& m_runDoubts;
    const RunKinds& m_runKinds;
    const WordForms& m_wordForms;
};

} // namespace corvane::detector
