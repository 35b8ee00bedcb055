// One DOS name for one Linux entry through the whole view: twins that
// differ in case, aliases that stay put while a directory changes, real
// Linux names typed as they are, and another user's files.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "platform/kernel/dos_directory.h"
#include "platform/kernel/dos_names.h"
#include "tests/support/files_fixture.h"

namespace {

class DosViewNames : public FilesTest {
protected:
    // What OpenFile finds for a name: the content of the file, or "" when
    // it fails; `full` gets szPathName.
    std::string open_content(const std::string& name, std::string* full = nullptr) {
        OFSTRUCT of{};
        HFILE h = OpenFile(name.c_str(), &of, OF_READ);
        if (full) *full = of.szPathName;
        if (h == HFILE_ERROR) return "";
        char buffer[64] = {};
        _lread(h, buffer, sizeof buffer - 1);
        _lclose(h);
        return buffer;
    }
    // The names the view gives now, through its cache, as a listing shows them.
    std::map<std::string, std::string> listed() {
        std::map<std::string, std::string> out;
        if (dos::DosDirectory* d = dos::DirectoryCache::instance().get(dir))
            for (const dos::DosEntry& e : d->entries()) out[e.name] = e.dos_name;
        return out;
    }
};

TEST_F(DosViewNames, TwinsTypedNamesAndAliasesMeanOneEntryEach) {
    write("dice.vrl", "lower");
    write("DICE.VRL", "upper");
    write("Dice.Vrl", "mixed");
    write("Experiment-Long-Name.vrl", "long");
    write("Results run 38.vrl", "blank");
    write("r\xC3\xA9sum\xC3\xA9.vrl", "accent");  // résumé.vrl
    make_dir("Long-Folder-Name");
    write("Long-Folder-Name/Inner-Long-Name.vrl", "inner");
    std::map<std::string, std::string> names = listed();
    EXPECT_EQ(names["dice.vrl"], "DICE.VRL") << "the lower-case twin keeps the plain name";
    EXPECT_NE(names["DICE.VRL"], "DICE.VRL");
    EXPECT_NE(names["Dice.Vrl"], "DICE.VRL");

    const std::string here = dos_dir() + "\\";
    struct Case {
        std::string typed;
        std::string content;   // "" : not opened
        std::string dos_name;  // the last component of szPathName
    };
    const Case cases[] = {
        {"dice.vrl", "lower", "DICE.VRL"},
        {"DICE.VRL", "upper", names["DICE.VRL"]},  // the exact Linux name first
        {"Dice.Vrl", "mixed", names["Dice.Vrl"]},
        {"dICE.vRL", "lower", "DICE.VRL"},  // no entry's exact name: the 8.3 name
        {names["DICE.VRL"], "upper", names["DICE.VRL"]},
        {dos::lower_ascii(names["Dice.Vrl"]), "mixed", names["Dice.Vrl"]},
        {"Experiment-Long-Name.vrl", "long", names["Experiment-Long-Name.vrl"]},
        {"experiment-long-name.vrl", "long", names["Experiment-Long-Name.vrl"]},
        {"EXPERIMENT-LONG-NAME.VRL", "long", names["Experiment-Long-Name.vrl"]},
        {"experiment-long-name.vr", "", "EXPERIME.VR"},  // no such entry: cut as DOS cuts
        {"r\xE9sum\xE9.vrl", "accent", names["r\xC3\xA9sum\xC3\xA9.vrl"]},  // typed in ANSI
        {names["Results run 38.vrl"], "blank", names["Results run 38.vrl"]},
        {"Results run 38.vrl", "", ""},  // a blank ends the name for DOS
        {"long-folder-name\\inner-long-name.vrl", "inner", ""},
    };
    for (const Case& c : cases) {
        std::string full;
        EXPECT_EQ(open_content(c.typed, &full), c.content) << c.typed;
        if (c.content.empty() || !c.dos_name.empty()) {
            EXPECT_EQ(full, c.dos_name.empty() ? "" : here + c.dos_name) << c.typed;
        }
    }

    // The full name OpenFile gave back is 8.3 names throughout: passed
    // again, or through OF_REOPEN, it means the entry it was given for,
    // although another twin has that name on Linux.
    OFSTRUCT of{};
    ASSERT_EQ(OpenFile("dice.vrl", &of, OF_PARSE), 0);
    EXPECT_EQ(std::string(of.szPathName), here + "DICE.VRL");
    const std::string given_back = of.szPathName;
    HFILE h = OpenFile(given_back.c_str(), &of, OF_CREATE);
    ASSERT_GT(h, 0);
    _lwrite(h, "saved", 5);
    EXPECT_EQ(_lclose(h), 0);
    EXPECT_EQ(read("dice.vrl"), "saved");
    EXPECT_EQ(read("DICE.VRL"), "upper");
    h = OpenFile(nullptr, &of, OF_REOPEN | OF_READ);
    ASSERT_GT(h, 0);
    char buffer[8] = {};
    EXPECT_EQ(_lread(h, buffer, 7), 5u);
    EXPECT_STREQ(buffer, "saved");
    _lclose(h);
    // A name without extension given back with the dot of an empty one
    // is the same name.
    write("notes", "lower notes");
    write("NOTES", "upper notes");
    ASSERT_EQ(OpenFile("notes", &of, OF_PARSE), 0);
    EXPECT_EQ(std::string(of.szPathName), here + "NOTES");
    h = OpenFile((here + "NOTES.").c_str(), &of, OF_READ);
    ASSERT_GT(h, 0);
    EXPECT_EQ(_lread(h, buffer, 7), 7u);
    EXPECT_STREQ(buffer, "lower n");
    _lclose(h);
    unlink((dir + "/notes").c_str());
    unlink((dir + "/NOTES").c_str());
    // The same text from a fresh OFSTRUCT is typed text: the exact twin.
    OFSTRUCT fresh{};
    EXPECT_EQ(open_content(given_back), "upper");
    EXPECT_EQ(OpenFile(given_back.c_str(), &fresh, OF_PARSE), 0);
    EXPECT_EQ(std::string(fresh.szPathName), here + names["DICE.VRL"]);
    EXPECT_EQ(listed(), names) << "a replaced file keeps its name, and so does everything else";
}

// Twins that differ only in case, neither in lower case: the one typed
// exactly is taken; text that matches several of them without regard to
// case and none exactly takes none, and no file of a cut name is made for
// it either. A long name typed in another case is found where it is the
// only one.
TEST_F(DosViewNames, TypedTextMatchingSeveralTwinsTakesNone) {
    write("data-file.VRL", "first");
    write("Data-File.vrl", "second");
    write("Only-One-Long.vrl", "only");
    make_dir("Twin-Folder");
    make_dir("twin-folder");
    write("Twin-Folder/inner.vrl", "inner");
    const struct {
        const char* typed;
        const char* content;  // "" : refused
    } cases[] = {
        {"data-file.VRL", "first"},
        {"Data-File.vrl", "second"},
        {"data-file.vrl", ""},
        {"DATA-FILE.VRL", ""},
        {"only-one-long.VRL", "only"},
        {"Twin-Folder\\inner.vrl", "inner"},
        {"TWIN-FOLDER\\inner.vrl", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(open_content(c.typed), c.content) << c.typed;
        OFSTRUCT of{};
        bool parsed = OpenFile(c.typed, &of, OF_PARSE) == 0;
        EXPECT_EQ(parsed, *c.content != 0) << c.typed;
        if (!*c.content) {
            EXPECT_EQ(OpenFile(c.typed, &of, OF_CREATE), HFILE_ERROR) << c.typed;
            EXPECT_EQ(of.nErrCode, std::string(c.typed).find('\\') == std::string::npos ? 2 : 3) << c.typed;
        }
    }
    EXPECT_FALSE(exists("data-fil.vrl")) << "nothing made under the cut name";
}

// A name that shares its alias with an older one and sorts before it: in a
// fresh view it would take the alias, but once the old one has shown it,
// it stays with the old one for the rest of the run.
TEST_F(DosViewNames, AnAliasShownOnceStaysWithItsFile) {
    const std::string old_name = "Results run 38.vrl";
    const std::string alias = dos::make_alias(old_name, 0);
    std::string newcomer;
    for (int i = 0; newcomer.empty() && i < 200000; ++i) {
        std::string name = "Results run " + std::to_string(i) + ".vrl";
        if (name < old_name && dos::make_alias(name, 0) == alias) newcomer = name;
    }
    ASSERT_FALSE(newcomer.empty());
    write(old_name, "old");
    EXPECT_EQ(listed()[old_name], alias);

    write(newcomer, "new");
    for (int i = 0; i < 30; ++i) write("more " + std::to_string(i) + ".vrl");
    std::map<std::string, std::string> names = listed();
    EXPECT_EQ(names[old_name], alias);
    EXPECT_NE(names[newcomer], alias);
    EXPECT_EQ(open_content(alias), "old");
    EXPECT_EQ(open_content(names[newcomer]), "new");

    // A fresh read (the next run) gives the directory its own order again,
    // the same every time.
    dos::DosDirectory fresh, again;
    ASSERT_TRUE(fresh.read(dir));
    ASSERT_TRUE(again.read(dir));
    EXPECT_EQ(fresh.find_linux(newcomer)->dos_name, alias);
    for (const dos::DosEntry& e : fresh.entries()) EXPECT_EQ(again.find_linux(e.name)->dos_name, e.dos_name);

    // An entry that is gone gives its name up to whoever is there.
    unlink((dir + "/" + old_name).c_str());
    EXPECT_EQ(open_content(alias), "");
    EXPECT_EQ(listed()[newcomer], names[newcomer]) << "the newcomer keeps the name it was shown with";
}

// The names a read gives are those of the rule as it reads: own 8.3 names
// to the all-lower-case twin first, then to the first twin in byte order,
// and aliases level by level to the first claimant in byte order. The
// reference sorts; the view must give the same names without sorting, in
// a fresh read and after entries came and went.
std::map<std::string, std::string> names_by_the_rule(const std::vector<std::string>& names) {
    std::map<std::string, std::string> out;
    std::set<std::string> taken;
    std::vector<std::string> sorted = names, pending;
    std::sort(sorted.begin(), sorted.end());
    auto has_upper = [](const std::string& n) { return n != dos::lower_ascii(n); };
    for (const std::string& n : sorted)
        if (dos::is_short_name(n) && !has_upper(n) && taken.insert(dos::upper_ascii(n)).second) out[n] = dos::upper_ascii(n);
    for (const std::string& n : sorted) {
        if (out.count(n)) continue;
        if (dos::is_short_name(n) && has_upper(n) && taken.insert(dos::upper_ascii(n)).second) out[n] = dos::upper_ascii(n);
        else pending.push_back(n);
    }
    for (int level = 0; !pending.empty(); ++level) {
        std::vector<std::string> next;
        for (const std::string& n : pending) {
            std::string alias = dos::make_alias(n, level);
            if (taken.insert(alias).second) out[n] = alias;
            else next.push_back(n);
        }
        pending.swap(next);
    }
    return out;
}

TEST_F(DosViewNames, NamesAreThoseOfTheByteOrderRuleWithoutSorting) {
    std::vector<std::string> names;
    for (const char* twin : {"ab.txt", "AB.txt", "Ab.txt", "aB.TXT", "Mixed.Vrl", "MIXED.VRL"}) names.push_back(twin);
    // Long names with one prefix and extension share level-0 aliases; own
    // names that look like aliases take them first.
    for (int i = 0; i < 3000; ++i) names.push_back("Experiment run " + std::to_string(i * 7919 % 100003) + ".vrl");
    for (int i = 0; i < 40; ++i) names.push_back(dos::lower_ascii(dos::make_alias("Experiment run " + std::to_string(i * 13) + ".vrl", 0)));
    for (const std::string& n : names) write(n);
    dos::DosDirectory fresh;
    ASSERT_TRUE(fresh.read(dir));
    std::map<std::string, std::string> expected = names_by_the_rule(names);
    for (const dos::DosEntry& e : fresh.entries()) EXPECT_EQ(e.dos_name, expected[e.name]) << e.name;
    ASSERT_EQ(fresh.entries().size(), names.size());

    // Some go, some come: the ones that stay keep their names, the new
    // ones take what the rule leaves them, and every name is one entry's.
    std::map<std::string, std::string> before;
    for (const dos::DosEntry& e : fresh.entries()) before[e.name] = e.dos_name;
    for (int i = 0; i < 3000; i += 97) unlink((dir + "/Experiment run " + std::to_string(i * 7919 % 100003) + ".vrl").c_str());
    for (int i = 0; i < 7; ++i) write("Experiment run new " + std::to_string(i) + ".vrl");
    write("newcomer.vrl");
    ASSERT_TRUE(fresh.read(dir));
    std::set<std::string> seen;
    for (const dos::DosEntry& e : fresh.entries()) {
        if (before.count(e.name)) {
            EXPECT_EQ(e.dos_name, before[e.name]) << e.name;
        }
        EXPECT_TRUE(seen.insert(e.dos_name).second) << e.dos_name;
        EXPECT_EQ(fresh.find(e.dos_name), &e);
        EXPECT_EQ(fresh.find_linux(e.name), &e);
    }
    EXPECT_EQ(fresh.find_linux("newcomer.vrl")->dos_name, "NEWCOMER.VRL");
    write("one more.vrl");
    ASSERT_TRUE(fresh.read(dir));
    EXPECT_EQ(fresh.find_linux("one more.vrl")->dos_name, dos::make_alias("one more.vrl", 0));
}

// The same with names drawn from a few letters, so that twins, short names
// with '~' and long names sharing aliases meet in every way.
TEST_F(DosViewNames, DrawnNamesGetTheNamesOfTheByteOrderRule) {
    std::mt19937 draw(20261226);
    const std::string letters = "aAbB~.";
    std::set<std::string> names;
    while (names.size() < 1500) {
        std::string name;
        for (size_t n = 1 + draw() % 10; n > 0; --n) name += letters[draw() % letters.size()];
        if (name.find_first_not_of('.') == std::string::npos || name.front() == '.') continue;
        names.insert(name);
    }
    for (const std::string& n : names) write(n);
    dos::DosDirectory fresh;
    ASSERT_TRUE(fresh.read(dir));
    std::map<std::string, std::string> expected = names_by_the_rule({names.begin(), names.end()});
    ASSERT_EQ(fresh.entries().size(), names.size());
    for (const dos::DosEntry& e : fresh.entries()) EXPECT_EQ(e.dos_name, expected[e.name]) << e.name;
}

// Root ignores permissions, so another user looks at root's files here.
TEST_F(DosViewNames, AnotherUsersReadableFilesAreListedButNotWritten) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to look as another user";
    write("theirs.vrl", "content");
    write("locked.vrl", "content");
    ASSERT_EQ(chmod((dir + "/theirs.vrl").c_str(), 0644), 0);
    ASSERT_EQ(chmod((dir + "/locked.vrl").c_str(), 0444), 0);
    ASSERT_EQ(chmod(dir.c_str(), 0755), 0);
    make_dir("hidden");  // may be passed through, not listed
    write("hidden/inside.vrl", "content");
    ASSERT_EQ(chmod((dir + "/hidden").c_str(), 0711), 0);

    HWND dialog = CreateWindow("static", "", WS_POPUP, 0, 0, 200, 200, 0, 0, 1, nullptr);
    CreateWindow("listbox", "", WS_CHILD | LBS_SORT, 0, 0, 100, 100, dialog, static_cast<HMENU>(52), 1, nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        if (setgid(65534) != 0 || setuid(65534) != 0) _exit(100);
        int failures = 0;
        OFSTRUCT of{};
        char spec[16] = "*.vrl";
        // Read-write files (another user's included) are listed; read-only ones only on request.
        if (!DlgDirList(dialog, spec, 52, 0, 0)) failures |= 1;
        if (SendDlgItemMessage(dialog, 52, LB_GETCOUNT, 0, 0) != 1) failures |= 2;
        if (SendDlgItemMessage(dialog, 52, LB_FINDSTRING, static_cast<WPARAM>(-1),
                               reinterpret_cast<LPARAM>("theirs.vrl")) < 0) failures |= 4;
        if (OpenFile("theirs.vrl", &of, OF_READ) == HFILE_ERROR) failures |= 8;
        if (OpenFile("theirs.vrl", &of, OF_EXIST | OF_WRITE) != HFILE_ERROR || of.nErrCode != 5) failures |= 16;
        if (OpenFile("theirs.vrl", &of, OF_CREATE) != HFILE_ERROR || of.nErrCode != 5) failures |= 32;
        if (OpenFile("hidden\\inside.vrl", &of, OF_READ) == HFILE_ERROR) failures |= 64;
        _exit(failures);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(read("theirs.vrl"), "content");
    DestroyWindow(dialog);
}

}  // namespace
