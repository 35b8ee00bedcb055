// Running the templates of the Print and Print Setup dialogs.
#include "platform/commdlg/common_dialog.h"

#include "platform/kernel/resources.h"
#include "platform/user/dialogs/dialog_manager.h"

namespace commdlg {

int run_dialog_template(WORD ordinal, HWND owner, DLGPROC proc, LPARAM param) {
    const resources::Entry* e = resources::find(resources::Type::dialog, MAKEINTRESOURCE(ordinal));
    if (!e) return -1;
    return user::run_modal_dialog(*static_cast<const resources::Dialog*>(e->data), 0, owner, proc, param);
}

}  // namespace commdlg
