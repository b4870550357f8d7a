#pragma once

// Until the configuration file lands: the calls the main frame makes.

#include <cstdint>

int32_t LoadSystemConfigAtStart();
bool WriteSystemConfigFile(bool freshHeader);
bool SaveSystemConfig();
int32_t ReadEmulatorModel(int32_t& code);
uint32_t DefaultModelFromFileName();
