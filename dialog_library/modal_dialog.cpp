// MODALDIALOG_CLASS and the four launchers of FILEDB_CLASS: each notes the
// description type and the launch flags for the dialog procedure, then runs
// its template modally.
#include "dialog_library/modal_dialog.h"

#include "dialog_library/file_dialogs.h"
#include "dialog_library/file_object.h"

namespace {

// A procedure instance is a FARPROC; the detour through void (*)() says
// that the change of function type is meant.
using plain_proc = void (*)();

FARPROC as_farproc(DLGPROC procedure)
{
    return reinterpret_cast<FARPROC>(reinterpret_cast<plain_proc>(procedure));
}

DLGPROC as_dlgproc(FARPROC procedure)
{
    return reinterpret_cast<DLGPROC>(reinterpret_cast<plain_proc>(procedure));
}

}  // namespace

MODALDIALOG_CLASS::MODALDIALOG_CLASS(HINSTANCE instance)
    : instance(instance), reserved(0), proc_instance(nullptr), result(0)
{
}

int16_t MODALDIALOG_CLASS::run(HWND parent, DLGPROC procedure, LPCSTR template_name)
{
    proc_instance = MakeProcInstance(as_farproc(procedure), instance);
    result = static_cast<int16_t>(DialogBox(instance, template_name, parent, as_dlgproc(proc_instance)));
    FreeProcInstance(proc_instance);
    proc_instance = nullptr;
    return result;
}

int16_t FILEDB_CLASS::run_file_open_dialog(HWND parent, BYTE flags)
{
    MODALDIALOG_CLASS dialog(instance);
    description_type = 0;
    launch_flags = flags;
    return dialog.run(parent, FILEOPENPROC, "FileOpenDB");
}

int16_t FILEDB_CLASS::run_file_saveas_dialog(HWND parent, BYTE flags)
{
    MODALDIALOG_CLASS dialog(instance);
    description_type = 0;
    launch_flags = flags;
    return dialog.run(parent, FILESAVEASPROC, "FileSaveasDB");
}

int16_t FILEDB_CLASS::run_description_open_dialog(HWND parent, WORD type, BYTE flags)
{
    MODALDIALOG_CLASS dialog(instance);
    description_type = type;
    launch_flags = flags;
    return dialog.run(parent, FILEOPENPROC, "DescriptionOpenDB");
}

int16_t FILEDB_CLASS::run_description_saveas_dialog(HWND parent, BYTE flags)
{
    MODALDIALOG_CLASS dialog(instance);
    description_type = 1;
    launch_flags = flags;
    return dialog.run(parent, FILESAVEASPROC, "DescriptionSaveasDB");
}
