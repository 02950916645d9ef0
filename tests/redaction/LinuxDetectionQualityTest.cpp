#include "DetectionMeasurement.h"
#include "detector/DetectionCases.h"

using namespace corvane;
using namespace redaction_linux_detection_quality_test;
using namespace detector_cases;

// Measures the Linux tagger, language identification and data detector together on fixture corpora of
// English, German, French and Spanish sentences. The development sentences are the ones the gazetteers
// and patterns were tuned against; the evaluation sentences were only ever measured, so they are the
// fairer figure. The floors sit a little under the measured figures so that a regression shows.
TEST(LinuxDetectionQuality, RecallAndPrecisionPerKindAndLanguage)
{
    QList<Sentence> evaluation = readCorpus(u"corpus.txt"_qs);
    ASSERT_GE(evaluation.size(), 200);
    const QList<Sentence> held = readCorpus(u"eval.txt"_qs);
    ASSERT_GE(held.size(), 90);
    evaluation += held;
    const QList<Sentence> development = readCorpus(u"dev.txt"_qs);
    ASSERT_GE(development.size(), 90);

    // The lists of mistakes are for reading: tuning happens against the development sentences only.
    const Measurement dev = measure(development, qEnvironmentVariableIsSet("CORVANE_LIST_DETECTION_MISTAKES"));
    const Measurement eval = measure(evaluation, qEnvironmentVariableIsSet("CORVANE_LIST_EVALUATION_MISTAKES"));
    print("development sentences", dev);
    print("evaluation sentences", eval);
    // Office text written apart from the detector, half of it kept for tuning: its floors, too, sit a little under
    // what it measures, look-alikes beside money amounts included, as the aim for those leaves money aside.
    const QList<Sentence> officeText = readCorpus(u"office-dev.txt"_qs);
    ASSERT_GE(officeText.size(), 250);
    const Measurement office = measure(officeText, qEnvironmentVariableIsSet("CORVANE_LIST_DETECTION_MISTAKES"));
    print("office development sentences", office);
    // A second office set for tuning, by another writer, with other people, firms and products.
    const QList<Sentence> secondOfficeText = readCorpus(u"office-dev-2.txt"_qs);
    ASSERT_GE(secondOfficeText.size(), 250);
    const Measurement secondOffice
        = measure(secondOfficeText, qEnvironmentVariableIsSet("CORVANE_LIST_DETECTION_MISTAKES"));
    print("second office development sentences", secondOffice);
    // A third, by a writer who never saw the detector either, with other people, firms and situations still. Its
    // mistakes are never listed: it is kept to check that rules tuned on the other sets carry to text they never saw.
    const QList<Sentence> thirdOfficeText = readCorpus(u"office-dev-3.txt"_qs);
    ASSERT_GE(thirdOfficeText.size(), 250);
    const Measurement thirdOffice = measure(thirdOfficeText);
    print("third office development sentences", thirdOffice);
    // A fourth, by the same writer, with other people, firms and situations again, and lines of more shapes.
    const QList<Sentence> fourthOfficeText = readCorpus(u"office-dev-4.txt"_qs);
    ASSERT_GE(fourthOfficeText.size(), 250);
    const Measurement fourthOffice
        = measure(fourthOfficeText, qEnvironmentVariableIsSet("CORVANE_LIST_DETECTION_MISTAKES"));
    print("fourth office development sentences", fourthOffice);
    // A fifth, written apart from the detector too, with other people, firms, places and kinds of text still.
    const QList<Sentence> fifthOfficeText = readCorpus(u"office-dev-5.txt"_qs);
    ASSERT_GE(fifthOfficeText.size(), 250);
    const Measurement fifthOffice
        = measure(fifthOfficeText, qEnvironmentVariableIsSet("CORVANE_LIST_DETECTION_MISTAKES"));
    print("fifth office development sentences", fifthOffice);
    // A sixth, by a writer who never saw the detector, with other people, firms, places and kinds of text again.
    const QList<Sentence> sixthOfficeText = readCorpus(u"office-dev-6.txt"_qs);
    ASSERT_GE(sixthOfficeText.size(), 250);
    const Measurement sixthOffice
        = measure(sixthOfficeText, qEnvironmentVariableIsSet("CORVANE_LIST_DETECTION_MISTAKES"));
    print("sixth office development sentences", sixthOffice);
    // Text of the same writer and kind that is only ever measured: its mistakes are never listed, so that it tells
    // whether what was tuned on the sets above carries to text nobody read for it.
    const QList<Sentence> validationText = readCorpus(u"office-val-6.txt"_qs);
    ASSERT_GE(validationText.size(), 250);
    const Measurement validation = measure(validationText);
    print("office validation sentences", validation);
    // A seventh, by a writer who never saw the detector, of everyday personal and small-business writing: family
    // mail and chats, nursery and landlord notes, appointments, small shops' orders, tradespeople's quotes.
    const QList<Sentence> seventhOfficeText = readCorpus(u"office-dev-7.txt"_qs);
    ASSERT_GE(seventhOfficeText.size(), 250);
    const Measurement seventhOffice
        = measure(seventhOfficeText, qEnvironmentVariableIsSet("CORVANE_LIST_DETECTION_MISTAKES"));
    print("seventh office development sentences", seventhOffice);
    // Its twin of the same writer and plan, only ever measured, like the validation text above.
    const QList<Sentence> secondValidationText = readCorpus(u"office-val-7.txt"_qs);
    ASSERT_GE(secondValidationText.size(), 250);
    const Measurement secondValidation = measure(secondValidationText);
    print("second office validation sentences", secondValidation);
    // An eighth, by a writer who never saw the detector, of working writing where products, tools and capitalised
    // common words stand beside people and firms: team chats, tickets, CRM and HR notes, minutes, release notes.
    const QList<Sentence> eighthOfficeText = readCorpus(u"office-dev-8.txt"_qs);
    ASSERT_GE(eighthOfficeText.size(), 250);
    const Measurement eighthOffice
        = measure(eighthOfficeText, qEnvironmentVariableIsSet("CORVANE_LIST_DETECTION_MISTAKES"));
    print("eighth office development sentences", eighthOffice);
    // Its twin of the same writer and plan, only ever measured, like the validation texts above.
    const QList<Sentence> thirdValidationText = readCorpus(u"office-val-8.txt"_qs);
    ASSERT_GE(thirdValidationText.size(), 250);
    const Measurement thirdValidation = measure(thirdValidationText);
    print("third office validation sentences", thirdValidation);
    // A ninth, by a writer who never saw the detector, where addresses, towns and districts stand beside tools and
    // products named like places, in letters, deliveries, bookings and lettings as well as working writing.
    const QList<Sentence> ninthOfficeText = readCorpus(u"office-dev-9.txt"_qs);
    ASSERT_GE(ninthOfficeText.size(), 250);
    const Measurement ninthOffice
        = measure(ninthOfficeText, qEnvironmentVariableIsSet("CORVANE_LIST_DETECTION_MISTAKES"));
    print("ninth office development sentences", ninthOffice);
    // Its twin of the same writer and plan, only ever measured, like the validation texts above.
    const QList<Sentence> fourthValidationText = readCorpus(u"office-val-9.txt"_qs);
    ASSERT_GE(fourthValidationText.size(), 250);
    const Measurement fourthValidation = measure(fourthValidationText);
    print("fourth office validation sentences", fourthValidation);
    // A tenth, by a writer who never saw the detector, leaning to small firms named with common words or a founder's
    // name and to addresses in all their parts, beside products and features named with common words too.
    const QList<Sentence> tenthOfficeText = readCorpus(u"office-dev-10.txt"_qs);
    ASSERT_GE(tenthOfficeText.size(), 250);
    const Measurement tenthOffice
        = measure(tenthOfficeText, qEnvironmentVariableIsSet("CORVANE_LIST_DETECTION_MISTAKES"));
    print("tenth office development sentences", tenthOffice);
    // Its twin of the same writer and plan, only ever measured, like the validation texts above.
    const QList<Sentence> fifthValidationText = readCorpus(u"office-val-10.txt"_qs);
    ASSERT_GE(fifthValidationText.size(), 250);
    const Measurement fifthValidation = measure(fifthValidationText);
    print("fifth office validation sentences", fifthValidation);
    // An eleventh, by a writer who never saw the detector, each of its texts written apart from its twin's: small
    // firms named with common words, places beside products that sound like places, and addresses in all their parts.
    const QList<Sentence> eleventhOfficeText = readCorpus(u"office-dev-11.txt"_qs);
    ASSERT_GE(eleventhOfficeText.size(), 250);
    const Measurement eleventhOffice
        = measure(eleventhOfficeText, qEnvironmentVariableIsSet("CORVANE_LIST_DETECTION_MISTAKES"));
    print("eleventh office development sentences", eleventhOffice);
    // Its twin of the same writer and plan, only ever measured, like the validation texts above.
    const QList<Sentence> sixthValidationText = readCorpus(u"office-val-11.txt"_qs);
    ASSERT_GE(sixthValidationText.size(), 250);
    const Measurement sixthValidation = measure(sixthValidationText);
    print("sixth office validation sentences", sixthValidation);
    // A twelfth, by a writer who never saw the detector, written apart from its twin as the eleventh was, and kept
    // alike in kind and difficulty to it and to the held-out text of its plan.
    const QList<Sentence> twelfthOfficeText = readCorpus(u"office-dev-12.txt"_qs);
    ASSERT_GE(twelfthOfficeText.size(), 250);
    const Measurement twelfthOffice
        = measure(twelfthOfficeText, qEnvironmentVariableIsSet("CORVANE_LIST_DETECTION_MISTAKES"));
    print("twelfth office development sentences", twelfthOffice);
    // Its twin of the same writer and plan, only ever measured, like the validation texts above.
    const QList<Sentence> seventhValidationText = readCorpus(u"office-val-12.txt"_qs);
    ASSERT_GE(seventhValidationText.size(), 250);
    const Measurement seventhValidation = measure(seventhValidationText);
    print("seventh office validation sentences", seventhValidation);
    // A thirteenth, by a writer who never saw the detector, written apart from its twin and from the held-out text of
    // its plan, the three kept alike in kind and difficulty.
    const QList<Sentence> thirteenthOfficeText = readCorpus(u"office-dev-13.txt"_qs);
    ASSERT_GE(thirteenthOfficeText.size(), 250);
    const Measurement thirteenthOffice
        = measure(thirteenthOfficeText, qEnvironmentVariableIsSet("CORVANE_LIST_DETECTION_MISTAKES"));
    print("thirteenth office development sentences", thirteenthOffice);
    // Its twin of the same writer and plan, only ever measured, like the validation texts above.
    const QList<Sentence> eighthValidationText = readCorpus(u"office-val-13.txt"_qs);
    ASSERT_GE(eighthValidationText.size(), 250);
    const Measurement eighthValidation = measure(eighthValidationText);
    print("eighth office validation sentences", eighthValidation);
    // A fourteenth, by a writer who never saw the detector, written apart from its twin and from the held-out text of
    // its plan, the three kept alike in kind and difficulty.
    const QList<Sentence> fourteenthOfficeText = readCorpus(u"office-dev-14.txt"_qs);
    ASSERT_GE(fourteenthOfficeText.size(), 250);
    const Measurement fourteenthOffice
        = measure(fourteenthOfficeText, qEnvironmentVariableIsSet("CORVANE_LIST_DETECTION_MISTAKES"));
    print("fourteenth office development sentences", fourteenthOffice);
    // Its twin of the same writer and plan, only ever measured, like the validation texts above.
    const QList<Sentence> ninthValidationText = readCorpus(u"office-val-14.txt"_qs);
    ASSERT_GE(ninthValidationText.size(), 250);
    const Measurement ninthValidation = measure(ninthValidationText);
    print("ninth office validation sentences", ninthValidation);
    // A fifteenth, by a writer who never saw the detector, written apart from its twin and from the held-out text of
    // its plan, the three kept alike in kind and difficulty.
    const QList<Sentence> fifteenthOfficeText = readCorpus(u"office-dev-15.txt"_qs);
    ASSERT_GE(fifteenthOfficeText.size(), 250);
    const Measurement fifteenthOffice
        = measure(fifteenthOfficeText, qEnvironmentVariableIsSet("CORVANE_LIST_DETECTION_MISTAKES"));
    print("fifteenth office development sentences", fifteenthOffice);
    // Its twin of the same writer and plan, only ever measured, like the validation texts above.
    const QList<Sentence> tenthValidationText = readCorpus(u"office-val-15.txt"_qs);
    ASSERT_GE(tenthValidationText.size(), 250);
    const Measurement tenthValidation = measure(tenthValidationText);
    print("tenth office validation sentences", tenthValidation);
    // A sixteenth, by a writer who never saw the detector, written apart from its twin and from the held-out text of
    // its plan, the three kept alike in kind and difficulty.
    const QList<Sentence> sixteenthOfficeText = readCorpus(u"office-dev-16.txt"_qs);
    ASSERT_GE(sixteenthOfficeText.size(), 250);
    const Measurement sixteenthOffice
        = measure(sixteenthOfficeText, qEnvironmentVariableIsSet("CORVANE_LIST_DETECTION_MISTAKES"));
    print("sixteenth office development sentences", sixteenthOffice);
    // Its twin of the same writer and plan, only ever measured, like the validation texts above.
    const QList<Sentence> eleventhValidationText = readCorpus(u"office-val-16.txt"_qs);
    ASSERT_GE(eleventhValidationText.size(), 250);
    const Measurement eleventhValidation = measure(eleventhValidationText);
    print("eleventh office validation sentences", eleventhValidation);
    // A seventeenth, by a writer who never saw the detector, written apart from its twin and from the held-out text of
    // its plan, the three kept alike in kind and difficulty.
    const QList<Sentence> seventeenthOfficeText = readCorpus(u"office-dev-17.txt"_qs);
    ASSERT_GE(seventeenthOfficeText.size(), 250);
    const Measurement seventeenthOffice
        = measure(seventeenthOfficeText, qEnvironmentVariableIsSet("CORVANE_LIST_DETECTION_MISTAKES"));
    print("seventeenth office development sentences", seventeenthOffice);
    // Its twin of the same writer and plan, only ever measured, like the validation texts above.
    const QList<Sentence> twelfthValidationText = readCorpus(u"office-val-17.txt"_qs);
    ASSERT_GE(twelfthValidationText.size(), 250);
    const Measurement twelfthValidation = measure(twelfthValidationText);
    print("twelfth office validation sentences", twelfthValidation);
    // An eighteenth, by a writer who never saw the detector, and its twin written over the same outline of lines with
    // other people, firms and places: what is tuned on the one carries to the other more readily than between earlier
    // twins, so the twin's figures say less about unseen text than theirs.
    const QList<Sentence> eighteenthOfficeText = readCorpus(u"office-dev-18.txt"_qs);
    ASSERT_GE(eighteenthOfficeText.size(), 300);
    const Measurement eighteenthOffice
        = measure(eighteenthOfficeText, qEnvironmentVariableIsSet("CORVANE_LIST_DETECTION_MISTAKES"));
    print("eighteenth office development sentences", eighteenthOffice);
    const QList<Sentence> thirteenthValidationText = readCorpus(u"office-val-18.txt"_qs);
    ASSERT_GE(thirteenthValidationText.size(), 300);
    const Measurement thirteenthValidation = measure(thirteenthValidationText);
    print("thirteenth office validation sentences", thirteenthValidation);
    const QList<Sentence> nineteenthOfficeText = readCorpus(u"office-dev-19.txt"_qs);
    ASSERT_GE(nineteenthOfficeText.size(), 300);
    const Measurement nineteenthOffice
        = measure(nineteenthOfficeText, qEnvironmentVariableIsSet("CORVANE_LIST_DETECTION_MISTAKES"));
    print("nineteenth office development sentences", nineteenthOffice);
    const QList<Sentence> fourteenthValidationText = readCorpus(u"office-val-19.txt"_qs);
    ASSERT_GE(fourteenthValidationText.size(), 300);
    const Measurement fourteenthValidation = measure(fourteenthValidationText);
    print("fourteenth office validation sentences", fourteenthValidation);
    const QList<Sentence> twentiethOfficeText = readCorpus(u"office-dev-20.txt"_qs);
    ASSERT_GE(twentiethOfficeText.size(), 300);
    const Measurement twentiethOffice
        = measure(twentiethOfficeText, qEnvironmentVariableIsSet("CORVANE_LIST_DETECTION_MISTAKES"));
    print("twentieth office development sentences", twentiethOffice);
    const QList<Sentence> fifteenthValidationText = readCorpus(u"office-val-20.txt"_qs);
    ASSERT_GE(fifteenthValidationText.size(), 300);
    const Measurement fifteenthValidation = measure(fifteenthValidationText);
    print("fifteenth office validation sentences", fifteenthValidation);

    EXPECT_EQ(eval.kind(u"email"_qs).recall(), 1.0);
    EXPECT_EQ(eval.kind(u"creditCard"_qs).recall(), 1.0);
    EXPECT_EQ(eval.kind(u"iban"_qs).recall(), 1.0);
    EXPECT_GE(eval.overall().f2(), 0.97);
    EXPECT_GE(dev.overall().f2(), 0.985);
    EXPECT_LE(eval.lookalikeRate(), 0.05);
    EXPECT_LE(dev.lookalikeRate(), 0.04);
    EXPECT_GE(office.overall().f2(), 0.995);
    EXPECT_LE(office.lookalikeRate(), 0.025);
    EXPECT_LE(office.lookalikeRateBesideMoney(), 0.01);
    EXPECT_GE(secondOffice.overall().f2(), 0.99);
    EXPECT_LE(secondOffice.lookalikeRate(), 0.02);
    EXPECT_LE(secondOffice.lookalikeRateBesideMoney(), 0.015);
    // Measured at F2 0.860 with 7.3% of its look-alikes flagged (6.8% beside money) when it was added, at F2 0.892
    // with the same look-alikes once the dictionaries told names no list knows from common words, and at F2 0.899
    // once more languages' given names, lists of who was present, abbreviated titles and clubs were read, and at F2
    // 0.912 with the same look-alikes once a general gazetteer's towns and public birth records' given names were
    // known, at F2 0.916 once someone contacted was read as someone, and at F2 0.922 once small firms, clubs and
    // practices were also found by how they are named, and at F2 0.929 once relatives before a name in German and a
    // less common given name before its verb were read.
    // At F2 0.930 with 6.8% (6.3% beside money) once given names that are words before common words were read as
    // drinks, events and bands.
    // At F2 0.937 with 5.8% beside money once a given name that is also a word before the noun it describes was read
    // as the word.
    EXPECT_GE(thirdOffice.overall().f2(), 0.93);
    EXPECT_LE(thirdOffice.lookalikeRate(), 0.07);
    EXPECT_LE(thirdOffice.lookalikeRateBesideMoney(), 0.065);
    // Measured at F2 0.845 with 10.0% of its look-alikes flagged, none of them only as money, when it was added, and
    // at F2 0.862 once houses known by their name and labels a few words before their verb were read, at F2 0.881
    // with 8.8% once the dictionaries were read, and at F2 0.955 with 5.2% once names were read by more of what stands
    // around them, more languages' given names were known and shops, dishes and machines were told from firms and
    // towns, at F2 0.967 with the same look-alikes once a general gazetteer's towns were known, and at F2 0.971 with
    // 4.8% once small firms, clubs and practices were also found by how they are named, and at F2 0.975 with the same
    // look-alikes once its NHS number was scored as the record number its writer marks, and with 4.4% once a module or
    // tab in a program was no longer taken for a place.
    EXPECT_GE(fourthOffice.overall().f2(), 0.975);
    EXPECT_LE(fourthOffice.lookalikeRate(), 0.05);
    EXPECT_LE(fourthOffice.lookalikeRateBesideMoney(), 0.05);
    // Measured at F2 0.823 with 9.3% of its look-alikes flagged, none of them only as money, when it was added, and at
    // F2 0.949 with 5.2% once it was tuned on beside the others, and at F2 0.954 with 5.6% once a general gazetteer's
    // towns were known, at F2 0.960 once a name in the possessive before a kind of place was read as the place, and at
    // F2 0.966 once small firms, clubs and practices were also found by how they are named, and with 5.2% once a plural
    // or abstract common word after a preposition was no longer taken for a town, and at F2 0.981 with 3.3% once
    // record numbers grouped like phones, yards and named houses on streets of no kind, carriers' services with their
    // tier and brands on a shopping list were read, and at F2 0.984 once a short line was read in its own language, and
    // at F2 0.986 once where a travel line's journey leads from was read as a place, and with 2.6% once drinks and help
    // pages were no longer taken for people and firms.
    EXPECT_GE(fifthOffice.overall().f2(), 0.98);
    EXPECT_LE(fifthOffice.lookalikeRate(), 0.035);
    EXPECT_LE(fifthOffice.lookalikeRateBesideMoney(), 0.035);
    // Measured at F2 0.793 with 10.1% of its look-alikes flagged, none of them only as money, when it was added
    // (persons found 79.3%, firms 57.6%, places 80.6%), and at F2 0.828 with the same look-alikes once a general
    // gazetteer's towns, public birth records' given names and English villages by the word before their name were
    // known, at F2 0.830 with 9.0% once a name after a title before a food's word was read as its maker, and at F2
    // 0.833 once a name in the possessive before a kind of place was read as the place, and at F2 0.847 once a
    // signature after a dash, whose message a line quotes, who is to do an action and whom one contacts were read as
    // people, and at F2 0.916 with 7.2% once small firms, clubs and practices were also found by how they are named,
    // and at F2 0.919 with 6.9% once whose birthday it is was read and a plural common word after a preposition was no
    // longer taken for a town, and at F2 0.939 with 4.7% once record numbers' labels, expiry months, streets named
    // without a number, more trades closing a firm's name and goods counted in an order were read.
    // At F2 0.946 with 4.3% once a home after "chez", a choir by its plural and drinks named like people were read.
    EXPECT_GE(sixthOffice.overall().f2(), 0.955);
    EXPECT_LE(sixthOffice.lookalikeRateBesideMoney(), 0.05);
    // Measured at F2 0.781 with 6.0% of its look-alikes flagged, none of them only as money, when it was added, and at
    // F2 0.810 with the same look-alikes once the general gazetteer's towns, given names and villages were known, and
    // at F2 0.813 once someone contacted was read as someone, and at F2 0.837 with the same look-alikes once small
    // firms, clubs and practices were also found by how they are named, and at F2 0.840 with 5.7% once a less common
    // given name before its verb was read and a plural common word after a preposition was no longer taken for a town,
    // and at F2 0.859 with 5.0% once record numbers, expiry months, more kinds of small firm, food words and the line
    // a mail program signs with were read, and at F2 0.863 once a short line was read in its own language, and at F2
    // 0.868 with the same look-alikes once inns, choirs and sports clubs were found by how they are named, and at F2
    // 0.879 once given names the dictionaries hold only as proper names were known and read before their verb, and at
    // F2 0.895 with 3.9% once a travel line's journey was read to its end and products, feasts and foods named after
    // towns were no longer taken for them.
    EXPECT_GE(validation.overall().f2(), 0.89);
    // At F2 0.896 with 3.6% once cakes named after someone or a town were no longer taken for them.
    EXPECT_LE(validation.lookalikeRateBesideMoney(), 0.04);
    // At F2 0.899 with 2.1% (places at 80.6% precision) once towns standing bare before "is" or "and", designs named
    // after towns and rooms booked by a name no list knows as a town were no places.
    EXPECT_GE(validation.kind(u"place"_qs).precision(), 0.78);
    EXPECT_LE(validation.lookalikeRateBesideMoney(), 0.03);
    // Measured at F2 0.797 with 8.1% of its look-alikes flagged, none of them only as money, when it was added (persons
    // found 78.0%, firms 59.3%, places 91.7%), its twin at F2 0.728 with 8.7%; at F2 0.871 with 7.2% (persons 94.1%,
    // places 97.2%), its twin at F2 0.764 with 8.7%, once names listed beside someone's, chats, family notes, whose day
    // it is and who is to do what were read as people and plural common words after a preposition as no towns; and at
    // F2 0.941 with 2.5%, its twin at F2 0.803 with 6.2%, once record numbers, stays over days of a month and streets
    // without a number were read, more kinds of small firm, venues opened by "The" and trades after a possessive were
    // found, and goods counted in an order, food words and the contents of a jar were no longer taken for names.
    // At F2 0.957 with 2.2%, its twin at F2 0.811 with 5.6%, once parishes, bars named "Casa", clubs, firms one
    // contacts the support of, trades written with their capital in French and Spanish and firms a line is signed for
    // were found, and programs in a clause about software and drinks, events and help pages were no longer names.
    // At F2 0.966, its twin at F2 0.834 (persons 83.8%), once full names after a label for someone and given names of
    // more countries were known; at F2 0.974, its twin at F2 0.849 with 4.8% (places 86.7%), once a district before a
    // shop or a branch, a travel line's end and programs, feasts and foods named like towns were read.
    EXPECT_GE(seventhOffice.overall().f2(), 0.97);
    EXPECT_LE(seventhOffice.lookalikeRateBesideMoney(), 0.027);
    EXPECT_GE(secondValidation.overall().f2(), 0.85);
    EXPECT_LE(secondValidation.lookalikeRateBesideMoney(), 0.055);
    // At F2 0.855 with 4.5% (places at 78.8% precision) once towns standing bare before "is" or "and" and rooms booked
    // by a name no list knows as a town were no places.
    EXPECT_GE(secondValidation.kind(u"place"_qs).precision(), 0.76);
    EXPECT_LE(secondValidation.lookalikeRateBesideMoney(), 0.05);
    // Measured at F2 0.836 with 4.8% of its look-alikes flagged, none of them only as money, when it was added (persons
    // found 81.4%, firms 63.9%, places 87.1%), its twin at F2 0.796 with 8.6%; at F2 0.845 with the same look-alikes
    // (places 90.3%), its twin at F2 0.801, once a name no list knows after thanks was read as someone's, a walk named
    // without its number as a street and where a travel line's journey leads from as a place; and at F2 0.882 with
    // 1.9% (firms 81.9%), its twin at F2 0.809 with 7.2% (firms 67.4%), once German offices and works, French and
    // Spanish trades with their capital, firms a line is signed for and suppliers before their goods were found, and
    // menus' paths, posts, programs in a clause about software, departments after "the" and events named with a given
    // name were no names; and at F2 0.908 (persons 89.4%), its twin at F2 0.828 (persons 78.9%), once the given names
    // of births abroad were known and tasks assigned to someone, chat lines, who writes "here", whom one adds to a
    // channel and a relative's word after a title were read as people; and at F2 0.929 (persons 94.7%), its twin at F2
    // 0.846 (persons 83.4%), once given names of more countries, of Chinese and Korean romanisations and those the
    // dictionaries hold only as proper names were known, and surnames with the Arabic article, Vietnamese names, chat
    // speakers whose name is a word and French and Spanish clauses opened by who did what were read; at F2 0.969
    // (persons 96.8%), its twin at F2 0.875 (persons 84.4%), with this stop's firms and addresses, once a text opened
    // by a given name and what they are to do, Chinese and Korean names family name first, a surname opened by its
    // article after a title and who was there after a label without its colon were read.
    EXPECT_GE(eighthOffice.overall().f2(), 0.95);
    EXPECT_LE(eighthOffice.lookalikeRateBesideMoney(), 0.025);
    // Its twin at F2 0.873 with 5.0% (places 90.9% at 68.2% precision) once products, templates and programs named
    // like towns or run together from words were no places.
    EXPECT_GE(thirdValidation.overall().f2(), 0.875);
    EXPECT_LE(thirdValidation.lookalikeRateBesideMoney(), 0.06);
    // At F2 0.884 with 4.3% (places at 71.4% precision) once teas and products standing bare before "is" or "and" and
    // rooms booked by a name no list knows as a town were no places.
    EXPECT_GE(thirdValidation.overall().f2(), 0.88);
    EXPECT_GE(thirdValidation.kind(u"place"_qs).precision(), 0.69);
    EXPECT_LE(thirdValidation.lookalikeRateBesideMoney(), 0.05);
    // Measured at F2 0.784 with 7.5% of its look-alikes flagged, none of them only as money, when it was added
    // (addresses found 48.4%, firms 52.5%, persons 89.0%, places 82.4% at 40.0% precision), its twin at F2 0.782
    // with 7.4%; at F2 0.810 with 7.0% (persons 96.5%), its twin at F2 0.788 with 6.9% (persons 90.0%), once a rota's
    // short days were no surnames and the people's names of more countries, labels and shapes were read; at F2 0.913
    // with 2.5% (places 91.2% at 70.5% precision), its twin at F2 0.835 with 5.2% (places 84.2% at 55.2%), once
    // templates, themes, plans, fonts and programs named like towns or run together from words, common words where
    // something is kept, feasts and foods named after towns were no places, and a travel line's end, a district before
    // a branch and a town's quarter were.
    // At F2 0.920 with 1.8% (places 94.1% at 80.0% precision), its twin at F2 0.840 with 3.6% (places 84.2% at
    // 64.0%), once a town between an article and the product or plan it names, codenames in quotes, what a setting is
    // changed to and museums named with their town were no places, and districts before a firm's premises were.
    EXPECT_GE(ninthOffice.overall().f2(), 0.925);
    EXPECT_LE(ninthOffice.lookalikeRateBesideMoney(), 0.02);
    EXPECT_GE(ninthOffice.kind(u"place"_qs).recall(), 0.9);
    EXPECT_GE(ninthOffice.kind(u"place"_qs).precision(), 0.75);
    // At F2 0.838 with 5.0% once names that end in capital letters were no longer read as someone's; at F2 0.842
    // (persons 91.1%) once a chat line's speaker who asks, a mention opening its line, a name beside its mailbox or
    // after a role, a message signed by a given name alone and more countries' given names were read.
    EXPECT_GE(fourthValidation.overall().f2(), 0.845);
    EXPECT_LE(fourthValidation.lookalikeRateBesideMoney(), 0.04);
    EXPECT_GE(fourthValidation.kind(u"place"_qs).precision(), 0.6);
    // At F2 0.854 with 2.9% (places at 71.1% precision, persons 91.7%) once towns standing bare before "is" or "and"
    // were no places and a word for a town ending one sentence no longer made the name signing the next a place.
    EXPECT_GE(fourthValidation.overall().f2(), 0.85);
    EXPECT_GE(fourthValidation.kind(u"place"_qs).precision(), 0.68);
    EXPECT_LE(fourthValidation.lookalikeRateBesideMoney(), 0.035);
    // Measured at F2 0.796 with 4.4% of its look-alikes flagged, none of them only as money, when it was added
    // (firms found 54.5%, addresses 74.6%, persons 83.7%, places 92.6% at 55.6% precision), its twin at F2 0.806
    // with 4.4% (firms 59.8%, places 88.5% at 57.5%); at F2 0.823 with 3.2% (firms 66.1%), its twin at F2 0.819 with
    // 3.9% (firms 65.2%), once small firms, bands, charities and co-working spaces were found after the word for their
    // kind, across their particles, and "& Co" and co-operatives closed a firm's name, and cakes, counted goods, tools
    // written with a capital inside and names ending in capital letters were no longer read as people; and with places
    // at 100% and 77.1% precision, its twin's at 92.3% and 61.5%, once themes and goods named after towns, dishes,
    // parks and piers were read. At F2 0.831 with 3.2% (persons 86.1%), its twin at F2 0.823 with 3.9% (persons
    // 88.3%), once people were also read by the shapes above; at F2 0.867 with 1.2%, its twin at F2 0.838 with 3.2%,
    // once addresses were also read by their floors and buildings.
    EXPECT_GE(tenthOffice.overall().f2(), 0.86);
    EXPECT_LE(tenthOffice.lookalikeRateBesideMoney(), 0.02);
    EXPECT_GE(tenthOffice.kind(u"organization"_qs).recall(), 0.73);
    EXPECT_GE(tenthOffice.kind(u"place"_qs).recall(), 0.95);
    EXPECT_GE(tenthOffice.kind(u"place"_qs).precision(), 0.72);
    EXPECT_GE(fifthValidation.overall().f2(), 0.83);
    EXPECT_GE(fifthValidation.kind(u"place"_qs).precision(), 0.58);
    EXPECT_LE(fifthValidation.lookalikeRateBesideMoney(), 0.04);
    // Firms at 69.8% (84.6% precision) on the eleventh and 50.8% (81.1%) on its twin, firms at 80.0% on the ninth
    // and 59.3% on its twin, 68.8% on the tenth's twin and 81.2% on the first validation text, once a letter-head's
    // opening trade, a signer's firm, a name a noun's capitalised article opens and a question's opening verb were
    // read (the eleventh and its twin measured first at 64.3% and 49.2%).
    EXPECT_GE(eleventhOffice.kind(u"organization"_qs).recall(), 0.72);
    EXPECT_GE(eleventhOffice.kind(u"organization"_qs).precision(), 0.82);
    EXPECT_GE(sixthValidation.kind(u"organization"_qs).recall(), 0.5);
    EXPECT_GE(sixthValidation.kind(u"organization"_qs).precision(), 0.78);
    EXPECT_GE(ninthOffice.kind(u"organization"_qs).recall(), 0.8);
    EXPECT_GE(fourthValidation.kind(u"organization"_qs).recall(), 0.59);
    EXPECT_GE(fifthValidation.kind(u"organization"_qs).recall(), 0.67);
    EXPECT_GE(validation.kind(u"organization"_qs).recall(), 0.8);
    // Firms at 50.4% (77.9% precision) on the twelfth and 47.4% (79.0%) on its twin, first read at 42.9% and 45.9%, at
    // 77.0% on the eleventh, 79.5% on the tenth, 86.2% on the ninth and 52.5% on the eleventh's twin, once firms were
    // read by the role they have in their clause (beside their kind, owning a firm's site, prices or API, quoted,
    // ordered from or supplying), two firms joined by "and" after a trade or in a list were two, and a review's stars
    // before a dash opened a venue's name; and with 5.0% of the twelfth's look-alikes flagged (6.0% first) and 6.7% of
    // the eleventh's twin's (7.3%) once dishes listed between dishes and German cakes named by what they are made of
    // were no one.
    EXPECT_GE(twelfthOffice.kind(u"organization"_qs).recall(), 0.49);
    EXPECT_GE(twelfthOffice.kind(u"organization"_qs).precision(), 0.76);
    EXPECT_GE(seventhValidation.kind(u"organization"_qs).recall(), 0.46);
    EXPECT_GE(seventhValidation.kind(u"organization"_qs).precision(), 0.73);
    EXPECT_GE(eleventhOffice.kind(u"organization"_qs).recall(), 0.76);
    EXPECT_GE(tenthOffice.kind(u"organization"_qs).recall(), 0.78);
    EXPECT_GE(ninthOffice.kind(u"organization"_qs).recall(), 0.85);
    EXPECT_GE(sixthValidation.kind(u"organization"_qs).recall(), 0.52);
    EXPECT_GE(twelfthOffice.overall().f2(), 0.77);
    EXPECT_GE(seventhValidation.overall().f2(), 0.755);
    EXPECT_LE(twelfthOffice.lookalikeRateBesideMoney(), 0.055);
    EXPECT_LE(sixthValidation.lookalikeRateBesideMoney(), 0.07);
    // Firms at 58.8% on the twelfth (52.9% before), 81.2% on the tenth, 87.5% on the ninth, 77.8% on the eleventh,
    // 63.0% on the ninth's twin, 73.2% on the tenth's and 53.4% on the eleventh's once a name written just before its
    // address, a firm's field on an invoice or an order and a firm named again in the same text were read. The
    // twelfth's twin found one firm more and seven names more as firms (48.1%, 74.7% precision, its F2 unchanged): its
    // floor for precision sits under that.
    EXPECT_GE(twelfthOffice.kind(u"organization"_qs).recall(), 0.57);
    EXPECT_GE(tenthOffice.kind(u"organization"_qs).recall(), 0.8);
    EXPECT_GE(ninthOffice.kind(u"organization"_qs).recall(), 0.87);
    EXPECT_GE(eleventhOffice.kind(u"organization"_qs).recall(), 0.77);
    EXPECT_GE(fourthValidation.kind(u"organization"_qs).recall(), 0.62);
    EXPECT_GE(fifthValidation.kind(u"organization"_qs).recall(), 0.72);
    EXPECT_GE(sixthValidation.kind(u"organization"_qs).recall(), 0.53);
    EXPECT_GE(seventhValidation.kind(u"organization"_qs).recall(), 0.475);
    // People in the later sets and their twins: persons found 88.0% at 94.2% precision in the tenth set and 89.6% in
    // its twin once a review signed by a given name and an initial, a client named by a surname, clauses opened by a
    // given name before an adverb and its verb, and Malay names with "binti" were read; then 91.0% and 90.2%, its
    // twin's precision at 94.8%, once whom one pairs or meets with was read and a club after "the" was no one. The
    // eleventh set, at 87.0% (93.6% precision) when it was added, its twin at 91.4% (84.8%), at 89.1% (95.3%), its
    // twin at 91.4% (86.5%), once a German article after a given name no longer ran the name on and a surname that is
    // the word for a kind of place closed a park's name. The twelfth set at 85.6% (91.5% precision) when it was added,
    // its twin at 85.5% (92.2%); then the tenth at 94.0%, its twin at 91.4%, the eleventh at 91.3% (96.6%), the twelfth
    // at 91.1% (92.5%), its twin at 86.4% (92.3%), once people were read by the verb of the third person after them,
    // the chat line or message they say, thanks, greetings and sign-offs by a surname, a dash signing a message, and a
    // greeting no longer reached past its own sentence.
    EXPECT_GE(tenthOffice.kind(u"person"_qs).recall(), 0.93);
    EXPECT_GE(fifthValidation.kind(u"person"_qs).recall(), 0.905);
    EXPECT_GE(fifthValidation.kind(u"person"_qs).precision(), 0.94);
    EXPECT_GE(eleventhOffice.kind(u"person"_qs).recall(), 0.9);
    EXPECT_GE(eleventhOffice.kind(u"person"_qs).precision(), 0.955);
    EXPECT_GE(sixthValidation.kind(u"person"_qs).recall(), 0.9);
    EXPECT_GE(sixthValidation.kind(u"person"_qs).precision(), 0.855);
    EXPECT_GE(twelfthOffice.kind(u"person"_qs).recall(), 0.9);
    EXPECT_GE(twelfthOffice.kind(u"person"_qs).precision(), 0.915);
    EXPECT_GE(seventhValidation.kind(u"person"_qs).recall(), 0.855);
    EXPECT_GE(seventhValidation.kind(u"person"_qs).precision(), 0.915);
    // At F2 0.870 with 0.9% (places at 87.1% precision) once services reached via a site and the name signing a review
    // after "in town." were no places; its twin unmoved.
    EXPECT_GE(tenthOffice.kind(u"place"_qs).precision(), 0.84);
    // Measured at F2 0.819 with 5.8% of its look-alikes flagged, none of them only as money, when it was added (persons
    // found 87.0%, firms 64.3%, places 85.2% at 48.9% precision, addresses 73.7%), its twin at F2 0.751 with 8.1%
    // (persons 91.4%, firms 49.2%, places 92.3% at 54.5%, addresses 58.8%); at F2 0.825 with 3.4% (places 88.9% at
    // 64.9%), its twin at F2 0.752 with 7.6% (places at 57.1%), once designs and ranges of goods named after towns,
    // towns standing bare before "is" or "and" or in a sentence about templates, a town hall's departments, features
    // one is interested in, days in the plural and a German portal were no places, and a district before a unit was.
    EXPECT_GE(eleventhOffice.overall().f2(), 0.82);
    EXPECT_LE(eleventhOffice.lookalikeRateBesideMoney(), 0.04);
    EXPECT_GE(eleventhOffice.kind(u"place"_qs).recall(), 0.85);
    EXPECT_GE(eleventhOffice.kind(u"place"_qs).precision(), 0.62);
    EXPECT_GE(sixthValidation.overall().f2(), 0.745);
    EXPECT_LE(sixthValidation.lookalikeRateBesideMoney(), 0.08);
    EXPECT_GE(sixthValidation.kind(u"place"_qs).precision(), 0.55);
    // Measured at F2 0.759 with 6.0% of its look-alikes flagged, none of them only as money, when it was added
    // (persons found 85.6%, firms 42.9%, places 89.7% at 62.5% precision, addresses 59.1%), its twin at F2 0.760 with
    // 6.2% (persons 85.5%, firms 45.9%, places 87.8% at 64.2%, addresses 55.7%).
    // At F2 0.852 with 3.8%, its twin at F2 0.767 with 6.0%, once firms before their address, in their field or by
    // their role, buildings between a firm and its address, towns named like people, and people by how a chat, a
    // rota or a sign-off names them were read; the eleventh's twin at F2 0.788 with 6.4%.
    EXPECT_GE(twelfthOffice.overall().f2(), 0.845);
    EXPECT_LE(twelfthOffice.lookalikeRateBesideMoney(), 0.04);
    EXPECT_GE(seventhValidation.overall().f2(), 0.76);
    EXPECT_LE(seventhValidation.lookalikeRateBesideMoney(), 0.065);
    EXPECT_GE(sixthValidation.overall().f2(), 0.78);
    EXPECT_LE(sixthValidation.lookalikeRateBesideMoney(), 0.07);
    // Measured at F2 0.778 with 5.7% of its look-alikes flagged, none of them only as money, when it was added
    // (persons found 87.5%, firms 45.3%, places 85.1% at 63.5% precision, addresses 67.1%), its twin at F2 0.694 with
    // 9.1% (persons 73.5%, firms 41.9%, places 92.3% at 57.1%, addresses 55.6%).
    EXPECT_GE(thirteenthOffice.overall().f2(), 0.77);
    EXPECT_LE(thirteenthOffice.lookalikeRateBesideMoney(), 0.06);
    EXPECT_GE(eighthValidation.overall().f2(), 0.685);
    EXPECT_LE(eighthValidation.lookalikeRateBesideMoney(), 0.095);
    // People in the thirteenth set at 91.1% (94.6% precision), its twin at 75.1% (88.9%), the twelfth's twin at 88.2%
    // (92.4%) and the tenth's at 92.0%, once chat lines naming who writes to whom with an arrow, familiar short forms
    // of given names, a surname met again after a title, a message signed by a given name alone, handles mentioned in
    // lower case and the names a mail's header or a field for people lists were read.
    EXPECT_GE(thirteenthOffice.overall().f2(), 0.785);
    EXPECT_GE(thirteenthOffice.kind(u"person"_qs).recall(), 0.9);
    EXPECT_GE(thirteenthOffice.kind(u"person"_qs).precision(), 0.93);
    EXPECT_GE(eighthValidation.kind(u"person"_qs).recall(), 0.74);
    EXPECT_GE(eighthValidation.kind(u"person"_qs).precision(), 0.87);
    EXPECT_GE(seventhValidation.overall().f2(), 0.77);
    EXPECT_GE(seventhValidation.kind(u"person"_qs).recall(), 0.875);
    EXPECT_GE(fifthValidation.kind(u"person"_qs).recall(), 0.915);
    EXPECT_GE(eleventhOffice.kind(u"person"_qs).recall(), 0.92);
    // People in the fourteenth set at 85.8% (93.2% precision) when it was added, its twin at 80.4% (90.0%); at 88.8%
    // (93.8%), its twin at 80.8% (90.0%), the thirteenth's twin at 75.9% (90.7%) and the twelfth set at 93.1%, once a
    // stand-up's dashed bullet, a name no English word before what it will do, a sentence that goes on about "his" or
    // "her", a role and "is" before a name, thanks before a sentence's last word, a brand named like someone she is
    // and the courtesy "D." of Spanish letters were read, and towns listed after "in" were no longer taken for people.
    EXPECT_GE(fourteenthOffice.kind(u"person"_qs).recall(), 0.88);
    EXPECT_GE(fourteenthOffice.kind(u"person"_qs).precision(), 0.93);
    EXPECT_GE(ninthValidation.kind(u"person"_qs).recall(), 0.8);
    EXPECT_GE(ninthValidation.kind(u"person"_qs).precision(), 0.89);
    EXPECT_GE(eighthValidation.kind(u"person"_qs).recall(), 0.755);
    EXPECT_GE(twelfthOffice.kind(u"person"_qs).recall(), 0.925);
    // At F2 0.788 (firms 50.4%) and its twin at F2 0.699 (firms 43.6%) with the same look-alikes, once lines signed
    // by a job or before a number to reach the writer named the writer's firm, a word and a trade after a lower-case
    // word named a firm, the owner or the team of a name or at it made it a firm's, and two common words no list of
    // names holds were no one's; the first validation text's firms at 82.8%, the fourth's at 64.2%.
    EXPECT_GE(thirteenthOffice.overall().f2(), 0.78);
    EXPECT_GE(thirteenthOffice.kind(u"organization"_qs).recall(), 0.49);
    EXPECT_GE(eighthValidation.overall().f2(), 0.69);
    EXPECT_GE(eighthValidation.kind(u"organization"_qs).recall(), 0.42);
    EXPECT_GE(validation.kind(u"organization"_qs).recall(), 0.82);
    EXPECT_GE(fourthValidation.kind(u"organization"_qs).recall(), 0.63);
    // English firms in the fourteenth set first at 41.5% found (71.1% precision), its twin at 47.6% (71.4%), the
    // thirteenth at 57.7%, its twin at 45.7%. Then the thirteenth at 71.8%, its twin at 50.6% with 7.6% of its
    // look-alikes flagged, the fourteenth at 46.2%, its twin at 49.2%, the twelfth at 72.4%, the eleventh's twin at
    // 58.1% and the ninth's at 72.1%, once a name of common words that its clause calls "they", one after the kind of
    // firm it is, the firm someone is from or at, a signature's last part after the signer's job, a firm's name read
    // as a town by its first word and the point of the compass opening a council's were read, and a month after "for"
    // no longer ran a name on.
    EXPECT_GE(thirteenthOffice.kindIn(u"organization"_qs, u"en"_qs).recall(), 0.7);
    EXPECT_GE(eighthValidation.kindIn(u"organization"_qs, u"en"_qs).recall(), 0.49);
    EXPECT_LE(eighthValidation.lookalikeRateBesideMoney(), 0.08);
    EXPECT_GE(fourteenthOffice.kindIn(u"organization"_qs, u"en"_qs).recall(), 0.44);
    EXPECT_GE(ninthValidation.kindIn(u"organization"_qs, u"en"_qs).recall(), 0.47);
    EXPECT_GE(twelfthOffice.kindIn(u"organization"_qs, u"en"_qs).recall(), 0.7);
    EXPECT_GE(sixthValidation.kindIn(u"organization"_qs, u"en"_qs).recall(), 0.56);
    EXPECT_GE(fourthValidation.kindIn(u"organization"_qs, u"en"_qs).recall(), 0.69);
    // Places at 81.8% precision in the third set, 82.9% in the first validation text, 78.9% in the third's, 78.0% in
    // the fourth's, 71.4% (96.2% found) in the fifth's, 63.2% in the sixth's, 75.0% in the twelfth and 65.2% in its
    // twin, once common words after a place's preposition, names written with a capital inside, saints' days, names
    // beside a named room and listed towns that are common given names were no places, and towns named like less
    // common given names were found after "in".
    EXPECT_GE(thirdOffice.kind(u"place"_qs).precision(), 0.8);
    EXPECT_GE(validation.kind(u"place"_qs).precision(), 0.81);
    EXPECT_GE(thirdValidation.kind(u"place"_qs).precision(), 0.77);
    EXPECT_GE(fourthValidation.kind(u"place"_qs).precision(), 0.76);
    EXPECT_GE(fifthValidation.kind(u"place"_qs).precision(), 0.69);
    EXPECT_GE(fifthValidation.kind(u"place"_qs).recall(), 0.95);
    EXPECT_GE(sixthValidation.kind(u"place"_qs).precision(), 0.61);
    EXPECT_GE(twelfthOffice.kind(u"place"_qs).precision(), 0.73);
    EXPECT_GE(seventhValidation.kind(u"place"_qs).precision(), 0.63);
    // The thirteenth set first at places 85.1% with 63.5% precision and its twin at 92.3% with 57.1%; then places at
    // 96.8% found in the first validation text (F2 0.916), at 83.8% precision in the third's (2.9% of its look-alikes
    // flagged), 78.1% in the fifth's (2.3%), 64.9% in the sixth's, 66.2% in the seventh's (5.8%), 65.6% in the
    // thirteenth (5.3%) and 57.8% in its twin, once departments, letters no list knows as a place's and towns of the
    // general gazetteer spelt like common words standing bare were no places, and a lone name met in was the place.
    EXPECT_GE(validation.kind(u"place"_qs).recall(), 0.95);
    EXPECT_GE(validation.overall().f2(), 0.914);
    EXPECT_GE(thirdValidation.kind(u"place"_qs).precision(), 0.82);
    EXPECT_LE(thirdValidation.lookalikeRateBesideMoney(), 0.031);
    EXPECT_GE(fifthValidation.kind(u"place"_qs).precision(), 0.76);
    EXPECT_LE(fifthValidation.lookalikeRateBesideMoney(), 0.025);
    EXPECT_GE(sixthValidation.kind(u"place"_qs).precision(), 0.63);
    EXPECT_GE(seventhValidation.kind(u"place"_qs).precision(), 0.65);
    EXPECT_LE(seventhValidation.lookalikeRateBesideMoney(), 0.06);
    EXPECT_GE(thirteenthOffice.kind(u"place"_qs).precision(), 0.64);
    EXPECT_LE(thirteenthOffice.lookalikeRateBesideMoney(), 0.055);
    EXPECT_GE(eighthValidation.kind(u"place"_qs).precision(), 0.565);
    // Places in the thirteenth set at 74.1% precision with 4.2% of its look-alikes flagged (F2 0.830), once rivers
    // and islands named on a line about a room's screen or projector were rooms; no other set moved.
    EXPECT_GE(thirteenthOffice.kind(u"place"_qs).precision(), 0.72);
    EXPECT_LE(thirteenthOffice.lookalikeRateBesideMoney(), 0.045);
    // At 3.7% in the thirteenth set and 3.1% in the twelfth once whoever heads something and roles written in English
    // in other languages' lines were roles; no other set moved.
    EXPECT_LE(thirteenthOffice.lookalikeRateBesideMoney(), 0.04);
    EXPECT_LE(twelfthOffice.lookalikeRateBesideMoney(), 0.035);
    // The fourteenth set first at F2 0.758 with 7.0% of its look-alikes flagged (places 85.7% found at 64.3%
    // precision), its twin at F2 0.740 with 6.7% (places 79.5% at 70.5%). Then the fourteenth at F2 0.759 with 6.3%
    // (places at 69.2%), its twin at F2 0.743 with 5.9% (places 82.1% at 80.0%), the thirteenth's twin at F2 0.718 with
    // 8.0% (places at 63.2%), the first validation text at F2 0.920 with 1.8%, the third's at 2.6%, once shops, firms
    // and desks named with several common words after a place's preposition, towns closing a French or Spanish dish's,
    // wine's or feast's name, districts and neighbourhoods after their word and towns listed after "in" were read.
    // Once merged with the other kinds' rules, the fourteenth set at F2 0.804 with 5.8% (places 92.9% found at 76.5%),
    // the thirteenth's places at 91.5% (86.0%), the eleventh's twin's at 66.7% precision, its twin at F2 0.738 with
    // 6.6% (places 82.1% at 76.2%), once given names joined by a hyphen, firms named after a saying, neighbourhoods and
    // beaches after "du" or "de la" and places joined by a slash were read.
    EXPECT_GE(fourteenthOffice.overall().f2(), 0.8);
    EXPECT_LE(fourteenthOffice.lookalikeRateBesideMoney(), 0.06);
    EXPECT_GE(fourteenthOffice.kind(u"place"_qs).recall(), 0.92);
    EXPECT_GE(fourteenthOffice.kind(u"place"_qs).precision(), 0.76);
    EXPECT_GE(ninthValidation.overall().f2(), 0.735);
    EXPECT_LE(ninthValidation.lookalikeRateBesideMoney(), 0.07);
    EXPECT_GE(ninthValidation.kind(u"place"_qs).recall(), 0.82);
    EXPECT_GE(ninthValidation.kind(u"place"_qs).precision(), 0.76);
    // The fifteenth, measured at F2 0.766 and 6.4% on its arrival, at 0.853 and 2.4% once firms listed by their kind,
    // label lines, stand-up lines and roll calls, features and courses were read; its twin, at 0.715 and 6.8% on
    // arrival, at 0.736 with the same look-alikes: most of what the tuning text gained is its writer's own wording.
    // The fifteenth at 0.925 and 0.5%, its twin at 0.756 and 5.9%, the sixteenth at 0.867 and 3.8% and its twin at
    // 0.772 and 5.9% once the next stop's firms, streets, signatures and Spanish towns were read.
    EXPECT_GE(fifteenthOffice.overall().f2(), 0.92);
    EXPECT_LE(fifteenthOffice.lookalikeRateBesideMoney(), 0.01);
    EXPECT_GE(tenthValidation.overall().f2(), 0.752);
    EXPECT_LE(tenthValidation.lookalikeRateBesideMoney(), 0.065);
    EXPECT_GE(sixteenthOffice.overall().f2(), 0.87);
    EXPECT_LE(sixteenthOffice.lookalikeRateBesideMoney(), 0.042);
    EXPECT_GE(eleventhValidation.overall().f2(), 0.775);
    EXPECT_LE(eleventhValidation.lookalikeRateBesideMoney(), 0.065);
    // The seventeenth and its twin, on their arrival at F2 0.779 with 6.6% and 0.772 with 6.6%; at 0.852 with 4.4%
    // and 0.780 with 6.1% once that stop's rules were in, 0.866 with 4.4% and 0.788 with 6.1% after the next.
    EXPECT_GE(seventeenthOffice.overall().f2(), 0.862);
    EXPECT_LE(seventeenthOffice.lookalikeRateBesideMoney(), 0.05);
    EXPECT_GE(twelfthValidation.overall().f2(), 0.785);
    EXPECT_LE(twelfthValidation.lookalikeRateBesideMoney(), 0.065);
    // The eighteenth and its twin, on their arrival at F2 0.855 with 5.5% and 0.836 with 5.1%, at 0.858 and 0.840
    // with the same look-alikes once that stop's rules were in (none of them tuned on the eighteenth).
    EXPECT_GE(eighteenthOffice.overall().f2(), 0.855);
    EXPECT_LE(eighteenthOffice.lookalikeRateBesideMoney(), 0.06);
    EXPECT_GE(thirteenthValidation.overall().f2(), 0.837);
    EXPECT_LE(thirteenthValidation.lookalikeRateBesideMoney(), 0.056);
    // The nineteenth and its twin, on their arrival at F2 0.814 with 4.5% and 0.833 with 8.0%.
    EXPECT_GE(nineteenthOffice.overall().f2(), 0.81);
    EXPECT_LE(nineteenthOffice.lookalikeRateBesideMoney(), 0.048);
    EXPECT_GE(fourteenthValidation.overall().f2(), 0.83);
    EXPECT_LE(fourteenthValidation.lookalikeRateBesideMoney(), 0.083);
    // The twentieth and its twin, on their arrival at F2 0.854 with 6.1% and 0.841 with 9.9%.
    EXPECT_GE(twentiethOffice.overall().f2(), 0.85);
    EXPECT_LE(twentiethOffice.lookalikeRateBesideMoney(), 0.064);
    EXPECT_GE(fifteenthValidation.overall().f2(), 0.838);
    EXPECT_LE(fifteenthValidation.lookalikeRateBesideMoney(), 0.102);
    EXPECT_GE(thirteenthOffice.kind(u"place"_qs).recall(), 0.91);
    EXPECT_GE(thirteenthOffice.kind(u"place"_qs).precision(), 0.855);
    EXPECT_GE(sixthValidation.kind(u"place"_qs).precision(), 0.665);
    EXPECT_GE(eighthValidation.overall().f2(), 0.715);
    EXPECT_LE(eighthValidation.lookalikeRateBesideMoney(), 0.082);
    EXPECT_GE(eighthValidation.kind(u"place"_qs).precision(), 0.63);
    EXPECT_GE(thirteenthOffice.kind(u"place"_qs).recall(), 0.89);
    EXPECT_GE(thirteenthOffice.kind(u"place"_qs).precision(), 0.8);
    EXPECT_GE(validation.overall().f2(), 0.918);
    EXPECT_LE(validation.lookalikeRateBesideMoney(), 0.02);
    EXPECT_GE(validation.kind(u"place"_qs).precision(), 0.85);
    EXPECT_LE(thirdValidation.lookalikeRateBesideMoney(), 0.027);
    EXPECT_GE(thirdValidation.kind(u"place"_qs).precision(), 0.855);
    EXPECT_GE(fifthValidation.kind(u"place"_qs).precision(), 0.8);
    EXPECT_LE(seventhValidation.lookalikeRateBesideMoney(), 0.055);
    EXPECT_GE(seventhValidation.kind(u"place"_qs).precision(), 0.68);
    EXPECT_GE(fourthOffice.kind(u"place"_qs).precision(), 0.89);
    EXPECT_LE(fourthOffice.lookalikeRateBesideMoney(), 0.041);
    // Look-alikes flagged once what an indefinite article counts, rooms a line offers, the days the four languages'
    // calendars name and towns closing a thing's name after "de" were no names: the fourteenth set at 5.3%, the
    // thirteenth at 3.1%, the twelfth at 2.9%, the fifth at 1.5%; of the validation texts, the thirteenth's twin at
    // 7.4%, the eleventh's at 5.9%, the twelfth's at 5.1% and the eighth's at 2.2%.
    EXPECT_LE(fourteenthOffice.lookalikeRateBesideMoney(), 0.056);
    EXPECT_LE(thirteenthOffice.lookalikeRateBesideMoney(), 0.034);
    EXPECT_LE(twelfthOffice.lookalikeRateBesideMoney(), 0.031);
    EXPECT_LE(fifthOffice.lookalikeRateBesideMoney(), 0.017);
    EXPECT_LE(eighthValidation.lookalikeRateBesideMoney(), 0.077);
    EXPECT_LE(sixthValidation.lookalikeRateBesideMoney(), 0.062);
    EXPECT_LE(seventhValidation.lookalikeRateBesideMoney(), 0.053);
    EXPECT_LE(thirdValidation.lookalikeRateBesideMoney(), 0.024);
    for (const QString& kind : { u"person"_qs, u"organization"_qs, u"place"_qs }) {
        SCOPED_TRACE(qPrintable(kind));
        EXPECT_GE(office.kind(kind).recall(), 0.97);
        EXPECT_GE(office.kind(kind).precision(), 0.95);
        EXPECT_GE(secondOffice.kind(kind).recall(), 0.97);
        EXPECT_GE(secondOffice.kind(kind).precision(), 0.95);
    }
    EXPECT_GE(eval.kind(u"phone"_qs).precision(), 0.95);
    // German, French and Spanish firms once signatures run together, kinds said with "de" and a word, lower-case
    // trades, made-up German names after "bei", "von" or "mit", French and Spanish bars, trades and agencies were
    // read: the thirteenth set at F2 0.793 (firms 36.4% found in German, 60.9% in French, 61.9% in Spanish), its twin
    // at 0.703 (70.0% in French, 47.1% in Spanish); of the twins of the earlier sets, the seventh's Spanish firms at
    // 38.1%, the sixth's German at 47.1% and Spanish at 60.0%, the fifth's Spanish at 88.9%, the fourth's at 61.5%.
    EXPECT_GE(thirteenthOffice.overall().f2(), 0.785);
    EXPECT_GE(eighthValidation.overall().f2(), 0.695);
    EXPECT_GE(thirteenthOffice.kindIn(u"organization"_qs, u"de"_qs).recall(), 0.34);
    EXPECT_GE(thirteenthOffice.kindIn(u"organization"_qs, u"fr"_qs).recall(), 0.58);
    EXPECT_GE(thirteenthOffice.kindIn(u"organization"_qs, u"es"_qs).recall(), 0.6);
    EXPECT_GE(twelfthOffice.kindIn(u"organization"_qs, u"es"_qs).recall(), 0.74);
    EXPECT_GE(eighthValidation.kindIn(u"organization"_qs, u"fr"_qs).recall(), 0.68);
    EXPECT_GE(eighthValidation.kindIn(u"organization"_qs, u"es"_qs).recall(), 0.45);
    EXPECT_GE(seventhValidation.kindIn(u"organization"_qs, u"es"_qs).recall(), 0.36);
    EXPECT_GE(sixthValidation.kindIn(u"organization"_qs, u"de"_qs).recall(), 0.45);
    EXPECT_GE(sixthValidation.kindIn(u"organization"_qs, u"es"_qs).recall(), 0.58);
    EXPECT_GE(fifthValidation.kindIn(u"organization"_qs, u"es"_qs).recall(), 0.86);
    EXPECT_GE(fourthValidation.kindIn(u"organization"_qs, u"es"_qs).recall(), 0.6);
    // Once German names of two common nouns joined, French and Spanish names of capitalised common words after what
    // one orders from or that open a clause and order or bill, councils that write or are named as a body, venues
    // reviewed, signatures, kinds with their adjective and bands with their article were read: the fourteenth set at
    // F2 0.778 (firms 45.8% found in German, 87.5% in French, 70.6% in Spanish), its twin at 0.734; the thirteenth at
    // 0.841 (45.5% in German, 81.0% in Spanish), its twin at 0.721 (58.8% in Spanish); of the earlier twins, the
    // seventh's French firms at 66.7% and Spanish at 47.6%, the sixth's German at 64.7% (F2 0.811), the fifth's French
    // at 77.8%, the third's Spanish at 78.6% and the second's French at 50.0%.
    EXPECT_GE(fourteenthOffice.overall().f2(), 0.77);
    EXPECT_GE(ninthValidation.overall().f2(), 0.725);
    EXPECT_GE(fourteenthOffice.kindIn(u"organization"_qs, u"de"_qs).recall(), 0.44);
    EXPECT_GE(fourteenthOffice.kindIn(u"organization"_qs, u"fr"_qs).recall(), 0.85);
    EXPECT_GE(fourteenthOffice.kindIn(u"organization"_qs, u"es"_qs).recall(), 0.68);
    EXPECT_GE(thirteenthOffice.overall().f2(), 0.835);
    EXPECT_GE(thirteenthOffice.kindIn(u"organization"_qs, u"de"_qs).recall(), 0.44);
    EXPECT_GE(thirteenthOffice.kindIn(u"organization"_qs, u"es"_qs).recall(), 0.78);
    EXPECT_GE(eighthValidation.overall().f2(), 0.715);
    EXPECT_GE(eighthValidation.kindIn(u"organization"_qs, u"es"_qs).recall(), 0.56);
    EXPECT_GE(seventhValidation.kindIn(u"organization"_qs, u"fr"_qs).recall(), 0.64);
    EXPECT_GE(seventhValidation.kindIn(u"organization"_qs, u"es"_qs).recall(), 0.45);
    EXPECT_GE(sixthValidation.overall().f2(), 0.805);
    EXPECT_GE(sixthValidation.kindIn(u"organization"_qs, u"de"_qs).recall(), 0.62);
    EXPECT_GE(fifthValidation.kindIn(u"organization"_qs, u"fr"_qs).recall(), 0.75);
    EXPECT_GE(thirdValidation.kindIn(u"organization"_qs, u"es"_qs).recall(), 0.76);
    EXPECT_GE(secondValidation.kindIn(u"organization"_qs, u"fr"_qs).recall(), 0.48);
    // The fourteenth set and its twin at F2 0.799 and 0.738 (look-alikes 5.8% and 6.6%) once firms, places and
    // addresses were read: 0.806 and 0.739 once their days joined by "and", a passport's owner before its colon and an
    // IBAN's check were read.
    EXPECT_GE(fourteenthOffice.overall().f2(), 0.8);
    EXPECT_LE(fourteenthOffice.lookalikeRate(), 0.06);
    EXPECT_GE(ninthValidation.overall().f2(), 0.736);
    EXPECT_LE(ninthValidation.lookalikeRate(), 0.068);
    for (const QString& kind : { u"passport"_qs, u"medicalRecordNumber"_qs, u"date"_qs, u"address"_qs }) {
        EXPECT_GE(eval.kind(kind).recall(), 0.9) << qPrintable(kind);
    }
    for (const QString& language : languages) {
        SCOPED_TRACE(qPrintable(language));
        EXPECT_GE(eval.kindIn(u"person"_qs, language).recall(), 0.9);
        EXPECT_GE(eval.kindIn(u"organization"_qs, language).recall(), 0.9);
        EXPECT_GE(eval.kindIn(u"place"_qs, language).recall(), 0.9);
        EXPECT_GE(eval.kindIn(u"person"_qs, language).precision(), 0.9);
        EXPECT_GE(eval.kindIn(u"organization"_qs, language).precision(), 0.9);
        EXPECT_GE(eval.kindIn(u"place"_qs, language).precision(), 0.9);
    }
    // Every set as this round of rules left it: F2 at most 0.003 under, look-alikes beside money at most 0.3 points
    // over what each measured then.
    const struct
    {
        const char* name;
        const Measurement& set;
        double f2;
        double lookalikes;
    } asLeft[] = {
        { "development sentences", dev, 0.988, 0.027 },
        { "evaluation sentences", eval, 0.992, 0.003 },
        { "office development sentences", office, 0.994, 0.008 },
        { "second office development sentences", secondOffice, 0.993, 0.003 },
        { "third office development sentences", thirdOffice, 0.955, 0.042 },
        { "fourth office development sentences", fourthOffice, 0.979, 0.035 },
        { "fifth office development sentences", fifthOffice, 0.993, 0.007 },
        { "sixth office development sentences", sixthOffice, 0.967, 0.025 },
        { "office validation sentences", validation, 0.922, 0.017 },
        { "seventh office development sentences", seventhOffice, 0.979, 0.020 },
        { "second office validation sentences", secondValidation, 0.873, 0.040 },
        { "eighth office development sentences", eighthOffice, 0.987, 0.003 },
        { "third office validation sentences", thirdValidation, 0.920, 0.020 },
        { "ninth office development sentences", ninthOffice, 0.975, 0.008 },
        { "fourth office validation sentences", fourthValidation, 0.902, 0.027 },
        { "tenth office development sentences", tenthOffice, 0.955, 0.010 },
        { "fifth office validation sentences", fifthValidation, 0.913, 0.019 },
        { "eleventh office development sentences", eleventhOffice, 0.952, 0.020 },
        { "sixth office validation sentences", sixthValidation, 0.829, 0.056 },
        { "twelfth office development sentences", twelfthOffice, 0.948, 0.017 },
        { "seventh office validation sentences", seventhValidation, 0.827, 0.041 },
        { "thirteenth office development sentences", thirteenthOffice, 0.919, 0.025 },
        { "eighth office validation sentences", eighthValidation, 0.766, 0.060 },
        { "fourteenth office development sentences", fourteenthOffice, 0.933, 0.013 },
        { "ninth office validation sentences", ninthValidation, 0.779, 0.053 },
        { "fifteenth office development sentences", fifteenthOffice, 0.949, 0.006 },
        { "tenth office validation sentences", tenthValidation, 0.767, 0.062 },
        { "sixteenth office development sentences", sixteenthOffice, 0.900, 0.029 },
        { "eleventh office validation sentences", eleventhValidation, 0.791, 0.062 },
        { "seventeenth office development sentences", seventeenthOffice, 0.905, 0.025 },
        { "twelfth office validation sentences", twelfthValidation, 0.803, 0.062 },
        { "eighteenth office development sentences", eighteenthOffice, 0.934, 0.031 },
        { "thirteenth office validation sentences", thirteenthValidation, 0.861, 0.052 },
        { "nineteenth office development sentences", nineteenthOffice, 0.889, 0.029 },
        { "fourteenth office validation sentences", fourteenthValidation, 0.845, 0.078 },
        { "twentieth office development sentences", twentiethOffice, 0.881, 0.053 },
        { "fifteenth office validation sentences", fifteenthValidation, 0.841, 0.102 },
    };
    for (const auto& held : asLeft) {
        SCOPED_TRACE(held.name);
        EXPECT_GE(held.set.overall().f2(), held.f2);
        EXPECT_LE(held.set.lookalikeRateBesideMoney(), held.lookalikes);
    }
}

