// DlgDirList into real sorted list boxes and DlgDirSelect back out of
// them, in a window laid out like the File Open dialog.
#include <gtest/gtest.h>

#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/kernel/journal.h"
#include "tests/support/files_fixture.h"

namespace {

// The tests call DlgDirList in a directory of known files and read the result back from list box
// 52 for files, 53 for directories and drives, and static 51 for the path. A successful call has
// lasting effects: it makes the directory in the specification current and cuts the specification
// down to its pattern. A following call therefore starts from the new place, and tests refill the
// buffer when they need another path. DlgDirSelect then turns the selected entry back into a piece
// of a specification. DDL_EXCLUSIVE in this constant keeps ordinary files out of the list.
const UINT k_dirs_and_drives = DDL_EXCLUSIVE | DDL_DRIVES | DDL_DIRECTORY;

class DlgDirTest : public FilesTest {
protected:
    void SetUp() override {
        FilesTest::SetUp();
        WNDCLASS wc{};
        wc.lpfnWndProc = DefWindowProc;
        wc.hInstance = 1;
        wc.lpszClassName = "dlg_dir_test";
        ASSERT_NE(RegisterClass(&wc), 0);
        dialog = CreateWindow("dlg_dir_test", "File Open", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, 0, 0, 1, nullptr);
        ASSERT_NE(dialog, 0);
        child("static", 0, 51);
        // LBS_SORT makes the list box decide the order, so the expected entries do not depend on
        // how the file system returns them.
        child("listbox", LBS_SORT | LBS_NOTIFY | WS_VSCROLL, 52);
        child("listbox", LBS_SORT | LBS_NOTIFY | WS_VSCROLL, 53);

        // The counts in the tests rest on this set. Read-write "*.vrl" gives dice, experiment and
        // other, 3 files; locked.vrl makes 4 with DDL_READONLY, and "*.*" brings notes.txt
        // instead. Names with a leading dot are listed nowhere. A file added here changes those
        // numbers.
        write("dice.vrl", "d");
        write("other.vrl");
        write("notes.txt");
        write("locked.vrl");
        // Clearing the write bits is what makes the file read-only to DlgDirList.
        chmod((dir + "/locked.vrl").c_str(), 0444);
        write(".hidden.vrl");
        write("experiment.vrl");
        make_dir("sub");
        write("sub/inner.vrl");
        make_dir("Long Directory");
        make_dir(".config");
    }

    // The function returns nothing because ASSERT_NE leaves it with a plain return.
    void child(const char* cls, DWORD style, int id) {
        ASSERT_NE(CreateWindow(cls, "", WS_CHILD | WS_VISIBLE | style, 0, 0, 100, 100, dialog,
                               static_cast<HMENU>(id), 1, nullptr),
                  0);
    }

    std::vector<std::string> items(int id) const {
        std::vector<std::string> out;
        LRESULT n = SendDlgItemMessage(dialog, static_cast<int16_t>(id), LB_GETCOUNT, 0, 0);
        for (LRESULT i = 0; i < n; ++i) {
            // LB_GETTEXT is given no buffer size, so the array has to be large enough for the
            // longest entry.
            char text[256];
            SendDlgItemMessage(dialog, static_cast<int16_t>(id), LB_GETTEXT, static_cast<WPARAM>(i),
                               reinterpret_cast<LPARAM>(text));
            out.push_back(text);
        }
        return out;
    }

    std::string item_text(int id) const {
        char text[128];
        GetDlgItemText(dialog, static_cast<int16_t>(id), text, sizeof text);
        return text;
    }

    std::string cwd() const {
        // Far more than PATH_MAX, as one test works in a directory whose path is longer than that.
        // A failing getcwd gives an empty string.
        std::vector<char> here(1 << 16);
        return getcwd(here.data(), here.size()) ? here.data() : "";
    }

    // Only A to Z change. Paths are shown in lower case, so the expected path needs the same
    // treatment.
    static std::string lower(std::string s) {
        for (char& c : s)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
        return s;
    }

