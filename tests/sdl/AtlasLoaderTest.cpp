/*
 * Builds PNG files byte by byte, sound and damaged, and checks what the atlas reader makes of
 * them. The helpers stack up: pixels become filtered rows, rows become a zlib stream, and the
 * stream is wrapped in PNG chunks that a fixture writes to a temporary folder. The tests then go
 * through three entry points: decodeAtlas for raw pixels, loadAtlas for an SDL surface, and
 * AtlasLoader for a worker thread polled with done() before take(). A refusal is judged by its
 * message as well as by the null result, so a file turned away for the wrong reason fails too.
 */
#include "platform/sdl/AtlasLoader.h"

#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "bottles/BottleEmblems.h"

namespace toy {
namespace {

namespace fs = std::filesystem;

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// PNG integers are big-endian, so the top byte goes first: 16 is appended as 00 00 00 10.
void put32(std::string& s, std::uint32_t v) {
    for (int i = 3; i >= 0; --i) s += static_cast<char>((v >> (i * 8)) & 0xff);
}

// The length field counts the data alone, while the CRC covers the four type letters and the data.
// With `goodCrc` false the lowest CRC bit is flipped, which leaves everything but the checksum
// valid.
void chunk(std::string& png, const char* type, const std::string& data, bool goodCrc = true) {
    put32(png, static_cast<std::uint32_t>(data.size()));
    const std::string body = std::string(type, 4) + data;
    png += body;
    const auto crc = crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()));
    put32(png, static_cast<std::uint32_t>(crc) ^ (goodCrc ? 0u : 1u));
}

std::string deflated(const std::string& raw) {
    // `len` goes in as the buffer's capacity and comes back as the bytes really written, so the
    // resize below cuts off the unused tail.
    uLongf len = compressBound(static_cast<uLong>(raw.size()));
    std::string z(len, '\0');
    compress2(reinterpret_cast<Bytef*>(z.data()), &len, reinterpret_cast<const Bytef*>(raw.data()),
              static_cast<uLong>(raw.size()), 9);
    z.resize(len);
    return z;
}

// `mb` megabytes of zeros, deflated a megabyte at a time: about a thousandth of that on disk.
std::string deflatedZeros(int mb) {
    z_stream z{};
    deflateInit(&z, 9);
    const std::string zeros(1 << 20, '\0');
    std::string out, buf(1 << 16, '\0');
    for (int i = 0; i < mb; ++i) {
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zeros.data()));
        z.avail_in = static_cast<uInt>(zeros.size());
        // Only the last megabyte finishes the stream; finishing earlier would end it before all
        // the zeros were in.
        const int flush = i + 1 == mb ? Z_FINISH : Z_NO_FLUSH;
        // A full output buffer may mean that more is waiting inside zlib, so the loop goes on
        // until deflate leaves room in the buffer and has consumed the whole input.
        do {
            z.next_out = reinterpret_cast<Bytef*>(buf.data());
            z.avail_out = static_cast<uInt>(buf.size());
            deflate(&z, flush);
            out.append(buf.data(), buf.size() - z.avail_out);
        } while (z.avail_out == 0 || z.avail_in > 0);
    }
    deflateEnd(&z);
    return out;
}

// The defaults describe 8-bit RGBA (colour type 6) without interlacing, so a test names only the
// fields it wants to differ.
struct Header {
    std::uint32_t width, height;
    int depth = 8, colour = 6, interlace = 0;
};

// Nothing here checks that `idat` fits the header, which lets a test declare one size and supply
// data for another. `goodCrc` reaches the IDAT chunk alone; the header's checksum is always right.
std::string png(const Header& h, const std::string& idat, bool goodCrc = true) {
    std::string out = "\x89PNG\r\n\x1a\n";
    std::string ihdr;
    put32(ihdr, h.width);
    put32(ihdr, h.height);
    ihdr += static_cast<char>(h.depth);
    ihdr += static_cast<char>(h.colour);
    // Compression and filter method, for both of which PNG defines only 0.
    ihdr += std::string(2, '\0');
    ihdr += static_cast<char>(h.interlace);
    chunk(out, "IHDR", ihdr);
    chunk(out, "IDAT", idat, goodCrc);
    chunk(out, "IEND", "");
    return out;
}

// A small atlas: four 8-pixel cells with 2 clear pixels round each picture.
const AtlasGrid kSmall{8, 2, 2, 4};

