// KEYBOARD's character-set conversions between OEM text (code page 437,
// what DOS names are written in) and Windows ANSI (code page 1252); the
// tables are the code pages' own (platform/codepages/oem_ansi.h).
#include <cstdint>

#include "platform/codepages/oem_ansi.h"
#include "platform/win16/keyboard.h"

// The plain forms may convert in place (source and destination the same).
void OemToAnsi(LPCSTR oem, LPSTR ansi) { codepages::oem_to_ansi(oem, ansi, SIZE_MAX); }
void AnsiToOem(LPCSTR ansi, LPSTR oem) { codepages::ansi_to_oem(ansi, oem, SIZE_MAX); }
void OemToAnsiBuff(LPCSTR oem, LPSTR ansi, UINT count) { codepages::oem_to_ansi(oem, ansi, count); }
void AnsiToOemBuff(LPCSTR ansi, LPSTR oem, UINT count) { codepages::ansi_to_oem(ansi, oem, count); }
