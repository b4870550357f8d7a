// The emulated camera: the next file of the image folder placed in the run
// buffer's album as the sensor would have captured it.

#include "shell/frame/MainFrame.h"

#include "datastore/files/ImageFolder.h"
#include "datastore/files/InspLogFile.h"
#include "datastore/inspections/InspAccess.h"
#include "datastore/inspections/InspectionList.h"
#include "datastore/system/SystemData.h"
#include "inspection/ProductDefaults.h"
#include "vision/images/ImageFile.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr int32_t kHalfWidth = VC::kSensorWidth / 2;
constexpr int32_t kHalfHeight = VC::kSensorHeight / 2;
constexpr uint8_t kBlank = 255;

int32_t boxWidth(const VC::IntBox& b) {
    return b.p1.x - b.p0.x + 1;
}

int32_t boxHeight(const VC::IntBox& b) {
    return b.p1.y - b.p0.y + 1;
}

// The window inside an image of that size (an empty window keeps one pixel).
VC::IntBox clipToImage(const VC::IntBox& box, int32_t width, int32_t height) {
    VC::IntBox clipped;
    clipped.p0.x = std::clamp(box.p0.x, 0, width - 1);
    clipped.p0.y = std::clamp(box.p0.y, 0, height - 1);
    clipped.p1.x = std::clamp(box.p1.x, clipped.p0.x, width - 1);
    clipped.p1.y = std::clamp(box.p1.y, clipped.p0.y, height - 1);
    return clipped;
}

// The imager window and resolution of the inspection the next image is for:
// the one a pending product change selects, else the running one.
void takeRunningWindow(VC::IntBox& window, bool& fullResolution) {
    if (IsProductChangePending()) {
        const int32_t slot = GetPendingInspectionSlot();
        InspGetImagerWindowBySlot(window, slot, true);
        fullResolution = InspGetResolutionBySlot(slot) == kFullResolution;
    } else {
        InspGetImagerWindow(window, nullptr, true);
        fullResolution = InspGetResolution(nullptr) == kFullResolution;
    }
    window = fullResolution ? clipToImage(window, VC::kSensorWidth, VC::kSensorHeight)
                            : clipToImage(window, kHalfWidth, kHalfHeight);
}

} // namespace

bool IsLogFrameUsable(const InspLogBuf& log) {
    const int32_t level = log.inspection.CapLevel;
    if (level < 0 || level > kPyramidLevelLimit)
        return false;
    const VC::IntBox& fov = log.inspection.FOV;
    const int32_t width = VC::kSensorWidth >> level;
    const int32_t height = VC::kSensorHeight >> level;
    if (fov.p0.x < 0 || fov.p0.y < 0 || fov.p1.x >= width || fov.p1.y >= height ||
        fov.p0.x > fov.p1.x || fov.p0.y > fov.p1.y)
        return false;
    return log.image.width == boxWidth(fov) && log.image.height == boxHeight(fov);
}

void MainFrame::setIndication(bool& flag, bool on) {
    flag = on;
    if (homeScreen != nullptr)
        homeScreen->OverlayCtrl().Redraw();
}

bool MainFrame::LoadNextImage() {
    VC::IntBox window;
    bool fullResolution = true;
    takeRunningWindow(window, fullResolution);
    VC::Album& album = runBuffer.album;
    InvalidateAlbum(album);
    album.configure(fullResolution ? 0 : 1, window);

    DeviceOverlayCtrlBase* overlay = homeScreen != nullptr ? &homeScreen->OverlayCtrl() : nullptr;
    bool noImage = false;
    bool mismatch = false;
    bool& noImageFlag = overlay != nullptr ? overlay->noImageShown : noImage;
    bool& mismatchFlag = overlay != nullptr ? overlay->noMatchingLogShown : mismatch;

    ImageFolderList& folder = GetImageFolderList();
    char16_t path[kImageFolderPathUnits] = {};
    if (!folder.Next(path, kImageFolderPathUnits)) {
        setIndication(noImageFlag, true);
        return false;
    }
    int32_t skipped = 0;
    int32_t mismatches = 0;
    for (;;) {
        setIndication(noImageFlag, false);
        setIndication(mismatchFlag, false);
        InvalidateAlbum(album);
        if (!IsInspLogFileName(path))
            return placeBitmap(path, window, fullResolution);

        InspLogBuf& log = *cameraLog;
        // A log refused once is passed over unread and unreported until it
        // changes, as a refused bitmap is.
        const bool refusedBefore = folder.IsCurrentRefused();
        const int32_t loaded =
            refusedBefore ? kInspLogUnusable : LoadInspLogFile(path, log, false, false);
        if (loaded == kInspLogUnusable || (loaded == kInspLogLoaded && !IsLogFrameUsable(log))) {
            if (!refusedBefore) {
                folder.RefuseCurrent();
                std::printf("LoadNextImage: %s skipped: not a usable inspection log\n",
                            PathBytes(path).c_str());
            }
            if (++skipped >= folder.Count()) {
                setIndication(noImageFlag, true);
                return false;
            }
        } else if (loaded != kInspLogLoaded) {
            return false;
        } else {
            if (log.inspection.Resolution == kHalfResolution && log.inspection.CapLevel == 0)
                log.inspection.Resolution = kFullResolution;
            const bool logFull = log.inspection.Resolution == kFullResolution;
            if (logFull == fullResolution)
                return placeLogImage(log, window);
            std::printf("LoadNextImage: %s skipped: logged at another resolution\n",
                        PathBytes(path).c_str());
            if (++mismatches >= folder.Count()) {
                setIndication(mismatchFlag, true);
                return false;
            }
        }
        // The folder was listed at the start of the cycle.
        if (!folder.NextListed(path, kImageFolderPathUnits)) {
            setIndication(noImageFlag, true);
            return false;
        }
    }
}