// Its pixels: inside each cell's picture area, a pattern that differs from
// pixel to pixel and row to row, so every filter has work to do.
std::string smallPixels() {
    std::string px(static_cast<std::size_t>(kSmall.width() * kSmall.height() * 4), '\0');
    for (int y = 0; y < kSmall.height(); ++y)
        for (int x = 0; x < kSmall.width(); ++x) {
            const int cx = x % kSmall.cell, cy = y % kSmall.cell;
            if (cx < 2 || cx >= 6 || cy < 2 || cy >= 6) continue;
            char* p = &px[static_cast<std::size_t>((y * kSmall.width() + x) * 4)];
            // Values wrap to a byte, which is harmless as only variety matters. Alpha never
            // reaches 0 though: picture rows are 2 to 5 and 10 to 13, giving 146 to 245, so no
            // cell looks empty.
            p[0] = static_cast<char>(x * 37 + y * 11);
            p[1] = static_cast<char>(x * y * 7 + 200);
            p[2] = static_cast<char>(255 - x * 13);
            p[3] = static_cast<char>(128 + y * 9);
        }
    return px;
}

// Rows filtered in turn with each of the five filters, as an encoder may.
std::string filteredRows(const std::string& px, int width, int height) {
    const int row = width * 4;
    std::string raw;
    // Neighbours left of or above the picture count as 0, as PNG's filters define them.
    // Predictions come from the original pixels, which are what a decoder has already restored
    // when it reaches this byte.
    auto at = [&](int y, int i) -> int {
        return y >= 0 && i >= 0 ? static_cast<unsigned char>(px[static_cast<std::size_t>(y * row + i)]) : 0;
    };
    for (int y = 0; y < height; ++y) {
        // Over the small atlas's 16 rows each filter meets picture rows: row 10 gets filter 0, row
        // 11 filter 1, row 12 filter 2, row 13 filter 3 and row 4 filter 4.
        const int filter = y % 5;
        raw += static_cast<char>(filter);
        for (int i = 0; i < row; ++i) {
            // Four bytes back is the same channel of the pixel to the left.
            const int a = at(y, i - 4), b = at(y - 1, i), c = at(y - 1, i - 4);
            int pred = 0;
            if (filter == 1) pred = a;
            if (filter == 2) pred = b;
            if (filter == 3) pred = (a + b) / 2;
            if (filter == 4) {
                // The Paeth predictor: whichever neighbour is closest to a + b - c, with ties
                // going to a, then b. For a=10, b=20, c=15 the estimate is 15, the distances are
                // 5, 5 and 0, and c is chosen.
                const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
                pred = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
            }
            // The difference is kept modulo 256: a byte of 10 predicted as 250 is stored as 16,
            // and 250 + 16 wraps back to 10.
            raw += static_cast<char>(at(y, i) - pred);
        }
    }
    return raw;
}

class EmblemAtlasFile : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's folders.
        dir_ = fs::temp_directory_path() / ("toybelt-atlas-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string write(const std::string& name, const std::string& bytes) {
        const fs::path p = dir_ / name;
        // The temporary stream is closed at the end of this statement, so the bytes are on disk
        // before the path is handed to a reader.
        std::ofstream(p, std::ios::binary) << bytes;
        return p.string();
    }
    fs::path dir_;
};

TEST_F(EmblemAtlasFile, TheBuiltAtlasDecodesToTheSamePixelsAsAGeneralReader) {
    std::string problem;
    SDL_Surface* s = loadAtlas(TOYBELT_EMBLEM_ATLAS, emblemAtlasGrid(), problem);
    ASSERT_NE(s, nullptr) << problem;
    ASSERT_EQ(s->w, emblemAtlasGrid().width());
    ASSERT_EQ(s->h, emblemAtlasGrid().height());
    SDL_Surface* decoded = IMG_Load(TOYBELT_EMBLEM_ATLAS);
    ASSERT_NE(decoded, nullptr) << IMG_GetError();
    // Brings SDL_image's result to the same byte order, whatever format it chose for the file.
    SDL_Surface* other = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(decoded);
    ASSERT_NE(other, nullptr);
    long long differ = 0;
    // Goes row by row over w * 4 bytes, since the two surfaces may pad their rows differently.
    // Each differing row adds 1.
    for (int y = 0; y < s->h; ++y)
        differ += std::memcmp(static_cast<std::uint8_t*>(s->pixels) + y * s->pitch,
                              static_cast<std::uint8_t*>(other->pixels) + y * other->pitch, s->w * 4) != 0;
    EXPECT_EQ(differ, 0) << "rows that differ";
    SDL_FreeSurface(other);
    SDL_FreeSurface(s);
}

