// The printers that make PDF: a whole-page, 24-bit device at 300 dpi whose
// text goes into the PDF as text and whose shapes as shapes. Where the finished file goes (a file in
// the current directory, a CUPS queue) is up to the printer.
#pragma once

#include <memory>
#include <string>

#include "platform/printers/page_setup.h"
#include "platform/printers/pdf_document.h"
#include "platform/printers/printer_device.h"

namespace printers {

class PdfDevice : public PrinterDevice {
public:
    explicit PdfDevice(const PageSetup& setup) : m_setup(setup) {}

    gdi::Surface* surface() override { return nullptr; }
    gdi::DrawingTarget* drawing_target() override;
    const gdi::FontFace* device_face(const gdi::Object& font) override;
    bool draw_text(const gdi::Dc& dc, int x, int y, const char* text, int count) override;

protected:
    // Opens the file the job is written to; null when it cannot be made.
    virtual FILE* open_output(const std::string& document, std::string& path) = 0;
    // The file is complete: hand it on. Returns an escape result.
    virtual int deliver(const std::string& path, const std::string& document) = 0;
    // The job was cancelled or came to nothing: remove what was written.
    virtual void drop(const std::string& path);

    const PageSetup& setup() const { return m_setup; }

    DeviceCaps caps() const override;
    int open_document(const std::string& name) override;
    int finish_page() override;
    int finish_document() override;
    void discard_document() override;

private:
    PageSetup m_setup;
    PdfDocument m_document;
    std::string m_path;
    std::string m_name;
};

// "PDF file": one PDF per job, in the file the user names when the job
// starts (pdf_file_printer.cpp); its name goes to stderr at the end.
std::unique_ptr<gdi::Device> make_pdf_file_device(const PageSetup& setup);

// The directory the Print To File dialog offers: the current one.
std::string output_directory();

}  // namespace printers
