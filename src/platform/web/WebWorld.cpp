// The browser world's adapters and the bridge to the page script. Depends on emscripten.
#include "platform/web/WebWorld.h"

#include <emscripten.h>

#include <cmath>
#include <cstddef>
#include <cstdint>

namespace toy {

// The page's side of each adapter: Module.toy in page/toybelt-page.js.
EM_JS(double, toyweb_now, (), { return performance.now(); });
// Strings cross as addresses in the module's memory, so UTF8ToString must copy the key into a
// JavaScript string before the page can look it up. WebAudio::load takes a count of zero or less
// as no such sound.
EM_JS(int, toyweb_sound_frames, (const char* key), { return Module.toy.soundFrames(UTF8ToString(key)); });
EM_JS(int, toyweb_sound_rate, (const char* key), { return Module.toy.soundRate(UTF8ToString(key)); });
// The id travels as a double, which holds whole numbers exactly up to 2^53. toyweb_stop passes it
// the same way, so both calls name a channel by the same number.
EM_JS(void, toyweb_play, (double id, const char* key, int startMs, int repeats, int durationMs), {
    Module.toy.play(id, UTF8ToString(key), startMs, repeats, durationMs);
});
EM_JS(void, toyweb_stop, (double id), { Module.toy.stop(id); });
EM_JS(void, toyweb_caption, (const char* words), { Module.toy.caption(UTF8ToString(words)); });
EM_JS(void, toyweb_focused, (const char* name), { Module.toy.focused(UTF8ToString(name)); });
// HEAP32 is indexed by 4-byte elements, hence the shift: a pattern at byte 4096 starts at element
// 1024. subarray is only a view of the module's memory, so Array.from copies it and the page's
// array no longer depends on the caller's vector.
EM_JS(void, toyweb_buzz, (const int* pattern, int n), {
    Module.toy.buzz(Array.from(HEAP32.subarray(pattern >> 2, (pattern >> 2) + n)));
});
EM_JS(void, toyweb_stop_all, (), { Module.toy.stopAll(); });
// The id is WebHttp's own count of requests; WebHttp::finished compares the id it is given against
// it to tell a current answer from a late one.
EM_JS(void, toyweb_fetch, (int id, const char* url, int timeoutMs), {
    Module.toy.fetch(id, UTF8ToString(url), timeoutMs);
});
EM_JS(void, toyweb_abort_fetch, (), { Module.toy.abortFetch(); });
// The text comes from a string_view, which need not end in a zero byte, so its length goes along.
// The result is three doubles at out, which must be 8-byte aligned for the shift by 3 to find
// them.
EM_JS(void, toyweb_measure_text, (const char* s, int len, int px, int bold, double* out), {
    var e = Module.toy.measureText(UTF8ToString(s, len), px, !!bold);
    HEAPF64[out >> 3] = e[0];
    HEAPF64[(out >> 3) + 1] = e[1];
    HEAPF64[(out >> 3) + 2] = e[2];
});
EM_JS(void, toyweb_render_text, (const char* s, int len, int px, int bold, int x, int y), {
    Module.toy.renderText(UTF8ToString(s, len), px, !!bold, x, y);
});
EM_JS(void, toyweb_clear_atlas, (), { Module.toy.clearAtlas(); });
// One frame for the page to draw, handed over as one record in the module's
// memory: the letterbox, the canvas's size, where the batch's vertices,
// indices and ranges lie, and what to do with them. toyweb_draw reads it by
// these offsets.
struct PageFrame {
    // The doubles stand first, at bytes 0, 8 and 16, so the script finds them at frame >> 3 and
    // the two elements after it. The 32-bit fields follow from byte 24, element 6 of the 4-byte
    // views.
    double scale, offsetX, offsetY;
    std::int32_t viewW, viewH;
    // An address in bytes but a count in vertices: toyweb_draw multiplies the count by 20 to find
    // the end.
    std::uint32_t vertices, vertexCount;  // BatchVertex, 20 bytes each
    std::uint32_t indices, indexCount;
    std::uint32_t ranges, rangeCount;  // six numbers a rectangle
    std::int32_t whole, screenQuad, tintFirst, tintCount;
};
// Byte 24 is element 6 and byte 68 is element 17, the first and last 4-byte elements the script
// reads. Adding or widening a field stops the build here instead of quietly shifting what the page
// gets.
static_assert(offsetof(PageFrame, viewW) == 24 && offsetof(PageFrame, tintCount) == 68 && sizeof(PageFrame) == 72,
              "toyweb_draw reads the frame by these offsets");

namespace {
// Narrowing to 32 bits keeps the whole address only where pointers are 32 bits wide, as in a
// wasm32 module.
std::uint32_t addressOf(const void* p) { return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(p)); }
}  // namespace

