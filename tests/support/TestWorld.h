#pragma once
// A headless stage with a recording trace and a few plain clip classes, for
// tests of the runtime itself.
#include <memory>
#include <string>
#include <vector>

#include "platform/Stage.h"
#include "platform/headless/HeadlessWorld.h"

namespace toy::testing {

class RecordingTrace : public TraceSink {
public:
    void event(std::int64_t t, const std::string& line) override {
        lines.push_back(std::to_string(t) + " " + line);
    }
    std::vector<std::string> lines;
};

// A rectangle clip that records what happens to it.
class Box : public Clip {
public:
    explicit Box(Rect r = {0, 0, 100, 100}) : rect(r) {}
    Rect rect;
    std::vector<std::string>* log = nullptr;

protected:
    void build() override { setHitRect(rect); }
};

struct TestWorld {
    TestWorld() {
        HeadlessWorld::Options o;
        o.sink = &trace;
        world = std::make_unique<HeadlessWorld>(o);
        stage().registerClass("box", [] { return std::make_shared<Box>(); });
        stage().registerClass("root", [] { return std::make_shared<Box>(Rect{}); });
        stage().startRoot("root");
    }
    Stage& stage() { return world->stage(); }
    Clip& root() { return stage().root(); }
    std::shared_ptr<Box> box(const std::string& name, Rect r, Clip* parent = nullptr) {
        auto b = stage().make<Box>(r);
        b->setName(name);
        (parent ? *parent : root()).addChild(b);
        return b;
    }
    RecordingTrace trace;
    std::unique_ptr<HeadlessWorld> world;
};

}  // namespace toy::testing
