#include "flash/FlashMeter.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace toy {

namespace {

// sRGB byte to linear light, 0..1.
const std::array<float, 256>& linear() {
    static const std::array<float, 256> table = [] {
        std::array<float, 256> t{};
        for (int i = 0; i < 256; ++i) {
            const double c = i / 255.0;
            t[static_cast<std::size_t>(i)] =
                static_cast<float>(c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4));
        }
        return t;
    }();
    return table;
}

}  // namespace

void FlashMeter::Recent::add(std::int64_t t) {
    at[next] = static_cast<std::int32_t>(t);
    next = (next + 1) % kKept;
    count = std::min(count + 1, kKept);
}

int FlashMeter::Recent::within(std::int64_t from) const {
    int n = 0;
    for (int i = 0; i < count; ++i) n += at[i] > from;
    return n;
}

FlashMeter::FlashMeter(int width, int height, double pixelArea)
    : w_(std::max(width, 0)), h_(std::max(height, 0)), pixelArea_(pixelArea) {
    const auto n = static_cast<std::size_t>(w_) * static_cast<std::size_t>(h_);
    luma_.resize(n);
    redness_.resize(n);
    lumaRecent_.resize(n);
    redRecent_.resize(n);
}

bool FlashMeter::step(Track& t, float v, double swing, bool needDark) const {
    auto darkEnough = [&](double darker) { return !needDark || darker < kDarkEnough; };
    if (!t.seen) {
        t.seen = true;
        t.low = t.high = t.extreme = v;
        return false;
    }
    if (t.dir == 0) {
        // Before its first transition a pixel may go either way first.
        t.low = std::min(t.low, v);
        t.high = std::max(t.high, v);
        if (t.high - v >= swing && darkEnough(v)) {
            t.dir = -1;
        } else if (v - t.low >= swing && darkEnough(t.low)) {
            t.dir = 1;
        } else {
            return false;
        }
        t.extreme = v;
        return true;
    }
    if (t.dir > 0) {
        if (v > t.extreme) {
            t.extreme = v;
            return false;
        }
        if (t.extreme - v < swing || !darkEnough(v)) return false;
        t.dir = -1;
    } else {
        if (v < t.extreme) {
            t.extreme = v;
            return false;
        }
        if (v - t.extreme < swing || !darkEnough(t.extreme)) return false;
        t.dir = 1;
    }
    t.extreme = v;
    return true;
}

void FlashMeter::frame(std::int64_t timeMs, const std::vector<std::uint32_t>& argb) {
    const auto& lin = linear();
    const std::size_t n = std::min(argb.size(), luma_.size());
    bool lumaMoved = false, redMoved = false;
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint32_t p = argb[i];
        const float r = lin[(p >> 16) & 255], g = lin[(p >> 8) & 255], b = lin[p & 255];
        const float y = 0.2126f * r + 0.7152f * g + 0.0722f * b;
        if (step(luma_[i], y, kLumaSwing, true)) {
            lumaRecent_[i].add(timeMs);
            lumaMoved = true;
        }
        const float sum = r + g + b;
        const float red = sum > 0 && r / sum >= kSaturatedRed ? std::max(0.0f, r - g - b) * 320 : 0;
        if (step(redness_[i], red, kRedSwing, false)) {
            redRecent_[i].add(timeMs);
            redMoved = true;
        }
    }
    // A second's count only grows when a transition comes, so only the
    // seconds ending at one can be the worst.
    if (lumaMoved) judge(timeMs, lumaRecent_, general_);
    if (redMoved) judge(timeMs, redRecent_, red_);
}

void FlashMeter::judge(std::int64_t timeMs, const std::vector<Recent>& recent, Worst& worst) const {
    std::array<std::size_t, kKept + 1> pixels{};  // pixels by transitions in the second
    const std::int64_t from = timeMs - kWindowMs;
    for (const Recent& r : recent) ++pixels[static_cast<std::size_t>(r.within(from))];
    // The most transitions some area beyond the limit reached: counted from
    // the most down, the area that took at least that many.
    double area = 0, over = 0;
    int most = 0;
    for (int c = kKept; c >= 1; --c) {
        area += static_cast<double>(pixels[static_cast<std::size_t>(c)]) * pixelArea_;
        if (c == 2 * kMaxFlashes + 1) over = area;
        if (most == 0 && area > limit_) most = c;
    }
    if (most / 2.0 > worst.flashes) {
        worst.flashes = most / 2.0;
        worst.flashesAt = timeMs;
    }
    if (over > worst.area) {
        worst.area = over;
        worst.areaAt = timeMs;
    }
}

// The usual reading of a quarter of a ten-degree field: 341 x 256 pixels of a
// 1024 x 768 display (15-17 inches, seen from 22-26 inches). Full screen, the
// stage is 1024 x 576 of those pixels.
double desktopFlashLimit() {
    constexpr double kStageOnScreen = 1024.0 / 1280.0;  // display pixels per stage unit
    return 341.0 * 256.0 / (kStageOnScreen * kStageOnScreen);
}

// The same angle at 30 cm instead of 24 inches (61 cm): 341 x 256 pixels at
// 80 per inch cover 88.0 cm2, which is 21.3 cm2 at 30 cm. A 6.1-inch phone
// held sideways (844 x 390 CSS pixels, 153 per inch) shows the stage 390
// tall and 693 wide: 11.5 x 6.45 cm.
double phoneFlashLimit() {
    constexpr double kCm = 2.54;
    const double quarterField = (341.0 / 80 * kCm) * (256.0 / 80 * kCm) * std::pow(30.0 / (24 * kCm), 2);
    const double stageCm2 = (390.0 * 16 / 9 / 153 * kCm) * (390.0 / 153 * kCm);
    return quarterField / stageCm2 * 1280 * 720;
}

}  // namespace toy
