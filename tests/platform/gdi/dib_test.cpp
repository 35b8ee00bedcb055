// The bitmap and icon readers on small handmade files (1, 4, 8 and 24
// bits, bottom-up and top-down, padded rows), refusal of every truncated
// or inconsistent file, and LoadBitmap from the resource registry.
#include <cstring>
#include <vector>

#include "platform/gdi/bitmaps.h"
#include "platform/gdi/dib.h"
#include "platform/kernel/resources.h"
#include "tests/platform/gdi/gdi_fixture.h"

namespace {

using Bytes = std::vector<uint8_t>;

void put32(Bytes& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// File header and BITMAPINFOHEADER, little-endian, as written by hand.
Bytes headers(int32_t width, int32_t height, uint16_t bits, uint32_t colours, uint32_t pixel_offset, uint32_t size) {
    Bytes b(54, 0);
    b[0] = 'B';
    b[1] = 'M';
    put32(b, 2, size);
    put32(b, 10, pixel_offset);
    put32(b, 14, 40);
    put32(b, 18, static_cast<uint32_t>(width));
    put32(b, 22, static_cast<uint32_t>(height));
    b[26] = 1;
    b[28] = static_cast<uint8_t>(bits);
    put32(b, 46, colours);
    return b;
}

Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// 3 x 2, 1 bit, bottom-up; palette red, green; rows padded to 4 bytes.
const Bytes bmp1 = headers(3, 2, 1, 0, 62, 70) + Bytes{0x00, 0x00, 0xFF, 0x00, 0x00, 0xFF, 0x00, 0x00} +
                   Bytes{0xA0, 0, 0, 0} /* bottom row: 1 0 1 */ + Bytes{0x60, 0, 0, 0} /* top row: 0 1 1 */;
// 3 x 2, 4 bits, top-down (negative height); three palette entries.
const Bytes bmp4 = headers(3, -2, 4, 3, 66, 74) +
                   Bytes{0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0, 0xFF, 0, 0, 0} /* black, white, blue */ +
                   Bytes{0x21, 0x00, 0, 0} /* 2 1 0 */ + Bytes{0x02, 0x10, 0, 0} /* 0 2 1 */;
// 2 x 2, 24 bits, bottom-up; 6 bytes of pixels and 2 of padding a row.
const Bytes bmp24 = headers(2, 2, 24, 0, 54, 70) + Bytes{0x33, 0x22, 0x11, 0x66, 0x55, 0x44, 0, 0} +
                    Bytes{0xCC, 0xBB, 0xAA, 0x03, 0x02, 0x01, 0, 0};
// 2 x 1, 8 bits, a one-entry palette and an index beyond it.
const Bytes bmp8 = headers(2, 1, 8, 1, 58, 62) + Bytes{0xFF, 0xFF, 0xFF, 0} + Bytes{0x00, 0x05, 0, 0};

// A 2 x 2 icon: directory, one entry, a DIB of stored height 4 with a
// black/white palette, the colour rows and the AND mask.
const Bytes ico = Bytes{0, 0, 1, 0, 1, 0} + Bytes{2, 2, 2, 0, 1, 0, 1, 0, 64, 0, 0, 0, 22, 0, 0, 0} +
                  Bytes{40, 0, 0, 0, 2, 0, 0, 0, 4, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                        0,  0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0} +
                  Bytes{0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0} + Bytes{0x80, 0, 0, 0} /* colours bottom: 1 0 */ +
                  Bytes{0x40, 0, 0, 0} /* colours top: 0 1 */ + Bytes{0x40, 0, 0, 0} /* mask bottom: 0 1 */ +
                  Bytes{0x80, 0, 0, 0} /* mask top: 1 0 */;

struct Decoded {
    const char* name;
    const Bytes* file;
    int width, height;
    std::vector<uint32_t> pixels;  // row by row from the top
};

const Decoded decoded[] = {
    {"1 bit", &bmp1, 3, 2, {0xFF0000, 0x00FF00, 0x00FF00, 0x00FF00, 0xFF0000, 0x00FF00}},
    {"4 bits top-down", &bmp4, 3, 2, {0x0000FF, 0xFFFFFF, 0x000000, 0x000000, 0x0000FF, 0xFFFFFF}},
    {"24 bits", &bmp24, 2, 2, {0xAABBCC, 0x010203, 0x112233, 0x445566}},
    {"8 bits, index past the palette reads black", &bmp8, 2, 1, {0xFFFFFF, 0x000000}},
};

TEST(DecodeBmp, HandmadeFilesDecodePixelForPixel) {
    for (const Decoded& d : decoded) {
        gdi::Surface s;
        ASSERT_TRUE(gdi::decode_bmp(d.file->data(), d.file->size(), s)) << d.name;
        ASSERT_EQ(s.width(), d.width) << d.name;
        ASSERT_EQ(s.height(), d.height) << d.name;
        for (int i = 0; i < d.width * d.height; ++i)
            EXPECT_EQ(s.pixel(i % d.width, i / d.width), d.pixels[i]) << d.name << " pixel " << i;
    }
}

TEST(DecodeBmp, EveryTruncationIsRefused) {
    for (const Decoded& d : decoded)
        for (size_t n = 0; n < d.file->size(); ++n) {
            gdi::Surface s;
            EXPECT_FALSE(gdi::decode_bmp(d.file->data(), n, s)) << d.name << " cut to " << n;
        }
    gdi::Surface s, mask;
    for (size_t n = 0; n < ico.size(); ++n) EXPECT_FALSE(gdi::decode_ico(ico.data(), n, s, mask)) << n;
    EXPECT_FALSE(gdi::decode_bmp(nullptr, 100, s));
}

TEST(DecodeBmp, InconsistentHeadersAreRefused) {
    struct Damage {
        const char* name;
        size_t offset;  // a 32-bit field of the 1-bit file
        uint32_t value;
    };
    const Damage damage[] = {
        {"not a bitmap file", 0, 0x00004D41},    {"pixels past the end", 10, 69},
        {"header size too small", 14, 12},       {"header past the end", 14, 100},
        {"zero width", 18, 0},                   {"negative width", 18, 0xFFFFFFFF},
        {"zero height", 22, 0},                  {"two planes", 26, 0x00010002},
        {"3 bits a pixel", 26, 0x00030001},      {"run-length compressed", 30, 1},
        {"300 colours", 46, 300},                {"palette past the end", 46, 200},
    };
    for (const Damage& d : damage) {
        Bytes file = bmp1;
        put32(file, d.offset, d.value);
        gdi::Surface s;
        EXPECT_FALSE(gdi::decode_bmp(file.data(), file.size(), s)) << d.name;
    }
    Bytes huge = bmp1;  // 32000 x 32000 is refused before anything is allocated
    put32(huge, 18, 32000);
    put32(huge, 22, 32000);
    gdi::Surface s;
    EXPECT_FALSE(gdi::decode_bmp(huge.data(), huge.size(), s));
}

TEST(DecodeIco, FirstImageAndItsMask) {
    gdi::Surface image, mask;
    ASSERT_TRUE(gdi::decode_ico(ico.data(), ico.size(), image, mask));
    ASSERT_EQ(image.width(), 2);
    ASSERT_EQ(image.height(), 2);
    EXPECT_EQ(image.pixel(0, 0), 0u);
    EXPECT_EQ(image.pixel(1, 0), 0xFFFFFFu);
    EXPECT_EQ(image.pixel(0, 1), 0xFFFFFFu);
    EXPECT_EQ(image.pixel(1, 1), 0u);
    EXPECT_EQ(mask.pixel(0, 0), 0xFFFFFFu);  // transparent
    EXPECT_EQ(mask.pixel(1, 0), 0u);
    EXPECT_EQ(mask.pixel(0, 1), 0u);
    EXPECT_EQ(mask.pixel(1, 1), 0xFFFFFFu);

    Bytes png = ico;
    const uint8_t signature[4] = {0x89, 'P', 'N', 'G'};
    std::memcpy(png.data() + 22, signature, 4);
    EXPECT_FALSE(gdi::decode_ico(png.data(), png.size(), image, mask));
    Bytes cursor_kind = ico;
    cursor_kind[2] = 3;
    EXPECT_FALSE(gdi::decode_ico(cursor_kind.data(), cursor_kind.size(), image, mask));
    Bytes past_end = ico;
    put32(past_end, 6 + 8, 65);  // the image claims one byte more than there is
    EXPECT_FALSE(gdi::decode_ico(past_end.data(), past_end.size(), image, mask));
}

// An icon of two sizes: the directory names both, each image is read where
// its entry says, and an entry the file does not hold whole is no image.
TEST(DecodeIco, EveryImageOfAnIconOfSeveralSizes) {
    const Bytes body(ico.begin() + 22, ico.end());
    Bytes two = Bytes{0, 0, 1, 0, 2, 0} + Bytes{2, 2, 2, 0, 1, 0, 1, 0, 64, 0, 0, 0, 38, 0, 0, 0} +
                Bytes{2, 2, 2, 0, 1, 0, 1, 0, 64, 0, 0, 0, 102, 0, 0, 0} + body + body;
    two[102 + 40 + 8] = 0x40;  // the second image's bottom row: 0 1 instead of 1 0
    ASSERT_EQ(gdi::ico_image_count(two.data(), two.size()), 2);
    gdi::Surface first, second, mask;
    ASSERT_TRUE(gdi::decode_ico(two.data(), two.size(), first, mask, 0));
    ASSERT_TRUE(gdi::decode_ico(two.data(), two.size(), second, mask, 1));
    EXPECT_EQ(first.pixel(0, 1), 0xFFFFFFu);
    EXPECT_EQ(second.pixel(0, 1), 0u);
    EXPECT_EQ(second.pixel(1, 1), 0xFFFFFFu);
    EXPECT_FALSE(gdi::decode_ico(two.data(), two.size(), first, mask, 2));
    EXPECT_FALSE(gdi::decode_ico(two.data(), two.size(), first, mask, -1));
    EXPECT_EQ(gdi::ico_image_count(two.data(), 6 + 16 + 15), 1) << "the second entry is cut off";
    EXPECT_EQ(gdi::ico_image_count(ico.data(), 21), 0);
}

const Bytes broken = Bytes(bmp24.begin(), bmp24.end() - 1);
const resources::Binary picture{bmp24.data(), bmp24.size()};
const resources::Binary broken_picture{broken.data(), broken.size()};
const resources::Entry test_bitmaps[] = {
    {resources::Type::bitmap, "GDI_TEST_PICTURE", &picture, 1},
    {resources::Type::bitmap, "GDI_TEST_BROKEN", &broken_picture, 1},
};
const resources::Registrar registrar(test_bitmaps, 2);

using LoadBitmapTest = GdiTest;

TEST_F(LoadBitmapTest, DecodesTheResourceIntoAColourBitmap) {
    HBITMAP bitmap = LoadBitmap(0, "gdi_test_picture");
    ASSERT_NE(bitmap, 0);
    BITMAP info{};
    ASSERT_EQ(GetObject(bitmap, sizeof info, &info), static_cast<int>(sizeof info));
    EXPECT_EQ(info.bmWidth, 2);
    EXPECT_EQ(info.bmHeight, 2);
    EXPECT_EQ(gdi::bitmap_surface(bitmap)->pixel(1, 1), 0x445566u);
    EXPECT_EQ(gdi::counts().objects, 1);
    EXPECT_TRUE(DeleteObject(bitmap));

    EXPECT_EQ(LoadBitmap(0, "GDI_TEST_BROKEN"), 0);
    EXPECT_EQ(LoadBitmap(0, "NO_SUCH_BITMAP"), 0);
    EXPECT_EQ(LoadBitmap(0, nullptr), 0);
    EXPECT_EQ(gdi::counts().objects, 0);
}

TEST_F(LoadBitmapTest, TheAboutPictureLoadsAtItsOwnSize) {
    HBITMAP bitmap = LoadBitmap(0, "ZUDUVEVO");
    ASSERT_NE(bitmap, 0);
    BITMAP info{};
    GetObject(bitmap, sizeof info, &info);
    EXPECT_EQ(info.bmWidth, 150);
    EXPECT_EQ(info.bmHeight, 148);
    DeleteObject(bitmap);
}

TEST(SurfacePng, WritesAPngFile) {
    gdi::Surface s(3, 2, 0x00FF0000);
    std::string path = ::testing::TempDir() + "gdi_surface_test.png";
    ASSERT_TRUE(s.write_png(path));
    FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    unsigned char head[8] = {};
    EXPECT_EQ(std::fread(head, 1, 8, f), 8u);
    std::fclose(f);
    std::remove(path.c_str());
    EXPECT_EQ(std::memcmp(head, "\x89PNG\r\n\x1a\n", 8), 0);
    EXPECT_FALSE(gdi::Surface().write_png(path));
    EXPECT_FALSE(s.write_png("/nonexistent-directory/x.png"));
}

}  // namespace
