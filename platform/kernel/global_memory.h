// Test access to KERNEL's global memory blocks.
#pragma once

#include "platform/win16/kernel.h"

namespace global_memory {
int count();              // blocks allocated and not freed
void reset();             // frees every block
void set_limit(DWORD bytes);  // larger requests fail
}  // namespace global_memory
