#include "belts/BeltLamps.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "app/Root.h"
#include "belts/BeltArt.h"
#include "belts/BeltNames.h"
#include "belts/BeltParts.h"
#include "bottles/BottlePalette.h"
#include "bottles/SuperLook.h"
#include "bottles/TriggerUnit.h"
#include "platform/Canvas.h"
#include "platform/Stage.h"
#include "platform/TurnOrder.h"

namespace toy {

namespace {

constexpr const char* kFollowKey = "beltLamps";
const Color kNeutral = Color::hex(0xfff1c9);
// The buckle the bursts cover, and the heart they spring from.
constexpr Rect kBuckle{296, 116, 720, 544};
constexpr Point kHeart = beltart::kOverSlot;

int lengthOf(ChainMoment kind) { return kind == ChainMoment::Sparkle ? BeltLamps::kSparkleMs : BeltLamps::kBurstMs; }

// The light a bottle gives: its body colour, a little brightened so that
// dark bottles still glow.
std::optional<Color> bottleLight(const SlotRecord& r) {
    if (r.name.empty()) return std::nullopt;
    if (r.typeItem == names::kTypeSuper) {
        if (const SuperLook* look = findSuperLook(r.name)) return look->glow;
        return std::nullopt;
    }
    if (const BottleLook* look = findBottleLook(r.name)) return look->body.mixed(kWhite, 0.25);
    return std::nullopt;
}

// An elliptic ring whose left half takes one colour and right half the other,
// one band whose halves meet at the poles.
void splitRing(Canvas& c, Point at, double rx, double ry, double width, Color left, Color right) {
    if (left == right) {
        c.strokeEllipse({at.x - rx, at.y - ry, rx * 2, ry * 2}, width, left);
        return;
    }
    const int seg = std::clamp(static_cast<int>(std::max(rx, ry) / 2), 16, 64) & ~1;  // even: halves meet at the poles
    std::vector<Point> points;
    std::vector<Color> sides;
    points.reserve(static_cast<std::size_t>(seg));
    sides.reserve(static_cast<std::size_t>(seg));
    for (int i = 0; i < seg; ++i) {
        const double a = 2 * kPi * i / seg - kPi / 2;
        points.push_back({at.x + rx * std::cos(a), at.y + ry * std::sin(a)});
        sides.push_back(i < seg / 2 ? right : left);
    }
    c.strokeOutline(points, width, sides);
}

}  // namespace

void BeltLamps::build() {
    setMouseEnabled(false);
    setMouseChildren(false);
    stage().sounds().watch(*this, [this] { follow(true); });
}

bool BeltLamps::ticking() const { return hasTick(kFollowKey) || wake_ != 0; }

double BeltLamps::level() const { return voiceLight(stage().sounds(), stage().now(), envelopes_); }

void BeltLamps::moment(ChainMoment kind, const Channel& channel) {
    if (kind == ChainMoment::None || !channel.playing()) return;
    moments_.push_back({kind, channel.id(), stage().now()});
    // A hand that holds the phone feels the burst: a knock with its flash,
    // two taps as its rings run out.
    if (kind == ChainMoment::Burst) stage().buzz({90, 70, 45, 70, 35});
    follow(true);
}

void BeltLamps::follow(bool soundChanged) {
    SoundSystem& sounds = stage().sounds();
    const std::int64_t now = stage().now();
    const std::size_t before = moments_.size();
    // A moment goes with its sound: a stop or a stop-all ends it at once.
    std::erase_if(moments_, [&](const Moment& m) {
        return !sounds.isLive(m.channel) || now - m.startedAt >= lengthOf(m.kind);
    });
    light_ = voiceLight(sounds, now, envelopes_);
    const int step = static_cast<int>(std::lround(light_ * 255));
    const int every = sounds.anyOneShotPlaying() ? kVoiceFrameMs : kLoopFrameMs;
    // A sound that starts or stops shows at once; so does going dark.
    const bool due = step != shown_ && (soundChanged || step == 0 || now - shownAt_ >= every);
    if (due || !moments_.empty() || moments_.size() != before) {
        shown_ = step;
        shownAt_ = now;
        invalidate();
    }
    if (wake_ != 0) {
        clearTimer(wake_);
        wake_ = 0;
    }
    const bool busy = !moments_.empty() || sounds.liveCount() > 0;
    if (!busy) {
        unsubscribeTick(kFollowKey);
    } else if (moments_.empty() && !sounds.anyOneShotPlaying()) {
        // Loops alone: their light is known ahead, so the lamps look again
        // only on the tick where it would show, not on every tick between,
        // and a belt left alone wakes the world five times a second instead
        // of thirty. A sound that starts or stops calls in at once.
        unsubscribeTick(kFollowKey);
        const std::int64_t look = nextShowing(now);
        wake_ = setTimeout(static_cast<int>(look - now), [this] {
            wake_ = 0;
            follow(false);
        });
    } else {
        subscribeTick(kFollowKey, [this] { follow(false); });
    }
}

// The first tick after `now` on which looking would show a new light, as
// follow() decides on each tick: once kLoopFrameMs have passed since the
// last showing, or at once where the light goes dark. Under a loop whose
// light stands still, a second after that at the latest.
std::int64_t BeltLamps::nextShowing(std::int64_t now) const {
    const SoundSystem& sounds = stage().sounds();
    const std::int64_t allowed = lastTickDue(shownAt_ + kLoopFrameMs - 1) + 1;
    for (std::int64_t n = lastTickDue(now) + 1;; ++n) {
        const std::int64_t t = Stage::tickTime(n);
        const int step = static_cast<int>(std::lround(voiceLight(sounds, t, envelopes_) * 255));
        if ((step != shown_ && (step == 0 || n >= allowed)) || n >= allowed + Stage::kTickHz) return t;
    }
}

BeltLamps::Colours BeltLamps::colours() const {
    const ToyState& s = Root::of(*this).toyState;
    auto left = bottleLight(s.itemLeft), right = bottleLight(s.itemRight);
    // A super bottle lights the whole belt in its own colour.
    if (s.itemLeft.typeItem == names::kTypeSuper && left) right = left;
    if (s.itemRight.typeItem == names::kTypeSuper && right) left = right;
    return {left.value_or(kNeutral), right.value_or(kNeutral)};
}

void BeltLamps::draw(Canvas& c) {
    if (shown_ == 0 && moments_.empty()) return;
    const Colours k = colours();
    if (shown_ > 0) drawLamps(c, k, light_);
    const std::int64_t now = stage().now();
    for (const Moment& m : moments_) {
        const double t = static_cast<double>(now - m.startedAt) / lengthOf(m.kind);
        if (t < 0 || t >= 1) continue;
        const bool calm = stage().reducedMotion();
        if (m.kind == ChainMoment::Burst) {
            calm ? drawGlow(c, k, t) : drawBurst(c, k, t);
        } else {
            calm ? drawCalmSparkle(c, k, t) : drawSparkle(c, k, t);
        }
    }
}

void BeltLamps::drawLamps(Canvas& c, const Colours& k, double light) const {
    using namespace beltart;
    constexpr double kHalo = 0.3;
    // Each ring is one picture at full light, faded to the light: the rings
    // stay as they are while the light comes and goes.
    auto faded = [&](auto&& ring) {
        c.beginFaded(light);
        ring();
        c.endFaded();
    };
    // The side logo windows, each in its bottle's colour; the pair window in both.
    for (const auto& side : {std::pair{kLeftLogo, k.left}, std::pair{kRightLogo, k.right}}) {
        faded([&] { c.strokeCircle(side.first, 62, 14, side.second.withAlpha(kHalo)); });
        faded([&] { c.strokeCircle(side.first, 51, 6, side.second); });
    }
    faded([&] { splitRing(c, kCentreLogo, 96, 68, 14, k.left.withAlpha(kHalo), k.right.withAlpha(kHalo)); });
    faded([&] { splitRing(c, kCentreLogo, 88, 60, 6, k.left, k.right); });
    // The slot rims.
    for (const auto& side : {std::pair{kLeftSlot, k.left}, std::pair{kRightSlot, k.right}}) {
        const Point at = side.first;
        faded([&] { c.strokeRoundRect({at.x - 74, at.y - 140, 148, 270}, 26, 5, side.second); });
    }
    // The ring round the crank, or the lever's base.
    const double r = handle_ == BeltHandle::Crank ? kCrankWheelRadius + 18 : 38;
    faded([&] { splitRing(c, kCrank, r + 10, r + 10, 14, k.left.withAlpha(kHalo), k.right.withAlpha(kHalo)); });
    faded([&] { splitRing(c, kCrank, r, r, 8, k.left, k.right); });
    // The trigger unit's two lamps, in max mode.
    ClipPtr socket = parent() ? parent()->child(names::kItemSuper) : nullptr;
    if (ClipPtr unit = beltparts::heldItem(socket)) {
        if (beltparts::isMaxSurgeOn(*unit)) {
            const Affine toBelt = stageTransform().inverse() * unit->stageTransform();
            const Color sides[2] = {k.left, k.right};
            for (std::size_t i = 0; i < TriggerUnit::kLampAt.size(); ++i) {
                Point at = toBelt.apply(TriggerUnit::kLampAt[i]);
                c.fillCircle(at, 13 + 9 * light, sides[i].withAlpha(0.45 * light));
                c.fillCircle(at, 8, sides[i].mixed(kWhite, 0.4).withAlpha(light));
            }
        }
    }
}

void BeltLamps::drawBurst(Canvas& c, const Colours& k, double t) const {
    const double fade = 1 - t;
    // A flash over the buckle, gone within the first third.
    if (t < 0.35) c.fillRoundRect(kBuckle, 60, kWhite.withAlpha(0.55 * (1 - t / 0.35)));
    // Rays from the heart of the buckle, left ones in the left bottle's colour.
    constexpr int kRays = 16;
    for (int i = 0; i < kRays; ++i) {
        const double a = 2 * kPi * (i + 0.5) / kRays + 0.5 * t;
        const Point dir{std::cos(a), std::sin(a)}, across{-dir.y, dir.x};
        // They run out and shorten, staying mostly over the buckle.
        const double r0 = 40 + 200 * t, r1 = r0 + 90 + 150 * fade;
        const double w0 = 2, w1 = 3 + 10 * fade;
        const Color col = (dir.x < 0 ? k.left : k.right).mixed(kWhite, 0.2 * fade).withAlpha(0.85 * fade);
        c.fillPolygon({{kHeart.x + dir.x * r0 + across.x * w0, kHeart.y + dir.y * r0 + across.y * w0},
                       {kHeart.x + dir.x * r1 + across.x * w1, kHeart.y + dir.y * r1 + across.y * w1},
                       {kHeart.x + dir.x * r1 - across.x * w1, kHeart.y + dir.y * r1 - across.y * w1},
                       {kHeart.x + dir.x * r0 - across.x * w0, kHeart.y + dir.y * r0 - across.y * w0}},
                      col);
    }
    // Two rings running outwards, one after the other.
    for (double lag : {0.0, 0.2}) {
        const double u = (t - lag) / (1 - lag);
        if (u <= 0) continue;
        const double radius = 50 + 380 * u, alpha = 0.75 * (1 - u);
        splitRing(c, kHeart, radius, radius, 4 + 12 * (1 - u), k.left.withAlpha(alpha), k.right.withAlpha(alpha));
    }
}

void BeltLamps::drawGlow(Canvas& c, const Colours& k, double t) const {
    // Swells and fades once, faint enough never to flash: each bottle's colour
    // round its own side of the buckle, in soft layers.
    const double swell = std::sin(kPi * t);
    for (auto [dx, col] : {std::pair{-110.0, k.left}, std::pair{110.0, k.right}}) {
        for (double r : {90.0, 150.0, 210.0}) {
            c.fillEllipse({kHeart.x + dx - r, kHeart.y - r * 1.2, 2 * r, 2.4 * r}, col.withAlpha(0.14 * swell));
        }
    }
}

void BeltLamps::drawCalmSparkle(Canvas& c, const Colours& k, double t) const {
    // The same stars, standing still and swelling once together.
    const Point at = beltart::kCentreLogo;
    constexpr int kStars = 10;
    const double size = 10 * std::sin(kPi * t);
    if (size < 1) return;
    for (int i = 0; i < kStars; ++i) {
        const double a = 2 * kPi * i / kStars;
        const Point p{at.x + 112 * std::cos(a), at.y + 80 * std::sin(a)};
        const Color col = (p.x < at.x ? k.left : k.right).mixed(kWhite, 0.5).withAlpha(0.7);
        const double thin = size * 0.22;
        c.fillPolygon({{p.x, p.y - size}, {p.x + thin, p.y}, {p.x, p.y + size}, {p.x - thin, p.y}}, col);
        c.fillPolygon({{p.x - size, p.y}, {p.x, p.y - thin}, {p.x + size, p.y}, {p.x, p.y + thin}}, col);
    }
}

void BeltLamps::drawSparkle(Canvas& c, const Colours& k, double t) const {
    const Point at = beltart::kCentreLogo;
    constexpr int kStars = 10;
    for (int i = 0; i < kStars; ++i) {
        const double a = 2 * kPi * i / kStars + 0.8 * t;
        const Point p{at.x + 112 * std::cos(a), at.y + 80 * std::sin(a)};
        // Each star twinkles on its own beat and the whole sparkle dies away.
        const double phase = std::fmod(2.2 * t + 0.37 * i, 1.0);
        const double size = 16 * std::sin(kPi * phase) * (1 - 0.6 * t);
        if (size < 1) continue;
        const Color col = (p.x < at.x ? k.left : k.right).mixed(kWhite, 0.5).withAlpha(1 - 0.5 * t);
        const double thin = size * 0.22;
        c.fillPolygon({{p.x, p.y - size}, {p.x + thin, p.y}, {p.x, p.y + size}, {p.x - thin, p.y}}, col);
        c.fillPolygon({{p.x - size, p.y}, {p.x, p.y - thin}, {p.x + size, p.y}, {p.x, p.y + thin}}, col);
        c.fillCircle(p, thin * 1.2, kWhite.withAlpha(1 - 0.5 * t));
    }
}

}  // namespace toy
