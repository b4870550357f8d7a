/*
 * Writes shapes, masked shapes, paths, anchors, transforms and integer lists as XML and checks
 * what the readers make of them. Good input goes through RoundTrip, which writes, prints and
 * parses again before a reader sees it. Damaged input is either written by hand and passed through
 * `parsed`, or made by cutting a line from printed text. The readers' results separate a value
 * that was read, one that is absent and one that is present but unusable, and the last is checked
 * together with its printed message.
 */
#include "inspection/XmlGeometry.h"

#include "DocumentText.h"
#include "inspection/XmlDocument.h"
#include "inspection/XmlValues.h"
#include "support/OwnedHeap.h"
#include "vision/geometry/Transform.h"
#include "vision/paths/GenericPath.h"
#include "vision/regions/MaskedGenericShape.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using Insp::XmlDocument;

namespace {

// Writes with `write` into the root of a new document, prints it and parses
// the text again, so every reader works on what a file would hold.
struct RoundTrip {
    // The writer's result is checked here, so a lambda passed in has to return true only when
    // everything was written.
    explicit RoundTrip(const std::function<bool(TiXmlElement*)>& write) {
        XmlDocument written("geometry.xml");
        EXPECT_TRUE(write(written.create("R", true)));
        // The buffer has 65,536 characters. It is cut to the printed length afterwards, so the
        // parser does not get the unused zeros at the end.
        text.assign(1 << 16, '\0');
        uint32_t length = 0;
        EXPECT_TRUE(written.print(&text[0], static_cast<uint32_t>(text.size()), length));
        text.resize(length);
        EXPECT_TRUE(document.parse(text.data(), length));
        // `written` is gone when the constructor ends, so the root is taken from the member
        // `document` and is valid only as long as this object lives.
        root = document.root("R");
    }

