/*
 * Keeps an inspection's tools as an ordered, doubly linked list on the inspection's own heap, and
 * edits, copies, rescales and runs that list. New tools pass one set of checks before they are
 * created and linked, and removal goes through one routine that also drops the pass/fail pointer.
 * A run starts the stopwatch, assumes a pass, lets the tools work in list order and takes the
 * pass/fail tool's verdict if no tool reported an error; statistics are counted last. Tools, heap
 * and heap buffer have to be released in that order. Copies and resolution changes set the
 * inspection's own fields before the tools, which read them.
 */
#include "inspection/Inspection.h"

#include "inspection/DeviceModel.h"
#include "inspection/IntegerRangeCondition.h"
#include "inspection/ListLinks.h"
#include "inspection/ProductDefaults.h"
#include "inspection/SpatialTool.h"
#include "inspection/TestTool.h"
#include "inspection/ToolFactory.h"
#include "vision/VisionRunContext.h"
#include "vision/base/BlockHeap.h"
#include "vision/base/WideString.h"
#include "vision/base/ZeroedBufferPool.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <new>

using Insp::SpatialTool;
using Insp::TestCondition;
using Insp::TestTool;
using Insp::Tool;

// Condition removal and Blemish rescaling look the Test tool up by this text, so under another
// name they don't find it, even when PassFailTool points at it.
const char16_t kTheTestToolName[] = u"The Test Tool";

namespace {

constexpr int32_t kInspNameLengthMax = kInspNameUnits - 1;
constexpr int32_t kSmallestNameBuffer = 31;
constexpr float kFullResolutionTimeoutMs = 3000.0f;
constexpr float kHalfResolutionTimeoutMs = 2000.0f;
constexpr int32_t kBlemishCountFactor = 4;
constexpr int32_t kPharmacodeTrimLength = 8;

// Both corners belong to the box: columns 28 to 347 and rows 0 to 239 make 320 x 240 pixels.
const VC::IntBox kTolvFov(28, 0, 347, 239);
const VC::IntBox kFullFov(0, 0, VC::kSensorWidth - 1, VC::kSensorHeight - 1);

// Saturates instead of wrapping: a count of 600,000,000 times 4 is 2,400,000,000, which comes back
// as INT32_MAX.
int32_t clampToInt32(int64_t value) {
    if (value > INT32_MAX)
        return INT32_MAX;
    if (value < INT32_MIN)
        return INT32_MIN;
    return static_cast<int32_t>(value);
}

} // namespace

// If the buffer or the heap object can't be had, the inspection still exists, but with both
// pointers null and the header's initial values in place of the defaults that clear() sets.
// Callers can tell by the null heap.
Inspection::Inspection(uint32_t heapBytes) {
    // Zeroed already: the heap's pages are mapped in only as tools use them.
    heapBuffer = TakeZeroedBuffer(heapBytes);
    heapBufferBytes = heapBytes;
    heap = heapBuffer != nullptr ? new (std::nothrow) BlockHeap : nullptr;
    if (heap == nullptr) {
        std::printf("Inspection::Inspection - Error -- NULL heap buffer\n");
        // Nothing has been written to the buffer yet, so 0 bytes need clearing. The null pointer
        // set next makes the destructor leave early.
        GiveBackZeroedBuffer(heapBuffer, heapBytes, 0);
        heapBuffer = nullptr;
    } else {
        heap->initZeroed(heapBuffer, heapBytes);
        clear();
    }
    statisticsEnabled = 1;
    // Has to follow clear(), which sets CapLevel, FOV and BaseResolution from the general
    // defaults; the edition's values replace them here.
    setEditionResolution();
}

Inspection::~Inspection() {
    if (heapBuffer == nullptr)
        return;
    // The tools live inside the buffer, so they are destroyed while it and the heap are still
    // there.
    removeAllTools();
    // Only what the heap wrote needs clearing, unless it was laid elsewhere since.
    const bool laidHere = heap->base == static_cast<void*>(heapBuffer);
    GiveBackZeroedBuffer(heapBuffer, heapBufferBytes,
                         laidHere ? heap->touchedBytes() : heapBufferBytes);
    delete heap;
}

