/*
 * Reads the device's frame back as RGBA bytes, encodes them as a PNG held wholly in memory, then
 * hands it to the file writer in one call. Each failed step logs its reason and returns false, so
 * the writer only ever receives a finished encoding.
 */
#include "engine/render/Screenshot.h"

#include <stb_image_write.h>

#include <string>

#include "engine/core/Debug.h"
#include "engine/io/SafeFile.h"
#include "engine/render/GraphicsDevice.h"

namespace engine {

bool Screenshot::WritePng(const std::filesystem::path& path, const std::vector<uint8_t>& rgba, int width,
                          int height) {
    // The cast makes the product a size_t instead of an int: 1920 x 1080 needs 8,294,400 bytes.
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * height * 4) {
        Debug::LogError("Screenshot: no frame to write to " + path.string());
        return false;
    }
    std::string png;
    // It captures nothing, so it converts to the plain function pointer the encoder wants; the
    // string travels as context.
    const auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
    };
    if (!stbi_write_png_to_func(append, &png, width, height, 4, rgba.data(), width * 4) || png.empty()) {
        Debug::LogError("Screenshot: could not encode the PNG for " + path.string());
        return false;
    }
    if (WriteResult r = SafeFile::WriteText(path, png); !r) {
        Debug::LogError("Screenshot: " + r.error);
        return false;
    }
    return true;
}

bool Screenshot::Capture(const GraphicsDevice& device, const std::filesystem::path& path) {
    std::vector<uint8_t> pixels;
    int w = 0, h = 0;
    if (!device.ReadPixels(pixels, w, h)) {
        Debug::LogError("Screenshot: could not read the frame for " + path.string());
        return false;
    }
    return WritePng(path, pixels, w, h);
}

}  // namespace engine
