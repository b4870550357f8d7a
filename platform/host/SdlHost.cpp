#include "platform/host/SdlHost.h"

#include "platform/drives/HostDrives.h"
#include "platform/host/HostClipboard.h"
#include "platform/host/HostClock.h"
#include "platform/host/HostEvents.h"
#include "platform/host/HostFiles.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

struct SdlHost::Window {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    int32_t textureWidth = 0;
    int32_t textureHeight = 0;
    SDL_Cursor* cursors[kHostPointerShapes] = {};

    ~Window() {
        for (SDL_Cursor* c : cursors) {
            if (c != nullptr)
                SDL_FreeCursor(c);
        }
        if (texture != nullptr)
            SDL_DestroyTexture(texture);
        if (renderer != nullptr)
            SDL_DestroyRenderer(renderer);
        if (window != nullptr)
            SDL_DestroyWindow(window);
    }

    bool fitTexture(int32_t width, int32_t height) {
        if (texture != nullptr && textureWidth == width && textureHeight == height)
            return true;
        if (texture != nullptr)
            SDL_DestroyTexture(texture);
        texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB565, SDL_TEXTUREACCESS_STREAMING,
                                    width, height);
        textureWidth = texture != nullptr ? width : 0;
        textureHeight = texture != nullptr ? height : 0;
        return texture != nullptr;
    }
};

namespace {

// The default window icon: our own picture, a yellow ring on the GUI's dark
// grey.
void drawDefaultIcon(std::vector<uint16_t>& pixels, int32_t& side) {
    side = 32;
    pixels.assign(size_t(side * side), 0);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const int dx = 2 * x - side + 1, dy = 2 * y - side + 1;
            const int r2 = dx * dx + dy * dy;
            pixels[size_t(y * side + x)] = r2 >= 18 * 18 && r2 <= 28 * 28 ? 0xFFE0 : 0x18C3;
        }
    }
}

void setIcon(SDL_Window* window, std::vector<uint16_t>& pixels, int32_t width, int32_t height) {
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), width, height, 16,
                                                           width * 2, SDL_PIXELFORMAT_RGB565);
    if (icon != nullptr) {
        SDL_SetWindowIcon(window, icon);
        SDL_FreeSurface(icon);
    }
}

bool isSet(const char* variable) {
    const char* value = std::getenv(variable);
    return value != nullptr && value[0] != 0;
}

// Without a display SDL falls back to drivers that show nothing, and the
// program would run on with no window. Those are taken only when asked for
// by name (SDL_VIDEODRIVER, which wins over this list), as the tests do.
// The X and Wayland drivers are tried only where their variable names a
// display: an empty DISPLAY names none.
std::string driversWithADisplay() {
    std::string list;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        const std::string name = SDL_GetVideoDriver(i);
        if (name == "offscreen" || name == "dummy" || (name == "x11" && !isSet("DISPLAY")) ||
            (name == "wayland" && !isSet("WAYLAND_DISPLAY")))
            continue;
        list += (list.empty() ? "" : ",") + name;
    }
    return list;
}

// The display libraries want a runtime folder of the user's own (mode 0700)
// and print a complaint before anything else when there is none.
bool hasRuntimeFolder() {
    const char* folder = std::getenv("XDG_RUNTIME_DIR");
    struct stat info {};
    return folder != nullptr && folder[0] == '/' && stat(folder, &info) == 0 &&
           S_ISDIR(info.st_mode) && info.st_uid == geteuid() && (info.st_mode & 077) == 0;
}

// What the display variables named that did not answer.
std::string unansweredDisplays() {
    if (!isSet("DISPLAY") && !isSet("WAYLAND_DISPLAY"))
        return "no display is set (DISPLAY and WAYLAND_DISPLAY are empty); ";
    std::string text;
    if (isSet("DISPLAY"))
        text += std::string("no X server answers on display \"") + std::getenv("DISPLAY") + "\"; ";
    if (isSet("WAYLAND_DISPLAY"))
        text += std::string("no Wayland compositor answers on \"") + std::getenv("WAYLAND_DISPLAY") +
                "\"; ";
    return text;
}

} // namespace

SdlHost::SdlHost() {
    drawDefaultIcon(mIconPixels, mIconWidth);
    mIconHeight = mIconWidth;
}

void SdlHost::SetWindowIcon(const uint16_t* pixels, int32_t width, int32_t height) {
    if (pixels == nullptr || width <= 0 || height <= 0)
        return;
    mIconPixels.assign(pixels, pixels + size_t(width) * size_t(height));
    mIconWidth = width;
    mIconHeight = height;
}

SdlHost::~SdlHost() {
    mWindow.reset();
    if (mStarted)
        SDL_Quit();
    if (!mRuntimeFolder.empty())
        HostRemoveFolder(mRuntimeFolder);
}

bool SdlHost::Start() {
    if (mStarted)
        return true;
    if (!hasRuntimeFolder() && mRuntimeFolder.empty()) {
        mRuntimeFolder = HostMakePrivateFolder("quelo-runtime-");
        if (!mRuntimeFolder.empty())
            setenv("XDG_RUNTIME_DIR", mRuntimeFolder.c_str(), 1);
    }
    const std::string drivers = driversWithADisplay();
    // An empty list would let SDL try every driver.
    if (drivers.empty() && !isSet("SDL_VIDEODRIVER")) {
        mFailure = unansweredDisplays() + "SDL: no video driver to try";
        return false;
    }
    SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        mFailure = unansweredDisplays() + "SDL: " + SDL_GetError();
        return false;
    }
    mStarted = true;
    mNextTick = HostMilliseconds() + kTickMilliseconds;
    mDrives = std::make_unique<DriveWatch>(HostDrives::RootFromEnvironment());
    return true;
}

