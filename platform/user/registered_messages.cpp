// RegisterWindowMessage: one number from 0xC000 up for each name, kept for
// the life of the process, as Windows keeps its atoms.
#include <cctype>
#include <map>
#include <string>

#include "platform/win16/user.h"

namespace {

std::map<std::string, UINT>& registered()
{
    static std::map<std::string, UINT> names;
    return names;
}

}  // namespace

UINT RegisterWindowMessage(LPCSTR name)
{
    if (!name || !*name) return 0;
    std::string key = name;
    for (char& c : key) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    auto& names = registered();
    auto found = names.find(key);
    if (found != names.end()) return found->second;
    if (names.size() >= 0x4000) return 0;
    UINT message = static_cast<UINT>(0xC000 + names.size());
    names.emplace(key, message);
    return message;
}