// Resolution and CapLevel go together: half resolution is level 1 and full resolution level 0, the
// same pairing that setResolution uses.
void Inspection::setEditionResolution() {
    const bool tolv = IsTolvEdition();
    Resolution = tolv ? kHalfResolution : kFullResolution;
    CapLevel = tolv ? 1 : 0;
    FOV = tolv ? kTolvFov : kFullFov;
    BaseResolution = VC::IntPoint(VC::kSensorWidth, VC::kSensorHeight);
}

// Puts settings, name and outcome back to their defaults and removes the tools. Resolution and the
// statistics keep their values; copyFrom and resetStatistics deal with those.
int32_t Inspection::clear() {
    const InspectionDefaults& d = GetInspectionDefaults();
    InspName[0] = u'\0';
    WeakThreshold = VC::kDefaultWeakThreshold;
    MediumThreshold = VC::kDefaultMediumThreshold;
    StrongThreshold = VC::kDefaultStrongThreshold;
    Gain = d.gain.value;
    Exposure = d.exposure.value;
    CapLevel = d.capLevel.value;
    FOV = d.fov;
    BaseResolution = d.baseResolution;
    InspectionTimeout = d.timeoutMs.value;
    removeAllTools();
    InspectionOutcome = kInspExpectedError;
    InspectionError = kInspNotRun;
    TotalInspTime = furtherTimeA = furtherTimeB = -1.0f;
    InspFrameNumber = 0;
    InspNum = d.number.value;
    // With all tools gone, anything left on the heap was not released by its owner. A missing heap
    // is reported with the same code. The settings have been reset in either case.
    if (heap != nullptr && heap->checkEmpty())
        return kInspOk;
    std::printf("ERROR: attribute heap not empty after Inspection::clear()\n");
    return kInspHeapNotEmpty;
}

void Inspection::resetStatistics() {
    passCount = failCount = thirdCount = 0;
    firstTracker.reset();
    secondTracker.reset();
    // Counts resets modulo 16, so 15 is followed by 0 and the value stays within 0 to 15.
    resetCount = static_cast<int8_t>((resetCount + 1) % 16);
    for (Tool* t = firstTool; t != nullptr; t = t->next)
        if (Insp::isSensorTool(t->getToolType()))
            t->resetStatistics();
}

// Copying.

void Inspection::copyStatisticsHeader(const Inspection& source) {
    passCount = source.passCount;
    failCount = source.failCount;
    thirdCount = source.thirdCount;
    firstTracker = source.firstTracker;
    secondTracker = source.secondTracker;
    resetCount = source.resetCount;
}

void Inspection::copyCaptureSettings(const Inspection& source) {
    Gain = source.Gain;
    Exposure = source.Exposure;
    CapLevel = source.CapLevel;
    WeakThreshold = source.WeakThreshold;
    MediumThreshold = source.MediumThreshold;
    StrongThreshold = source.StrongThreshold;
    FOV = source.FOV;
    BaseResolution = source.BaseResolution;
    InspName[0] = u'\0';
    // The append starts from the emptied name and takes at most 31 units, which leaves the last of
    // the 32 for the terminator.
    wideStrNCat(InspName, source.InspName, kInspNameLengthMax);
    InspName[kInspNameLengthMax] = u'\0';
}

// Appending at the tail keeps the source's order, which copyRunResults relies on when it pairs
// tools by position. The first failure ends the copy and leaves the tools made so far in the list.
int32_t Inspection::copyTools(const Inspection& source) {
    for (const Tool* s = source.firstTool; s != nullptr; s = s->next) {
        Tool* copy = nullptr;
        int32_t status = createToolAtTail(s->getToolType(), s->name, &copy);
        if (status == kInspOk)
            status = copy->copyParameters(*s, *this);
        if (status != kInspOk)
            return status;
    }
    return kInspOk;
}

// The source's pointer refers to a tool in its own list, so the counterpart is looked up here by
// name. That needs copyTools to have run first.
int32_t Inspection::copyPassFailTool(const Inspection& source) {
    PassFailTool = nullptr;
    if (source.PassFailTool == nullptr)
        return kInspOk;
    PassFailTool = getTestTool(source.PassFailTool->name);
    return PassFailTool != nullptr ? kInspOk : kInspToolNotFound;
}

