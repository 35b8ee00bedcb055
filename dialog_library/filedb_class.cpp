// FILEDB_CLASS: the file-problem messages, titled with the application's
// caption and naming the file at the end of `path`, and the two opens that
// report their own failures.
#include "dialog_library/file_object.h"
#include "dialog_library/path_helpers.h"

namespace {

// Both local buffers of a message are 40 bytes; a DOS 8.3 name (12
// characters) always fits, a longer name is cut.
constexpr UINT MESSAGE_BUFFER_SIZE = 40;

struct FileMessage {
    LPCSTR text;
    UINT style;
};

const FileMessage FILE_MESSAGES[] = {
    {"Memory error, task aborted", MB_OK | MB_ICONEXCLAMATION},
    {"Cannot open file %s", MB_OK | MB_ICONEXCLAMATION},
    {"File %s is wrong type", MB_OK | MB_ICONEXCLAMATION},
    {"Cannot create file %s", MB_OK | MB_ICONEXCLAMATION},
    {"Replace existing %s", MB_YESNO | MB_ICONQUESTION},
    {"File %s is wrong version", MB_OK | MB_ICONEXCLAMATION},
};

}  // namespace

FILEDB_CLASS::FILEDB_CLASS()
    : path{}, file_spec{}, pattern{}, caption{}, description{}, message_caption(nullptr), options(0),
      description_type(0), launch_flags(0), instance(0)
{
    copy_text(pattern, sizeof pattern, "*.*");
}

WORD FILEDB_CLASS::show_file_message(HWND owner, WORD kind)
{
    if (kind > FM_WRONG_VERSION) return 0;

    // The name part is upper-cased in place, for every kind.
    LPSTR name = find_last_char(path, '\\');
    name = name ? AnsiNext(name) : path;
    upper_ascii(name);
    char name_buffer[MESSAGE_BUFFER_SIZE];
    copy_text(name_buffer, sizeof name_buffer, name);

    char message[MESSAGE_BUFFER_SIZE];
    if (kind == FM_MEMORY_ERROR)
        copy_text(message, sizeof message, FILE_MESSAGES[kind].text);
    else
        wsprintf(message, sizeof message, FILE_MESSAGES[kind].text, name_buffer);
    return static_cast<WORD>(
        MessageBox(owner, message, message_caption ? message_caption : "", FILE_MESSAGES[kind].style));
}

WORD FILEDB_CLASS::open_for_reading(HWND owner)
{
    if (open(path, OF_REOPEN | OF_READ) == HFILE_ERROR) {
        show_file_message(owner, FM_CANNOT_OPEN);
        return 0;
    }
    return 1;
}

WORD FILEDB_CLASS::open_for_writing(HWND owner)
{
    // Only a Yes replaces the file: a box that could not be shown (0) keeps it.
    if ((options & FILE_CONFIRM_REPLACE) && show_file_message(owner, FM_REPLACE_EXISTING) != IDYES) return 0;
    if (open(path, OF_REOPEN | OF_CREATE) == HFILE_ERROR) {
        show_file_message(owner, FM_CANNOT_CREATE);
        return 0;
    }
    return 1;
}
