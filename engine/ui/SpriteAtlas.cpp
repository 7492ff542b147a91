/*
 * Packs pictures onto square pages that grow by doubling. Place gets a spot from Allocate,
 * enlarging a page through MakeTexture when nothing fits, then writes the picture with its border
 * and returns page and place indices. Those indices hold while the picture is placed; RegionOf
 * turns them into coordinates for the page's size at that moment. Growth leaves the old texture in
 * retired_, so ReleaseRetired belongs between frames, once no batched quad reads it.
 */
#include "engine/ui/SpriteAtlas.h"

#include <algorithm>
#include <cstring>

namespace engine {

SpriteAtlas::SpriteAtlas(RenderDevice& device, SpriteAtlasConfig config)
    : device_(device), config_(config) {
    // At least one border texel whatever the config asks, since linear filtering at a picture's
    // edge also reads the texel beyond it.
    config_.padding = std::max(config_.padding, 1);
    config_.firstPageSize = std::clamp(config_.firstPageSize, 1, config_.pageSize);
}

SpriteAtlas::~SpriteAtlas() {
    ReleaseRetired();
    for (auto& page : pages_) {
        if (page) device_.Destroy(page->texture);
    }
}

bool SpriteAtlas::Fits(int width, int height) const {
    // The border counts on both sides: 2048 with padding 2 leaves 2044. Place relies on this bound
    // when it opens a page.
    const int room = config_.pageSize - 2 * config_.padding;
    return width > 0 && height > 0 && width <= config_.maxSide && height <= config_.maxSide &&
           width <= room && height <= room;
}

std::optional<uint32_t> SpriteAtlas::Allocate(Page& page, int w, int h) {
    // A freed place the picture fits in.
    for (size_t i = 0; i < page.free.size(); ++i) {
        const uint32_t index = page.free[i];
        const Rect& r = page.slots[index];
        if (r.w >= w && r.h >= h) {
            // First fit, not best fit. The place keeps its w and h, so after a small picture
            // leaves it can hold a large one again.
            page.free.erase(page.free.begin() + static_cast<std::ptrdiff_t>(i));
            return index;
        }
    }
    // The lowest shelf that is tall enough and has room, else a new shelf.
    Shelf* best = nullptr;
    for (Shelf& s : page.shelves) {
        // A picture 20 high prefers a shelf of 24 to one of 60. Room is measured against
        // page.size, so old shelves gain some when the page grows.
        if (s.height >= h && page.size - s.used >= w && (!best || s.height < best->height))
            best = &s;
    }
    if (!best) {
        if (page.size - page.top < h || page.size < w) return std::nullopt;
        page.shelves.push_back({page.top, h, 0});
        page.top += h;
        best = &page.shelves.back();
    }
    page.slots.push_back({best->used, best->y, w, h});
    best->used += w;
    return static_cast<uint32_t>(page.slots.size() - 1);
}

// The page is changed only once the device has accepted the new texture; on false its texture,
// size and texels are as before.
bool SpriteAtlas::MakeTexture(Page& page, int size) {
    const bool full = size >= config_.pageSize;
    const size_t bytes = static_cast<size_t>(size) * size * 4;
    TextureHandle texture;
    if (full) {
        // It grows no more, so it keeps no copy: the texels so far go straight to the texture.
        texture = device_.CreateTexture({size, size, TextureFormat::RGBA8}, nullptr);
        if (texture && page.size > 0 &&
            !device_.UpdateTexture(texture, 0, 0, page.size, page.size, page.texels.data())) {
            device_.Destroy(texture);
            texture = {};
        }
        if (!texture) return false;
        // The swap gives the memory back, which clear() need not do. Place takes empty texels to
        // mean there is no copy to maintain.
        std::vector<uint8_t>().swap(page.texels);
    } else {
        // The texels so far in the corner of the larger copy (rows from v = 0 up).
        std::vector<uint8_t> grown(bytes, 0);
        for (int y = 0; y < page.size; ++y) {
            // Row by row because the stride changes: from 512 to 1024 texels, row 1 moves from
            // byte 2048 to 4096. Each place keeps its x and y.
            std::memcpy(grown.data() + static_cast<size_t>(y) * size * 4,
                        page.texels.data() + static_cast<size_t>(y) * page.size * 4,
                        static_cast<size_t>(page.size) * 4);
        }
        texture = device_.CreateTexture({size, size, TextureFormat::RGBA8}, grown.data());
        if (!texture) return false;
        page.texels.swap(grown);
    }
    if (page.texture) retired_.push_back(page.texture);
    page.texture = texture;
    page.size = size;
    return true;
}

std::optional<SpriteAtlas::Slot> SpriteAtlas::Place(const Bitmap& image) {
    if (!Fits(image.width, image.height) ||
        image.pixels.size() < static_cast<size_t>(image.width) * image.height * 4) {
        return std::nullopt;
    }
    const int p = config_.padding;
    const int w = image.width + 2 * p, h = image.height + 2 * p;
    std::optional<uint32_t> index;
    size_t pageIndex = 0;
    for (; pageIndex < pages_.size(); ++pageIndex) {
        Page* page = pages_[pageIndex].get();
        if (!page) continue;
        index = Allocate(*page, w, h);
        // A page not yet at its full size grows before another is opened.
        while (!index && page->size < config_.pageSize) {
            if (!MakeTexture(*page, std::min(page->size * 2, config_.pageSize)))
                return std::nullopt;
            index = Allocate(*page, w, h);
        }
        if (index) break;
    }
    if (!index) {
        auto page = std::make_unique<Page>();
        int size = config_.firstPageSize;
        // From a first size of 64, a bordered side of 104 gives 128. Doubling may pass pageSize,
        // hence the min below.
        while (size < std::max(w, h))
            size *= 2;
        if (!MakeTexture(*page, std::min(size, config_.pageSize))) return std::nullopt;
        index = Allocate(*page, w, h);
        if (!index) return std::nullopt;
        // Slots name pages by position, so a destroyed page's null is filled in place and never
        // erased.
        auto hole = std::find(pages_.begin(), pages_.end(), nullptr);
        pageIndex = static_cast<size_t>(hole - pages_.begin());
        if (hole == pages_.end()) {
            pages_.push_back(std::move(page));
        } else {
            *hole = std::move(page);
        }
    }
    Page& page = *pages_[pageIndex];
    Rect& r = page.slots[*index];
    // The picture with `p` copies of its edge texels around it.
    scratch_.resize(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        // For p = 2 and a height of 10, y runs from 0 to 13 and sy goes 0, 0, 0, 1 up to 9, 9, 9.
        const int sy = std::clamp(y - p, 0, image.height - 1);
        const uint8_t* src = image.pixels.data() + static_cast<size_t>(sy) * image.width * 4;
        uint8_t* dst = scratch_.data() + static_cast<size_t>(y) * w * 4;
        for (int x = 0; x < p; ++x) {
            std::memcpy(dst + x * 4, src, 4);
            std::memcpy(dst + (w - 1 - x) * 4, src + (image.width - 1) * 4, 4);
        }
        std::memcpy(dst + p * 4, src, static_cast<size_t>(image.width) * 4);
        // Without this write the picture would be missing from the larger texture made when the
        // page grows.
        if (!page.texels.empty()) {
            std::memcpy(page.texels.data() + (static_cast<size_t>(r.y + y) * page.size + r.x) * 4,
                        dst, static_cast<size_t>(w) * 4);
        }
    }
    if (!device_.UpdateTexture(page.texture, r.x, r.y, w, h, scratch_.data())) {
        // live has not been raised yet, so giving the place back is all there is to undo.
        page.free.push_back(*index);
        return std::nullopt;
    }
    r.pictureWidth = image.width;
    r.pictureHeight = image.height;
    ++page.live;
    return Slot{static_cast<uint32_t>(pageIndex), *index};
}

SpriteRegion SpriteAtlas::RegionOf(Slot slot) const {
    if (slot.page >= pages_.size() || !pages_[slot.page]) return {};
    const Page& page = *pages_[slot.page];
    if (slot.index >= page.slots.size()) return {};
    const Rect& r = page.slots[slot.index];
    const float size = static_cast<float>(page.size);
    const float p = static_cast<float>(config_.padding);
    SpriteRegion region;
    region.texture = page.texture;
    // A place at x = 100 with padding 2 starts at u = 102/512, and at 102/1024 once the page has
    // doubled. The size is the picture's, as a reused place may be larger.
    region.uvMin = {(static_cast<float>(r.x) + p) / size, (static_cast<float>(r.y) + p) / size};
    region.uvSize = {static_cast<float>(r.pictureWidth) / size,
                     static_cast<float>(r.pictureHeight) / size};
    return region;
}

void SpriteAtlas::Free(Slot slot) {
    if (slot.page >= pages_.size() || !pages_[slot.page]) return;
    Page& page = *pages_[slot.page];
    if (slot.index >= page.slots.size() || page.live == 0) return;
    page.free.push_back(slot.index);
    if (--page.live > 0) return;
    // Destroyed at once rather than retired: the painter frees from Begin, before it batches the
    // new frame's quads.
    device_.Destroy(page.texture);
    pages_[slot.page].reset();
}

void SpriteAtlas::ReleaseRetired() {
    for (TextureHandle t : retired_)
        device_.Destroy(t);
    retired_.clear();
}

size_t SpriteAtlas::PageCount() const {
    return static_cast<size_t>(std::count_if(pages_.begin(), pages_.end(),
                                             [](const auto& page) { return page != nullptr; }));
}

size_t SpriteAtlas::PictureCount() const {
    size_t n = 0;
    for (const auto& page : pages_) {
        if (page) n += page->live;
    }
    return n;
}

int SpriteAtlas::PageSide(Slot slot) const {
    return slot.page < pages_.size() && pages_[slot.page] ? pages_[slot.page]->size : 0;
}

}  // namespace engine
