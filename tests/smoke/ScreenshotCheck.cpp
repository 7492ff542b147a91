// Checks a screenshot of the game loosely: it decodes, has the portrait shape, is not blank
// (enough distinct colours and no single colour over almost all of it), and its middle band is
// not empty (the title screen puts its logo and buttons there).
#include <cmath>
#include <cstdio>
#include <map>
#include <string>

#include "engine/render/Bitmap.h"

namespace {

struct Stats {
    size_t distinct = 0;
    double dominantShare = 0.0;
    double lumaDeviation = 0.0;
};

Stats Measure(const engine::Bitmap& image, int y0, int y1) {
    std::map<uint32_t, size_t> counts;
    double sum = 0.0, sumSq = 0.0;
    size_t n = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const uint8_t* p = &image.pixels[(static_cast<size_t>(y) * image.width + x) * 4];
            // Quantise so that gradients and anti-aliasing do not count as many colours.
            uint32_t key = (p[0] >> 3) << 10 | (p[1] >> 3) << 5 | (p[2] >> 3);
            ++counts[key];
            double luma = 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2];
            sum += luma;
            sumSq += luma * luma;
            ++n;
        }
    }
    Stats s;
    s.distinct = counts.size();
    size_t top = 0;
    for (const auto& [key, count] : counts)
        top = std::max(top, count);
    s.dominantShare = n ? static_cast<double>(top) / static_cast<double>(n) : 1.0;
    double mean = n ? sum / static_cast<double>(n) : 0.0;
    s.lumaDeviation =
        n ? std::sqrt(std::max(0.0, sumSq / static_cast<double>(n) - mean * mean)) : 0.0;
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: screenshot_check FILE.png\n");
        return 2;
    }
    std::string error;
    engine::Bitmap image = engine::Bitmap::Load(argv[1], &error);
    if (image.Empty()) {
        std::fprintf(stderr, "screenshot_check: %s\n", error.c_str());
        return 1;
    }
    bool ok = true;
    auto fail = [&](const std::string& what) {
        std::fprintf(stderr, "screenshot_check: %s: %s\n", argv[1], what.c_str());
        ok = false;
    };
    double aspect = static_cast<double>(image.width) / std::max(1, image.height);
    if (std::abs(aspect - 9.0 / 16.0) > 0.02) fail("not a 9:16 portrait picture");
    Stats whole = Measure(image, 0, image.height);
    if (whole.distinct < 24) fail("too few colours (" + std::to_string(whole.distinct) + ")");
    if (whole.dominantShare > 0.9) fail("one colour covers " + std::to_string(whole.dominantShare));
    Stats middle = Measure(image, image.height / 3, image.height * 2 / 3);
    if (middle.lumaDeviation < 4.0) fail("the middle of the screen is empty");
    std::printf("screenshot_check: %dx%d, %zu colours, dominant %.2f, middle contrast %.1f\n",
                image.width, image.height, whole.distinct, whole.dominantShare,
                middle.lumaDeviation);
    return ok ? 0 : 1;
}
