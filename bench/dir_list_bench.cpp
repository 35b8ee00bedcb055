// The File Open dialog's two lists (DlgDirList with 0xC010 and with 0 into
// sorted list boxes), each against its floor measured in the same
// iteration. The counter "ratio" is the dialog's time over the floor's.
//
// - files: a directory of 10,000 files, as the dialog sees it unchanged,
//   against readdir and one stat per entry;
// - directories and files of 10,000 and 100,000 entries (and 1,000,000
//   with PELLIX_BENCH_MILLION=1), changed before every step, so the whole
//   listing and its names are made again each time: the directory list
//   against readdir alone (d_type, no stat), the file list against readdir,
//   one stat per entry and the names sorted with qsort; "per_entry_us" is
//   the dialog's time per entry, which should not grow with the size;
// - a dialog step in a 3-file subdirectory of a 100,000-entry directory
//   against the same step in a small tree ("ratio" is big over small).
#include <benchmark/benchmark.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/paired_timing.h"
#include "platform/kernel/dos_directory.h"
#include "platform/test_driver.h"
#include "platform/win16.h"
#include "tests/support/platform_fixture.h"

namespace {

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void touch(const std::string& path) {
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd >= 0) close(fd);
}

// A temporary directory of `files` files (one in ten with a long name, so
// that aliases are made) and `dirs` subdirectories, made once per size.
class TestDirectory {
public:
    static TestDirectory& get(int files, int dirs) {
        static std::map<std::pair<int, int>, std::unique_ptr<TestDirectory>> made;
        auto& d = made[{files, dirs}];
        if (!d) d.reset(new TestDirectory(files, dirs));
        return *d;
    }
    ~TestDirectory() { remove_tree(m_path); }
    const std::string& path() const { return m_path; }

private:
    TestDirectory(int files, int dirs) : m_path(make_temp_dir()) {
        for (int i = 0; i < files; ++i) {
            char name[64];
            if (i % 10 == 0) std::snprintf(name, sizeof name, "/experiment number %06d.vrl", i);
            else std::snprintf(name, sizeof name, "/f%06d.vrl", i);
            touch(m_path + name);
        }
        for (int i = 0; i < dirs; ++i) mkdir((m_path + "/dir" + std::to_string(i)).c_str(), 0755);
    }
    std::string m_path;
};

