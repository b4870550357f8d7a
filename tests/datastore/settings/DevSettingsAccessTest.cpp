/*
 * Exercises the DevSettings access functions against the single live settings record, checking
 * what each returns, what it stores and the exact sequence of lock, event and error calls it
 * makes. Most tests are tables: a row sets up the live record, makes one call through a function
 * object and names the expected result, hook trace and stored value. RecordingSettingsHooks turns
 * the hook calls into strings, and its lockAnswer field makes the lock refuse with a chosen code.
 * The record, the edition and the device model are shared by the whole process, so they are put
 * back to a known state before each row or test that depends on them. The expected traces fix
 * order as well as content: whether a value is checked before or after taking the lock, and
 * whether an event is logged while it is held.
 */
#include "datastore/settings/DevSettingsAccess.h"

#include "datastore/system/SystemData.h"
#include "inspection/DeviceModel.h"
#include "support/RecordingSettingsHooks.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using Trace = std::vector<std::string>;

// The context values every call passes, to see them arrive unchanged.
constexpr int32_t kA = 7;
// Different from kA on purpose: a function that swapped its two context arguments would pass if
// both had the same value.
constexpr int32_t kB = 9;

// Generation 2 with Ethernet and an embedded display; the product line
// decides the trigger modes (bit 1: the barcode-reading line).
void setModel(uint32_t productLine, Edition edition = Edition::Marq) {
    // The edition and the model are process-wide, so a call here changes what every later access
    // function sees until the next call.
    SetEdition(edition);
    // Only the third argument varies between tests. The others stay fixed, so a difference between
    // two rows can come only from the product line or the edition.
    GetDeviceModelInfo().SetFields(2, 0, productLine, 1, 1, 1, 0, 2);
}
void setBarcodeLine() {
    setModel(2);
}
void setOtherLine() {
    setModel(1);
}

// Returns a reference to the record itself, so a test writing through it bypasses the access
// functions: nothing is checked, locked or logged. That is how the tests plant values a setter
// would refuse, and how they see what is really stored rather than what a getter reports.
DeviceSettings& live() {
    return GetDeviceSettings();
}

// One call of a setter: what it answers, the hooks it calls in order, and
// what is stored afterwards.
struct SetterCase {
    // Streamed into every assertion of the row, because all rows share the same assertion lines
    // and a failure would otherwise not say which row it belongs to.
    const char* name;
    // Runs once the defaults are in place. Rows use it to start from a value other than the
    // expected one, so that storing the default again is visible, or to switch the product line.
    std::function<void()> prepare;
    std::function<int32_t()> call;
    // What the setter answers: 0 when it accepts, and 2 or 3 for a refused value depending on the
    // setter. The difference is part of the expected behaviour, so do not merge the two codes.
    int32_t result;
    // Compared as a whole, so an extra, absent or reordered hook call fails the row. An event
    // followed by "locked" was logged while the lock was held; error reports carry no such suffix
    // even between "lock" and "unlock".
    Trace trace;
    // Reads the field straight from the record and not through the matching getter, which may hand
    // back a default in place of what is stored.
    std::function<int64_t()> stored;
    // Sixty-four bits wide so that byte fields and signed 32-bit fields can share one type without
    // a change of value.
    int64_t storedAfter;
};

// Stands in for an absent preparation. An empty std::function throws std::bad_function_call when
// called, so every row needs something callable.
void none() {}

// GoogleTest builds a new fixture object for each TEST_F, so a lockAnswer or probe set on hooks by
// one test does not have to be undone at its end. The live record, edition and model are not part
// of the object and need the explicit resets below.
class DevSettingsAccess : public ::testing::Test {
protected:
    // Gives each test the default record on a barcode-line model, whatever an earlier test left in
    // the shared state.
    void SetUp() override {
        setBarcodeLine();
        live().SetDefaults();
    }
    // Puts the edition back because tests outside this fixture run in the same process and do not
    // pass through SetUp. The product line is not restored here; code that depends on it has to
    // set it first.
    void TearDown() override { SetEdition(Edition::Marq); }

    // Checks that the hooks received the caller's two context values and an inspection of -1,
    // meaning the settings functions never name an inspection of their own. A row that logs
    // nothing has nothing to compare and passes, so the trace comparison has to prove that a hook
    // was called at all.
    void expectContexts(const char* name) {
        for (const RecordingSettingsHooks::Context& c : hooks.contexts) {
            EXPECT_EQ(c.ctxA, kA) << name;
            EXPECT_EQ(c.ctxB, kB) << name;
            EXPECT_EQ(c.inspection, -1) << name;
        }
    }

    // Each case from the default settings of a barcode-line model.
    template <size_t N> void expectSetterCases(const SetterCase (&cases)[N]) {
        // The order inside the loop matters. The model and the defaults come first and prepare
        // last, so a row can change the product line while the defaults stay stored. "trigger 48
        // off the barcode line" relies on this: 48 is the stored default, the other line refuses
        // it as a new value, and the record still holds 48 afterwards.
        for (const SetterCase& c : cases) {
            setBarcodeLine();
            live().SetDefaults();
            c.prepare();
            // Drops whatever was recorded up to this point, so the trace compared below starts
            // with the call under test.
            hooks.take();
            EXPECT_EQ(c.call(), c.result) << c.name;
            // Read only after the call has returned, in a statement of its own. Refused rows need
            // it too: most keep the old value, but some setters replace it with a default.
            EXPECT_EQ(c.stored(), c.storedAfter) << c.name;
            expectContexts(c.name);
            EXPECT_EQ(hooks.take(), c.trace) << c.name;
        }
    }

    RecordingSettingsHooks hooks;
};

