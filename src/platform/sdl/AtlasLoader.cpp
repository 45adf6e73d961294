// Reading the emblem atlas off the event thread. Depends on SDL2 and zlib.
#include "platform/sdl/AtlasLoader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace toy {

namespace {

constexpr int kBytesPerPixel = 4;  // 8-bit RGBA

// Relaxed is enough: the flag carries no data, only the wish to stop. A null pointer means the
// work cannot be cancelled.
bool cancelled(const std::atomic<bool>* cancel) { return cancel && cancel->load(std::memory_order_relaxed); }

// PNG stores its numbers most significant byte first. Each byte is widened before its shift, so a
// high bit never lands in the sign of an int.
std::uint32_t be32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
           static_cast<std::uint32_t>(p[2]) << 8 | p[3];
}

// The whole file, if it is a regular file of at most `cap` bytes. Opened
// without blocking, so a FIFO or a device is refused instead of waited on.
bool readRegularFile(const std::string& path, std::size_t cap, std::vector<std::uint8_t>& bytes, std::string& problem,
                     const std::atomic<bool>* cancel) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        problem = std::strerror(errno);
        return false;
    }
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    // Asks the open descriptor rather than the path, so the file judged is the one read even if
    // the path is replaced meanwhile.
    if (::fstat(fd, &st) != 0) {
        problem = std::strerror(errno);
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        problem = S_ISDIR(st.st_mode) ? "a directory, not a picture file" : "not a regular file";
        return false;
    }
    // Checked before the resize below, so an oversized file costs no memory.
    if (static_cast<std::uintmax_t>(st.st_size) > cap) {
        problem = std::to_string(st.st_size) + " bytes, more than a picture of the expected size takes";
        return false;
    }
    bytes.resize(static_cast<std::size_t>(st.st_size));
    std::size_t got = 0;
    while (got < bytes.size()) {
        if (cancelled(cancel)) {
            problem = "cancelled";
            return false;
        }
        // At most 1 MiB a turn, so a cancel is noticed between reads of a large file.
        const ssize_t n = ::read(fd, bytes.data() + got, std::min<std::size_t>(bytes.size() - got, 1 << 20));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            problem = std::strerror(errno);
            return false;
        }
        if (n == 0) break;  // shrank while read: what is there is judged
        got += static_cast<std::size_t>(n);
    }
    bytes.resize(got);
    return true;
}

// PNG's Paeth predictor: of left (a), up (b) and up-left (c), the one nearest to a + b - c. With
// a=10, b=20, c=12 the estimate is 18, the distances are 8, 2 and 6, and b is returned. Ties go to
// a, then b; the order must stay, since the encoder subtracted the same choice.
std::uint8_t paeth(int a, int b, int c) {
    const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return static_cast<std::uint8_t>(a);
    return static_cast<std::uint8_t>(pb <= pc ? b : c);
}

// Undoes each row's filter (its first byte) into packed rows.
bool unfilter(const std::vector<std::uint8_t>& raw, int width, int height, std::vector<std::uint8_t>& out,
              std::string& problem) {
    const std::size_t row = static_cast<std::size_t>(width) * kBytesPerPixel;
    out.assign(row * static_cast<std::size_t>(height), 0);
    for (int y = 0; y < height; ++y) {
        // Each row in `raw` is one filter byte and then `row` bytes of pixels, hence the stride of
        // row + 1. `raw` must hold `height` such rows, as decodeAtlas sizes it.
        const std::uint8_t* in = raw.data() + static_cast<std::size_t>(y) * (row + 1);
        const std::uint8_t filter = *in++;
        std::uint8_t* cur = out.data() + static_cast<std::size_t>(y) * row;
        const std::uint8_t* up = y > 0 ? cur - row : nullptr;
        for (std::size_t i = 0; i < row; ++i) {
            // Neighbours are read from the output, already unfiltered: the same channel one pixel
            // to the left, above, and above left. Outside the picture they count as 0, so the
            // first row and first pixel need no case of their own.
            const int a = i >= kBytesPerPixel ? cur[i - kBytesPerPixel] : 0;
            const int b = up ? up[i] : 0;
            const int c = up && i >= kBytesPerPixel ? up[i - kBytesPerPixel] : 0;
            int v = in[i];
            switch (filter) {
            case 0: break;
            case 1: v += a; break;
            case 2: v += b; break;
            // Summed as int: the average must not lose the carry, so 200 and 100 give 150.
            case 3: v += (a + b) / 2; break;
            case 4: v += paeth(a, b, c); break;
            default:
                problem = "row " + std::to_string(y) + " has an unknown filter";
                return false;
            }
            // The filters work modulo 256, and the cast does the wrapping: 200 + 100 = 300 is
            // stored as 44.
            cur[i] = static_cast<std::uint8_t>(v);
        }
    }
    return true;
}

