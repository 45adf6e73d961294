/*
 * Decodes WAV bytes held in memory to mono float samples and writes mono samples out as a 16-bit
 * WAV file, both through libsndfile. For reading, the mem callbacks share one Memory cursor over
 * the caller's bytes, which are neither copied nor owned. Both entry points report failure by
 * returning false with error set.
 */
#include "Wav.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>

namespace assetgen {

namespace {

// libsndfile reads the bytes in memory through its virtual I/O.
struct Memory {
    const std::vector<unsigned char>* bytes;
    sf_count_t pos = 0;
};

sf_count_t memLength(void* user) { return static_cast<sf_count_t>(static_cast<Memory*>(user)->bytes->size()); }
sf_count_t memSeek(sf_count_t offset, int whence, void* user) {
    auto* m = static_cast<Memory*>(user);
    const sf_count_t size = memLength(user);
    sf_count_t to = whence == SEEK_SET ? offset : whence == SEEK_CUR ? m->pos + offset : size + offset;
    // Keeps pos within 0..size, which memRead relies on: in a 100-byte buffer, seeking 20 past the
    // end lands on 100.
    m->pos = std::clamp<sf_count_t>(to, 0, size);
    return m->pos;
}
sf_count_t memRead(void* dst, sf_count_t count, void* user) {
    auto* m = static_cast<Memory*>(user);
    // A short count signals the end of input: at pos 90 of 100, a request for 16 yields 10, and
    // the next one 0.
    const sf_count_t n = std::clamp<sf_count_t>(memLength(user) - m->pos, 0, count);
    if (n > 0) std::memcpy(dst, m->bytes->data() + m->pos, static_cast<size_t>(n));
    m->pos += n;
    return n;
}
sf_count_t memWrite(const void*, sf_count_t, void*) { return 0; }
sf_count_t memTell(void* user) { return static_cast<Memory*>(user)->pos; }

using SndFile = std::unique_ptr<SNDFILE, int (*)(SNDFILE*)>;

}  // namespace

bool decodeWav(const std::vector<unsigned char>& bytes, Audio& out, std::string& error) {
    // Declared before f so that it outlives the handle, whose callbacks use it until sf_close.
    Memory mem{&bytes};
    SF_VIRTUAL_IO io{memLength, memSeek, memRead, memWrite, memTell};
    SF_INFO info{};
    SndFile f(sf_open_virtual(&io, SFM_READ, &info, &mem), sf_close);
    if (!f) {
        error = std::string("not a readable WAV stream: ") + sf_strerror(nullptr);
        return false;
    }
    const int sub = info.format & SF_FORMAT_SUBMASK;
    if ((info.format & SF_FORMAT_TYPEMASK) != SF_FORMAT_WAV || (sub != SF_FORMAT_PCM_16 && sub != SF_FORMAT_PCM_U8) ||
        info.channels < 1) {
        error = "unsupported WAV format (want PCM 8/16-bit)";
        return false;
    }
    const auto channels = static_cast<size_t>(info.channels);
    std::vector<float> interleaved(static_cast<size_t>(std::max<sf_count_t>(info.frames, 0)) * channels);
    const sf_count_t got = sf_readf_float(f.get(), interleaved.data(), info.frames);
    out.rate = info.samplerate;
    // Sized by the frames actually read, not those the header declares, so a short stream gets no
    // silent tail.
    out.samples.assign(static_cast<size_t>(std::max<sf_count_t>(got, 0)), 0.0f);
    for (size_t i = 0; i < out.samples.size(); ++i) {
        double acc = 0;
        for (size_t c = 0; c < channels; ++c) acc += interleaved[i * channels + c];
        // Averaging keeps the mix within full scale: channels at 0.5 and 0.1 give 0.3.
        out.samples[i] = static_cast<float>(acc / static_cast<double>(channels));
    }
    return true;
}

bool writeWav(const std::string& path, const Audio& audio, std::string& error) {
    // Rounded here rather than by libsndfile, so a recipe keeps its exact bytes.
    std::vector<short> pcm(audio.samples.size());
    for (size_t i = 0; i < pcm.size(); ++i)
        pcm[i] = static_cast<short>(std::lround(std::clamp(static_cast<double>(audio.samples[i]), -1.0, 1.0) * 32767.0));
    const std::string tmp = path + ".tmp";
    SF_INFO info{};
    info.samplerate = audio.rate;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    bool ok = false;
    {
        SndFile f(sf_open(tmp.c_str(), SFM_WRITE, &info), sf_close);
        if (f) {
            ok = sf_write_short(f.get(), pcm.data(), static_cast<sf_count_t>(pcm.size())) ==
                 static_cast<sf_count_t>(pcm.size());
            // Closed by hand because the deleter would discard sf_close's result; release()
            // prevents a second close. The handle must be closed before the rename below.
            ok = sf_close(f.release()) == 0 && ok;
        }
    }
    // After a failed write the rename is skipped, so an existing file at path stays as it was.
    if (!ok || std::rename(tmp.c_str(), path.c_str()) != 0) {
        std::remove(tmp.c_str());
        error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace assetgen
