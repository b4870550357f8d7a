#pragma once

// The functions of the nodes of the System page and the pages below it
// (Configuration, Display Settings, Discrete I/O, Language) and of the
// Communications pages.

#include <cstdint>

// True when the current language needs the wide font.
bool IsWideFontLanguage();

// How long the reset and the language change show their box before the
// program ends, in ms.
constexpr int32_t kResetWaitMs = 2000;
constexpr int32_t kLanguageWaitMs = 1000;

void SensorTypeAction();
void DeviceInformationAction();
void DeviceInformationLeave();
void CommunicationsAction();
void SaveConfigurationAction();
void LoadConfigurationAction();
void ResetToDefaultsAction();
void FailHoldTimeValue();
void FailHoldTimeAction();
void FailHoldTimeLeave();
void AdvancedDisplayAction();

void InputPolarityAction();
void InputPolarityLeave();
void InputPullupValue();
void InputPullupAction();
void OutputTypeValue();
void OutputTypeAction();
void OutputValueOf(int32_t output);
void OutputActionOf(int32_t output);
template <int32_t Output> void OutputValue() {
    OutputValueOf(Output);
}
template <int32_t Output> void OutputAction() {
    OutputActionOf(Output);
}

// Language indexes of 11 or more count as English.
void LanguageValueOf(int32_t language);
void LanguageActionOf(int32_t language);
template <int32_t Language> void LanguageValue() {
    LanguageValueOf(Language);
}
template <int32_t Language> void LanguageAction() {
    LanguageActionOf(Language);
}

void EthernetIoAction();
void EthernetIoLeave();
void SerialIoAction();
void SerialIoLeave();
// Channels as the device settings number them.
void ChannelValueOf(int32_t channel);
void ChannelActionOf(int32_t channel);
template <int32_t Channel> void ChannelValue() {
    ChannelValueOf(Channel);
}
template <int32_t Channel> void ChannelAction() {
    ChannelActionOf(Channel);
}
void DataToExportAction();
void OutputFormatAction();
void DelimitersAction();
void DelimitersLeave();
void AdvancedExportAction();
void ImageTypeValue();
void ImageTypeAction();
void IndustrialEthConnectionValue();
void IndustrialEthConnectionAction();
void IndustrialEthMapValue();
void IndustrialEthMapAction();
void IndustrialEthStatusAction();
void IndustrialEthSettingsAction();
void ExportTimeoutAction();
void ExportTimeoutLeave();
