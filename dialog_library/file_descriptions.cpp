// list_descriptions: each file of the open dialog's file list is shown with
// the one-line description at the start of the file (type word, length
// word, text), or with "<Wrong type!>" when it does not carry that header.
#include "dialog_library/dialog_helpers.h"
#include "dialog_library/file_object.h"
#include "dialog_library/path_helpers.h"
#include "resources/pelldlg_ids.h"

namespace {

// 81 characters and a NUL: a name of up to 12 characters and the separator
// leave at least 67 for the description.
constexpr UINT ENTRY_SIZE = 82;
const char WRONG_TYPE_MARK[] = "<Wrong type!>";

}  // namespace

void FILEDB_CLASS::list_descriptions(HWND dialog)
{
    DIALOG_CLASS dlg(dialog);
    int16_t count = dlg.list_count(ID_FILE_LIST);
    for (int16_t i = 0; i < count; ++i) {
        char entry[ENTRY_SIZE];
        dlg.list_get_text(ID_FILE_LIST, i, entry, sizeof entry);
        dlg.list_delete(ID_FILE_LIST, i);
        cut_at_blank(entry);
        UINT name_length = static_cast<UINT>(lstrlen(entry));

        bool described = false;
        if (open(entry, OF_PARSE) != HFILE_ERROR && open(entry, OF_REOPEN | OF_READ) != HFILE_ERROR) {
            // A file shorter than its header is of the wrong type: a stale
            // read_value is never taken for a type or a length.
            WORD type = read_word();
            if (read_status == 0 && (type == description_type || type == static_cast<WORD>(description_type + 1))) {
                WORD length = read_word();
                if (read_status == 0) {
                    append_tab_separator(entry, sizeof entry);
                    UINT used = static_cast<UINT>(lstrlen(entry));
                    UINT room = sizeof entry - 1 - used;
                    // A longer announced description is cut to what fits.
                    WORD wanted = length < room ? length : static_cast<WORD>(room);
                    read(entry + used, wanted);
                    entry[used + wanted] = 0;
                    // A description shorter than announced is not trusted.
                    described = read_status == 0;
                }
            }
            close();
        }
        if (!described) {
            entry[name_length] = 0;
            append_tab_separator(entry, sizeof entry);
            append_text(entry, sizeof entry, WRONG_TYPE_MARK);
        }
        dlg.list_insert(ID_FILE_LIST, i, entry);
    }
}
