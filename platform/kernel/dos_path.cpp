// The canonical text of DOS paths and the DOS codes of Linux errors.
#include "platform/kernel/dos_path.h"

#include <cerrno>

namespace dos {

DosError error_from_errno(int error, DosError otherwise) {
    switch (error) {
    case ENOENT: return DosError::file_not_found;
    case ENOTDIR: return DosError::path_not_found;
    case EACCES: case EPERM: case EISDIR: case EROFS: case ETXTBSY: case EEXIST: case ELOOP:
        return DosError::access_denied;
    case EMFILE: case ENFILE: return DosError::too_many_open_files;
    default: return otherwise;
    }
}

std::string DosPath::text() const {
    std::string out;
    out += drive;
    out += ':';
    if (components.empty()) return out + '\\';
    for (const DosComponent& c : components) {
        out += '\\';
        out += c.dos;
    }
    return out;
}

DosPath DosPath::parent() const {
    DosPath p = *this;
    if (!p.components.empty()) p.components.pop_back();
    return p;
}

}  // namespace dos
