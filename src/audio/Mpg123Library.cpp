// The libmpg123 calls the decoder and the reader make, defined here under the library's
// own names and handed on to libmpg123, which is opened the first time an MP3 file is
// read: the loader then does not map it before the first window. The program is not
// linked with libmpg123, so these are the only definitions it sees; without the
// library every open fails as for an unreadable file.
#include "core/RuntimeLibrary.h"

#include <mpg123.h>

namespace {

VK_RUNTIME_LIBRARY(lib, "libmpg123.so.0")

} // namespace

extern "C" {

VK_RUNTIME_FORWARD(lib(), int, mpg123_init, (void), (), MPG123_ERR)

mpg123_handle* mpg123_new(const char* decoder, int* error) {
    static const auto fn = lib().function<decltype(&mpg123_new)>("mpg123_new");
    if (fn)
        return fn(decoder, error);
    if (error)
        *error = MPG123_ERR;
    return nullptr;
}

void mpg123_rates(const long** list, size_t* number) {
    static const auto fn = lib().function<decltype(&mpg123_rates)>("mpg123_rates");
    if (fn)
        return fn(list, number);
    *list = nullptr;
    *number = 0;
}

// A handle is only ever handed on from a successful mpg123_new, so the library is there.
VK_RUNTIME_FORWARD_VOID(lib(), mpg123_delete, (mpg123_handle * mh), (mh))
VK_RUNTIME_FORWARD(lib(), int, mpg123_param, (mpg123_handle * mh, int type, long value, double fvalue),
                   (mh, type, value, fvalue), MPG123_ERR)
VK_RUNTIME_FORWARD(lib(), int, mpg123_format_none, (mpg123_handle * mh), (mh), MPG123_ERR)
VK_RUNTIME_FORWARD(lib(), int, mpg123_format, (mpg123_handle * mh, long rate, int channels, int encodings),
                   (mh, rate, channels, encodings), MPG123_ERR)
VK_RUNTIME_FORWARD(lib(), int, mpg123_getformat,
                   (mpg123_handle * mh, long* rate, int* channels, int* encoding),
                   (mh, rate, channels, encoding), MPG123_ERR)
VK_RUNTIME_FORWARD(lib(), int, mpg123_open, (mpg123_handle * mh, const char* path), (mh, path), MPG123_ERR)
VK_RUNTIME_FORWARD(lib(), int, mpg123_open_handle, (mpg123_handle * mh, void* iohandle), (mh, iohandle),
                   MPG123_ERR)
VK_RUNTIME_FORWARD(lib(), int, mpg123_replace_reader_handle,
                   (mpg123_handle * mh, mpg123_ssize_t (*r_read)(void*, void*, size_t),
                    off_t (*r_lseek)(void*, off_t, int), void (*cleanup)(void*)),
                   (mh, r_read, r_lseek, cleanup), MPG123_ERR)
VK_RUNTIME_FORWARD(lib(), int, mpg123_set_filesize, (mpg123_handle * mh, off_t size), (mh, size), MPG123_ERR)
VK_RUNTIME_FORWARD(lib(), int, mpg123_close, (mpg123_handle * mh), (mh), MPG123_ERR)
VK_RUNTIME_FORWARD(lib(), int, mpg123_read, (mpg123_handle * mh, void* out, size_t size, size_t* done),
                   (mh, out, size, done), MPG123_ERR)
VK_RUNTIME_FORWARD(lib(), int, mpg123_scan, (mpg123_handle * mh), (mh), MPG123_ERR)
VK_RUNTIME_FORWARD(lib(), off_t, mpg123_length, (mpg123_handle * mh), (mh), MPG123_ERR)
VK_RUNTIME_FORWARD(lib(), int, mpg123_getstate, (mpg123_handle * mh, int key, long* val, double* fval),
                   (mh, key, val, fval), MPG123_ERR)

} // extern "C"
