// Pixels with alpha and the colour each must show once flattened onto
// white, worked out by hand from out = (a c + (255 - a) 255 + 127) / 255.
// Shared by the decoders that carry alpha.
#pragma once

#include "encoders.h"

#include <gtest/gtest.h>

struct AlphaCase {
    Rgba in;
    Rgb out;
};

inline const std::vector<AlphaCase> kAlphaCases = {
    {{0, 0, 0, 0}, {255, 255, 255}},       {{12, 34, 56, 0}, {255, 255, 255}}, {{0, 0, 0, 255}, {0, 0, 0}},
    {{200, 10, 100, 255}, {200, 10, 100}}, {{0, 0, 0, 128}, {127, 127, 127}},  {{100, 100, 100, 51}, {224, 224, 224}},
    {{255, 0, 0, 128}, {255, 127, 127}},   {{0, 200, 40, 254}, {1, 200, 41}},
};

inline std::vector<Rgba> alphaCaseInputs() {
    std::vector<Rgba> pixels;
    for (const AlphaCase& c : kAlphaCases) pixels.push_back(c.in);
    return pixels;
}

// Checks a one-row decode of alphaCaseInputs().
inline void expectAlphaCasesFlattened(const RgbImage& image) {
    ASSERT_EQ(image.width, int(kAlphaCases.size()));
    for (size_t i = 0; i < kAlphaCases.size(); ++i) EXPECT_EQ(image.at(int(i), 0), kAlphaCases[i].out) << "pixel " << i;
}