// The rows fall into three groups. Polarity, pull-up and display response check the value with the
// lock held, so a refusal reads "lock", "error", "unlock". Trigger mode, period and the strobes
// check first and lock only for an accepted value; their refusals answer 3. NPN/PNP, log mode,
// fail hold, display time-out, language, export time-out and same-code time-out take no lock at
// all. Moving a check across the lock changes the trace and, when the lock is refused, the result
// as well.
TEST_F(DevSettingsAccess, ScalarSettersFollowTheirRows) {
    // Named readers because several rows share each field. They capture nothing and read the live
    // record when called, so they see the value after the setter has run, not the one present when
    // the table is built.
    auto polarity = [] { return live().InputPolarity; };
    auto pullup = [] { return live().ActivePullup; };
    auto npn = [] { return live().OutputNPNPNP; };
    auto logMode = [] { return live().InspLogMode; };
    auto hold = [] { return live().FailHoldTime; };
    auto display = [] { return live().DisplayTimeout; };
    auto language = [] { return live().LanguageIndex; };
    auto startup = [] { return live().StartupInspection; };
    auto response = [] { return live().OptimizeDisplayResponse; };
    auto exportTimeout = [] { return live().ExportTimeout; };
    auto trigger = [] { return live().TriggerMode; };
    auto period = [] { return live().InternalTriggerPeriod; };
    auto internalStrobe = [] { return live().InternalStrobeMode; };
    auto externalStrobe = [] { return live().ExternalStrobeMode; };
    auto sameCode = [] { return live().SameCodeTimeout; };
    // Two refusals still write: polarity 5 answers 2 but stores 0 over the prepared 1, and display
    // response 0 answers 2 but stores 1 over the prepared 2. The other refused rows leave the
    // field alone, for example fail hold 3601 leaves 0 and period 10001 leaves 200. Pull-up counts
    // the opposite way to what its name suggests: 0 switches it on and logs 1033, 1 switches it
    // off and logs 1032. The same-code time-out is stored in milliseconds but logged in seconds,
    // so 2500 appears as 2.5.
    const SetterCase cases[] = {
        {"polarity 1",
         none,
         [] { return DevSettingsSetInputPolarity(1, kA, kB); },
         0,
         {"lock", "event 1036 locked", "unlock"},
         polarity,
         1},
        {"polarity 0",
         [] { live().InputPolarity = 1; },
         [] { return DevSettingsSetInputPolarity(0, kA, kB); },
         0,
         {"lock", "event 1035 locked", "unlock"},
         polarity,
         0},
        {"polarity 5 stores 0",
         [] { live().InputPolarity = 1; },
         [] { return DevSettingsSetInputPolarity(5, kA, kB); },
         2,
         {"lock", "error 43", "unlock"},
         polarity,
         0},
        {"pull-up 0 is on",
         none,
         [] { return DevSettingsSetActivePullup(0, kA, kB); },
         0,
         {"lock", "event 1033 locked", "unlock"},
         pullup,
         0},
        {"pull-up 1 is off",
         [] { live().ActivePullup = 0; },
         [] { return DevSettingsSetActivePullup(1, kA, kB); },
         0,
         {"lock", "event 1032 locked", "unlock"},
         pullup,
         1},
        {"pull-up 2",
         none,
         [] { return DevSettingsSetActivePullup(2, kA, kB); },
         2,
         {"lock", "error 45", "unlock"},
         pullup,
         1},
        {"NPN",
         none,
         [] { return DevSettingsSetOutputNpnPnp(1, kA, kB); },
         0,
         {"event 1637"},
         npn,
         1},
        {"PNP",
         [] { live().OutputNPNPNP = 1; },
         [] { return DevSettingsSetOutputNpnPnp(0, kA, kB); },
         0,
         {"event 1638"},
         npn,
         0},
        {"NPN/PNP 2",
         none,
         [] { return DevSettingsSetOutputNpnPnp(2, kA, kB); },
         2,
         {"error 47"},
         npn,
         0},
        {"log mode 0",
         none,
         [] { return DevSettingsSetInspLogMode(0, kA, kB); },
         0,
         {"event 1026"},
         logMode,
         0},
        {"log mode 2",
         none,
         [] { return DevSettingsSetInspLogMode(2, kA, kB); },
         0,
         {"event 1028"},
         logMode,
         2},
        {"log mode 4",
         none,
         [] { return DevSettingsSetInspLogMode(4, kA, kB); },
         2,
         {"error 33"},
         logMode,
         3},
        {"fail hold 3600",
         none,
         [] { return DevSettingsSetFailHoldTime(3600, kA, kB); },
         0,
         {"int 1010=3600"},
         hold,
         3600},
        {"fail hold 3601",
         none,
         [] { return DevSettingsSetFailHoldTime(3601, kA, kB); },
         2,
         {"error 31"},
         hold,
         0},
        {"display 5 has no lower bound",
         none,
         [] { return DevSettingsSetDisplayTimeout(5, kA, kB); },
         0,
         {"int 1012=5"},
         display,
         5},
        {"display 601 on an embedded display",
         none,
         [] { return DevSettingsSetDisplayTimeout(601, kA, kB); },
         2,
         {"error 35"},
         display,
         300},
        {"display -1",
         none,
         [] { return DevSettingsSetDisplayTimeout(-1, kA, kB); },
         2,
         {"error 35"},
         display,
         300},
        {"language 5",
         none,
         [] { return DevSettingsSetLanguageIndex(5, kA, kB); },
         0,
         {"int 1544=5"},
         language,
         5},
        {"language 8",
         none,
         [] { return DevSettingsSetLanguageIndex(8, kA, kB); },
         0,
         {"int 1541=8"},
         language,
         8},
        {"language 10 logs nothing",
         none,
         [] { return DevSettingsSetLanguageIndex(10, kA, kB); },
         0,
         {},
         language,
         10},
        {"language 11",
         none,
         [] { return DevSettingsSetLanguageIndex(11, kA, kB); },
         2,
         {"error 37"},
         language,
         0},
        // No inspection holds slot 3 yet: the name is looked up and comes back empty.
        {"start-up inspection",
         none,
         [] { return DevSettingsSetStartupInspection(3, kA, kB); },
         0,
         {"lock", "unlock", "error 2", "text 1763 ''"},
         startup,
         3},
        {"display response 2",
         none,
         [] { return DevSettingsSetOptimizeDisplayResponse(2, kA, kB); },
         0,
         {"lock", "event 1524 locked", "unlock"},
         response,
         2},
        {"display response 1",
         [] { live().OptimizeDisplayResponse = 2; },
         [] { return DevSettingsSetOptimizeDisplayResponse(1, kA, kB); },
         0,
         {"lock", "event 1523 locked", "unlock"},
         response,
         1},
        {"display response 0 stores 1",
         [] { live().OptimizeDisplayResponse = 2; },
         [] { return DevSettingsSetOptimizeDisplayResponse(0, kA, kB); },
         2,
         {"lock", "error 104", "unlock"},
         response,
         1},
        {"export hold",
         none,
         [] { return DevSettingsSetExportTimeout(-1, kA, kB); },
         0,
         {"text 1789 'Hold Ready'"},
         exportTimeout,
         -1},
        {"export do not hold",
         [] { live().ExportTimeout = -1; },
         [] { return DevSettingsSetExportTimeout(1, kA, kB); },
         0,
         {"text 1789 'Do not hold Ready'"},
         exportTimeout,
         1},
        {"export 0",
         none,
         [] { return DevSettingsSetExportTimeout(0, kA, kB); },
         2,
         {"error 108"},
         exportTimeout,
         1},
        {"trigger 16 on the barcode line",
         none,
         [] { return DevSettingsSetTriggerMode(16, kA, kB); },
         0,
         {"lock", "event 1640 locked", "unlock"},
         trigger,
         16},
        {"trigger 512",
         none,
         [] { return DevSettingsSetTriggerMode(512, kA, kB); },
         0,
         {"lock", "event 1042 locked", "unlock"},
         trigger,
         512},
        {"trigger 1 on the barcode line",
         none,
         [] { return DevSettingsSetTriggerMode(1, kA, kB); },
         3,
         {"error 21"},
         trigger,
         48},
        {"trigger 48 off the barcode line",
         setOtherLine,
         [] { return DevSettingsSetTriggerMode(48, kA, kB); },
         3,
         {"error 21"},
         trigger,
         48},
        {"trigger 2 off the barcode line",
         setOtherLine,
         [] { return DevSettingsSetTriggerMode(2, kA, kB); },
         0,
         {"lock", "event 1016 locked", "unlock"},
         trigger,
         2},
        {"period 10",
         none,
         [] { return DevSettingsSetInternalTriggerPeriod(10, kA, kB); },
         0,
         {"lock", "int 1013=10 locked", "unlock"},
         period,
         10},
        {"period 10001",
         none,
         [] { return DevSettingsSetInternalTriggerPeriod(10001, kA, kB); },
         3,
         {"error 22"},
         period,
         200},
        {"internal strobe 0",
         none,
         [] { return DevSettingsSetInternalStrobeMode(0, kA, kB); },
         0,
         {"lock", "event 1020 locked", "unlock"},
         internalStrobe,
         0},
        {"internal strobe 2",
         none,
         [] { return DevSettingsSetInternalStrobeMode(2, kA, kB); },
         0,
         {"lock", "event 1021 locked", "unlock"},
         internalStrobe,
         2},
        {"internal strobe 3",
         none,
         [] { return DevSettingsSetInternalStrobeMode(3, kA, kB); },
         3,
         {"error 24"},
         internalStrobe,
         1},
        {"external strobe 1",
         none,
         [] { return DevSettingsSetExternalStrobeMode(1, kA, kB); },
         0,
         {"lock", "event 1022 locked", "unlock"},
         externalStrobe,
         1},
        {"external strobe 2",
         none,
         [] { return DevSettingsSetExternalStrobeMode(2, kA, kB); },
         0,
         {"lock", "event 1025 locked", "unlock"},
         externalStrobe,
         2},
        {"external strobe -1",
         none,
         [] { return DevSettingsSetExternalStrobeMode(-1, kA, kB); },
         3,
         {"error 26"},
         externalStrobe,
         0},
        {"same code 2.5 s",
         none,
         [] { return DevSettingsSetSameCodeTimeout(2500, kA, kB); },
         0,
         {"float 1643=2.5"},
         sameCode,
         2500},
        {"same code 3600001",
         none,
         [] { return DevSettingsSetSameCodeTimeout(3600001, kA, kB); },
         3,
         {"error 132"},
         sameCode,
         0},
    };
    // Each row is independent of the ones above it, because the record goes back to its defaults
    // every time; rows can be added or reordered freely.
    expectSetterCases(cases);
}

// The final trace alone cannot tell whether an event was logged before or after the field changed.
// The probe can: it is evaluated when an event is recorded and its value is appended after "@".
TEST_F(DevSettingsAccess, PolarityAndDisplayResponseLogBeforeTheStore) {
    hooks.probe = [] { return live().InputPolarity; };
    EXPECT_EQ(DevSettingsSetInputPolarity(1, kA, kB), 0);
    // "@0" is the old polarity, so the event for the new value 1 goes out before the store. The
    // extra parentheses around Trace are needed because the preprocessor would otherwise split the
    // macro's arguments at the commas inside the braces.
    EXPECT_EQ(hooks.take(), (Trace{"lock", "event 1036 locked @0", "unlock"}));
    hooks.probe = [] { return live().OptimizeDisplayResponse; };
    EXPECT_EQ(DevSettingsSetOptimizeDisplayResponse(2, kA, kB), 0);
    // Same order as polarity: the event announces 2 while the record still holds the default 1.
    EXPECT_EQ(hooks.take(), (Trace{"lock", "event 1524 locked @1", "unlock"}));
    hooks.probe = [] { return live().TriggerMode; };
    EXPECT_EQ(DevSettingsSetTriggerMode(32, kA, kB), 0);
    // The contrast case. The default is 48 and the probe already reads 32, so the trigger mode is
    // stored first and logged afterwards, still under the lock.
    EXPECT_EQ(hooks.take(), (Trace{"lock", "event 1641 locked @32", "unlock"}));
}

// A getter of a stored value it does not accept: the value handed back, the
// result and the error report; the stored value stays.
struct GetterCase {
    // Named after the planted value; as in the setter table, it is what tells one failing row from
    // another.
    const char* name;
    // Writes the live record directly, since the matching setter would refuse most of these values
    // or replace them.
    std::function<void()> storeInvalid;
    std::function<int32_t(int32_t&)> get;
    // The value the caller receives. It differs from the stored one whenever the getter
    // substitutes a default.
    int32_t handedBack;
    // Not a dependable sign of a substitution: polarity 2 comes back as 0 with result 0, and only
    // the error report shows that something was wrong. Trigger mode, period, the strobes and the
    // same-code time-out answer 3, the industrial Ethernet formats 2.
    int32_t result;
    Trace trace;
    std::function<int64_t()> stored;
    int64_t storedAfter;
};

