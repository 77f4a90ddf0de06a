#pragma once

// aubio's transforms run on FFTW (single precision), whose library is opened the first
// time a recording is scored rather than by the loader at start. False when it is
// missing: aubio would then have no transform to run, so nothing is scored.
bool FftwLibraryLoaded();
