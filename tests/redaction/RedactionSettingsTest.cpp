/*
 * Runs the redaction switch, the per-brain policy and the sensitivity level against temporary
 * stores. The first fixture gives RedactionSettings a temporary local store, a synced file and a
 * shared list of brains, so a test can change any of them directly and then look at the next
 * answer. DataSensitivityTest adds a level store on top of the same settings: applying a level
 * moves the switch, writes the synced level, emits a signal and may pass model choices to a
 * callback. The table tests reuse one fixture for all their rows, so each round first sets the
 * state it depends on.
 */
#include "redaction/RedactionSettings.h"
#include "foundation/SyncedKeyValueStore.h"
#include "foundation/UserDefaults.h"
#include "redaction/DataSensitivity.h"

#include "QtPrinters.h"
#include "testing/DebugLogRecorder.h"

#include <gtest/gtest.h>

#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>

using namespace corvane;

namespace redaction_redaction_settings_test {

// The order of the members matters: settings is built from defaults, synced and brains, and synced
// takes its path from dir. Moving settings up would hand it members that are not constructed yet.
// GoogleTest builds a new fixture for each test, so no stored value carries over.
class RedactionSettingsTest : public ::testing::Test
{
protected:
    std::unique_ptr<UserDefaults> defaults = UserDefaults::createTemporary();
    QTemporaryDir dir;
    SyncedKeyValueStore synced { dir.path() + u"/synced.json"_qs };
    // The settings get this same pointer, so a setBrains call in a test body reaches them after
    // construction.
    std::shared_ptr<BrainDirectorySnapshot> brains = std::make_shared<BrainDirectorySnapshot>();
    RedactionSettings settings { *defaults, synced, brains };

