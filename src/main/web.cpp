// The toy in a web page: the browser world of src/platform/web driven by the
// page's own loop (page/toybelt-page.js calls the exports below).
#include <emscripten.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ToyClips.h"
#include "bottles/BottleEmblems.h"
#include "platform/Clip.h"
#include "platform/Stage.h"
#include "platform/web/WebWorld.h"
#include "scenario/Scenario.h"

namespace {

EM_JS(int, toyweb_option, (const char* name), { return Module.toy.option(UTF8ToString(name)); });
EM_JS(void, toyweb_keep_awake, (int on), { Module.toy.keepAwake(!!on); });
EM_JS(int, toyweb_resolve, (const char* address, char* out, int capacity), {
    var s = Module.toy.resolveAddress(UTF8ToString(address));
    if (lengthBytesUTF8(s) + 1 > capacity) return 0;
    stringToUTF8(s, out, capacity);
    return 1;
});
EM_JS(void, toyweb_failed, (const char* message), { Module.toy.failed(UTF8ToString(message)); });

// Keeps the screen awake while a belt is showing; the splash may let it sleep.
class BeltScreens : public toy::TurnObserver {
public:
    void turned(toy::Stage& stage) override {
        const bool onBelt = stage.root().currentFrame() != 1;
        if (onBelt == awake_) return;
        awake_ = onBelt;
        toyweb_keep_awake(onBelt);
    }

private:
    bool awake_ = false;
};

// Scenario lines run against the page under test: time steps on the
// page's stepped clock, and every press is handed back to the test, which
// dispatches it as a real touch at that point of the page (a key, as a real
// key press).
class PageScenario : public toy::ScenarioWorld {
public:
    explicit PageScenario(toy::WebWorld& world) : world_(world) {}
    toy::Stage& stage() override { return world_.stage(); }
    toy::VirtualTime& time() override { return *world_.virtualTime(); }
    void pointer(bool down, toy::Point p) override {
        const toy::Point d = world_.display().letterbox().toDevice(p);
        touches_ += std::string(touches_.empty() ? "" : ",") + "[" + (down ? "1" : "0") + "," +
                    std::to_string(d.x) + "," + std::to_string(d.y) + "]";
    }
    // Keys go back to the test the same way, pressed as real keys.
    void key(toy::FocusKey k, bool down) override {
        static constexpr const char* kNames[] = {"Tab", "Tab", "ArrowLeft", "ArrowRight", "ArrowUp", "ArrowDown",
                                                 "Enter", "Space"};
        static_assert(static_cast<int>(toy::FocusKey::Space) == 7, "one name for each key, in order");
        const auto i = static_cast<int>(k);
        touches_ += std::string(touches_.empty() ? "" : ",") + "[\"key\"," + (down ? "1" : "0") + ",\"" + kNames[i] +
                    "\"," + (k == toy::FocusKey::Previous ? "1" : "0") + "]";
    }
    std::string takeTouches() {
        std::string t = "[" + touches_ + "]";
        touches_.clear();
        return t;
    }

private:
    toy::WebWorld& world_;
    std::string touches_;
};

struct Page {
    BeltScreens screens;
    std::unique_ptr<toy::WebWorld> world;
    std::unique_ptr<PageScenario> scenario;
    std::unique_ptr<toy::Session> session;
    std::string reply;
    // Without WebGL: the emblem atlas's RGBA pixels, written by the page.
    std::vector<std::uint8_t> emblemPixels;
};

Page& page() {
    // The page's one toy: main returns while the page lives on, and the
    // page's callbacks find the toy here.
    static Page p;
    return p;
}

std::string quoted(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            out += ' ';
        } else {
            out += c;
        }
    }
    return out + "\"";
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE int toyweb_turn() { return page().world ? page().world->turn() : 250; }

EMSCRIPTEN_KEEPALIVE void toyweb_pointer(int down, double x, double y) {
    if (page().world) page().world->input().push(down != 0, x, y);
}

