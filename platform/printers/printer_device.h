// The part every printer shares: the escapes of a print job (SETABORTPROC,
// STARTDOC, NEWFRAME, NEXTBAND, ENDDOC, ABORTDOC, QUERYESCSUPPORT) with the
// abort procedure called while a page spools, the bands of a page, and the
// answers to GetDeviceCaps. A concrete printer says what its pages become.
#pragma once

#include <string>
#include <vector>

#include "platform/gdi/dc.h"
#include "platform/win16/gdi.h"

namespace printers {

struct DeviceCaps {
    int width = 0, height = 0;    // HORZRES, VERTRES in dots
    int width_mm = 0, height_mm = 0;
    bool banding = false;
    int bits_per_pixel = 1;
};

class PrinterDevice : public gdi::Device {
public:
    int escape(HDC hdc, int escape, int count, const void* in_data, void* out_data) final;
    int device_caps(int index) override;

protected:
    // Results follow the escapes': positive for success, else an SP_ code.
    virtual DeviceCaps caps() const = 0;
    virtual int open_document(const std::string& name) = 0;
    virtual int finish_page() = 0;
    virtual int finish_document() = 0;
    virtual void discard_document() = 0;
    // The band rectangles of one page in the order NEXTBAND hands them
    // out; a whole-page device has one band, the page.
    virtual std::vector<RECT> page_bands() const;
    // A test device may make an escape fail: true, and its result.
    virtual bool injected_failure(int escape, int& result) { return false; }
    virtual void escape_done(int escape, int result) {}
    // Runs while a page spools, before the abort procedure.
    virtual void spooling() {}

    // Every concrete device's destructor calls this while it still exists,
    // so that a DC deleted in the middle of a job throws the job away.
    void abandon_job();

    // Asks the job's abort procedure, as a spooler does while it waits:
    // false when it cancels the job. The procedure dispatches the
    // program's messages, so the windows answer while the spooler is slow.
    bool job_still_wanted();

    int page_number() const { return m_page; }
    // The band being drawn, from 1; 0 before the page's first NEXTBAND.
    int band_number() const { return m_band; }
    bool printing() const { return m_state == State::printing; }

private:
    enum class State : uint8_t { idle, printing, cancelled };

    int run(HDC hdc, int escape, int count, const void* in_data, void* out_data);
    int start_doc(int count, const void* in_data);
    // Ends the page: the device's output, then the spool hook and the abort
    // procedure; a 0 from the procedure cancels the job (SP_APPABORT).
    int end_page(HDC hdc);
    int next_band(HDC hdc, RECT* band);
    int end_doc();
    int abort_doc();

    State m_state = State::idle;
    ABORTPROC_FN m_abort_proc = nullptr;
    HDC m_hdc = 0;  // the DC of the escape in progress, for the abort procedure
    int m_page = 1;
    int m_band = 0;
};

}  // namespace printers
