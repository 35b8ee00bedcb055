// Saving over an existing file as different users into different folders:
// the old file's owner, group, mode, ACL and extended attributes against
// the folder and who saves, and what the save does (a new file beside,
// written in place, refused) and leaves. Each save runs in a child process
// under the saver's uid and file size limit; rows for other users need root.
#include <gtest/gtest.h>

#include <dirent.h>
#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/kernel/process_start.h"
#include "tests/support/files_fixture.h"

namespace {

constexpr uid_t k_nobody = 65534;
constexpr gid_t k_nogroup = 65534;
constexpr uid_t k_other = 4321;  // a user with no other part here
const uid_t k_me = getuid();
const gid_t k_my_group = getgid();
constexpr rlim_t k_no_limit = RLIM_INFINITY;

const char* const k_acl = "system.posix_acl_access";
const char* const k_note = "user.origin";

// What a save did.
enum class Written { beside, in_place, refused };

// The child's exit codes.
enum Saved { landed = 0, open_failed = 1, write_and_close_failed = 2, mixed = 3, dialog_disagrees = 4, no_such_user = 20 };

struct Row {
    const char* what;
    // The old file and its folder.
    uid_t owner;
    gid_t group;
    mode_t mode;
    const char* acl;  // for setfacl -m, or null
    bool note;        // a user attribute
    mode_t folder_mode;
    const char* folder_default_acl;  // for setfacl -d -m, or null
    // Who saves, under which file size limit.
    uid_t saver;
    gid_t saver_group;
    rlim_t limit;
    // What happens.
    Written written;
    bool lands;
};

// Everything that says who may use a file, and its content.
struct Snapshot {
    std::string content;
    ino_t inode = 0;
    uid_t owner = 0;
    gid_t group = 0;
    mode_t mode = 0;
    std::string acl, note;  // "-" when absent

    bool same_access(const Snapshot& o) const {
        return owner == o.owner && group == o.group && mode == o.mode && acl == o.acl && note == o.note;
    }
};

std::string attribute(const std::string& path, const char* name) {
    char value[512];
    ssize_t n = lgetxattr(path.c_str(), name, value, sizeof value);
    return n < 0 ? "-" : std::string(value, static_cast<size_t>(n));
}

Snapshot snapshot(const std::string& path) {
    Snapshot s;
    struct stat st;
    if (lstat(path.c_str(), &st) != 0) return s;
    std::ifstream in(path, std::ios::binary);
    s.content.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    s.inode = st.st_ino;
    s.owner = st.st_uid;
    s.group = st.st_gid;
    s.mode = st.st_mode & 07777;
    s.acl = attribute(path, k_acl);
    s.note = attribute(path, k_note);
    return s;
}

std::vector<std::string> hidden_names(const std::string& dir) {
    std::vector<std::string> out;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d))
            if (e->d_name[0] == '.' && std::string(e->d_name) != "." && std::string(e->d_name) != "..")
                out.push_back(e->d_name);
        closedir(d);
    }
    return out;
}

bool run(const std::string& command) { return std::system((command + " 2>/dev/null").c_str()) == 0; }