// A key of keyboard play: 0 Tab, 1 Shift+Tab, 2-5 the arrows left, right, up
// and down, 6 Enter, 7 Space; handed to the focus in the next turn.
EMSCRIPTEN_KEEPALIVE void toyweb_key(int code, int down) {
    static constexpr toy::FocusKey kKeys[] = {toy::FocusKey::Next,  toy::FocusKey::Previous, toy::FocusKey::Left,
                                              toy::FocusKey::Right, toy::FocusKey::Up,       toy::FocusKey::Down,
                                              toy::FocusKey::Enter, toy::FocusKey::Space};
    if (page().world && code >= 0 && code < 8) page().world->input().pushKey(kKeys[code], down != 0);
}

// The browser's prefers-reduced-motion, at start and whenever it changes.
EMSCRIPTEN_KEEPALIVE void toyweb_reduced_motion(int on) {
    if (page().world) page().world->stage().setReducedMotion(on != 0);
}

EMSCRIPTEN_KEEPALIVE void toyweb_resize(int w, int h) {
    if (page().world) page().world->display().resize(w, h);
}

EMSCRIPTEN_KEEPALIVE void toyweb_context_lost() {
    if (page().world) page().world->display().lost();
}

// The page's pixel ratio changed: text is drawn at its new size everywhere.
EMSCRIPTEN_KEEPALIVE void toyweb_redraw_all() {
    if (page().world) page().world->display().redrawAll();
}

// The page decoded the emblem atlas (after the first frame): used when it
// has the atlas's size, else the bottles keep their drawn emblems.
EMSCRIPTEN_KEEPALIVE void toyweb_emblems_ready(int w, int h) {
    Page& p = page();
    if (!p.world) return;
    const toy::AtlasGrid grid = toy::emblemAtlasGrid();
    if (w != grid.width() || h != grid.height()) {
        p.world->stage().trace("Emblem atlas not used (" + std::to_string(w) + "x" + std::to_string(h) +
                               " pixels, not " + std::to_string(grid.width()) + "x" + std::to_string(grid.height()) +
                               "); bottles wear drawn emblems");
        return;
    }
    p.world->display().setTexture(toy::TextureId::Emblems, w, h,
                                  p.emblemPixels.size() == static_cast<std::size_t>(w) * h * 4 ? p.emblemPixels.data()
                                                                                               : nullptr);
}

// Without WebGL: where the page writes the emblem atlas's `bytes` of RGBA
// before it calls toyweb_emblems_ready.
EMSCRIPTEN_KEEPALIVE std::uint8_t* toyweb_emblem_buffer(int bytes) {
    page().emblemPixels.assign(static_cast<std::size_t>(std::max(0, bytes)), 0);
    return page().emblemPixels.data();
}

// Without WebGL: the kept picture (0xAARRGGBB, rows from the top) for the
// page under test; null with WebGL.
EMSCRIPTEN_KEEPALIVE const std::uint32_t* toyweb_raster_pixels() {
    const Page& p = page();
    const toy::PageRaster* r = p.world ? p.world->display().raster() : nullptr;
    return r ? r->pixels().data() : nullptr;
}

EMSCRIPTEN_KEEPALIVE void toyweb_http_done(int id, int ok, const char* detail) {
    if (page().world) page().world->http().finished(id, ok != 0, detail ? detail : "");
}

EMSCRIPTEN_KEEPALIVE int toyweb_frame_triangles() {
    return page().world ? static_cast<int>(page().world->display().lastTriangles()) : 0;
}

