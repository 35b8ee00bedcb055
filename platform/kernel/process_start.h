// What every program on Pellix starts with, before anything else runs.
#pragma once

namespace kernel {

// SIGXFSZ is ignored: a write past the file size limit (ulimit -f) then
// fails with EFBIG, as a full disk does, and the program says it could not
// write the file instead of being ended with the user's work unsaved.
void start_process();

}  // namespace kernel
