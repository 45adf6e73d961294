#pragma once
// What both window sinks share: the letterbox, fonts and rendered texts. Depends on SDL2 and SDL_ttf.
#include <SDL.h>
#include <SDL_ttf.h>

#include <array>
#include <cstddef>
#include <functional>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/Canvas.h"
#include "platform/Letterbox.h"

namespace toy {

// The two faces the toy writes with, opened from the system font folders.
// Missing fonts are reported once and mean no text, never a crash.
class FontSet {
public:
    FontSet();
    ~FontSet();
    FontSet(const FontSet&) = delete;
    FontSet& operator=(const FontSet&) = delete;
    // The face for `bold` at `pixels`, or null when there is none.
    TTF_Font* at(bool bold, int pixels);

private:
    bool ttf_ = false;
    TTF_Font* regular_ = nullptr;
    TTF_Font* bold_ = nullptr;
    int regularSize_ = 0;
    int boldSize_ = 0;
};

// Rendered texts kept by key, most recently used first, within a count and
// a byte budget; `release` frees what an entry holds when it is dropped.
template <class Entry>
class TextCache {
public:
    TextCache(std::size_t maxEntries, std::size_t maxBytes, std::function<void(Entry&)> release)
        : maxEntries_(maxEntries), maxBytes_(maxBytes), release_(std::move(release)) {}
    ~TextCache() { clear(); }
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    Entry* find(const std::string& key) {
        auto it = map_.find(key);
        if (it == map_.end()) return nullptr;
        lru_.splice(lru_.begin(), lru_, it->second.use);
        return &it->second.entry;
    }
    // The newest entry always stays: it is about to be drawn.
    Entry& insert(std::string key, Entry entry, std::size_t bytes) {
        lru_.push_front(key);
        bytes_ += bytes;
        auto [it, fresh] = map_.insert_or_assign(std::move(key), Slot{std::move(entry), bytes, lru_.begin()});
        while (lru_.size() > 1 && (lru_.size() > maxEntries_ || bytes_ > maxBytes_)) drop(lru_.back());
        return it->second.entry;
    }
    void clear() {
        for (auto& [key, slot] : map_) release_(slot.entry);
        map_.clear();
        lru_.clear();
        bytes_ = 0;
    }
    std::size_t size() const { return lru_.size(); }

private:
    struct Slot {
        Entry entry;
        std::size_t bytes;
        std::list<std::string>::iterator use;
    };
    void drop(const std::string& key) {
        auto it = map_.find(key);
        if (it != map_.end()) {
            release_(it->second.entry);
            bytes_ -= it->second.bytes;
            map_.erase(it);
        }
        lru_.pop_back();
    }
    std::size_t maxEntries_, maxBytes_;
    std::function<void(Entry&)> release_;
    std::unordered_map<std::string, Slot> map_;
    std::list<std::string> lru_;
    std::size_t bytes_ = 0;
};

// What the app world asks of the canvas it paints the window with, whether
// the GPU or the app's own rasteriser draws the pixels. Shapes come
// tessellated in stage units and go through the letterbox to window pixels;
// texts are rasterised by SDL_ttf at their size in window pixels.
class WindowCanvas : public DrawSink {
public:
    static constexpr std::size_t kMaxTexts = 256;
    static constexpr std::size_t kMaxTextBytes = 32u << 20;

    void setLetterbox(const Letterbox& lb) { box_ = lb; }
    const Letterbox& letterbox() const { return box_; }
    // Drops what was made for the device; it is made again on use.
    virtual void dropTextures() = 0;
    // Takes decoded RGBA pixels for a texture (owning them).
    virtual void setImage(TextureId id, SDL_Surface* pixels) = 0;
    virtual std::size_t cachedTexts() const = 0;

protected:
    // Text sizes snap to buckets so that a smoothly scaling caption does not
    // make a new rendering every frame; the bucket is drawn scaled by < 4 %.
    static int sizeBucket(double pixels);
    static std::string textKey(std::string_view s, int bucket, bool bold, Color c);
    // Opaque text in colour c (the alpha goes on when drawn, so a fade makes
    // no new renderings); null when there is no face or SDL_ttf fails.
    SDL_Surface* renderText(std::string_view s, int bucket, bool bold, Color c, int& ascent);
    // Where a rendered text of w x h pixels goes: its box in window pixels
    // (on whole pixels when upright at its own size) and, for a turned one,
    // the point it turns about inside that box.
    struct TextPlace {
        SDL_FRect dst;
        SDL_FPoint pivot;
        bool upright;
    };
    TextPlace placeText(Point at, double pixels, int bucket, int w, int h, int ascent, Align align,
                        double angleDeg) const;
    void reportOnce(const char* what);

    Letterbox box_;
    FontSet fonts_;

private:
    std::unordered_map<std::string, bool> reported_;
};

}  // namespace toy
