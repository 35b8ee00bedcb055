// Creating a file over an existing one: the old file stays whole until
// every write has gone through and the handle is closed, whatever fails or
// stops the process in between, and the new file keeps the old one's mode.
#include <gtest/gtest.h>

#include <dirent.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/kernel/dos_replace.h"
#include "platform/kernel/process_start.h"
#include "tests/support/files_fixture.h"

namespace {

// A saver stopped at one step of completing its save, until it is killed.
int g_stopped_pipe = -1;
dos::SaveStep g_stop_at = dos::SaveStep::flushing;

[[noreturn]] void stop_here() {
    (void)::write(g_stopped_pipe, "s", 1);
    for (;;) pause();
}

void stop_at_the_chosen_step(dos::SaveStep step) {
    if (step == g_stop_at) stop_here();
}

class SafeReplace : public FilesTest {
protected:
    void SetUp() override {
        FilesTest::SetUp();
        write("keep.vrl", old_content);
    }

    // Every name in the directory, hidden ones too.
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        if (DIR* d = opendir(dir.c_str())) {
            while (dirent* e = readdir(d))
                if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") out.push_back(e->d_name);
            closedir(d);
        }
        return out;
    }

    // Saves `content` over keep.vrl; whether it landed.
    bool save(const std::string& content) {
        OFSTRUCT save_of{};
        HFILE h = OpenFile("keep.vrl", &save_of, OF_CREATE);
        if (h == HFILE_ERROR) return false;
        bool written = _lwrite(h, content.data(), static_cast<UINT>(content.size())) == content.size();
        return _lclose(h) == 0 && written;
    }
    size_t hidden_count() const {
        size_t n = 0;
        for (const std::string& name : names()) n += name[0] == '.';
        return n;
    }

    // Runs `body` in a child process and gives its exit code.
    template <typename F>
    static int in_child(F body) {
        pid_t pid = fork();
        if (pid == 0) _exit(body());
        int status = 0;
        waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    const std::string old_content = std::string(207, 'o');
    const std::string new_content = std::string(207, 'n');
    OFSTRUCT of{};
};

// The file size limit stops the write at the byte given; with SIGXFSZ
// ignored from the start, as every program has it, the write returns short
// or fails, as on a full disk, and the process lives on.
TEST_F(SafeReplace, AWriteThatFailsAnywhereLeavesTheOldFileWhole) {
    for (rlim_t limit : {rlim_t{0}, rlim_t{100}, rlim_t{206}}) {
        int code = in_child([&] {
            signal(SIGXFSZ, SIG_DFL);
            kernel::start_process();
            struct rlimit small {limit, limit};
            if (setrlimit(RLIMIT_FSIZE, &small) != 0) return 10;
            OFSTRUCT child_of{};
            HFILE h = OpenFile("keep.vrl", &child_of, OF_CREATE);
            if (h == HFILE_ERROR) return 11;
            UINT n = _lwrite(h, new_content.data(), static_cast<UINT>(new_content.size()));
            bool short_write = n != new_content.size();
            bool closed = _lclose(h) == 0;
            return short_write && !closed ? 0 : 12;
        });
        EXPECT_EQ(code, 0) << "limit " << limit;
        EXPECT_EQ(read("keep.vrl"), old_content) << "limit " << limit;
        EXPECT_EQ(names(), std::vector<std::string>{"keep.vrl"}) << "limit " << limit;
    }
}

TEST_F(SafeReplace, AProcessKilledBetweenWritesLeavesTheOldFileWhole) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t pid = fork();
    if (pid == 0) {
        OFSTRUCT child_of{};
        HFILE h = OpenFile("keep.vrl", &child_of, OF_CREATE);
        _lwrite(h, new_content.data(), 100);
        (void)::write(ready[1], "w", 1);
        for (;;) pause();
    }
    char c;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    EXPECT_EQ(read("keep.vrl"), old_content) << "a reader sees the old file while it is being replaced";
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    close(ready[0]);
    close(ready[1]);
    EXPECT_EQ(read("keep.vrl"), old_content);
    // What the killed process wrote is left under a hidden name only.
    for (const std::string& name : names()) EXPECT_TRUE(name == "keep.vrl" || name[0] == '.') << name;
}