    std::string text;
    XmlDocument document{"geometry.xml"};
    const TiXmlElement* root = nullptr;
};

// XML needs a single root, so the body is wrapped in R and may hold several elements side by side
// or none. The caller keeps the document, because the returned element belongs to it.
const TiXmlElement* parsed(XmlDocument& document, const std::string& body) {
    const std::string text = "<R>" + body + "</R>";
    EXPECT_TRUE(document.parse(text.data(), static_cast<uint32_t>(text.size())));
    return document.root("R");
}

// Gives one fixed example for each type, so a test can build the expected shape again by calling
// it twice. The nil type falls to the default case and returns a new, unset shape.
VC::GenericShape shapeOf(int32_t type) {
    VC::GenericShape shape;
    switch (type) {
    case VC::kShapeTypeIntBox:
        shape.setIntBox(VC::IntBox(-3, 4, 700, 479));
        break;
    case VC::kShapeTypeRectangle:
        // 20.1 and 0.3 have no exact binary form, so a text that rounded them could bring back a
        // different rectangle.
        shape.setRectangle(VC::Rectangle(VC::FloatPoint(100.25f, 50.5f), 40.0f, 20.1f, 0.3f));
        break;
    case VC::kShapeTypeCircle:
        shape.setCircle(VC::Circle(VC::FloatPoint(3.0f, -1.5f), 9.75f));
        break;
    case VC::kShapeTypeEllipse:
        shape.setEllipse(VC::Ellipse(VC::FloatPoint(7.0f, 8.0f), 30.0f, 10.0f, -1.2f));
        break;
    case VC::kShapeTypeBox:
        shape.setBox(VC::Box(VC::FloatPoint(0.0f, 0.0f), VC::FloatPoint(2.0f, 2.0f)));
        break;
    default:
        break;
    }
    return shape;
}

TEST(XmlGeometryTest, ShapesWithADocumentFormComeBackEqual) {
    for (int32_t type : {VC::kShapeTypeIntBox, VC::kShapeTypeRectangle, VC::kShapeTypeCircle,
                         VC::kShapeTypeEllipse}) {
        const VC::GenericShape shape = shapeOf(type);
        RoundTrip trip([&](TiXmlElement* root) { return Insp::addXMLShape(root, shape); });
        VC::GenericShape read;
        ASSERT_EQ(Insp::readXMLShape(trip.root, read), Insp::kXmlRead) << type;
        EXPECT_EQ(read.getTypeId(), type);
        EXPECT_TRUE(read.isEqual(shape)) << trip.text;
    }
}

TEST(XmlGeometryTest, ShapesWithoutADocumentFormAreWrittenAsNilAndCannotBeRead) {
    // Box holds a real shape but has no form in the document, so it gets the same NIL node as an
    // unset shape. ROIType still carries the type number, which is how the reader's message can
    // name it.
    for (int32_t type : {VC::kShapeTypeNil, VC::kShapeTypeBox}) {
        RoundTrip trip([&](TiXmlElement* root) { return Insp::addXMLShape(root, shapeOf(type)); });
        EXPECT_NE(trip.text.find("<Node type=\"NIL\" />"), std::string::npos);
        VC::GenericShape read;
        testing::internal::CaptureStdout();
        EXPECT_EQ(Insp::readXMLShape(trip.root, read), Insp::kXmlReadFailed);
        EXPECT_EQ(testing::internal::GetCapturedStdout(),
                  "XML LOAD FAILURE: ROIType refers to an unsupported shape type, '" +
                      std::to_string(type) + "'.\n");
    }
}

TEST(XmlGeometryTest, ShapeReaderNamesWhatIsMissing) {
    struct Case {
        const char* body;
        const char* message;
    };
    // Each case gets one step further before it fails: no type, a type without its node, a node
    // without its second point, and a value that is there but malformed. In the last, `fltAval`
    // has seven hex digits where a 32-bit value needs eight, and the radius is refused although
    // `val` is readable.
    const Case cases[] = {
        {"", "'ROIType' is missing."},
        {"<Obj name='ROIType' type='i32' val='3'/>", "node Rectangle is missing."},
        {"<Obj name='ROIType' type='i32' val='2'/><Node type='IntBox'>"
         "<Obj name='ULPoint' type='iPnt' xCrd='1' yCrd='2'/></Node>",
         "problem reading 'LRPoint'."},
        {"<Obj name='ROIType' type='i32' val='4'/><Node type='Circle'>"
         "<Obj name='CenterPoint' type='fPnt' xCrd='1' yCrd='2'/>"
         "<Obj name='Radius' type='flt' val='1' fltAval='3f80000'/></Node>",
         "problem reading 'Radius'."},
    };
    for (const Case& c : cases) {
        XmlDocument document("shape.xml");
        const TiXmlElement* root = parsed(document, c.body);
        VC::GenericShape read;
        testing::internal::CaptureStdout();
        EXPECT_EQ(Insp::readXMLShape(root, read), Insp::kXmlReadFailed) << c.body;
        EXPECT_EQ(testing::internal::GetCapturedStdout(),
                  std::string("XML LOAD FAILURE: ") + c.message + "\n");
    }
}

// The three masks have different types, so masks that changed places would not compare equal.
VC::MaskedGenericShape maskedRegion(bool enabled) {
    VC::MaskedGenericShape region;
    region.primary = shapeOf(VC::kShapeTypeRectangle);
    region.masks[0] = shapeOf(VC::kShapeTypeCircle);
    region.masks[1] = shapeOf(VC::kShapeTypeIntBox);
    region.masks[2] = shapeOf(VC::kShapeTypeEllipse);
    region.masksEnabled = enabled;
    return region;
}

TEST(XmlGeometryTest, MaskedShapeComesBackWithItsMasks) {
    const VC::MaskedGenericShape region = maskedRegion(true);
    // Two regions are written under different names. If the reader took the wrong one, the masks
    // would come back disabled.
    RoundTrip trip([&](TiXmlElement* root) {
        return Insp::addXMLMaskedShape(root, "ROI", region) != nullptr &&
               Insp::addXMLMaskedShape(root, "Other", maskedRegion(false)) != nullptr;
    });
    VC::MaskedGenericShape read;
    // Slot 5 is unused in `region`. The leftover mask checks that reading an enabled set replaces
    // all the old masks and not just the first three slots.
    read.masks[5] = shapeOf(VC::kShapeTypeCircle);
    ASSERT_EQ(Insp::readXMLMaskedShape(trip.root, "ROI", read), Insp::kXmlRead);
    EXPECT_TRUE(read.isEqual(region));
    EXPECT_TRUE(read.masksEnabled);
    EXPECT_EQ(Insp::readXMLMaskedShape(trip.root, "Missing", read), Insp::kXmlAbsent);
}

// With masks disabled no mask is written: the primary comes back, and the
// masks the reader held stay.
TEST(XmlGeometryTest, DisabledMasksAreNotWritten) {
    RoundTrip trip([](TiXmlElement* root) {
        return Insp::addXMLMaskedShape(root, "ROI", maskedRegion(false)) != nullptr;
    });
    EXPECT_EQ(trip.text.find("MasksCount"), std::string::npos);
    // The target starts with masks enabled and another primary, so both have to be changed by the
    // read. The three masks counted at the end are the ones it held before.
    VC::MaskedGenericShape read = maskedRegion(true);
    read.primary = shapeOf(VC::kShapeTypeIntBox);
    ASSERT_EQ(Insp::readXMLMaskedShape(trip.root, "ROI", read), Insp::kXmlRead);
    EXPECT_TRUE(read.primary.isEqual(shapeOf(VC::kShapeTypeRectangle)));
    EXPECT_FALSE(read.masksEnabled);
    EXPECT_EQ(read.countMasks(), 3);
}

TEST(XmlGeometryTest, PathsComeBackEqual) {
    VC::GenericPath linear(VC::LinearPath(VC::FloatPoint(40.0f, 120.5f),
                                          VC::FloatPoint(200.0f, 119.0f), 13.0f, 1.0f, 0.5f));
    VC::GenericPath circular;
    circular.setCircularPath(VC::CircularPath(VC::FloatPoint(300.0f, 200.0f), 55.5f, -0.5f,
                                              2.0f, false, 9.0f, 2.0f, 1.0f));
    for (const VC::GenericPath& path : {linear, circular}) {
        RoundTrip trip([&](TiXmlElement* root) { return Insp::addXMLPath(root, path); });
        VC::GenericPath read;
        ASSERT_EQ(Insp::readXMLPath(trip.root, read), Insp::kXmlRead);
        EXPECT_TRUE(read.isEqual(path)) << trip.text;
    }
    // A root without a Path node is absent, not a failure. The shape reader differs: an empty root
    // there fails with a missing ROIType.
    XmlDocument none("path.xml");
    VC::GenericPath read;
    EXPECT_EQ(Insp::readXMLPath(parsed(none, ""), read), Insp::kXmlAbsent);
}

TEST(XmlGeometryTest, PathReaderNamesWhatIsMissing) {
    struct Case {
        const char* body;
        const char* message;
    };
    // Once the Path node exists it has to be complete. Type 0 is refused even though a NIL node
    // stands beside it, and type 2 needs a CircularPath node.
    const Case cases[] = {
        {"<Node type='Path'/>", "'PathType' is missing."},
        {"<Node type='Path'><Obj name='PathType' type='i32' val='0'/><Node type='NIL'/></Node>",
         "PathType refers to an unsupported path type, '0'."},
        {"<Node type='Path'><Obj name='PathType' type='i32' val='2'/></Node>",
         "node CircularPath is missing."},
    };
    for (const Case& c : cases) {
        XmlDocument document("path.xml");
        VC::GenericPath read;
        testing::internal::CaptureStdout();
        EXPECT_EQ(Insp::readXMLPath(parsed(document, c.body), read), Insp::kXmlReadFailed);
        EXPECT_EQ(testing::internal::GetCapturedStdout(),
                  std::string("XML LOAD FAILURE: ") + c.message + "\n");
    }
    // Every key written is needed, the direction of an arc too.
    VC::GenericPath arc;
    arc.setCircularPath(VC::CircularPath(VC::FloatPoint(1.0f, 2.0f), 3.0f, 0.0f, 1.0f, true,
                                         5.0f, 1.0f, 1.0f));
    RoundTrip trip([&](TiXmlElement* root) { return Insp::addXMLPath(root, arc); });
    // The printed text has one key on a line, so taking out this line leaves well-formed XML in
    // which only the direction is missing.
    const std::string text = edit::withoutLine(trip.text, "\"PositiveDir\"");
    XmlDocument document("path.xml");
    ASSERT_TRUE(document.parse(text.data(), static_cast<uint32_t>(text.size())));
    VC::GenericPath read;
    testing::internal::CaptureStdout();
    EXPECT_EQ(Insp::readXMLPath(document.root("R"), read), Insp::kXmlReadFailed);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "XML LOAD FAILURE: problem reading 'PositiveDir'.\n");
}

