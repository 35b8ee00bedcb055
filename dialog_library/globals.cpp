// The dialog library's global objects. They are defined in this one file so
// that their order of construction is the order of definition: g_filedb
// first, destroyed last.
#include "dialog_library/file_object.h"
#include "dialog_library/print_db.h"

FILEDB_CLASS g_filedb;

// g_printdb, the print service's object, is defined right after g_filedb in
// this same file, so that it is constructed after it and destroyed before it.
PRINTDB_CLASS g_printdb;
