// Draws the program's pictures and writes them into the resources folder:
// vorle.ico (32x32, 16 colours, with a mask, and the 16 and 48 pixel dice
// below for the desktop's title bars and switchers), vorle.png (the same die for the
// desktop), zuduvevo.bmp (150x148, 16 colours, the About box emblem), and
// the desktop's icon sizes in icons/: vorle-16.png drawn pixel by pixel for
// its size, vorle-48.png that one tripled, and vorle-64/128/256.png the
// 32-pixel die scaled by whole factors, so every size stays crisp.
//   g++ -std=c++17 -O2 tools/make_art/make_art.cpp -o /tmp/make_art -lpng && /tmp/make_art resources
#include <png.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

struct Rgb {
    uint8_t r, g, b;
};

// The standard 16-colour VGA palette in the Windows order.
const Rgb k_vga[16] = {
    {0, 0, 0},       {128, 0, 0},   {0, 128, 0},   {128, 128, 0}, {0, 0, 128},   {128, 0, 128},
    {0, 128, 128},   {192, 192, 192}, {128, 128, 128}, {255, 0, 0}, {0, 255, 0},  {255, 255, 0},
    {0, 0, 255},     {255, 0, 255}, {0, 255, 255}, {255, 255, 255},
};

// A picture is a function of a point: grey level 0..1 and coverage 0..1.
struct Sample {
    double grey;
    double alpha;
};
using Picture = std::function<Sample(double x, double y)>;

constexpr int k_supersampling = 5;

// The average over one pixel, colour weighted by coverage.
Sample average(const Picture& picture, int px, int py) {
    double grey = 0, alpha = 0;
    for (int j = 0; j < k_supersampling; ++j)
        for (int i = 0; i < k_supersampling; ++i) {
            Sample s = picture(px + (i + 0.5) / k_supersampling, py + (j + 0.5) / k_supersampling);
            grey += s.grey * s.alpha;
            alpha += s.alpha;
        }
    int n = k_supersampling * k_supersampling;
    return Sample{alpha > 0 ? grey / alpha : 0, alpha / n};
}

// Greys of the palette that soften the edges: black, dark grey, light grey, white.
uint8_t grey_index(double grey) {
    const struct { double level; uint8_t index; } greys[] = {{0, 0}, {128 / 255.0, 8}, {192 / 255.0, 7}, {1, 15}};
    uint8_t best = 0;
    double best_distance = 2;
    for (const auto& g : greys)
        if (std::fabs(g.level - grey) < best_distance) {
            best_distance = std::fabs(g.level - grey);
            best = g.index;
        }
    return best;
}

// Signed distance to a rounded square centred on (c, c) with half side h and corner radius r.
double rounded_square(double x, double y, double c, double h, double r) {
    double qx = std::fabs(x - c) - (h - r), qy = std::fabs(y - c) - (h - r);
    double outside = std::hypot(std::max(qx, 0.0), std::max(qy, 0.0));
    return outside + std::min(std::max(qx, qy), 0.0) - r;
}

// The die: a white rounded square with a black outline and a grey shade on
// its lower right inside, showing five black pips.
Sample die(double x, double y) {
    const double c = 16, half = 14, corner = 5, outline = 2.0;
    double d = rounded_square(x, y, c, half, corner);
    if (d > 0) return Sample{0, 0};
    if (d > -outline) return Sample{0, 1};
    const double pip = 2.7, offset = 6.8;
    const double pips[5][2] = {{c - offset, c - offset}, {c + offset, c - offset}, {c, c},
                               {c - offset, c + offset}, {c + offset, c + offset}};
    for (const auto& p : pips)
        if (std::hypot(x - p[0], y - p[1]) < pip) return Sample{0, 1};
    if (d > -outline - 1.5 && (x - c) + (y - c) > 4) return Sample{192 / 255.0, 1};
    return Sample{1, 1};
}

// The emblem: a black ring set with white beads, a thin black circle around
// a white disc, and inside it a bold bell of bars, the sums of two dice.
Sample emblem(double x, double y) {
    const double cx = 75, cy = 74;
    double r = std::hypot(x - cx, y - cy);
    if (r > 71) return Sample{1, 1};
    if (r > 58) {
        const int beads = 28;
        double angle = std::atan2(y - cy, x - cx);
        double step = 2 * M_PI / beads;
        double nearest = std::round(angle / step) * step;
        double bx = cx + 64.5 * std::cos(nearest), by = cy + 64.5 * std::sin(nearest);
        return Sample{std::hypot(x - bx, y - by) < 2.6 ? 1.0 : 0.0, 1};
    }
    if (r > 54) return Sample{1, 1};
    if (r > 51.5) return Sample{0, 1};
    const int heights[11] = {1, 2, 3, 4, 5, 6, 5, 4, 3, 2, 1};
    const double base = 96, unit = 9.2, bar = 6.2, pitch = 7.6, left = cx - 5.5 * pitch;
    if (y >= base && y < base + 4.5 && x >= left - 2 && x < left + 11 * pitch + 2) return Sample{0, 1};
    for (int i = 0; i < 11; ++i) {
        double x0 = left + i * pitch + (pitch - bar) / 2;
        if (x >= x0 && x < x0 + bar && y < base - 1.5 && y >= base - 1.5 - heights[i] * unit) return Sample{0, 1};
    }
    return Sample{1, 1};
}

