// Loads libcups once, the first time it is needed, and keeps it.
#ifdef PELLIX_HAVE_CUPS
#include "platform/printers/cups_library.h"

#include <memory>

#include "platform/kernel/library_loader.h"

namespace printers {

// Fills a table of libcups function pointers on the first call and hands out that same table
// afterwards. The outcome is settled once: after a failed load each later call returns null
// without another try, and callers then go without CUPS printers.
const CupsLibrary* cups_library() {
    static const std::unique_ptr<CupsLibrary> library = kernel::load_library<CupsLibrary>(
        "libcups.so.2", "CUPS printers are not listed", "libcups2", [](kernel::LibraryLoader& library, CupsLibrary& cups) {
            library.bind("cupsServer", cups.server);
            library.bind("ippPort", cups.port);
            library.bind("cupsEncryption", cups.encryption);
            // The names ending in 2 matter: the older functions without it take other parameters
            // than the members' types declare.
            library.bind("httpConnect2", cups.connect);
            library.bind("httpClose", cups.close);
            library.bind("cupsGetDests2", cups.get_dests);
            library.bind("cupsGetDest", cups.get_dest);
            library.bind("cupsFreeDests", cups.free_dests);
            library.bind("cupsGetOption", cups.get_option);
            library.bind("cupsAddOption", cups.add_option);
            library.bind("cupsFreeOptions", cups.free_options);
            library.bind("cupsCreateJob", cups.create_job);
            library.bind("cupsStartDocument", cups.start_document);
            library.bind("cupsWriteRequestData", cups.write_request_data);
            library.bind("cupsFinishDocument", cups.finish_document);
            library.bind("cupsCancelJob2", cups.cancel_job);
            library.bind("cupsLastErrorString", cups.last_error);
            library.bind("httpGetStatus", cups.get_status);
            library.bind("httpSetTimeout", cups.set_timeout);
            library.bind("cupsSetPasswordCB2", cups.set_password_callback);
        });
    // The table stays owned by the static. CupsDevice keeps a reference to it, while the spooler
    // tasks copy it because their threads may outlive the caller.
    return library.get();
}

}  // namespace printers

#endif
