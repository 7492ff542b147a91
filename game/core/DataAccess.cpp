/*
 * Keeps one installed finder, which Get calls anew each time; the last Install wins.
 */
#include "game/core/DataAccess.h"

namespace game {
namespace {

DataAccess::Finder finder = nullptr;

}  // namespace

DataAccess* DataAccess::Get() {
    return finder ? finder() : nullptr;
}

void DataAccess::Install(Finder f) {
    finder = f;
}

}  // namespace game
