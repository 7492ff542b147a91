// spritegen: draws every sprite of the game into <content>/sprites/.
//   spritegen <content-dir> [folder ...] [--sheet file.png]
// With --sheet it also writes a contact sheet of the drawn sprites, for review.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "Sprites.h"

namespace fs = std::filesystem;
using namespace spritegen;

namespace {

// Gathers the jobs of every sprite group, runs those in the requested folders one after another
// and writes each result as a PNG below the content directory. The canvases are kept in memory
// only when a contact sheet is asked for, which is then put together from them at the end. The
// exit code is 2 for missing arguments and 1 as soon as a PNG can't be written; files written
// before that stay on disk.
std::vector<SpriteJob> AllJobs() {
    std::vector<SpriteJob> all;
    for (auto group : {ResourceSprites, WeaponSprites, SkillSprites, RankSprites, WallSprites,
                       UiSprites, PortraitSprites, BackgroundSprites, EffectSprites, AdSprites})
        for (SpriteJob& j : group())
            all.push_back(std::move(j));
    return all;
}

// Sprites scaled into 128 px cells on a grey board.
Canvas Sheet(const std::vector<std::pair<std::string, Canvas>>& sprites) {
    // 128 pixels of picture and a margin of 4 on each side.
    const int cell = 136, cols = 8;
    // Rounds up: 9 sprites give (9 + 7) / 8 = 2 rows. With no sprites it gives 0, which the max
    // below lifts to one empty row.
    int rows = static_cast<int>((sprites.size() + cols - 1) / cols);
    Canvas sheet(cols * cell, std::max(1, rows) * cell);
    sheet.Clear(Hex(0x55585c));
    for (size_t i = 0; i < sprites.size(); ++i) {
        const Canvas& s = sprites[i].second;
        // The longer side is fitted to 128 and the aspect kept, so a 1024 x 512 sprite becomes 128
        // x 64 at the top left of its cell.
        float scale = 128.0f / std::max(s.Width(), s.Height());
        int ox = static_cast<int>(i % cols) * cell + 4, oy = static_cast<int>(i / cols) * cell + 4;
        // Composite needs a layer of the sheet's own size, so each sprite gets a full layer that
        // is clear outside its cell.
        Canvas tile(sheet.Width(), sheet.Height());
        tile.PaintAll([&](vec2 p) {
            float sx = (p.x - ox) / scale, sy = (p.y - oy) / scale;
            // Has to be tested before the casts below: they cut towards zero, so -0.5 would become
            // column 0 and smear the sprite's edge outside its cell.
            if (sx < 0 || sy < 0 || sx >= s.Width() || sy >= s.Height()) return Color{0, 0, 0, 0};
            return s.Pixel(static_cast<int>(sx), static_cast<int>(sy));
        });
        sheet.Composite(tile);
    }
    return sheet;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: spritegen <content-dir> [folder ...] [--sheet file.png]\n");
        return 2;
    }
    fs::path root = fs::path(argv[1]) / "sprites";
    std::vector<std::string> wanted;
    std::string sheetPath;
    for (int i = 2; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--sheet" && i + 1 < argc)
            sheetPath = argv[++i];
        else
            wanted.push_back(a);
    }
    std::vector<std::pair<std::string, Canvas>> drawn;
    for (const SpriteJob& job : AllJobs()) {
        // With no folders named, every job is drawn.
        if (!wanted.empty() && std::find(wanted.begin(), wanted.end(), job.folder) == wanted.end())
            continue;
        // Existing folders are fine here; a real failure throws.
        fs::create_directories(root / job.folder);
        Canvas c = job.draw(job.width, job.height);
        fs::path out = root / job.folder / (job.name + ".png");
        if (!c.SavePng(out.string())) {
            std::fprintf(stderr, "spritegen: could not write %s\n", out.string().c_str());
            return 1;
        }
        std::printf("%s/%s.png  %dx%d\n", job.folder.c_str(), job.name.c_str(), c.Width(),
                    c.Height());
        // The canvas is moved away, so this stays after the last use of c.
        if (!sheetPath.empty()) drawn.emplace_back(job.name, std::move(c));
    }
    // The sheet is built only if a path was given, thanks to the short circuit.
    if (!sheetPath.empty() && !Sheet(drawn).SavePng(sheetPath)) return 1;
    return 0;
}
