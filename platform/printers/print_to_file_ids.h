/* The Print To File dialog's template and control ids, shared by
   resources/commdlg.rc, the dialog's procedure and the tests that drive
   it. A job on the FILE: port asks for its output file through it. */
#pragma once

#define PRINTTOFILEDLGORD 1544

#define ID_PRINT_TO_FILE_LABEL 0x0450
#define ID_PRINT_TO_FILE_NAME 0x0451