// Reading must not repair the record: the getter answers with a usable default, reports the error
// and leaves the bad value in place, so every later read reports it again. The last row is the
// exception in kind: 12 is accepted, and the row is there to show that the start-up inspection is
// read under the lock.
TEST_F(DevSettingsAccess, GettersHandBackTheDefaultAndKeepTheStoredValue) {
    // Some codes serve two settings: error 20 is reported for both the trigger mode and the
    // period, and error 133 for both the 32-bit format and the string byte length. The display
    // time-out has an upper limit only, so -5 is handed back as it is without an error, while 601
    // becomes 300.
    const GetterCase cases[] = {
        {"polarity 2",
         [] { live().InputPolarity = 2; },
         DevSettingsGetInputPolarity,
         0,
         0,
         {"error 42"},
         [] { return live().InputPolarity; },
         2},
        {"pull-up 5",
         [] { live().ActivePullup = 5; },
         DevSettingsGetActivePullup,
         1,
         0,
         {"error 44"},
         [] { return live().ActivePullup; },
         5},
        {"NPN/PNP -1",
         [] { live().OutputNPNPNP = -1; },
         DevSettingsGetOutputNpnPnp,
         0,
         0,
         {"error 46"},
         [] { return live().OutputNPNPNP; },
         -1},
        {"log mode 4",
         [] { live().InspLogMode = 4; },
         DevSettingsGetInspLogMode,
         3,
         0,
         {"error 32"},
         [] { return live().InspLogMode; },
         4},
        {"fail hold 3601",
         [] { live().FailHoldTime = 3601; },
         DevSettingsGetFailHoldTime,
         0,
         0,
         {"error 30"},
         [] { return live().FailHoldTime; },
         3601},
        {"display 601",
         [] { live().DisplayTimeout = 601; },
         DevSettingsGetDisplayTimeout,
         300,
         0,
         {"error 34"},
         [] { return live().DisplayTimeout; },
         601},
        {"display -5 has no lower bound",
         [] { live().DisplayTimeout = -5; },
         DevSettingsGetDisplayTimeout,
         -5,
         0,
         {},
         [] { return live().DisplayTimeout; },
         -5},
        {"language 11",
         [] { live().LanguageIndex = 11; },
         DevSettingsGetLanguageIndex,
         0,
         0,
         {"error 36"},
         [] { return live().LanguageIndex; },
         11},
        {"display response 3",
         [] { live().OptimizeDisplayResponse = 3; },
         DevSettingsGetOptimizeDisplayResponse,
         1,
         0,
         {"error 103"},
         [] { return live().OptimizeDisplayResponse; },
         3},
        {"export time-out 0",
         [] { live().ExportTimeout = 0; },
         DevSettingsGetExportTimeout,
         1,
         0,
         {"error 107"},
         [] { return live().ExportTimeout; },
         0},
        {"trigger 1 on the barcode line",
         [] { live().TriggerMode = 1; },
         DevSettingsGetTriggerMode,
         48,
         3,
         {"error 20"},
         [] { return live().TriggerMode; },
         1},
        {"trigger 16 off the barcode line",
         [] {
             // The default handed back follows the product line. On the barcode line a bad mode
             // reads as 48; here it reads as 1, because 48 is not allowed on this line. The model
             // has to be switched before the getter runs, not before the table is built.
             setOtherLine();
             live().TriggerMode = 16;
         },
         DevSettingsGetTriggerMode,
         1,
         3,
         {"error 20"},
         [] { return live().TriggerMode; },
         16},
        {"period 5",
         [] { live().InternalTriggerPeriod = 5; },
         DevSettingsGetInternalTriggerPeriod,
         200,
         3,
         {"error 20"},
         [] { return live().InternalTriggerPeriod; },
         5},
        {"internal strobe 3",
         [] { live().InternalStrobeMode = 3; },
         DevSettingsGetInternalStrobeMode,
         1,
         3,
         {"error 23"},
         [] { return live().InternalStrobeMode; },
         3},
        {"external strobe 3",
         [] { live().ExternalStrobeMode = 3; },
         DevSettingsGetExternalStrobeMode,
         0,
         3,
         {"error 25"},
         [] { return live().ExternalStrobeMode; },
         3},
        {"same code -1",
         [] { live().SameCodeTimeout = -1; },
         DevSettingsGetSameCodeTimeout,
         0,
         3,
         {"error 131"},
         [] { return live().SameCodeTimeout; },
         -1},
        {"32-bit format 2",
         [] { live().IndustrialEthSettings.IndustrialEth32BitFormat = 2; },
         DevSettingsGetIndustrialEth32BitFormat,
         0,
         2,
         {"error 133"},
         [] { return live().IndustrialEthSettings.IndustrialEth32BitFormat; },
         2},
        {"string byte length 2",
         [] { live().IndustrialEthSettings.IndustrialEthStringByteLength = 2; },
         DevSettingsGetIndustrialEthStringByteLength,
         0,
         2,
         {"error 133"},
         [] { return live().IndustrialEthSettings.IndustrialEthStringByteLength; },
         2},
        {"string format 2",
         [] { live().IndustrialEthSettings.IndustrialEthStringFormat = 2; },
         DevSettingsGetIndustrialEthStringFormat,
         1,
         2,
         {"error 135"},
         [] { return live().IndustrialEthSettings.IndustrialEthStringFormat; },
         2},
        {"detailed logging 2",
         [] { live().IndustrialEthSettings.IndustrialEthEnableDetailedLogging = 2; },
         [](int32_t& v) {
             // This getter takes a byte reference and does not fit the table's signature, hence
             // the wrapper. The 9 is a value the row does not expect, so a getter that left its
             // argument unwritten would fail.
             uint8_t flag = 9;
             const int32_t r = DevSettingsGetIndustrialEthDetailedLogging(flag);
             v = flag;
             return r;
         },
         0,
         2,
         {"error 137"},
         [] { return live().IndustrialEthSettings.IndustrialEthEnableDetailedLogging; },
         2},
        {"start-up inspection is read under the lock",
         [] { live().StartupInspection = 12; },
         DevSettingsGetStartupInspection,
         12,
         0,
         {"lock", "unlock"},
         [] { return live().StartupInspection; },
         12},
    };
    for (const GetterCase& c : cases) {
        setBarcodeLine();
        live().SetDefaults();
        // After the defaults, which would otherwise overwrite the planted value.
        c.storeInvalid();
        hooks.take();
        // No row expects -999, so an output argument the getter never wrote is noticed.
        int32_t value = -999;
        EXPECT_EQ(c.get(value), c.result) << c.name;
        EXPECT_EQ(value, c.handedBack) << c.name;
        EXPECT_EQ(c.stored(), c.storedAfter) << c.name;
        EXPECT_EQ(hooks.take(), c.trace) << c.name;
    }
}

// The default record is valid: every getter hands it back with 0 and no
// error.
TEST_F(DevSettingsAccess, DefaultsReadBackWithoutErrors) {
    // Plain function pointers, so only getters with this exact signature fit. Two are left out:
    // detailed logging takes a byte reference, and the start-up inspection takes the lock, which
    // would put "lock" and "unlock" into a trace that has to end up empty.
    int32_t (*const getters[])(int32_t&) = {DevSettingsGetInputPolarity,
                                            DevSettingsGetActivePullup,
                                            DevSettingsGetOutputNpnPnp,
                                            DevSettingsGetInspLogMode,
                                            DevSettingsGetFailHoldTime,
                                            DevSettingsGetDisplayTimeout,
                                            DevSettingsGetLanguageIndex,
                                            DevSettingsGetOptimizeDisplayResponse,
                                            DevSettingsGetExportTimeout,
                                            DevSettingsGetTriggerMode,
                                            DevSettingsGetInternalTriggerPeriod,
                                            DevSettingsGetInternalStrobeMode,
                                            DevSettingsGetExternalStrobeMode,
                                            DevSettingsGetSameCodeTimeout,
                                            DevSettingsGetIndustrialEth32BitFormat,
                                            DevSettingsGetIndustrialEthStringByteLength,
                                            DevSettingsGetIndustrialEthStringFormat};
    for (auto get : getters) {
        int32_t value = -1;
        EXPECT_EQ(get(value), 0);
    }
    // The loop checks only the results. The trigger mode's value is looked at as well because its
    // default depends on the model: 48 belongs to the barcode line set in SetUp.
    int32_t mode = 0;
    DevSettingsGetTriggerMode(mode);
    EXPECT_EQ(mode, 48);
    // Covers the whole loop at once: one error report or lock from any of the getters makes the
    // trace non-empty.
    EXPECT_EQ(hooks.take(), Trace{});
}

// Every function that takes the lock answers its refusal and stores nothing;
// the ones that take no lock are not held up by it.
TEST_F(DevSettingsAccess, RefusedLockIsTheResultAndNothingIsStored) {
    // A copy of the complete record, taken before any call, so that a stray write to some other
    // field is caught too and not just one to the field a setter names.
    const DeviceSettings before = live();
    CommToolToken token;
    // Differs from the default field delimiter ",", so a store that slipped through would change
    // the record.
    token.SetText(";");
    // Some rows pass values that would be refused anyway, such as polarity 5 and display response
    // 7. They must still answer 77, because these setters look at the value only after they have
    // the lock. Setters that check first are given acceptable values; otherwise their own refusal
    // would come back and the lock would never be tried.
    const struct {
        const char* name;
        std::function<int32_t()> call;
    } cases[] = {
        {"polarity, even a refused value", [] { return DevSettingsSetInputPolarity(5, kA, kB); }},
        {"pull-up", [] { return DevSettingsSetActivePullup(0, kA, kB); }},
        {"start-up inspection", [] { return DevSettingsSetStartupInspection(4, kA, kB); }},
        {"display response", [] { return DevSettingsSetOptimizeDisplayResponse(7, kA, kB); }},
        {"trigger mode", [] { return DevSettingsSetTriggerMode(16, kA, kB); }},
        {"trigger period", [] { return DevSettingsSetInternalTriggerPeriod(500, kA, kB); }},
        {"internal strobe", [] { return DevSettingsSetInternalStrobeMode(0, kA, kB); }},
        {"external strobe", [] { return DevSettingsSetExternalStrobeMode(1, kA, kB); }},
        {"sensor name", [] { return DevSettingsSetSensorName(u"Line 4", kA, kB); }},
        {"output width", [] { return DevSettingsSetOutputWidth(1, 99, kA, kB); }},
        {"baud rate", [] { return DevSettingsSetBaudRate(9600, kA, kB); }},
        {"serial record", [] { return DevSettingsSetUartSettings(9600, 7, 0, 2); }},
        {"delimiter", [&] { return DevSettingsSetCommandFieldDelim(token, kA, kB); }},
        {"channel state", [] { return DevSettingsSetChannelState(0, 10, kA, kB); }},
        {"TCP port", [] { return DevSettingsSetChannelTcpPort(0, 5000, kA, kB); }},
        {"image type", [] { return DevSettingsSetExpImgType(3, kA, kB); }},
        {"IP address", [] { return DevSettingsSetIpAddress(0x0A000001u, kA, kB); }},
        {"custom map flag", [] { return DevSettingsSetCustomMapSensorNameEnabled(1, kA, kB); }},
        {"custom map pattern",
         [] { return DevSettingsSetCustomMapSortPatternEnabled(4, 1, kA, kB); }},
        {"custom map count", [] { return DevSettingsSetCustomMapAreaToolCount(3, kA, kB); }},
        {"export flag", [] { return DevSettingsSetExportPassFailEnabled(1, kA, kB); }},
        {"request string size", [] { return DevSettingsSetProfinetCCReqStringSize(64, kA, kB); }},
        {"module size", [] { return DevSettingsSetProfinetSenOutModuleSize(64, kA, kB); }},
        {"copy in",
         [] {
             // Differs from the default 0 in one field, so a copy that went ahead despite the
             // refusal would show up in the comparison below.
             DeviceSettings other;
             other.FailHoldTime = 99;
             return DevSettingsCopyIn(other);
         }},
    };
    // Any answer other than 0 counts as a refusal. A number no setter uses as its own code shows
    // that the lock's answer is passed on unchanged and not turned into 2 or 3.
    hooks.lockAnswer = 77;
    for (const auto& c : cases) {
        hooks.take();
        EXPECT_EQ(c.call(), 77) << c.name;
        // Exactly one entry: no "unlock", since a lock that was not granted must not be released,
        // and no event or error either.
        EXPECT_EQ(hooks.take(), Trace{"lock refused"}) << c.name;
        EXPECT_EQ(std::memcmp(&live(), &before, sizeof before), 0) << c.name;
    }

    // From here on the functions that read. Those with a result code pass on 77; those that return
    // the value itself have no room for it and answer a fixed value instead.
    int32_t slot = -1;
    EXPECT_EQ(DevSettingsGetStartupInspection(slot), 77);
    char16_t name[8] = u"stale";
    EXPECT_EQ(DevSettingsGetSensorName(name, 8), 77);
    // The name buffer is emptied when the lock is refused, so a caller that ignores the result
    // sees an empty text and not the leftover "stale".
    EXPECT_EQ(name[0], u'\0');
    // 0 is also the answer for a channel that does not exist, so a caller cannot tell a refused
    // lock from a bad channel number.
    EXPECT_EQ(DevSettingsGetChannelState(kDataExportChannel), 0);
    EXPECT_EQ(DevSettingsGetExpImgType(), 1);
    EXPECT_EQ(DevSettingsCopyOut(live()), 77);
    // Answers false where the setters answer 77: the code of the lock is not visible through this
    // function.
    EXPECT_FALSE(DevSettingsClearCustomMapToolCounts());

    EXPECT_EQ(DevSettingsSetFailHoldTime(20, kA, kB), 0);
    // Only the last entry is compared because the reads above left their refused locks in the
    // trace. The store works although lockAnswer is still 77, as the fail hold setter never asks
    // for the lock.
    EXPECT_EQ(hooks.take().back(), "int 1010=20");
}