// Pairs the two lists by position, not by name, so it is meant for lists that copyTools has just
// made alike.
void Inspection::copyRunResults(const Inspection& source) {
    const Tool* s = source.firstTool;
    for (Tool* t = firstTool; t != nullptr && s != nullptr; t = t->next, s = s->next)
        t->copyResults(*s);
    InspectionOutcome = source.InspectionOutcome;
    TotalInspTime = source.TotalInspTime;
    InspFrameNumber = source.InspFrameNumber;
    InspectionError = source.InspectionError;
    InspVersion = source.InspVersion;
}

// The mode sets how much is taken over. kCopyToolsOnly keeps this inspection's capture settings
// and name but still takes resolution, statistics, number, time-out and tools; kCopyParameters
// adds the capture settings and name; kCopyEverything adds the last run's results. The source must
// be another object, because the tools here are removed before the source's are read. After a
// failure the inspection is left partly filled.
int32_t Inspection::copyFrom(const Inspection& source, int32_t mode) {
    Resolution = source.Resolution;
    if (mode == kCopyToolsOnly) {
        removeAllTools();
    } else {
        const int32_t status = clear();
        if (status != kInspOk)
            return status;
    }
    copyStatisticsHeader(source);
    if (mode != kCopyToolsOnly)
        copyCaptureSettings(source);
    InspNum = source.InspNum;
    int32_t status = copyTools(source);
    if (status == kInspOk)
        status = copyPassFailTool(source);
    if (status != kInspOk)
        return status;
    InspectionTimeout = source.InspectionTimeout;
    // Results come last because removing the old tools has set the outcome to not run; in the
    // other modes it stays that way.
    if (mode == kCopyEverything)
        copyRunResults(source);
    return kInspOk;
}

bool Inspection::hasSameToolTypes(const Inspection* other) const {
    if (other == nullptr)
        return false;
    const Tool* a = firstTool;
    const Tool* b = other->firstTool;
    for (; a != nullptr && b != nullptr; a = a->next, b = b->next)
        if (a->getToolType() != b->getToolType())
            return false;
    // Both walks must end together; a list that is merely the beginning of the other doesn't
    // match.
    return a == nullptr && b == nullptr;
}

// The types of the whole lists are compared before the first tool is touched, so a mismatch is
// refused with the statistics here unchanged.
int32_t Inspection::copyStatisticsFrom(const Inspection* source) {
    if (source == nullptr || !hasSameToolTypes(source))
        return kInspNotComparable;
    const Tool* s = source->firstTool;
    Tool* t = firstTool;
    for (; t != nullptr && s != nullptr; t = t->next, s = s->next) {
        if (t->getToolType() != s->getToolType())
            return kInspToolListsDiffer;
        if (Insp::isSensorTool(t->getToolType()))
            t->copyStatistics(*s);
    }
    if (t != nullptr || s != nullptr)
        return kInspToolListsDiffer;
    copyStatisticsHeader(*source);
    return kInspOk;
}

namespace {
// The first tool whose first 31 units are the name.
Tool* firstToolNamed(Tool* first, const char16_t* toolName) {
    for (Tool* t = first; t != nullptr; t = t->next)
        if (t->hasName(toolName))
            return t;
    return nullptr;
}
} // namespace

// Both lookups take the first tool whose leading 31 units match, and the parameters go into the
// existing tool, which keeps its place in the list.
int32_t Inspection::copyToolParametersFrom(const char16_t* toolName, const Inspection& source) {
    Tool* own = firstToolNamed(firstTool, toolName);
    const Tool* theirs = firstToolNamed(source.firstTool, toolName);
    if (own == nullptr || theirs == nullptr)
        return kInspToolNotFound;
    return own->copyParameters(*theirs, *this);
}

// Creating, deleting and ordering tools.

int32_t Inspection::checkNewTool(Tool* position, int32_t type, const char16_t* toolName) const {
    // A name has 1 to 31 units: 32 would leave no room for the terminator.
    if (toolName == nullptr || toolName[0] == u'\0' || wideStrLen(toolName) >= kInspNameUnits)
        return kInspNameLength;
    // A null position is allowed and stands for an end of the list; insertNewTool decides which
    // one.
    if (position != nullptr && !containsTool(position))
        return kInspToolNotFound;
    if (findToolByName(toolName) != nullptr)
        return kInspNameInUse;
    if (type < Insp::kFirstToolType || type > Insp::kLastToolType)
        return kInspUnknownToolType;
    return kInspOk;
}