// Draws the ranges of the batch, each cleared and scissored to its
// rectangle, into the kept picture (everything around the stage first when
// `whole`), then shows it, and over it the tint's indices. 0 when the page
// keeps no picture: it drew into its canvas, and only a whole frame is right.
EM_JS(int, toyweb_draw, (const PageFrame* frame), {
    var d = frame >> 3, n = frame >> 2, at = HEAPU32;
    return Module.toy.draw({
        verts: HEAPU8.subarray(at[n + 8], at[n + 8] + at[n + 9] * 20),
        idx: HEAPU32.subarray(at[n + 10] >> 2, (at[n + 10] >> 2) + at[n + 11]),
        scale: HEAPF64[d], offX: HEAPF64[d + 1], offY: HEAPF64[d + 2], w: HEAP32[n + 6], h: HEAP32[n + 7],
        ranges: HEAP32.subarray(at[n + 12] >> 2, (at[n + 12] >> 2) + at[n + 13] * 6),
        whole: HEAP32[n + 14] !== 0, quad: HEAP32[n + 15], tintFirst: HEAP32[n + 16], tintCount: HEAP32[n + 17]
    }) ? 1 : 0;
});
EM_JS(void, toyweb_trace, (double t, const char* line), { Module.toy.trace(t, UTF8ToString(line)); });
// Without WebGL: a text's cell as the atlas would hold it, its white pixels
// into the module's memory, and rectangles of the kept picture shown.
EM_JS(void, toyweb_text_cell, (const char* s, int len, int px, int bold, double* out), {
    var e = Module.toy.measureText(UTF8ToString(s, len), px, !!bold);
    HEAPF64[out >> 3] = e[0];
    HEAPF64[(out >> 3) + 1] = e[1];
    HEAPF64[(out >> 3) + 2] = e[2];
});
// The bytes that textPixels returns are copied to rgba as they are, so the buffer must have room
// for all of them.
EM_JS(void, toyweb_text_pixels, (const char* s, int len, int px, int bold, void* rgba, int w, int h), {
    HEAPU8.set(Module.toy.textPixels(UTF8ToString(s, len), px, !!bold, w, h), rgba);
});
// The page gets the whole memory view plus the address of the pixels in it, so the picture itself
// is not copied here. Each box is four numbers: two boxes make a view of eight.
EM_JS(void, toyweb_show_pixels, (const void* rgba, const void* boxes, int boxCount), {
    Module.toy.showPixels(HEAPU8, rgba, HEAP32.subarray(boxes >> 2, (boxes >> 2) + boxCount * 4));
});

PageClock::PageClock() : origin_(toyweb_now()) {}

// Whole milliseconds since construction, rounded down: 16.9 elapsed gives 16.
std::int64_t PageClock::now() const { return static_cast<std::int64_t>(std::floor(toyweb_now() - origin_)); }

