// The CUPS destinations as printers: listed only when a scheduler can be
// reached (CUPS_SERVER is set or the local socket exists), so that looking
// for printers never waits on a machine without one. A job is rendered to
// a temporary PDF and submitted to the queue at ENDDOC. Every talk with the
// scheduler is bounded (spooler_task.h): a scheduler that stops answering
// costs a few seconds, never a frozen program.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/dc.h"
#include "platform/printers/page_setup.h"

namespace printers {

struct CupsDestination {
    std::string name;  // "queue" or "queue/instance"
    bool is_default = false;  // the user's or the scheduler's default
    Paper paper = Paper::letter;  // from the queue's default media
};

bool cups_scheduler_reachable();
// Empty without a scheduler or without libcups, and when the scheduler
// does not answer within the bound: `silent`, when given, then says so.
std::vector<CupsDestination> cups_destinations(bool* silent = nullptr);
std::unique_ptr<gdi::Device> make_cups_device(const std::string& destination, const PageSetup& setup);

}  // namespace printers
