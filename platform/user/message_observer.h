// Those who follow the window tree from outside it (the accessibility
// bridge) are told of every message a window procedure has handled, after
// it returned. With no observer set this costs one test per message.
#pragma once

#include "platform/win16/user.h"

namespace user {

class MessageObserver {
public:
    virtual ~MessageObserver() = default;
    virtual void handled(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) = 0;
};

// One observer at a time; nullptr stops the reports.
void set_message_observer(MessageObserver* observer);

}  // namespace user
