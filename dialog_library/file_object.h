// The file object of the dialog library: FILE_CLASS over OpenFile and the
// _l* calls with its reopen buffer, and FILEDB_CLASS with everything the
// file dialogs take and leave (path, file specification, pattern, caption,
// description), the file-problem messages and the dialog launchers.
#pragma once

#include "platform/win16.h"

// Kinds of show_file_message.
enum : WORD {
    FM_MEMORY_ERROR = 0,
    FM_CANNOT_OPEN = 1,
    FM_WRONG_TYPE = 2,
    FM_CANNOT_CREATE = 3,
    FM_REPLACE_EXISTING = 4,
    FM_WRONG_VERSION = 5,
};

// FILEDB_CLASS::options: open_for_writing asks before replacing a file.
constexpr WORD FILE_CONFIRM_REPLACE = 2;
// Launch flags: the dialog centres itself over its parent window.
constexpr BYTE DLG_CENTER = 1;

constexpr UINT FILE_PATH_SIZE = 96;
constexpr UINT FILE_SPEC_SIZE = 16;
constexpr UINT FILE_PATTERN_SIZE = 6;
constexpr UINT FILE_CAPTION_SIZE = 41;
constexpr UINT FILE_DESCRIPTION_SIZE = 41;

class FILE_CLASS {
public:
    FILE_CLASS();
    // Closes a file that is still open.
    ~FILE_CLASS();
    FILE_CLASS(const FILE_CLASS&) = delete;
    FILE_CLASS& operator=(const FILE_CLASS&) = delete;

    // OpenFile through reopen_buffer; the handle is kept when the mode
    // leaves a file open. Returns OpenFile's result (HFILE_ERROR on failure).
    HFILE open(LPCSTR name, UINT mode);
    // Reads into read_value and returns the byte or little-endian word from
    // its start; read_status is the low byte of (delivered - asked), so a
    // short read returns what read_value held before.
    BYTE read_byte();
    WORD read_word();
    void read(void* buffer, WORD count);
    // Closes the file that is open, if any; close_status tells whether it
    // landed.
    void close();

    OFSTRUCT reopen_buffer;
    HFILE handle;
    BYTE read_status;
    BYTE read_value[4];
    // What _lclose gave for the file last closed: 0, or HFILE_ERROR when a
    // file being written did not land (a new file that could not take the
    // old one's place, a write that failed). A close with no file open
    // leaves it as it was.
    HFILE close_status;
};

class FILEDB_CLASS : public FILE_CLASS {
public:
    FILEDB_CLASS();

    // A message box about the file named at the end of `path` (upper-cased
    // in place); returns MessageBox's answer.
    WORD show_file_message(HWND owner, WORD kind);
    // Open `path` through reopen_buffer for reading, or create or truncate
    // it for writing; on failure the matching message has been shown and
    // the result is 0.
    WORD open_for_reading(HWND owner);
    WORD open_for_writing(HWND owner);

    // The four modal file dialogs, on this object's instance. Open: 1 when a
    // file was chosen. Save as: 1 for a file just created empty, 2 for an
    // existing one. 0 when cancelled, -1 when the dialog cannot be created.
    int16_t run_file_open_dialog(HWND parent, BYTE flags);
    int16_t run_file_saveas_dialog(HWND parent, BYTE flags);
    int16_t run_description_open_dialog(HWND parent, WORD type, BYTE flags);
    int16_t run_description_saveas_dialog(HWND parent, BYTE flags);

    // Rewrites every entry of the open dialog's file list as its name, a
    // blank, a tab and the file's description (or "<Wrong type!>").
    void list_descriptions(HWND dialog);

    char path[FILE_PATH_SIZE];
    char file_spec[FILE_SPEC_SIZE];
    char pattern[FILE_PATTERN_SIZE];
    char caption[FILE_CAPTION_SIZE];
    char description[FILE_DESCRIPTION_SIZE];
    LPCSTR message_caption;  // not owned
    WORD options;
    WORD description_type;
    BYTE launch_flags;
    HINSTANCE instance;
};

// The program's one file object; the dialog procedures always work on it.
extern FILEDB_CLASS g_filedb;
