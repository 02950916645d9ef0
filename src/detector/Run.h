#pragma once

#include "detector/Words.h"

namespace corvane::detector {

/// A run whose ends are found, with what the rules that read its kind ask of the words around it.
struct Run
{
    qsizetype start;
    qsizetype from;
    qsizetype end;
    const Word& first;
    const Word& last;
    /// The run's lower case and hash: its one word's own, or its words' together.
    const WordKey& joined;
    bool afterTitle;
    bool afterGreeting;
    bool afterDeterminer;
    bool sentenceStart;
    bool afterPlaceCue;
    bool townWithParticle;
    bool articleFirm;
    bool afterPreposition;
    bool afterFirmPreposition;
    bool unknownWords;
    bool afterOrganizationCue;
    bool lowerBefore;
    bool lowerAfterRun;
    bool lowerNext;
    /// Whether the run's first word has a hyphen, which the readings of joined names and towns look for first.
    bool firstHyphened;
    /// Whether the word before the run is one of the few that the rules reading a cue word before it ask for.
    bool cueBefore;
    /// Whether what the run does, rather than its words, read it as someone: common words may name them then.
    bool readByWhatItDoes = false;
    /// Whether the run's possessive is its name's own: a saint's school, church or hospital ("St Aldhelm's").
    bool saintsInstitution = false;
    // The characters around the run that several of the readings of its kind look at, found once.
    bool blankBefore = false;
    bool letterAfter = false;
    bool dashBefore = false;
    bool cueAfter = false;
    bool digitBefore = false;
};

} // namespace corvane::detector
