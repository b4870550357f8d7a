/*
 * Finds an edge along a straight path in the gray image and turns its place and angle into an
 * anchor and a transform. run() provides the working objects and search() does the work: it moves
 * the path by the tool's own relocation, runs the path search and passes the first transition
 * found to relocateBy(). The path and the reference anchor are held in the coordinates of the
 * current image level, so changeLevel() has to rescale them. The parameters and results of this
 * class are saved to and loaded from XML after the base class's part.
 */
#include "inspection/LocateTool.h"

#include "inspection/ProductDefaults.h"
#include "inspection/SensorToolForms.h"
#include "inspection/XmlGeometry.h"
#include "inspection/XmlLoadLog.h"
#include "inspection/XmlValues.h"
#include "vision/images/Album.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace Insp {

namespace {

// The search settings the tool always uses; only the threshold follows the
// sensitivity.
constexpr int32_t kSmoothingWidth = 3;
constexpr float kMinimumEdgeLength = 5.0f;
// The edge's image angle is along the edge; the anchor turns it across.
constexpr float kQuarterTurn = 1.5707964f;
constexpr float kDegreesPerRadian = 57.295776f;

constexpr char kPathKey[] = "Path";
constexpr char kSensitivityKey[] = "EdgeSensitivity";
constexpr char kTransitionNode[] = "Transition";

// Status 1 of a path search: a path it cannot follow (this search answers 3
// for those).
constexpr int32_t kPathSearchBadPath = 1;

// Turns the status of the path search into one of the tool's own; search() goes through
// locateToolStatus() for this, so a search status does not reach myResultStatus directly.
constexpr StatusMapping kSearchStatuses[] = {
    {VC::kPathSearchDone, kToolOk},
    {kPathSearchBadPath, kToolInvalidRoi},
    {VC::kPathSearchOutsideImage, kToolRoiOutOfBounds},
    {VC::kPathSearchNoMemory, kToolOutOfMemory},
};

VC::FloatPoint difference(const VC::FloatPoint& a, const VC::FloatPoint& b) {
    return VC::FloatPoint(a.x - b.x, a.y - b.y);
}

void printPath(const VC::GenericPath& path) {
    const VC::LinearPath p = path.getLinearPath();
    std::printf("    path: (%f,%f)->(%f,%f) Span=%f\n", p.startPoint.x, p.startPoint.y,
                p.endPoint.x, p.endPoint.y, p.span);
}

// The keys must stay the same as in readTransition(), which looks for these seven. The angles are
// written as they are held; the image angle is in radians, and only printResults() turns it into
// degrees.
bool addTransition(TiXmlElement* parent, const VC::Transition& t) {
    TiXmlElement* node = addXMLNode(parent, kTransitionNode);
    return addXMLFloatPoint(node, "LocPathCoords", t.locationInPath.x, t.locationInPath.y) &&
           addXMLFloat(node, "DurPathCoords", t.lengthInPath) &&
           addXMLFloat(node, "AnglePathCoords", t.angleInPath) &&
           addXMLFloatPoint(node, "LocImgCoords", t.locationInImage.x, t.locationInImage.y) &&
           addXMLFloat(node, "DurImgCoords", t.lengthInImage) &&
           addXMLFloat(node, "AngleImgCoords", t.angleInImage) &&
           addXMLInt(node, "TransPolarity", t.polarity);
}

// Each missing key warns and takes its default.
void readTransition(const TiXmlElement* node, VC::Transition& t) {
    // The helpers assign the fallback themselves, so a value already in t does not survive a
    // missing key. Lengths fall back to 1, angles to 0, and the polarity to rising.
    auto warn = [](const char* key) { xmlLoadToolWarning(kLocateTool, "%s is missing.", key); };
    auto point = [&](const char* key, VC::FloatPoint& value) {
        if (!readXMLFloatPoint(node, key, value)) {
            warn(key);
            value = VC::FloatPoint();
        }
    };
    auto number = [&](const char* key, float& value, float fallback) {
        if (!readXMLFloat(node, key, value)) {
            warn(key);
            value = fallback;
        }
    };
    point("LocPathCoords", t.locationInPath);
    number("DurPathCoords", t.lengthInPath, 1.0f);
    number("AnglePathCoords", t.angleInPath, 0.0f);
    point("LocImgCoords", t.locationInImage);
    number("DurImgCoords", t.lengthInImage, 1.0f);
    number("AngleImgCoords", t.angleInImage, 0.0f);
    if (!readXMLInt(node, "TransPolarity", t.polarity)) {
        warn("TransPolarity");
        t.polarity = VC::kPolarityRising;
    }
}

// Says yes only for a path that names itself Nil. If the type cannot be read the answer is no, and
// the caller goes on to readXMLPath(), which then decides.
bool holdsNilPath(const TiXmlElement* node) {
    int32_t type = -1;
    return readXMLInt(findXMLNode(node, kPathKey), "PathType", type) &&
           type == VC::GenericPath::kNilPath;
}

} // namespace

