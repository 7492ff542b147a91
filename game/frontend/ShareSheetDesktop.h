#pragma once
// The desktop stand-in for the phone's share sheet: the subject and the text go to the clipboard
// (through a writer the windowed program hands in), and are logged and kept, so a headless run
// (no clipboard) still shows what was shared.
#include <functional>
#include <string>

#include "engine/core/Services.h"

namespace game {

class DesktopShareSheet : public engine::ShareSheet {
public:
    using ClipboardWriter = std::function<bool(const std::string& text)>;

    explicit DesktopShareSheet(ClipboardWriter clipboard = {});

    void Share(const std::string& subject, const std::string& text) override;
    // The windowed program hands in the window's clipboard (engine::SetClipboardText).
    void SetClipboard(ClipboardWriter clipboard) { clipboard_ = std::move(clipboard); }

    // What the last share put out: the subject, a line feed and the text.
    const std::string& LastShared() const { return lastShared_; }
    // Whether the last share reached the clipboard.
    bool LastReachedClipboard() const { return lastReachedClipboard_; }
    int ShareCount() const { return shareCount_; }

    // The share sheet of the run: the one wired into engine::Services, else this process's
    // desktop sheet without a clipboard.
    static engine::ShareSheet& Current();
    static DesktopShareSheet& Fallback();

private:
    ClipboardWriter clipboard_;
    std::string lastShared_;
    bool lastReachedClipboard_ = false;
    int shareCount_ = 0;
};

}  // namespace game
