#include "shell/widgets/PullUpComboBox.h"

PullUpComboBox::PullUpComboBox(const PegRect& rect, uint16_t id, uint16_t style)
    : PegComboBox(rect, id, style) {
    PlaceInRoom(); // the base placed it as a box that opens downward
}
