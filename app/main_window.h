// The main window: its procedure (declared with the window classes), the
// histogram painter it hands WM_PAINT to, and the repaint that commands use.
#pragma once

#include "platform/win16.h"
#include "window_classes/drawing_classes.h"

// Paints the update region white and, when there are results, one blue bar
// per possible sum, through the procedure's brush-and-pen object.
void paint_histogram(HWND hwnd, BRUSHPEN_CLASS& painter);

// Redraws the whole client area before returning, without erasing first
// and without waiting for the message queue.
void repaint_main_window(HWND hwnd);

// The message that screen readers send to learn what the histogram shows,
// and its answer: the words, written into `buffer` of `capacity` bytes,
// and their length.
UINT histogram_description_message();
int describe_histogram(LPSTR buffer, int capacity);