TEST(XmlGeometryTest, AnchorsAndTransformsKeepTheirValues) {
    VC::Anchor anchor;
    anchor.location = VC::FloatPoint(27.5f, 120.0f);
    anchor.angle = 3.1415927f;
    VC::Transform transform;
    transform.translation = VC::FloatPoint(1.0f, -2.0f);
    transform.rotationAngle = 0.25f;
    RoundTrip trip([&](TiXmlElement* root) {
        return Insp::addXMLAnchor(root, "ReferenceAnchor", anchor) != nullptr &&
               Insp::addXMLTransform(root, "ResultTransform", transform) != nullptr;
    });
    EXPECT_NE(trip.text.find("<Node type=\"ResultTransform\">"), std::string::npos);
    EXPECT_NE(trip.text.find("name=\"SinOfRotation\""), std::string::npos);
    VC::Anchor read;
    ASSERT_TRUE(Insp::readXMLAnchor(trip.root, "ReferenceAnchor", read));
    EXPECT_EQ(read.location, anchor.location);
    EXPECT_EQ(read.angle, anchor.angle);

    // 9.0 is a marker that shows whether the reader wrote to the angle. An absent anchor returns
    // true and leaves it alone.
    VC::Anchor untouched;
    untouched.angle = 9.0f;
    EXPECT_TRUE(Insp::readXMLAnchor(trip.root, "ResultAnchor", untouched));
    EXPECT_EQ(untouched.angle, 9.0f);
    XmlDocument document("anchor.xml");
    const TiXmlElement* root = parsed(
        document, "<Node type='A'><Obj name='Location' type='fPnt' xCrd='1' yCrd='2'/></Node>");
    // Here the node exists but has no Angle. That returns false, so a caller can tell a damaged
    // anchor from an absent one, and the angle again keeps its marker.
    EXPECT_FALSE(Insp::readXMLAnchor(root, "A", untouched));
    EXPECT_EQ(untouched.angle, 9.0f);
}