/// Each contact kind of `m` has at least `marked` values and is found with their edges, recall and precision both at
/// 0.97 or more, but addresses' recall at `addressRecall`.
void expectContactDataFoundWhole(const Measurement& m, int marked, double addressRecall = 0.97)
{
    for (const QString& kind : { u"address"_qs, u"phone"_qs, u"date"_qs, u"email"_qs, u"iban"_qs, u"creditCard"_qs,
             u"ipAddress"_qs, u"passport"_qs, u"medicalRecordNumber"_qs }) {
        SCOPED_TRACE(qPrintable(kind));
        ASSERT_GE(m.kind(kind).gold, marked);
        EXPECT_GE(m.kind(kind).recall(), kind == u"address"_qs ? addressRecall : 0.97);
        EXPECT_GE(m.kind(kind).precision(), 0.97);
    }
}

// Contact data, dates and identity numbers in the office sets for tuning: each is found with the edges its writer
// marked (a whole address with its flat and its town, a phone with its country) and nothing beside it, and no amount,
// order number or version is taken for one. An edge one character off counts as a miss and an extra both.
TEST(LinuxDetectionQuality, ContactDataInOfficeTextIsFoundWhole)
{
    QList<Sentence> office = readCorpus(u"office-dev.txt"_qs);
    office += readCorpus(u"office-dev-2.txt"_qs);
    ASSERT_GE(office.size(), 500);
    {
        SCOPED_TRACE("first and second sets");
        expectContactDataFoundWhole(measure(office), 4);
    }
    // The fourth set's writer files an NHS number as a medical record, which the measurement scores as that kind.
    {
        SCOPED_TRACE("fourth set");
        expectContactDataFoundWhole(measure(readCorpus(u"office-dev-4.txt"_qs)), 1);
    }
    // The later sets' everyday writing: record numbers under their labels in four languages, dates over days of a
    // month and until an expiry, and addresses of yards, units and named houses. Addresses a sentence only hints at
    // (a venue's name before its street) keep theirs a little lower.
    QList<Sentence> later = readCorpus(u"office-dev-5.txt"_qs);
    later += readCorpus(u"office-dev-6.txt"_qs);
    later += readCorpus(u"office-dev-7.txt"_qs);
    ASSERT_GE(later.size(), 750);
    {
        SCOPED_TRACE("fifth to seventh sets");
        expectContactDataFoundWhole(measure(later), 4, 0.94);
    }
    // Addresses in letters' heads line by line, streets named without their number, buildings, floors and units before
    // a street, and streets of any name before their postcode, in the sets tuned on and in those only ever measured.
    // Measured at 93.8% and 90.3% found with none wrong in the eighth and ninth sets, 86.7%, 85.7%, 82.4% and 70.3%
    // (84.9% right) in the validation sets, where the ninth set and its twin had 48.4% and 45.3% when they were added.
    // The tenth set and its twin had 74.6% (89.8% right) and 65.0% (83.0% right) when they were added; at 93.2% with
    // none wrong and 75.0% (88.2% right), the ninth's twin at 71.9% (85.2% right), once a floor or a building's part
    // before the street after a venue's name, a unit's or a floor's line in a letter's head, a postcode under its
    // label, Portuguese streets and a street after more of the words that say where were read; the eighth's twin at
    // 88.2% once a German street named alone after its article was, the ninth's twin at 73.4% (87.0% right) once a
    // German floor's side after the street's number was, and at 75.0% (87.3% right) once a French street without its
    // number before its postcode was. The eleventh set and its twin had 73.7% (80.8% right) and 58.8% (63.8% right)
    // when they were added; at 87.7% (96.2% right) and 62.7% (68.1% right), the ninth's twin at 78.1% (87.7% right)
    // and the tenth's at 80.0% (90.6% right), once whom the post goes through, a numbered studio, arch or dock, a
    // courtyard, a Spanish building and its floor and a Galician town were read, and a town beside its postcode closed
    // the address with the parts written before it. The twelfth set and its twin had 59.1% (73.6% right) and 55.7%
    // (69.6% right) when they were added; the twelfth at 84.8% (91.8% right), the ninth's twin at 81.2% (89.7% right),
    // the tenth's at 83.3% (92.6% right) and the eleventh's at 64.7% (70.2% right), once a flat's, a residence's, an
    // estate's, a floor's and a building's parts' line in a letter's head, a numbered building, a business yard and
    // its hall, an industrial estate, a named building's floor, more streets named alone, a town or a province after
    // the address's comma where the clause ends and a building named between a firm and its address were read.
    // The thirteenth set and its twin had 67.1% (80.3% right) and 55.6% (69.0% right) when they were added; the
    // twelfth at 92.4% (96.8% right) and its twin at 62.9% (75.9% right), the ninth's twin at 85.9% (91.7% right), the
    // tenth's at 85.0% (92.7% right), the eleventh's at 66.7% (72.3% right), the thirteenth at 78.1% (87.7% right)
    // and its twin at 56.9% (70.7% right),
    // once a name where the clause says something is or the post goes, a town filling a letter-head's line, a
    // district before a German street, a French building's parts, a named house, estate or tower before a French
    // street, a French square named alone, French ways of more kinds and their short forms, a house's name on its
    // line, a block, a gate or a suite numbered by its floor before the street and whom the post goes through before a
    // house's number were read.
    const auto expectAddresses = [](const char* name, double recall, double precision) {
        SCOPED_TRACE(name);
        const Measurement m = measure(readCorpus(QString::fromUtf8(name)));
        EXPECT_GE(m.kind(u"address"_qs).gold, 14);
        EXPECT_GE(m.kind(u"address"_qs).recall(), recall);
        EXPECT_GE(m.kind(u"address"_qs).precision(), precision);
    };
    expectAddresses("office-dev-8.txt", 0.9, 0.97);
    expectAddresses("office-dev-9.txt", 0.96, 0.97);
    expectAddresses("office-dev-10.txt", 0.92, 0.97);
    expectAddresses("office-val-6.txt", 0.84, 0.9);
    expectAddresses("office-val-7.txt", 0.83, 0.9);
    expectAddresses("office-val-8.txt", 0.85, 0.9);
    expectAddresses("office-val-9.txt", 0.84, 0.9);
    expectAddresses("office-val-10.txt", 0.84, 0.9);
    expectAddresses("office-dev-11.txt", 0.9, 0.97);
    expectAddresses("office-val-11.txt", 0.65, 0.7);
    expectAddresses("office-dev-12.txt", 0.91, 0.95);
    expectAddresses("office-val-12.txt", 0.61, 0.74);
    expectAddresses("office-dev-13.txt", 0.77, 0.86);
    expectAddresses("office-val-13.txt", 0.55, 0.69);
    // The fourteenth set and its twin at 57.7% (73.2% right) and 61.3% (66.7% right) when they were added; the set at
    // 67.6% (84.2% right) once a floor with its building before a street of no kind, a part of the house opening the
    // address after the sentence's word, a workshop's or a hall's number, a way named "aux", a second street after
    // "y" and a street's kind alone before a bell's number were read.
    expectAddresses("office-dev-14.txt", 0.66, 0.82);
    expectAddresses("office-val-14.txt", 0.6, 0.65);
    // Phones in the eleventh set and its twin: all found, none wrong in the set, two of the twelve found wrong in its
    // twin, one of the eleven once a record's letters before its grouped digits were read with them; all found and
    // none wrong in the twelfth set and its twin, and in the thirteenth and its twin once a Scottish patient's health
    // number under its label was read as their record; in the fourteenth and its twin once digits run on from a
    // tracking code's letters were the code's.
    for (const auto& [name, precision] : { std::pair { "office-dev-11.txt", 0.97 }, { "office-val-11.txt", 0.88 },
             { "office-dev-12.txt", 0.97 }, { "office-val-12.txt", 0.97 }, { "office-dev-13.txt", 0.97 },
             { "office-val-13.txt", 0.97 }, { "office-dev-14.txt", 0.97 }, { "office-val-14.txt", 0.97 } }) {
        SCOPED_TRACE(name);
        const Measurement m = measure(readCorpus(QString::fromUtf8(name)));
        EXPECT_GE(m.kind(u"phone"_qs).gold, 8);
        EXPECT_GE(m.kind(u"phone"_qs).recall(), 0.97);
        EXPECT_GE(m.kind(u"phone"_qs).precision(), precision);
    }
    // Dates and identity numbers in the later sets, tuned on and only ever measured: the days of a stay joined by a
    // word, a day as a diary shortens it, and a patient's number under the words a hospital, a clinic or an insurer
    // gives it. Measured when the eleventh set and its twin were added at dates 94.5% to 97.2% found in the eighth to
    // tenth sets and their twins, 91.5% and 86.8% in the eleventh and its twin, and records 75.0% in the tenth set and
    // its twin, 60.0% in the office validation set and none of five in the eleventh's twin; all 100% but the
    // eleventh's dates at 95.7% (97.8% right) and its twin's at 92.1% (94.6% right), the twin's records at 60.0% and
    // passports at 75.0%, once those were read; the twin's records at 80.0% once a record's letters before its grouped
    // digits were read with them.
    const auto expectIdentities = [](const char* name, double dates, double records, double passports) {
        SCOPED_TRACE(name);
        const Measurement m = measure(readCorpus(QString::fromUtf8(name)));
        EXPECT_GE(m.kind(u"date"_qs).gold, 20);
        EXPECT_GE(m.kind(u"date"_qs).recall(), dates);
        EXPECT_GE(m.kind(u"date"_qs).precision(), std::min(dates + 0.02, 0.97));
        EXPECT_GE(m.kind(u"medicalRecordNumber"_qs).recall(), records);
        EXPECT_GE(m.kind(u"medicalRecordNumber"_qs).precision(), 0.97);
        EXPECT_GE(m.kind(u"passport"_qs).recall(), passports);
        EXPECT_GE(m.kind(u"passport"_qs).precision(), 0.97);
    };
    expectIdentities("office-val-6.txt", 0.97, 0.97, 0.97);
    for (const char* name : { "office-dev-8.txt", "office-dev-9.txt", "office-dev-10.txt", "office-val-7.txt",
             "office-val-8.txt", "office-val-9.txt", "office-val-10.txt" }) {
        expectIdentities(name, 0.97, 0.97, 0.97);
    }
    expectIdentities("office-dev-11.txt", 0.95, 0.97, 0.97);
    expectIdentities("office-val-11.txt", 0.91, 0.75, 0.75);
    // The fourteenth set's records all found, its twin's at two of three until a French record labelled by its file's
    // or its patient's number after the word ("N° de dossier", "patient n°") was read.
    expectIdentities("office-dev-14.txt", 0.92, 0.97, 0.74);
    expectIdentities("office-val-14.txt", 0.94, 0.97, 0.74);
    // Coded numbers in the twelfth to fourteenth sets and their twins. Measured when the fourteenth and its twin were
    // added at dates 97.4%, 97.1% and 97.1% found in the sets (90.2% to 94.4% right), two of six IBANs in the
    // fourteenth left whole (a German one written two digits long whose check passes) and one of its twin's, and one
    // of four passports in the fourteenth and in the twelfth's and fourteenth's twins; once two days joined by "and"
    // were read as one date, a passport's owner or trip before its colon and an IBAN's check over what was written,
    // all dates of the sets found (92.7% to 97.2% right) and all their IBANs and passports, the twins' at dates 97.7%,
    // 97.0% and 100% (97.7%, 86.5% and 96.3% right), passports at 100%, two of three and three of four.
    struct CodedFloors
    {
        const char* name;
        double dates;
        double datesRight;
        double passports;
    };
    for (const CodedFloors& set :
        { CodedFloors { "office-dev-12.txt", 0.97, 0.92, 0.97 }, CodedFloors { "office-val-12.txt", 0.97, 0.97, 0.97 },
            CodedFloors { "office-dev-13.txt", 0.97, 0.97, 0.97 },
            CodedFloors { "office-val-13.txt", 0.96, 0.86, 0.66 },
            CodedFloors { "office-dev-14.txt", 0.97, 0.97, 0.97 },
            CodedFloors { "office-val-14.txt", 0.97, 0.96, 0.74 } }) {
        SCOPED_TRACE(set.name);
        const Measurement m = measure(readCorpus(QString::fromUtf8(set.name)));
        EXPECT_GE(m.kind(u"date"_qs).gold, 20);
        EXPECT_GE(m.kind(u"date"_qs).recall(), set.dates);
        EXPECT_GE(m.kind(u"date"_qs).precision(), set.datesRight);
        EXPECT_GE(m.kind(u"passport"_qs).gold, 3);
        EXPECT_GE(m.kind(u"passport"_qs).recall(), set.passports);
        EXPECT_GE(m.kind(u"passport"_qs).precision(), 0.97);
        for (const QString& kind : { u"iban"_qs, u"creditCard"_qs, u"ipAddress"_qs }) {
            SCOPED_TRACE(qPrintable(kind));
            EXPECT_GE(m.kind(kind).gold, 3);
            EXPECT_GE(m.kind(kind).recall(), 0.97);
            EXPECT_GE(m.kind(kind).precision(), 0.97);
        }
    }
}

