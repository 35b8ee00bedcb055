// The program's main sights compared pixel for pixel with reference
// pictures in expected/: the Run Test dialog, File Open in a directory
// made for it, Help About, the main window after a test with a fixed
// seed, a message box, and the Print and Print Setup dialogs on the test
// printer. On a difference the test writes what it saw and a difference
// picture (red where the pixels differ) into the build tree and names
// them. Run with PELLIX_UPDATE_REFERENCES=1 to write new references after
// a change of the look that is meant.
#include <png.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/gdi/surface.h"
#include "platform/printers/test_printer.h"
#include "tests/support/program_fixture.h"

namespace {

struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
};

bool read_png(const std::string& path, Picture& out) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    image.format = PNG_FORMAT_RGB;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.rgb.assign(PNG_IMAGE_SIZE(image), 0);
    bool ok = png_image_finish_read(&image, nullptr, out.rgb.data(), 0, nullptr) != 0;
    png_image_free(&image);
    return ok;
}

bool write_png(const std::string& path, const Picture& picture) {
    gdi::Surface s(picture.width, picture.height);
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            const uint8_t* p = &picture.rgb[(static_cast<size_t>(y) * picture.width + x) * 3];
            s.set_pixel(x, y, (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2]);
        }
    return s.write_png(path);
}

std::string expected_path(const std::string& name) {
    return std::string(PELLIX_SOURCE_DIR) + "/tests/reference_images/expected/" + name + ".png";
}

std::string output_dir() {
    std::string dir = std::string(PELLIX_BINARY_DIR) + "/reference_images";
    mkdir(dir.c_str(), 0755);
    return dir;
}

// Compares the window's pixels with the reference `name`.
void expect_looks_like(HWND hwnd, const std::string& name) {
    ASSERT_NE(hwnd, 0) << name << ": the window is not there";
    std::string actual_path = output_dir() + "/" + name + ".actual.png";
    std::string diff_path = output_dir() + "/" + name + ".diff.png";
    std::remove(diff_path.c_str());
    ASSERT_TRUE(test_driver::save_png(hwnd, actual_path));
    Picture actual;
    ASSERT_TRUE(read_png(actual_path, actual));
    const char* update = std::getenv("PELLIX_UPDATE_REFERENCES");
    if (update && *update && std::string(update) != "0") {
        ASSERT_TRUE(write_png(expected_path(name), actual)) << expected_path(name);
        std::remove(actual_path.c_str());
        return;
    }
    Picture expected;
    ASSERT_TRUE(read_png(expected_path(name), expected))
        << "no reference " << expected_path(name) << " (PELLIX_UPDATE_REFERENCES=1 writes it)";
    ASSERT_EQ(actual.width, expected.width) << name << ": width differs; seen: " << actual_path;
    ASSERT_EQ(actual.height, expected.height) << name << ": height differs; seen: " << actual_path;
    Picture diff = expected;
    int differing = 0, left = actual.width, top = actual.height, right = -1, bottom = -1;
    for (int y = 0; y < actual.height; ++y)
        for (int x = 0; x < actual.width; ++x) {
            size_t at = (static_cast<size_t>(y) * actual.width + x) * 3;
            uint8_t* d = &diff.rgb[at];
            bool same = actual.rgb[at] == expected.rgb[at] && actual.rgb[at + 1] == expected.rgb[at + 1] &&
                        actual.rgb[at + 2] == expected.rgb[at + 2];
            if (same) {
                for (int k = 0; k < 3; ++k) d[k] = static_cast<uint8_t>(160 + d[k] * 95 / 255);  // faded
                continue;
            }
            d[0] = 255, d[1] = 0, d[2] = 0;
            ++differing;
            left = std::min(left, x), top = std::min(top, y), right = std::max(right, x), bottom = std::max(bottom, y);
        }
    if (differing == 0) {
        std::remove(actual_path.c_str());
        return;
    }
    write_png(diff_path, diff);
    ADD_FAILURE() << name << ": " << differing << " pixels differ from the reference, within (" << left << "," << top
                  << ")-(" << right << "," << bottom << ")\n  seen:       " << actual_path
                  << "\n  difference: " << diff_path << "\n  reference:  " << expected_path(name);
}

