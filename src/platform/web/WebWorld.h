#pragma once
// The browser world: the page's clock, WebAudio, fetch, input and WebGL. Depends on emscripten
// (through the page).
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/Cues.h"
#include "platform/Focus.h"
#include "platform/FramePlan.h"
#include "platform/Letterbox.h"
#include "platform/Services.h"
#include "platform/Stage.h"
#include "platform/TimedChannels.h"
#include "platform/Trace.h"
#include "platform/TurnOrder.h"
#include "platform/VirtualTime.h"
#include "platform/World.h"
#include "platform/web/BatchCanvas.h"
#include "platform/web/PageRaster.h"

namespace toy {

// The browser world: the page's clock, WebAudio, fetch, touch and mouse, and
// WebGL, handed to the one turn order. The page (page/toybelt-page.js) owns
// the browser objects; these adapters reach them through Module.toy.

// performance.now() since start-up, or a stepped clock when a test drives time.
class PageClock : public WorldClock {
public:
    PageClock();
    std::int64_t now() const override;

private:
    double origin_;
};

// WebAudio. Sound lengths come from the site's manifest (exact sample
// counts), so a channel's end is known when it starts and is delivered on
// the turn order's clock, whether or not its samples have arrived yet; the
// page starts the audio as soon as it can, at the offset where it should be.
class WebAudio : public WorldAudio {
public:
    WebAudio(std::optional<int> fixedMs, const WorldClock& clock)
        : fixedMs_(fixedMs), ends_([&clock] { return clock.now(); }) {}
    std::shared_ptr<const AudioAsset> load(const std::string& key, std::string& error) override;
    void start(ChannelId id, const AudioAsset& asset, int startMs, int repeats) override;
    void stop(ChannelId id) override;
    void stopAll() override;
    std::optional<ChannelId> popEnded(std::int64_t t) override { return ends_.popEnded(t); }
    std::optional<std::int64_t> nextEnd() const override { return ends_.nextEnd(); }

private:
    std::optional<int> fixedMs_;
    TimedChannels ends_;
};

// fetch with an abort after the same limit as the desktop's transfer, past
// every cache. Outcomes wait for the next turn.
class WebHttp : public WorldHttp {
public:
    static constexpr int kTimeoutMs = 4500;
    void load(const std::string& url, Done done) override;
    void cancel() override;
    void poll() override;
    std::optional<int> pollWithinMs() const override;
    // From the page: request `id` finished.
    void finished(int id, bool ok, const std::string& detail);

private:
    int current_ = 0;
    Done done_;
    std::optional<std::pair<Outcome, std::string>> result_;
};

// Pointer events the page collected, in device pixels, handed to the stage
// through the letterbox at the start of a turn, and the keys of keyboard
// play, handed to its focus in the same order.
class WebInput : public WorldInput {
public:
    explicit WebInput(const Letterbox& box) : box_(box) {}
    void push(bool down, double x, double y) { queue_.push_back({down, {x, y}, std::nullopt}); }
    void pushKey(FocusKey key, bool down) { queue_.push_back({down, {}, key}); }
    void deliver(Stage& stage) override;
    bool pending() const { return !queue_.empty(); }

private:
    struct Event {
        bool down;
        Point device;
        std::optional<FocusKey> key;
    };
    const Letterbox& box_;
    std::deque<Event> queue_;
};

// The page's cues: captions and the focused control's name go to its live
// regions for screen readers, a buzz to navigator.vibrate where there is one.
class PageCues : public Cues {
public:
    void caption(const std::string& words) override;
    void focused(const std::string& name) override;
    void buzz(const std::vector<int>& pattern) override;
};

// The 2D canvas of the page rasterises strings into the atlas texture.
class PageText : public TextRasterizer {
public:
    Extent measure(std::string_view s, int pixels, bool bold) override;
    void render(std::string_view s, int pixels, bool bold, int x, int y) override;
    void clearAtlas() override;
};

// Without WebGL: the page's 2D canvas gives texts and shows the rasteriser's pixels.
class PagePixels : public PageRaster::Page {
public:
    void measure(std::string_view s, int pixels, bool bold, int& w, int& h, double& ascent) override;
    void render(std::string_view s, int pixels, bool bold, std::uint8_t* rgba, int w, int h) override;
    void show(const std::uint8_t* rgba, const std::vector<std::int32_t>& boxes) override;
};

// WebGL: one vertex buffer and one index buffer a frame. The page keeps the
// last picture in a texture; each frame is recorded, and only the rectangles
// where it differs from the last are cleared and drawn again into the kept
// picture, one draw call each, before the picture is shown. A frame that
// changed nothing draws nothing and is not shown again. The first frame, a
// new size, a lost picture or a frame that changed most of the stage is
// drawn whole.
class WebDisplay : public WorldDisplay {
public:
    struct Options {
        // Every frame whole, straight into the page's canvas, as without a kept picture.
        bool fullRedraw = false;
        // The rectangles drawn again are tinted on screen (not in the kept picture).
        bool showDamage = false;
        // The page has no WebGL (or was told ?renderer=2d): the app's
        // rasteriser paints, and the page shows its pixels in a 2D canvas.
        bool raster = false;
    };
    explicit WebDisplay(Options options);
    void resize(int deviceW, int deviceH);
    const Letterbox& letterbox() const { return batch_.letterbox(); }
    bool wantsFrame() const override { return wanted_; }
    bool present(Stage& stage) override;
    // The kept picture is gone (a lost context, a new pixel ratio): the next frame is drawn whole.
    void lost() { redrawAll(); }
    void redrawAll() {
        planner_.forget();
        wanted_ = true;
    }
    // The page holds the pictures now: bottles wear them from the next frame.
    // Without WebGL the painter takes their straight-alpha RGBA pixels.
    void setTexture(TextureId id, int w, int h, const std::uint8_t* rgba = nullptr) {
        batch_.setTexture(id, w, h);
        if (raster_) raster_->setImage(id, rgba, w, h);
        wanted_ = true;
    }
    // Without WebGL: the kept picture, for the page under test.
    const PageRaster* raster() const { return raster_.get(); }
    // While held, frames are not shown (as in a hidden page) and the next
    // turn after the hold draws the stage as it then is. A test that steps
    // the clock through many turns at once holds them, as a browser shows
    // at most one frame per refresh.
    void hold(bool on) { held_ = on; }
    // The last frame drawn, for the page's measurements.
    std::size_t lastTriangles() const { return lastIndices_ / 3; }

private:
    // Hands the batch to the page; false when the page keeps no picture.
    bool draw(const std::vector<PixelBox>& boxes, bool whole);
    // The same frame through the app's rasteriser.
    bool presentPixels(Stage& stage);

