// Shared helpers of the file dialog and results file tests.
#include "tests/support/file_dialog_support.h"

#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "platform/kernel/journal.h"
#include "platform/test_driver.h"

ScratchDirectory::ScratchDirectory()
{
    char previous[4096];
    if (getcwd(previous, sizeof previous)) m_previous = previous;
    char pattern[] = "/tmp/pellix-files-XXXXXX";
    const char* made = mkdtemp(pattern);
    m_path = made ? made : "";
    if (!m_path.empty() && chdir(m_path.c_str()) != 0) m_path.clear();
}

ScratchDirectory::~ScratchDirectory()
{
    if (!m_previous.empty() && chdir(m_previous.c_str()) != 0) chdir("/");
    std::error_code ignored;
    if (!m_path.empty()) {
        // Read-only entries and directories are made writable again first.
        for (auto& entry : std::filesystem::recursive_directory_iterator(m_path, ignored))
            std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(m_path, ignored);
    }
}

void ScratchDirectory::make_directory(const std::string& relative) const
{
    std::filesystem::create_directories(at(relative));
}

void ScratchDirectory::write(const std::string& relative, const std::vector<uint8_t>& bytes) const
{
    std::ofstream out(at(relative), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<uint8_t> ScratchDirectory::read(const std::string& relative) const
{
    std::ifstream in(at(relative), std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool ScratchDirectory::exists(const std::string& relative) const
{
    return std::filesystem::exists(at(relative));
}

namespace {

void schedule(std::shared_ptr<std::vector<std::function<void()>>> steps, size_t next)
{
    if (next >= steps->size()) return;
    test_driver::when_idle([steps, next] {
        schedule(steps, next + 1);
        (*steps)[next]();
    });
}

}  // namespace

void run_steps_when_idle(std::vector<std::function<void()>> steps)
{
    schedule(std::make_shared<std::vector<std::function<void()>>>(std::move(steps)), 0);
}

std::string window_text(HWND hwnd)
{
    char text[256] = {};
    GetWindowText(hwnd, text, sizeof text);
    return text;
}

std::string item_text(HWND dialog, int16_t id)
{
    return window_text(GetDlgItem(dialog, id));
}

ShownBox answer_message_box(int answer)
{
    ShownBox box;
    HWND hwnd = GetActiveWindow();
    box.caption = window_text(hwnd);
    box.text = item_text(hwnd, -1);
    if (journal::enabled()) {
        for (auto it = journal::entries().rbegin(); it != journal::entries().rend(); ++it)
            if (it->name == "MessageBox" && it->args.size() >= 2) {
                box.style = it->args[1];
                break;
            }
    }
    HWND button = GetDlgItem(hwnd, static_cast<int16_t>(answer));
    if (button) test_driver::click_center(button);
    return box;
}

std::vector<std::string> list_entries(HWND list)
{
    std::vector<std::string> entries;
    LRESULT count = SendMessage(list, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        LRESULT length = SendMessage(list, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0);
        std::string text(static_cast<size_t>(length > 0 ? length : 0) + 1, '\0');
        SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&text[0]));
        text.resize(static_cast<size_t>(length > 0 ? length : 0));
        entries.push_back(text);
    }
    return entries;
}

void click_list_entry(HWND list, int index, bool twice)
{
    SendMessage(list, LB_SETTOPINDEX, static_cast<WPARAM>(index), 0);
    RECT item{};
    SendMessage(list, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
    int x = (item.left + item.right) / 2;
    int y = (item.top + item.bottom) / 2;
    if (twice)
        test_driver::double_click(list, x, y);
    else
        test_driver::click(list, x, y);
}

void type_into(HWND edit, const char* text)
{
    test_driver::click_center(edit);
    test_driver::key(VK_HOME);
    test_driver::key(VK_END, 1);  // Shift+End selects the whole line
    if (*text)
        test_driver::type(text);
    else
        test_driver::key(VK_DELETE);
}

std::string upper(std::string text)
{
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}
