// The process-wide settings of a Pellix program.
#include "platform/kernel/process_start.h"

#include <csignal>

namespace kernel {

void start_process() { std::signal(SIGXFSZ, SIG_IGN); }

}  // namespace kernel
