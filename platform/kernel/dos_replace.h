// Writing a new file over an existing one. The new content goes into a
// hidden file beside the old one, locked while it is written and carrying
// the old file's owner, group, mode, ACL and extended attributes; when it
// is finished it takes the old one's place in one rename, so a save that
// fails or is killed leaves the old file whole. Where no such file can be
// made or given what the old one has (a folder the user may not write, an
// owner or group the user may not give, attributes that do not carry), the
// old file itself is written over from its start, as DOS wrote every file,
// and cut to the new length at the end.
#pragma once

#include <sys/types.h>

#include <string>

namespace dos {

struct Replacement {
    // Beside: the directory, held open so that the two stay together when
    // it is moved or renamed meanwhile, the hidden file and the old name.
    int directory = -1;
    std::string temporary;
    std::string target;
    // In place: the descriptor is the old file's own.
    bool in_place = false;

    bool beside() const { return directory >= 0; }
    bool active() const { return beside() || in_place; }
};

// Opens somewhere to write the new content of `target`, an existing regular
// file that this user may write (a path with no link in its last part). The
// descriptor (read-write where the file allows it), or -1 with errno.
int open_replacement(const std::string& target, Replacement& replacement);

// Makes the new content the file: beside, flushed and renamed over the old
// one; in place, cut to `length` and flushed. False when it did not land.
bool complete_replacement(int fd, Replacement& replacement, off_t length);

// A replacement that is not to take effect: the hidden file goes. A file
// written in place stays as far as it was written.
void abandon_replacement(Replacement& replacement);

// Test access: the observer is called at each step of completing a save, so
// that a test can stop the process there.
enum class SaveStep { flushing, renaming, renamed };
void set_save_step_observer(void (*observer)(SaveStep));

}  // namespace dos
