// Procedure instances: on this platform a procedure is callable as it is,
// so an instance is the procedure itself. Both calls exist because the
// program makes them.
#include "platform/kernel/journal.h"
#include "platform/win16/kernel.h"

FARPROC MakeProcInstance(FARPROC proc, HINSTANCE instance) {
    JOURNAL("MakeProcInstance", static_cast<long>(instance));
    return proc;
}

void FreeProcInstance(FARPROC proc) { JOURNAL("FreeProcInstance"); }
