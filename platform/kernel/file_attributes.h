// Giving a new file everything that decides who may use an old one: owner,
// group, mode, ACL (kept by Linux as an extended attribute) and the other
// extended attributes.
#pragma once

#include <sys/stat.h>

#include <string>

namespace dos {

// Gives the open file `fd` the owner, group, mode and extended attributes of
// the file at `path`, whose status is `old`. False (errno set) when any of
// them could not be given, or the new file would let anyone do more than
// the old one did; the new file is then not to be used in the old one's
// place.
bool carry_attributes(const std::string& path, const struct stat& old, int fd);

}  // namespace dos
