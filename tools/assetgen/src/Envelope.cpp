/*
 * Turns samples into one brightness byte per frame and keeps the bytes in a sidecar file.
 * refreshEnvelope ties it together: it reads and decodes the WAV, computes the envelope, compares
 * it with the stored one and writes only on a difference. Failures come back as false, with a
 * message from refreshEnvelope.
 */
#include "Envelope.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Wav.h"

namespace assetgen {

std::vector<std::uint8_t> loudnessEnvelope(const Buf& samples, int rate) {
    std::vector<std::uint8_t> out;
    if (rate <= 0 || samples.empty()) return out;
    // At 22050 Hz a frame is 735 samples. Rates below kEnvelopeHz would divide to 0 and stall the
    // loop, hence the minimum of 1.
    const std::size_t frame = std::max<std::size_t>(1, static_cast<std::size_t>(rate / kEnvelopeHz));
    out.reserve(samples.size() / frame + 1);
    double level = 0;
    for (std::size_t at = 0; at < samples.size(); at += frame) {
        const std::size_t end = std::min(samples.size(), at + frame);
        double sum = 0;
        for (std::size_t i = at; i < end; ++i) sum += static_cast<double>(samples[i]) * samples[i];
        const double rms = std::sqrt(sum / static_cast<double>(end - at));
        const double target = rms < kDarkRms ? 0.0 : std::pow(std::min(1.0, rms / kFullLightRms), kContrast);
        // An RMS of 0.0625 gives a target of 0.25^1.5 = 0.125; from dark, level rises to 0.075 and
        // is stored as 19. Target and level stay within 0 to 1, so the byte cannot overflow.
        level += (target > level ? kAttack : kRelease) * (target - level);
        out.push_back(static_cast<std::uint8_t>(std::lround(level * 255)));
    }
    return out;
}

bool writeEnvelope(const std::string& path, const std::vector<std::uint8_t>& env) {
    const std::string tmp = path + ".tmp";
    FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) return false;
    bool ok = env.empty() || std::fwrite(env.data(), 1, env.size(), f) == env.size();
    // Buffered bytes may only fail to reach the disk on closing, so fclose counts too, and it must
    // run even after a failed write. The rename comes last, so a partial file never takes the
    // final name.
    ok = std::fclose(f) == 0 && ok;
    if (!ok || std::rename(tmp.c_str(), path.c_str()) != 0) {
        std::remove(tmp.c_str());
        return false;
    }
    return true;
}

namespace {
bool readBytes(const std::string& path, std::vector<std::uint8_t>& out) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    out.clear();
    unsigned char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.insert(out.end(), buf, buf + n);
    bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}
}  // namespace

bool readEnvelope(const std::string& path, std::vector<std::uint8_t>& env) { return readBytes(path, env); }

bool refreshEnvelope(const std::string& wav, const std::string& env, bool& changed, std::string& error) {
    changed = false;
    std::vector<std::uint8_t> bytes;
    if (!readBytes(wav, bytes)) {
        error = "cannot read " + wav;
        return false;
    }
    Audio audio;
    if (!decodeWav(bytes, audio, error)) {
        error = wav + ": " + error;
        return false;
    }
    const std::vector<std::uint8_t> now = loudnessEnvelope(audio.samples, audio.rate);
    std::vector<std::uint8_t> before;
    // A missing or unreadable sidecar is treated as out of date, not as an error.
    if (readEnvelope(env, before) && before == now) return true;
    if (!writeEnvelope(env, now)) {
        error = "cannot write " + env;
        return false;
    }
    changed = true;
    return true;
}

}  // namespace assetgen
