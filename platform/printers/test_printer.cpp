// The recording test printer: whole pages or N bands a page, escapes and
// TextOut calls written down with page and band, one escape made to fail
// on request, and a fixed device font so that tests can compute where text
// goes (48 dots a line, 24 dots a character).
#include "platform/printers/test_printer.h"

#include <map>

#include "platform/gdi/font_engine.h"
#include "platform/printers/printer_device.h"
#include "platform/printers/test_printer_device.h"

namespace printers {
namespace {

// Kept apart from the devices, so a test can read the records after the DC that made them is
// deleted.
struct Registry {
    bool installed = false;
    TestPrinterOptions options;
    std::vector<TextRecord> text;
    std::vector<EscapeRecord> escapes;
};

Registry& registry() {
    static Registry r;
    return r;
}

// The device font: every character 24 dots wide in a 48-dot cell.
class TestFace : public gdi::FontFace {
public:
    TestFace() {
        // Ascent and descent add up to the 48-dot cell, and every advance is 24, so "abc" measures
        // 72 dots by 48.
        m_ascent = 38;
        m_descent = 10;
        m_internal_leading = 8;
        m_external_leading = 0;
        m_ave_char_width = 24;
        m_max_char_width = 24;
        m_fixed_pitch = true;
        m_family = gdi::FaceFamily::mono;
        m_underline_offset = 4;
        m_line_thickness = 3;
        m_strikeout_offset = 14;
        m_advances.fill(24);
    }
    // One blank glyph serves every character, since draw_text() records the string instead of
    // drawing it.
    const gdi::Glyph& glyph(uint8_t) const override { return m_blank; }

private:
    gdi::Glyph m_blank;
};

class TestPrinterDevice : public PrinterDevice {
public:
    TestPrinterDevice(const TestPrinterOptions& options, bool landscape) : m_options(options), m_landscape(landscape) {
        // With no bands page_bands() would be empty, and NEXTBAND would end each page without
        // handing out a rectangle.
        if (m_options.bands_per_page < 1) m_options.bands_per_page = 1;
    }
    // Has to run here, while discard_document() still reaches this class.
    ~TestPrinterDevice() override { abandon_job(); }

    gdi::Surface* surface() override { return nullptr; }

    const gdi::FontFace* device_face(const gdi::Object&) override {
        static TestFace face;
        return &face;
    }

    bool draw_text(const gdi::Dc&, int x, int y, const char* text, int count) override {
        // Without banding the record says band 0, although the base class counts the whole page as
        // band 1 once NEXTBAND has handed it out.
        int band = m_options.banding ? band_number() : 0;
        // Copies exactly `count` bytes, so the text needs no terminator but the count must not be
        // negative.
        registry().text.push_back({page_number(), band, x, y, std::string(text, static_cast<size_t>(count))});
        return true;
    }

protected:
    DeviceCaps caps() const override {
        DeviceCaps c;
        c.width = m_options.page_width;
        c.height = m_options.page_height;
        // 25.4 mm an inch in whole numbers, multiplied before dividing so that only the result is
        // rounded down: at 300 dots an inch, 2400 dots give 609600 / 3000 = 203 mm.
        c.width_mm = m_options.page_width * 254 / (device_dpi * 10);
        c.height_mm = m_options.page_height * 254 / (device_dpi * 10);
        c.banding = m_options.banding;
        c.bits_per_pixel = 1;
        return c;
    }

    // The output steps succeed by themselves; failures come from injected_failure() or the abort
    // procedure.
    int open_document(const std::string&) override { return 1; }
    int finish_page() override { return 1; }
    int finish_document() override { return 1; }
    void discard_document() override {}

    // Portrait pages are cut into strips from top to bottom, landscape
    // pages into strips from left to right that span the page's height.
    std::vector<RECT> page_bands() const override {
        if (!m_options.banding) return PrinterDevice::page_bands();
        int n = m_options.bands_per_page, w = m_options.page_width, h = m_options.page_height;
        std::vector<RECT> bands;
        // Multiplying before dividing leaves no gaps: a height of 100 in three bands has its edges
        // at 0, 33, 66 and 100, so neighbours share an edge and the last band reaches the page's
        // end.
        for (int i = 0; i < n; ++i) {
            if (m_landscape)
                bands.push_back(RECT{static_cast<int16_t>(w * i / n), 0, static_cast<int16_t>(w * (i + 1) / n),
                                     static_cast<int16_t>(h)});
            else
                bands.push_back(RECT{0, static_cast<int16_t>(h * i / n), static_cast<int16_t>(w),
                                     static_cast<int16_t>(h * (i + 1) / n)});
        }
        return bands;
    }

    bool injected_failure(int escape, int& result) override {
        if (escape != m_options.escape_to_fail) return false;
        // Counts only the chosen escape, from 1, and fails a single call: with fail_on_call 2 the
        // second fails and the third goes through. The count belongs to the device, so a new DC
        // starts again.
        if (++m_calls[escape] != m_options.fail_on_call) return false;
        result = m_options.fail_result;
        return true;
    }

    // run() has returned by now, so refused and unsupported escapes are recorded too, with the
    // result the program gets.
    void escape_done(int escape, int result) override { registry().escapes.push_back({escape, result}); }

    void spooling() override {
        if (m_options.on_spool) m_options.on_spool();
    }

private:
    TestPrinterOptions m_options;
    bool m_landscape;
    std::map<int, int> m_calls;
};

}  // namespace

void install_test_printer(const TestPrinterOptions& options) {
    Registry& r = registry();
    r.installed = true;
    // Devices already made keep their own copy of the earlier options, but their records still go
    // to this registry.
    r.options = options;
    r.text.clear();
    r.escapes.clear();
}

// The records stay readable after removal; installing again or clear_test_printer_records()
// empties them.
void remove_test_printer() {
    Registry& r = registry();
    r.installed = false;
    r.options = TestPrinterOptions{};
}

bool test_printer_installed() { return registry().installed; }
const TestPrinterOptions& test_printer_options() { return registry().options; }
// A reference to the live records, which later drawing extends and clearing empties; copy it to
// keep a snapshot.
const std::vector<TextRecord>& test_printer_text() { return registry().text; }
const std::vector<EscapeRecord>& test_printer_escapes() { return registry().escapes; }

void clear_test_printer_records() {
    registry().text.clear();
    registry().escapes.clear();
}

std::unique_ptr<gdi::Device> make_test_printer_device(const PageSetup& setup) {
    // The orientation comes from the job's setup, not from the options, which supply only the
    // printer's default.
    return std::make_unique<TestPrinterDevice>(registry().options, setup.landscape);
}

}  // namespace printers
