// libFuzzer target: any bytes as the start of a sound file. The check must
// never read past them, and what it passes must keep its promises.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/WavFile.h"

namespace {
void require(bool ok) {
    if (!ok) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const toy::WavLimits limits;
    // As a whole file, and as the start of a much longer one.
    for (std::uint64_t fileSize : {static_cast<std::uint64_t>(size), static_cast<std::uint64_t>(size) + (1u << 30)}) {
        const toy::WavCheck c = toy::checkWavHeader(data, size, fileSize, limits, "fuzz.wav");
        require(c.silentMs >= 0 && c.silentMs <= toy::kMaxSilentMs);
        if (!c.usable()) {
            require(!c.error.empty());
            continue;
        }
        const toy::WavInfo& i = c.info;
        require(i.format == toy::WavInfo::kPcm || i.format == toy::WavInfo::kFloat);
        require(i.channels >= 1 && i.channels <= 2);
        require(i.rate >= toy::WavLimits::kMinRate && i.rate <= toy::WavLimits::kMaxRate);
        require(i.frames() > 0 && i.dataBytes % i.blockAlign == 0);
        require(i.dataOffset + i.dataBytes <= fileSize);
        require(toy::decodedBytes(i, limits) <= limits.maxDecodedBytes);
        require(i.durationMs() >= 0);
    }
    return 0;
}
