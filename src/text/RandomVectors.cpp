#include "text/RandomVectors.h"

#include <QRandomGenerator>

namespace corvane {

std::vector<float> generateRandomVectors(int dimension, int size)
{
    std::vector<float> vectors;
    if (dimension < 1 || size < 1) {
        return vectors;
    }
    vectors.resize(static_cast<size_t>(dimension) * static_cast<size_t>(size));
    QRandomGenerator* random = QRandomGenerator::system();
    for (size_t i = 0; i < static_cast<size_t>(size); ++i) {
        for (size_t j = 0; j < static_cast<size_t>(dimension); ++j) {
            vectors[i * dimension + j] = static_cast<float>(random->generate() >> 8) / 16777216.0f;
        }
        vectors[i * dimension] += static_cast<float>(i) / 1000.0f;
    }
    return vectors;
}

} // namespace corvane
