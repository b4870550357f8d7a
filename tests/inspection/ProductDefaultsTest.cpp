/*
 * Checks the values a product starts from: fixed geometry and texts, values that depend on the
 * device model and edition, and the default records that SetProductDefaults fills. The model and
 * edition are state shared by the whole program, so the fixture resets them around each test. The
 * records are shared as well but are not reset, which makes the order of the tests matter for the
 * one that looks at their static values.
 */
#include "inspection/ProductDefaults.h"

#include "inspection/DeviceModel.h"
#include "inspection/Inspection.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

class ProductDefaultsTest : public ::testing::Test {
protected:
    void SetUp() override { reset(); }
    void TearDown() override { reset(); }
    static void reset() {
        // The getter returns a reference, so this assignment overwrites the shared model
        // information itself. Nothing here undoes SetProductDefaults.
        GetDeviceModelInfo() = DeviceModelInfo();
        SetEdition(Edition::Marq);
    }
};

TEST_F(ProductDefaultsTest, ImageGeometryAndFixedTexts) {
    EXPECT_EQ(GetSensorWidth(), 752);
    EXPECT_EQ(GetSensorHeight(), 480);
    // The flag chooses between the full sensor size and half of it in each direction: 752 by 480
    // or 376 by 240.
    EXPECT_EQ(GetImageWidth(true), 752);
    EXPECT_EQ(GetImageWidth(false), 376);
    EXPECT_EQ(GetImageHeight(true), 480);
    EXPECT_EQ(GetImageHeight(false), 240);
    EXPECT_EQ(GetPyramidLevelLimit(), 2);
    EXPECT_EQ(GetDefaultInternalStrobeMode(), 1);
    EXPECT_STREQ(GetPlatformName(), "Quelo Maxo");
    EXPECT_STREQ(GetFirmwareVersion(), "2.2.0");
}

TEST_F(ProductDefaultsTest, ModelDecidesHeapTriggerGradientsAndDisplayTimeout) {
    struct Case {
        int32_t modelId;
        uint32_t heapBytes;
        int32_t triggerMode;
        bool gradients;
        int32_t maxDisplayTimeout;
    };
    // The display time-out varies independently of the other columns: models 3 and 10 share heap,
    // trigger mode and gradients but differ in 600 against 28800.
    const Case cases[] = {
        {259, 49152, 48, false, 600},       // barcode line, embedded display
        {0x10108, 49152, 48, false, 28800}, // demonstration line, remote display
        {3, 2097152, 1, true, 600},         // general inspection line
        {10, 2097152, 1, true, 28800},
    };
    for (const Case& c : cases) {
        // Fatal, because after a refused model the getters would not be answering for this case.
        ASSERT_TRUE(SetDeviceModel(c.modelId));
        EXPECT_EQ(GetInspectionHeapSize(), c.heapBytes) << c.modelId;
        EXPECT_EQ(GetDefaultTriggerMode(), c.triggerMode) << c.modelId;
        EXPECT_EQ(NeedsGradientBuffers(), c.gradients) << c.modelId;
        EXPECT_EQ(GetMaxDisplayTimeout(), c.maxDisplayTimeout) << c.modelId;
    }
    // The same model, 259, had a heap of 49152 bytes under the edition set by the fixture; here it
    // must get 2097152. The edition is therefore part of the choice, and it is set before the
    // model.
    SetEdition(Edition::Tolv);
    ASSERT_TRUE(SetDeviceModel(259));
    EXPECT_EQ(GetInspectionHeapSize(), 2097152u);
}

