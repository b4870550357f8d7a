#pragma once

// The strip of logged frames shown under the image in the log view.

#include "platform/peg/PegThing.h"

class LogViewerWnd : public PegThing {
public:
    explicit LogViewerWnd(const PegRect& rect);
    ~LogViewerWnd() override;

    void Relayout(const PegRect& rect);
    void ShowSensorOnlyNotice();
};