// Walks the chunks after the header, inflating the picture data into `raw`
// (already its exact size) and never past it.
bool inflateChunks(const std::vector<std::uint8_t>& png, std::size_t at, std::vector<std::uint8_t>& raw,
                   std::string& problem, const std::atomic<bool>* cancel) {
    z_stream z{};
    if (inflateInit(&z) != Z_OK) {
        problem = "cannot start inflating";
        return false;
    }
    struct Ender {
        z_stream* z;
        ~Ender() { inflateEnd(z); }
    } ender{&z};
    z.next_out = raw.data();
    // The output limit for the whole stream. decodeAtlas allows sides up to 16384, so the largest
    // size is 16384 * 65537 bytes, which still fits zlib's 32-bit count.
    z.avail_out = static_cast<uInt>(raw.size());
    bool ended = false, sawData = false;
    while (true) {
        if (cancelled(cancel)) {
            problem = "cancelled";
            return false;
        }
        // The least a chunk takes: 4 bytes each of length, type and checksum. `at` never passes
        // the end, so the subtraction cannot wrap.
        if (png.size() - at < 12) {
            problem = "cut short";
            return false;
        }
        const std::uint32_t length = be32(&png[at]);
        // The 12 is taken from what is left, not added to `length`, which comes from the file and
        // could overflow the sum.
        if (length > png.size() - at - 12) {
            problem = "cut short";
            return false;
        }
        const std::uint8_t* type = &png[at + 4];
        const std::uint8_t* data = type + 4;
        // The checksum covers the type and the data, but not the length.
        const uLong crc = crc32(0, type, 4 + length);
        if (crc != be32(data + length)) {
            problem = "damaged (a chunk's checksum is wrong)";
            return false;
        }
        // Moved on before the type is looked at, so the `continue` below already stands at the
        // next chunk.
        at += 12 + length;
        if (std::memcmp(type, "IEND", 4) == 0) break;
        if (std::memcmp(type, "IDAT", 4) == 0) {
            sawData = true;
            if (ended) continue;  // trailing bytes after the stream: nothing more is inflated
            // One compressed stream may be split over several IDAT chunks at any byte; `z` keeps
            // its state between them and only gets new input here.
            z.next_in = const_cast<Bytef*>(data);
            z.avail_in = length;
            while (z.avail_in > 0) {
                const int r = inflate(&z, Z_NO_FLUSH);
                if (r == Z_STREAM_END) {
                    ended = true;
                    break;
                }
                // No progress with input left and the output full: the stream wants to write more.
                // A full output alone is no error, as the stream's closing checksum may still be
                // unread.
                if (r == Z_BUF_ERROR && z.avail_out == 0) {
                    problem = "holds more picture data than its size";
                    return false;
                }
                if (r != Z_OK) {
                    problem = std::string("damaged picture data (") + (z.msg ? z.msg : "inflate failed") + ")";
                    return false;
                }
            }
        } else if ((type[0] & 0x20) == 0 && std::memcmp(type, "PLTE", 4) != 0) {
            // Bit 0x20 of the type's first letter is its case: lower case (tEXt) marks a chunk
            // that may be skipped, upper case one that is needed to read the picture. PLTE is let
            // through because it is only a suggestion for RGBA pixels.
            problem = "has a chunk this reader does not know and may not skip";
            return false;
        }
    }
    if (!sawData) {
        problem = "has no picture data";
        return false;
    }
    // Both are needed: a stream may end properly yet fill too few rows, or fill them all and lack
    // its end.
    if (!ended || z.avail_out != 0) {
        problem = "picture data cut short";
        return false;
    }
    return true;
}

}  // namespace