// Follows the order of the setter's checks: null first and without the lock, then, with the lock
// held, equality with the stored name, and only then the length limit of 250. The event goes out
// after the release and only if the name really changed.
TEST_F(DevSettingsAccess, SensorName) {
    // 250 and 251 characters sit on either side of the limit, so an off-by-one in either direction
    // fails.
    const std::u16string longest(250, u'n');
    const std::u16string tooLong(251, u'n');
    EXPECT_EQ(DevSettingsSetSensorName(nullptr, kA, kB), 2);
    EXPECT_EQ(hooks.take(), Trace{});

    EXPECT_EQ(DevSettingsSetSensorName(u"Line 4", kA, kB), 0);
    EXPECT_EQ(hooks.take(), (Trace{"lock", "unlock", "text 1017 'Line 4'"}));
    EXPECT_EQ(DevSettingsSetSensorName(u"Line 4", kA, kB), 0);
    EXPECT_EQ(hooks.take(), (Trace{"lock", "unlock"})) << "the same name logs nothing";

    EXPECT_EQ(DevSettingsSetSensorName(tooLong.c_str(), kA, kB), 1);
    EXPECT_EQ(hooks.take(), (Trace{"lock", "error 1", "unlock"}));
    // The name stored earlier survives the refused one: the length is checked before anything is
    // written, and the text is not cut to fit.
    EXPECT_EQ(std::u16string(live().SensorName), u"Line 4");
    EXPECT_EQ(DevSettingsSetSensorName(longest.c_str(), kA, kB), 0);
    EXPECT_EQ(std::u16string(live().SensorName), longest);
    hooks.take();

    // A stored name of 251 characters is not the same as a longer text that
    // begins with it.
    live().SetSensorName(tooLong.c_str());
    // Here 252 characters are compared with the 251 stored. A comparison that stopped at the end
    // of the stored text would call them equal and answer 0; the full one finds a difference, and
    // the length check then refuses with 1.
    EXPECT_EQ(DevSettingsSetSensorName((tooLong + u"n").c_str(), kA, kB), 1);
    // 251 characters are over the limit, yet the answer is 0, which shows that equality is tested
    // before the length. Swapping the two checks would break this line.
    EXPECT_EQ(DevSettingsSetSensorName(tooLong.c_str(), kA, kB), 0) << "equal: nothing to do";
    hooks.take();

    EXPECT_EQ(DevSettingsSetSensorNameA(std::string(300, 'x').c_str(), kA, kB), 1);
    // The byte 0xE9 must become the character U+00E9. Where char is signed the byte is negative,
    // so widening it without going through an unsigned type would give 0xFFE9 instead.
    EXPECT_EQ(DevSettingsSetSensorNameA("Caf\xe9", kA, kB), 0);
    EXPECT_EQ(std::u16string(live().SensorName), u"Caf\u00e9");
    EXPECT_EQ(DevSettingsSetSensorNameA(nullptr, kA, kB), 2);
}

TEST_F(DevSettingsAccess, SensorNameGetterWritesWithinTheCallersBuffer) {
    live().SetSensorName(u"Line 4");
    char16_t buffer[12];
    // The filler makes writes visible: any position that should stay untouched must still hold
    // '#'.
    std::fill(std::begin(buffer), std::end(buffer), u'#');
    EXPECT_EQ(DevSettingsGetSensorName(buffer, 6), 1) << "six characters and a terminator";
    EXPECT_EQ(buffer[0], u'\0');
    // With a size of 6 the last writable index is 5. On failure the getter ends the text at index
    // 0 and must not touch anything at or past the given size.
    EXPECT_EQ(buffer[6], u'#');
    EXPECT_EQ(DevSettingsGetSensorName(buffer, 7), 0);
    EXPECT_EQ(std::u16string(buffer), u"Line 4");
    // The terminator goes to index 6 and nothing is written after it, although the array itself is
    // longer.
    EXPECT_EQ(buffer[7], u'#');
    // A size of 0 leaves no room even for a terminator, so it is answered like a null pointer,
    // with 2 and not with the 1 of a buffer that is too short.
    EXPECT_EQ(DevSettingsGetSensorName(buffer, 0), 2);
    EXPECT_EQ(DevSettingsGetSensorName(nullptr, 7), 2);
    hooks.take();

    // The record holds up to 251 characters; through the access functions 250.
    const std::u16string stored(251, u's');
    // Planted directly, because the access setter would refuse 251 characters.
    live().SetSensorName(stored.c_str());
    char16_t wide[kSensorNameUnits];
    EXPECT_EQ(DevSettingsGetSensorName(wide, kSensorNameUnits), 1);
    EXPECT_EQ(wide[0], u'\0');
    // The length error is reported before the lock is released, as it is in the setter.
    EXPECT_EQ(hooks.take(), (Trace{"lock", "error 1", "unlock"}));
}

// A refused value or output number is reported as error 41 before the lock is taken; accepted ones
// are stored and logged while it is held. All the setters here share this shape, unlike the scalar
// ones.
TEST_F(DevSettingsAccess, OutputSettersFollowTheirRows) {
    // Event numbers do not follow one step per output. The function event goes from 1611 for
    // output 1 to 1621 for output 2, but the map function goes from 1627 for output 2 to 1697 for
    // output 3, so a number must be looked up and not calculated. In the rows for outputs 0 and 4
    // the neighbouring output's field is read, to show that a bad number is refused and not moved
    // to the nearest valid output.
    const SetterCase cases[] = {
        {"mode pulsed, output 3",
         none,
         [] { return DevSettingsSetOutputMode(3, 1, kA, kB); },
         0,
         {"lock", "text 1632 'PULSED' locked", "unlock"},
         [] { return live().Output3Mode; },
         1},
        {"mode latched, output 1",
         [] { live().Output1Mode = 1; },
         [] { return DevSettingsSetOutputMode(1, 0, kA, kB); },
         0,
         {"lock", "text 1612 'LATCHED' locked", "unlock"},
         [] { return live().Output1Mode; },
         0},
        {"mode 2",
         none,
         [] { return DevSettingsSetOutputMode(2, 2, kA, kB); },
         2,
         {"error 41"},
         [] { return live().Output2Mode; },
         0},
        {"function 16 has no text",
         none,
         [] { return DevSettingsSetOutputFunction(3, 16, kA, kB); },
         0,
         {"lock", "event 1634 locked", "unlock"},
         [] { return live().Output3Function; },
         16},
        {"function missed trigger",
         none,
         [] { return DevSettingsSetOutputFunction(1, 32, kA, kB); },
         0,
         {"lock", "text 1611 'MISSED TRIGGER' locked", "unlock"},
         [] { return live().Output1Function; },
         32},
        {"function sensor fail",
         none,
         [] { return DevSettingsSetOutputFunction(2, 1024, kA, kB); },
         0,
         {"lock", "text 1621 'SENSOR FAIL' locked", "unlock"},
         [] { return live().Output2Function; },
         1024},
        {"function 3",
         none,
         [] { return DevSettingsSetOutputFunction(2, 3, kA, kB); },
         2,
         {"error 41"},
         [] { return live().Output2Function; },
         2},
        {"map 127",
         none,
         [] { return DevSettingsSetOutputMap(3, 127, kA, kB); },
         0,
         {"lock", "int 1695=127 locked", "unlock"},
         [] { return live().Output3Map; },
         127},
        {"map 128",
         none,
         [] { return DevSettingsSetOutputMap(3, 128, kA, kB); },
         2,
         {"error 41"},
         [] { return live().Output3Map; },
         4},
        {"map function any",
         [] { live().Output2MapFunction = 1; },
         [] { return DevSettingsSetOutputMapFunction(2, 0, kA, kB); },
         0,
         {"lock", "int 1627=0 locked", "unlock"},
         [] { return live().Output2MapFunction; },
         0},
        {"map function all",
         none,
         [] { return DevSettingsSetOutputMapFunction(3, 1, kA, kB); },
         0,
         {"lock", "int 1697=1 locked", "unlock"},
         [] { return live().Output3MapFunction; },
         1},
        {"pattern number 10",
         none,
         [] { return DevSettingsSetOutputPatternNumber(2, 10, kA, kB); },
         0,
         {"lock", "int 1623=10 locked", "unlock"},
         [] { return live().Output2PatternNumber; },
         10},
        {"pattern number 0",
         none,
         [] { return DevSettingsSetOutputPatternNumber(2, 0, kA, kB); },
         2,
         {"error 41"},
         [] { return live().Output2PatternNumber; },
         1},
        {"pattern sort 3",
         none,
         [] { return DevSettingsSetOutputPatternSort(1, 3, kA, kB); },
         0,
         {"lock", "int 1615=3 locked", "unlock"},
         [] { return live().Output1PatternSort; },
         3},
        {"pattern sort 4",
         none,
         [] { return DevSettingsSetOutputPatternSort(1, 4, kA, kB); },
         2,
         {"error 41"},
         [] { return live().Output1PatternSort; },
         1},
        {"width 10000",
         none,
         [] { return DevSettingsSetOutputWidth(3, 10000, kA, kB); },
         0,
         {"lock", "int 1630=10000 locked", "unlock"},
         [] { return live().Output3Width; },
         10000},
        {"width 9",
         none,
         [] { return DevSettingsSetOutputWidth(3, 9, kA, kB); },
         2,
         {"error 41"},
         [] { return live().Output3Width; },
         50},
        {"output 0",
         none,
         [] { return DevSettingsSetOutputWidth(0, 100, kA, kB); },
         2,
         {"error 41"},
         [] { return live().Output1Width; },
         50},
        {"output 4",
         none,
         [] { return DevSettingsSetOutputMode(4, 1, kA, kB); },
         2,
         {"error 41"},
         [] { return live().Output3Mode; },
         0},
    };
    expectSetterCases(cases);
}