// Asks the page only for the length and rate of a sound, not for its samples. Half the rate is
// added before dividing, which rounds to the nearest millisecond: 1000 frames at 44100 Hz last
// 22.68 ms and give 23. The product is taken in 64 bits because an int would overflow after some
// 49 seconds at that rate.
std::shared_ptr<const AudioAsset> WebAudio::load(const std::string& key, std::string& error) {
    const int frames = toyweb_sound_frames(key.c_str());
    const int rate = toyweb_sound_rate(key.c_str());
    // Also keeps a rate of zero from reaching the division below.
    if (frames <= 0 || rate <= 0) {
        error = "no sound " + key + " on this site";
        return nullptr;
    }
    auto a = std::make_shared<AudioAsset>();
    a->key = key;
    // Rounded as the headless world rounds a WAV file's length.
    const auto ms = static_cast<int>((static_cast<std::int64_t>(frames) * 1000 + rate / 2) / rate);
    // A fixed length replaces the real one only for a sound the page knows; an unknown key has
    // already failed above.
    a->durationMs = fixedMs_ ? *fixedMs_ : ms;
    return a;
}

// The same offset, repeats and length go to both sides: ends_ alone answers popEnded and nextEnd,
// while the page only makes the sound. The page never reports an end back through this class.
void WebAudio::start(ChannelId id, const AudioAsset& asset, int startMs, int repeats) {
    ends_.start(id, asset.durationMs, startMs, repeats);
    toyweb_play(static_cast<double>(id), asset.key.c_str(), startMs, repeats, asset.durationMs);
}

void WebAudio::stop(ChannelId id) {
    ends_.stop(id);
    toyweb_stop(static_cast<double>(id));
}

void WebAudio::stopAll() {
    ends_.stopAll();
    toyweb_stop_all();
}

// A request still waiting is dropped without its callback being run. The new number then shuts out
// its late answer: if request 1 is replaced by 2, finished(1) no longer matches current_. Both
// current_ and done_ are set before the fetch goes out, so an answer can be matched from the first
// moment.
void WebHttp::load(const std::string& url, Done done) {
    cancel();
    ++current_;
    done_ = std::move(done);
    toyweb_fetch(current_, url.c_str(), kTimeoutMs);
}

// done_ stays set until poll hands the result over, so a cancel between finished and poll still
// drops the stored result. current_ need not change, since finished refuses any answer while done_
// is empty.
void WebHttp::cancel() {
    if (done_) toyweb_abort_fetch();
    done_ = nullptr;
    result_.reset();
}

// Only stores the outcome; the callback waits for poll, so the toy's code runs within a turn and
// not inside the page's event.
void WebHttp::finished(int id, bool ok, const std::string& detail) {
    if (id != current_ || !done_) return;  // cancelled or replaced
    result_ = std::make_pair(ok ? Outcome::Complete : Outcome::IoError, detail);
}

void WebHttp::poll() {
    if (!result_ || !done_) return;
    // Taken out first: the callback may start the next request.
    auto r = std::move(*result_);
    Done d = std::move(done_);
    // Moving out of an optional leaves it engaged, so it must be reset by hand, or the next poll
    // could take the emptied pair for a new result.
    result_.reset();
    done_ = nullptr;
    // No member may be touched after this call: a load made inside it has already set them for the
    // next request.
    d(r.first, r.second);
}

// Zero asks for a poll at once; no value sets no limit on the wait.
std::optional<int> WebHttp::pollWithinMs() const {
    // A transfer in flight wakes the page when it ends.
    return result_ ? std::optional<int>(0) : std::nullopt;
}

void PageCues::caption(const std::string& words) { toyweb_caption(words.c_str()); }

void PageCues::focused(const std::string& name) { toyweb_focused(name.c_str()); }

void PageCues::buzz(const std::vector<int>& pattern) {
    toyweb_buzz(pattern.data(), static_cast<int>(pattern.size()));
}

// Each event leaves the queue before it is handled, oldest first. The loop runs until the queue is
// empty, so an event pushed while another is being handled is delivered in the same call.
void WebInput::deliver(Stage& stage) {
    while (!queue_.empty()) {
        const Event e = queue_.front();
        queue_.pop_front();
        if (e.key) {
            if (e.down) {
                stage.focus().keyDown(*e.key);
            } else {
                stage.focus().keyUp(*e.key);
            }
            continue;
        }
        // box_ is a reference, so the point is mapped with the letterbox as it is at delivery,
        // even if the canvas was resized after the event was pushed.
        const Point p = box_.toStage(e.device);
        if (e.down) {
            stage.pointerDown(p);
        } else {
            stage.pointerUp(p);
        }
    }
}