int32_t locateToolStatus(int32_t searchStatus) {
    return toolStatusFor(kSearchStatuses, searchStatus);
}

LocateTool::LocateTool(const char16_t* toolName, BlockHeap* toolHeap)
    : SpatialTool(toolName, toolHeap) {
    // Within a constructor these calls reach this class's own versions, even when the object is of
    // a derived class.
    setDefaultParameters();
    clearResults();
}

// An error of the base class is returned first. A path of the wrong kind and a sensitivity out of
// range both give the same status, so the caller cannot tell them apart by it.
int32_t LocateTool::validateParameters() {
    const int32_t status = SpatialTool::validateParameters();
    if (status != kToolOk)
        return status;
    const bool linear = myParamPath.getTypeId() == VC::GenericPath::kLinearPath;
    return linear && GetLocateDefaults().sensitivity.contains(myParamEdgeSensitivity)
               ? kToolOk
               : kToolInvalidParameters;
}

void LocateTool::setDefaultParameters() {
    SpatialTool::setDefaultParameters();
    const LocateDefaults& defaults = GetLocateDefaults();
    myParamPath.setLinearPath(defaults.path);
    myParamEdgeSensitivity = defaults.sensitivity.value;
}

void LocateTool::clearResults() {
    SpatialTool::clearResults();
    // A default-constructed path stands for "none"; loadToolResults() restores the same state from
    // a stored Nil path.
    myResultTransformedPath = VC::GenericPath();
    myResultTransition = VC::Transition();
}

void LocateTool::printParameters() const {
    SpatialTool::printParameters();
    printPath(myParamPath);
    std::printf("    sensitivity: %d%%\n", myParamEdgeSensitivity);
}

void LocateTool::printResults() const {
    SpatialTool::printResults();
    printPath(myResultTransformedPath);
    std::printf("    transition: (%f,%f), %f deg\n", myResultTransition.locationInImage.x,
                myResultTransition.locationInImage.y,
                myResultTransition.angleInImage * kDegreesPerRadian);
}

// Comparison stops at the first difference, so at most one message of this class is printed. The
// type is checked before the cast, and the two flags choose independently whether parameters and
// results count.
bool LocateTool::isEqualForRegression(const Tool& other, bool compareParameters,
                                      bool compareResults) const {
    if (!SpatialTool::isEqualForRegression(other, compareParameters, compareResults) ||
        other.getToolType() != kLocateTool)
        return false;
    const auto& o = static_cast<const LocateTool&>(other);
    if (compareParameters &&
        (printDifference(!myParamPath.isEqual(o.myParamPath),
                         "LOCATE TOOL COMPARISON: myParamPath not equal\n") ||
         printDifference(myParamEdgeSensitivity != o.myParamEdgeSensitivity,
                         "LOCATE TOOL COMPARISON: myParamEdgeSensitivity not equal\n")))
        return false;
    return !(compareResults &&
             (printDifference(!myResultTransformedPath.isEqual(o.myResultTransformedPath),
                              "LOCATE TOOL COMPARISON: myResultTransformedPath not equal\n") ||
              printDifference(!myResultTransition.isEqual(o.myResultTransition),
                              "LOCATE TOOL COMPARISON: myResultTransition not equal\n")));
}

// A source of another type is no error: the base class's part is copied and its status returned,
// while the path and the sensitivity stay as they are.
int32_t LocateTool::copyParameters(const Tool& source, Inspection& target) {
    const int32_t status = SpatialTool::copyParameters(source, target);
    if (status != kToolOk || source.getToolType() != kLocateTool)
        return status;
    const auto& s = static_cast<const LocateTool&>(source);
    myParamPath = s.myParamPath;
    myParamEdgeSensitivity = s.myParamEdgeSensitivity;
    return kToolOk;
}

int32_t LocateTool::copyResults(const Tool& source) {
    SpatialTool::copyResults(source);
    if (source.getToolType() != kLocateTool)
        return kToolOk;
    const auto& s = static_cast<const LocateTool&>(source);
    myResultTransformedPath = s.myResultTransformedPath;
    myResultTransition = s.myResultTransition;
    return kToolOk;
}