// The File Open dialog lists a directory of its own; its path is shown in
// the dialog, so it is the same for every run, and a lock keeps runs of
// other builds on this machine out of it meanwhile.
class FixedDirectory {
public:
    FixedDirectory() {
        m_lock = open("/tmp/vorle-reference.lock", O_RDWR | O_CREAT, 0666);
        if (m_lock >= 0) flock(m_lock, LOCK_EX);
        std::system("rm -rf /tmp/vorleref");
        mkdir(k_path, 0755);
        mkdir((std::string(k_path) + "/results").c_str(), 0755);
        for (const char* name : {"dice.vrl", "three.vrl", "notes.txt"}) {
            std::string path = std::string(k_path) + "/" + name;
            if (FILE* f = std::fopen(path.c_str(), "wb")) std::fclose(f);
        }
        char previous[4096] = {};
        if (getcwd(previous, sizeof previous)) m_previous = previous;
        m_ok = chdir(k_path) == 0;
    }
    ~FixedDirectory() {
        if (m_previous.empty() || chdir(m_previous.c_str()) != 0) m_ok = chdir("/") == 0;
        std::system("rm -rf /tmp/vorleref");
        if (m_lock >= 0) close(m_lock);  // and with it the lock
    }
    FixedDirectory(const FixedDirectory&) = delete;
    FixedDirectory& operator=(const FixedDirectory&) = delete;
    bool ok() const { return m_ok; }

private:
    static constexpr const char* k_path = "/tmp/vorleref";
    int m_lock = -1;
    bool m_ok = false;
    std::string m_previous;
};

class ReferenceImages : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        test_driver::set_calendar_seconds(0x0001ABCD);  // the seed of the generator
    }
    void TearDown() override {
        test_driver::set_calendar_seconds(-1);
        ProgramTest::TearDown();
    }
};

TEST_F(ReferenceImages, RunTestDialog) {
    run({
        [] { test_driver::key('R', display::MOD_ALT); },
        [] {
            expect_looks_like(run_test_dialog(), "run_test");
            test_driver::key(VK_ESCAPE);
        },
    });
}

TEST_F(ReferenceImages, HelpAbout) {
    run({
        [] {
            test_driver::key('H', display::MOD_ALT);
            test_driver::key('A');
        },
        [] {
            expect_looks_like(about_dialog(), "about");
            test_driver::key(VK_RETURN);
        },
    });
}

TEST_F(ReferenceImages, FileOpen) {
    FixedDirectory directory;
    ASSERT_TRUE(directory.ok());
    run({
        [] {
            test_driver::key('F', display::MOD_ALT);
            test_driver::key('O');
        },
        [] {
            expect_looks_like(test_driver::find_top_level("File Open"), "file_open");
            test_driver::key(VK_ESCAPE);
        },
    });
}

// Three dice of six sides, thrown 100 times by a generator of known seed.
TEST_F(ReferenceImages, MainWindowAfterATest) {
    run({
        [] { test_driver::key('R', display::MOD_ALT); },
        [] {
            test_driver::key(VK_TAB);
            test_driver::key(VK_DOWN);
            test_driver::key(VK_RETURN);
        },
        [] { expect_looks_like(main_window(), "main_window"); },
    });
    EXPECT_EQ(g_dice_count, 3);
}

// The box the print service shows when a job runs out of disk space.
TEST_F(ReferenceImages, MessageBox) {
    run({
        [] {
            test_driver::when_idle([] {
                expect_looks_like(test_driver::active_window(), "message_box");
                test_driver::key(VK_RETURN);
            });
            MessageBox(main_window(), "Out of disk space", "Printing error", MB_OK | MB_ICONEXCLAMATION);
        },
    });
}

// The Print dialog as the print service opens it, then Print Setup from
// its Setup button, on the test printer (the default while installed).
TEST_F(ReferenceImages, PrintAndPrintSetup) {
    printers::install_test_printer({});
    run({
        [] {
            PRINTDLG pd{};
            pd.lStructSize = sizeof pd;
            pd.hwndOwner = main_window();
            pd.Flags = PD_PAGENUMS | PD_NOSELECTION | PD_USEDEVMODECOPIES | PD_HIDEPRINTTOFILE;
            pd.nFromPage = pd.nMinPage = 1;
            pd.nToPage = pd.nMaxPage = 4;
            test_driver::when_idle([] {
                HWND print = test_driver::active_window();
                expect_looks_like(print, "print");
                test_driver::key('S', display::MOD_ALT);
                test_driver::when_idle([] {
                    expect_looks_like(test_driver::active_window(), "print_setup");
                    test_driver::key(VK_ESCAPE);
                    test_driver::when_idle([] { test_driver::key(VK_ESCAPE); });
                });
            });
            EXPECT_FALSE(PrintDlg(&pd));
        },
    });
    printers::remove_test_printer();
}

}  // namespace