void put16(std::vector<uint8_t>& out, unsigned v) {
    out.push_back(v & 0xFF);
    out.push_back((v >> 8) & 0xFF);
}

void put32(std::vector<uint8_t>& out, uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

void put_info_header(std::vector<uint8_t>& out, int width, int height, uint32_t image_size) {
    put32(out, 40);
    put32(out, static_cast<uint32_t>(width));
    put32(out, static_cast<uint32_t>(height));
    put16(out, 1);   // planes
    put16(out, 4);   // bits per pixel
    put32(out, 0);   // BI_RGB
    put32(out, image_size);
    put32(out, 0);
    put32(out, 0);
    put32(out, 16);  // colours used
    put32(out, 0);
    for (const Rgb& c : k_vga) {
        out.push_back(c.b);
        out.push_back(c.g);
        out.push_back(c.r);
        out.push_back(0);
    }
}

// 4-bit rows, bottom-up, each padded to 32 bits; the left pixel is the high nibble.
std::vector<uint8_t> pack_4bit(const std::vector<uint8_t>& indices, int width, int height) {
    int stride = (width * 4 + 31) / 32 * 4;
    std::vector<uint8_t> bits(static_cast<size_t>(stride) * height, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t v = indices[static_cast<size_t>(y) * width + x];
            uint8_t& byte = bits[static_cast<size_t>(height - 1 - y) * stride + x / 2];
            byte |= (x % 2 == 0) ? static_cast<uint8_t>(v << 4) : v;
        }
    return bits;
}

bool write_file(const std::string& path, const std::vector<uint8_t>& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

// One image of the icon: palette indices and the transparent pixels.
struct IconImage {
    int size = 0;
    std::vector<uint8_t> indices;
    std::vector<bool> transparent;
};

// vorle.ico holds the 32-pixel die first (the one Windows shows), then the
// 16 and 48 pixel ones drawn for their sizes, for desktops that show those.
bool write_ico(const std::string& path, const std::vector<IconImage>& images) {
    std::vector<std::vector<uint8_t>> bodies;
    for (const IconImage& image : images) {
        const int size = image.size;
        std::vector<uint8_t> xor_bits = pack_4bit(image.indices, size, size);
        const int and_stride = (size + 31) / 32 * 4;  // 1 bit per pixel, rows of 32 bits, bottom-up; 1 = transparent
        std::vector<uint8_t> and_bits(static_cast<size_t>(and_stride) * size, 0);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                if (image.transparent[static_cast<size_t>(y) * size + x])
                    and_bits[static_cast<size_t>(size - 1 - y) * and_stride + x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
        uint32_t image_size = static_cast<uint32_t>(xor_bits.size() + and_bits.size());
        std::vector<uint8_t> body;
        put_info_header(body, size, size * 2, image_size);  // the height counts the image and its mask
        body.insert(body.end(), xor_bits.begin(), xor_bits.end());
        body.insert(body.end(), and_bits.begin(), and_bits.end());
        bodies.push_back(std::move(body));
    }
    std::vector<uint8_t> out;
    put16(out, 0);  // reserved
    put16(out, 1);  // icon
    put16(out, static_cast<unsigned>(images.size()));
    uint32_t offset = static_cast<uint32_t>(6 + 16 * images.size());
    for (size_t i = 0; i < images.size(); ++i) {
        out.push_back(static_cast<uint8_t>(images[i].size));
        out.push_back(static_cast<uint8_t>(images[i].size));
        out.push_back(16);  // colours
        out.push_back(0);
        put16(out, 1);  // planes
        put16(out, 4);  // bits per pixel
        put32(out, static_cast<uint32_t>(bodies[i].size()));
        put32(out, offset);
        offset += static_cast<uint32_t>(bodies[i].size());
    }
    for (const auto& body : bodies) out.insert(out.end(), body.begin(), body.end());
    return write_file(path, out);
}

// The 32-pixel die, sampled from its outline.
IconImage sampled_die() {
    IconImage image{32, std::vector<uint8_t>(32 * 32), std::vector<bool>(32 * 32)};
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            Sample s = average(die, x, y);
            bool clear = s.alpha < 0.5;
            image.transparent[y * 32 + x] = clear;
            image.indices[y * 32 + x] = clear ? 0 : grey_index(s.grey);  // black under the mask: the screen shows through
        }
    return image;
}

bool write_bmp(const std::string& path) {
    const int width = 150, height = 148;
    std::vector<uint8_t> indices(width * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) indices[y * width + x] = grey_index(average(emblem, x, y).grey);
    std::vector<uint8_t> bits = pack_4bit(indices, width, height);
    const uint32_t offset = 14 + 40 + 64;
    std::vector<uint8_t> out;
    out.push_back('B');
    out.push_back('M');
    put32(out, offset + static_cast<uint32_t>(bits.size()));
    put32(out, 0);
    put32(out, offset);
    put_info_header(out, width, height, static_cast<uint32_t>(bits.size()));
    out.insert(out.end(), bits.begin(), bits.end());
    return write_file(path, out);
}

// Pixels as RGBA, row by row.
struct Raster {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
};

Raster rasterize(const Picture& picture, int width, int height) {
    Raster r{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * 4)};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            Sample s = average(picture, x, y);
            uint8_t* p = &r.rgba[(static_cast<size_t>(y) * width + x) * 4];
            p[0] = p[1] = p[2] = static_cast<uint8_t>(std::lround(s.grey * 255));
            p[3] = static_cast<uint8_t>(std::lround(s.alpha * 255));
        }
    return r;
}