// The status is returned and also kept in myResultStatus, on the out-of-memory way too.
int32_t LocateTool::run(VC::Album& images, Inspection& inspection, VC::VisionRunContext& context) {
    BlockHeap* scratch = context.secondHeap;
    // Both objects come from the scratch heap, where an allocation can yield null. They are tested
    // together, and both are deleted at the end without a further test, since deleting a null
    // pointer does nothing.
    auto* settings = new (scratch) VC::PathSearchSettings();
    auto* results = new (scratch) VC::LocateResults();
    if (settings == nullptr || results == nullptr) {
        myResultStatus = kToolOutOfMemory;
    } else {
        results->init(scratch);
        myResultStatus = search(images, context, *settings, *results);
        // Has to come before the delete below, while the object that init() set up on the scratch
        // heap still exists.
        results->release();
    }
    delete results;
    delete settings;
    return myResultStatus;
}

// Each step runs only if the ones before it succeeded, and the first error is returned. Results
// are filled in along the way, so after a failure the transformed path may be set while the
// transition is not.
int32_t LocateTool::search(VC::Album& images, VC::VisionRunContext& context,
                           VC::PathSearchSettings& settings, VC::LocateResults& results) {
    const int32_t level = myParamLevel;
    int32_t status = prepareGrayLevel(images);
    if (status == kToolOk)
        status = relocatePath(context, level, myParamPath, myResultTransformedPath);
    VC::Transform own;
    if (status == kToolOk)
        status = computeRelocationTransform(level, own);
    if (status != kToolOk)
        return status;

    settings.mode = VC::kPathSearchLinearMode;
    settings.path = myResultTransformedPath;
    settings.thresholdMethod = VC::kThresholdMethodGradient;
    settings.threshold = edgeThresholdFor(myParamEdgeSensitivity);
    // Rising and falling edges both count. The direction of the edge that was found stays
    // available in the polarity of the transition.
    settings.polarity = VC::kPolarityEither;
    settings.smoothingWidth = kSmoothingWidth;
    settings.minimumLength = kMinimumEdgeLength;
    VC::findPathTransitions(context.pathSearchWorkArea, images.gray.levels[level], settings,
                            results);
    // The search reports through the results object, so its status must be looked at before the
    // transitions are used.
    status = locateToolStatus(results.status);
    if (status != kToolOk)
        return status;
    // A search can succeed and still find no edge. This has its own status, and the test must
    // stand before the first element is read.
    if (results.transitions.count == 0)
        return kToolNoAnchorProduced;
    // Only the first transition is used, however many the search returned.
    myResultTransition = results.transitions[0];
    relocateBy(myResultTransition, own);
    return kToolOk;
}

// L the edge's location, A its angle turned across the edge, R the reference
// anchor; `own` is this tool's own relocation.
void LocateTool::relocateBy(const VC::Transition& edge, const VC::Transform& own) {
    const VC::FloatPoint location = edge.locationInImage;
    // An edge along angle 0 gives an anchor angle of 1.5707964. With a reference angle of 1.5 the
    // rotation is then about 0.07 radians.
    const float angle = edge.angleInImage + kQuarterTurn;
    const VC::Anchor& reference = myParamReferenceAnchor;
    VC::Anchor anchor;
    VC::Transform transform;
    // What the edge does not supply comes from the tool's own relocation. With an edge at (110,52)
    // and a reference at (100,50), the translation is (10,2) about the edge, and translation only
    // adds the tool's own rotation angle to it. Rotation only does the opposite: the angle is
    // measured, while translation and origin are the tool's own. The anchor keeps its default
    // value for a part that was not measured.
    switch (myParamRelocationType) {
    case kTranslationOnly:
        anchor.location = location;
        transform.translation = difference(location, reference.location);
        transform.rotationOrigin = location;
        transform.rotationAngle = own.rotationAngle;
        break;
    case kRotationOnly:
        anchor.angle = angle;
        transform.translation = own.translation;
        transform.rotationOrigin = own.rotationOrigin;
        transform.rotationAngle = angle - reference.angle;
        break;
    case kRotationAndTranslation:
        anchor.location = location;
        anchor.angle = angle;
        transform.translation = difference(location, reference.location);
        transform.rotationOrigin = location;
        transform.rotationAngle = angle - reference.angle;
        break;
    // An unknown type leaves anchor and transform at their defaults; the sine and cosine are still
    // set below.
    default:
        break;
    }
    // The transform stores the sine and cosine beside the angle, so they have to be computed after
    // the switch has settled the angle, or the three would disagree.
    transform.cosOfRotation = std::cos(transform.rotationAngle);
    transform.sinOfRotation = std::sin(transform.rotationAngle);
    myResultAnchor = anchor;
    myResultTransform = transform;
}

// Answers with the anchor of the path that was set, not with the edge of the last run, which is in
// myResultAnchor.
int32_t LocateTool::getRelocationAnchor(VC::Anchor& anchor) const {
    anchor = myParamPath.getAnchor();
    return kToolOk;
}