TEST_F(ProductDefaultsTest, RecordsHoldStaticValuesUntilTheProductsAreSet) {
    // Statics first: this test must run before anything calls SetProductDefaults
    // in this program, so it checks the values that differ from the product's.
    const InspectionDefaults& inspection = GetInspectionDefaults();
    // The platform text shows whether the records still hold their static values. If
    // SetProductDefaults has already run in this process, these checks are skipped and the test
    // goes on with the product's values.
    if (std::strcmp(inspection.platform, "unspecified") == 0) {
        EXPECT_EQ(inspection.exposure.minimum, 1);
        EXPECT_EQ(inspection.exposure.maximum, 1000000);
        EXPECT_EQ(inspection.capLevel.value, 1);
        // Both corners belong to the field: 28 to 347 is 347 - 28 + 1 = 320 columns.
        EXPECT_EQ(inspection.fov.p0.x, 28);
        EXPECT_EQ(inspection.fov.p1.x, 347);
        EXPECT_EQ(GetLocateDefaults().path.startPoint, VC::FloatPoint(100.0f, 100.0f));
        EXPECT_EQ(GetLocateDefaults().sensitivity.value, 75);
    }
    // The reference taken above is kept, so the checks that follow also require the call to update
    // the same record in place.
    SetProductDefaults();
    EXPECT_STREQ(inspection.platform, "Quelo Maxo");
    EXPECT_STREQ(inspection.firmwareVersion, "2.2.0");
    EXPECT_EQ(inspection.number.maximum, 30);
    EXPECT_EQ(inspection.gain.value, 20);
    EXPECT_EQ(inspection.gain.maximum, 100);
    EXPECT_EQ(inspection.exposure.value, 2000);
    EXPECT_EQ(inspection.exposure.minimum, 117);
    EXPECT_EQ(inspection.exposure.maximum, 1048533);
    EXPECT_EQ(inspection.capLevel.value, 0);
    EXPECT_EQ(inspection.capLevel.maximum, 0);
    EXPECT_EQ(inspection.fov.p0.x, 0);
    // The far corner is the last pixel, not the size: 751 and 479 for a sensor of 752 by 480.
    EXPECT_EQ(inspection.fov.p1.x, 751);
    EXPECT_EQ(inspection.fov.p1.y, 479);
    EXPECT_EQ(inspection.baseResolution.x, 752);
    EXPECT_FLOAT_EQ(inspection.timeoutMs.value, 2000.0f);
    EXPECT_FLOAT_EQ(inspection.timeoutMs.minimum, 10.0f);
    EXPECT_FLOAT_EQ(inspection.timeoutMs.maximum, 120000.0f);

    const LocateDefaults& locate = GetLocateDefaults();
    EXPECT_EQ(locate.path.startPoint, VC::FloatPoint(40.0f, 120.0f));
    EXPECT_EQ(locate.path.endPoint, VC::FloatPoint(200.0f, 120.0f));
    // The span is not the distance between the end points, which lie 160 apart.
    EXPECT_FLOAT_EQ(locate.path.getSpan(), 13.0f);
    EXPECT_EQ(locate.sensitivity.value, 60);
}

TEST_F(ProductDefaultsTest, ToolRecordsAfterSetProductDefaults) {
    SetProductDefaults();
    const AreaDefaults& area = GetAreaDefaults();
    const VC::Rectangle region = area.region.primary.getRectangle();
    EXPECT_EQ(area.region.primary.getTypeId(), VC::kShapeTypeRectangle);
    // Around this centre, a width of 240 and a height of 160 cover x from 40 to 280 and y from 40
    // to 200.
    EXPECT_EQ(region.center, VC::FloatPoint(160.0f, 120.0f));
    EXPECT_FLOAT_EQ(region.width, 240.0f);
    EXPECT_FLOAT_EQ(region.height, 160.0f);
    EXPECT_FALSE(area.region.hasMasks());
    EXPECT_EQ(area.maxIntensity.maximum, 255);
    EXPECT_EQ(area.minBlobArea.value, 20);
    EXPECT_EQ(area.maxBlobArea.value, 33000);
    // The largest blob allowed is the whole sensor, 752 * 480 = 360960 pixels.
    EXPECT_EQ(area.maxBlobArea.maximum, 752 * 480);

    const BarcodeDefaults& barcode = GetBarcodeDefaults();
    EXPECT_EQ(barcode.symbologySelection, 0x10801u);
    EXPECT_EQ(barcode.dmFilters, 1);
    EXPECT_TRUE(barcode.qrRelaxedQuietZone);
    EXPECT_FALSE(barcode.dotPeened || barcode.relaxedQuietZone || barcode.checksumEnabled ||
                 barcode.unicodeEnable);
    EXPECT_EQ(barcode.qrCodeColor, 2);
    EXPECT_EQ(barcode.codesToFind.maximum, 10);

    const BlemishDefaults& blemish = GetBlemishDefaults();
    // Compared with the area record instead of with numbers, so a change to one region alone fails
    // here.
    EXPECT_TRUE(blemish.region.isEqual(area.region));
    EXPECT_EQ(blemish.maxEdgeLength.minimum, 1);
    EXPECT_EQ(blemish.sensitivity.value, 60);

    const MatchDefaults& match = GetMatchDefaults();
    EXPECT_EQ(match.qualityThreshold.minimum, 1);
    EXPECT_FLOAT_EQ(match.rotationRangeDegrees.maximum, 180.0f);
    const SortDefaults& sort = GetSortDefaults();
    // The Sort values are tied to the Match values, so the two records must change together.
    EXPECT_EQ(sort.qualityThreshold.value, match.qualityThreshold.value);
    EXPECT_FLOAT_EQ(sort.timeoutMs.value, match.timeoutMs.value);
    // The lower limit belongs to the range: 10.0 is accepted and 9.9 is not.
    EXPECT_TRUE(sort.timeoutMs.contains(10.0f));
    EXPECT_FALSE(sort.timeoutMs.contains(9.9f));
}

} // namespace
