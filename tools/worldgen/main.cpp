// worldgen OUT: writes the world map's planet into the content folder OUT:
//   worldmap/AreaList.txt        the areas' mask pixels, one "x,y" line each, in capture order
//   worldmap/Planet_Surface.png  land and sea colours (alpha: land)
//   worldmap/Planet_Clouds.png   the cloud layer (alpha: cover)
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "Land.h"
#include "PlanetArt.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: worldgen CONTENT-DIR\n");
        return 2;
    }
    const std::filesystem::path folder = std::filesystem::path(argv[1]) / "worldmap";
    std::filesystem::create_directories(folder);
    const worldgen::Land land;
    {
        const std::filesystem::path list = folder / "AreaList.txt";
        std::ofstream out(list, std::ios::binary);
        out << worldgen::AreaListText(land);
        if (!out) {
            std::fprintf(stderr, "worldgen: cannot write %s\n", list.c_str());
            return 1;
        }
        std::printf("%s: %zu areas\n", list.c_str(), land.Areas().size());
    }
    const struct {
        const char* name;
        worldgen::Picture picture;
    } pictures[] = {
        {"Planet_Surface.png", worldgen::DrawSurface(land, 1024, 512)},
        {"Planet_Clouds.png", worldgen::DrawClouds(512, 256)},
    };
    for (const auto& p : pictures) {
        const std::string path = (folder / p.name).string();
        if (!p.picture.SavePng(path)) {
            std::fprintf(stderr, "worldgen: cannot write %s\n", path.c_str());
            return 1;
        }
        std::printf("%s\n", path.c_str());
    }
    return 0;
}