// All checks come before the creation, so a refused request takes nothing from the heap. The
// created pointer is written on success and left as it was otherwise.
int32_t Inspection::insertNewTool(Tool* position, bool before, int32_t type,
                                  const char16_t* toolName, Tool** created) {
    int32_t status = checkNewTool(position, type, toolName);
    Tool* tool = nullptr;
    if (status == kInspOk)
        status = Insp::createTool(type, toolName, heap, tool);
    if (status != kInspOk)
        return status;
    // Both directions become one "link after". In a list A, B, a tool placed before B goes after
    // A, and one placed before A goes after null, which is the head. With a null position,
    // "before" means the tail and "after" the head.
    Tool* after = position;
    if (before)
        after = position != nullptr ? position->previous : lastTool;
    linkAfter(after, tool);
    if (created != nullptr)
        *created = tool;
    return kInspOk;
}

int32_t Inspection::createToolAfter(Tool* position, int32_t type, const char16_t* toolName,
                                    Tool** created) {
    return insertNewTool(position, false, type, toolName, created);
}

int32_t Inspection::createToolBefore(Tool* position, int32_t type, const char16_t* toolName,
                                     Tool** created) {
    return insertNewTool(position, true, type, toolName, created);
}

int32_t Inspection::createToolAtHead(int32_t type, const char16_t* toolName, Tool** created) {
    return createToolAfter(nullptr, type, toolName, created);
}

// In an empty list lastTool is null, so this becomes an insertion at the head, which is the same
// place.
int32_t Inspection::createToolAtTail(int32_t type, const char16_t* toolName, Tool** created) {
    return createToolAfter(lastTool, type, toolName, created);
}

void Inspection::linkAfter(Tool* position, Tool* tool) {
    Insp::linkNodeAfter(firstTool, lastTool, position, tool);
}

void Inspection::unlink(Tool* tool) {
    Insp::unlinkNode(firstTool, lastTool, tool);
}

bool Inspection::hasDependants(const Tool* tool) const {
    for (const Tool* t = firstTool; t != nullptr; t = t->next)
        if (t != tool && t->dependsOn(tool))
            return true;
    return false;
}

// Does not look at dependencies; callers do that first. PassFailTool is cleared before the delete
// so that it can't be left pointing at a destroyed tool.
void Inspection::destroyTool(Tool* tool) {
    unlink(tool);
    if (tool == PassFailTool)
        PassFailTool = nullptr;
    delete tool;
}

int32_t Inspection::deleteTool(Tool* tool) {
    // The membership test compares addresses without reading through the pointer, so it comes
    // before hasDependants, which hands the tool to the others.
    if (tool == nullptr || !containsTool(tool))
        return kInspToolNotFound;
    if (hasDependants(tool)) {
        std::printf("ERROR: cannot destroy tool without violating dependencies\n");
        return kInspDependency;
    }
    destroyTool(tool);
    return kInspOk;
}

// Tools are removed from the tail, so dependants (which stand before what
// they depend on) normally go first. A tool moved below one that depends on
// it is removed after the message anyway: every tool goes, so nothing is left
// pointing at it.
void Inspection::removeAllTools() {
    while (lastTool != nullptr) {
        if (hasDependants(lastTool))
            std::printf("ERROR: cannot destroy tool without violating dependencies\n");
        destroyTool(lastTool);
    }
    // Done for an empty list too, so after this call the outcome reads as not run, whatever the
    // last run gave.
    PassFailTool = nullptr;
    InspectionOutcome = kInspExpectedError;
    InspectionError = kInspNotRun;
}

int32_t Inspection::removeTestConditionsForTool(const Tool* tool) {
    TestTool* testTool = getTestTool(kTheTestToolName);
    if (testTool == nullptr) {
        std::printf("ERROR: Unable to get a ptr to the test tool\n");
        return kInspNoTestTool;
    }
    // Each deletion ends the life of the condition in hand, so the search starts again from the
    // first one for this tool until none is left. A tool without conditions counts as success.
    for (TestCondition* c = testTool->getCondition(tool); c != nullptr;
         c = testTool->getCondition(tool))
        testTool->deleteCondition(c);
    return kInspOk;
}