// Gathers the seven values the output getter returns through separate references, so that a test
// can compare them in one go.
struct OutputValues {
    // The order matches the getter's parameters and the brace lists in the tests. All seven have
    // the same type, so a changed order would compile without complaint and compare the wrong
    // values.
    int32_t mode, function, map, mapFunction, patternNumber, patternSort, width;
    bool operator==(const OutputValues& o) const {
        return mode == o.mode && function == o.function && map == o.map &&
               mapFunction == o.mapFunction && patternNumber == o.patternNumber &&
               patternSort == o.patternSort && width == o.width;
    }
};

int32_t getOutput(int32_t output, OutputValues& v) {
    // No test expects -9, so a reference the getter fails to write on any path stands out,
    // including the path for a bad output number.
    v = {-9, -9, -9, -9, -9, -9, -9};
    return DevSettingsGetOutput(output, v.mode, v.function, v.map, v.mapFunction, v.patternNumber,
                                v.patternSort, v.width);
}

// Goes through three outcomes: 0 when all values are usable, 1 when at least one was replaced by a
// default, and 2 for an output that does not exist.
TEST_F(DevSettingsAccess, OutputGetterRepairsEachValue) {
    OutputValues v;
    live().Output2Function = 8;
    live().Output2Width = 77;
    EXPECT_EQ(getOutput(2, v), 0);
    // Only the function (8) and the width (77) were changed; the rest are output 2's defaults,
    // among them a map of 2.
    EXPECT_TRUE(v == (OutputValues{0, 8, 2, 0, 1, 1, 77}));
    EXPECT_EQ(hooks.take(), (Trace{"lock", "unlock"}));

    // "Not chosen yet" reads as 1 without an error.
    live().Output1PatternNumber = 0;
    // The setter refuses 0 for the pattern number, but the getter treats a stored 0 as a normal
    // state, so no error 40 appears in the trace.
    live().Output1PatternSort = 0;
    EXPECT_EQ(getOutput(1, v), 0);
    EXPECT_EQ(v.patternNumber, 1);
    EXPECT_EQ(v.patternSort, 1);
    EXPECT_EQ(hooks.take(), (Trace{"lock", "unlock"}));

    DeviceSettings& s = live();
    // Each value lies outside its range, several just past it: map 128 against 127, pattern number
    // 11 against 10, pattern sort 4 against 3 and width 10001 against 10000. Every one must be
    // replaced separately.
    s.Output3Mode = 2;
    s.Output3Function = 3;
    s.Output3Map = 128;
    s.Output3MapFunction = 2;
    s.Output3PatternNumber = 11;
    s.Output3PatternSort = 4;
    s.Output3Width = 10001;
    EXPECT_EQ(getOutput(3, v), 1);
    EXPECT_TRUE(v == (OutputValues{0, 1, 4, 0, 1, 1, 50})) << "output 3's own map is 4";
    // One error for each replaced value, all after the release: the getter copies the values under
    // the lock and judges them afterwards, so the error reports do not lengthen the time it is
    // held.
    EXPECT_EQ(hooks.take(), (Trace{"lock", "unlock", "error 40", "error 40", "error 40", "error 40",
                                   "error 40", "error 40", "error 40"}));
    EXPECT_EQ(s.Output3Map, 128) << "the stored values stay";
    EXPECT_EQ(s.Output3Width, 10001);

    EXPECT_EQ(getOutput(4, v), 2);
    // The map is 0 here, while output 3 above got 4. The default map belongs to a particular
    // output, and output 4 has none. The number is refused before the lock, with a single error.
    EXPECT_TRUE(v == (OutputValues{0, 1, 0, 0, 1, 1, 50}));
    EXPECT_EQ(hooks.take(), Trace{"error 40"});
}

// The order is the opposite of the output setters: the value is stored, the lock released, and
// only then is the event logged, so the entries carry no "locked".
TEST_F(DevSettingsAccess, SerialPortStoresUncheckedAndLogsAfterTheRelease) {
    // The baud rate of -5 is there to show that nothing is checked on the way in; a caller has to
    // make sure the value makes sense for the port.
    const SetterCase cases[] = {
        {"baud",
         none,
         [] { return DevSettingsSetBaudRate(-5, kA, kB); },
         0,
         {"lock", "unlock", "int 1600=-5"},
         [] { return live().UartSettings.BaudRate; },
         -5},
        {"bits",
         none,
         [] { return DevSettingsSetDataBits(7, kA, kB); },
         0,
         {"lock", "unlock", "int 1601=7"},
         [] { return live().UartSettings.DataBits; },
         7},
        {"parity",
         none,
         [] { return DevSettingsSetDataParity(1, kA, kB); },
         0,
         {"lock", "unlock", "int 1603=1"},
         [] { return live().UartSettings.DataParity; },
         1},
        {"stop bits",
         none,
         [] { return DevSettingsSetStopBits(2, kA, kB); },
         0,
         {"lock", "unlock", "int 1602=2"},
         [] { return live().UartSettings.StopBits; },
         2},
    };
    expectSetterCases(cases);
    EXPECT_EQ(DevSettingsSetUartSettings(19200, 8, 0, 1), 0);
    // Writing all four values in one call logs no event, while each single setter logs its own.
    EXPECT_EQ(hooks.take(), (Trace{"lock", "unlock"}));
    UartSettings uart;
    EXPECT_EQ(DevSettingsGetUartSettings(uart), 0);
    EXPECT_EQ(uart.BaudRate, 19200);
    EXPECT_EQ(uart.DataParity, 0);
    hooks.lockAnswer = 3;
    // The lock's own code comes back, here 3.
    EXPECT_EQ(DevSettingsGetUartSettings(uart), 3);
    // uart held 19200 from the previous read. When refused, the getter overwrites it with the
    // defaults, so a caller that ignores the result gets the default port and not its earlier
    // values.
    EXPECT_EQ(uart.BaudRate, 115200) << "the defaults stay";
}

// Builds the text from the length and not up to a zero byte, because a full token uses all 128
// bytes and leaves no room for a terminator. The length must not be negative: the cast to size_t
// would turn -1 into a huge count.
std::string tokenText(const CommToolToken& t) {
    return std::string(reinterpret_cast<const char*>(t.TokData), static_cast<size_t>(t.Length));
}

// The six delimiters are handled alike, so one table runs the same steps for each; only the
// functions, the default text and the event number differ.
TEST_F(DevSettingsAccess, Delimiters) {
    const struct {
        const char* name;
        int32_t (*get)(CommToolToken&);
        int32_t (*set)(CommToolToken, int32_t, int32_t);
        const char* defaultText;
        const char* event;
    } cases[] = {
        {"command field", DevSettingsGetCommandFieldDelim, DevSettingsSetCommandFieldDelim, ",",
         "text 1687 '|'"},
        {"command end", DevSettingsGetCommandEOFDelim, DevSettingsSetCommandEOFDelim, "\r\n",
         "text 1688 '|'"},
        {"command string", DevSettingsGetCommandStringDelim, DevSettingsSetCommandStringDelim, "\"",
         "text 1689 '|'"},
        {"export start", DevSettingsGetExportSOFDelim, DevSettingsSetExportSOFDelim, "",
         "text 1683 '|'"},
        {"export field", DevSettingsGetExportFieldDelim, DevSettingsSetExportFieldDelim, ",",
         "text 1685 '|'"},
        {"export end", DevSettingsGetExportEOFDelim, DevSettingsSetExportEOFDelim, "\r\n",
         "text 1684 '|'"},
    };
    CommToolToken bar;
    bar.SetText("|");
    CommToolToken tooLong = bar;
    // One more than a token can hold. The content is still "|", so only the length can be the
    // reason for the refusal.
    tooLong.Length = 129;
    CommToolToken negative = bar;
    // A check against the upper limit alone would let this through; a negative length has to be
    // refused separately.
    negative.Length = -1;
    CommToolToken full;
    // Filled in by hand to reach the full capacity exactly, with every byte used.
    full.Enabled = 1;
    full.Length = kTokenBytes;
    std::memset(full.TokData, 'x', kTokenBytes);
    for (const auto& c : cases) {
        live().SetDefaults();
        hooks.take();
        EXPECT_EQ(c.set(tooLong, kA, kB), 3) << c.name;
        EXPECT_EQ(c.set(negative, kA, kB), 3) << c.name;
        // An empty trace also means that the lock was not taken: the length is checked first.
        // These refusals answer 3.
        EXPECT_EQ(hooks.take(), Trace{}) << c.name << ": refused without an error report";
        EXPECT_EQ(c.set(bar, kA, kB), 0) << c.name;
        EXPECT_EQ(hooks.take(), (Trace{"lock", "unlock", c.event})) << c.name;
        CommToolToken read;
        EXPECT_EQ(c.get(read), 0) << c.name;
        EXPECT_EQ(tokenText(read), "|") << c.name;
        EXPECT_EQ(c.set(full, kA, kB), 0) << c.name << ": 128 bytes fit";
        EXPECT_EQ(c.get(read), 0) << c.name;
        EXPECT_EQ(tokenText(read), std::string(128, 'x')) << c.name;

        // The stored token is the full one at this point. A refused getter has to return the
        // default text and not the stored one, nor whatever read held before.
        hooks.lockAnswer = 5;
        EXPECT_EQ(c.get(read), 5) << c.name;
        EXPECT_EQ(read.Enabled, 1) << c.name;
        EXPECT_EQ(tokenText(read), c.defaultText) << c.name << ": the default when locked out";
        // The next row starts with stores that need the lock, so the refusal has to end inside the
        // loop.
        hooks.lockAnswer = 0;
    }
}

