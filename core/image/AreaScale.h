#pragma once

#include <cstdint>
#include <vector>

#include "core/image/Bitmap.h"

namespace folivo {

// Shrinks a picture to width × height by area averaging: every output
// pixel is the mean of the source area it covers, fractions of pixels
// weighted by how much of them it covers. Far kinder to screentones and
// small text than picking one source pixel. Sizes at least the source's
// keep the picture as it is.
TBitmap AreaDownscale(const TBitmap& source, int width, int height);

// The same shrink for a picture that arrives a row at a time, top to
// bottom, as a decoder gives it: only the sums of the two output rows a
// source row can fall into are held, never the source picture, and an
// output row is written as soon as its last source row is in.
class AreaShrinker {
public:
    // Shrinks sourceWidth × sourceHeight into `out`, reshaped to width ×
    // height (each at most the source's).
    AreaShrinker(int sourceWidth, int sourceHeight, int width, int height, TBitmap& out);

    // Takes the next source row, sourceWidth pixels.
    void AddRow(const std::uint32_t* row);

    // One axis: the source pixels each output pixel covers, with weights
    // that sum to a fixed unit for every output pixel.
    struct Taps {
        int count = 0;  // taps for each output pixel, zero weights included
        std::vector<int> first;
        std::vector<std::uint16_t> weights;  // count for each output pixel
    };

private:
    void FinishRow(int outputRow, const std::uint16_t* sums);

    const int sourceWidth_;
    TBitmap& out_;
    Taps rows_;
    Taps columns_;
    // Each output pixel's column weights two by two, one 32-bit lane a
    // pair; and the same pair by pair, each four times over, for the wide
    // vector code.
    std::vector<std::int32_t> pairWeights_;
    std::vector<std::int32_t> wideWeights_;
    // Each output row's source rows of weight above zero.
    std::vector<int> firstSourceRow_;
    std::vector<int> lastSourceRow_;
    int nextSourceRow_ = 0;
    int nextOutputRow_ = 0;
    // The sums of output rows nextOutputRow_ and the one after, in 1/256 of
    // a source row; one pixel more than the source, always zero, lets the
    // column pass read taps two at a time.
    std::vector<std::uint16_t> sums_[2];
};

}  // namespace folivo