TEST_F(EmblemAtlasFile, EveryRowFilterIsUndone) {
    const std::string px = smallPixels();
    const std::string path =
        write("small.png", png({16, 16}, deflated(filteredRows(px, kSmall.width(), kSmall.height()))));
    std::string problem;
    const AtlasPixels got = decodeAtlas(path, kSmall, problem);
    ASSERT_EQ(problem, "");
    // Must hold before the comparison below, which walks as many bytes of the result as `px` has.
    ASSERT_EQ(got.rgba.size(), px.size());
    EXPECT_TRUE(std::equal(px.begin(), px.end(), got.rgba.begin(),
                           [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; }));
}

TEST_F(EmblemAtlasFile, HostileOrDamagedAtlasesAreRefusedWithTheirReason) {
    const std::string good = readAll(TOYBELT_EMBLEM_ATLAS);
    ASSERT_GT(good.size(), 1000u);
    const AtlasGrid grid = emblemAtlasGrid();
    const auto w = static_cast<std::uint32_t>(grid.width()), h = static_cast<std::uint32_t>(grid.height());
    // The same pictures one cell short: a grid of one more cell wants another row or finds an empty cell.
    AtlasGrid longer = grid;
    // Fills every row of the present grid and adds one cell, forcing another row. For a
    // 16-pixel-high grid of 8-pixel cells in 2 columns that is 16 / 8 * 2 + 1 = 5 cells.
    longer.cells = longer.height() / longer.cell * longer.columns + 1;
    // A valid stream that holds far too few bytes for any size declared below.
    const std::string tiny = deflated(std::string(64, '\0'));
    const std::string fifo = (dir_ / "fifo.png").string();
    // A plain blocking open of a FIFO for reading waits for a writer, and none ever comes here; a
    // reader that did so would hang the test.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    fs::create_directories(dir_ / "folder.png");
    struct Case {
        const char* what;
        std::string path;
        AtlasGrid grid;
        // Text that must occur somewhere in the reported problem.
        const char* says;
    } cases[] = {
        {"missing", (dir_ / "none.png").string(), grid, "No such file"},
        {"declared 20000 square", write("20k.png", png({20000, 20000}, tiny)), grid, "declares 20000x20000, expected"},
        {"declared 60000 square", write("60k.png", png({60000, 60000}, tiny)), grid, "declares 60000x60000"},
        {"1-bit, 60000 square", write("60k1.png", png({60000, 60000, 1, 0}, tiny)), grid, "declares 60000x60000"},
        {"1-bit grey at the right size", write("1bit.png", png({w, h, 1, 0}, tiny)), grid, "1-bit pixels of colour type 0"},
        {"RGB without alpha", write("rgb.png", png({w, h, 8, 2}, tiny)), grid, "expected 8-bit RGBA"},
        {"interlaced", write("adam.png", png({w, h, 8, 6, 1}, tiny)), grid, "interlaced"},
        {"compression bomb, declared large", write("bomb-big.png", png({20000, 20000}, deflatedZeros(64))), grid,
         "declares 20000x20000"},
        {"compression bomb at the right size", write("bomb.png", png({w, h}, deflatedZeros(64))), grid,
         "more picture data than its size"},
        {"too little picture data", write("little.png", png({w, h}, tiny)), grid, "picture data cut short"},
        {"a checksum wrong", write("crc.png", png({w, h}, tiny, false)), grid, "checksum"},
        {"a FIFO", fifo, grid, "not a regular file"},
        {"a directory", (dir_ / "folder.png").string(), grid, "directory"},
        {"a device", "/dev/zero", grid, "not a regular file"},
        {"cut short", write("short.png", good.substr(0, good.size() / 2)), grid, "cut short"},
        {"not an image", write("text.png", "these are not the pictures\n"), grid, "not a PNG"},
        {"empty file", write("empty.png", ""), grid, "empty"},
        {"fewer pictures than the table", TOYBELT_EMBLEM_ATLAS, longer, "declares 1024x1024"},
    };
    for (const auto& c : cases) {
        std::string problem;
        SDL_Surface* s = loadAtlas(c.path, c.grid, problem);
        EXPECT_EQ(s, nullptr) << c.what;
        EXPECT_NE(problem.find(c.says), std::string::npos) << c.what << ": " << problem;
        if (s) SDL_FreeSurface(s);
    }
    // A picture of the right size but blank: only the cells' check can tell.
    const std::string blank(static_cast<std::size_t>(h) * (1 + w * 4), '\0');
    std::string problem;
    EXPECT_EQ(loadAtlas(write("blank.png", png({w, h}, deflated(blank))), grid, problem), nullptr);
    EXPECT_EQ(problem, "cell 0 is empty");
}

