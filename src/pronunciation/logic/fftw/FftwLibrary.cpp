// The FFTW calls aubio's archive makes, defined here under the library's own names
// and handed on to libfftw3f, which is opened with the first score: the loader then
// does not map it before the first window. The program is not linked with libfftw3f,
// so these are the only definitions aubio sees. Linked after aubio's archive, so its
// references find them.
#include "pronunciation/logic/fftw/FftwLibrary.h"

#include "core/RuntimeLibrary.h"

#include <cstddef>

namespace {

VK_RUNTIME_LIBRARY(lib, "libfftw3f.so.3")

} // namespace

// FFTW's own declarations (its header is not needed for these six).
extern "C" {
struct fftwf_plan_s;
using fftwf_plan = fftwf_plan_s*;
using fftwf_r2r_kind = int;
void* fftwf_malloc(std::size_t n);
void fftwf_free(void* p);
fftwf_plan fftwf_plan_r2r_1d(int n, float* in, float* out, fftwf_r2r_kind kind, unsigned flags);
void fftwf_execute(const fftwf_plan plan);
void fftwf_destroy_plan(fftwf_plan plan);
void fftwf_cleanup(void);
}

bool FftwLibraryLoaded() {
    static const bool ok = lib().function<void* (*)(std::size_t)>("fftwf_malloc") != nullptr;
    return ok;
}

extern "C" {

VK_RUNTIME_FORWARD(lib(), void*, fftwf_malloc, (std::size_t n), (n), nullptr)
VK_RUNTIME_FORWARD_VOID(lib(), fftwf_free, (void* p), (p))
VK_RUNTIME_FORWARD(lib(), fftwf_plan, fftwf_plan_r2r_1d,
                   (int n, float* in, float* out, fftwf_r2r_kind kind, unsigned flags),
                   (n, in, out, kind, flags), nullptr)
VK_RUNTIME_FORWARD_VOID(lib(), fftwf_execute, (const fftwf_plan plan), (plan))
VK_RUNTIME_FORWARD_VOID(lib(), fftwf_destroy_plan, (fftwf_plan plan), (plan))
VK_RUNTIME_FORWARD_VOID(lib(), fftwf_cleanup, (void), ())

} // extern "C"
