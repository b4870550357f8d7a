// The home menus' part in the tool previews and the focus view: the image
// view's display flags as the tool and imager nodes switch them, and the
// focus line on the bottom bar.

#include "gui/home/HomeMenus.h"

#include "gui/home/HomeScreen.h"
#include "gui/home/ImageAnnotation.h"
#include "shell/menu/SliderWnd.h"

void HomeMenus::SetAreaRangePreview(bool on) {
    ::SetAreaRangePreview(on);
    // Only an intensity range is picked from the picture.
    home.ShowSliderHideButton(on && home.SliderMode() == kSliderIntensityRange);
}

void HomeMenus::SetParamPreview(bool on) {
    ::SetParamPreview(on);
}

void HomeMenus::SetMarkResults(bool on) {
    ::SetMarkResults(on);
}

PegThing* HomeMenus::FocusPanel() {
    return home.FocusLine();
}

void HomeMenus::UpdateFocusText() {
    home.UpdateFocusText();
}