TEST_F(DevSettingsAccess, Channels) {
    // Planted directly so that the calls below start from known states, whatever the default
    // channels are.
    live().DataExportChannel.ChannelState = kChannelEthernet;
    live().ImageExportChannel.ChannelState = kChannelOff;
    EXPECT_EQ(DevSettingsSetChannelState(kImageExportChannel, kChannelSerial, kA, kB), 2)
        << "the image channel cannot use the serial port";
    // The refusal comes after one pass through the lock, the one that reads the present state, and
    // it reports no error.
    EXPECT_EQ(hooks.take(), (Trace{"lock", "unlock"}));
    EXPECT_EQ(DevSettingsSetChannelState(kDataExportChannel, kChannelEthernet, kA, kB), 0);
    EXPECT_EQ(hooks.take(), (Trace{"lock", "unlock"})) << "unchanged: nothing logged";
    EXPECT_EQ(DevSettingsSetChannelState(kDataExportChannel, kChannelSerial, kA, kB), 0);
    // A real change takes the lock twice, first to read the present state and then to store the
    // new one, and logs after the second release. An unchanged state stops after the first pass,
    // which is why it leaves only two entries.
    EXPECT_EQ(hooks.take(), (Trace{"lock", "unlock", "lock", "unlock", "event 1781"}));
    EXPECT_EQ(DevSettingsGetChannelState(kDataExportChannel), kChannelSerial);
    EXPECT_EQ(hooks.take(), (Trace{"lock", "unlock"}));
    EXPECT_EQ(DevSettingsSetChannelState(kCommandChannel, kChannelOff, kA, kB), 0);
    EXPECT_EQ(DevSettingsSetChannelState(kCommandChannel, kChannelEthernet, kA, kB), 0);
    EXPECT_EQ(DevSettingsSetChannelState(kImageExportChannel, kChannelEthernet, kA, kB), 0);
    // Each of the three calls above changes a state and so leaves five entries, with its event
    // last: positions 4, 9 and 14. If one of them stored the state already present, it would leave
    // two entries and shift all the later positions.
    const Trace trace = hooks.take();
    EXPECT_EQ(trace[4], "event 1785");
    EXPECT_EQ(trace[9], "event 1787");
    EXPECT_EQ(trace[14], "event 1784");
    EXPECT_EQ(DevSettingsSetChannelState(3, kChannelOff, kA, kB), 2);
    EXPECT_EQ(DevSettingsGetChannelState(3), 0);
    // Channel 3 is past the last one and is turned away before the lock, both for writing and for
    // reading.
    EXPECT_EQ(hooks.take(), Trace{});

    // Indexed by channel number. The events do not rise with the channel (1925, 1926, 1924), so
    // they cannot be worked out from the first one.
    const int32_t portEvents[] = {1925, 1926, 1924};
    for (int32_t channel = 0; channel < 3; ++channel) {
        // 70000 is above 65535, the highest TCP port, which shows that the range is not checked.
        // Adding the channel number gives each channel its own value, so a store into the wrong
        // one is noticed.
        EXPECT_EQ(DevSettingsSetChannelTcpPort(channel, 70000 + channel, kA, kB), 0);
        EXPECT_EQ(DevSettingsGetChannelTcpPort(channel), 70000 + channel) << "stored unchecked";
        EXPECT_EQ(hooks.take(), (Trace{"lock", "unlock",
                                       "int " + std::to_string(portEvents[channel]) + "=" +
                                           std::to_string(70000 + channel)}));
    }
    EXPECT_EQ(DevSettingsSetChannelTcpPort(-1, 1, kA, kB), 2);
    EXPECT_EQ(DevSettingsGetChannelTcpPort(-1), 0);

    EXPECT_EQ(DevSettingsSetExpImgType(3, kA, kB), 0);
    EXPECT_EQ(hooks.take(), (Trace{"lock", "unlock", "text 1900 'JPEG'"}));
    EXPECT_EQ(DevSettingsGetExpImgType(), 3);
    EXPECT_EQ(hooks.take(), (Trace{"lock", "unlock"}));
    EXPECT_EQ(DevSettingsSetExpImgType(1, kA, kB), 0);
    EXPECT_EQ(hooks.take(), (Trace{"lock", "unlock", "text 1900 'BMP'"}));
    // Only 1 and 3 are image types. The 2 between them is refused before the lock and without an
    // error report, so a plain range check from 1 to 3 would not do.
    EXPECT_EQ(DevSettingsSetExpImgType(2, kA, kB), 2);
    EXPECT_EQ(hooks.take(), Trace{});
}

// The address is a 32-bit number with its first part in the highest byte: 0xC0A8000A splits into
// C0, A8, 00 and 0A, which is 192.168.0.10. The gateway has four different bytes, so any mix-up in
// their order would change its text.
TEST_F(DevSettingsAccess, IpAddressesLogTheirDottedForm) {
    EXPECT_EQ(DevSettingsSetIpAddress(0xC0A8000Au, kA, kB), 0);
    EXPECT_EQ(DevSettingsSetIpMask(0xFFFFFF00u, kA, kB), 0);
    EXPECT_EQ(DevSettingsSetIpGateway(0x0A0B0C0Du, kA, kB), 0);
    EXPECT_EQ(hooks.take(),
              (Trace{"lock", "unlock", "text 1921 '192.168.0.10'", "lock", "unlock",
                     "text 1922 '255.255.255.0'", "lock", "unlock", "text 1923 '10.11.12.13'"}));
    EXPECT_EQ(DevSettingsGetIpAddress(), 0xC0A8000Au);
    EXPECT_EQ(DevSettingsGetIpMask(), 0xFFFFFF00u);
    EXPECT_EQ(DevSettingsGetIpGateway(), 0x0A0B0C0Du);
}

// A byte flag: its getter, its setter and the event the setter logs.
struct FlagCase {
    // Returns the stored byte itself, not a yes or no, which is how the helper can see a 2 come
    // back.
    uint8_t (*get)();
    // Takes the flag as a full integer followed by the two context values, although only a byte is
    // kept.
    int32_t (*set)(int32_t, int32_t, int32_t);
    // The same number is used for switching on and off; the text that follows tells the two apart.
    int32_t event;
};

// A free function, since the table types live outside the fixture; the fixture's hooks are
// therefore passed in.
void expectFlagsLogOnOff(RecordingSettingsHooks& hooks, const FlagCase* cases, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        const FlagCase& c = cases[i];
        const std::string event = "text " + std::to_string(c.event);
        hooks.take();
        // 0x102 has 2 as its low byte, which is not zero and logs 'On'.
        EXPECT_EQ(c.set(0x102, kA, kB), 0) << c.event;
        EXPECT_EQ(c.get(), 2) << c.event << ": the low byte is stored";
        // 0x100 is not zero as an integer, but its low byte is. The text must follow the byte that
        // is stored, so this logs 'Off'; testing the whole argument would log 'On'.
        EXPECT_EQ(c.set(0x100, kA, kB), 0) << c.event;
        EXPECT_EQ(c.get(), 0) << c.event;
        // Two setters and two getters ran, but there are only two lock pairs: reading a byte flag
        // takes no lock.
        EXPECT_EQ(hooks.take(),
                  (Trace{"lock", "unlock", event + " 'On'", "lock", "unlock", event + " 'Off'"}));
    }
}

// Each row ties a getter and a setter to the event for their flag, so a setter that logs its
// neighbour's number fails here.
TEST_F(DevSettingsAccess, CustomMapFlagsLogOnAndOff) {
    const FlagCase cases[] = {
        {DevSettingsGetCustomMapSensorNameEnabled, DevSettingsSetCustomMapSensorNameEnabled, 2200},
        {DevSettingsGetCustomMapSensorTypeIdEnabled, DevSettingsSetCustomMapSensorTypeIdEnabled,
         2201},
        {DevSettingsGetCustomMapAreaCountEnabled, DevSettingsSetCustomMapAreaCountEnabled, 2210},
        {DevSettingsGetCustomMapAreaRangeMinEnabled, DevSettingsSetCustomMapAreaRangeMinEnabled,
         2211},
        {DevSettingsGetCustomMapAreaRangeMaxEnabled, DevSettingsSetCustomMapAreaRangeMaxEnabled,
         2212},
        {DevSettingsGetCustomMapBlemishCountEnabled, DevSettingsSetCustomMapBlemishCountEnabled,
         2220},
        {DevSettingsGetCustomMapBlemishMinEdgeLengthEnabled,
         DevSettingsSetCustomMapBlemishMinEdgeLengthEnabled, 2221},
        {DevSettingsGetCustomMapBlemishMaxEdgeLengthEnabled,
         DevSettingsSetCustomMapBlemishMaxEdgeLengthEnabled, 2222},
        {DevSettingsGetCustomMapMatchCountEnabled, DevSettingsSetCustomMapMatchCountEnabled, 2230},
        {DevSettingsGetCustomMapMatchMinPercentEnabled,
         DevSettingsSetCustomMapMatchMinPercentEnabled, 2231},
        {DevSettingsGetCustomMapMatchMaxPercentEnabled,
         DevSettingsSetCustomMapMatchMaxPercentEnabled, 2232},
        {DevSettingsGetCustomMapSortPatternMapEnabled, DevSettingsSetCustomMapSortPatternMapEnabled,
         2240},
        {DevSettingsGetCustomMapSortMinPercentEnabled, DevSettingsSetCustomMapSortMinPercentEnabled,
         2241},
        {DevSettingsGetCustomMapSortMaxPercentEnabled, DevSettingsSetCustomMapSortMaxPercentEnabled,
         2242},
    };
    expectFlagsLogOnOff(hooks, cases, std::size(cases));
}

