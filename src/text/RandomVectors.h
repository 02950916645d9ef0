#pragma once

#include <vector>

namespace corvane {

/// `size` vectors of `dimension` uniform random floats in [0, 1), vector i's first component
/// raised by i / 1000, flat. Empty when either count is not positive.
std::vector<float> generateRandomVectors(int dimension, int size);

} // namespace corvane