    HWND dialog = 0;
};

TEST_F(DlgDirTest, DirectoriesAndDrivesGoIntoTheirList) {
    // The specification must be a writable array, since DlgDirList writes the remaining pattern
    // back into it.
    char spec[96] = "*.vrl";
    EXPECT_NE(DlgDirList(dialog, spec, 53, 51, k_dirs_and_drives), 0);
    std::vector<std::string> dirs = items(53);
    ASSERT_EQ(dirs.size(), 4u);
    // '-' sorts before '.', and both before letters, hence drive, parent, then names. "Long
    // Directory" does not fit a DOS name and appears shortened; only its start is checked, as the
    // rest is generated.
    EXPECT_EQ(dirs[0], "[-c-]");
    EXPECT_EQ(dirs[1], "[..]");
    EXPECT_EQ(dirs[2].substr(0, 6), "[long~");
    EXPECT_EQ(dirs[3], "[sub]");
    EXPECT_STREQ(spec, "*.vrl");
    EXPECT_EQ(item_text(51), lower(dos_dir()));
}

TEST_F(DlgDirTest, FilesAreTheReadWriteOnesThatMatch) {
    char spec[96] = "*.vrl";
    EXPECT_NE(DlgDirList(dialog, spec, 52, 0, DDL_READWRITE), 0);
    std::vector<std::string> files = items(52);
    ASSERT_EQ(files.size(), 3u);
    EXPECT_EQ(files[0], "dice.vrl");
    // "experiment" has ten letters where a DOS name allows eight, so a short name stands in for
    // it.
    EXPECT_EQ(files[1].substr(0, 5), "expe~");
    EXPECT_EQ(files[2], "other.vrl");

    std::strcpy(spec, "*.vrl");
    // Each call empties the box first: 4 entries here and not 3 + 4.
    DlgDirList(dialog, spec, 52, 0, DDL_READONLY);
    EXPECT_EQ(items(52).size(), 4u) << "read-only files join in";
    std::strcpy(spec, "*.*");
    DlgDirList(dialog, spec, 52, 0, DDL_READWRITE);
    EXPECT_EQ(items(52).size(), 4u) << "notes.txt too, and still no directories";
    std::strcpy(spec, "*.*");
    DlgDirList(dialog, spec, 52, 0, DDL_DIRECTORY);
    // The four read-write files, plus [..], [sub] and the shortened long name.
    EXPECT_EQ(items(52).size(), 4u + 3u) << "files and directories together without DDL_EXCLUSIVE";
}

TEST_F(DlgDirTest, ADirectoryInTheSpecificationBecomesCurrent) {
    const std::string top = cwd();
    char spec[96] = "sub\\*.vrl";
    EXPECT_NE(DlgDirList(dialog, spec, 53, 51, k_dirs_and_drives), 0);
    EXPECT_EQ(cwd(), top + "/sub");
    EXPECT_STREQ(spec, "*.vrl");
    // sub has no directories of its own, so only the drive and the way up remain.
    EXPECT_EQ(items(53), (std::vector<std::string>{"[-c-]", "[..]"}));
    EXPECT_EQ(item_text(51).substr(item_text(51).size() - 4), "\\sub");
    // The specification is now the bare pattern, yet the files come from sub, because the first
    // call made it current. This is how one typed path fills both lists.
    DlgDirList(dialog, spec, 52, 0, DDL_READWRITE);
    EXPECT_EQ(items(52), std::vector<std::string>{"inner.vrl"});

    std::strcpy(spec, "..\\*.vrl");
    EXPECT_NE(DlgDirList(dialog, spec, 53, 0, k_dirs_and_drives), 0);
    EXPECT_EQ(cwd(), top);

    std::strcpy(spec, "sub");  // a directory without a pattern
    EXPECT_NE(DlgDirList(dialog, spec, 52, 0, DDL_READWRITE), 0);
    EXPECT_EQ(cwd(), top + "/sub");
    EXPECT_STREQ(spec, "*.*");

    std::strcpy(spec, "c:*.*");
    EXPECT_NE(DlgDirList(dialog, spec, 52, 51, DDL_READWRITE), 0);
    EXPECT_EQ(cwd(), top + "/sub") << "c: alone keeps the drive's current directory";
    EXPECT_STREQ(spec, "*.*");
}

TEST_F(DlgDirTest, TheRootHasNoParentEntry) {
    char spec[96] = "c:\\*.*";
    EXPECT_NE(DlgDirList(dialog, spec, 53, 51, k_dirs_and_drives), 0);
    EXPECT_EQ(cwd(), "/");
    // The root keeps its backslash; without it "c:" would mean the drive's current directory.
    EXPECT_EQ(item_text(51), "c:\\");
    for (const std::string& entry : items(53)) EXPECT_NE(entry, "[..]");
    EXPECT_EQ(items(53).front(), "[-c-]");
}

TEST_F(DlgDirTest, AMissingDirectoryChangesNothing) {
    const std::string top = cwd();
    // The marker entry and the text "before" would be lost if the call cleared its controls before
    // it knew the specification was good.
    SendDlgItemMessage(dialog, 53, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("kept"));
    SetDlgItemText(dialog, 51, "before");
    // In turn a missing directory, a missing drive, a file used as a directory, a name with a
    // blank, and a bad pattern behind a directory that exists. The last one fails only if the
    // pattern is checked before the directory is changed.
    for (const char* bad : {"missing\\*.vrl", "d:*.*", "dice.vrl\\*.*", "a b\\*.*", "sub\\*.v+l"}) {
        char spec[96];
        std::strcpy(spec, bad);
        EXPECT_EQ(DlgDirList(dialog, spec, 53, 51, k_dirs_and_drives), 0) << bad;
        EXPECT_STREQ(spec, bad);
        EXPECT_EQ(cwd(), top);
        EXPECT_EQ(items(53), std::vector<std::string>{"kept"});
        EXPECT_EQ(item_text(51), "before");
    }
}

// A directory whose Linux path is longer than PATH_MAX is listed like any
// other, and [..] steps out of it level by level; its files cannot be
// opened, their full names being far longer than OpenFile's 127.
TEST_F(DlgDirTest, ADirectoryDeeperThanPathMaxIsListedAndLeftByItsParent) {
    const std::string level(200, 'd');
    std::string deep = dir;
    int depth = 0;
    // Each level adds 201 characters, the slash included. The steps use relative names, because
    // the system refuses a single path longer than PATH_MAX.
    for (; deep.size() < PATH_MAX + 400; ++depth) {
        ASSERT_EQ(mkdir(level.c_str(), 0755), 0);
        ASSERT_EQ(chdir(level.c_str()), 0);
        deep += "/" + level;
    }
    ASSERT_TRUE(cwd() == deep);
    std::FILE* f = std::fopen("deep.vrl", "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    ASSERT_EQ(mkdir("below", 0755), 0);

    char spec[96] = "*.vrl";
    ASSERT_NE(DlgDirList(dialog, spec, 52, 51, DDL_READWRITE), 0);
    EXPECT_EQ(items(52), std::vector<std::string>{"deep.vrl"});
    ASSERT_NE(DlgDirList(dialog, spec, 53, 51, k_dirs_and_drives), 0);
    EXPECT_EQ(items(53), (std::vector<std::string>{"[-c-]", "[..]", "[below]"}));
    OFSTRUCT of{};
    EXPECT_EQ(OpenFile("deep.vrl", &of, OF_READ), HFILE_ERROR);

    std::strcpy(spec, "below\\*.vrl");
    ASSERT_NE(DlgDirList(dialog, spec, 53, 51, k_dirs_and_drives), 0);
    EXPECT_TRUE(cwd() == deep + "/below");
    // One step more than depth: the first leaves "below", the others the long levels. The
    // specification is refilled each time, as the call before has removed its "..\".
    for (int i = 0; i <= depth; ++i) {
        std::strcpy(spec, "..\\*.vrl");
        ASSERT_NE(DlgDirList(dialog, spec, 53, 51, k_dirs_and_drives), 0) << "step " << i;
    }
    EXPECT_EQ(cwd(), dir);
    // The tree goes before the fixture removes the directory, whose walk
    // takes whole paths: down one level at a time, then up removing.
    for (int i = 0; i < depth; ++i) ASSERT_EQ(chdir(level.c_str()), 0);
    // rmdir takes only empty directories, so the file and "below" go before the level that holds
    // them.
    EXPECT_EQ(unlink("deep.vrl"), 0);
    EXPECT_EQ(rmdir("below"), 0);
    for (int i = 0; i < depth; ++i) {
        ASSERT_EQ(chdir(".."), 0);
        ASSERT_EQ(rmdir(level.c_str()), 0);
    }
}

TEST_F(DlgDirTest, SelectTakesEachKindOfEntryApart) {
    char spec[96] = "*.vrl";
    DlgDirList(dialog, spec, 53, 0, k_dirs_and_drives);
    std::strcpy(spec, "*.vrl");
    DlgDirList(dialog, spec, 52, 0, DDL_READWRITE);

    char buffer[96];
    // Known text in the buffer shows that a call without a selection writes nothing, not even a
    // terminator.
    std::strcpy(buffer, "untouched");
    EXPECT_FALSE(DlgDirSelect(dialog, buffer, 53)) << "no selection";
    EXPECT_STREQ(buffer, "untouched");

    struct Case {
        int list;
        const char* entry;
        const char* expected;
        bool directory;
    };
    // A directory comes back with its backslash and a drive with its colon, so a pattern can be
    // appended directly: "sub\" and "*.vrl" make the next specification.
    const Case cases[] = {
        {53, "[sub]", "sub\\", true},
        {53, "[..]", "..\\", true},
        {53, "[-c-]", "c:", true},
        {52, "dice.vrl", "dice.vrl", false},
    };
    for (const Case& c : cases) {
        // -1 starts the search at the first entry. LB_FINDSTRING matches beginnings, and a miss is
        // negative.
        LRESULT index = SendDlgItemMessage(dialog, static_cast<int16_t>(c.list), LB_FINDSTRING, static_cast<WPARAM>(-1),
                                           reinterpret_cast<LPARAM>(c.entry));
        ASSERT_GE(index, 0) << c.entry;
        SendDlgItemMessage(dialog, static_cast<int16_t>(c.list), LB_SETCURSEL, static_cast<WPARAM>(index), 0);
        // Filling the buffer with 'Z' proves that the call writes the terminator itself.
        std::memset(buffer, 'Z', sizeof buffer);
        EXPECT_EQ(DlgDirSelect(dialog, buffer, static_cast<int16_t>(c.list)) != 0, c.directory) << c.entry;
        EXPECT_STREQ(buffer, c.expected);
    }
}

// A described entry is longer than a file specification: it is cut to
// its first 15 characters, the name before the blank intact.
TEST_F(DlgDirTest, SelectNeverWritesPastItsBuffer) {
    SendDlgItemMessage(dialog, 52, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("dice.vrl \tFirst run of many"));
    SendDlgItemMessage(dialog, 52, LB_SETCURSEL, 0, 0);
    char spec[20];
    std::memset(spec, 'Z', sizeof spec);
    EXPECT_FALSE(DlgDirSelect(dialog, spec, 52));
    // Eight letters of name, a blank, a tab and "First" make 15 characters. The terminator takes
    // index 15, so the 'Z' at index 16 must survive.
    EXPECT_EQ(std::string(spec), "dice.vrl \tFirst");
    EXPECT_EQ(spec[16], 'Z');

    char tiny[4];
    // A size of 4 leaves three characters and the terminator.
    EXPECT_FALSE(DlgDirSelectEx(dialog, tiny, sizeof tiny, 52));
    EXPECT_STREQ(tiny, "dic");
    EXPECT_FALSE(DlgDirSelectEx(dialog, tiny, 0, 52));
    EXPECT_FALSE(DlgDirSelect(dialog, tiny, 99)) << "no such list box";
}

TEST_F(DlgDirTest, AShortSpecificationBufferIsNotOverrun) {
    // The array has room for two characters and a terminator, one byte too few for "*.*". The call
    // is not told the size, so it may not write more than the text it was given.
    char spec[3] = "c:";
    EXPECT_NE(DlgDirList(dialog, spec, 52, 0, DDL_READWRITE), 0);
    EXPECT_STREQ(spec, "") << "no room for *.*";
    EXPECT_EQ(items(52).size(), 4u) << "listed with *.*";
}

// The journal holds what the program called, not what these two do inside.
TEST_F(DlgDirTest, OnlyTheCallsThemselvesAreJournaled) {
    char spec[96] = "*.vrl";
    journal::start();
    DlgDirList(dialog, spec, 53, 51, k_dirs_and_drives);
    SendDlgItemMessage(dialog, 53, LB_SETCURSEL, 0, 0);
    // Sixteen bytes are enough: DlgDirSelect writes at most 15 characters and a terminator.
    char buffer[16];
    DlgDirSelect(dialog, buffer, 53);
    journal::stop();
    EXPECT_EQ(journal::count("DlgDirList"), 1);
    EXPECT_EQ(journal::count("DlgDirSelect"), 1);
    EXPECT_EQ(journal::count("DlgDirSelectEx"), 0);
    EXPECT_EQ(journal::count("SendMessage"), 0);
    EXPECT_EQ(journal::count("SetDlgItemText"), 0);
    EXPECT_EQ(journal::count("SetWindowText"), 0);
    EXPECT_EQ(journal::count("GetDlgItem"), 1) << "the test's own SendDlgItemMessage";
}

TEST_F(DlgDirTest, TenThousandFilesAreListed) {
    make_dir("big");
    for (int i = 0; i < 10000; ++i) {
        char name[40];
        // Every tenth name is too long for DOS, so 1000 files need generated short names that all
        // begin alike.
        if (i % 10 == 0) std::snprintf(name, sizeof name, "big/a long name number %05d.vrl", i);
        else std::snprintf(name, sizeof name, "big/f%05d.vrl", i);
        write(name);
    }
    char spec[96] = "big\\*.vrl";
    ASSERT_NE(DlgDirList(dialog, spec, 52, 0, DDL_READWRITE), 0);
    std::vector<std::string> files = items(52);
    ASSERT_EQ(files.size(), 10000u);
    EXPECT_EQ(files.back(), "f09999.vrl");
    // Strictly less, so the test proves more than the order: two files given the same short name
    // would fail it.
    for (size_t i = 1; i < files.size(); ++i) ASSERT_LT(lstrcmpi(files[i - 1].c_str(), files[i].c_str()), 0) << i;
    std::strcpy(spec, "*.vrl");
    DlgDirList(dialog, spec, 53, 0, k_dirs_and_drives);
    // "big" has become current and holds no directories, so [sub] is no longer listed.
    EXPECT_EQ(items(53), (std::vector<std::string>{"[-c-]", "[..]"}));
}

// A list box holds 32,767 entries, as Windows 3.1's: the rest is refused
// and DlgDirList stops there, so the last entry shown is the one selected
// and opened.
TEST_F(DlgDirTest, AFullListBoxRefusesMoreAndNoIndexWraps) {
    make_dir("huge");
    for (int i = 0; i < 40000; ++i) {
        char name[40];
        // f and seven digits are exactly eight characters, so the names are listed as they are and
        // sort by number.
        std::snprintf(name, sizeof name, "huge/f%07d.vrl", i);
        write(name);
    }
    char spec[96] = "huge\\*.vrl";
    ASSERT_NE(DlgDirList(dialog, spec, 52, 0, DDL_READWRITE), 0);
    HWND list = GetDlgItem(dialog, 52);
    ASSERT_EQ(SendMessage(list, LB_GETCOUNT, 0, 0), 32767);
    EXPECT_EQ(SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("a.vrl")), LB_ERRSPACE);
    EXPECT_EQ(SendMessage(list, LB_INSERTSTRING, 0, reinterpret_cast<LPARAM>("a.vrl")), LB_ERRSPACE);
    EXPECT_EQ(SendMessage(list, LB_GETCOUNT, 0, 0), 32767);

    SetFocus(list);
    // End moves the selection to the last entry, index 32766, which still fits a signed 16-bit
    // number.
    SendMessage(list, WM_KEYDOWN, VK_END, 0);
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 32766);
    char chosen[16] = {};
    EXPECT_FALSE(DlgDirSelect(dialog, chosen, 52));
    // The number in the name equals the index: the box filled up in name order, from 0 to 32766,
    // and the later files were left out.
    EXPECT_STREQ(chosen, "f0032766.vrl");

    // LB_DELETESTRING answers with the number of entries left.
    EXPECT_EQ(SendMessage(list, LB_DELETESTRING, 0, 0), 32766);
    EXPECT_GE(SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("a.vrl")), 0) << "room again after a delete";
}

}  // namespace