// Needs a tool that has a successor. In A, B, C with B given, C is taken out and linked after A,
// giving A, C, B. If the tool is the head, its previous is null and the successor becomes the new
// head.
void Inspection::swapWithNext(Tool* tool) {
    Tool* successor = tool->next;
    unlink(successor);
    linkAfter(tool->previous, successor);
}

// Refuses to step past a Test tool. Dependencies aren't looked at, so a move can produce the order
// that removeAllTools reports.
bool Inspection::moveToolDown(Tool* tool) {
    if (tool == nullptr || !containsTool(tool) || tool->next == nullptr ||
        tool->next->getToolType() == Insp::kTestTool)
        return false;
    swapWithNext(tool);
    return true;
}

// Moving up is the predecessor moving down, hence the swap on the previous tool. Stepping above a
// Locate tool is refused.
bool Inspection::moveToolUp(Tool* tool) {
    if (tool == nullptr || !containsTool(tool) || tool->previous == nullptr ||
        tool->previous->getToolType() == Insp::kLocateTool)
        return false;
    swapWithNext(tool->previous);
    return true;
}

// The tool must already be in this list, since the pointer is kept without ownership and is
// cleared when destroyTool removes that tool.
int32_t Inspection::setPassFailTool(TestTool* tool) {
    if (tool == nullptr || !containsTool(tool))
        return kInspToolNotFound;
    PassFailTool = tool;
    return kInspOk;
}

int32_t Inspection::setAnchorToolForAreaAndBlemish(Tool* anchor) {
    for (Tool* t = firstTool; t != nullptr; t = t->next)
        if (Insp::isAreaOrBlemishTool(t->getToolType()))
            static_cast<SpatialTool*>(t)->setAnchorTool(anchor);
    return kInspOk;
}

// Finding tools.

Tool* Inspection::findToolByName(const char16_t* toolName) const {
    if (toolName == nullptr)
        return nullptr;
    // Compares whole names, unlike firstToolNamed. checkNewTool uses this to keep names unique.
    for (Tool* t = firstTool; t != nullptr; t = t->next)
        if (wideStrCmp(t->name, toolName) == 0)
            return t;
    return nullptr;
}

Tool* Inspection::findToolByNameAndType(const char16_t* toolName, int32_t type) const {
    Tool* tool = firstToolNamed(firstTool, toolName);
    // The type is checked on the first tool with that name alone; if it differs, the search does
    // not go on to a later one.
    return tool != nullptr && tool->getToolType() == type ? tool : nullptr;
}

TestTool* Inspection::getTestTool(const char16_t* toolName) const {
    return static_cast<TestTool*>(findToolByNameAndType(toolName, Insp::kTestTool));
}

Tool* Inspection::findToolByType(int32_t type) const {
    return findNthToolOfType(0, type);
}

Tool* Inspection::findNthToolOfType(int32_t n, int32_t type) const {
    // The counter goes down only on tools of the right type, because the type test comes first.
    // With n = 1 the first match lowers it to 0 and the second is returned. A negative n finds
    // nothing.
    for (Tool* t = firstTool; t != nullptr; t = t->next)
        if (t->getToolType() == type && n-- == 0)
            return t;
    return nullptr;
}

Tool* Inspection::getFirstSensorTool() const {
    for (Tool* t = firstTool; t != nullptr; t = t->next)
        if (Insp::isSensorTool(t->getToolType()))
            return t;
    return nullptr;
}

// Compares addresses and reads only tools that are in the list, so it can be asked about a pointer
// whose tool may be gone.
bool Inspection::containsTool(const Tool* tool) const {
    for (const Tool* t = firstTool; t != nullptr; t = t->next)
        if (t == tool)
            return true;
    return false;
}

namespace {
template <class Predicate> int32_t countTools(const Tool* first, Predicate counts) {
    int32_t n = 0;
    for (const Tool* t = first; t != nullptr; t = t->next)
        if (counts(t->getToolType()))
            ++n;
    return n;
}
} // namespace

int32_t Inspection::getSensorToolCount() const {
    return countTools(firstTool, Insp::isSensorTool);
}

int32_t Inspection::getLocateToolCount() const {
    return countTools(firstTool, [](int32_t type) { return type == Insp::kLocateTool; });
}