AtlasPixels decodeAtlas(const std::string& path, const AtlasGrid& grid, std::string& problem,
                        const std::atomic<bool>* cancel) {
    problem.clear();
    const int w = grid.width(), h = grid.height();
    if (w <= 0 || h <= 0 || w > 16384 || h > 16384) {
        problem = "no atlas of that grid";
        return {};
    }
    const std::size_t rawSize = static_cast<std::size_t>(h) * (1 + static_cast<std::size_t>(w) * kBytesPerPixel);
    // Room for the picture stored uncompressed, with its chunks and some notes beside it.
    const std::size_t cap = rawSize + rawSize / 4 + (1 << 20);
    std::vector<std::uint8_t> png;
    if (!readRegularFile(path, cap, png, problem, cancel)) return {};
    static const std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // 8 bytes of signature and the 25 of the header chunk: length 4, type 4, fields 13, checksum
    // 4. The fixed offsets below rely on this check.
    if (png.size() < 8 + 25 || std::memcmp(png.data(), kSignature, 8) != 0) {
        problem = png.empty() ? "an empty file" : "not a PNG picture";
        return {};
    }
    const std::uint8_t* ihdr = &png[8];
    // The checksum runs over 17 bytes, the type and the 13 fields, and is stored right after them
    // at offset 21.
    if (be32(ihdr) != 13 || std::memcmp(ihdr + 4, "IHDR", 4) != 0 || crc32(0, ihdr + 4, 17) != be32(ihdr + 21)) {
        problem = "a PNG picture with a damaged header";
        return {};
    }
    const std::uint8_t* f = ihdr + 8;
    const std::uint32_t dw = be32(f), dh = be32(f + 4);
    if (dw != static_cast<std::uint32_t>(w) || dh != static_cast<std::uint32_t>(h)) {
        problem = "declares " + std::to_string(dw) + "x" + std::to_string(dh) + ", expected " + std::to_string(w) + "x" +
                  std::to_string(h);
        return {};
    }
    if (f[8] != 8 || f[9] != 6) {
        problem = "declares " + std::to_string(f[8]) + "-bit pixels of colour type " + std::to_string(f[9]) +
                  ", expected 8-bit RGBA (type 6)";
        return {};
    }
    if (f[10] != 0 || f[11] != 0) {
        problem = "declares an unknown compression or filter method";
        return {};
    }
    if (f[12] != 0) {
        problem = "is interlaced, expected rows in order";
        return {};
    }
    std::vector<std::uint8_t> raw(rawSize);
    if (!inflateChunks(png, 8 + 25, raw, problem, cancel)) return {};
    png = {};
    AtlasPixels pixels{w, h, {}};
    if (!unfilter(raw, w, h, pixels.rgba, problem)) return {};
    // An empty answer means the pixels pass as this grid's atlas; otherwise the text becomes the
    // caller's problem.
    problem = atlasProblem(pixels.rgba.data(), w, h, w * kBytesPerPixel, grid);
    if (!problem.empty()) return {};
    return pixels;
}

namespace {
SDL_Surface* toSurface(const AtlasPixels& p, std::string& problem) {
    // RGBA32 names the byte order R, G, B, A on any processor, which is how the decoded rows lie.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, p.width, p.height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        problem = SDL_GetError();
        return nullptr;
    }
    const std::size_t row = static_cast<std::size_t>(p.width) * kBytesPerPixel;
    // Row by row, because a surface's pitch may be wider than its pixels.
    for (int y = 0; y < p.height; ++y)
        std::memcpy(static_cast<std::uint8_t*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch,
                    p.rgba.data() + static_cast<std::size_t>(y) * row, row);
    return s;
}
}  // namespace

SDL_Surface* loadAtlas(const std::string& path, const AtlasGrid& grid, std::string& problem) {
    const AtlasPixels p = decodeAtlas(path, grid, problem);
    if (!problem.empty()) return nullptr;
    return toSurface(p, problem);
}

// What the loader and its thread share. `path` and `grid` are set before the thread starts;
// `pixels` and `problem` are the thread's until `done` is set and take()'s afterwards. `taken` is
// a plain bool that only take() uses, so calls to take() must not overlap.
struct AtlasLoader::Job {
    std::string path;
    AtlasGrid grid;
    std::atomic<bool> cancel{false};
    std::atomic<bool> done{false};
    AtlasPixels pixels;
    std::string problem;
    bool taken = false;

    void run() {
        pixels = decodeAtlas(path, grid, problem, &cancel);
        // Must come last: the release pairs with the acquire in AtlasLoader::done(), so whoever
        // sees true also sees the finished pixels and problem.
        done.store(true, std::memory_order_release);
    }
};

AtlasLoader::AtlasLoader(std::string path, AtlasGrid grid) : path_(std::move(path)), job_(std::make_shared<Job>()) {
    job_->path = path_;
    job_->grid = grid;
    try {
        // The thread holds the job too: whichever ends last frees it.
        std::thread([job = job_] { job->run(); }).detach();
    } catch (const std::system_error&) {
        // The constructor then returns only after decoding, with done() already true, so callers
        // need no special case.
        job_->run();  // no thread to be had: decoded here, late rather than never
    }
}

// Does not join. The thread's own share of the job keeps it alive until run() returns.
AtlasLoader::~AtlasLoader() { job_->cancel.store(true, std::memory_order_relaxed); }

bool AtlasLoader::done() const { return job_->done.load(std::memory_order_acquire); }

SDL_Surface* AtlasLoader::take(std::string& problem) {
    if (!done()) {
        problem = "still decoding";
        return nullptr;
    }
    if (job_->taken) {
        problem.clear();
        return nullptr;
    }
    // Set for a failure too, so a problem is told once and later calls return null with an empty
    // problem.
    job_->taken = true;
    problem = job_->problem;
    // The surface is made here, on the caller's thread; the decoding thread never touches SDL.
    SDL_Surface* s = problem.empty() ? toSurface(job_->pixels, problem) : nullptr;
    // The surface has its own copy, so the decoded pixels are released now rather than with the
    // loader.
    job_->pixels = {};
    return s;
}

}  // namespace toy
