// Filling the File Open dialog's two lists for a directory of 10,000 files
// (DlgDirList with 0xC010 and with 0 into sorted list boxes) against
// reading the same directory with readdir alone.
#include <benchmark/benchmark.h>

#include <dirent.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "platform/testing.h"
#include "platform/win16.h"
#include "tests/support/platform_fixture.h"

namespace {

// A temporary directory of 10,000 files (one in ten with a long name, so
// that aliases are made) and a dozen subdirectories, made once.
class BigDirectory {
public:
    static BigDirectory& get() {
        static BigDirectory d;
        return d;
    }
    ~BigDirectory() { remove_tree(m_path); }
    const std::string& path() const { return m_path; }

private:
    BigDirectory() : m_path(make_temp_dir()) {
        for (int i = 0; i < 10000; ++i) {
            char name[64];
            if (i % 10 == 0) std::snprintf(name, sizeof name, "/experiment number %05d.vrl", i);
            else std::snprintf(name, sizeof name, "/f%05d.vrl", i);
            std::ofstream(m_path + name);
        }
        for (int i = 0; i < 12; ++i) mkdir((m_path + "/dir" + std::to_string(i)).c_str(), 0755);
    }
    std::string m_path;
};

// A window with the dialog's sorted list boxes 52 (files) and 53
// (directories and drives), in the big directory.
class OpenDialogLists {
public:
    OpenDialogLists() {
        headless::reset();
        if (chdir(BigDirectory::get().path().c_str()) != 0) return;
        WNDCLASS wc{};
        wc.lpfnWndProc = DefWindowProc;
        wc.hInstance = 1;
        wc.lpszClassName = "dir_list_bench";
        RegisterClass(&wc);
        dialog = CreateWindow("dir_list_bench", "File Open", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, 0, 0, 1, nullptr);
        for (int id : {52, 53})
            CreateWindow("listbox", "", WS_CHILD | WS_VISIBLE | LBS_SORT | LBS_NOTIFY | WS_VSCROLL, 0, 0, 100, 200, dialog,
                         static_cast<HMENU>(id), 1, nullptr);
    }
    ~OpenDialogLists() { headless::reset(); }
    HWND dialog = 0;
};

void BM_DlgDirList_DirectoriesAndDrives(benchmark::State& state) {
    OpenDialogLists lists;
    for (auto _ : state) {
        char spec[96] = "*.vrl";
        benchmark::DoNotOptimize(DlgDirList(lists.dialog, spec, 53, 0, DDL_EXCLUSIVE | DDL_DRIVES | DDL_DIRECTORY));
    }
}
BENCHMARK(BM_DlgDirList_DirectoriesAndDrives)->Unit(benchmark::kMillisecond);

void BM_DlgDirList_ReadWriteFiles(benchmark::State& state) {
    OpenDialogLists lists;
    for (auto _ : state) {
        char spec[96] = "*.vrl";
        benchmark::DoNotOptimize(DlgDirList(lists.dialog, spec, 52, 0, DDL_READWRITE));
    }
    state.counters["entries"] = static_cast<double>(SendDlgItemMessage(lists.dialog, 52, LB_GETCOUNT, 0, 0));
}
BENCHMARK(BM_DlgDirList_ReadWriteFiles)->Unit(benchmark::kMillisecond);

// The floor: the same directory read with readdir and nothing else.
void BM_Readdir_Alone(benchmark::State& state) {
    const std::string& path = BigDirectory::get().path();
    for (auto _ : state) {
        int count = 0;
        if (DIR* d = opendir(path.c_str())) {
            while (dirent* e = readdir(d)) count += e->d_name[0] != '.';
            closedir(d);
        }
        benchmark::DoNotOptimize(count);
    }
}
BENCHMARK(BM_Readdir_Alone)->Unit(benchmark::kMillisecond);

}  // namespace