int32_t Inspection::getAreaAndBlemishToolCount() const {
    return countTools(firstTool, Insp::isAreaOrBlemishTool);
}

// Needs PassFailTool to be set, which its callers check first. Disabled conditions are passed
// over, and a tool that no condition watches does not fail.
bool Inspection::failsAnyCondition(const Tool* tool) const {
    for (const TestCondition* c = PassFailTool->getCondition(tool); c != nullptr;
         c = PassFailTool->findNextConditionBySource(c))
        if (c->enabled && c->myResultOutcome != Insp::kOutcomePass)
            return true;
    return false;
}

// Without a pass/fail tool nothing has judged the tool, so it does not count as passing.
bool Inspection::isToolPassing(const Tool* tool) const {
    return PassFailTool != nullptr && !failsAnyCondition(tool);
}

int32_t Inspection::getToolFailReason(const Tool* tool) const {
    if (PassFailTool == nullptr)
        return Insp::kReasonUnknownMode;
    // Walks the conditions just as failsAnyCondition does, so the two agree: the first enabled
    // condition without a pass gives the reason, and kReasonNone means there was none.
    for (const TestCondition* c = PassFailTool->getCondition(tool); c != nullptr;
         c = PassFailTool->findNextConditionBySource(c))
        if (c->enabled && c->myResultOutcome != Insp::kOutcomePass)
            return c->myResultOutcomeReason;
    return Insp::kReasonNone;
}

// Names and settings.

int32_t Inspection::getName(char16_t* buffer, int32_t& capacity) const {
    if (buffer == nullptr || capacity < kSmallestNameBuffer)
        return kInspNameBuffer;
    const int32_t length = wideStrLen(InspName);
    for (int32_t i = 0; i < length; ++i)
        buffer[i] = InspName[i];
    // A terminator is written only if there is room. A 31-unit name in a 31-unit buffer fills it
    // without one, so the caller has to go by the length returned in capacity.
    if (length < capacity)
        buffer[length] = u'\0';
    capacity = length;
    return kInspOk;
}

int32_t Inspection::setName(const char16_t* newName) {
    // A null name counts as length 0 and is refused like an empty one, leaving the old name in
    // place.
    const int32_t length = newName != nullptr ? wideStrLen(newName) : 0;
    if (length < 1 || length > kInspNameLengthMax)
        return kInspNameBuffer;
    InspName[0] = u'\0';
    wideStrCat(InspName, newName);
    return kInspOk;
}

int32_t Inspection::setFOV(int32_t ulX, int32_t ulY, int32_t lrX, int32_t lrY) {
    FOV = VC::IntBox(ulX, ulY, lrX, lrY);
    return kInspOk;
}

// The lower right corner is inclusive, hence the -1 and +1. Columns 28 to 347 become 14 to 173, so
// 320 columns become 160, and doubling gives 28 to 347 again.
void Inspection::rescaleFov(bool toHalf) {
    const VC::IntPoint ul = FOV.p0;
    const VC::IntPoint lr = FOV.p1;
    if (toHalf)
        FOV = VC::IntBox(ul.x / 2, ul.y / 2, (lr.x - 1) / 2, (lr.y - 1) / 2);
    else
        FOV = VC::IntBox(ul.x * 2, ul.y * 2, lr.x * 2 + 1, lr.y * 2 + 1);
}

// The count range of a Blemish tool's first condition follows the pixel count
// of the new resolution.
void Inspection::rescaleBlemishCondition(const Tool& tool, bool toHalf) {
    const TestTool* testTool = getTestTool(kTheTestToolName);
    TestCondition* c = testTool != nullptr ? testTool->getCondition(&tool) : nullptr;
    if (c == nullptr || c->getConditionType() != Insp::kIntegerRangeCondition)
        return;
    auto* range = static_cast<Insp::IntegerRangeCondition*>(c);
    // Half the width and half the height leave a quarter of the pixels. A range of 1000 to 5000
    // becomes 250 to 1250 and returns unchanged, but 1003 becomes 250 and comes back as 1000. The
    // product is formed in 64 bits and clamped.
    auto scaled = [toHalf](int32_t v) {
        return toHalf ? v / kBlemishCountFactor
                      : clampToInt32(static_cast<int64_t>(v) * kBlemishCountFactor);
    };
    range->setMinValue(scaled(range->myParamMinValue));
    range->setMaxValue(scaled(range->myParamMaxValue));
}