// The 16-pixel die, drawn for its size: K black, W white, G light grey
// (the shade on the lower right), '.' transparent; five 2x2 pips.
Raster small_die() {
    static const char* const rows[16] = {
        "..KKKKKKKKKKKK..", ".KWWWWWWWWWWWWK.", "KWWWWWWWWWWWWWWK", "KWWKKWWWWWWKKWWK",
        "KWWKKWWWWWWKKWWK", "KWWWWWWWWWWWWWWK", "KWWWWWWWWWWWWWGK", "KWWWWWWKKWWWWWGK",
        "KWWWWWWKKWWWWWGK", "KWWWWWWWWWWWWWGK", "KWWWWWWWWWWWWWGK", "KWWKKWWWWWWKKWGK",
        "KWWKKWWWWWWKKWGK", "KWWWWWWWWWWWWGGK", ".KWWWWGGGGGGGGK.", "..KKKKKKKKKKKK..",
    };
    Raster r{16, 16, std::vector<uint8_t>(16 * 16 * 4, 0)};
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            uint8_t* p = &r.rgba[(static_cast<size_t>(y) * 16 + x) * 4];
            char c = rows[y][x];
            if (c == '.') continue;
            p[0] = p[1] = p[2] = c == 'K' ? 0 : c == 'G' ? 192 : 255;
            p[3] = 255;
        }
    return r;
}

// Every pixel becomes a factor x factor block.
Raster scaled(const Raster& in, int factor) {
    Raster out{in.width * factor, in.height * factor, {}};
    out.rgba.resize(static_cast<size_t>(out.width) * out.height * 4);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x)
            for (int k = 0; k < 4; ++k)
                out.rgba[(static_cast<size_t>(y) * out.width + x) * 4 + k] =
                    in.rgba[(static_cast<size_t>(y / factor) * in.width + x / factor) * 4 + k];
    return out;
}

bool write_png(const std::string& path, const Raster& raster) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    if (info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info != nullptr ? &info : nullptr);
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, raster.width, raster.height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < raster.height; ++y)
        png_write_row(png, const_cast<uint8_t*>(&raster.rgba[static_cast<size_t>(y) * raster.width * 4]));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return std::fclose(f) == 0;
}

// A drawn raster in the icon's palette: its greys are palette greys already.
IconImage icon_image(const Raster& r) {
    IconImage image{r.width, std::vector<uint8_t>(static_cast<size_t>(r.width) * r.width),
                    std::vector<bool>(static_cast<size_t>(r.width) * r.width)};
    for (size_t i = 0; i < image.indices.size(); ++i) {
        bool clear = r.rgba[i * 4 + 3] < 128;
        image.transparent[i] = clear;
        image.indices[i] = clear ? 0 : grey_index(r.rgba[i * 4] / 255.0);
    }
    return image;
}

bool write_icons(const std::string& dir) {
    std::string icons = dir + "/icons";
    mkdir(icons.c_str(), 0755);
    Raster die32 = rasterize(die, 32, 32);
    Raster die16 = small_die();
    return write_png(dir + "/vorle.png", die32) && write_png(icons + "/vorle-16.png", die16) &&
           write_png(icons + "/vorle-48.png", scaled(die16, 3)) && write_png(icons + "/vorle-64.png", scaled(die32, 2)) &&
           write_png(icons + "/vorle-128.png", scaled(die32, 4)) &&
           write_png(icons + "/vorle-256.png", scaled(die32, 8));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_art resources-folder\n");
        return 2;
    }
    std::string dir = argv[1];
    Raster die16 = small_die();
    bool ok = write_ico(dir + "/vorle.ico", {sampled_die(), icon_image(die16), icon_image(scaled(die16, 3))}) &&
              write_icons(dir) && write_bmp(dir + "/zuduvevo.bmp");
    if (!ok) {
        std::fprintf(stderr, "make_art: cannot write the pictures into %s\n", dir.c_str());
        return 1;
    }
    return 0;
}
