/* Command ids of the print demonstration, shared by its resource script
   and its window procedure. */
#pragma once

#define CMD_PRINT 101
#define CMD_PRINT_SETUP 102
#define CMD_EXIT 103
