// Helpers for tests of the file dialogs and the results file: a scratch
// directory that is the current directory while it lives, whole files read
// and written, steps run one per idle moment, and message boxes read and
// answered as a person would.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/win16.h"

// A fresh directory under /tmp that is the process's (and so drive C:'s)
// current directory until destroyed; then the old one is current again and
// the tree is removed.
class ScratchDirectory {
public:
    ScratchDirectory();
    ~ScratchDirectory();
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    const std::string& path() const { return m_path; }
    // Linux paths of entries, relative to the scratch directory.
    std::string at(const std::string& relative) const { return m_path + "/" + relative; }
    void make_directory(const std::string& relative) const;
    void write(const std::string& relative, const std::vector<uint8_t>& bytes) const;
    std::vector<uint8_t> read(const std::string& relative) const;
    bool exists(const std::string& relative) const;

private:
    std::string m_path;
    std::string m_previous;
};

// Runs each step the next time the program waits for input, one after the
// other, so that modal loops can be driven from inside.
void run_steps_when_idle(std::vector<std::function<void()>> steps);

// The text, caption and style of a message box that is up, and the answer
// given to it.
struct ShownBox {
    std::string text;
    std::string caption;
    long style = -1;  // from the journal; -1 when it was off
};
// Reads the active window as a message box and clicks its button `answer`
// (IDOK, IDYES, IDNO, ...).
ShownBox answer_message_box(int answer);

// The text of a window, and of a dialog's control.
std::string window_text(HWND hwnd);
std::string item_text(HWND dialog, int16_t id);
// The entries of a list box, in order.
std::vector<std::string> list_entries(HWND list);
// Clicks (or double-clicks) the middle of entry `index` of a list box.
void click_list_entry(HWND list, int index, bool twice = false);
// Replaces the text of an edit as a user would: focus, select all, type.
void type_into(HWND edit, const char* text);

std::string upper(std::string text);
