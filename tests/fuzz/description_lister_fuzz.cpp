// libFuzzer target for the description lister of the File Open dialog:
// every input becomes up to four files (split at 0xFF bytes) and the list
// entries that name them, and list_descriptions must leave the list with
// as many entries, each its file's name, a blank and a tab, and a
// description or "<Wrong type!>" within 81 characters, and no file open.
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "dialog_library/file_object.h"
#include "platform/kernel/dos_handles.h"
#include "platform/test_driver.h"
#include "platform/win16.h"
#include "resources/pelldlg_ids.h"

namespace {

char g_directory[64];
HWND g_dialog = 0;
const char* const k_names[] = {"a.vrl", "b.vrl", "c.vrl", "d.vrl"};

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "description lister: %s\n", what);
    std::abort();
}

void remove_scratch() {
    for (const char* name : k_names) unlink((std::string(g_directory) + "/" + name).c_str());
    rmdir(g_directory);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    test_driver::reset();
    const char* base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    std::snprintf(g_directory, sizeof g_directory, "%s/pellix-fuzz-XXXXXX", base);
    if (!mkdtemp(g_directory) || chdir(g_directory) != 0) fail("no scratch directory");
    std::atexit(remove_scratch);
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.hInstance = 1;
    wc.lpszClassName = "description_fuzz";
    RegisterClass(&wc);
    g_dialog = CreateWindow("description_fuzz", "File Open", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, 0, 0, 1, nullptr);
    CreateWindow("listbox", "", WS_CHILD | WS_VISIBLE | LBS_SORT, 0, 0, 100, 200, g_dialog,
                 static_cast<HMENU>(ID_FILE_LIST), 1, nullptr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    // The first two bytes: the description type, then which entries list
    // a missing file or carry a blank and more after the name.
    WORD type = static_cast<WORD>(data[0] | (data[1] & 0x0F) << 8);
    uint8_t odd = data[1];
    data += 2;
    size -= 2;
    std::vector<std::string> contents(1);
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0xFF && contents.size() < 4) contents.emplace_back();
        else contents.back() += static_cast<char>(data[i]);
    }
    HWND list = GetDlgItem(g_dialog, ID_FILE_LIST);
    SendMessage(list, LB_RESETCONTENT, 0, 0);
    std::vector<std::string> expected_names;
    for (size_t i = 0; i < contents.size(); ++i) {
        std::string path = std::string(g_directory) + "/" + k_names[i];
        int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0) fail("cannot write an input file");
        if (!contents[i].empty() && write(fd, contents[i].data(), contents[i].size()) != static_cast<ssize_t>(contents[i].size()))
            fail("short write of an input file");
        close(fd);
        std::string entry = k_names[i];
        if (odd & (1 << i)) entry[0] = 'z';                     // a file that is not there
        if (odd & (0x10 << i)) entry += " \told description";  // listed before, with a description
        SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.c_str()));
        expected_names.push_back(entry.substr(0, entry.find(' ')));
    }
    LRESULT before = SendMessage(list, LB_GETCOUNT, 0, 0);

    g_filedb.description_type = type;
    g_filedb.list_descriptions(g_dialog);
    if (g_filedb.handle || dos::open_file_count() != 0) fail("a file was left open");
    if (SendMessage(list, LB_GETCOUNT, 0, 0) != before) fail("the number of entries changed");
    for (LRESULT i = 0; i < before; ++i) {
        LRESULT length = SendMessage(list, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0);
        if (length < 0 || length > 81) fail("an entry longer than 81 characters");
        std::string text(static_cast<size_t>(length) + 1, '\0');
        SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&text[0]));
        text.resize(static_cast<size_t>(length));
        size_t separator = text.find(" \t");
        if (separator == std::string::npos) fail("an entry without its separator");
        std::string name = text.substr(0, separator);
        bool known = false;
        for (const std::string& n : expected_names) known = known || n == name;
        if (!known) fail("an entry that names no listed file");
        if (name[0] == 'z' && text.substr(separator + 2) != "<Wrong type!>") fail("a missing file was described");
    }
    return 0;
}
