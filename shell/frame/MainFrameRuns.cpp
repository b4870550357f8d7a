// The runs the setup screens start on the shared buffer: one-shot, the teach
// of the selected tool, and the Match and Sort pattern teach.

#include "shell/frame/LayoutStates.h"
#include "shell/frame/MainFrame.h"

#include "datastore/inspections/InspectionList.h"
#include "datastore/inspections/OverlayItem.h"
#include "datastore/inspections/SelectedToolRef.h"
#include "datastore/inspections/ToolAccess.h"
#include "datastore/system/SystemData.h"
#include "inspection/LocateTool.h"
#include "inspection/MatchTool.h"
#include "inspection/SortTool.h"
#include "inspection/Tool.h"
#include "vision/base/WideString.h"

#include <cstdio>
#include <string>

namespace {

// Runs and teaches tools on the shared inspection buffer, which first receives a full copy of the
// current buffer unless it already is that buffer. Parameters are then copied from the running
// inspection, so edits made there take part in the run. Overlay shapes travel the same way: into
// the running inspection first, then into the shared one. A teach reports through teachDone, and
// runTeach turns that into taughtPattern for region editing.
constexpr int32_t kOverlayCtx = 0;
constexpr int32_t kSortWorkingSlot = 0;

// Only the Sort pattern items (7 for the working slot to 17) stand for a
// pattern slot.
bool namesSortPattern(int32_t overlayIndex) {
    // The check bounds the slot that teachSortPattern gets by subtracting kOverlaySortRegion:
    // index 7 gives slot 0, 9 gives slot 2 and 17 gives slot 10.
    return overlayIndex >= kOverlaySortRegion && overlayIndex <= kOverlayLastSortPattern;
}

// The types must match the cases of storeOverlayOfTool. A type handled there but missing here
// would have its shape stored in the running inspection and not copied to the one being run.
bool isOverlayShapeTool(int32_t type) {
    return type == Insp::kAreaTool || type == Insp::kLocateTool || type == Insp::kBlemishTool;
}

// The overlay item of each Area, Blemish and Locate tool stored into the
// running inspection's tool.
void storeOverlayOfTool(const Insp::Tool& tool, const DeviceOverlayCtrlBase& overlay) {
    // The item is looked up by tool name, and a tool without one keeps its stored shape. Locate
    // tools are told apart by name because each of the two has its own path setter; a Locate tool
    // with another name is left alone.
    OverlayItem item;
    if (!overlay.FindItemByName(tool.name, -1, item))
        return;
    switch (tool.getToolType()) {
    case Insp::kAreaTool:
        ApplyOverlayToAreaToolRoi(item, kOverlayCtx);
        break;
    case Insp::kBlemishTool:
        ApplyOverlayToBlemishToolRoi(item, kOverlayCtx);
        break;
    case Insp::kLocateTool:
        if (wideStrCmp(tool.name, kTheLocate1ToolName) == 0)
            ApplyOverlayToLocate1Path(item, kOverlayCtx);
        else if (wideStrCmp(tool.name, kTheLocate2ToolName) == 0)
            ApplyOverlayToLocate2Path(item, kOverlayCtx);
        break;
    default:
        break;
    }
}

// Puts the selected tool back as it was when the run took another.
class SelectionKeeper {
public:
    // The destructor restores the selection on every way out of the run, early returns included.
    // It does nothing unless remember was called.
    ~SelectionKeeper() {
        if (remembered)
            SelectedToolRef::Set(GetSelectedToolRef(), name.c_str(), -1, nullptr);
    }
    void remember(const char16_t* selected) {
        name = selected;
        remembered = true;
    }

private:
    // A copy of the text, since Set changes the reference that the remembered name was read from.
    std::u16string name;
    bool remembered = false;
};

} // namespace