// Width and height lose any fraction in the cast to int, while the ascent keeps its own.
TextRasterizer::Extent PageText::measure(std::string_view s, int pixels, bool bold) {
    double out[3] = {0, 0, 0};
    toyweb_measure_text(s.data(), static_cast<int>(s.size()), pixels, bold, out);
    return {static_cast<int>(out[0]), static_cast<int>(out[1]), out[2]};
}

void PageText::render(std::string_view s, int pixels, bool bold, int x, int y) {
    toyweb_render_text(s.data(), static_cast<int>(s.size()), pixels, bold, x, y);
}

void PageText::clearAtlas() { toyweb_clear_atlas(); }

void PagePixels::measure(std::string_view s, int pixels, bool bold, int& w, int& h, double& ascent) {
    double out[3] = {0, 0, 0};
    toyweb_text_cell(s.data(), static_cast<int>(s.size()), pixels, bold, out);
    w = static_cast<int>(out[0]);
    h = static_cast<int>(out[1]);
    ascent = out[2];
}

void PagePixels::render(std::string_view s, int pixels, bool bold, std::uint8_t* rgba, int w, int h) {
    toyweb_text_pixels(s.data(), static_cast<int>(s.size()), pixels, bold, rgba, w, h);
}

// boxes is flat, x, y, w, h for each rectangle, so eight numbers count as two boxes.
void PagePixels::show(const std::uint8_t* rgba, const std::vector<std::int32_t>& boxes) {
    toyweb_show_pixels(rgba, boxes.data(), static_cast<int>(boxes.size() / 4));
}

// text_ is declared before batch_ and so exists when batch_ takes it. The raster must be made
// before the canvas that draws into it; the members' order also destroys that canvas first.
WebDisplay::WebDisplay(Options options) : options_(options), batch_(text_) {
    if (options_.raster) {
        raster_ = std::make_unique<PageRaster>(pixels_);
        rasterCanvas_ = std::make_unique<Canvas>(*raster_, true);
    }
}

// An unchanged size returns early, so repeated calls cost no redraw. For a new size the letterbox
// is set first, the raster takes the same one, and redrawAll makes the planner forget a picture
// laid out for the old size.
void WebDisplay::resize(int deviceW, int deviceH) {
    if (deviceW == w_ && deviceH == h_) return;
    w_ = deviceW;
    h_ = deviceH;
    batch_.setLetterbox(Letterbox::fit(deviceW, deviceH, Stage::kWidth, Stage::kHeight));
    if (raster_) {
        raster_->setLetterbox(batch_.letterbox());
        raster_->resize(deviceW, deviceH);
    }
    redrawAll();
}

// Same plan as in present, but painted by the app's rasteriser. Here the frame is committed every
// time, with no answer from the page to wait for.
bool WebDisplay::presentPixels(Stage& stage) {
    const FramePlan& plan = planner_.plan(stage, batch_.letterbox(), options_.fullRedraw);
    if (plan.kind == FramePlan::Kind::Unchanged) {
        planner_.commit();
        wanted_ = false;
        return true;
    }
    const FrameRecord& next = planner_.frame();
    if (plan.kind == FramePlan::Kind::Whole) {
        // The bars too: black, with nothing of the stage past its edges.
        raster_->clearBox({0, 0, w_, h_});
        raster_->clipTo(batch_.letterbox().stagePixels());
        next.replay(*rasterCanvas_);
        raster_->show({{0, 0, w_, h_}});
    } else {
        for (const PixelBox& b : plan.boxes) {
            raster_->clearBox(b);
            // The whole record is replayed once for each box, narrowed to the box's reach, so
            // three boxes mean three replays.
            next.replay(*rasterCanvas_, batch_.letterbox().reach(b));
        }
        // Shown once, after all boxes are painted, so no half-painted picture reaches the page.
        raster_->show(plan.boxes);
    }
    // This path batches no triangles, so lastTriangles reports 0.
    lastIndices_ = 0;
    planner_.commit();
    wanted_ = false;
    return true;
}