// Runs `body` in a child started as a program is, under `uid` and `limit`;
// its exit code, or 100 and the signal that ended it.
template <typename Body>
int as_user(uid_t uid, gid_t gid, rlim_t limit, Body body) {
    pid_t pid = fork();
    if (pid == 0) {
        kernel::start_process();
        struct rlimit small {limit, limit};
        if (limit != k_no_limit && setrlimit(RLIMIT_FSIZE, &small) != 0) _exit(no_such_user);
        if (uid != getuid() && (setgroups(0, nullptr) != 0 || setgid(gid) != 0 || setuid(uid) != 0))
            _exit(no_such_user);
        _exit(body());
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}

// Saves `content` as `name` (a DOS name) as the Save as dialog and the
// results writer do: the dialog's check that the file may be written, then
// OF_CREATE, the write and the close. The Saved code.
int save_as(uid_t uid, gid_t gid, rlim_t limit, const char* name, const std::string& content) {
    return as_user(uid, gid, limit, [&] {
        OFSTRUCT of{};
        bool dialog_accepts = OpenFile(name, &of, OF_EXIST | OF_WRITE) != HFILE_ERROR;
        HFILE h = OpenFile(name, &of, OF_CREATE);
        if ((h != HFILE_ERROR) != dialog_accepts) return dialog_disagrees;
        if (h == HFILE_ERROR) return open_failed;
        bool written = _lwrite(h, content.data(), static_cast<UINT>(content.size())) == content.size();
        bool closed = _lclose(h) == 0;
        return written && closed ? landed : !written && !closed ? write_and_close_failed : mixed;
    });
}

class ReplaceAccess : public FilesTest {
protected:
    void SetUp() override {
        FilesTest::SetUp();
        ASSERT_EQ(chmod(dir.c_str(), 0755), 0);  // other users reach the folders inside
    }

    // The row's folder and old file, made as root would.
    std::string prepare(const Row& row, const std::string& folder) {
        std::string path = dir + "/" + folder;
        EXPECT_EQ(mkdir(path.c_str(), 0700), 0);
        EXPECT_EQ(chmod(path.c_str(), row.folder_mode), 0);
        std::string file = path + "/data.vrl";
        write(folder + "/data.vrl", old_content);
        EXPECT_EQ(chown(file.c_str(), row.owner, row.group), 0);
        EXPECT_EQ(chmod(file.c_str(), row.mode), 0);
        if (row.acl) {
            EXPECT_TRUE(run("setfacl -m " + std::string(row.acl) + " " + file));
        }
        if (row.note) {
            EXPECT_EQ(lsetxattr(file.c_str(), k_note, "lab 3", 5, 0), 0);
        }
        // After the file, which would otherwise have been given it too.
        if (row.folder_default_acl) {
            EXPECT_TRUE(run("setfacl -d -m " + std::string(row.folder_default_acl) + " " + path));
        }
        return file;
    }

    const std::string old_content = std::string(300, 'o');
    const std::string new_content = std::string(207, 'n');
};

TEST_F(ReplaceAccess, WhoSavesWhereDecidesHowAndTheFileKeepsWhoMayUseIt) {
    const Row rows[] = {
        {"own file, own folder", k_me, k_my_group, 0644, nullptr, false, 0755, nullptr,  //
         k_me, k_my_group, k_no_limit, Written::beside, true},
        {"an ACL that widens the mask, and an attribute", k_me, k_my_group, 0640, "u:nobody:rw", true, 0755, nullptr,
         k_me, k_my_group, k_no_limit, Written::beside, true},
        {"the folder's default ACL is not given to a file that had none", k_me, k_my_group, 0600, nullptr, false, 0755,
         "u:nobody:rwx", k_me, k_my_group, k_no_limit, Written::beside, true},
        {"root saves another user's file with an ACL", k_other, k_other, 0640, "u:nobody:r", true, 0755, nullptr,  //
         0, 0, k_no_limit, Written::beside, true},
        {"nobody's own file with an ACL in a folder anyone may write", k_nobody, k_nogroup, 0640, "u:4321:rw", true,
         0777, nullptr, k_nobody, k_nogroup, k_no_limit, Written::beside, true},
        {"a 0666 file in a folder nobody cannot write", k_me, k_my_group, 0666, nullptr, true, 0755, nullptr,  //
         k_nobody, k_nogroup, k_no_limit, Written::in_place, true},
        {"another user's 0666 file in a sticky folder", k_other, k_other, 0666, nullptr, false, 01777, nullptr,  //
         k_nobody, k_nogroup, k_no_limit, Written::in_place, true},
        {"nobody's own file in a group nobody is not in", k_nobody, k_other, 0664, nullptr, false, 0777, nullptr,
         k_nobody, k_nogroup, k_no_limit, Written::in_place, true},
        {"an ACL lets nobody write a 0644 file", k_me, k_my_group, 0644, "u:nobody:rw", false, 0755, nullptr,  //
         k_nobody, k_nogroup, k_no_limit, Written::in_place, true},
        {"a file nobody may not write", k_me, k_my_group, 0644, nullptr, false, 0777, nullptr,  //
         k_nobody, k_nogroup, k_no_limit, Written::refused, false},
        {"a read-only file", k_me, k_my_group, 0444, nullptr, false, 0755, nullptr,  //
         k_me, k_my_group, k_no_limit, Written::refused, false},
        {"no room at all beside", k_me, k_my_group, 0644, nullptr, true, 0755, nullptr,  //
         k_me, k_my_group, 0, Written::beside, false},
        {"no room at all in place", k_me, k_my_group, 0666, nullptr, false, 0755, nullptr,  //
         k_nobody, k_nogroup, 0, Written::in_place, false},
        {"room for 100 bytes in place", k_me, k_my_group, 0666, nullptr, false, 0755, nullptr,  //
         k_nobody, k_nogroup, 100, Written::in_place, false},
    };
    int row_number = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Without root only the rows of one user run, and only as a user
        // the table does not name.
        const bool needs_root = row.owner != k_me || row.group != k_my_group || row.saver != k_me ||
                                k_me == k_nobody || k_me == k_other;
        if (needs_root && k_me != 0) continue;
        const std::string folder = "row" + std::to_string(++row_number);
        const std::string file = prepare(row, folder);
        const Snapshot before = snapshot(file);
        ASSERT_EQ(before.content, old_content);
        if (row.acl) {
            ASSERT_NE(before.acl, "-");
        }

        const std::string dos_name = folder + "\\data.vrl";
        int saved = save_as(row.saver, row.saver_group, row.limit, dos_name.c_str(), new_content);
        const Snapshot after = snapshot(file);

        EXPECT_EQ(saved, row.written == Written::refused ? open_failed : row.lands ? landed : write_and_close_failed);
        EXPECT_TRUE(after.same_access(before)) << "owner " << after.owner << " group " << after.group << " mode "
                                               << std::oct << after.mode << " acl " << (after.acl != before.acl);
        EXPECT_EQ(after.inode == before.inode, row.written != Written::beside || !row.lands) << "written how";
        std::string expected = old_content;
        if (row.lands) expected = new_content;
        else if (row.written == Written::in_place) expected = new_content.substr(0, row.limit) + old_content.substr(row.limit);
        EXPECT_EQ(after.content, expected);
        EXPECT_TRUE(hidden_names(dir + "/" + folder).empty()) << hidden_names(dir + "/" + folder)[0];
    }
    if (k_me != 0) GTEST_SKIP() << "the rows of other users need root";
}