void Inspection::rescaleTool(Tool& tool, bool toHalf) {
    const int32_t type = tool.getToolType();
    switch (type) {
    case Insp::kMatchTool:
    case Insp::kSortTool: {
        const float from = toHalf ? kFullResolutionTimeoutMs : kHalfResolutionTimeoutMs;
        const float to = toHalf ? kHalfResolutionTimeoutMs : kFullResolutionTimeoutMs;
        // Only a time-out equal to the old resolution's value is exchanged: going to half
        // resolution, 3000 ms becomes 2000 ms, while 2500 ms is kept as a choice of its own.
        if (tool.getToolTimeout() == from)
            tool.setToolTimeout(to);
        static_cast<SpatialTool&>(tool).changeLevel(CapLevel);
        return;
    }
    case Insp::kBlemishTool:
        static_cast<SpatialTool&>(tool).changeLevel(CapLevel);
        rescaleBlemishCondition(tool, toHalf);
        return;
    case Insp::kAreaTool:
    case Insp::kLocateTool:
    case Insp::kBarcodeTool:
        static_cast<SpatialTool&>(tool).changeLevel(CapLevel);
        return;
    // Nothing to do here: the count ranges that depend on resolution are rescaled along with the
    // Blemish tool they watch.
    case Insp::kTestTool:
        return;
    default:
        std::printf("Inspection::setResolution(%d): unhandled case %d\n", Resolution, type);
    }
}

int32_t Inspection::setResolution(int32_t resolution, bool rescale) {
    // Asking for the resolution already in use changes nothing and answers with an error code, so
    // geometry can't be scaled twice for one change.
    if (resolution == Resolution)
        return kInspNotComparable;
    Resolution = resolution;
    // Without rescaling, only the number changes; CapLevel, FOV and the tools stay as they are.
    if (!rescale)
        return kInspOk;
    const bool toHalf = resolution == kHalfResolution;
    // Must be set before the tools are visited, because rescaleTool passes CapLevel to them as the
    // level to move to.
    CapLevel = toHalf ? 1 : 0;
    rescaleFov(toHalf);
    for (Tool* t = firstTool; t != nullptr; t = t->next)
        rescaleTool(*t, toHalf);
    return kInspOk;
}

// The offset is time to be counted on top of the stopwatch: 40 ms elapsed with an offset of 15
// gives 55. A negative offset means there is none, so -1 gives 40.
double Inspection::getTotalInspectionTime() const {
    const double elapsed = stopwatch.elapsedMs();
    return timeOffsetMs >= 0.0f ? elapsed + timeOffsetMs : elapsed;
}

float Inspection::getTimeLeft() const {
    return std::max(0.0f, InspectionTimeout - static_cast<float>(getTotalInspectionTime()));
}

// Running.

bool Inspection::isSkipped(const Tool& tool, const VC::VisionRunContext& context,
                           const char16_t* filter) const {
    // Without a filter no tool is skipped. With one, the named tool runs, and so do the Test
    // tools, which give the verdict, and the Locate tools while relocationFlag is set.
    if (filter == nullptr || filter[0] == u'\0')
        return false;
    const int32_t type = tool.getToolType();
    return wideStrCmp(tool.name, filter) != 0 && type != Insp::kTestTool &&
           !(type == Insp::kLocateTool && context.relocationFlag);
}

void Inspection::runTool(Tool& tool, VC::Album& images, VC::VisionRunContext& context) {
    // finishRun is the counterpart of a successful prepareRun, so when preparation fails both the
    // run and the finish are left out. The status is examined either way.
    if (tool.prepareRun(context.secondHeap) == Insp::kToolOk) {
        tool.run(images, *this, context);
        tool.finishRun(context.secondHeap);
    }
    const int32_t status = tool.myResultStatus;
    // The first tool that fails decides the outcome and error. Later tools still run, but their
    // failures change nothing because the outcome is no longer kInspPass.
    if (status == Insp::kToolOk || InspectionOutcome != kInspPass)
        return;
    const bool unexpected = status >= Insp::kFirstUnexpectedStatus;
    InspectionOutcome = unexpected ? kInspUnexpectedError : kInspExpectedError;
    InspectionError = unexpected ? kInspToolFailedUnexpectedly : kInspToolFailed;
}