int32_t LocateTool::changeLevel(int32_t level) {
    if (level == myParamLevel)
        return kToolOk;
    const int32_t old = myParamLevel;
    // The level is changed before anything is scaled, so a refused level leaves the path and the
    // anchor as they were.
    const int32_t status = setLevel(level);
    if (status != kToolOk)
        return status;
    // Each level is a factor of two: going from level 0 to 1 gives 0.5 and takes a point at
    // (100,40) to (50,20), and going back gives 2. Only lengths and places are scaled; the
    // reference angle is the same at any level.
    const float factor = std::ldexp(1.0f, old - level);
    myParamPath.scalePath(factor);
    myResultTransformedPath.scalePath(factor);
    VC::FloatPoint& location = myParamReferenceAnchor.location;
    location = VC::FloatPoint(location.x * factor, location.y * factor);
    return kToolOk;
}

// Keeps the path linear, which validateParameters() demands. A refused path leaves the current one
// in place.
int32_t LocateTool::setPath(const VC::GenericPath& path) {
    if (path.getTypeId() != VC::GenericPath::kLinearPath)
        return kToolInvalidParameters;
    myParamPath = path;
    return kToolOk;
}

int32_t LocateTool::setEdgeSensitivity(int32_t sensitivity) {
    if (!GetLocateDefaults().sensitivity.contains(sensitivity))
        return kToolInvalidParameters;
    myParamEdgeSensitivity = sensitivity;
    return kToolOk;
}

bool LocateTool::saveToolParameters(TiXmlElement* node, uint8_t* binary, uint32_t capacity,
                                    uint32_t& binaryLength, uint32_t& componentCount,
                                    int32_t toolNumber) const {
    // The binary block and its totals are only handed on to the base class; what this class adds
    // goes into the XML node alone.
    return SpatialTool::saveToolParameters(node, binary, capacity, binaryLength, componentCount,
                                           toolNumber) &&
           addXMLPath(node, myParamPath) != nullptr &&
           addXMLInt(node, kSensitivityKey, myParamEdgeSensitivity) != nullptr;
}

bool LocateTool::saveToolResults(TiXmlElement* node, uint8_t* binary, uint32_t capacity,
                                 uint32_t& binaryLength, uint32_t& componentCount,
                                 int32_t toolNumber) const {
    return SpatialTool::saveToolResults(node, binary, capacity, binaryLength, componentCount,
                                        toolNumber) &&
           addXMLPath(node, myResultTransformedPath) != nullptr &&
           addTransition(node, myResultTransition);
}

bool LocateTool::loadToolParameters(const TiXmlElement* node, const uint8_t* binary,
                                    uint32_t binaryLength, Inspection& inspection,
                                    int32_t toolNumber) {
    if (!SpatialTool::loadToolParameters(node, binary, binaryLength, inspection, toolNumber))
        return false;
    // Read into a local first, so myParamPath changes only through the check in setPath().
    VC::GenericPath path;
    const int32_t read = readXMLPath(node, path);
    if (read == kXmlAbsent)
        return xmlLoadToolFailure(kLocateTool, "%s not found.", kPathKey);
    // The path is there but could not be read: the load fails, with no further message from here.
    if (read != kXmlRead)
        return false;
    if (setPath(path) != kToolOk)
        return xmlLoadToolFailure(kLocateTool,
                                  "The path parsed from the XML is not valid for this tool.");
    int32_t sensitivity = 0;
    // If readKey() delivers no value, the sensitivity stays as it was and the load goes on. A
    // value that is delivered but out of range fails the load.
    if (readKey(kLocateTool, node, kSensitivityKey, sensitivity) &&
        setEdgeSensitivity(sensitivity) != kToolOk)
        return invalidValue(kLocateTool, kSensitivityKey, sensitivity);
    return true;
}

bool LocateTool::loadToolResults(const TiXmlElement* node, const uint8_t* binary,
                                 uint32_t binaryLength, int32_t toolNumber) {
    if (!SpatialTool::loadToolResults(node, binary, binaryLength, toolNumber))
        return false;
    // A tool that has not run has no edge to restore, so neither the path nor the transition is
    // looked for.
    if (myResultStatus == kToolNotRun)
        return true;
    // A run that failed before relocating has no transformed path, and its
    // document holds it as Nil, which reads back as none.
    if (holdsNilPath(node))
        myResultTransformedPath = VC::GenericPath();
    else if (readXMLPath(node, myResultTransformedPath) == kXmlReadFailed)
        return false;
    const TiXmlElement* transition = findXMLNode(node, kTransitionNode);
    // A missing transition only warns and leaves the current one in place.
    if (transition == nullptr)
        xmlLoadToolWarning(kLocateTool, "%s is missing.", kTransitionNode);
    else
        readTransition(transition, myResultTransition);
    return true;
}

} // namespace Insp