// Killed at any step of a save, the saver leaves readers the old file or
// the whole new one. Its hidden file stays while it lives, even through
// another save of the name, and the first save after its death removes it.
TEST_F(SafeReplace, ASaveKilledAtAnyStepLeavesOldOrNewAndTheNextSaveClearsUp) {
    enum class Stop { opened, written, flushing, renaming, renamed };
    const struct {
        const char* what;
        Stop stop;
        bool new_content_seen;
    } steps[] = {
        {"after OpenFile", Stop::opened, false},        {"after the write", Stop::written, false},
        {"during the flush", Stop::flushing, false},    {"before the rename", Stop::renaming, false},
        {"after the rename", Stop::renamed, true},
    };
    const std::string meanwhile(207, 'm'), afterwards(207, 't');
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        write("keep.vrl", old_content);
        int stopped[2];
        ASSERT_EQ(pipe(stopped), 0);
        pid_t pid = fork();
        if (pid == 0) {
            g_stopped_pipe = stopped[1];
            if (step.stop >= Stop::flushing) {
                g_stop_at = step.stop == Stop::flushing   ? dos::SaveStep::flushing
                            : step.stop == Stop::renaming ? dos::SaveStep::renaming
                                                          : dos::SaveStep::renamed;
                dos::set_save_step_observer(stop_at_the_chosen_step);
            }
            OFSTRUCT child_of{};
            HFILE h = OpenFile("keep.vrl", &child_of, OF_CREATE);
            if (step.stop == Stop::opened) stop_here();
            _lwrite(h, new_content.data(), static_cast<UINT>(new_content.size()));
            if (step.stop == Stop::written) stop_here();
            _lclose(h);
            _exit(1);
        }
        char c;
        ASSERT_EQ(::read(stopped[0], &c, 1), 1);
        close(stopped[0]);
        close(stopped[1]);
        const size_t left = step.new_content_seen ? 0 : 1;
        EXPECT_EQ(read("keep.vrl"), step.new_content_seen ? new_content : old_content);
        EXPECT_EQ(hidden_count(), left);

        EXPECT_TRUE(save(meanwhile));
        EXPECT_EQ(hidden_count(), left) << "the hidden file of a live save stays";
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        EXPECT_EQ(read("keep.vrl"), meanwhile);
        EXPECT_EQ(hidden_count(), left);

        EXPECT_TRUE(save(afterwards));
        EXPECT_EQ(read("keep.vrl"), afterwards);
        EXPECT_EQ(names(), std::vector<std::string>{"keep.vrl"}) << "the dead save's hidden file is gone";
    }
}

// Only the dead hidden files of the name being saved are removed: not
// another name's, not a user's own dot-file that looks alike, nothing that
// is not a plain file.
TEST_F(SafeReplace, TheNextSaveRemovesOnlyDeadHiddenFilesOfItsName) {
    write(".keep.vrl.Ab3dE9", "dead");
    write(".keep.vrl.Ab3dE", "not one of ours");
    write(".keep.vrl.Ab3dE9x", "not one of ours");
    write(".keep.vrl.Ab3-E9", "not one of ours");
    write(".other.vrl.Ab3dE9", "another name's");
    make_dir(".keep.vrl.Dir123");
    ASSERT_EQ(mkfifo((dir + "/.keep.vrl.Pipe12").c_str(), 0600), 0);
    ASSERT_EQ(symlink("keep.vrl", (dir + "/.keep.vrl.Link12").c_str()), 0);
    EXPECT_TRUE(save(new_content));
    EXPECT_FALSE(exists(".keep.vrl.Ab3dE9"));
    for (const char* kept : {".keep.vrl.Ab3dE", ".keep.vrl.Ab3dE9x", ".keep.vrl.Ab3-E9", ".other.vrl.Ab3dE9",
                             ".keep.vrl.Dir123", ".keep.vrl.Pipe12", ".keep.vrl.Link12"})
        EXPECT_TRUE(exists(kept)) << kept;
}

