// Virtual-key codes for SDL keys (see sdl_keys.h).
#include "platform/display/sdl_keys.h"

#include "platform/display/backend.h"
#include "platform/win16/virtual_keys.h"

namespace display {

namespace {

// Keys that win16.h has no name for because the program never asks for them.
constexpr int vk_numpad0 = 0x60;
constexpr int vk_multiply = 0x6A;
constexpr int vk_add = 0x6B;
constexpr int vk_subtract = 0x6D;
constexpr int vk_decimal = 0x6E;
constexpr int vk_divide = 0x6F;
constexpr int vk_snapshot = 0x2C;
constexpr int vk_numlock = 0x90;
constexpr int vk_scroll = 0x91;

// The punctuation keys by their place on the keyboard, as Windows numbers
// them (VK_OEM_1 and so on); the character they type comes with the key.
struct OemKey {
    SDL_Scancode scancode;
    int vk;
};

// Searched by scan code after every key-code test has failed, so a layout that puts a letter here
// wins: with M on the semicolon key, vk_from_sdl returns 'M', not 0xBA. Backslash and the non-US
// hash key share 0xDC, so the code alone does not tell them apart.
constexpr OemKey oem_keys[] = {
    {SDL_SCANCODE_SEMICOLON, 0xBA}, {SDL_SCANCODE_EQUALS, 0xBB},       {SDL_SCANCODE_COMMA, 0xBC},
    {SDL_SCANCODE_MINUS, 0xBD},     {SDL_SCANCODE_PERIOD, 0xBE},       {SDL_SCANCODE_SLASH, 0xBF},
    {SDL_SCANCODE_GRAVE, 0xC0},     {SDL_SCANCODE_LEFTBRACKET, 0xDB},  {SDL_SCANCODE_BACKSLASH, 0xDC},
    {SDL_SCANCODE_RIGHTBRACKET, 0xDD}, {SDL_SCANCODE_APOSTROPHE, 0xDE}, {SDL_SCANCODE_NONUSBACKSLASH, 0xE2},
    {SDL_SCANCODE_NONUSHASH, 0xDC},
};

struct KeyCode {
    SDL_Keycode key;
    int vk;
};

// Left and right Shift, Ctrl and Alt fold into one code each, and keypad Enter into VK_RETURN; a
// caller that needs the side must look at the SDL key itself.
constexpr KeyCode named_keys[] = {
    {SDLK_RETURN, VK_RETURN},      {SDLK_KP_ENTER, VK_RETURN},  {SDLK_ESCAPE, VK_ESCAPE},
    {SDLK_TAB, VK_TAB},            {SDLK_BACKSPACE, VK_BACK},   {SDLK_SPACE, VK_SPACE},
    {SDLK_LEFT, VK_LEFT},          {SDLK_RIGHT, VK_RIGHT},      {SDLK_UP, VK_UP},
    {SDLK_DOWN, VK_DOWN},          {SDLK_HOME, VK_HOME},        {SDLK_END, VK_END},
    {SDLK_PAGEUP, VK_PRIOR},       {SDLK_PAGEDOWN, VK_NEXT},    {SDLK_INSERT, VK_INSERT},
    {SDLK_DELETE, VK_DELETE},      {SDLK_LSHIFT, VK_SHIFT},     {SDLK_RSHIFT, VK_SHIFT},
    {SDLK_LCTRL, VK_CONTROL},      {SDLK_RCTRL, VK_CONTROL},    {SDLK_LALT, VK_MENU},
    {SDLK_RALT, VK_MENU},          {SDLK_PAUSE, VK_PAUSE},      {SDLK_CAPSLOCK, VK_CAPITAL},
    {SDLK_CLEAR, VK_CLEAR},        {SDLK_PRINTSCREEN, vk_snapshot},
    {SDLK_NUMLOCKCLEAR, vk_numlock}, {SDLK_SCROLLLOCK, vk_scroll},
    {SDLK_KP_MULTIPLY, vk_multiply}, {SDLK_KP_PLUS, vk_add},    {SDLK_KP_MINUS, vk_subtract},
    {SDLK_KP_PERIOD, vk_decimal},  {SDLK_KP_DIVIDE, vk_divide},
};

}  // namespace

int vk_from_sdl(SDL_Keycode key, SDL_Scancode scancode) {
    // SDL's letter key codes are the lower-case characters, virtual keys the upper-case ones:
    // SDLK_c is 2 past SDLK_a and gives 'C'.
    if (key >= SDLK_a && key <= SDLK_z) return 'A' + (key - SDLK_a);
    if (key >= SDLK_0 && key <= SDLK_9) return '0' + (key - SDLK_0);
    if (key >= SDLK_F1 && key <= SDLK_F12) return VK_F1 + (key - SDLK_F1);
    // SDL numbers the keypad 1 to 9 and then 0, so 0 needs its own test below. Keypad 7 gives 0x60
    // + 1 + 6 = 0x67, whatever the state of NumLock, which is not consulted.
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return vk_numpad0 + 1 + (key - SDLK_KP_1);
    if (key == SDLK_KP_0) return vk_numpad0;
    for (const KeyCode& k : named_keys)
        if (k.key == key) return k.vk;
    // SDL numbers the letter and digit scan codes in US order: A..Z, then 1..9, 0.
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) return 'A' + (scancode - SDL_SCANCODE_A);
    // Reached when the layout puts another character on the digit row: a key that types '&' in the
    // place of 1 still gives '1'.
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9) return '1' + (scancode - SDL_SCANCODE_1);
    if (scancode == SDL_SCANCODE_0) return '0';
    for (const OemKey& k : oem_keys)
        if (k.scancode == scancode) return k.vk;
    return 0;
}

// Each KMOD mask covers the left and the right key, so either one sets the bit; the lock and GUI
// bits of SDL's state are dropped.
uint16_t mods_from_sdl(uint16_t sdl_mods) {
    uint16_t mods = 0;
    if (sdl_mods & KMOD_SHIFT) mods |= MOD_SHIFT;
    if (sdl_mods & KMOD_CTRL) mods |= MOD_CTRL;
    if (sdl_mods & KMOD_ALT) mods |= MOD_ALT;
    return mods;
}

}  // namespace display