    Options options_;
    PageText text_;
    BatchCanvas batch_;
    Canvas canvas_{batch_, true};
    FramePlanner planner_{&batch_};  // knows what the page shows
    PagePixels pixels_;
    std::unique_ptr<PageRaster> raster_;  // only without WebGL
    std::unique_ptr<Canvas> rasterCanvas_;  // batched into raster_
    // Per rectangle: x, y, w, h, first index, index count; for the page.
    std::vector<std::int32_t> ranges_;
    bool wanted_ = true;
    bool held_ = false;
    int w_ = 0, h_ = 0;
    std::size_t lastIndices_ = 0;
};

// Trace lines go to the browser console; under test, every event goes to
// the page's trace so the test can read it in the replay format.
class PageTrace : public TraceSink {
public:
    explicit PageTrace(bool everything) : everything_(everything) {}
    void event(std::int64_t timeMs, const std::string& line) override;

private:
    bool everything_;
};

struct WebOptions {
    // Under test: time is stepped by the test, every event is traced, and
    // sounds may all last one fixed time.
    bool test = false;
    std::optional<int> soundMs;
    bool labels = false;
    WebDisplay::Options display;
    Settings settings = Settings::defaults();
    std::function<void(Stage&)> start;
    TurnObserver* observer = nullptr;
};

class WebWorld {
public:
    explicit WebWorld(WebOptions options);
    ~WebWorld();
    WebWorld(const WebWorld&) = delete;
    WebWorld& operator=(const WebWorld&) = delete;

    // Starts the toy; false with a message when it cannot.
    bool start(std::string& error);
    // One turn now (on the page's clock); how long the page may wait before
    // the next, in ms, when no input comes first.
    int turn();

    Stage& stage() { return *stage_; }
    WebInput& input() { return *input_; }
    WebDisplay& display() { return display_; }
    WebHttp& http() { return http_; }
    TurnOrder& turns() { return *turns_; }
    // Only under test.
    VirtualTime* virtualTime() { return time_.get(); }

private:
    WebOptions options_;
    std::unique_ptr<WorldClock> clock_;
    SteppedClock* stepped_ = nullptr;
    WebDisplay display_;
    std::unique_ptr<WebAudio> audio_;
    WebHttp http_;
    std::unique_ptr<WebInput> input_;
    NoBanner banner_;
    PageTrace trace_;
    PageCues cues_;
    std::unique_ptr<Stage> stage_;
    std::unique_ptr<TurnOrder> turns_;
    std::unique_ptr<VirtualTime> time_;
};

}  // namespace toy
