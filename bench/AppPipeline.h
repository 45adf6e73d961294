#pragma once
// The app world put together piece by piece as SdlApp::start does it, for the
// benchmarks that need to look inside it: which sounds it loaded, how much
// decoded audio they hold, what the first frames cost.
#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ToyClips.h"
#include "app/Root.h"
#include "platform/Stage.h"
#include "platform/sdl/AppAudio.h"
#include "platform/Letterbox.h"
#include "platform/NoNetwork.h"
#include "platform/sdl/SdlCanvas.h"
#include "platform/sdl/SdlMixer.h"

namespace soak {

// The app's audio backend with a note of every asset it decoded.
class RecordingAudio : public toy::AppAudio {
public:
    explicit RecordingAudio(std::unique_ptr<toy::AppAudio> inner) : inner_(std::move(inner)) {}
    std::shared_ptr<const toy::AudioAsset> load(const std::string& key, std::string& error) override {
        auto a = inner_->load(key, error);
        if (a) {
            keys.push_back(key);
            if (realMixer()) decodedBytes += static_cast<const Mix_Chunk*>(a->data.get())->alen;
        }
        return a;
    }
    void start(toy::ChannelId id, const toy::AudioAsset& a, int startMs, int repeats) override {
        inner_->start(id, a, startMs, repeats);
    }
    void stop(toy::ChannelId id) override { inner_->stop(id); }
    void stopAll() override { inner_->stopAll(); }
    bool onEvent(const SDL_Event& e) override { return inner_->onEvent(e); }
    std::optional<toy::ChannelId> popEnded(std::int64_t t) override { return inner_->popEnded(t); }
    std::optional<std::int64_t> nextEnd() const override { return inner_->nextEnd(); }
    bool realMixer() const { return dynamic_cast<const toy::SdlMixer*>(inner_.get()) != nullptr; }

    std::vector<std::string> keys;  // in load order
    std::uint64_t decodedBytes = 0;

private:
    std::unique_ptr<toy::AppAudio> inner_;
};

// Trace lines to stderr, counted.
class CountingTrace : public toy::TraceSink {
public:
    void event(std::int64_t t, const std::string& line) override {
        if (line.rfind("trace ", 0) != 0) return;
        ++traced;
        std::fprintf(stderr, "%7lld %s\n", static_cast<long long>(t), line.c_str());
    }
    int traced = 0;
};

class AppPipeline {
public:
    AppPipeline() = default;
    AppPipeline(const AppPipeline&) = delete;
    AppPipeline& operator=(const AppPipeline&) = delete;
    ~AppPipeline() {
        stage_.reset();
        audio_.reset();
        batched_.reset();
        canvas_.reset();
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (window_) SDL_DestroyWindow(window_);
        if (sdl_) SDL_Quit();
    }

    // SDL, a window of the stage's size, a renderer, the audio and the toy on
    // its splash; false with a message when any of it fails. `after` hears
    // of each piece as it is up.
    bool start(std::string& error, const std::function<void(const char* piece)>& after = {}) {
        auto up = [&](const char* piece) {
            if (after) after(piece);
        };
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return fail(error, "cannot start SDL video");
        up("SDL video");
        sdl_ = true;
        startTicks_ = SDL_GetTicks64();
        window_ = SDL_CreateWindow("Toybelt", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   static_cast<int>(toy::Stage::kWidth), static_cast<int>(toy::Stage::kHeight),
                                   SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!window_) return fail(error, "cannot open a window");
        up("window");
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        if (!renderer_) return fail(error, "cannot create a renderer");
        SDL_RendererInfo info;
        if (SDL_GetRendererInfo(renderer_, &info) == 0) rendererName_ = info.name;
        up("renderer");
        canvas_ = std::make_unique<toy::SdlCanvas>(renderer_);
        batched_ = std::make_unique<toy::Canvas>(*canvas_, true);
        int w = 0, h = 0;
        if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) SDL_GetWindowSize(window_, &w, &h);
        box_ = toy::Letterbox::fit(w, h, toy::Stage::kWidth, toy::Stage::kHeight);
        canvas_->setLetterbox(box_);
        audio_ = std::make_unique<RecordingAudio>(toy::openAppAudio(TOYBELT_ASSET_DIR, [this] { return clock(); }));
        up("audio");
        stage_ = std::make_unique<toy::Stage>(
            toy::StageServices{*audio_, trace_, http_, banner_, toy::Settings::defaults()});
        stage_->setNow(clock());
        try {
            toy::startToy(*stage_);
        } catch (const std::exception& e) {
            error = std::string("the toy did not start: ") + e.what();
            return false;
        }
        up("toy");
        return true;
    }

    // Draws the stage and puts it on screen, as the app's render does.
    void present() {
        stage_->setNow(clock());
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        stage_->render(*batched_);
        SDL_RenderPresent(renderer_);
    }

    // Sound ends reported by the mixer, handed to the toy as the app's loop does.
    void pumpEvents() {
        stage_->setNow(clock());
        SDL_Event e;
        while (SDL_PollEvent(&e)) audio_->onEvent(e);
        while (auto id = audio_->popEnded(clock())) stage_->sounds().completed(*id);
    }

    toy::Stage& stage() { return *stage_; }
    toy::Root& root() { return toy::Root::of(stage_->root()); }
    RecordingAudio& audio() { return *audio_; }
    const CountingTrace& trace() const { return trace_; }
    const toy::Letterbox& letterbox() const { return box_; }
    const std::string& rendererName() const { return rendererName_; }
    std::int64_t clock() const { return static_cast<std::int64_t>(SDL_GetTicks64() - startTicks_); }

private:
    static bool fail(std::string& error, const char* what) {
        error = std::string(what) + ": " + SDL_GetError();
        return false;
    }
    bool sdl_ = false;
    std::uint64_t startTicks_ = 0;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<toy::SdlCanvas> canvas_;
    std::unique_ptr<toy::Canvas> batched_;  // into canvas_, as the app draws
    toy::Letterbox box_;
    std::string rendererName_;
    std::unique_ptr<RecordingAudio> audio_;
    toy::NoNetwork http_;
    toy::NoBanner banner_;
    CountingTrace trace_;
    std::unique_ptr<toy::Stage> stage_;  // last: goes first
};

}  // namespace soak