// The last two rows share event 1818, so their trace cannot show which of the two flags was
// written.
TEST_F(DevSettingsAccess, ExportFlagsLogOnAndOff) {
    const FlagCase cases[] = {
        {DevSettingsGetExportPassFailEnabled, DevSettingsSetExportPassFailEnabled, 1800},
        {DevSettingsGetExportInspNameEnabled, DevSettingsSetExportInspNameEnabled, 1801},
        {DevSettingsGetExportSensorResultNameEnabled, DevSettingsSetExportSensorResultNameEnabled,
         1819},
        {DevSettingsGetExportSensorResultPassFailEnabled,
         DevSettingsSetExportSensorResultPassFailEnabled, 1820},
        {DevSettingsGetExportSensorResultExecTimeEnabled,
         DevSettingsSetExportSensorResultExecTimeEnabled, 1821},
        {DevSettingsGetExportAreaCountEnabled, DevSettingsSetExportAreaCountEnabled, 1802},
        {DevSettingsGetExportMatchCountEnabled, DevSettingsSetExportMatchCountEnabled, 1805},
        {DevSettingsGetExportBlemishCountEnabled, DevSettingsSetExportBlemishCountEnabled, 1804},
        {DevSettingsGetExportSortNamesEnabled, DevSettingsSetExportSortNamesEnabled, 1807},
        {DevSettingsGetExportSortNumbersEnabled, DevSettingsSetExportSortNumbersEnabled, 1806},
        {DevSettingsGetExportToolResultEnabled, DevSettingsSetExportToolResultEnabled, 1808},
        {DevSettingsGetExportFrameNumberEnabled, DevSettingsSetExportFrameNumberEnabled, 1810},
        {DevSettingsGetExportInspTimeEnabled, DevSettingsSetExportInspTimeEnabled, 1809},
        {DevSettingsGetExportAreaRangeEnabled, DevSettingsSetExportAreaRangeEnabled, 1811},
        {DevSettingsGetExportBlemishEdgeLenRangeEnabled,
         DevSettingsSetExportBlemishEdgeLenRangeEnabled, 1812},
        {DevSettingsGetExportMatchPercentEnabled, DevSettingsSetExportMatchPercentEnabled, 1813},
        {DevSettingsGetExportSortPercentMatchEnabled, DevSettingsSetExportSortPercentMatchEnabled,
         1815},
        {DevSettingsGetExportSortCountEnabled, DevSettingsSetExportSortCountEnabled, 1814},
        {DevSettingsGetExportBarcodeTypeEnabled, DevSettingsSetExportBarcodeTypeEnabled, 1816},
        {DevSettingsGetExportBarcodeCountEnabled, DevSettingsSetExportBarcodeCountEnabled, 1817},
        {DevSettingsGetExportBarcodeDataEnabled, DevSettingsSetExportBarcodeDataEnabled, 1818},
        {DevSettingsGetExportBarcodeDataLengthEnabled, DevSettingsSetExportBarcodeDataLengthEnabled,
         1818},
    };
    expectFlagsLogOnOff(hooks, cases, std::size(cases));
    // Each setter reaches its own field.
    live().DataToExport = DataToExport();
    DevSettingsSetExportBarcodeDataLengthEnabled(1, kA, kB);
    EXPECT_EQ(live().DataToExport.BarcodeDataLengthEnabled, 1);
    EXPECT_EQ(live().DataToExport.BarcodeDataEnabled, 0);
}

// Sort patterns are numbered 0 to 10 and the number is used directly as the index, without an
// offset: setting pattern 3 changes element 3.
TEST_F(DevSettingsAccess, CustomMapPatternsAndCounts) {
    EXPECT_EQ(DevSettingsSetCustomMapSortPatternEnabled(3, 1, kA, kB), 0);
    EXPECT_EQ(DevSettingsSetCustomMapSortPatternEnabled(10, 0, kA, kB), 0);
    EXPECT_EQ(hooks.take(), (Trace{"lock", "unlock", "text 2243 'Pattern 3 ON'", "lock", "unlock",
                                   "text 2243 'Pattern 10 OFF'"}));
    EXPECT_EQ(DevSettingsGetCustomMapSortPatternEnabled(3), 1);
    EXPECT_EQ(live().CustomIEMap.SortPatternCountEnabled[3], 1);
    // The values just outside either end. Both are refused without a lock or an error report, and
    // reading them answers 0, the same as a pattern that is switched off.
    for (int32_t index : {-1, 11}) {
        EXPECT_EQ(DevSettingsSetCustomMapSortPatternEnabled(index, 1, kA, kB), 2) << index;
        EXPECT_EQ(DevSettingsGetCustomMapSortPatternEnabled(index), 0) << index;
    }
    EXPECT_EQ(hooks.take(), Trace{});

    EXPECT_EQ(DevSettingsSetCustomMapAreaToolCount(2, kA, kB), 0);
    // Negative on purpose: tool counts are stored and logged without a check.
    EXPECT_EQ(DevSettingsSetCustomMapBlemishToolCount(-3, kA, kB), 0);
    EXPECT_EQ(DevSettingsSetCustomMapMatchToolCount(4, kA, kB), 0);
    EXPECT_EQ(DevSettingsSetCustomMapSortToolCount(5, kA, kB), 0);
    EXPECT_EQ(hooks.take(),
              (Trace{"lock", "unlock", "text 2213 '2'", "lock", "unlock", "text 2223 '-3'", "lock",
                     "unlock", "text 2233 '4'", "lock", "unlock", "text 2244 '5'"}));
    EXPECT_EQ(DevSettingsGetCustomMapBlemishToolCount(), -3);

    EXPECT_TRUE(DevSettingsClearCustomMapToolCounts());
    // Clearing goes through the four stores one after the other, each with its own lock and event.
    // It is not one locked step, so another caller may see some counts cleared and others not yet.
    EXPECT_EQ(hooks.take(),
              (Trace{"lock", "unlock", "text 2213 '0'", "lock", "unlock", "text 2223 '0'", "lock",
                     "unlock", "text 2233 '0'", "lock", "unlock", "text 2244 '0'"}));
    for (const RecordingSettingsHooks::Context& c : hooks.contexts) {
        EXPECT_EQ(c.ctxA, 1);
        EXPECT_EQ(c.ctxB, 1);
    }
    EXPECT_EQ(DevSettingsGetCustomMapAreaToolCount() + DevSettingsGetCustomMapMatchToolCount() +
                  DevSettingsGetCustomMapSortToolCount(),
              0);
}

// The size is the sum over the tool kinds of the count times the bytes one tool needs, and the
// bytes follow from the flags that are switched on. With only the area count enabled a tool needs
// 2 bytes, so two tools give 4.
TEST_F(DevSettingsAccess, CustomMapSize) {
    CustomIEMap& m = live().CustomIEMap;
    m = CustomIEMap();
    m.AreaCountEnabled = 1;
    m.AreaToolCount = 2;
    EXPECT_EQ(DevSettingsGetCustomMapSize(), 4);

    // Everything set, one tool of each kind: Area and Blemish 11 + 1 + 2 x 3,
    // Match 11 + 1 + 2 + 1 + 1, Sort 11 + 1 + 3 + 11 patterns.
    m.SensorNameEnabled = m.SensorTypeIdEnabled = 1;
    m.AreaRangeMinEnabled = m.AreaRangeMaxEnabled = 1;
    m.BlemishCountEnabled = m.BlemishMinEdgeLengthEnabled = m.BlemishMaxEdgeLengthEnabled = 1;
    m.MatchCountEnabled = m.MatchMinPercentEnabled = m.MatchMaxPercentEnabled = 1;
    m.SortPatternMapEnabled = m.SortMinPercentEnabled = m.SortMaxPercentEnabled = 1;
    // Any value other than 0 counts as one enabled pattern. Eleven patterns add 11 bytes; adding
    // up the stored values would give 77.
    std::fill(std::begin(m.SortPatternCountEnabled), std::end(m.SortPatternCountEnabled), 7);
    m.AreaToolCount = m.BlemishToolCount = m.MatchToolCount = m.SortToolCount = 1;
    // One tool of each kind: 18 + 18 + 16 + 26 = 78.
    EXPECT_EQ(DevSettingsGetCustomMapSize(), 18 + 18 + 16 + 26);
    // Cutting the count to a byte turns 258 into 2, so the area part doubles to 36 and the total
    // becomes 96.
    m.AreaToolCount = 0x102; // the low byte counts: 2
    EXPECT_EQ(DevSettingsGetCustomMapSize(), 2 * 18 + 18 + 16 + 26);

    // Back to the small map of 4 bytes, so the limits below can be worked out by hand.
    m = CustomIEMap();
    m.AreaCountEnabled = 1;
    m.AreaToolCount = 2;
    live().ProfinetModuleMapSettings.Profinet_SenOut_ModuleSize = 7;
    // The map may fill only half of the module, so 4 bytes need a module of 8; 7 is one short. The
    // size passed in is used here, not the stored 7.
    EXPECT_TRUE(DevSettingsIsSenOutModuleSizeEnough(8));
    EXPECT_FALSE(DevSettingsIsSenOutModuleSizeEnough(7));
    // -1 stands for the stored module size: with 7 stored the answer is no, and with 64 stored
    // below it is yes.
    EXPECT_FALSE(DevSettingsIsSenOutModuleSizeEnough(-1));
    live().ProfinetModuleMapSettings.Profinet_SenOut_ModuleSize = 64;
    EXPECT_TRUE(DevSettingsIsSenOutModuleSizeEnough(-1));

    EXPECT_EQ(DevSettingsGetIndustrialEthMapLimit(), 112);
    // Mode 4 is PROFINET, where the limit depends on the module: half of the 64 stored above is
    // 32. In the default mode it is a fixed 112.
    live().IndustrialEthSettings.IndustrialEthMode = 4;
    EXPECT_EQ(DevSettingsGetIndustrialEthMapLimit(), 32) << "half the module size on PROFINET";
}

