#include "gui/comms/SerialPortSettingScrn.h"

#include "shell/Layout.h"

SerialPortSettingScrn::SerialPortSettingScrn() : PegWindow(LogicalScreenRect()) {}

SerialPortSettingScrn::~SerialPortSettingScrn() = default;

void SerialPortSettingScrn::Relayout(const PegRect& rect) {
    Resize(rect);
}
