// USER's hooks for tests: each part of USER back to nothing, and what USER
// counts. The bodies live in USER beside the state they reset; only the
// test driver, the tests and the benchmarks see these declarations, so the
// shipped program's code has no way to call them.
#pragma once

namespace user {

// Everything back to nothing. reset_all() also empties GDI, global memory,
// the open files and the test printer; the test driver defines it, above
// every module.
void reset_all();
void reset_windows();
void reset_surfaces();  // the screen's settling and the events it held
void reset_queue();
void reset_input();
void reset_classes();
void reset_accelerators();
void reset_icons();
void reset_menus();
void reset_caret();
// Forgets every clipboard handle without freeing it (the test driver frees
// all global memory itself).
void reset_clipboard();
int window_count();

// Beeps are counted for tests.
int beep_count();
void reset_beeps();

}  // namespace user
