#pragma once

// "QueloProfinetMap.csv": the PROFINET modules and submodules the sensor
// offers, with their idents, slots and sizes, from which the controller is
// configured. Lines end in CR LF on disk.

#include <string>

constexpr const char* kProfinetMapFileName = "QueloProfinetMap.csv";

// The map's lines, each ending in a line feed, from the live settings.
std::string BuildProfinetMapText();
