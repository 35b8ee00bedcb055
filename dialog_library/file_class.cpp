// FILE_CLASS: OpenFile through the object's reopen buffer, single-value
// reads into read_value that note their shortfall in read_status, and a
// close that forgets the handle and keeps _lclose's answer in close_status.
#include "dialog_library/file_object.h"

namespace {

// OF_PARSE, OF_EXIST and OF_DELETE look at a name and leave no file open.
bool leaves_file_open(UINT mode)
{
    return (mode & (OF_PARSE | OF_EXIST | OF_DELETE)) == 0;
}

}  // namespace

FILE_CLASS::FILE_CLASS() : reopen_buffer{}, handle(0), read_status(0), read_value{}, close_status(0) {}

FILE_CLASS::~FILE_CLASS()
{
    close();
}

HFILE FILE_CLASS::open(LPCSTR name, UINT mode)
{
    HFILE result = OpenFile(name, &reopen_buffer, mode);
    if (result != HFILE_ERROR && leaves_file_open(mode)) handle = result;
    return result;
}

BYTE FILE_CLASS::read_byte()
{
    UINT delivered = _lread(handle, read_value, 1);
    read_status = static_cast<BYTE>(delivered - 1);
    return read_value[0];
}

WORD FILE_CLASS::read_word()
{
    UINT delivered = _lread(handle, read_value, 2);
    read_status = static_cast<BYTE>(delivered - 2);
    return static_cast<WORD>(read_value[0] | (read_value[1] << 8));
}

void FILE_CLASS::read(void* buffer, WORD count)
{
    UINT delivered = _lread(handle, buffer, count);
    read_status = static_cast<BYTE>(delivered - count);
}

void FILE_CLASS::close()
{
    if (!handle) return;
    close_status = _lclose(handle);
    handle = 0;
}