// Returns false only when nothing was dealt with: during a hold, or before there is a size.
// Otherwise the frame goes one of three ways: through the rasteriser, whole without a plan, or
// planned by comparison with the last committed frame.
bool WebDisplay::present(Stage& stage) {
    if (held_) {
        wanted_ = true;  // the stage as it is then, once the hold ends
        return false;
    }
    // wanted_ is left alone here; the resize that brings a real size sets it through redrawAll.
    if (w_ <= 0 || h_ <= 0) return false;
    if (raster_) return presentPixels(stage);
    const PixelBox area = batch_.letterbox().stagePixels();
    if (options_.fullRedraw) {
        // As before there was a kept picture: the stage straight into the batch.
        for (int pass = 0; pass < 2; ++pass) {
            // Vertices batched before the atlas was emptied refer to cells that are gone, so the
            // frame starts over. Two passes are the limit, so a frame with too much text for one
            // atlas cannot loop for ever.
            batch_.begin();
            stage.render(canvas_);
            if (!batch_.atlasEmptiedMidFrame()) break;
        }
        // One range for the whole stage with all indices so far. It must be filled before draw,
        // which appends more indices that do not belong to the stage.
        ranges_.assign({area.x, area.y, area.w, area.h, 0, static_cast<std::int32_t>(batch_.indices().size())});
        draw({area}, true);
        return true;
    }
    const FramePlan& plan = planner_.plan(stage, batch_.letterbox(), false);
    if (plan.kind == FramePlan::Kind::Unchanged) {
        // Nothing on screen changed: the page shows what it shows.
        planner_.commit();
        wanted_ = false;
        lastIndices_ = 0;
        return true;
    }
    // Most of the stage changed (a screen sliding in): drawn whole.
    const bool whole = plan.kind == FramePlan::Kind::Whole || plan.mostOfStage;
    const std::vector<PixelBox>& boxes = plan.boxes;
    const FrameRecord& next = planner_.frame();
    // A frame that emptied the text atlas half-way is drawn once more, from
    // the empty atlas.
    for (int pass = 0; pass < 2; ++pass) {
        batch_.begin();
        // Cleared with the batch on each pass; ranges left from an abandoned pass would point at
        // indices that have been replaced.
        ranges_.clear();
        for (const PixelBox& b : boxes) {
            // Taken before the replay, so the growth of the index list is this box's share. If the
            // first box adds 60 indices and the second 30, their ranges are 0, 60 and 60, 30.
            const auto first = static_cast<std::int32_t>(batch_.indices().size());
            if (whole) {
                next.replay(canvas_);
            } else {
                const Rect reach = batch_.letterbox().reach(b);
                batch_.cullTo(reach);
                next.replay(canvas_, reach);
                // Culling must end here, since draw adds the tint and the screen quad to this same
                // batch.
                batch_.noCull();
            }
            ranges_.insert(ranges_.end(), {b.x, b.y, b.w, b.h, first,
                                           static_cast<std::int32_t>(batch_.indices().size()) - first});
        }
        if (!batch_.atlasEmptiedMidFrame()) break;
    }
    // The plan is committed only after the page has answered, because the next comparison is valid
    // only against a picture the page really kept.
    if (draw(boxes, whole))
        planner_.commit();
    else
        planner_.forget();  // the page keeps no picture: the next frame is whole as well
    return true;
}

