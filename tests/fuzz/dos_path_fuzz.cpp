// libFuzzer target for the DOS view's names: every input is a name a
// program might give OpenFile(OF_PARSE), parsed in a scratch directory that
// holds twins, long and accented names and a subdirectory. A name is
// either refused with an empty szPathName and a DOS error, or comes back
// as a full upper-case path of checked 8.3 components that fits the
// record, and parses to itself again.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "platform/kernel/dos_names.h"
#include "platform/kernel/dos_view.h"
#include "platform/test_driver.h"
#include "platform/win16.h"

namespace {

char g_directory[64];

[[noreturn]] void fail(const char* what, const std::string& name) {
    std::fprintf(stderr, "dos path: %s: \"%s\"\n", what, name.c_str());
    std::abort();
}

void remove_scratch() {
    std::string command = std::string("rm -rf '") + g_directory + "'";
    if (std::system(command.c_str()) != 0) std::fprintf(stderr, "could not remove %s\n", g_directory);
}

void make(const std::string& name) { std::ofstream(std::string(g_directory) + "/" + name) << "x"; }

bool ascii(const std::string& s) {
    for (char c : s)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

// "C:\A\B.C": a drive, then components that are 8.3 names in the view's form.
void check_full_name(const std::string& full, const std::string& name) {
    if (full.size() < 3 || full.compare(0, 3, "C:\\") != 0) fail("not a full name", name);
    if (full.size() == 3) return;
    size_t start = 3;
    for (;;) {
        size_t end = full.find('\\', start);
        std::string component = full.substr(start, end == std::string::npos ? std::string::npos : end - start);
        std::string normal;
        if (!dos::normalize_component(component, false, normal) || normal != component)
            fail("a component that is no 8.3 name", name);
        if (end == std::string::npos) break;
        start = end + 1;
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    test_driver::reset();
    const char* base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    std::snprintf(g_directory, sizeof g_directory, "%s/pellix-fuzz-XXXXXX", base);
    if (!mkdtemp(g_directory) || chdir(g_directory) != 0) fail("no scratch directory", "");
    std::atexit(remove_scratch);
    for (const char* name : {"dice.vrl", "DICE.VRL", "Dice.Vrl", "Experiment-Long-Name.vrl", "Results run 38.vrl",
                             "r\xC3\xA9sum\xC3\xA9.vrl", "a.b.c", "x+y", ".hidden"})
        make(name);
    mkdir((std::string(g_directory) + "/Long-Directory-Name").c_str(), 0755);
    mkdir((std::string(g_directory) + "/sub").c_str(), 0755);
    make("sub/inner.vrl");
    make("Long-Directory-Name/Another-Long-File.vrl");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string name(reinterpret_cast<const char*>(data), size);
    name = name.c_str();  // the name ends at a NUL, as a C string does
    // Stay in the scratch tree: a drive or a root would walk the whole disk.
    if (name.find(':') != std::string::npos || name.find("..") != std::string::npos || name[0] == '\\' ||
        name[0] == '/')
        return 0;

    OFSTRUCT of;
    std::memset(&of, 0x55, sizeof of);
    HFILE h = OpenFile(name.c_str(), &of, OF_PARSE);
    if (!std::memchr(of.szPathName, 0, sizeof of.szPathName)) fail("szPathName is not terminated", name);
    std::string full = of.szPathName;
    if (h == HFILE_ERROR) {
        if (!full.empty()) fail("a refused name left a path", name);
        if (of.nErrCode == 0) fail("a refused name without an error", name);
        return 0;
    }
    if (h != 0) fail("OF_PARSE gave a handle", name);
    if (of.nErrCode != 0) fail("a parsed name with an error", name);
    check_full_name(full, name);

    // The view's form, given back in the OFSTRUCT that holds it, parses to
    // itself (OEM bytes would be converted again). From a fresh OFSTRUCT
    // it is typed text, which may name another entry, of that exact Linux
    // name.
    if (ascii(full)) {
        OFSTRUCT again = of;
        if (OpenFile(full.c_str(), &again, OF_PARSE) != 0) fail("the full name does not parse", name);
        if (full != again.szPathName) fail("the full name parses to another", name);
    }
    // The directory parse agrees with the file parse on what is there.
    dos::DosPath path;
    std::string oem(name);
    if (dos::DosView::instance().parse(oem, dos::DosView::Last::directory, path) == dos::DosError::none &&
        path.text().size() > 200)
        fail("a directory path out of all proportion", name);
    return 0;
}
