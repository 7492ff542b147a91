/*
 * Joins subject and text into one string, offers it to the clipboard writer and records the
 * outcome for later queries.
 */
#include "game/frontend/ShareSheetDesktop.h"

#include "engine/core/Log.h"

namespace game {

DesktopShareSheet::DesktopShareSheet(ClipboardWriter clipboard)
    : clipboard_(std::move(clipboard)) {}

void DesktopShareSheet::Share(const std::string& subject, const std::string& text) {
    lastShared_ = subject + "\n" + text;
    // An empty std::function tests false, so without a writer the call is skipped; invoking it
    // empty would throw std::bad_function_call.
    lastReachedClipboard_ = clipboard_ && clipboard_(lastShared_);
    ++shareCount_;
    engine::Log::Debug(std::string(lastReachedClipboard_ ? "shared to the clipboard: "
                                                         : "shared (no clipboard): ") +
                       text);
}

engine::ShareSheet& DesktopShareSheet::Current() {
    if (engine::ShareSheet* wired = engine::Services::Get().share) return *wired;
    return Fallback();
}

DesktopShareSheet& DesktopShareSheet::Fallback() {
    static DesktopShareSheet sheet;
    return sheet;
}

}  // namespace game