// Stores each shape in the running inspection before copying that tool's parameters into the given
// one; in the opposite order the copy would carry the old shape. Nothing is applied without a home
// screen, a running inspection or the first Locate tool.
void MainFrame::applyOverlayShapes(Inspection& inspection) {
    Inspection* running = GetInspectionList().GetRunning();
    if (homeScreen == nullptr || running == nullptr ||
        inspection.findToolByNameAndType(kTheLocate1ToolName, Insp::kLocateTool) == nullptr)
        return;
    for (Insp::Tool* tool = inspection.firstTool; tool != nullptr; tool = tool->next) {
        storeOverlayOfTool(*tool, homeScreen->OverlayCtrl());
        if (isOverlayShapeTool(tool->getToolType()))
            inspection.copyToolParametersFrom(tool->name, *running);
    }
}

void MainFrame::runOneShot(bool teach) {
    if (busy || currentBuffer == nullptr)
        return;
    // The leading :: picks the global function, which yields the shared buffer, over the member of
    // the same name, which returns currentBuffer.
    InspBuf& shared = ::GetCurrentInspBuf();
    // A buffer only partly copied is not run.
    if (currentBuffer != &shared && shared.CloneFrom(*currentBuffer, kCopyEverything) != kInspOk)
        return;
    currentBuffer = &shared;
    resultShown = true;

    SelectedToolRef& selected = GetSelectedToolRef();
    SelectionKeeper keeper;
    OverlayItem item;
    // A tool selected in the overlay takes precedence over the selected tool for this run. Since
    // selected is a reference, the code below reads the new name and type through it.
    if (homeScreen != nullptr && homeScreen->OverlayCtrl().GetSelectedItem(item) &&
        item.toolName[0] != 0 && wideStrCmp(item.toolName, selected.name) != 0) {
        keeper.remember(selected.name);
        SelectedToolRef::Set(selected, item.toolName, -1, nullptr);
    }

    Inspection* running = GetInspectionList().GetRunning();
    if (running == nullptr)
        return;
    Inspection& inspection = shared.inspection;
    if (selected.name[0] != 0) {
        // A failed copy ends the run here, but currentBuffer already points to the shared buffer
        // and resultShown is already set.
        if (inspection.copyToolParametersFrom(selected.name, *running) != 0 ||
            inspection.copyToolParametersFrom(kTheTestToolName, *running) != 0)
            return;
        if (teach && isOverlayShapeTool(selected.type))
            applyOverlayShapes(inspection);
    } else {
        // With no tool selected the whole inspection is copied and the overlay shapes are applied,
        // whether or not this is a teach. With one selected, they are applied only for a teach of
        // an Area, Locate or Blemish tool.
        if (GetInspectionList().CopyInspection(inspection, nullptr) != 0)
            return;
        applyOverlayShapes(inspection);
    }

    // Null stands for no selected tool. The pointer refers to the selection's own text, which
    // stays in place until keeper restores the earlier name at the end of the function.
    const char16_t* filter = selected.name[0] != 0 ? selected.name : nullptr;
    if (teach) {
        inspection.runAndTeach(shared.album, firstPair->context, true, filter);
        for (const char16_t* name : {kTheLocate1ToolName, kTheLocate2ToolName}) {
            // The lookup also checks the type, which is what makes the static_cast valid.
            auto* locate = static_cast<Insp::LocateTool*>(
                inspection.findToolByNameAndType(name, Insp::kLocateTool));
            if (locate != nullptr)
                LocateToolSetPath(locate->myParamPath, name, kOverlayCtx, nullptr, 0);
        }
    } else {
        inspection.run(shared.album, firstPair->context, filter, -1.0f);
    }
    BeginDraw();
    showRunResults(shared);
    Redraw();
    EndDraw();
}

void MainFrame::runTeach(int32_t overlayIndex) {
    SelectedToolRef& selected = GetSelectedToolRef();
    if (teachBusy || busy || currentBuffer == nullptr ||
        (selected.type != Insp::kMatchTool && selected.type != Insp::kSortTool))
        return;
    // The flag is set and cleared around a helper so that none of the helper's early returns can
    // leave it set and block later teaches.
    teachBusy = true;
    teachSelectedTool(selected, overlayIndex);
    teachBusy = false;
    if (teachDone)
        taughtPattern = true;
}

