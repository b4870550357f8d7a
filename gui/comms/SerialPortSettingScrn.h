#pragma once

// Baud rate, data bits, parity and stop bits of the serial port.

#include "platform/peg/PegWindow.h"

class SerialPortSettingScrn : public PegWindow {
public:
    SerialPortSettingScrn();
    ~SerialPortSettingScrn() override;

    void Relayout(const PegRect& rect);
};
