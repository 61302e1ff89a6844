// A port with nothing behind it: no window, no context, no files, no joysticks, no keyboard to
// switch. Device tests and benchmarks derive their fake ports from it and answer only what the
// device under test asks for, so no device test needs the host.
// Depends on: port/port.h. Header only.
#pragma once

#include "port/port.h"

class NullPort : public KoPort {
   public:
    int GetDeviceWidth() override { return 0; }
    int GetDeviceHeight() override { return 0; }
    int GraphicsSeq() override { return 0; }
    FILE* OpenFile(String, String) override { return nullptr; }
    KoReadFile* OpenReadFile(String) override { return nullptr; }
    unsigned char* LoadImageData(String, int*, int*, int*) override { return nullptr; }
    unsigned char* LoadAudioData(String, int*, int*, int*, int*) override { return nullptr; }
    bool PollJoystick(int, Array<float>, Array<float>, Array<float>, Array<bool>) override { return false; }
    void SetKeyboardEnabled(bool) override {}
};
