// Owner, group, mode and extended attributes from an old file onto a new one.
#include "platform/kernel/file_attributes.h"

#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

namespace dos {
namespace {

// Linux keeps a file's ACL in this attribute: copying it copies the ACL.
constexpr const char* k_access_acl = "system.posix_acl_access";

// Asks `call` (a listxattr or getxattr) for its size, then for its bytes;
// again when they grew in between. False with errno.
template <typename Call>
bool fetch(Call call, std::string& out) {
    for (int attempt = 0; attempt < 8; ++attempt) {
        ssize_t size = call(nullptr, 0);
        if (size < 0) return false;
        out.assign(static_cast<size_t>(size), '\0');
        if (size == 0) return true;
        ssize_t got = call(&out[0], out.size());
        if (got >= 0) {
            out.resize(static_cast<size_t>(got));
            return true;
        }
        if (errno != ERANGE) return false;
    }
    errno = ERANGE;
    return false;
}

// The attribute names of a listxattr call; none where the file system keeps
// no attributes.
template <typename List>
bool names_of(List list, std::vector<std::string>& names) {
    names.clear();
    std::string all;
    if (!fetch(list, all)) return errno == ENOTSUP;
    for (size_t at = 0; at < all.size();) {
        size_t end = all.find('\0', at);
        if (end == std::string::npos) end = all.size();
        if (end > at) names.push_back(all.substr(at, end - at));
        at = end + 1;
    }
    return true;
}

bool contains(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

bool is_security_label(const std::string& name) { return name.compare(0, 9, "security.") == 0; }

bool give_attributes(const std::string& path, const std::vector<std::string>& names, int fd) {
    for (const std::string& name : names) {
        std::string value;
        if (!fetch([&](char* b, size_t n) { return lgetxattr(path.c_str(), name.c_str(), b, n); }, value)) {
            if (errno == ENODATA) continue;  // removed meanwhile
            return false;
        }
        if (fsetxattr(fd, name.c_str(), value.data(), value.size(), 0) == 0) continue;
        // A label the system gave the new file already is as good as set.
        int error = errno;
        std::string now;
        if (fetch([&](char* b, size_t n) { return fgetxattr(fd, name.c_str(), b, n); }, now) && now == value) continue;
        errno = error;
        return false;
    }
    return true;
}

}  // namespace

bool carry_attributes(const std::string& path, const struct stat& old, int fd) {
    // First, as a change of owner clears the set-id bits.
    if (fchown(fd, old.st_uid, old.st_gid) != 0) return false;

    std::vector<std::string> old_names, new_names;
    if (!names_of([&](char* b, size_t n) { return llistxattr(path.c_str(), b, n); }, old_names)) return false;
    // What the new file was given by its folder (a default ACL) and the old
    // one does not have goes first, before the mode could widen it;
    // security labels are the system's to give.
    if (!names_of([&](char* b, size_t n) { return flistxattr(fd, b, n); }, new_names)) return false;
    for (const std::string& name : new_names)
        if (!contains(old_names, name) && fremovexattr(fd, name.c_str()) != 0 && !is_security_label(name))
            return false;

    // With an ACL the group bits of the mode are its mask, not what the
    // owning group may do: that group gets nothing until the ACL is on.
    const bool has_acl = contains(old_names, k_access_acl);
    const mode_t mode = old.st_mode & 07777;
    if (fchmod(fd, has_acl ? mode & ~S_IRWXG : mode) != 0) return false;

    // The ACL after the others and after the mode, which it sets again.
    std::stable_partition(old_names.begin(), old_names.end(), [](const std::string& n) { return n != k_access_acl; });
    if (!give_attributes(path, old_names, fd)) return false;

    // Whatever happened on the way, the new file may let no one do more.
    struct stat now;
    if (fstat(fd, &now) != 0) return false;
    if ((now.st_mode & 07777 & ~mode) != 0 || now.st_uid != old.st_uid || now.st_gid != old.st_gid) {
        errno = EPERM;
        return false;
    }
    return true;
}

}  // namespace dos