// A Pharmacode read with scan direction 4 keeps its text up to the first
// space, at most 8 characters.
void Inspection::trimPharmacodes() {
    // Only the head of the list is considered; a Barcode tool further down keeps its texts.
    Tool* barcode = firstTool;
    if (barcode == nullptr || barcode->getToolType() != Insp::kBarcodeTool ||
        !barcode->splitsPharmacode())
        return;
    const int32_t count = barcode->getTestedCount();
    for (int32_t i = 0; i < count; ++i) {
        Insp::DecodedCode code;
        if (!barcode->getDecodedCode(i, code) || code.type != Insp::kBarcodePharmacode ||
            (code.units == nullptr && code.bytes == nullptr))
            continue;
        char16_t units[kPharmacodeTrimLength];
        uint8_t bytes[kPharmacodeTrimLength];
        int32_t length = 0;
        // Stops at a space, at the end of the text or at 8 characters, whichever comes first:
        // "1234 567" gives length 4. Wide units are preferred when the code has both forms.
        for (; length < code.length && length < kPharmacodeTrimLength; ++length) {
            const char16_t unit = code.units != nullptr ? code.units[length] : code.bytes[length];
            if (unit == u' ')
                break;
            units[length] = unit;
            bytes[length] = static_cast<uint8_t>(unit & 0xFF);
        }
        // The length is passed in bytes, so 4 wide units go in as 8 and 4 plain characters as 4.
        if (code.units != nullptr)
            barcode->setResultData(i, nullptr, units, 2 * length);
        else
            barcode->setResultData(i, bytes, nullptr, length);
    }
}

void Inspection::run(VC::Album& images, VC::VisionRunContext& context, const char16_t* filter,
                     float timeOffset) {
    timeOffsetMs = timeOffset;
    // Started before the first tool, since getTimeLeft measures the time-out from here.
    stopwatch.start();
    // runTool records a failure only while the outcome is kInspPass, so a run has to begin with
    // it.
    InspectionOutcome = kInspPass;
    InspectionError = kInspOk;
    if (firstTool == nullptr) {
        InspectionOutcome = kInspExpectedError;
        InspectionError = kInspNoTools;
    }
    for (Tool* t = firstTool; t != nullptr; t = t->next)
        if (!isSkipped(*t, context, filter))
            runTool(*t, images, context);
    trimPharmacodes();
    // The verdict counts only when no tool failed and the pass/fail tool itself ran properly with
    // a pass or a fail. In a run without errors but also without such a verdict, the outcome stays
    // kInspPass.
    if (InspectionError == kInspOk && PassFailTool != nullptr &&
        PassFailTool->myResultStatus == Insp::kToolOk &&
        (PassFailTool->myResultOutcome == kInspPass || PassFailTool->myResultOutcome == kInspFail))
        InspectionOutcome = PassFailTool->myResultOutcome;
    // Comes after the outcome is settled, because the pass and fail counters are taken from it.
    if (statisticsEnabled)
        updateStatistics();
}

void Inspection::runAndTeach(VC::Album& images, VC::VisionRunContext& context, bool teach,
                             const char16_t* filter) {
    // With the flag at 0, Locate tools lose their exemption from the filter for this run.
    // Afterwards the flag is set to 1, whatever it was before.
    context.relocationFlag = 0;
    run(images, context, filter, -1.0f);
    context.relocationFlag = 1;
    if (!teach)
        return;
    // Teaching follows the run and happens whatever its outcome was.
    for (Tool* t = firstTool; t != nullptr; t = t->next)
        if (t->isSpatial())
            static_cast<SpatialTool*>(t)->teach();
}

void Inspection::updateStatistics() {
    // Covers the unbroken row of sensor tools that begins with the first one and stops at the
    // first tool of another kind, whereas resetStatistics visits the whole list.
    for (Tool* t = getFirstSensorTool(); t != nullptr && Insp::isSensorTool(t->getToolType());
         t = t->next)
        t->updateStatistics(PassFailTool != nullptr && !failsAnyCondition(t));
    // Errors count as failures too: any outcome other than a pass raises failCount.
    if (InspectionOutcome == kInspPass)
        ++passCount;
    else
        ++failCount;
}