// Under test: one scenario line; the reply is JSON with the line's status,
// its message and the touches it asks for, in device pixels.
EMSCRIPTEN_KEEPALIVE const char* toyweb_test_line(const char* line) {
    Page& p = page();
    if (!p.session) {
        p.reply = "{\"status\":2,\"message\":\"the page is not under test\",\"touches\":[]}";
        return p.reply.c_str();
    }
    p.world->display().hold(true);
    auto r = p.session->execute(line);
    p.world->display().hold(false);
    p.reply = "{\"status\":" + std::to_string(r.status) + ",\"message\":" + quoted(r.message) +
              ",\"touches\":" + p.scenario->takeTouches() + "}";
    return p.reply.c_str();
}

// Under test: where the clip at `path` is, in CSS pixels of the page, as
// JSON [x, y, w, h]; null when there is no such clip.
EMSCRIPTEN_KEEPALIVE const char* toyweb_test_bounds(const char* path) {
    Page& p = page();
    p.reply = "null";
    if (!p.world) return p.reply.c_str();
    const toy::Clip* c = p.world->stage().find(path);
    if (!c) return p.reply.c_str();
    const toy::Rect b = c->stageBounds();
    const toy::Letterbox& box = p.world->display().letterbox();
    const toy::Point a = box.toDevice({b.x, b.y});
    p.reply = "[" + std::to_string(a.x) + "," + std::to_string(a.y) + "," + std::to_string(b.w * box.scale) + "," +
              std::to_string(b.h * box.scale) + "]";
    return p.reply.c_str();
}

// Under test: the frame of the stage as it is, drawn now whether or not
// anything changed; with `whole`, drawn whole instead of where it changed.
EMSCRIPTEN_KEEPALIVE void toyweb_test_present(int whole) {
    Page& p = page();
    if (!p.world) return;
    if (whole) p.world->display().redrawAll();
    p.world->display().present(p.world->stage());
}

// Under test: the touches that arrived since the last line go to the stage
// at the stepped clock's time, as the headless runner presses the stage
// between turns, and the page shows the frame the line left.
EMSCRIPTEN_KEEPALIVE void toyweb_test_deliver() {
    Page& p = page();
    if (!p.world) return;
    p.world->stage().guarded([&] { p.world->input().deliver(p.world->stage()); });
    if (p.world->display().wantsFrame() || p.world->stage().dirty()) p.world->display().present(p.world->stage());
}

}  // extern "C"

namespace {

// Builds the page's toy from the page's options; a test starts a fresh one
// for each scenario without loading the page again.
void startWorld() {
    Page& p = page();
    p.session.reset();
    p.scenario.reset();
    p.world.reset();
    p.screens = BeltScreens();
    toy::WebOptions o;
    o.test = toyweb_option("test") != 0;
    if (const int ms = toyweb_option("soundMs"); ms >= 0) o.soundMs = ms;
    o.labels = toyweb_option("labels") != 0;
    o.display.fullRedraw = toyweb_option("fullRedraw") != 0;
    o.display.showDamage = toyweb_option("showDamage") != 0;
    o.display.raster = toyweb_option("raster") != 0;
    // The build-time address, read against the page's own (a site file by default).
    o.settings.probeUrl = TOYBELT_WEB_PROBE_URL;
    std::vector<char> resolved(4096);
    if (toyweb_resolve(o.settings.probeUrl.c_str(), resolved.data(), static_cast<int>(resolved.size())))
        o.settings.probeUrl = resolved.data();
    o.start = toy::startToy;
    o.observer = &p.screens;
    p.world = std::make_unique<toy::WebWorld>(std::move(o));
    std::string error;
    if (!p.world->start(error)) {
        toyweb_failed(error.c_str());
        return;
    }
    if (p.world->virtualTime()) {
        p.scenario = std::make_unique<PageScenario>(*p.world);
        p.session = std::make_unique<toy::Session>(*p.scenario);
    }
}

}  // namespace

// Under test: a fresh toy at time 0, with the options the page now gives.
extern "C" EMSCRIPTEN_KEEPALIVE void toyweb_test_restart() {
    if (page().session) startWorld();
}

int main() {
    startWorld();
    return 0;
}
