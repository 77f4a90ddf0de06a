// The LAME calls of MP3 writing, defined here under the library's own names and handed
// on to libmp3lame, which is opened the first time an MP3 file is written: the loader
// then does not map it before the first window. The program is not linked with
// libmp3lame, so these are the only definitions it sees; without the library
// lame_init() gives no encoder and every writer fails to open.
#include "core/RuntimeLibrary.h"

#include <lame/lame.h>

namespace {

VK_RUNTIME_LIBRARY(lib, "libmp3lame.so.0")

} // namespace

extern "C" {

VK_RUNTIME_FORWARD(lib(), lame_global_flags*, lame_init, (void), (), nullptr)
// Every other call takes an encoder from lame_init, but a caller may set its options
// before it checks it: the fallbacks are the library's own error answers.
VK_RUNTIME_FORWARD(lib(), int, lame_set_in_samplerate, (lame_global_flags * g, int v), (g, v), -1)
VK_RUNTIME_FORWARD(lib(), int, lame_set_out_samplerate, (lame_global_flags * g, int v), (g, v), -1)
VK_RUNTIME_FORWARD(lib(), int, lame_set_num_channels, (lame_global_flags * g, int v), (g, v), -1)
VK_RUNTIME_FORWARD(lib(), int, lame_set_mode, (lame_global_flags * g, MPEG_mode v), (g, v), -1)
VK_RUNTIME_FORWARD(lib(), int, lame_set_brate, (lame_global_flags * g, int v), (g, v), -1)
VK_RUNTIME_FORWARD(lib(), int, lame_set_VBR, (lame_global_flags * g, vbr_mode v), (g, v), -1)
VK_RUNTIME_FORWARD(lib(), int, lame_set_quality, (lame_global_flags * g, int v), (g, v), -1)
VK_RUNTIME_FORWARD(lib(), int, lame_set_bWriteVbrTag, (lame_global_flags * g, int v), (g, v), -1)
VK_RUNTIME_FORWARD_VOID(lib(), lame_set_write_id3tag_automatic, (lame_global_flags * g, int v), (g, v))
VK_RUNTIME_FORWARD(lib(), int, lame_init_params, (lame_global_flags * g), (g), -1)
VK_RUNTIME_FORWARD(lib(), int, lame_encode_buffer,
                   (lame_global_flags * g, const short int left[], const short int right[], const int n,
                    unsigned char* mp3, const int size),
                   (g, left, right, n, mp3, size), -1)
VK_RUNTIME_FORWARD(lib(), int, lame_encode_buffer_interleaved,
                   (lame_global_flags * g, short int pcm[], int n, unsigned char* mp3, int size),
                   (g, pcm, n, mp3, size), -1)
VK_RUNTIME_FORWARD(lib(), int, lame_encode_flush, (lame_global_flags * g, unsigned char* mp3, int size),
                   (g, mp3, size), -1)
VK_RUNTIME_FORWARD(lib(), size_t, lame_get_lametag_frame,
                   (const lame_global_flags* g, unsigned char* buffer, size_t size), (g, buffer, size), 0)
VK_RUNTIME_FORWARD(lib(), int, lame_close, (lame_global_flags * g), (g), -1)

} // extern "C"
