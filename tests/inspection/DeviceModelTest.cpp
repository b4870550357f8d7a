/*
 * Tests the device descriptor, a 32-bit word of packed model fields, and the free functions that
 * answer questions about the current model. The earlier tests mostly work on descriptors of their
 * own: ids or ready-made words go in, and the fields or the whole word are compared with values
 * worked out here. The later ones go through the shared descriptor returned by GetDeviceModelInfo
 * and through the current edition, on which some answers depend. Both outlive a test, so the
 * fixture resets them before and after, and a test that loops over cases overwrites what the
 * previous case left.
 */
#include "inspection/DeviceModel.h"

#include <gtest/gtest.h>

namespace {

// The order matters: the brace lists in fieldsOf and in the case table fill these members by
// position, so a reordered member would silently shift the expected values.
struct Fields {
    uint32_t generation, display, productLine, serial, ethernet, light, color, outputCount;
};

Fields fieldsOf(const DeviceModelInfo& m) {
    return {m.GetGeneration(),  m.GetDisplayField(),    m.GetProductField(),
            m.GetSerialField(), m.GetEthernetField(),   m.GetLightField(),
            m.GetColorField(),  m.GetOutputCountField()};
}

// Packs the fields the way the configuration header stores them, written
// independently of the code under test from the bit table.
uint32_t packed(const Fields& f) {
    return 0x80000000u | f.generation | f.display << 8 | f.productLine << 12 | f.serial << 16 |
           f.ethernet << 18 | f.light << 20 | f.color << 23 | f.outputCount << 24;
}

class DeviceModelTest : public ::testing::Test {
protected:
    // The descriptor and the edition are process-wide, so a test must not depend on what ran
    // before it.
    void SetUp() override {
        GetDeviceModelInfo() = DeviceModelInfo();
        SetEdition(Edition::Marq);
    }
    void TearDown() override {
        GetDeviceModelInfo() = DeviceModelInfo();
        SetEdition(Edition::Marq);
    }
};

TEST_F(DeviceModelTest, UnpacksEveryModelIdOfBothGenerations) {
    // An id has a meaning only together with its numbering: legacy picks SetFromLegacyCode,
    // otherwise SetFromBoardCode reads it. Several ids map to the same fields, for example 3 and
    // 0x10003, or legacy 0 and 1.
    struct Case {
        int32_t id;
        bool legacy;
        Fields expected;
    };
    const Case cases[] = {
        {3, false, {2, 0, 1, 1, 1, 1, 0, 2}},       {0x10003, false, {2, 0, 1, 1, 1, 1, 0, 2}},
        {4, false, {2, 1, 1, 1, 1, 1, 0, 2}},       {9, false, {2, 0, 1, 1, 1, 2, 0, 2}},
        {0x1000A, false, {2, 1, 1, 1, 1, 2, 0, 2}}, {259, false, {2, 0, 2, 1, 1, 1, 0, 2}},
        {0x10104, false, {2, 1, 2, 1, 1, 1, 0, 2}}, {263, false, {2, 0, 3, 1, 1, 1, 0, 2}},
        {0x10107, false, {2, 0, 3, 1, 1, 1, 0, 2}}, {264, false, {2, 1, 3, 1, 1, 1, 0, 2}},
        {265, false, {2, 0, 2, 1, 1, 2, 0, 2}},     {0x10109, false, {2, 0, 2, 1, 1, 2, 0, 2}},
        {266, false, {2, 1, 2, 1, 1, 2, 0, 2}},     {267, false, {2, 0, 3, 1, 1, 2, 0, 2}},
        {0x1010C, false, {2, 1, 3, 1, 1, 2, 0, 2}}, {0, true, {1, 0, 1, 0, 0, 1, 0, 1}},
        {1, true, {1, 0, 1, 0, 0, 1, 0, 1}},        {2, true, {1, 1, 1, 0, 0, 1, 0, 1}},
        {5, true, {1, 0, 1, 0, 0, 2, 0, 1}},        {6, true, {1, 1, 1, 0, 0, 2, 0, 1}},
        {256, true, {1, 0, 2, 1, 0, 1, 0, 1}},      {257, true, {1, 0, 2, 1, 0, 1, 0, 1}},
        {258, true, {1, 1, 2, 1, 0, 1, 0, 1}},      {261, true, {1, 0, 2, 1, 0, 2, 0, 1}},
        {262, true, {1, 1, 2, 1, 0, 2, 0, 1}},      {272, true, {1, 1, 3, 1, 0, 1, 0, 1}},
    };
    for (const Case& c : cases) {
        DeviceModelInfo m;
        const bool accepted = c.legacy ? m.SetFromLegacyCode(c.id) : m.SetFromBoardCode(c.id);
        ASSERT_TRUE(accepted) << "id " << c.id;
        const Fields f = fieldsOf(m);
        EXPECT_EQ(packed(f), packed(c.expected)) << "id " << c.id;
        // Comparing the whole word also shows that bit 31 is set and that bits 28 to 30 stay zero
        // in a fresh descriptor, which the field getters would not reveal.
        EXPECT_EQ(m.GetCode(), packed(c.expected)) << "id " << c.id;
        EXPECT_TRUE(m.IsSet());
    }
}

TEST_F(DeviceModelTest, RefusesUnknownIdsAndLeavesDescriptorAlone) {
    // These sit next to accepted ids: 0x10105 and 0x10106 fall in the gap between 0x10104 and
    // 0x10107, while 5 and 261 are known only to the legacy numbering. 0x7FFFFFFF has bit 31
    // clear, so it is not taken as a ready-made word.
    const int32_t refusedBoard[] = {0x10105, 0x10106, 0, 5, 261, 0x20003, 0x7FFFFFFF};
    // 3, 4 and 259 are board ids, and 273 is one past the highest legacy id in the table above. -1
    // has bit 31 set, yet is refused, because a ready-made word is accepted through
    // SetFromBoardCode and not here.
    const int32_t refusedLegacy[] = {3, 4, 259, 0x10107, -1, 273};
    DeviceModelInfo m;
    // The descriptor starts from a valid model, so a refused id that still wrote a field would
    // change the word compared at the end.
    ASSERT_TRUE(m.SetFromBoardCode(265));
    const uint32_t before = m.GetCode();
    for (int32_t id : refusedBoard)
        EXPECT_FALSE(m.SetFromBoardCode(id)) << id;
    for (int32_t id : refusedLegacy)
        EXPECT_FALSE(m.SetFromLegacyCode(id)) << id;
    EXPECT_EQ(m.GetCode(), before);
}

TEST_F(DeviceModelTest, BoardCodeIsTheWordItselfKeepingBits28To30) {
    DeviceModelInfo m;
    m.code = 0x50000000u;
    // Bit 31 marks the argument as a packed word instead of an id. Its low 28 bits and the flag
    // replace the old ones, while 0x50000000 from before survives: 0x81113001 becomes 0xD1113001.
    ASSERT_TRUE(m.SetFromBoardCode(static_cast<int32_t>(0x81113001u)));
    EXPECT_EQ(m.GetCode(), 0xD1113001u);
    const Fields f = fieldsOf(m);
    EXPECT_EQ(f.generation, 1u);
    EXPECT_EQ(f.display, 0u);
    EXPECT_EQ(f.productLine, 3u);
    EXPECT_EQ(f.serial, 1u);
    EXPECT_EQ(f.ethernet, 0u);
    EXPECT_EQ(f.light, 1u);
    EXPECT_EQ(f.color, 0u);
    EXPECT_EQ(f.outputCount, 1u);
}

TEST_F(DeviceModelTest, FileNameBoardsAnswerTheirCapabilities) {
    ASSERT_TRUE(SetDeviceModel(static_cast<int32_t>(0x81113001u)));
    EXPECT_FALSE(HasEthernet());
    EXPECT_TRUE(HasSerialPort());
    EXPECT_TRUE(IsMarqProductLine());
    EXPECT_TRUE(IsFirstGeneration());
    EXPECT_FALSE(IsTolvEdition());

    ASSERT_TRUE(SetDeviceModel(0x00010107));
    // The stored code is the packed word and not the id that was passed in. Id 0x10107 becomes
    // 0x82153002.
    EXPECT_NE(GetModelCode(), 0x10107u);
    EXPECT_TRUE(GetModelCode() & 0x80000000u);
    EXPECT_TRUE(HasEthernet());
    EXPECT_TRUE(IsSecondGeneration());
    // The count is one more than the stored field: the field holds 2 for this model, the answer is
    // 3.
    EXPECT_EQ(GetDeviceModelInfo().GetOutputCount(), 3u);
    EXPECT_EQ(GetDisplayKind(), 2);
    EXPECT_TRUE(IsEmbeddedDisplay());
}

TEST_F(DeviceModelTest, EveryFieldSetterRoundTripsAndKeepsTheOthers) {
    struct Setter {
        bool (DeviceModelInfo::*set)(uint32_t);
        uint32_t (DeviceModelInfo::*get)() const;
        uint32_t maxValue;
    };
    const Setter setters[] = {
        {&DeviceModelInfo::SetGeneration, &DeviceModelInfo::GetGeneration, 0xFF},
        {&DeviceModelInfo::SetDisplayField, &DeviceModelInfo::GetDisplayField, 0xF},
        {&DeviceModelInfo::SetSerialField, &DeviceModelInfo::GetSerialField, 0x3},
        {&DeviceModelInfo::SetEthernetField, &DeviceModelInfo::GetEthernetField, 0x3},
        {&DeviceModelInfo::SetLightField, &DeviceModelInfo::GetLightField, 0x7},
        {&DeviceModelInfo::SetColorField, &DeviceModelInfo::GetColorField, 0x1},
        {&DeviceModelInfo::SetOutputCountField, &DeviceModelInfo::GetOutputCountField, 0xF},
    };
    for (const Setter& s : setters) {
        // Each value is written twice, first as it is and then with the bit just above the field
        // added. For the two-bit serial field, 1 is followed by 1 | 4 = 5, and both must read back
        // as 1.
        for (uint32_t value = 0; value <= s.maxValue; ++value) {
            DeviceModelInfo m;
            m.SetFields(2, 1, 3, 1, 1, 2, 1, 2);
            // Bits 28 to 30 belong to no field, so they are given a non-zero pattern to show a
            // setter that clears them.
            m.code |= 0x30000000u;
            const uint32_t before = m.GetCode();
            EXPECT_TRUE((m.*s.set)(value));
            EXPECT_EQ((m.*s.get)(), value);
            // Only the field's own bits may change; a wider value is masked.
            (m.*s.set)(value | (s.maxValue + 1));
            EXPECT_EQ((m.*s.get)(), value);
            EXPECT_EQ(m.GetCode() & 0x70000000u, before & 0x70000000u);
            EXPECT_TRUE(m.GetCode() & 0x80000000u);
        }
    }
}

TEST_F(DeviceModelTest, SetFieldsMasksEachFieldToItsWidth) {
    DeviceModelInfo m;
    m.SetFields(0x1FF, 0x1F, 0x1F, 0x7, 0x7, 0xF, 0x3, 0x1F);
    // Each argument is one bit wider than its field, so all fields end up full of ones. Bits 28 to
    // 30 lie outside the fields and stay zero, which leaves 0x8FFFFFFF.
    EXPECT_EQ(m.GetCode(), 0xFFFFFFFFu & ~0x70000000u);
}

TEST_F(DeviceModelTest, ClearDropsOnlyTheSetFlag) {
    DeviceModelInfo m;
    ASSERT_TRUE(m.SetFromBoardCode(259));
    const uint32_t word = m.GetCode();
    m.Clear();
    EXPECT_FALSE(m.IsSet());
    // The word reads the same after Clear, bit 31 included, so whether a model is set must be
    // asked of IsSet and not read from that bit.
    EXPECT_EQ(m.GetCode(), word);
}

TEST_F(DeviceModelTest, QueriesByGeneration) {
    struct Case {
        uint32_t generation;
        int32_t limitByGeneration, countLimit;
        uint32_t capabilityMask, clockCode, clockHz;
    };
    // Generation 0 and generation 3 share the clock of generation 1; only 2 differs. The limit
    // 2147483647 is the largest int32_t, so adding to it would overflow.
    const Case cases[] = {
        {0, 0, 0, 0, 1, 400000000u},
        {1, 1, 10, 31, 1, 400000000u},
        {2, 10, 10, 0, 2, 700000000u},
        {3, 2147483647, 50, 0xFFFFF, 1, 400000000u},
    };
    for (const Case& c : cases) {
        GetDeviceModelInfo().SetGeneration(c.generation);
        EXPECT_EQ(GetModelLimitByGeneration(), c.limitByGeneration);
        EXPECT_EQ(GetModelCountLimit(), c.countLimit);
        EXPECT_EQ(GetModelCapabilityMask(), c.capabilityMask);
        EXPECT_EQ(GetDeviceModelInfo().GetCpuClockCode(), c.clockCode);
        EXPECT_EQ(GetDeviceModelInfo().GetCpuClockHz(), c.clockHz);
        EXPECT_EQ(IsThirdGenerationC(), c.generation == 3);
        // This is a plain "differs from 1", so generation 0 also counts as not first.
        EXPECT_EQ(IsNotFirstGeneration(), c.generation != 1);
    }
}

TEST_F(DeviceModelTest, EachEditionAnswersOnlyItsOwnLine) {
    struct Case {
        uint32_t productLine;
        bool marqInMarq, tolvInTolv;
    };
    const Case cases[] = {
        {0, false, false}, {1, false, true}, {2, true, false}, {3, true, true}, {4, false, false}};
    for (const Case& c : cases) {
        GetDeviceModelInfo().SetFields(1, 0, c.productLine, 1, 0, 1, 0, 1);
        SetEdition(Edition::Marq);
        EXPECT_EQ(IsMarqProductLine(), c.marqInMarq) << c.productLine;
        EXPECT_FALSE(IsTolvEdition());
        EXPECT_TRUE(HasSerialPort());
        SetEdition(Edition::Tolv);
        EXPECT_FALSE(IsMarqProductLine());
        EXPECT_EQ(IsTolvEdition(), c.tolvInTolv) << c.productLine;
        // A first-generation model has no serial port in the general-inspection edition.
        EXPECT_EQ(HasSerialPort(), !c.tolvInTolv);
    }
}

TEST_F(DeviceModelTest, UnsetModelAnswersAsGenerationZero) {
    EXPECT_FALSE(GetDeviceModelInfo().IsSet());
    EXPECT_FALSE(HasEthernet());
    EXPECT_FALSE(HasSerialPort());
    EXPECT_FALSE(IsMarqProductLine());
    EXPECT_FALSE(IsFirstGeneration());
    // Display field 0 reads as kind 2 even without a model, so the kind alone does not tell that a
    // model is set.
    EXPECT_EQ(GetDisplayKind(), 2);
    EXPECT_EQ(GetDeviceModelInfo().GetOutputCount(), 0u);
}

TEST_F(DeviceModelTest, ListedModelsAndTheSecondGenerationShareTheirSettings) {
    struct Case {
        const char* what;
        uint32_t code;
        bool listed;
    } cases[] = {
        {"listed 0x10003", 0x10003, true},     {"listed 0x10104", 0x10104, true},
        {"listed 0x1010C", 0x1010C, true},     {"0x10109 is not listed", 0x10109, false},
        {"0x10005 is not listed", 0x10005, false},
    };
    for (const Case& c : cases) {
        // The raw id is written as the word, bypassing the unpacking. Read as packed fields, none
        // of these ids has 2 in its low byte (0x10104 has 4), so the second-generation rule cannot
        // answer for the list.
        GetDeviceModelInfo().code = c.code;
        GetDeviceModelInfo().set = 1;
        EXPECT_EQ(IsListedModelOrSecondGeneration(), c.listed) << c.what;
    }
    for (uint32_t generation : {1u, 2u, 3u}) {
        // The packed words made here match none of the listed ids, so this loop tests the
        // generation rule alone.
        GetDeviceModelInfo().SetFields(generation, 0, 2, 1, 1, 1, 0, 2);
        EXPECT_EQ(IsListedModelOrSecondGeneration(), generation == 2) << generation;
    }
}

TEST_F(DeviceModelTest, VariantsAndSmallQueries) {
    for (int32_t id : {0x10103, 0x10104, 0x10109, 0x1010A})
        EXPECT_TRUE(IsModelVariantA(id) && !IsModelVariantB(id)) << id;
    for (int32_t id : {0x10107, 0x10108, 0x1010B, 0x1010C})
        EXPECT_TRUE(IsModelVariantB(id) && !IsModelVariantA(id)) << id;
    // 259 is 0x103, the same low part as 0x10103 but without bit 16. The variant tests compare the
    // full id, so the short form does not match.
    EXPECT_FALSE(IsModelVariantA(259));
    EXPECT_TRUE(IsOne(1));
    EXPECT_FALSE(IsOne(2));
    EXPECT_EQ(ModelIdentity(-7), -7);
    EXPECT_TRUE(IsModelQuerySupported());
    EXPECT_FALSE(ModelQueryFalse());
    EXPECT_EQ(ModelQueryZero(), 0);
    EXPECT_FALSE(IsDemoEdition());
}

TEST_F(DeviceModelTest, EnumTextsNameEachValueAndUnknownOtherwise) {
    struct Case {
        const char* (*text)(int);
        int value;
        const char* expected;
    };
    // The output count text names field value 1 "TWO", one more than the value, as GetOutputCount
    // does. DisplayKindText takes the values of the display field, where 0 is embedded, and not
    // the 2 and 3 that GetDisplayKind returns.
    const Case cases[] = {
        {ModelFieldKindText, 0, "Enum"},
        {ModelFieldKindText, 1, "BitMask"},
        {ModelFieldKindText, 2, "UNKNOWN"},
        {GenerationText, 0, "UNKNOWN"},
        {GenerationText, 1, "Wave2"},
        {GenerationText, 2, "Wave2 Maxo"},
        {GenerationText, 3, "Next Wave"},
        {GenerationText, 4, "UNKNOWN"},
        {CpuClockText, 1, "400MHz"},
        {CpuClockText, 2, "700MHz"},
        {CpuClockText, 3, "1000MHz"},
        {DisplayKindText, 0, "EMBEDDED"},
        {DisplayKindText, 1, "REMOTE"},
        {DisplayKindText, -1, "UNKNOWN"},
        {SerialPortText, 0, "S_NONE"},
        {SerialPortText, 1, "S_ONE"},
        {EthernetText, 0, "E_NONE"},
        {EthernetText, 1, "E_ONE"},
        {ProductLineText, 1, "Tolv"},
        {ProductLineText, 2, "Marq"},
        {ProductLineText, 3, "DEMO"},
        {ProductLineText, 4, "Vosk"},
        {ProductLineText, 5, "UNKNOWN"},
        {LightText, 0, "NONE"},
        {LightText, 1, "LED"},
        {LightText, 2, "UV"},
        {ColorText, 0, "COLOR"},
        {ColorText, 1, "GRAYSCALE"},
        {OutputCountText, 1, "TWO"},
        {OutputCountText, 2, "THREE"},
        {OutputCountText, 0, "UNKNOWN"},
        {GenericClockText, 0, "GENERIC_MHZ_333"},
        {GenericClockText, 1, "UNKNOWN"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(c.text(c.value), c.expected) << c.expected << " " << c.value;
}

TEST_F(DeviceModelTest, DisplayAndProductLineQueries) {
    struct Case {
        uint32_t display, productLine;
        int displayKind;
        bool embedded, remoteKind, remote, lineTwo, marq;
    };
    const Case cases[] = {
        {0, 1, 2, true, false, false, false, false}, {1, 2, 3, false, true, true, true, true},
        {2, 3, 1, false, false, false, false, true}, {15, 4, 1, false, false, false, false, false},
        {0, 6, 2, true, false, false, false, true},
    };
    for (const Case& c : cases) {
        GetDeviceModelInfo().SetFields(2, c.display, c.productLine, 1, 1, 1, 0, 2);
        EXPECT_EQ(GetDisplayKind(), c.displayKind) << c.display;
        EXPECT_EQ(IsEmbeddedDisplay(), c.embedded) << c.display;
        EXPECT_EQ(IsRemoteDisplayKind(), c.remoteKind) << c.display;
        EXPECT_EQ(IsRemoteDisplay(), c.remote) << c.display;
        EXPECT_EQ(IsProductLineCodeTwo(), c.lineTwo) << c.productLine;
        EXPECT_EQ(IsMarqProductLine(), c.marq) << c.productLine;
        EXPECT_EQ(GetModelCode(), GetDeviceModelInfo().GetCode());
    }
}

} // namespace