// A town beside its postcode closes an address, with the parts written before it after their commas (a street of no
// kind, a district), so the postcode never leaves the text beside a town read as a place. A firm found before the
// town stays the firm, a label stays out, and a count before a town is no postcode.
TEST(LinuxDetectionQuality, TownsBesideTheirPostcodeCloseTheirAddress)
{
    expectFound({
        { u"We are based in Hexham NE46 1AZ these days.", { u"address:Hexham NE46 1AZ"_qs } },
        { u"Die Möbel kommen in die Speicherstadt, Brooktorkai 20, 20457 Hamburg am Montag.",
            { u"address:Speicherstadt, Brooktorkai 20, 20457 Hamburg"_qs } },
        { u"Pick-up point: Cheapside, Liverpool L2 2DY.", { u"address:Cheapside, Liverpool L2 2DY"_qs } },
        { u"Wir sind umgezogen nach 27404 Zeven.", { u"address:27404 Zeven"_qs } },
        { u"Invoices from Acme Ltd, Leeds LS1 4AP arrive monthly.",
            { u"organization:Acme Ltd"_qs, u"address:Leeds LS1 4AP"_qs } },
        { u"Unsere Adresse: Am Lindenhof 6, 79098 Freiburg.", { u"address:Am Lindenhof 6, 79098 Freiburg"_qs } },
        { u"The club has 12000 Leeds fans.", { u"place:Leeds"_qs } },
        // Where someone lives the street is the place, and a kind of way after a thing is no street's name.
        { u"Sie wohnt in der Gartenstraße; der Radweg am Parkplatz ist gesperrt.", { u"place:Gartenstraße"_qs } },
        // Four digits before a town the names pass knows are Norway's, Denmark's or Austria's postcode, and a Swedish
        // one is parted after its third; a year before a town and a ticket's number before the comma are none.
        { u"Adressen er Storgata 12, 0155 Oslo.", { u"address:Storgata 12, 0155 Oslo"_qs } },
        { u"Skicka till Drottninggatan 5, 111 51 Stockholm.", { u"address:Drottninggatan 5, 111 51 Stockholm"_qs } },
        { u"In 2024 Berlin hosted the summit.", { u"place:Berlin"_qs } },
        { u"Ticket 4711, 8010 Graz office.", { u"address:8010 Graz"_qs } },
        // A town or a province after an address's comma where the clause ends is the address's last part; one the
        // sentence goes on about stays a place.
        { u"¿Pasas por nuestra tienda de Calle Feria 31, Sevilla?", { u"address:Calle Feria 31, Sevilla"_qs } },
        { u"Reserva en Camino Real s/n, 10470 Villanueva de la Vera, Cáceres.",
            { u"address:Camino Real s/n, 10470 Villanueva de la Vera, Cáceres"_qs } },
        { u"Vivo en Calle Mayor 5, Sevilla queda lejos.", { u"address:Calle Mayor 5"_qs, u"place:Sevilla"_qs } },
        // After a house's number a comma and a lower-case word close the clause the town ends as well; after a town
        // the address already has, the place after the comma is the region's, and a capital may go on to more towns.
        { u"Alquilamos Casa Lila, depto. 5, Calle Prat 310, Quilpué, con terraza y estacionamiento.",
            { u"address:Casa Lila, depto. 5, Calle Prat 310, Quilpué"_qs } },
        { u"La tienda de Calle Mayor 12, Toledo, abre a las diez.", { u"address:Calle Mayor 12, Toledo"_qs } },
        { u"Envíalo a Calle Sol 4, 41001 Sevilla, Andalucía, antes del lunes.",
            { u"address:Calle Sol 4, 41001 Sevilla"_qs, u"place:Andalucía"_qs } },
        { u"Hay sucursales en Calle Prat 310, Quilpué, Limache y Olmué.",
            { u"address:Calle Prat 310"_qs, u"place:Quilpué"_qs, u"place:Limache"_qs, u"place:Olmué"_qs } },
        // The town closes the address at the clause's end whether or not the names pass knows it; a capital after
        // its comma that the sentence goes on with is no town of the address.
        { u"Las cajas van a Avenida 24 de Mayo 815, Chaguarpamba.",
            { u"address:Avenida 24 de Mayo 815, Chaguarpamba"_qs } },
        { u"Recoge el pedido en calle Tarqui 4-17, Cotacachi; cierran a las seis.",
            { u"address:calle Tarqui 4-17, Cotacachi"_qs } },
        { u"Quedamos en Calle Olmedo 212, Pujilí, con los carteles.", { u"address:Calle Olmedo 212, Pujilí"_qs } },
        { u"Vivo en Calle Olmedo 212, Pujilí queda lejos.", { u"address:Calle Olmedo 212"_qs } },
        // A Catalan lane or climb is a street of its own kind before its number; named alone it is the walk's.
        { u"Entregad el pedido en el Camí de la Serra 14, 46870 Ontinyent, antes de las doce.",
            { u"address:Camí de la Serra 14, 46870 Ontinyent"_qs } },
        { u"La panadería está en la Pujada del Castell 3, al lado de la iglesia.",
            { u"address:Pujada del Castell 3"_qs } },
        { u"Hicimos el Camí de Cavalls en mayo.", {} },
        // A name between a firm and its address is the firm's building; a department, or a firm after someone's name,
        // is none.
        { u"Rehearsals: Tide Theatre Company, The Boat Shed, 4 Quay Road, Wells NR23 1AH.",
            { u"organization:Tide Theatre Company"_qs, u"address:The Boat Shed, 4 Quay Road, Wells NR23 1AH"_qs } },
        { u"Letter from Hollybank District Council, Waste Services, 2 Bridge Street, Hexham NE46 1AZ.",
            { u"organization:Hollybank District Council"_qs, u"address:2 Bridge Street, Hexham NE46 1AZ"_qs } },
        { u"Cordialement, Gaspard, Atelier Copeaux, 14 rue des Tanneurs, 67000 Strasbourg.",
            { u"person:Gaspard"_qs, u"organization:Atelier Copeaux"_qs,
                u"address:14 rue des Tanneurs, 67000 Strasbourg"_qs } },
        // A hall the sentence names with "the" is the venue at the address, not its first line; without "the" it is
        // the house the post goes to, and a floor so named is where in the building the post goes.
        { u"Choir practice moves to the Riverside Church Hall, Mill Brow, Kendal LA9 4AB next week.",
            { u"organization:Riverside Church Hall"_qs, u"address:Mill Brow, Kendal LA9 4AB"_qs } },
        { u"Post: Thornbury Hall, Mill Brow, Kendal LA9 4AB.",
            { u"address:Thornbury Hall, Mill Brow, Kendal LA9 4AB"_qs } },
        { u"Our desks are on the Second Floor, Kent House, 4 Quay Street, Bristol BS1 4DB.",
            { u"address:Second Floor, Kent House, 4 Quay Street, Bristol BS1 4DB"_qs } },
        // A PDF's text breaks a street over two lines: the house's number before it joins it, an order's does not.
        { u"We are at 14 Kingsley\nRoad, Harrogate HG1 5JT today.",
            { u"address:14 Kingsley\nRoad, Harrogate HG1 5JT"_qs } },
        { u"Order 4521 Oak\nStreet, Leeds LS1 4AP.", { u"address:Oak\nStreet, Leeds LS1 4AP"_qs } },
        // Where the clause says something is at a name or the post arrives or goes there, the name opens the address;
        // after a stay's "at" it stays the firm's.
        { u"Our workshop is at The Kiln Rooms, 4 Pottery Lane, Stoke-on-Trent ST4 1AA now.",
            { u"address:The Kiln Rooms, 4 Pottery Lane, Stoke-on-Trent ST4 1AA"_qs } },
        { u"Parcels for the club arrive at Fernhall, 12 Mill Street, Leek ST13 5AA.",
            { u"address:Fernhall, 12 Mill Street, Leek ST13 5AA"_qs } },
        { u"We stayed two nights at Harbour Inn, 3 Quay Road, Whitby YO21 1AA.",
            { u"organization:Harbour Inn"_qs, u"address:3 Quay Road, Whitby YO21 1AA"_qs } },
        // A town filling its line in a letter's head, or copied alone, is the address's; beside no address it is the
        // place.
        { u"Flat 2, Elm Court\nCheltenham\nDear neighbours,",
            { u"address:Flat 2, Elm Court"_qs, u"address:Cheltenham"_qs } },
        { u"Tewkesbury", { u"address:Tewkesbury"_qs } },
        { u"Minutes\nLeeds\nPresent: all", { u"place:Leeds"_qs } },
        // An Irish county's line keeps its word and a city's its district; beside no address the district's city is the
        // place.
        { u"12 Quay Street\nCo. Wexford", { u"address:12 Quay Street"_qs, u"address:Co. Wexford"_qs } },
        { u"Dublin 8", { u"address:Dublin 8"_qs } },
        { u"Minutes\nDublin 8\nPresent: all", { u"place:Dublin"_qs } },
        // A house's name filling its line is the address's too, beside the address's lines or copied alone; beside no
        // address, or in a sentence, it is a heading's or a tour's.
        { u"The Old Granary", { u"address:The Old Granary"_qs } },
        { u"Rose Cottage\n12 Church Lane, Ashwell SG7 5LL",
            { u"address:Rose Cottage"_qs, u"address:12 Church Lane, Ashwell SG7 5LL"_qs } },
        { u"The Old Town\nWalking tours every Sunday", {} },
        { u"The Old Town tour starts at ten.", {} },
        // A district before a German street closed by its postcode is the address's first part; the town itself there
        // is the place.
        { u"Wir sind in Ottensen, Bahrenfelder Straße 73, 22765 Hamburg.",
            { u"address:Ottensen, Bahrenfelder Straße 73, 22765 Hamburg"_qs } },
        { u"Wir sind in Hamburg, Bahrenfelder Straße 73, 22765 Hamburg.",
            { u"place:Hamburg"_qs, u"address:Bahrenfelder Straße 73, 22765 Hamburg"_qs } },
        // A floor, with the building it is in, opens the address after it whatever its street is called; after a
        // firm's name and its comma the floor is the firm's.
        { u"Find us at Second Floor, The Tannery, 9 Ouseburn, Newcastle NE1 2PA.",
            { u"address:Second Floor, The Tannery, 9 Ouseburn, Newcastle NE1 2PA"_qs } },
        { u"Deliveries to 3rd Floor, Calder Business Park, Wakefield Road, Halifax HX1 5AA please.",
            { u"address:3rd Floor, Calder Business Park, Wakefield Road, Halifax HX1 5AA"_qs } },
        { u"Pixel Forge, 2nd Floor, The Tannery, 9 Ouseburn, Newcastle NE1 2PA",
            { u"organization:The Tannery"_qs, u"address:9 Ouseburn, Newcastle NE1 2PA"_qs } },
        // A PDF's line may break before the street's kind; a line that ends in a number and a word is no street's.
        { u"She lives at 17 Harbour\nRoad, Portland.", { u"address:17 Harbour\nRoad, Portland"_qs } },
        { u"Order 3 Apples\nStreet food starts on Friday.", {} },
        // A way named for what was sold on it; "sur place aux heures" is no square.
        { u"Le marché se tient place aux Herbes le samedi.", { u"address:place aux Herbes"_qs } },
        { u"Les visiteurs se garent sur place aux heures d'ouverture.", {} },
        // A way's kind after "y" opens a second street; a name holding "y" stays one street's.
        { u"Hay obras entre la Plaza de la Paz y la Calle Ancha.",
            { u"address:Plaza de la Paz"_qs, u"address:Calle Ancha"_qs } },
        { u"La farmacia de la Calle Ramón y Cajal cierra a las ocho.", { u"address:Calle Ramón y Cajal"_qs } },
        // A flat, a workshop or a back court named by its capitalised word opens the address after any word; after
        // the words that say where in the house it is, it is no part of it.
        { u"Envoyez le colis à Appartement 5, 3e étage, 22 rue Paradis, 13001 Marseille.",
            { u"address:Appartement 5, 3e étage, 22 rue Paradis, 13001 Marseille"_qs } },
        { u"Il loue un appartement au 3e étage, 27 rue Paradis, 13001 Marseille.",
            { u"address:27 rue Paradis, 13001 Marseille"_qs } },
        { u"Livraison pour la coopérative : Atelier 4, 18 rue Pasteur, 69007 Lyon.",
            { u"address:Atelier 4, 18 rue Pasteur, 69007 Lyon"_qs } },
        { u"Die Adresse ist jetzt Hinterhof, Kastanienallee 12, 10435 Berlin.",
            { u"address:Hinterhof, Kastanienallee 12, 10435 Berlin"_qs } },
        { u"Die Werkstatt liegt im Hinterhof, Kastanienallee 12, 10435 Berlin.",
            { u"address:Kastanienallee 12, 10435 Berlin"_qs } },
        // A hall's number after the house's is the address's; a hall alone is a fair's.
        { u"Anlieferung: Torstraße 9, Halle 3, 04109 Leipzig.", { u"address:Torstraße 9, Halle 3, 04109 Leipzig"_qs } },
        { u"Die Messe ist in Halle 3.", {} },
        // A room's number after its floor's is no house's, and a room alone is no address.
        { u"Room 3.12, Sackville Street Building, Manchester M1 3BB",
            { u"address:Room 3.12, Sackville Street Building, Manchester M1 3BB"_qs } },
        { u"Room 3.12 is booked for Tuesday.", {} },
        // A street's kind alone before a number is a bell's or a seat's without the postcode after it, and an English
        // word ending like a ring road is the sentence's; a ring road's name is a street's.
        { u"Ring 3 and someone will let you in.", {} },
        { u"Ring 3, 50667 Köln", { u"address:Ring 3, 50667 Köln"_qs } },
        { u"Bring 2 chairs to the meeting.", {} },
        { u"Spring 2025 catalogue is out.", {} },
        { u"Hansaring 19 ist gesperrt.", { u"address:Hansaring 19"_qs } },
        // A market names a German street in a name no dictionary holds; the word itself before a number is the
        // sentence's.
        { u"Unser Laden: Lindenmarkt 6, 3. Etage", { u"address:Lindenmarkt 6, 3. Etage"_qs } },
        { u"Der Wochenmarkt 3 Tage die Woche.", {} },
        // A comma before the postcode runs a label's lines together, each its own part; without it the postcode
        // closes its town's line and the address is one.
        { u"Return the kit to: 12 Tannery Close, Kendal, LA9 4QF, by Friday.",
            { u"address:12 Tannery Close"_qs, u"address:Kendal"_qs, u"address:LA9 4QF"_qs } },
        { u"Return the kit to: 12 Tannery Close, Kendal LA9 4QF, by Friday.",
            { u"address:12 Tannery Close, Kendal LA9 4QF"_qs } },
        { u"Flat 3, Orchard Court, 9 Mill Lane, Ripon, HG4 1AB",
            { u"address:Flat 3, Orchard Court, 9 Mill Lane"_qs, u"address:Ripon"_qs, u"address:HG4 1AB"_qs } },
        { u"Return the kit to: 4 Quay Road, Westport, F28 X2C4.",
            { u"address:4 Quay Road"_qs, u"address:Westport"_qs, u"address:F28 X2C4"_qs } },
        // A French or Spanish parcel's label names its addressee, then the street's line and the town's, each a part;
        // a sentence that only speaks of a delivery, or names the addressee in passing, writes the address as one.
        { u"Colis pour Atelier Brume au 9 rue des Carmes, 14000 Caen, sonnez deux fois.",
            { u"organization:Atelier Brume"_qs, u"address:9 rue des Carmes"_qs, u"address:14000 Caen"_qs } },
        { u"Envío para Café Lumbre: Calle Mayor 12, bajo, 28013 Madrid.",
            { u"organization:Café Lumbre"_qs, u"address:Calle Mayor 12, bajo"_qs, u"address:28013 Madrid"_qs } },
        { u"Dirección de envío: Taller Ocre, Avenida del Puerto 7, local 2, 46023 Valencia.",
            { u"organization:Taller Ocre"_qs, u"address:Avenida del Puerto 7, local 2"_qs,
                u"address:46023 Valencia"_qs } },
        { u"Livraison au 9 rue des Carmes, 14000 Caen, sonnez deux fois.",
            { u"address:9 rue des Carmes, 14000 Caen"_qs } },
        { u"Bonjour, le colis pour Maëlle est au 9 rue des Carmes, 14000 Caen.",
            { u"person:Maëlle"_qs, u"address:9 rue des Carmes, 14000 Caen"_qs } },
        { u"Envío a Calle Mayor 12, bajo, 28013 Madrid.", { u"address:Calle Mayor 12, bajo, 28013 Madrid"_qs } },
        // After the addressee's name, whom the post goes through is the addressee's line and the address starts at
        // the street; written alone it opens the address.
        { u"Ship to: Quayside Books c/o Old Bell Studios, 5 Kiln Lane, Lewes, BN7 2AA",
            { u"organization:Quayside Books"_qs, u"organization:Old Bell Studios"_qs, u"address:5 Kiln Lane"_qs,
                u"address:Lewes"_qs, u"address:BN7 2AA"_qs } },
        { u"To: Lantern Choir, c/o Mabel Pryor, 4 Weir Lane, Totnes TQ9 5AA",
            { u"person:Mabel Pryor"_qs, u"address:4 Weir Lane, Totnes TQ9 5AA"_qs } },
        { u"Post now goes c/o Harbour Arts, 2 Quay Street, Cork T12 X2C4.",
            { u"address:c/o Harbour Arts, 2 Quay Street, Cork T12 X2C4"_qs } },
        // A given name before a street's kind names the street; before a kind that is also a family name it stays
        // someone's name.
        { u"They are digging up Stanley Place again, the bins can wait.", { u"address:Stanley Place"_qs } },
        { u"ugh, the council is closing Douglas Terrace for a month", { u"address:Douglas Terrace"_qs } },
        { u"I asked Warren Lane about the bins.", { u"person:Warren Lane"_qs } },
        // A community centre or a market named by its place is the hall the address is that of; a firm's centre or
        // market, named by more than a place, stays the firm.
        { u"Quiz night venue: Fenwick Community Centre, 22 Holly Road, Durham DH1 3AB.",
            { u"address:Fenwick Community Centre, 22 Holly Road, Durham DH1 3AB"_qs } },
        { u"Pick up the crates from Tollgate Market, 8 Bridge Street, Hexham NE46 3AA.",
            { u"address:Tollgate Market, 8 Bridge Street, Hexham NE46 3AA"_qs } },
        { u"Appointments at Larchwood Medical Centre, 14 Church Street, Bakewell DE45 1FD.",
            { u"organization:Larchwood Medical Centre"_qs, u"address:14 Church Street, Bakewell DE45 1FD"_qs } },
        { u"Order from Whole Foods Market, 63 Kensington High Street, London W8 5SE.",
            { u"organization:Whole Foods Market"_qs, u"address:63 Kensington High Street, London W8 5SE"_qs } },
        // Belgium and Switzerland write the way's kind first and the number after its name, before a postcode of four
        // digits; the number after a street in the French order is the house's, and a count before a word is no
        // postcode.
        { u"Wir sind in der Rue de la Loi 16, 1000 Bruxelles.", { u"address:Rue de la Loi 16, 1000 Bruxelles"_qs } },
        { u"Envoyez le dossier à notre siège, avenue Louise 54 bte 3, 1050 Ixelles.",
            { u"address:avenue Louise 54 bte 3, 1050 Ixelles"_qs } },
        { u"Le cabinet est Place Saint-François 12, 1003 Lausanne, au 2e.",
            { u"address:Place Saint-François 12, 1003 Lausanne"_qs } },
        { u"Adresse : Chaussée de Waterloo 210, 1060 Saint-Gilles",
            { u"address:Chaussée de Waterloo 210, 1060 Saint-Gilles"_qs } },
        { u"Nous sommes au 16 rue de la Loi, 75008 Paris.", { u"address:16 rue de la Loi, 75008 Paris"_qs } },
        { u"La brocante de la rue Haute compte 12 stands et 1000 visiteurs.", { u"address:rue Haute"_qs } },
        // An Eircode closes an Irish address as a UK postcode closes a British one, after the county or the Dublin
        // district; the same letters and digits in a sentence of machines are none.
        { u"Our office: Unit 5, Fitzwilliam Court, Dublin 2 D02 XK75.",
            { u"address:Unit 5, Fitzwilliam Court, Dublin 2 D02 XK75"_qs } },
        { u"Our office: Unit 5, Fitzwilliam Court, Dublin 2, D02 XK75.",
            { u"address:Unit 5, Fitzwilliam Court"_qs, u"address:Dublin 2"_qs, u"address:D02 XK75"_qs } },
        { u"Quay Street, Westport, Co. Mayo F28 K2X4", { u"address:Quay Street, Westport, Co. Mayo F28 K2X4"_qs } },
        { u"Flat 2\nEnnis V95 X2T7", { u"address:Flat 2"_qs, u"address:Ennis V95 X2T7"_qs } },
        { u"The D02 XK75 router is down again.", {} },
        // A street named by its preposition may name its adjective too, a Spanish floor's side keeps its full stop
        // before the postcode, and a business zone opens the street after it with or without its number; a zone the
        // sentence only names opens nothing.
        { u"Wir wohnen jetzt Am Alten Markt 3, 14467 Potsdam.", { u"address:Am Alten Markt 3, 14467 Potsdam"_qs } },
        { u"Die Hecke Am Lindenhof 6 wird geschnitten.", { u"address:Am Lindenhof 6"_qs } },
        { u"Tienda: c/ Pez 12, bajo izda., 28004 Madrid.", { u"address:c/ Pez 12, bajo izda., 28004 Madrid"_qs } },
        { u"Siège : ZI Nord, rue des Artisans, 68000 Colmar.",
            { u"address:ZI Nord, rue des Artisans, 68000 Colmar"_qs } },
        { u"Le marché de la ZA Sud ferme le samedi.", {} },
        // An Irish street of one word before its district, town and Eircode, a street's lower or upper part, a saint's
        // hall, a Belgian block, a named court, an office or a flat in a Chilean block: all the address's.
        { u"We moved to 9 Ashfield, Salthill, Galway H91 E2K7 last week.",
            { u"address:9 Ashfield, Salthill, Galway H91 E2K7"_qs } },
        { u"Invoices go to 7 Quay Street Upper, Sligo F91 X2C4.",
            { u"address:7 Quay Street Upper, Sligo F91 X2C4"_qs } },
        { u"The fair is run from St Anne's Parish Hall, Mill Road, Ely CB7 4AB.",
            { u"address:St Anne's Parish Hall, Mill Road, Ely CB7 4AB"_qs } },
        { u"Studio, Résidence Les Acacias, bloc C, 2e étage, 5 rue Neuve, 6000 Charleroi.",
            { u"address:Résidence Les Acacias, bloc C, 2e étage, 5 rue Neuve, 6000 Charleroi"_qs } },
        { u"Cour des Drapiers, 4 rue Haute", { u"address:Cour des Drapiers, 4 rue Haute"_qs } },
        { u"Estamos en Avenida Pedro Montt 2020, of. 31, Valparaíso.",
            { u"address:Avenida Pedro Montt 2020, of. 31, Valparaíso"_qs } },
        { u"El ensayo es en Calle Condell 1150, segundo piso, Valparaíso.",
            { u"address:Calle Condell 1150, segundo piso, Valparaíso"_qs } },
        // A street between the words that put the works on it is one, and so is a Catalan square; days between them
        // are none.
        { u"Parking is suspended between Alder Road and Mill Lane.",
            { u"address:Alder Road"_qs, u"address:Mill Lane"_qs } },
        { u"The van parks between Monday and Friday.", {} },
        // The works a council does on a street name it without a preposition, a street names the part of the town a
        // branch or a stop is in, and the first of two streets is one as the second is; a sweet's name before a word
        // that names no part of the town, or a door, is none.
        { u"They are gritting Moor Lane tonight.", { u"address:Moor Lane"_qs } },
        { u"The Kelso Street branch shuts at five.", { u"address:Kelso Street"_qs } },
        { u"Harbour Road and Quay Street close at six.", { u"address:Harbour Road"_qs, u"address:Quay Street"_qs } },
        { u"I bought a tin of Quality Street and a box of Roses.", {} },
        { u"Please close the Main Street door.", {} },
        // A rise, a row or a causeway is a street after any word that puts something on it, a hill or fields only where
        // the sentence is on them or goes along them; in or at them they are the district or the grounds.
        { u"The hedge on Primrose Rise needs cutting back.", { u"address:Primrose Rise"_qs } },
        { u"Deliveries come in from Tanners Row.", { u"address:Tanners Row"_qs } },
        { u"The van parks on Marsh Causeway overnight.", { u"address:Marsh Causeway"_qs } },
        { u"The chairs stand in a row by the door.", {} },
        { u"Parking on Willow Fields is for residents.", { u"address:Willow Fields"_qs } },
        { u"We parked up Castle Hill and walked down.", { u"address:Castle Hill"_qs } },
        { u"Training moved because the pitch at Beech Fields is flooded.", { u"place:Beech Fields"_qs } },
        { u"They rent a flat in Notting Hill.", { u"place:Notting Hill"_qs } },
        // A German street named alone after the preposition that puts a thing on it is that thing's address, and so
        // are the streets a closure runs between; where the clause says someone lives or something is there, or opens
        // with the street, it is where the sentence is.
        { u"Der Bäcker am Lindenweg hat montags zu.", { u"address:Lindenweg"_qs } },
        { u"Die Stadt sperrt die Bahnhofstraße zwischen Kirchplatz und Mühlweg.",
            { u"address:Bahnhofstraße"_qs, u"address:Kirchplatz"_qs, u"address:Mühlweg"_qs } },
        { u"Er wohnt seit Mai in der Ahornstraße.", { u"place:Ahornstraße"_qs } },
        { u"Das Büro ist jetzt am Schillerplatz.", { u"place:Schillerplatz"_qs } },
        { u"In der Lindenallee gibt es keine Bänke.", { u"place:Lindenallee"_qs } },
        { u"Piden más bancos en la Plaça del Mercat.", { u"address:Plaça del Mercat"_qs } },
        // A school, a park or a market names many a street, and only a path or a square of them is a kind of way.
        { u"Die Kita in der Schulstraße hat morgen zu.", { u"address:Schulstraße"_qs } },
        { u"Parken bitte nur in der Marktgasse.", { u"address:Marktgasse"_qs } },
        { u"Wir gehen auf dem Schulweg am Marktplatz vorbei.", {} },
        // The house's number stays with a street of no common kind, a house may be named with its farm, and a number
        // run on from another is no house's.
        { u"Post for the shop goes to 12 Orchard View, Mill Road, Hexham NE46 3PX.",
            { u"address:12 Orchard View, Mill Road, Hexham NE46 3PX"_qs } },
        { u"Please deliver to The Granary, Lower Farm, Ashby Lane, Bitteswell LE17 4SQ.",
            { u"address:The Granary, Lower Farm, Ashby Lane, Bitteswell LE17 4SQ"_qs } },
        { u"Ship it to Flat 2, 9 Ash Park, Dublin 6, D06 F2K7.",
            { u"address:Flat 2, 9 Ash Park"_qs, u"address:Dublin 6"_qs, u"address:D06 F2K7"_qs } },
        { u"Version 2.12 Riverside Park, Leeds LS1 4AP", { u"address:Riverside Park, Leeds LS1 4AP"_qs } },
        // A drive is a street where no campaign or product goes by the name, and a street is one after "instead of"
        // too; a venue's street closes its clause after the venue's name, and a notice opens with the street it shuts.
        { u"The skip is parked on Willow Drive until Friday.", { u"address:Willow Drive"_qs } },
        { u"I saved the minutes on Google Drive.", {} },
        { u"The parcel went to the sorting office instead of Ash Grove.", { u"address:Ash Grove"_qs } },
        { u"It was a trip down Memory Lane.", {} },
        { u"Review ★★★★☆ — The Copper Kettle, Bridge Street. Lovely scones.",
            { u"organization:The Copper Kettle"_qs, u"address:Bridge Street"_qs } },
        { u"Thanks, Anna, Mill Lane is fine for me.", { u"person:Anna"_qs } },
        { u"Castle Road is closed to traffic until Monday. Mill Lane will reopen on Monday.",
            { u"address:Castle Road"_qs, u"address:Mill Lane"_qs } },
        { u"Baker Street was closed for the parade.", {} },
        // The quay, the wharf or the bullring is a street after such a word, not the pub named after it; one goes down
        // or up a street, a council shuts one, and nobody is called Drive.
        { u"The market moves to The Quay for the summer. Deliveries come in via The Bullring.",
            { u"address:The Quay"_qs, u"address:The Bullring"_qs } },
        { u"We had lunch at The Quay Tavern.", { u"organization:The Quay Tavern"_qs } },
        { u"The parade goes down John Street and up Main Street. The festival closes High Street from 9am.",
            { u"address:John Street"_qs, u"address:Main Street"_qs, u"address:High Street"_qs } },
        { u"Take the bus to Paul Drive and walk up.", { u"address:Paul Drive"_qs } },
        // A street is one where the sentence leaves it, reaches it or goes by it; a service named with a street's word
        // after "use" is none.
        { u"Use Kiln Lane to reach Tanner Street while the bridge is shut.",
            { u"address:Kiln Lane"_qs, u"address:Tanner Street"_qs } },
        { u"The bakery is leaving Cobb Road after twenty years.", { u"address:Cobb Road"_qs } },
        { u"We use Street View to check the parking.", {} },
        // A street of one word named by its gate is one where the sentence puts something on it; a town so named, and
        // a verb that ends like a gate, are none.
        { u"The fish van now parks on Fishergate every Friday.", { u"address:Fishergate"_qs } },
        { u"The bins go out along Skeldergate on Tuesdays and on Moorgate Street on Fridays.",
            { u"address:Skeldergate"_qs, u"address:Moorgate Street"_qs } },
        { u"My aunt is moving to Margate in the spring.", { u"place:Margate"_qs } },
        { u"Tap on Navigate to open the map.", {} },
        // A street may be named by its side alone, and a unit in a building of any name is the address where no street
        // is named; a course's unit, or a lower-case word ending like a side, is none.
        { u"Apartment 2, The Maltings, Temeside, Ludlow SY8 1PD",
            { u"address:Apartment 2, The Maltings, Temeside, Ludlow SY8 1PD"_qs } },
        { u"The shop is at Unit 4, The Buttercross, Ludlow SY8 1AW.",
            { u"address:Unit 4, The Buttercross, Ludlow SY8 1AW"_qs } },
        { u"We finished Unit 4 of the course, then drove to Ludlow SY8 1AW.", { u"address:Ludlow SY8 1AW"_qs } },
        { u"The kids played outside, Ludlow SY8 1AW.", { u"address:Ludlow SY8 1AW"_qs } },
        // A street's or a town's name may open with any capital letter.
        { u"Livraison au 5 chemin des Œillets, 71250 Cluny, portail vert.",
            { u"address:5 chemin des Œillets, 71250 Cluny"_qs } },
        { u"We are at 12 Øresund Road, Hull HU1 2AA.", { u"address:12 Øresund Road, Hull HU1 2AA"_qs } },
        // An Irish house in the country is named by its townland and county before the Eircode, with or without a
        // house's word, and a street may be named by its market alone; a venue before a town of no county is the
        // venue's.
        { u"Deliver to Ballyhale House, Knocktopher, Co. Kilkenny R95 X2F3.",
            { u"address:Ballyhale House, Knocktopher, Co. Kilkenny R95 X2F3"_qs } },
        { u"Send it to The Willows, Rathcoole, Co. Dublin D24 X2F3.",
            { u"address:The Willows, Rathcoole, Co. Dublin D24 X2F3"_qs } },
        { u"Our address: 4 The Haymarket, Galway H91 X2F3.", { u"address:4 The Haymarket, Galway H91 X2F3"_qs } },
        { u"We met at The Crown, London SW1A 1AA.", { u"organization:The Crown"_qs, u"address:London SW1A 1AA"_qs } },
        // A street of neither kind nor number opens the address after the sentence's own words; a firm's name there
        // is the firm's.
        { u"Lessons move to the old mill studios, The Green, Kinvara H91 T2X6, from May.",
            { u"address:The Green, Kinvara H91 T2X6"_qs } },
        { u"Leave the forms at the lifeboat station, Abbey Bridge, Youghal P36 K2W8 before noon.",
            { u"address:Abbey Bridge, Youghal P36 K2W8"_qs } },
        { u"Please write to the treasurer, Esk Rowing Club, Whitby YO21 1DN.",
            { u"organization:Esk Rowing Club"_qs, u"address:Whitby YO21 1DN"_qs } },
        // A verb before a conjunction is another clause's, and a street's name of three letters is one as a longer is.
        { u"Die Bäckerei ist zu und der Kiosk in der Ulmenstraße hat offen.", { u"address:Ulmenstraße"_qs } },
        { u"Er ist Lehrer und wohnt in der Ulmenstraße.", { u"place:Ulmenstraße"_qs } },
        { u"Wir liefern nicht in die Talstraße.", { u"address:Talstraße"_qs } },
        { u"Wir nehmen den Umweg über die Dörfer.", {} },
        // A house named with the flat in it opens its street's address; a house's name alone before a street is the
        // restaurant's or the shop's it is.
        { u"Alquiler: Casa Verde, depto. 2, Calle Cumming 45, 8340000 Santiago.",
            { u"address:Casa Verde, depto. 2, Calle Cumming 45"_qs } },
        { u"Cenamos en Casa Lucio, Calle Cava Baja 35, 28005 Madrid.",
            { u"organization:Casa Lucio"_qs, u"address:Calle Cava Baja 35, 28005 Madrid"_qs } },
    });
}
