// dlopen with RTLD_LOCAL, so that the library's names do not leak into
// the program's, and one line on stderr when it cannot be used.
#include "platform/kernel/library_loader.h"

#include <dlfcn.h>
#include <errno.h>

#include <cstdio>

namespace kernel {
namespace {

const char* program_name() {
    const char* name = program_invocation_short_name;
    return name && *name ? name : "vorle";
}

}  // namespace

LibraryLoader::LibraryLoader(const char* soname) : m_soname(soname) {
    m_handle = ::dlopen(soname, RTLD_NOW | RTLD_LOCAL);
}

LibraryLoader::~LibraryLoader() {
    if (m_handle && !m_kept) ::dlclose(m_handle);
}

void* LibraryLoader::symbol(const char* name) {
    void* address = m_handle ? ::dlsym(m_handle, name) : nullptr;
    if (!address && !m_missing) m_missing = name;
    return address;
}

bool LibraryLoader::keep(const char* what, const char* package) {
    if (!m_handle) {
        std::fprintf(stderr, "%s: %s: %s cannot be loaded (Debian package %s)\n", program_name(), what, m_soname,
                     package);
        return false;
    }
    if (m_missing) {
        std::fprintf(stderr, "%s: %s: %s has no %s\n", program_name(), what, m_soname, m_missing);
        return false;
    }
    m_kept = true;
    return true;
}

}  // namespace kernel
