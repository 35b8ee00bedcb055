// PRINTDB_CLASS: the print service. It asks for a printer with the common
// Print dialog, runs the job behind the modeless "Printing" dialog with its
// Abort button, and prints text line by line, page by page or band by band.
#pragma once

#include "dialog_library/print_class.h"
#include "platform/win16.h"

// print_flags bits. PRN_DEVMODE_SAVED is the one that outlives a job.
#define PRN_CENTER_DIALOG 0x01
#define PRN_SETUP_ONLY 0x02
#define PRN_BANDING 0x04
#define PRN_LANDSCAPE 0x08
#define PRN_CONTINUED 0x10
#define PRN_DEVMODE_SAVED 0x20

// doc_name's size, the terminator included.
#define PRINT_DOC_NAME_SIZE 40

class PRINTDB_CLASS : public PRINT_CLASS {
public:
    PRINTDB_CLASS();
    ~PRINTDB_CLASS();

    // The module that holds the PRINTDB template and the two callbacks;
    // an application gives it before its first start_job.
    void set_instance(HINSTANCE module);
    HINSTANCE get_instance() const;

    // Nonzero when a job is open (or, with PRN_SETUP_ONLY, when the user
    // confirmed Print Setup). Every nonzero return without PRN_SETUP_ONLY
    // must be followed by end_job with the same owner.
    WORD start_job(HWND owner, LPCSTR name, BYTE options);
    void end_job(HWND owner);
    BOOL job_ok() const;
    BOOL page_selected(WORD page) const;
    int show_print_error(HWND owner, int16_t code);
    int report_error(HWND owner);
    void install_abort_proc();
    void free_proc_instances();
    void request_abort();
    BYTE abort_requested() const;

    // Paged text output on the open job: begin_output, then every line of
    // the document with print_line, again for as long as end_output says 1.
    void begin_output();
    void print_line(int16_t column, int16_t advance, LPCSTR text);
    BOOL end_output();

    BYTE get_flags() const;
    LPCSTR get_doc_name() const;
    HWND get_dialog() const;
    void set_user_abort(BYTE value);
    void set_page_height(WORD value);
    void set_page_width(int16_t value);
    void set_line_height(int16_t value);
    void set_column_width(int16_t value);
    void set_line_y(int16_t value);
    void set_pass_page(BYTE value);
    void set_pages_done(BYTE value);

    BYTE user_abort;
    BYTE print_flags;
    BYTE pass_page;
    BYTE pages_done;
    WORD page_height;
    int16_t page_width;
    int16_t line_height;
    int16_t column_width;
    int16_t line_y;
    char doc_name[PRINT_DOC_NAME_SIZE];
    FARPROC abort_proc;
    FARPROC dialog_proc;
    HWND printing_dialog;
    HINSTANCE instance;
    PRINTDLG print_dlg;
    DEVMODE saved_devmode;
    DEVNAMES devnames_header;

private:
    void pass_saved_devmode();
    void keep_returned_blocks();
    void read_device();
    // The printer DC belongs to the job: deleted when the job ends.
    void delete_printer_dc();
};

// The one print service; both callbacks act on it.
extern PRINTDB_CLASS g_printdb;

// Exported procedures that Windows calls: the abort procedure while the job
// spools, and the Printing dialog's procedure.
BOOL ABORTPROC(HDC hdc, int16_t code);
BOOL PRINTPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