// The part of the logged frame that lies inside both its field of view and
// the imager window, on white, at the log's level.
bool MainFrame::placeLogImage(InspLogBuf& log, const VC::IntBox& window) {
    const int32_t level = log.inspection.CapLevel;
    VC::Album& album = runBuffer.album;
    const VC::IntBox target =
        clipToImage(window, VC::kSensorWidth >> level, VC::kSensorHeight >> level);
    if (album.configure(level, target) != VC::kPyramidOk)
        return false;
    VC::GrayImage& image = album.gray.levels[level];
    image.fill(kBlank);
    const VC::IntBox& fov = log.inspection.FOV;
    const VC::IntBox common(std::max(fov.p0.x, target.p0.x), std::max(fov.p0.y, target.p0.y),
                            std::min(fov.p1.x, target.p1.x), std::min(fov.p1.y, target.p1.y));
    if (common.p0.x <= common.p1.x && common.p0.y <= common.p1.y) {
        const VC::IntBox source(common.p0.x - fov.p0.x, common.p0.y - fov.p0.y,
                                common.p1.x - fov.p0.x, common.p1.y - fov.p0.y);
        const VC::IntBox destination(common.p0.x - target.p0.x, common.p0.y - target.p0.y,
                                     common.p1.x - target.p0.x, common.p1.y - target.p0.y);
        image.copyRegion(destination, source, log.image);
    }
    album.gray.setLevelValid(level, true);
    return true;
}

bool MainFrame::placeBitmap(const char16_t* path, const VC::IntBox& imagerWindow,
                            bool fullResolution) {
    VC::GrayImage& bitmap = *cameraImage;
    // A bitmap refused once is read again only once it has changed: a bad
    // file would otherwise be read whole and reported on every trigger.
    ImageFolderList& folder = GetImageFolderList();
    if (folder.IsCurrentRefused())
        return false;
    // Whatever the image's size, the window placed lies within the sensor's
    // rows (a doubled half-resolution window too), so no row below is read.
    const int32_t status =
        VC::readImageTopFromFile(bitmap, path, nullptr, VC::kImageKindUnknown, VC::kSensorHeight);
    // A file that cannot be opened or read is refused as a damaged one is:
    // it would fail the same way on every trigger.
    if (VC::isContentRefusal(status) || status == VC::kBmpOpenFailed ||
        status == VC::kBmpReadFailed)
        folder.RefuseCurrent();
    if (status != VC::kBmpOk)
        return false;
    const bool halfSize =
        !fullResolution && (bitmap.width <= kHalfWidth || bitmap.height <= kHalfHeight);
    VC::IntBox window = imagerWindow;
    if (!fullResolution && !halfSize)
        window =
            VC::IntBox(2 * window.p0.x, 2 * window.p0.y, 2 * window.p1.x + 1, 2 * window.p1.y + 1);
    const int32_t targetWidth = halfSize ? kHalfWidth : VC::kSensorWidth;
    const int32_t targetHeight = halfSize ? kHalfHeight : VC::kSensorHeight;

    VC::IntBox source;
    VC::IntBox destination;
    if (bitmap.width >= targetWidth && bitmap.height >= targetHeight) {
        source = window;
        destination = VC::IntBox(0, 0, boxWidth(window) - 1, boxHeight(window) - 1);
    } else {
        source = VC::IntBox(0, 0, std::min(boxWidth(window), bitmap.width) - 1,
                            std::min(boxHeight(window), bitmap.height) - 1);
        destination = source;
    }

    VC::GrayPyramid& gray = runBuffer.album.gray;
    const int32_t level = halfSize ? 1 : 0;
    if (halfSize)
        gray.levels[0].fill(kBlank);
    VC::GrayImage& image = gray.levels[level];
    image.fill(kBlank);
    image.copyRegion(destination, source, bitmap);
    gray.setLevelValid(level, true);
    if (!fullResolution && !halfSize)
        gray.ensureLevel(1);
    return true;
}
