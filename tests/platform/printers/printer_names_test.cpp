// Finding a printer by the name a DEVNAMES or a DEVMODE carries: a
// DEVMODE holds 31 characters of a longer queue name, and that cut name
// must still lead to the one queue it was made for.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/printers/printer_list.h"

namespace {

printers::PrinterInfo queue(const std::string& name) {
    printers::PrinterInfo p;
    p.kind = printers::PrinterKind::cups;
    p.driver = "CUPS";
    p.device = name;
    p.port = "CUPS:";
    return p;
}

TEST(PrinterNames, ADevmodesCutNameFindsTheQueueItWasMadeFor) {
    const std::string twin_a = std::string(40, 'q') + "_first";
    const std::string twin_b = std::string(40, 'q') + "_second";
    const std::string single = "a_queue_alone_with_a_name_past_thirty_one_characters";
    std::vector<printers::PrinterInfo> list = {queue("PDF file"), queue(twin_a), queue(twin_b), queue(single)};
    auto cut = [](const std::string& name) { return name.substr(0, 31); };
    struct Case {
        std::string name;
        int found;
    } before[] = {
        {"pdf FILE", 0},            // whole names, without regard to case
        {twin_b, 2},
        {cut(single), 3},           // the only queue that starts so
        {cut(twin_a), -1},          // two queues start so: neither is guessed
        {"PDF", -1},                // a short name is no cut name
        {single.substr(0, 30), -1}, // nor is one shorter than the field
    };
    for (const Case& c : before) EXPECT_EQ(printers::find_device_name(list, c.name), c.found) << c.name;

    // The DEVMODE that this run made last for a cut name decides.
    DEVMODE dm = printers::make_devmode(list[2], printers::PageSetup{});
    EXPECT_EQ(std::string(dm.dmDeviceName), cut(twin_b));
    EXPECT_EQ(printers::find_device_name(list, dm.dmDeviceName), 2);
    printers::make_devmode(list[1], printers::PageSetup{});
    EXPECT_EQ(printers::find_device_name(list, cut(twin_a)), 1);
}

}  // namespace
