// libcups, loaded the first time CUPS printers are needed instead of at
// start-up: it and what it pulls in (TLS, Kerberos, service discovery) are
// a third of the libraries the program would map, for a service most runs
// never touch. Only its header is needed to build.
#pragma once

#include <cups/cups.h>

namespace printers {

struct CupsLibrary {
    decltype(&::cupsServer) server;
    decltype(&::ippPort) port;
    decltype(&::cupsEncryption) encryption;
    decltype(&::httpConnect2) connect;
    decltype(&::httpClose) close;
    decltype(&::cupsGetDests2) get_dests;
    decltype(&::cupsGetDest) get_dest;
    decltype(&::cupsFreeDests) free_dests;
    decltype(&::cupsGetOption) get_option;
    decltype(&::cupsAddOption) add_option;
    decltype(&::cupsFreeOptions) free_options;
    decltype(&::cupsCreateJob) create_job;
    decltype(&::cupsStartDocument) start_document;
    decltype(&::cupsWriteRequestData) write_request_data;
    decltype(&::cupsFinishDocument) finish_document;
    decltype(&::cupsCancelJob2) cancel_job;
    decltype(&::cupsLastErrorString) last_error;
    decltype(&::httpGetStatus) get_status;
    decltype(&::httpSetTimeout) set_timeout;
    decltype(&::cupsSetPasswordCB2) set_password_callback;
};

// The library's entry points, loaded on the first call; null when it
// cannot be loaded, which the first call says in one line on stderr.
const CupsLibrary* cups_library();

}  // namespace printers