void MainFrame::teachSelectedTool(const SelectedToolRef& selected, int32_t overlayIndex) {
    // Cleared before any check, so each early return below counts as a teach that did not succeed.
    teachDone = false;
    if (selected.type == Insp::kSortTool && !namesSortPattern(overlayIndex)) {
        std::printf("runTeach: overlay index %d names no Sort pattern\n", overlayIndex);
        return;
    }
    InspBuf& shared = ::GetCurrentInspBuf();
    if (currentBuffer != &shared && shared.CloneFrom(*currentBuffer, kCopyEverything) != kInspOk)
        return;
    Inspection* running = GetInspectionList().GetRunning();
    Inspection& inspection = shared.inspection;
    if (running == nullptr || inspection.copyToolParametersFrom(selected.name, *running) != 0) {
        std::printf("runTeach Error - failed to copy the parameters from the current inspection\n");
        return;
    }
    Insp::Tool* tool = inspection.findToolByNameAndType(selected.name, selected.type);
    if (tool == nullptr)
        return;
    if (selected.type == Insp::kMatchTool) {
        auto* match = static_cast<Insp::MatchTool*>(tool);
        if (match->runTeach(shared.album, inspection, firstPair->context) == Insp::kToolOk) {
            teachDone = true;
            MatchToolSetPattern(match->myParamTarget, selected.name, kOverlayCtx, nullptr, 0);
        }
    } else {
        teachSortPattern(inspection, *tool, overlayIndex);
    }
    // The frame moves to the shared buffer only after a successful teach, whereas runOneShot moves
    // to it before running.
    if (teachDone)
        currentBuffer = &shared;
}

// Teaches in working slot 0, filled from the pattern the overlay index names or, if there is none,
// from a new one with the default region. The named slot itself is not written here. The cast
// relies on the caller having found the tool as a Sort tool.
void MainFrame::teachSortPattern(Inspection& inspection, Insp::Tool& tool, int32_t overlayIndex) {
    auto& sort = static_cast<Insp::SortTool&>(tool);
    const int32_t slot = overlayIndex - kOverlaySortRegion;
    const Insp::SortPattern* stored = sort.getPattern(slot);
    if (stored != nullptr) {
        // For index 7 the stored pattern is the working slot's own, so a separate copy keeps the
        // source apart from the slot being set.
        Insp::SortPattern copy(nullptr);
        copy.assign(*stored);
        sort.setPattern(kSortWorkingSlot, copy);
    } else {
        Insp::SortPattern fresh(nullptr);
        VC::GenericShape region;
        SortToolApplyRoi(region, inspection.Resolution == kFullResolution);
        fresh.region.primary = region;
        // Index 10 gives slot 3 and the name Pattern_3. Digits are plain ASCII, so widening them
        // one by one gives valid UTF-16.
        const std::string number = std::to_string(slot);
        const std::u16string name = u"Pattern_" + std::u16string(number.begin(), number.end());
        fresh.setName(name.c_str());
        sort.setPattern(kSortWorkingSlot, fresh);
    }
    // Fetched after setPattern, so that the overlay region goes into the pattern just placed. If
    // the overlay has no item for the index, the copied or default region stays.
    Insp::SortPattern* working = sort.patterns[kSortWorkingSlot];
    OverlayItem item;
    if (working != nullptr && homeScreen != nullptr &&
        homeScreen->OverlayCtrl().FindItem(overlayIndex, -1, item)) {
        VC::IntBox window;
        homeScreen->OverlayCtrl().GetImagerWindow(window);
        item.ToMaskedShape(working->region, static_cast<float>(window.p0.x),
                           static_cast<float>(window.p0.y));
    }
    InspBuf& shared = ::GetCurrentInspBuf();
    sort.runTeach(shared.album, inspection, firstPair->context);
    const bool trained = working != nullptr && working->target.isUsable();
    if (trained) {
        teachDone = true;
        if (homeScreen != nullptr) {
            // Success opens region editing with an empty tool label; failure leaves the layout
            // state alone and shows the tool's name.
            homeScreen->SetLayoutState(kRoiEditState, 0);
            homeScreen->SetToolLabel(u"");
        }
    } else if (homeScreen != nullptr) {
        homeScreen->SetToolLabel(tool.name);
    }
}