// Expects ranges_ to be filled for these boxes. The tint and the quad are appended behind the
// stage's indices, so the ranges stay valid.
bool WebDisplay::draw(const std::vector<PixelBox>& boxes, bool whole) {
    const auto tintFirst = static_cast<std::int32_t>(batch_.indices().size());
    if (options_.showDamage && !options_.fullRedraw) {
        const Letterbox& lb = batch_.letterbox();
        for (const PixelBox& b : boxes) {
            // Boxes are in device pixels but the batch takes stage units: at scale 2, a box 100
            // pixels wide becomes 50 units.
            const Point s = lb.toStage({static_cast<double>(b.x), static_cast<double>(b.y)});
            batch_.addRect({s.x, s.y, b.w / lb.scale, b.h / lb.scale}, Color{255, 0, 160, 70});
        }
    }
    const auto tintCount = static_cast<std::int32_t>(batch_.indices().size()) - tintFirst;
    // Added after the tint is counted, so it is not part of tintCount, and before any addresses
    // are taken, since growing the vectors can move their storage.
    const std::uint32_t quad = batch_.addScreenQuad();
    const Letterbox& b = batch_.letterbox();
    const auto& v = batch_.vertices();
    const auto& i = batch_.indices();
    const PageFrame frame{b.scale,
                          b.offsetX,
                          b.offsetY,
                          w_,
                          h_,
                          addressOf(v.data()),
                          static_cast<std::uint32_t>(v.size()),
                          addressOf(i.data()),
                          static_cast<std::uint32_t>(i.size()),
                          addressOf(ranges_.data()),
                          static_cast<std::uint32_t>(ranges_.size() / 6),
                          whole ? 1 : 0,
                          static_cast<std::int32_t>(quad),
                          tintFirst,
                          tintCount};
    const int kept = toyweb_draw(&frame);
    // Counts the stage's own indices, without tint or quad: 90 indices are 30 triangles for
    // lastTriangles.
    lastIndices_ = static_cast<std::size_t>(tintFirst);
    wanted_ = false;
    return kept != 0;
}

void PageTrace::event(std::int64_t timeMs, const std::string& line) {
    // rfind from position 0 can match only at the start, so this is a prefix test: "trace x"
    // passes, "a trace x" does not.
    if (!everything_ && line.rfind("trace ", 0) != 0) return;
    toyweb_trace(static_cast<double>(timeMs), line.c_str());
}

// options_ is declared before display_ and trace_, which are built from it, and that order must
// stay. The clock is made before the audio, which holds a reference to it, and the input keeps a
// reference to the display's letterbox.
WebWorld::WebWorld(WebOptions options)
    : options_(std::move(options)), display_(options_.display), trace_(options_.test) {
    if (options_.test) {
        auto c = std::make_unique<SteppedClock>();
        // The pointer is taken before the move; clock_ owns the object and stepped_ only gives
        // access to its stepping.
        stepped_ = c.get();
        clock_ = std::move(c);
    } else {
        clock_ = std::make_unique<PageClock>();
    }
    audio_ = std::make_unique<WebAudio>(options_.soundMs, *clock_);
    input_ = std::make_unique<WebInput>(display_.letterbox());
}

WebWorld::~WebWorld() {
    // The toy first, while what it uses still exists.
    time_.reset();
    // The reverse of the order in start: time_ was given the turns and the stage, and turns_ the
    // stage.
    turns_.reset();
    stage_.reset();
}

// Must succeed before turn or stage is used, as both reach through pointers set here. The toy's
// own start function runs last, when labels, cues, time and the turn order are in place.
bool WebWorld::start(std::string& error) {
    stage_ = std::make_unique<Stage>(StageServices{*audio_, trace_, http_, banner_, options_.settings});
    stage_->setTraceLabels(options_.labels);
    stage_->setCues(&cues_);
    stage_->setNow(clock_->now());
    turns_ = std::make_unique<TurnOrder>(*stage_, WorldParts{*clock_, *audio_, http_, input_.get(), &display_});
    if (options_.observer) turns_->setObserver(options_.observer);
    if (stepped_) time_ = std::make_unique<VirtualTime>(*stage_, *turns_, *stepped_);
    // Only exceptions derived from std::exception become a message; others pass on to the caller.
    // Having no start function counts as success.
    try {
        if (options_.start) options_.start(*stage_);
    } catch (const std::exception& e) {
        error = std::string("the toy did not start: ") + e.what();
        return false;
    }
    return true;
}

// Runs one turn first, then asks how long to sleep, so the answer reflects what that turn left
// behind.
int WebWorld::turn() {
    constexpr int kLongestWaitMs = 250;
    turns_->run();
    return turns_->sleepMs(kLongestWaitMs);
}

}  // namespace toy
