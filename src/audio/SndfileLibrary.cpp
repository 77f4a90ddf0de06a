// The libsndfile calls the reader and the decoder make (WAV and other non-MP3 files),
// defined here under the library's own names and handed on to libsndfile, which is
// opened the first time one is made: the loader then does not map it and the codec
// libraries it brings (FLAC, Vorbis, Opus) before the first window. The program is
// not linked with libsndfile, so these are the only definitions it sees; without the
// library every open fails as for an unreadable file.
#include "core/RuntimeLibrary.h"

#include <sndfile.h>

namespace {

struct Library {
    decltype(&sf_open) open = nullptr;
    decltype(&sf_open_virtual) openVirtual = nullptr;
    decltype(&sf_error) error = nullptr;
    decltype(&sf_readf_short) readShort = nullptr;
    decltype(&sf_readf_float) readFloat = nullptr;
    decltype(&sf_writef_short) writeShort = nullptr;
    decltype(&sf_close) close = nullptr;
    bool ok = false;

    Library() {
        const RuntimeLibrary so("libsndfile.so.1");
        ok = so.resolve(open, "sf_open") && so.resolve(openVirtual, "sf_open_virtual") &&
             so.resolve(error, "sf_error") && so.resolve(readShort, "sf_readf_short") &&
             so.resolve(readFloat, "sf_readf_float") && so.resolve(writeShort, "sf_writef_short") &&
             so.resolve(close, "sf_close");
    }
};

const Library& lib() {
    static const Library l; // made once, thread-safely (decoders run on threads of their own)
    return l;
}

} // namespace

extern "C" {

SNDFILE* sf_open(const char* path, int mode, SF_INFO* sfinfo) {
    return lib().ok ? lib().open(path, mode, sfinfo) : nullptr;
}

SNDFILE* sf_open_virtual(SF_VIRTUAL_IO* sfvirtual, int mode, SF_INFO* sfinfo, void* userData) {
    return lib().ok ? lib().openVirtual(sfvirtual, mode, sfinfo, userData) : nullptr;
}

// A file is only ever handed on from a successful open, so the library is there.
int sf_error(SNDFILE* sndfile) {
    return lib().ok ? lib().error(sndfile) : SF_ERR_SYSTEM;
}

sf_count_t sf_readf_short(SNDFILE* sndfile, short* ptr, sf_count_t frames) {
    return lib().ok ? lib().readShort(sndfile, ptr, frames) : 0;
}

sf_count_t sf_readf_float(SNDFILE* sndfile, float* ptr, sf_count_t frames) {
    return lib().ok ? lib().readFloat(sndfile, ptr, frames) : 0;
}

sf_count_t sf_writef_short(SNDFILE* sndfile, const short* ptr, sf_count_t frames) {
    return lib().ok ? lib().writeShort(sndfile, ptr, frames) : 0;
}

int sf_close(SNDFILE* sndfile) {
    return lib().ok ? lib().close(sndfile) : 0;
}

} // extern "C"
