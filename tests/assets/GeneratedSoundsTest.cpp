// Decodes every generated sound and judges it the way a player would notice:
// missing, silent, clipped, too long, or clicking where a loop wraps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <set>

#include "SoundCatalog.h"
#include "WavFile.h"

namespace {

// The magnitude of the lowest 16-bit sample, so scaled samples lie between -1 and 1.
constexpr double kFullScale = 32768.0;

std::vector<std::string> soundNames() { return readLines(TOYBELT_SOUND_NAMES); }

// Goes by the catalogue's flag and not by the name, so loops without "Loop" in their name are
// tested too.
std::vector<std::string> loopNames() {
    std::vector<std::string> out;
    for (const auto& s : toy::soundCatalog())
        if (s.loop) out.emplace_back(s.name);
    return out;
}

std::string assetPath(const std::string& name) { return std::string(TOYBELT_ASSET_DIR) + "/" + name + "Class.wav"; }

double peak(const std::vector<int16_t>& s) {
    int p = 0;
    // Worked out in int because -32768 becomes 32768, which int16_t cannot hold.
    for (int16_t v : s) p = std::max(p, std::abs(static_cast<int>(v)));
    return p / kFullScale;
}

double rms(const std::vector<int16_t>& s) {
    double acc = 0;
    // Summed in double: the square of -32768 is 2^30, and two of those already overflow a 32-bit
    // int.
    for (int16_t v : s) acc += static_cast<double>(v) * v;
    return s.empty() ? 0 : std::sqrt(acc / s.size()) / kFullScale;
}

// Mean sample-to-sample step over [from, to): how fast the signal moves there.
double meanStep(const std::vector<int16_t>& s, size_t from, size_t to) {
    double acc = 0;
    // Each step looks back one sample, so 32 samples give 31 steps, the same count the mean
    // divides by. A range of fewer than two samples gives 0.
    for (size_t i = from + 1; i < to; ++i) acc += std::abs(s[i] - s[i - 1]) / kFullScale;
    return to > from + 1 ? acc / static_cast<double>(to - from - 1) : 0;
}

class GeneratedSound : public ::testing::TestWithParam<std::string> {};

TEST_P(GeneratedSound, IsAudibleUnclippedAndFitsItsKind) {
    const std::string name = GetParam();
    std::string error;
    auto wav = readWav(assetPath(name), &error);
    ASSERT_TRUE(wav) << assetPath(name) << ": " << error;
    // Format code 1 in a WAV header means uncompressed PCM.
    EXPECT_EQ(wav->format, 1);
    EXPECT_EQ(wav->channels, 1);
    EXPECT_EQ(wav->rate, 22050);
    EXPECT_EQ(wav->bits, 16);
    ASSERT_GT(wav->seconds(), 0.05) << "practically empty";

    EXPECT_GT(peak(wav->samples), 0.1) << "too quiet to hear";
    // A single click in silence could pass the peak check alone, so the average level needs its
    // own floor.
    EXPECT_GT(rms(wav->samples), 0.005) << "almost silent";
    // Strictly below the highest positive sample: a peak of 32766 passes, 32767 does not.
    EXPECT_LT(peak(wav->samples), 32767 / kFullScale) << "reaches full scale (clipped)";

    const toy::SoundInfo* info = toy::findSoundInfo(name);
    ASSERT_NE(info, nullptr);
    if (info->spoken) {
        EXPECT_LT(wav->seconds(), 3.0) << "spoken lines must stay under 3 s";
    }
    if (info->loop) {
        EXPECT_LT(wav->seconds(), 2.0) << "loops repeat 9999 times and must stay under 2 s";
    }
    // Applies to each kind; spoken lines and loops have the tighter limits above.
    EXPECT_LT(wav->seconds(), 4.0) << "one-shots this long hold up the toy";
}

class GeneratedLoop : public ::testing::TestWithParam<std::string> {};

TEST_P(GeneratedLoop, JoinsItselfWithoutAClick) {
    const std::string name = GetParam();
    auto wav = readWav(assetPath(name));
    ASSERT_TRUE(wav);
    const auto& s = wav->samples;
    // Keeps the two 32-sample windows used below well apart.
    ASSERT_GT(s.size(), 256u);
    // The wrap from the last sample to the first must look like any other step
    // the signal takes around the seam, not like a jump that only happens there.
    const size_t window = 32;
    const double local = (meanStep(s, s.size() - window, s.size()) + meanStep(s, 0, window)) / 2;
    const double jump = std::abs(s.front() - s.back()) / kFullScale;
    // The allowance scales with the local movement: steps averaging 0.02 permit a jump of 0.07.
    // The fixed 0.01 keeps tiny jumps in near silence from failing.
    EXPECT_LE(jump, 3 * local + 0.01) << "seam jumps " << jump << " of full scale; steps around it average " << local;
}

// The sound name becomes part of the test name, so it must be unique and use only letters, digits
// and underscores, as gtest demands.
std::string paramName(const ::testing::TestParamInfo<std::string>& p) { return p.param; }
INSTANTIATE_TEST_SUITE_P(AllSounds, GeneratedSound, ::testing::ValuesIn(soundNames()), paramName);
INSTANTIATE_TEST_SUITE_P(AllLoops, GeneratedLoop, ::testing::ValuesIn(loopNames()), paramName);

TEST(GeneratedSounds, OneFilePerNameAndNoStrays) {
    auto names = soundNames();
    ASSERT_EQ(names.size(), 346u);
    // Comparing two sets in both directions lets the test name each missing and each stray file,
    // where a count would only show that something is off.
    std::set<std::string> expected;
    for (const auto& n : names) expected.insert(n + "Class.wav");
    std::set<std::string> found;
    // Does not descend into subfolders, and files with other extensions are passed over.
    for (const auto& e : std::filesystem::directory_iterator(TOYBELT_ASSET_DIR))
        if (e.path().extension() == ".wav") found.insert(e.path().filename().string());
    for (const auto& f : expected) EXPECT_TRUE(found.count(f)) << "missing: " << f;
    for (const auto& f : found) EXPECT_TRUE(expected.count(f)) << "not in the names list: " << f;
}

}  // namespace
