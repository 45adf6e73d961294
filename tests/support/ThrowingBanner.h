#pragma once
// Banner services that misbehave or take notes, for start-up tests.
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Services.h"

namespace toy::testing {

// Throws from the calls it is told to; `plain` throws something that is not a
// std::exception, as a foreign service might.
class ThrowingBanner : public BannerService {
public:
    bool onInitialise = false;
    bool onShow = false;
    bool plain = false;

    void initialise() override {
        if (onInitialise) fail("initialise");
    }
    void show(const std::string&, int, int, Corner) override {
        if (onShow) fail("show");
    }

private:
    void fail(const char* call) {
        if (plain) throw 42;
        throw std::runtime_error(std::string("banner service refused ") + call);
    }
};

class RecordingBanner : public BannerService {
public:
    struct Shown {
        std::string unitId;
        int width, height;
        Corner corner;
    };
    int initialised = 0;
    std::vector<Shown> shown;

    void initialise() override { ++initialised; }
    void show(const std::string& unitId, int width, int height, Corner corner) override {
        shown.push_back({unitId, width, height, corner});
    }
};

}  // namespace toy::testing