// The largest files a reader must take, with none of them decoded: how far the process's peak rises.
TEST_F(EmblemAtlasFile, NoAtlasFileTakesMuchMemory) {
    const AtlasGrid grid = emblemAtlasGrid();
    const auto w = static_cast<std::uint32_t>(grid.width()), h = static_cast<std::uint32_t>(grid.height());
    // Written before the fork, so the cost of making them stays out of the child's figure. Taken
    // at its word, the 60000 square would need 14.4 GB of pixels, and either bomb inflates to 256
    // MB, well over the limit checked below.
    const std::string files[] = {
        write("bomb.png", png({w, h}, deflatedZeros(256))),
        write("bomb-big.png", png({60000, 60000}, deflatedZeros(256))),
        write("20k.png", png({20000, 20000}, deflated(std::string(1 << 20, '\0')))),
        TOYBELT_EMBLEM_ATLAS,
    };
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    // Peak resident memory never falls within a process, so a child measures the decoding apart
    // from whatever earlier tests used.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // What the child holds from its parent already (its peak starts there).
        long pages = 0, resident = 0;
        std::ifstream("/proc/self/statm") >> pages >> resident;
        // statm counts pages while ru_maxrss is in kilobytes on Linux, hence the conversion.
        const long startKb = resident * (sysconf(_SC_PAGESIZE) / 1024);
        for (const std::string& f : files) {
            std::string problem;
            decodeAtlas(f, grid, problem);
        }
        rusage use{};
        getrusage(RUSAGE_SELF, &use);
        const long kb = use.ru_maxrss - startKb;
        // _exit skips the exit handlers and buffered output copied from the parent, which would
        // otherwise run or appear twice.
        _exit(::write(fds[1], &kb, sizeof kb) == sizeof kb ? 0 : 1);
    }
    // With the parent's write end closed, a child that dies early gives end of file here instead
    // of a read that never returns.
    close(fds[1]);
    long peakKb = -1;
    ASSERT_EQ(::read(fds[0], &peakKb, sizeof peakKb), static_cast<ssize_t>(sizeof peakKb));
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    RecordProperty("peak_growth_kb", static_cast<int>(peakKb));
    EXPECT_LT(peakKb, 100 * 1024) << "kB the peak resident memory rose by";
}

TEST_F(EmblemAtlasFile, TheWorkerHandsOverThePixelsOnce) {
    AtlasLoader loader(TOYBELT_EMBLEM_ATLAS, emblemAtlasGrid());
    // Waits at most about five seconds, so a stuck worker fails the test rather than hanging it.
    for (int i = 0; i < 500 && !loader.done(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(loader.done());
    std::string problem;
    SDL_Surface* s = loader.take(problem);
    ASSERT_NE(s, nullptr) << problem;
    SDL_FreeSurface(s);
    // A second take gives null with no problem text, which tells "already handed over" from a
    // failed load.
    EXPECT_EQ(loader.take(problem), nullptr);
    EXPECT_EQ(problem, "");
}

TEST_F(EmblemAtlasFile, AWorkerOnAFifoEndsWithoutAWriter) {
    const std::string fifo = (dir_ / "fifo.png").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    AtlasLoader loader(fifo, emblemAtlasGrid());
    for (int i = 0; i < 500 && !loader.done(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(loader.done());
    std::string problem;
    EXPECT_EQ(loader.take(problem), nullptr);
    EXPECT_EQ(problem, "not a regular file");
}

TEST_F(EmblemAtlasFile, ALoaderDroppedMidDecodeLeavesItsWorkerSafe) {
    // The worker owns its job: it finishes or stops on its own, touching nothing freed (ASan).
    for (int i = 0; i < 4; ++i) AtlasLoader loader(TOYBELT_EMBLEM_ATLAS, emblemAtlasGrid());
}

}  // namespace
}  // namespace toy
