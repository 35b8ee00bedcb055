/* Command and control ids shared by vorle.rc and the application. */
#pragma once

#define CMD_OPEN 101
#define CMD_SAVE 102
#define CMD_SAVE_AS 103
#define CMD_EXIT 104
#define CMD_RUN_TEST 105
#define CMD_ABOUT 106

#define ID_SIDES_LIST 201
#define ID_DICE_ONE 202
#define ID_DICE_TWO 203
#define ID_DICE_THREE 204
#define ID_DICE_FOUR 205
#define ID_TIMES_EDIT 206
#define ID_PICTURE_FRAME 207