TEST_F(SafeReplace, ASuccessfulReplacementKeepsTheModeAndReadersSeeTheOldFileUntilTheClose) {
    ASSERT_EQ(chmod((dir + "/keep.vrl").c_str(), 0604), 0);
    HFILE reader = OpenFile("keep.vrl", &of, OF_READ);
    ASSERT_GT(reader, 0);
    HFILE h = OpenFile("keep.vrl", &of, OF_CREATE);
    ASSERT_GT(h, 0);
    EXPECT_EQ(_lwrite(h, new_content.data(), 107), 107u);
    EXPECT_EQ(_lwrite(h, new_content.data() + 107, 100), 100u);
    OFSTRUCT other{};
    HFILE during = OpenFile("keep.vrl", &other, OF_READ);
    char buffer[300] = {};
    EXPECT_EQ(_lread(during, buffer, sizeof buffer), 207u);
    EXPECT_EQ(std::string(buffer, 207), old_content);
    _lclose(during);
    EXPECT_EQ(_lclose(h), 0);

    EXPECT_EQ(read("keep.vrl"), new_content);
    struct stat st;
    ASSERT_EQ(stat((dir + "/keep.vrl").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0604u);
    EXPECT_EQ(names(), std::vector<std::string>{"keep.vrl"});
    EXPECT_EQ(_lread(reader, buffer, sizeof buffer), 207u);
    EXPECT_EQ(std::string(buffer, 207), old_content) << "a file opened before keeps reading the old data";
    _lclose(reader);
}

// A link is followed: the file it leads to is replaced, the link stays.
// A name as long as Linux allows gets its new file beside it all the same.
TEST_F(SafeReplace, ALinkKeepsLeadingToTheReplacedFileAndLongNamesAreReplacedToo) {
    const std::string long_name = std::string(250, 'q') + ".vrl";
    write(long_name, old_content);
    OFSTRUCT long_of{};
    HFILE lh = OpenFile(long_name.c_str(), &long_of, OF_CREATE);
    ASSERT_GT(lh, 0);
    EXPECT_EQ(_lwrite(lh, new_content.data(), 207), 207u);
    EXPECT_EQ(_lclose(lh), 0);
    EXPECT_EQ(read(long_name), new_content);

    make_dir("real");
    write("real/data.vrl", old_content);
    ASSERT_EQ(symlink("real/data.vrl", (dir + "/link.vrl").c_str()), 0);
    HFILE h = OpenFile("link.vrl", &of, OF_CREATE);
    ASSERT_GT(h, 0);
    EXPECT_EQ(_lwrite(h, new_content.data(), 207), 207u);
    EXPECT_EQ(_lclose(h), 0);
    struct stat st;
    ASSERT_EQ(lstat((dir + "/link.vrl").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(read("real/data.vrl"), new_content);
}

// The new file goes where the old one was even when its directory moves
// meanwhile; when it cannot take the old one's place, closing says so and
// removes it.
TEST_F(SafeReplace, ACloseThatCannotReplaceFailsAndLeavesNoNewFile) {
    make_dir("box");
    write("box/moved.vrl", old_content);
    HFILE h = OpenFile("box\\moved.vrl", &of, OF_CREATE);
    ASSERT_GT(h, 0);
    EXPECT_EQ(_lwrite(h, new_content.data(), 207), 207u);
    ASSERT_EQ(rename((dir + "/box").c_str(), (dir + "/crate").c_str()), 0);
    EXPECT_EQ(_lclose(h), 0);
    EXPECT_EQ(read("crate/moved.vrl"), new_content);

    h = OpenFile("keep.vrl", &of, OF_CREATE);
    ASSERT_GT(h, 0);
    EXPECT_EQ(_lwrite(h, new_content.data(), 207), 207u);
    // Something else takes the name meanwhile: a directory that is not empty.
    ASSERT_EQ(rename((dir + "/keep.vrl").c_str(), (dir + "/aside.vrl").c_str()), 0);
    make_dir("keep.vrl");
    write("keep.vrl/inside", "x");
    EXPECT_EQ(_lclose(h), HFILE_ERROR);
    EXPECT_EQ(read("aside.vrl"), old_content);
    for (const std::string& name : names()) EXPECT_NE(name[0], '.') << name;
}

// OF_EXIST | OF_CREATE empties an existing file when it closes it again: a
// close that cannot put the empty file in place is a failure of the call.
std::string g_taken_name;

void take_the_name(dos::SaveStep step) {
    if (step != dos::SaveStep::renaming) return;
    rename(g_taken_name.c_str(), (g_taken_name + ".aside").c_str());
    mkdir(g_taken_name.c_str(), 0755);
    std::ofstream(g_taken_name + "/inside") << "x";
}

TEST_F(SafeReplace, EmptyingAFileThatDoesNotLandFails) {
    g_taken_name = dir + "/keep.vrl";
    dos::set_save_step_observer(take_the_name);
    HFILE h = OpenFile("keep.vrl", &of, OF_EXIST | OF_CREATE);
    dos::set_save_step_observer(nullptr);
    EXPECT_EQ(h, HFILE_ERROR);
    EXPECT_EQ(read("keep.vrl.aside"), old_content);
    for (const std::string& name : names()) EXPECT_NE(name[0], '.') << name;
}

// Files left open when the task ends were never finished.
TEST_F(SafeReplace, FilesLeftOpenKeepTheirOldContent) {
    HFILE h = OpenFile("keep.vrl", &of, OF_CREATE);
    ASSERT_GT(h, 0);
    _lwrite(h, new_content.data(), 207);
    dos::close_all_files();
    EXPECT_EQ(read("keep.vrl"), old_content);
    EXPECT_EQ(names(), std::vector<std::string>{"keep.vrl"});
}

}  // namespace
