#pragma once
// PNG files of rendered frames. The bytes go through the crash-safe writer (engine/io SafeFile), so a
// failed or interrupted write never leaves a half-written picture behind.

#include <cstdint>
#include <filesystem>
#include <vector>

namespace engine {

class GraphicsDevice;

class Screenshot {
public:
    // RGBA bytes, top row first. False, with the reason on the console, when encoding or writing fails.
    static bool WritePng(const std::filesystem::path& path, const std::vector<uint8_t>& rgba, int width,
                         int height);
    // The device's last frame to a PNG file.
    static bool Capture(const GraphicsDevice& device, const std::filesystem::path& path);
};

}  // namespace engine