// The floor: the directory read with readdir and one stat per entry.
int readdir_and_stat(const std::string& path) {
    int count = 0;
    if (DIR* d = opendir(path.c_str())) {
        int fd = dirfd(d);
        struct stat st;
        while (dirent* e = readdir(d)) count += fstatat(fd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0;
        closedir(d);
    }
    return count;
}

// The directory list's floor: readdir alone, telling directories by d_type.
int readdir_directories(const std::string& path) {
    int count = 0;
    if (DIR* d = opendir(path.c_str())) {
        while (dirent* e = readdir(d)) count += e->d_type == DT_DIR;
        closedir(d);
    }
    return count;
}

// The file list's floor: readdir, one stat per file (d_type tells the
// directories, which need none), and the names of the files sorted with
// qsort: the first 32,767 of them, all that a list box takes, picked out
// first where there are more.
int readdir_stat_and_sort(const std::string& path) {
    std::vector<char*> names;
    if (DIR* d = opendir(path.c_str())) {
        int fd = dirfd(d);
        struct stat st;
        while (dirent* e = readdir(d))
            if (e->d_type != DT_DIR && fstatat(fd, e->d_name, &st, 0) == 0 && S_ISREG(st.st_mode))
                names.push_back(strdup(e->d_name));
        closedir(d);
    }
    const size_t list_box_capacity = 0x7FFF;
    size_t kept = names.size();
    if (kept > list_box_capacity) {
        std::nth_element(names.begin(), names.begin() + list_box_capacity, names.end(),
                         [](const char* a, const char* b) { return std::strcmp(a, b) < 0; });
        kept = list_box_capacity;
    }
    std::qsort(names.data(), kept, sizeof(char*), [](const void* a, const void* b) {
        return std::strcmp(*static_cast<char* const*>(a), *static_cast<char* const*>(b));
    });
    int count = static_cast<int>(names.size());
    for (char* name : names) std::free(name);
    return count;
}

// A window with the dialog's sorted list boxes 52 (files) and 53
// (directories and drives), in the given directory.
class OpenDialogLists {
public:
    explicit OpenDialogLists(const std::string& where) {
        test_driver::reset();
        if (chdir(where.c_str()) != 0) return;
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
    ~OpenDialogLists() { test_driver::reset(); }

    void list_files() {
        char spec[96] = "*.vrl";
        benchmark::DoNotOptimize(DlgDirList(dialog, spec, 52, 0, DDL_READWRITE));
    }
    void list_directories() {
        char spec[96] = "*.vrl";
        benchmark::DoNotOptimize(DlgDirList(dialog, spec, 53, 0, DDL_EXCLUSIVE | DDL_DRIVES | DDL_DIRECTORY));
    }
    // One step of the dialog: both lists filled again, as after Enter.
    void step() {
        list_files();
        list_directories();
    }
    HWND dialog = 0;
};

void report(benchmark::State& state, double work, double floor) {
    state.counters["floor_ms"] = benchmark::Counter(floor * 1000 / static_cast<double>(state.iterations()));
    state.counters["ratio"] = floor > 0 ? work / floor : 0;
}

void BM_FileList_10000Files(benchmark::State& state) {
    const std::string& path = TestDirectory::get(10000, 12).path();
    OpenDialogLists lists(path);
    lists.list_files();  // the first look reads the directory
    double work = 0, floor = 0;
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        lists.list_files();
        work += seconds_since(start);
        start = Clock::now();
        benchmark::DoNotOptimize(readdir_and_stat(path));
        floor += seconds_since(start);
    }
    state.counters["entries"] = static_cast<double>(SendDlgItemMessage(lists.dialog, 52, LB_GETCOUNT, 0, 0));
    report(state, work, floor);
}
BENCHMARK(BM_FileList_10000Files)->Unit(benchmark::kMillisecond);

// Every step finds the directory changed (a file made or removed), so the
// view reads it again and names every entry anew. One in ten entries is a
// directory.
template <typename Work, typename Floor>
void run_changed(benchmark::State& state, Work work, Floor floor) {
    const int entries = static_cast<int>(state.range(0));
    const std::string& path = TestDirectory::get(entries - entries / 10, entries / 10).path();
    OpenDialogLists lists(path);
    const std::string extra = path + "/changed.vrl";
    work(lists);  // the first look reads the directory and names every entry
    bench::PairedTiming timing;
    bool present = false;
    for (auto _ : state) {
        if ((present = !present)) touch(extra);
        else unlink(extra.c_str());
        timing.run(state, [&] { work(lists); }, [&] { benchmark::DoNotOptimize(floor(path)); });
    }
    unlink(extra.c_str());
    timing.report(state);
    state.counters["per_entry_us"] = state.counters["work_us"] / entries;
}

void BM_DirectoryList_Changed(benchmark::State& state) {
    run_changed(state, [](OpenDialogLists& lists) { lists.list_directories(); }, readdir_directories);
}
BENCHMARK(BM_DirectoryList_Changed)->Arg(10000)->Arg(100000)->UseManualTime()->MinTime(2)->Unit(benchmark::kMillisecond);

void BM_FileList_Changed(benchmark::State& state) {
    run_changed(state, [](OpenDialogLists& lists) { lists.list_files(); }, readdir_stat_and_sort);
}
BENCHMARK(BM_FileList_Changed)->Arg(10000)->Arg(100000)->UseManualTime()->MinTime(2)->Unit(benchmark::kMillisecond);

// The first look at a directory of 100,000 entries (the view has not seen
// it yet in this run): every entry named from nothing, against readdir
// alone. It happens once per directory and run.
void BM_DirectoryList_FirstLook(benchmark::State& state) {
    const int entries = static_cast<int>(state.range(0));
    const std::string& path = TestDirectory::get(entries - entries / 10, entries / 10).path();
    OpenDialogLists lists(path);
    bench::PairedTiming timing;
    for (auto _ : state) {
        dos::DirectoryCache::instance().clear();
        timing.run(state, [&] { lists.list_directories(); }, [&] { benchmark::DoNotOptimize(readdir_directories(path)); });
    }
    timing.report(state);
}
BENCHMARK(BM_DirectoryList_FirstLook)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond);

// A million entries only on request, since the directory takes a while to
// make (once per run), and a few steps of each.
const bool g_million_registered = [] {
    const char* million = std::getenv("PELLIX_BENCH_MILLION");
    if (!million || *million != '1') return false;
    benchmark::RegisterBenchmark("BM_DirectoryList_Changed", BM_DirectoryList_Changed)
        ->Arg(1000000)->UseManualTime()->Iterations(8)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_FileList_Changed", BM_FileList_Changed)
        ->Arg(1000000)->UseManualTime()->Iterations(4)->Unit(benchmark::kMillisecond);
    return true;
}();

// The same dialog step in "sub" (three files) under a directory of 100,000
// entries and under one of ten.
class NestedTree {
public:
    explicit NestedTree(int siblings) : m_root(make_temp_dir()) {
        for (int i = 0; i < siblings; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "/s%06d.vrl", i);
            touch(m_root + name);
        }
        mkdir((m_root + "/sub").c_str(), 0755);
        for (const char* name : {"/sub/a.vrl", "/sub/b.vrl", "/sub/c.vrl"}) touch(m_root + name);
    }
    ~NestedTree() { remove_tree(m_root); }
    std::string sub() const { return m_root + "/sub"; }

private:
    std::string m_root;
};

void BM_DialogStep_SubdirectoryOfAHugeDirectory(benchmark::State& state) {
    static NestedTree big(100000), small(10);
    double big_time = 0, small_time = 0;
    {
        OpenDialogLists lists(big.sub());
        lists.step();
        for (auto _ : state) {
            Clock::time_point start = Clock::now();
            lists.step();
            big_time += seconds_since(start);
        }
    }
    OpenDialogLists lists(small.sub());
    lists.step();
    for (int i = 0; i < static_cast<int>(state.iterations()); ++i) {
        Clock::time_point start = Clock::now();
        lists.step();
        small_time += seconds_since(start);
    }
    state.counters["small_tree_us"] = benchmark::Counter(small_time * 1e6 / static_cast<double>(state.iterations()));
    state.counters["ratio"] = small_time > 0 ? big_time / small_time : 0;
}
BENCHMARK(BM_DialogStep_SubdirectoryOfAHugeDirectory)->Unit(benchmark::kMicrosecond);

}  // namespace
