#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace toy {

// Watches a run of frames for flashing, the way a photosensitive viewer meets
// it. Each pixel's relative luminance (and, apart, its saturated red) is
// followed frame by frame: a transition is a swing of at least kLumaSwing
// from the last turning point, whose darker end lies below kDarkEnough (for
// red, a swing of kRedSwing in (R-G-B)*320 with the redder end saturated).
// Two opposing transitions make a flash. A second is too much when more than
// kMaxFlashes flashes (more than twice that many transitions) fall inside it
// over a larger area than the limit.
class FlashMeter {
public:
    static constexpr double kLumaSwing = 0.10;
    static constexpr double kDarkEnough = 0.80;
    static constexpr double kRedSwing = 20;
    static constexpr double kSaturatedRed = 0.80;
    static constexpr int kMaxFlashes = 3;
    static constexpr int kWindowMs = 1000;

    // `width` x `height` pixels, each standing for `pixelArea` units of area
    // (the caller's unit: stage units squared).
    FlashMeter(int width, int height, double pixelArea);

    // One frame shown from timeMs on: 0xAARRGGBB, opaque, row after row.
    // Times never go back.
    void frame(std::int64_t timeMs, const std::vector<std::uint32_t>& argb);

    // The worst one-second window seen, for general and for red flashes.
    struct Worst {
        // The most flashes any area larger than the limit took in one second
        // (transitions / 2), and when that second ended.
        double flashes = 0;
        std::int64_t flashesAt = 0;
        // The largest area that flashed more than kMaxFlashes times in one
        // second, and when that second ended.
        double area = 0;
        std::int64_t areaAt = 0;
    };
    // Limit: the area a flash may cover. Worst windows are judged with it.
    void setLimit(double area) { limit_ = area; }
    double limit() const { return limit_; }
    const Worst& general() const { return general_; }
    const Worst& red() const { return red_; }
    bool safe() const { return general_.area <= limit_ && red_.area <= limit_; }

private:
    // A pixel's last turning point and direction, and its recent transitions.
    struct Track {
        float extreme = 0, low = 0, high = 0;
        std::int8_t dir = 0;  // +1 rising, -1 falling, 0 not yet moved
        bool seen = false;
    };
public:
    // Transitions a pixel keeps: counts of flashes stop at half this.
    static constexpr int kKept = 16;

private:
    struct Recent {
        std::int32_t at[kKept];  // ms: a scenario spans at most a day
        int count = 0, next = 0;
        void add(std::int64_t t);
        int within(std::int64_t from) const;
    };
    bool step(Track& t, float v, double swing, bool needDark) const;
    void judge(std::int64_t timeMs, const std::vector<Recent>& recent, Worst& worst) const;

    int w_, h_;
    double pixelArea_;
    double limit_ = 0;
    std::vector<Track> luma_, redness_;
    std::vector<Recent> lumaRecent_, redRecent_;
    Worst general_, red_;
};

// The area a flash may cover, in stage units squared, for the stage shown
// full screen on a desktop display and on a phone held sideways; see the
// README for the figures they stand on.
double desktopFlashLimit();
double phoneFlashLimit();

}  // namespace toy
