// The "PDF file" printer, and any printer on the FILE: port: the pages of
// a job become one PDF in the file the user names in the Print To File
// dialog when the job starts. Cancel there ends the job as an abort does.
#include <cerrno>
#include <cstdio>

#include "platform/printers/pdf_device.h"
#include "platform/printers/print_to_file.h"

namespace printers {
namespace {

const char* program_name() {
    const char* name = program_invocation_short_name;
    return name && *name ? name : "vorle";
}

class PdfFileDevice : public PdfDevice {
public:
    using PdfDevice::PdfDevice;
    ~PdfFileDevice() override { abandon_job(); }

protected:
    FILE* open_output(const std::string& document, std::string& path) override {
        m_output = OutputFile{};
        switch (ask_output_file(document, m_output)) {
        case OutputAnswer::chosen: break;
        case OutputAnswer::cancelled: errno = ECANCELED; return nullptr;
        case OutputAnswer::failed: errno = EIO; return nullptr;
        }
        path = m_output.written;
        return m_output.file;
    }

    int deliver(const std::string&, const std::string&) override {
        if (!commit_output_file(m_output)) {
            std::perror((std::string(program_name()) + ": cannot replace " + m_output.target).c_str());
            return SP_ERROR;
        }
        std::fprintf(stderr, "%s: printed to %s\n", program_name(), m_output.target.c_str());
        return 1;
    }

private:
    OutputFile m_output;
};

}  // namespace

std::unique_ptr<gdi::Device> make_pdf_file_device(const PageSetup& setup) {
    return std::make_unique<PdfFileDevice>(setup);
}

}  // namespace printers
