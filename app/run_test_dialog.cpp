// The Run Test dialog: a list of die sizes, a group of radio buttons for the
// number of dice and a field for the number of rolls. OK stays disabled
// while the field does not hold a number of rolls the test accepts.
#include "app/run_test_dialog.h"

#include "app/dice.h"
#include "app/main_window.h"
#include "app/winmain.h"
#include "resources/vorle_ids.h"

namespace {

const char TEMPLATE_NAME[] = "RUNTESTDB";

// Two characters, right-aligned: a blank stands in front of a one-digit
// size. A blank sorts before the digits, so the sorted list keeps the order
// of g_sides_choices and position i stands for entry i.
void add_side_labels(HWND hdlg)
{
    for (int i = 0; i < SIDES_CHOICE_COUNT; ++i) {
        char label[3] = {' ', ' ', 0};
        uint8_t sides = g_sides_choices[i];
        if (sides / 10) label[0] = static_cast<char>('0' + sides / 10);
        label[1] = static_cast<char>('0' + sides % 10);
        SendDlgItemMessage(hdlg, ID_SIDES_LIST, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(label));
    }
}

// A size that is not in the table (from an odd results file) selects the
// first entry.
void select_current_sides(HWND hdlg)
{
    int position = 0;
    for (int i = 0; i < SIDES_CHOICE_COUNT; ++i)
        if (g_sides_choices[i] == g_die_sides) position = i;
    SendDlgItemMessage(hdlg, ID_SIDES_LIST, LB_SETCURSEL, static_cast<WPARAM>(position), 0);
}

bool rolls_acceptable(int16_t rolls)
{
    return rolls >= static_cast<int16_t>(MIN_ROLL_TIMES) && rolls <= static_cast<int16_t>(MAX_ROLL_TIMES);
}

// Read as a signed number: a sign or letters make it 0, which is refused
// like any other value outside the accepted range.
int16_t read_rolls(HWND hdlg)
{
    BOOL translated;
    return static_cast<int16_t>(GetDlgItemInt(hdlg, ID_TIMES_EDIT, &translated, TRUE));
}

BOOL init_dialog(HWND hdlg)
{
    add_side_labels(hdlg);
    select_current_sides(hdlg);
    CheckRadioButton(hdlg, ID_DICE_ONE, ID_DICE_FOUR, static_cast<int16_t>(ID_DICE_ONE - 1 + g_dice_count));
    SetDlgItemInt(hdlg, ID_TIMES_EDIT, g_roll_times, FALSE);
    if (g_roll_times < MIN_ROLL_TIMES || g_roll_times > MAX_ROLL_TIMES) EnableWindow(GetDlgItem(hdlg, IDOK), FALSE);
    // The focus goes to the first tab stop, the list.
    return TRUE;
}

// The settings change only here, all at once, right before the dialog ends.
// OK is enabled only while the field holds an accepted number, so the
// number is stored as it reads.
void store_settings(HWND hdlg)
{
    LRESULT position = SendDlgItemMessage(hdlg, ID_SIDES_LIST, LB_GETCURSEL, 0, 0);
    if (position >= 0 && position < SIDES_CHOICE_COUNT) g_die_sides = g_sides_choices[position];

    int16_t checked = ID_DICE_FOUR;
    for (int16_t id = ID_DICE_ONE; id < ID_DICE_FOUR; ++id) {
        if (IsDlgButtonChecked(hdlg, id)) {
            checked = id;
            break;
        }
    }
    g_dice_count = static_cast<uint8_t>(checked - (ID_DICE_ONE - 1));

    BOOL translated;
    g_roll_times = static_cast<uint16_t>(GetDlgItemInt(hdlg, ID_TIMES_EDIT, &translated, TRUE));
    g_results_state = RESULTS_UNSAVED;
}

}  // namespace

BOOL RUNTEST(HWND hdlg, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        return init_dialog(hdlg);
    case WM_COMMAND:
        switch (wParam) {
        case IDOK:
            store_settings(hdlg);
            EndDialog(hdlg, 1);
            return TRUE;
        case IDCANCEL:
            EndDialog(hdlg, 0);
            return TRUE;
        case ID_TIMES_EDIT:
            // Every notification of the field re-checks, whatever its code.
            EnableWindow(GetDlgItem(hdlg, IDOK), rolls_acceptable(read_rolls(hdlg)));
            return TRUE;
        default:
            // The list's and the buttons' notifications; a double click in
            // the list does not confirm the dialog.
            return FALSE;
        }
    default:
        return FALSE;
    }
}

void run_test_command(HWND hwnd)
{
    // Only OK's 1 runs the test: -1 says the dialog could not be made, and
    // then nothing was chosen.
    if (run_modal_dialog(TEMPLATE_NAME, hwnd, RUNTEST) > 0) {
        run_dice_test();
        repaint_main_window(hwnd);
    }
}
