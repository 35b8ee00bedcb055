/* Control ids of the dialog library's templates, shared by pelldlg.rc and
   the dialog procedures. */
#pragma once

#define ID_FILE_NAME 50
#define ID_DIRECTORY_TEXT 51
#define ID_FILE_LIST 52
#define ID_DIRECTORY_LIST 53
#define ID_DESCRIPTION 54
#define ID_PRINTING_TEXT 55