TEST_F(DevSettingsAccess, IndustrialEthernetTakesNoLock) {
    // Stays in force for the whole test, table included. Every call still succeeds, which shows
    // that none of them asks for the lock.
    hooks.lockAnswer = 9;
    DevSettingsSetIndustrialEthMode(4, kA, kB);
    DevSettingsSetIndustrialEthMode(1, kA, kB);
    DevSettingsSetIndustrialEthMode(0, kA, kB);
    // 7 has no event of its own, so it leaves no trace entry, but it is stored, and the function
    // below counts it as enabled.
    DevSettingsSetIndustrialEthMode(7, kA, kB);
    EXPECT_EQ(DevSettingsGetIndustrialEthMode(), 7) << "stored unchecked";
    EXPECT_TRUE(DevSettingsIsIndustrialEthEnabled());
    DevSettingsSetIndustrialEthMap(1, kA, kB);
    DevSettingsSetIndustrialEthMap(0, kA, kB);
    DevSettingsSetIndustrialEthMap(5, kA, kB);
    EXPECT_EQ(DevSettingsGetIndustrialEthMap(), 5);
    // Seven calls leave five entries: mode 7 and map 5 are stored silently. The PROFINET and
    // MODBUS modes log a text under 1902, while mode 0 has its own event 1901.
    EXPECT_EQ(hooks.take(), (Trace{"text 1902 'PROFINET'", "text 1902 'MODBUS'", "event 1901",
                                   "event 1916", "event 1915"}));

    // Refusals answer 2 and keep the stored value. The string byte length and the string format
    // share error 136, so the code alone does not say which was refused. Detailed logging refuses
    // nothing: 0x101 is cut to its low byte, 1, and a 2 is stored without an event.
    const SetterCase cases[] = {
        {"32-bit 1",
         none,
         [] { return DevSettingsSetIndustrialEth32BitFormat(1, kA, kB); },
         0,
         {"event 1904"},
         [] { return live().IndustrialEthSettings.IndustrialEth32BitFormat; },
         1},
        {"32-bit 0",
         [] { live().IndustrialEthSettings.IndustrialEth32BitFormat = 1; },
         [] { return DevSettingsSetIndustrialEth32BitFormat(0, kA, kB); },
         0,
         {"event 1905"},
         [] { return live().IndustrialEthSettings.IndustrialEth32BitFormat; },
         0},
        {"32-bit 2",
         none,
         [] { return DevSettingsSetIndustrialEth32BitFormat(2, kA, kB); },
         2,
         {"error 134"},
         [] { return live().IndustrialEthSettings.IndustrialEth32BitFormat; },
         0},
        {"byte length 1",
         none,
         [] { return DevSettingsSetIndustrialEthStringByteLength(1, kA, kB); },
         0,
         {"text 1906 '4 Bytes'"},
         [] { return live().IndustrialEthSettings.IndustrialEthStringByteLength; },
         1},
        {"byte length 2",
         none,
         [] { return DevSettingsSetIndustrialEthStringByteLength(2, kA, kB); },
         2,
         {"error 136"},
         [] { return live().IndustrialEthSettings.IndustrialEthStringByteLength; },
         0},
        {"string format 0",
         none,
         [] { return DevSettingsSetIndustrialEthStringFormat(0, kA, kB); },
         0,
         {"text 1907 'L|H'"},
         [] { return live().IndustrialEthSettings.IndustrialEthStringFormat; },
         0},
        {"string format 5",
         none,
         [] { return DevSettingsSetIndustrialEthStringFormat(5, kA, kB); },
         2,
         {"error 136"},
         [] { return live().IndustrialEthSettings.IndustrialEthStringFormat; },
         1},
        {"detailed logging 0",
         [] { live().IndustrialEthSettings.IndustrialEthEnableDetailedLogging = 1; },
         [] { return DevSettingsSetIndustrialEthDetailedLogging(0, kA, kB); },
         0,
         {"text 1909 'Enable'"},
         [] { return live().IndustrialEthSettings.IndustrialEthEnableDetailedLogging; },
         0},
        {"detailed logging 1",
         none,
         [] { return DevSettingsSetIndustrialEthDetailedLogging(0x101, kA, kB); },
         0,
         {"text 1909 'Disable'"},
         [] { return live().IndustrialEthSettings.IndustrialEthEnableDetailedLogging; },
         1},
        {"detailed logging 2 stored silently",
         none,
         [] { return DevSettingsSetIndustrialEthDetailedLogging(2, kA, kB); },
         0,
         {},
         [] { return live().IndustrialEthSettings.IndustrialEthEnableDetailedLogging; },
         2},
    };
    expectSetterCases(cases);
}

// The two string sizes are stored unchecked, as the -4 shows, and logged as numbers. The module
// size is logged as a text chosen by the model.
TEST_F(DevSettingsAccess, ProfinetSizes) {
    EXPECT_EQ(DevSettingsSetProfinetCCReqStringSize(64, kA, kB), 0);
    EXPECT_EQ(DevSettingsSetProfinetCCRespStringSize(-4, kA, kB), 0);
    EXPECT_EQ(hooks.take(),
              (Trace{"lock", "unlock", "int 2256=64", "lock", "unlock", "int 2257=-4"}));
    EXPECT_EQ(live().ProfinetModuleMapSettings.Profinet_CCReq_StringSize, 64);
    EXPECT_EQ(live().ProfinetModuleMapSettings.Profinet_CCResp_StringSize, -4);

    // The same size can have different names: 200 is 'Default Map' in one group and a plain number
    // in the other, and 408 is 'Multi Barcodes Map' in one and a plain number in the other. The
    // edition and the product line change together here, so the table does not show which of them
    // decides.
    const struct {
        Edition edition;
        uint32_t productLine;
        int32_t size;
        const char* logged;
    } cases[] = {
        {Edition::Marq, 2, 16, "text 2258 'Barcode1 16 Bytes'"},
        {Edition::Marq, 2, 1024, "text 2258 'Barcode1 1024 Bytes'"},
        {Edition::Marq, 2, 408, "text 2258 'Multi Barcodes Map'"},
        {Edition::Marq, 2, 200, "text 2258 '200'"},
        {Edition::Tolv, 1, 200, "text 2258 'Default Map'"},
        {Edition::Tolv, 1, 64, "text 2258 'Custom 64 Bytes'"},
        {Edition::Tolv, 1, 408, "text 2258 '408'"},
        {Edition::Tolv, 1, 100, "text 2258 '100'"},
    };
    for (const auto& c : cases) {
        // Before the call, because the text is chosen from the model in force when the size is
        // set. TearDown restores the edition after the last rows.
        setModel(c.productLine, c.edition);
        hooks.take();
        EXPECT_EQ(DevSettingsSetProfinetSenOutModuleSize(c.size, kA, kB), 0);
        // A size without a name is stored like any other; the name affects only the log.
        EXPECT_EQ(live().ProfinetModuleMapSettings.Profinet_SenOut_ModuleSize, c.size);
        EXPECT_EQ(hooks.take(), (Trace{"lock", "unlock", c.logged}));
    }
}

// Copying in replaces the whole record under one lock and logs no events for the fields that
// changed, unlike the single setters.
TEST_F(DevSettingsAccess, WholeRecordCopies) {
    DeviceSettings other;
    other.FailHoldTime = 1234;
    other.SetSensorName(u"copied");
    EXPECT_EQ(DevSettingsCopyIn(other), 0);
    EXPECT_EQ(live().FailHoldTime, 1234);
    DeviceSettings out;
    EXPECT_EQ(DevSettingsCopyOut(out), 0);
    EXPECT_EQ(std::u16string(out.SensorName), u"copied");
    EXPECT_EQ(hooks.take(), (Trace{"lock", "unlock", "lock", "unlock"}));
}

// Uses no fixture: the validators answer yes or no and need neither the hooks nor a prepared
// record. Only the trigger check depends on outside state, the product line, which is set further
// down.
TEST(DevSettingsValidators, AcceptWhatTheirSettingsAccept) {
    // Most rows test both ends of a range. An output function must be a single bit: 3 (1 + 2) and
    // 96 (64 + 32) are refused because two bits are set, 2048 because it lies above the highest
    // function, 1024.
    const struct {
        const char* name;
        bool (*valid)(int32_t);
        std::vector<int32_t> accepted;
        std::vector<int32_t> refused;
    } cases[] = {
        {"width", DevSettingsIsValidOutputWidth, {10, 10000}, {9, 10001, -10}},
        {"period", DevSettingsIsValidTriggerPeriod, {10, 500}, {0, 10001}},
        {"strobe", DevSettingsIsValidStrobeMode, {0, 2}, {3, -1}},
        {"external strobe", DevSettingsIsValidExternalStrobeMode, {0, 1}, {3, -2}},
        {"binary", DevSettingsIsValidBinary, {0, 1}, {2, -1}},
        {"function",
         DevSettingsIsValidOutputFunction,
         {1, 2, 16, 512, 1024},
         {0, 3, 2048, -1024, 96}},
    };
    for (const auto& c : cases) {
        for (int32_t v : c.accepted)
            EXPECT_TRUE(c.valid(v)) << c.name << " " << v;
        for (int32_t v : c.refused)
            EXPECT_FALSE(c.valid(v)) << c.name << " " << v;
    }
    // SetUp does not run for this test, so the product line has to be set here; otherwise the
    // answers would depend on which test ran before.
    setBarcodeLine();
    for (int32_t mode : {16, 32, 48, 256, 512})
        EXPECT_TRUE(DevSettingsIsTriggerModeAllowed(mode)) << mode;
    for (int32_t mode : {0, 1, 2, 64})
        EXPECT_FALSE(DevSettingsIsTriggerModeAllowed(mode)) << mode;
    // Modes 256 and 512 are allowed on both lines. 16, 32 and their sum 48 belong to the barcode
    // line alone, and 0, 1 and 2 to the other one, so a mode stored on one line can be invalid
    // after a change of model.
    setOtherLine();
    for (int32_t mode : {0, 1, 2, 256, 512})
        EXPECT_TRUE(DevSettingsIsTriggerModeAllowed(mode)) << mode;
    for (int32_t mode : {16, 32, 48})
        EXPECT_FALSE(DevSettingsIsTriggerModeAllowed(mode)) << mode;
}

} // namespace
