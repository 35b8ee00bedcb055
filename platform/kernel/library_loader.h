// Loads a system library by its fixed soname from the system's library
// path when a feature first needs it, so that starting the program does not
// map it: libcups for the CUPS queues, cairo for PDF, and any other library
// only one feature uses. Its functions are bound by name into a table of
// function pointers.
#pragma once

#include <memory>

namespace kernel {

class LibraryLoader {
public:
    explicit LibraryLoader(const char* soname);
    ~LibraryLoader();  // unloads it again unless kept
    LibraryLoader(const LibraryLoader&) = delete;
    LibraryLoader& operator=(const LibraryLoader&) = delete;

    template <typename Function>
    void bind(const char* name, Function& out) {
        out = reinterpret_cast<Function>(symbol(name));
    }
    // True when the library loaded and had every function bound: it then
    // stays for the rest of the run. Otherwise says why in one line on
    // stderr, starting with `what` ("CUPS printers are not listed") and
    // naming the Debian `package` that has the library.
    bool keep(const char* what, const char* package);

private:
    void* symbol(const char* name);

    const char* m_soname;
    void* m_handle = nullptr;
    const char* m_missing = nullptr;
    bool m_kept = false;
};

// The table of `soname`'s functions that `bind(loader, table)` fills in, or
// null when the library or one of them is missing (said on stderr as keep
// says it). The caller keeps the table for the run, e.g. in a static.
template <typename Table, typename Bind>
std::unique_ptr<Table> load_library(const char* soname, const char* what, const char* package, Bind bind) {
    LibraryLoader library(soname);
    auto table = std::make_unique<Table>();
    bind(library, *table);
    if (!library.keep(what, package)) return nullptr;
    return table;
}

}  // namespace kernel