TEST(XmlGeometryTest, IntegerListsGrowToHoldEveryElement) {
    OwnedHeap heap(1 << 12);
    // Both lists take their storage from this one heap, so it has to be declared before them and
    // outlive them.
    HeapArray<int32_t> list(11, &heap.heap);
    // Gives -5, -4, -1, 4 and so on up to 95 for element 10, so negative values are covered and
    // each position has its own value.
    for (int32_t i = 0; i < 11; ++i)
        list.append(i * i - 5);
    RoundTrip trip([&](TiXmlElement* root) {
        return Insp::addXMLIntList(root, "ResultMatchCount", list) != nullptr;
    });
    EXPECT_NE(trip.text.find("<Obj name=\"Element10\" type=\"i32\" val=\"95\" />"),
              std::string::npos);
    // The target starts too small and already holds an element. Appending to it would give a count
    // of 12, so 11 shows that the old content is replaced, and the capacity grows to just what the
    // list needs.
    HeapArray<int32_t> read(2, &heap.heap);
    read.append(1);
    ASSERT_EQ(Insp::readXMLIntList(trip.root, "ResultMatchCount", read), Insp::kXmlRead);
    ASSERT_EQ(read.count, 11);
    EXPECT_EQ(read.capacity, 11);
    EXPECT_EQ(read[3], 4);
    EXPECT_EQ(Insp::readXMLIntList(trip.root, "Other", read), Insp::kXmlAbsent);

    XmlDocument gap("list.xml");
    const TiXmlElement* root =
        parsed(gap, "<Node type='IntList' name='L'><Obj name='Element0' type='i32' val='4'/>"
                    "<Obj name='Element2' type='i32' val='6'/></Node>");
    // Elements are looked up by number from 0, and the first gap ends the list without a failure.
    // Element1 is missing, so Element2 is not taken, and the 11 values left from the earlier read
    // are dropped as well.
    ASSERT_EQ(Insp::readXMLIntList(root, "L", read), Insp::kXmlRead);
    EXPECT_EQ(read.count, 1);
}

} // namespace