bool SdlHost::OpenWindow(const HostWindowSpec& spec) {
    // The class name becomes the window's class hint; SDL reads it when it
    // creates the window.
    setenv("SDL_VIDEO_X11_WMCLASS", spec.className, 0);
    if (!Start())
        return false;
    auto w = std::make_unique<Window>();
    w->window = SDL_CreateWindow(spec.title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                 spec.clientWidth, spec.clientHeight,
                                 SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
    if (w->window == nullptr) {
        mFailure = std::string("SDL: ") + SDL_GetError();
        return false;
    }
    SDL_SetWindowMinimumSize(w->window, spec.minimumWidth, spec.minimumHeight);
    setIcon(w->window, mIconPixels, mIconWidth, mIconHeight);
    // A 1:1 copy of a small frame needs no graphics driver; the software
    // renderer behaves the same on every display, Xvfb included.
    w->renderer = SDL_CreateRenderer(w->window, -1, SDL_RENDERER_SOFTWARE);
    if (w->renderer == nullptr) {
        mFailure = std::string("SDL: ") + SDL_GetError();
        return false;
    }
    const SDL_SystemCursor shapes[kHostPointerShapes] = {
        SDL_SYSTEM_CURSOR_ARROW,    SDL_SYSTEM_CURSOR_SIZENS,   SDL_SYSTEM_CURSOR_SIZEWE,
        SDL_SYSTEM_CURSOR_SIZENWSE, SDL_SYSTEM_CURSOR_SIZENESW, SDL_SYSTEM_CURSOR_IBEAM,
        SDL_SYSTEM_CURSOR_CROSSHAIR};
    for (int32_t i = 0; i < kHostPointerShapes; ++i)
        w->cursors[i] = SDL_CreateSystemCursor(shapes[i]);
    SDL_StartTextInput();
    mWindow = std::move(w);
    return true;
}

std::string SdlHost::WindowFailure() const {
    return mFailure;
}

void SdlHost::ShowWindow() {
    if (mWindow)
        SDL_ShowWindow(mWindow->window);
}

void SdlHost::SetTitle(const char* title) {
    if (mWindow)
        SDL_SetWindowTitle(mWindow->window, title);
}

void SdlHost::ClientSize(int32_t& width, int32_t& height) {
    int w = 0;
    int h = 0;
    if (mWindow)
        SDL_GetWindowSize(mWindow->window, &w, &h);
    width = w;
    height = h;
}

void SdlHost::Present(const uint16_t* pixels, int32_t pitch, int32_t width, int32_t height,
                      const HostRect& rect, int32_t offsetX, int32_t offsetY) {
    if (!mWindow || !mWindow->fitTexture(width, height))
        return;
    const SDL_Rect dirty{rect.left, rect.top, rect.right - rect.left + 1,
                         rect.bottom - rect.top + 1};
    const uint16_t* first = pixels + size_t(rect.top) * size_t(pitch) + size_t(rect.left);
    SDL_UpdateTexture(mWindow->texture, &dirty, first, pitch * int32_t(sizeof(uint16_t)));
    // The renderer's back buffer is not kept between presents: copy it all.
    const SDL_Rect place{offsetX, offsetY, width, height};
    SDL_SetRenderDrawColor(mWindow->renderer, 0, 0, 0, 255);
    SDL_RenderClear(mWindow->renderer);
    SDL_RenderCopy(mWindow->renderer, mWindow->texture, nullptr, &place);
    SDL_RenderPresent(mWindow->renderer);
}

void SdlHost::SetPointerShape(int32_t shape) {
    if (mWindow && shape >= 0 && shape < kHostPointerShapes && mWindow->cursors[shape] != nullptr)
        SDL_SetCursor(mWindow->cursors[shape]);
}

void SdlHost::CaptureMouse(bool capture) {
    SDL_CaptureMouse(capture ? SDL_TRUE : SDL_FALSE);
}

uint32_t SdlHost::ModifierKeys() {
    return RawModifierFlags(SDL_GetModState());
}

HostEvent SdlHost::NextEvent() {
    while (mPending.empty()) {
        // Events already waiting come before a due tick: a handler slower
        // than a tick would otherwise be followed by ticks only, and the
        // window would never see input or a close again.
        SDL_Event waiting;
        if (SDL_PollEvent(&waiting) != 0) {
            TranslateSdlEvent(waiting, SDL_GetModState(), mPending);
            continue;
        }
        const uint64_t now = HostMilliseconds();
        if (now >= mNextTick) {
            mNextTick = NextTickAfter(mNextTick, now);
            queueTickAndDriveChanges();
            continue;
        }
        SDL_Event e;
        if (SDL_WaitEventTimeout(&e, int(std::min<uint64_t>(mNextTick - now, kTickMilliseconds))) !=
            0)
            TranslateSdlEvent(e, SDL_GetModState(), mPending);
    }
    HostEvent h = mPending.front();
    mPending.pop_front();
    return h;
}

// One event per drive that came or went, as the desktop's device messages.
void SdlHost::queueTickAndDriveChanges() {
    HostEvent e;
    e.kind = HostEventKind::DriveChange;
    const DriveWatch::Changes changes = mDrives ? mDrives->Check() : DriveWatch::Changes{};
    for (int32_t i = 0; i < changes.arrivals + changes.removals; ++i)
        mPending.push_back(e);
    e.kind = HostEventKind::Tick;
    mPending.push_back(e);
}

bool SdlHost::SetClipboardText(const std::u16string& text) {
    return HostSetClipboardText(text);
}

std::u16string SdlHost::ClipboardText() {
    return HostClipboardText();
}
