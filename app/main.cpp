#include <iostream>

#include "platform/devices/headless/headless_device.h"
#include "platform/runtime.h"

int main() {
    platform::HeadlessDevice device;
    platform::Runtime runtime(device.AsDevices());
    runtime.Frame();
    std::cout << "frames: " << runtime.GetTime().FrameCount() << "\n";
    return 0;
}
