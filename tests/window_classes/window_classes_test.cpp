// The window classes: the defaults of the class record and of CreateWindow's
// arguments, which field set_instance changes, and the message loops.
#include "pellcore_fixture.h"
#include "window_classes/window_classes.h"

namespace {

using WindowClasses = PellcoreTest;

// Checks the window wrappers in the order a program uses them: the values the constructors leave,
// what one setter touches, then registering a class, creating and showing its window, and running
// the message loops. The first tests only read fields, while the later ones go through the
// headless platform and compare the recorded calls or the state of the windows. Quit messages are
// posted before a loop starts, so it ends by itself instead of waiting for input.
TEST_F(WindowClasses, ClassRecordDefaults)
{
    static const char name[] = "defaults";
    WND_CLASS c(5, name);
    // A reference, not a copy, so the checks after set_style and set_menu see the changed record.
    const WNDCLASS& r = c.class_record;
    EXPECT_EQ(r.style, CS_HREDRAW | CS_VREDRAW);
    EXPECT_EQ(r.lpfnWndProc, &WNDPROC);
    EXPECT_EQ(r.cbClsExtra, 0);
    EXPECT_EQ(r.cbWndExtra, 0);
    EXPECT_EQ(r.hInstance, 5);
    EXPECT_EQ(r.hIcon, LoadIcon(0, IDI_APPLICATION));
    EXPECT_NE(r.hIcon, 0);
    EXPECT_EQ(r.hCursor, LoadCursor(0, IDC_ARROW));
    EXPECT_NE(r.hCursor, 0);
    // Windows takes a system colour as a class background only as its index plus one, which keeps
    // index 0 distinct from a null brush.
    EXPECT_EQ(r.hbrBackground, COLOR_WINDOW + 1);
    EXPECT_EQ(r.lpszMenuName, nullptr);
    // EXPECT_EQ on char pointers compares addresses, so the caller's string has to outlive the
    // object.
    EXPECT_EQ(r.lpszClassName, name) << "the name is not copied";
    EXPECT_EQ(c.get_class_name(), name);

    c.set_style(CS_DBLCLKS);
    c.set_menu("somemenu");
    EXPECT_EQ(r.style, CS_DBLCLKS);
    EXPECT_STREQ(r.lpszMenuName, "somemenu");
}

TEST_F(WindowClasses, CreateWindowDefaults)
{
    static const char name[] = "defaults";
    WINDOWACCEL_CLASS w(5, name);
    EXPECT_EQ(w.class_name, name);
    EXPECT_EQ(w.title, nullptr);
    EXPECT_EQ(w.create_param, nullptr);
    EXPECT_EQ(w.style, DWORD(WS_OVERLAPPEDWINDOW));
    // Caption 0x00C00000, system menu 0x00080000, sizing frame 0x00040000 and the two size boxes
    // 0x00030000 add up to this.
    EXPECT_EQ(w.style, 0x00CF0000u);
    // CW_USEDEFAULT is 0x8000, which reads as -32768 in a signed 16-bit int.
    EXPECT_EQ(w.x, -32768);
    EXPECT_EQ(w.y, -32768);
    EXPECT_EQ(w.width, -32768);
    EXPECT_EQ(w.height, -32768);
    EXPECT_EQ(w.parent, 0);
    EXPECT_EQ(w.menu, 0);
    EXPECT_EQ(w.instance, 5);
}

TEST_F(WindowClasses, SetInstanceChangesOnlyItsOwnField)
{
    WND_CLASS c(5, "a");
    // A copy this time, to hold the values from before the change.
    WNDCLASS before = c.class_record;
    c.set_instance(9);
    EXPECT_EQ(c.class_record.hInstance, 9);
    EXPECT_EQ(c.class_record.hIcon, before.hIcon);
    EXPECT_EQ(c.class_record.lpszClassName, before.lpszClassName);

    WINDOWACCEL_CLASS w(5, "a");
    WINDOW_CLASS& as_window = w;
    as_window.set_instance(9);
    EXPECT_EQ(w.instance, 9);
    EXPECT_EQ(w.style, DWORD(WS_OVERLAPPEDWINDOW));
}

TEST_F(WindowClasses, RegisteredClassCreatesTheWindowDescribed)
{
    WND_CLASS c(1, "described");
    c.class_record.lpfnWndProc = DefWindowProc;  // this test has no main window procedure
    c.register_class();
    EXPECT_EQ(journal::count("RegisterClass"), 1);

    WINDOWMESSAGE_CLASS w(1, c.get_class_name());
    w.set_title("Described");
    w.x = 20;
    w.y = 30;
    w.width = 300;
    w.height = 200;
    w.create_window();
    ASSERT_NE(w.hwnd, 0);
    EXPECT_EQ(test_driver::find_top_level("Described"), w.hwnd);
    auto created = args_of("CreateWindow");
    ASSERT_EQ(created.size(), 1u);
    // Style, position and size come first; the last three values are parent 0, menu 0 and instance
    // 1.
    EXPECT_EQ(created[0], (std::vector<long>{long(WS_OVERLAPPEDWINDOW), 20, 30, 300, 200, 0, 0, 1}));
    w.show_window();
    EXPECT_TRUE(IsWindowVisible(w.hwnd));
    EXPECT_FALSE(IsIconic(w.hwnd));
}

TEST_F(WindowClasses, LoopsReturnTheQuitCode)
{
    PostQuitMessage(7);
    WINDOWACCEL_CLASS accel_loop(1, "pellcore_test");
    EXPECT_EQ(accel_loop.message_loop(), 7);
    // Checked after the loop because message_loop loads the table; a zero table still lets the
    // loop reach the quit message.
    EXPECT_EQ(accel_loop.accel, 0) << "no accelerator table of that name";

    PostQuitMessage(3);
    WINDOWMESSAGE_CLASS plain_loop(1, "pellcore_test");
    EXPECT_EQ(plain_loop.message_loop(), 3);
}

TEST_F(WindowClasses, LoopDispatchesMessagesOfAnyWindow)
{
    WINDOWACCEL_CLASS loop(1, "pellcore_test");
    loop.create_window();
    ASSERT_NE(loop.hwnd, 0);
    // Posted ahead of the quit message, so the loop dispatches it before ending, although the
    // window is not the loop's own.
    PostMessage(window, WM_CLOSE, 0, 0);  // DefWindowProc destroys it
    PostQuitMessage(0);
    EXPECT_EQ(loop.message_loop(), 0);
    EXPECT_FALSE(IsWindow(window));
}

}  // namespace
