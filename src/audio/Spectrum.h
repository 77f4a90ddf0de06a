#pragma once
#include <vector>

// Band levels (0..1, about 60 dB of range) of one block of mono samples,
// log-spaced from 60 Hz to 16 kHz. The block length must be a power of two.
std::vector<float> SpectrumBands(const float* mono, int length, int rate, int bands);