    // The mode is cast down to its raw number, which lets a test store one the enum does not name,
    // such as 7. The default id is evaluated at each call, so two brains made without an id still
    // differ.
    static BrainRedactionEntry brain(const char* name, BrainSmartRedactionMode mode, QUuid id = QUuid::createUuid())
    {
        return { id, QString::fromUtf8(name), qint16(mode) };
    }
};

// On an empty store the first isEnabled both answers true and writes that default; the read of the
// raw key right after it shows the write.
TEST_F(RedactionSettingsTest, SwitchIsOnUntilTheUserChooses)
{
    EXPECT_TRUE(settings.isEnabled());
    EXPECT_EQ(defaults->read<bool>(RedactionSettings::enabledKey).value, true);
    // Removing the stored value before a choice: the next read writes the default again.
    defaults->remove(RedactionSettings::enabledKey);
    EXPECT_TRUE(settings.isEnabled());
    EXPECT_TRUE(defaults->contains(RedactionSettings::enabledKey));

    settings.setEnabled(false);
    EXPECT_FALSE(settings.isEnabled());
    // A choice goes to the synced store along with a flag that marks it as deliberate.
    EXPECT_EQ(synced.read<bool>(RedactionSettings::enabledKey).value, false);
    EXPECT_TRUE(synced.contains(RedactionSettings::explicitChoiceKey));

    // A choice exists but the value went missing: the default is restored.
    defaults->remove(RedactionSettings::enabledKey);
    EXPECT_TRUE(settings.isEnabled());
    // A value of the wrong type reads as on.
    defaults->setValue(RedactionSettings::enabledKey, u"no"_qs);
    EXPECT_TRUE(settings.isEnabled());
}

// The counterpart to isEnabled: readEnabled gives the same default but must leave the store as it
// was, with neither the switch nor the migration key written.
TEST_F(RedactionSettingsTest, ReadingForDisplayRecordsNothing)
{
    EXPECT_TRUE(settings.readEnabled());
    EXPECT_FALSE(defaults->contains(RedactionSettings::enabledKey));
    EXPECT_FALSE(defaults->contains(RedactionSettings::migrationKey));

    settings.setEnabled(false);
    EXPECT_FALSE(settings.readEnabled());
    defaults->remove(RedactionSettings::enabledKey);
    EXPECT_TRUE(settings.readEnabled());
    EXPECT_FALSE(defaults->contains(RedactionSettings::enabledKey));
}

TEST_F(RedactionSettingsTest, PersistMapsDefaultsOffAndIsMirrored)
{
    EXPECT_FALSE(settings.shouldPersistMaps());
    settings.setShouldPersistMaps(true);
    EXPECT_TRUE(settings.shouldPersistMaps());
    EXPECT_EQ(synced.read<bool>(RedactionSettings::persistMapsKey).value, true);
}

TEST_F(RedactionSettingsTest, ChangesFromAnotherMachineAreCopiedLocally)
{
    // Written straight to the synced store, past the settings object, the way a change arriving
    // from elsewhere would appear. Nothing is copied until adoptSyncedValues runs.
    synced.setValue(RedactionSettings::enabledKey, false);
    synced.setValue(RedactionSettings::explicitChoiceKey, true);
    settings.adoptSyncedValues();
    EXPECT_FALSE(settings.isEnabled());
    EXPECT_FALSE(defaults->contains(RedactionSettings::persistMapsKey)) << "absent keys are left alone";
}

TEST_F(RedactionSettingsTest, PolicyByBrainIdNameAndMode)
{
    const QUuid alwaysId = QUuid::createUuid();
    brains->setBrains({
        brain("My Brain!", BrainSmartRedactionMode::disableForBrain),
        brain("Legal", BrainSmartRedactionMode::alwaysEnable, alwaysId),
        brain("Notes", BrainSmartRedactionMode::useGlobal),
        brain("Odd", BrainSmartRedactionMode(7)),
    });
    struct Case
    {
        const char* name;
        std::optional<QString> brainId;
        bool globalOn;
        EffectiveRedactionPolicy expected;
    };
    // The reason is part of the comparison, so a brain that merely follows an enabled switch is
    // told apart from one that forces redaction on.
    const EffectiveRedactionPolicy on { true, u"global-on"_qs };
    const EffectiveRedactionPolicy off { false, u"global-off"_qs };
    const EffectiveRedactionPolicy forcedOn { true, u"brain-forced-on"_qs };
    const EffectiveRedactionPolicy forcedOff { false, u"brain-forced-off"_qs };
    // Forced rows set the global switch to the opposite of the expected answer, so the result
    // cannot have come from the switch. "My Brain!" and "MyBrain" both loosen to "mybrain" and
    // therefore match, while "!!!" falls back to the global setting.
    const Case cases[] = {
        { "no brain", std::nullopt, true, on },
        { "pseudo name any case", u"Default"_qs, false, off },
        { "pseudo name with blanks", u" web search "_qs, true, on },
        { "loose name match", u"MyBrain"_qs, true, forcedOff },
        { "loose name lower case", u"mybrain"_qs, true, forcedOff },
        { "forced on while global off", u"Legal"_qs, false, forcedOn },
        { "forced on by id", alwaysId.toString(QUuid::WithoutBraces), false, forcedOn },
        { "use global", u"Notes"_qs, false, off },
        { "unknown raw mode follows global", u"Odd"_qs, true, on },
        { "unknown brain", u"Nobody"_qs, true, on },
        { "punctuation only never matches by loose name", u"!!!"_qs, true, on },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set in each round because the value stays in the store from the row before.
        settings.setEnabled(c.globalOn);
        EXPECT_EQ(settings.effectivePolicy(c.brainId), c.expected);
    }
}

TEST_F(RedactionSettingsTest, IdWinsOverLookAlikeNamesAndAmbiguousNamesRedact)
{
    // Both names loosen to "clientx" but carry opposite modes. Only the id can tell the two brains
    // apart.
    const QUuid realId = QUuid::createUuid();
    brains->setBrains({
        // A look-alike listed first must not decide for the real brain.
        brain("Client-X", BrainSmartRedactionMode::disableForBrain),
        brain("Client X", BrainSmartRedactionMode::alwaysEnable, realId),
    });
    // With the switch off, an enabled result has to come from the brains themselves.
    settings.setEnabled(false);
    // This id is written with braces, while the policy table asks without them; both spellings
    // find the brain.
    EXPECT_EQ(settings.effectivePolicy(realId.toString()), (EffectiveRedactionPolicy { true, u"brain-forced-on"_qs }));
    // Two matches that disagree resolve to redacting, even though one of them turns it off and the
    // global switch is off too.
    EXPECT_EQ(settings.effectivePolicy(u"clientx"_qs), (EffectiveRedactionPolicy { true, u"brain-ambiguous"_qs }));
    // Names that match several brains that agree are not ambiguous.
    brains->setBrains({ brain("A-B", BrainSmartRedactionMode::disableForBrain),
        brain("A B", BrainSmartRedactionMode::disableForBrain) });
    EXPECT_EQ(settings.effectivePolicy(u"ab"_qs), (EffectiveRedactionPolicy { false, u"brain-forced-off"_qs }));
}

// A brain's name is the user's text: the policy's log lines say how a brain was found, never its name.
TEST_F(RedactionSettingsTest, ThePolicyLogNamesNoBrain)
{
    const QUuid legalId = QUuid::createUuid();
    brains->setBrains({ brain("Legal Matters", BrainSmartRedactionMode::alwaysEnable, legalId),
        brain("Client-X", BrainSmartRedactionMode::disableForBrain),
        brain("Client X", BrainSmartRedactionMode::alwaysEnable) });
    setTraceAllowed(u"on"_qs);
    // The trace setting does not belong to the fixture, so the guard resets it on leaving the
    // test, also after a failed assertion.
    const auto traceOff = qScopeGuard([] { setTraceAllowed(QString()); });
    test::DebugLogRecorder log;
    // One lookup for each way to an answer: by id, by full name, by a loose name that two
    // disagreeing brains share, and one that finds nothing.
    for (const QString& asked :
        { legalId.toString(QUuid::WithoutBraces), u"Legal Matters"_qs, u"clientx"_qs, u"Nobody Here"_qs }) {
        settings.effectivePolicy(asked);
    }
    const std::string text = log.text();
    // Checked first, since an empty log would pass all the searches for names below.
    EXPECT_NE(text.find("effectivePolicy"), std::string::npos) << "the lookups are logged";
    // "clientx" and "Nobody" come from the question and not from a stored brain, so the asked text
    // must stay out as well. The brace catches an id printed in its braced form; the check after
    // the loop covers the bare form.
    for (const char* name : { "Legal", "Client", "clientx", "Nobody", "{" }) {
        EXPECT_EQ(text.find(name), std::string::npos) << name << " in:\n" << text;
    }
    EXPECT_EQ(text.find(legalId.toString(QUuid::WithoutBraces).toStdString()), std::string::npos);
}

TEST(BrainSmartRedactionMode, RawValuesAndNames)
{
    EXPECT_EQ(brainSmartRedactionModeFromRaw(1), BrainSmartRedactionMode::alwaysEnable);
    // Numbers outside the enum give an empty optional, which is how an unknown mode can fall back
    // to the global setting.
    EXPECT_FALSE(brainSmartRedactionModeFromRaw(3));
    EXPECT_FALSE(brainSmartRedactionModeFromRaw(-1));
    EXPECT_EQ(displayName(BrainSmartRedactionMode::disableForBrain), u"Off For This Brain"_qs);
    // Loosening lower-cases the name and drops the blank and the exclamation mark, but keeps the
    // underscore, the dot and the digits.
    EXPECT_EQ(looseBrainName(u"My Brain!_v2.0"_qs), u"mybrain_v2.0"_qs);
}

// The declaration order counts here too: saved comes before the store whose callback appends to
// it, and the spy comes last because it connects to the store.
class DataSensitivityTest : public RedactionSettingsTest
{
protected:
    QList<std::pair<ModelPreference, QString>> saved;
    DataSensitivityStore store { *defaults, synced, settings, [this](const ModelPreference& p, const QString& feature) {
                                    saved.append({ p, feature });
                                } };
    QSignalSpy changes { &store, &DataSensitivityStore::dataSensitivityLevelDidChange };
};

TEST_F(DataSensitivityTest, FreshInstallIsProfessionalWithoutChoice)
{
    EXPECT_EQ(store.current(), DataSensitivityLevel::professional);
    EXPECT_FALSE(store.hasExplicitChoice());
    // With no level in either store there is nothing to adopt or push, so the default is neither
    // announced nor written out.
    store.syncFromExternal();
    EXPECT_EQ(changes.count(), 0);
    EXPECT_FALSE(synced.contains(DataSensitivityStore::levelKey));
    defaults->setValue(DataSensitivityStore::levelKey, u"HighlyConfidential"_qs);
    EXPECT_EQ(store.current(), DataSensitivityLevel::professional) << "raw values are case-sensitive";
}

TEST_F(DataSensitivityTest, EnteringHighlyConfidentialPromotesTheModelOnce)
{
    store.apply(DataSensitivityLevel::highlyConfidential, u"preferences"_qs);
    EXPECT_TRUE(settings.isEnabled());
    // Entering the level saves one model choice for each of two features. ASSERT stops the test
    // here if there are fewer, before the indexing below.
    ASSERT_EQ(saved.size(), 2);
    EXPECT_EQ(saved[0].first, (ModelPreference { u"Corvane"_qs, u"deepseek/deepseek-v3.2"_qs }));
    EXPECT_EQ(saved[0].second, u"accuracyZazedEdod"_qs);
    EXPECT_EQ(saved[1].second, u"accuracySuperCommand"_qs);
    EXPECT_EQ(synced.stringValue(DataSensitivityStore::levelKey), u"highlyConfidential"_qs);

    store.apply(DataSensitivityLevel::highlyConfidential, u"preferences"_qs);
    EXPECT_EQ(saved.size(), 2) << "applying the same level again does not save the model again";
    // Each apply is announced, even when the level stays the same; only the model saving depends
    // on entering it.
    ASSERT_EQ(changes.count(), 2);
    EXPECT_EQ(changes.at(1).at(0).toString(), u"highlyConfidential"_qs);

    store.apply(DataSensitivityLevel::general, u"redaction-toggle"_qs);
    EXPECT_FALSE(settings.isEnabled());
    EXPECT_EQ(saved.size(), 2) << "leaving does not restore models";
}

TEST_F(DataSensitivityTest, SyncFromExternalTable)
{
    struct Case
    {
        const char* name;
        std::optional<QString> remoteLevel;
        bool remoteExplicit;
        std::optional<DataSensitivityLevel> local; // applied locally first (sets the local flag)
        int expectedNotifications;
        DataSensitivityLevel expectedLevel;
        std::optional<QString> expectedRemote;
    };
    // In the first row professional is applied locally, then the remote side becomes general with
    // its flag set, so the sync adopts general and notifies once. In the second the remote flag is
    // false, so the local level overwrites the remote one silently. The fourth notifies although
    // the level equals the default, because the local flag was still unset.
    const Case cases[] = {
        { "remote general wins", u"general"_qs, true, DataSensitivityLevel::professional, 1,
            DataSensitivityLevel::general, u"general"_qs },
        { "remote flag false: local pushed", u"general"_qs, false, DataSensitivityLevel::professional, 0,
            DataSensitivityLevel::professional, u"professional"_qs },
        { "same level, both flags: nothing", u"professional"_qs, true, DataSensitivityLevel::professional, 0,
            DataSensitivityLevel::professional, u"professional"_qs },
        { "same level, local flag unset: applied", u"professional"_qs, true, std::nullopt, 1,
            DataSensitivityLevel::professional, u"professional"_qs },
        { "remote value unknown, local flag unset: nothing", u"Secret"_qs, true, std::nullopt, 0,
            DataSensitivityLevel::professional, u"Secret"_qs },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The stores outlive a round, so both keys are cleared on both sides to start each row
        // without a choice.
        for (const QString& key : { DataSensitivityStore::levelKey, DataSensitivityStore::explicitKey }) {
            defaults->remove(key);
            synced.remove(key);
        }
        if (c.local) {
            store.apply(*c.local, u"preferences"_qs);
        }
        // The remote values go in after the local apply, because apply writes the synced level
        // itself and would overwrite them. Each row has a remote level, so the dereference holds.
        synced.setValue(DataSensitivityStore::levelKey, *c.remoteLevel);
        synced.setValue(DataSensitivityStore::explicitKey, c.remoteExplicit);
        // Drops the signal from the local apply, leaving only those of the sync to be counted.
        changes.clear();
        store.syncFromExternal();
        EXPECT_EQ(changes.count(), c.expectedNotifications);
        if (c.expectedNotifications) {
            EXPECT_EQ(changes.at(0).at(1).toString(), u"icloud"_qs);
        }
        EXPECT_EQ(store.current(), c.expectedLevel);
        EXPECT_EQ(synced.stringValue(DataSensitivityStore::levelKey), c.expectedRemote.value_or(QString()));
    }
}

TEST(DataSensitivityLevel, Tables)
{
    EXPECT_EQ(allDataSensitivityLevels()[0], DataSensitivityLevel::general);
    EXPECT_EQ(displayTitle(DataSensitivityLevel::highlyConfidential), u"Highly Confidential"_qs);
    EXPECT_EQ(shortDescription(DataSensitivityLevel::professional), u"Client docs, internal notes, business data"_qs);
    EXPECT_EQ(dataSensitivityLevelFromRaw(u"general"_qs), DataSensitivityLevel::general);
    // Raw values match by exact case, so the capitalised form is rejected and not mapped to the
    // nearest level.
    EXPECT_FALSE(dataSensitivityLevelFromRaw(u"General"_qs));
}

} // namespace redaction_redaction_settings_test