// A file written in place reads back as its new content only, is cut where
// a write of 0 bytes cut it, and OF_EXIST | OF_CREATE empties it, as DOS
// did. The folder is one nobody cannot write.
TEST_F(ReplaceAccess, AFileWrittenInPlaceIsOnlyItsNewContent) {
    if (k_me != 0) GTEST_SKIP() << "needs root to save as another user";
    make_dir("box");
    const std::string file = dir + "/box/data.vrl";
    write("box/data.vrl", old_content);
    ASSERT_EQ(chmod(file.c_str(), 0666), 0);
    int code = as_user(k_nobody, k_nogroup, k_no_limit, [&] {
        OFSTRUCT of{};
        HFILE h = OpenFile("box\\data.vrl", &of, OF_CREATE);
        if (h == HFILE_ERROR) return 1;
        if (_lwrite(h, new_content.data(), 150) != 150 || _lwrite(h, new_content.data(), 0) != 0) return 2;
        char rest[400];
        if (_lread(h, rest, sizeof rest) != 0) return 3;  // nothing of the old file beyond
        return _lclose(h) == 0 ? 0 : 4;
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(read("box/data.vrl"), new_content.substr(0, 150));
    EXPECT_TRUE(hidden_names(dir + "/box").empty());

    code = as_user(k_nobody, k_nogroup, k_no_limit, [&] {
        OFSTRUCT of{};
        return OpenFile("box\\data.vrl", &of, OF_EXIST | OF_CREATE) == HFILE_ERROR ? 1 : 0;
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(read("box/data.vrl"), "");
}

// While the new file is being written it lets no one do what the old one
// did not let them: it has the old file's owner, mode and ACL from the start.
TEST_F(ReplaceAccess, TheHiddenFileIsNeverWiderThanTheOldOne) {
    make_dir("box");
    write("box/data.vrl", old_content);
    const std::string file = dir + "/box/data.vrl";
    ASSERT_EQ(chmod(file.c_str(), 0640), 0);
    ASSERT_TRUE(run("setfacl -m u:nobody:rw,g::r " + file));
    ASSERT_TRUE(run("setfacl -d -m o::rwx " + dir + "/box"));
    const Snapshot before = snapshot(file);
    OFSTRUCT of{};
    HFILE h = OpenFile("box\\data.vrl", &of, OF_CREATE);
    ASSERT_GT(h, 0);
    std::vector<std::string> hidden = hidden_names(dir + "/box");
    ASSERT_EQ(hidden.size(), 1u);
    Snapshot during = snapshot(dir + "/box/" + hidden[0]);
    EXPECT_TRUE(during.same_access(before)) << std::oct << during.mode << " against " << before.mode;
    EXPECT_EQ(_lwrite(h, new_content.data(), 207), 207u);
    EXPECT_EQ(_lclose(h), 0);
    EXPECT_TRUE(snapshot(file).same_access(before));
    EXPECT_TRUE(run("getfacl -c " + file + " | grep -qx 'group::r--'"));
}

}  // namespace
