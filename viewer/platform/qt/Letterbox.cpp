/*
 * Works out in whole pixels where a scaled buffer sits in a display area and maps display points
 * back through that placement, multiplying in 64 bits before dividing so that large sizes do not
 * overflow the products.
 */
#include "viewer/platform/qt/Letterbox.h"

#include <cstdint>

namespace folivo {

namespace {

// Rounds towards minus infinity, so a point one pixel left of the picture
// maps to -1 rather than to column 0.
int FloorDivide(std::int64_t numerator, std::int64_t denominator) {
    std::int64_t quotient = numerator / denominator;
    // Division truncates, so -640 / 1280 is 0; a remainder with differing signs brings it to -1.
    if ((numerator % denominator != 0) && ((numerator < 0) != (denominator < 0))) --quotient;
    return static_cast<int>(quotient);
}

}  // namespace

DisplayArea FitKeepingAspect(int bufferWidth, int bufferHeight, int areaWidth, int areaHeight) {
    if (bufferWidth <= 0 || bufferHeight <= 0 || areaWidth <= 0 || areaHeight <= 0) return {};
    const std::int64_t widthByHeight = std::int64_t{areaWidth} * bufferHeight;
    const std::int64_t heightByWidth = std::int64_t{areaHeight} * bufferWidth;
    DisplayArea fitted;
    // The cross products compare the two shapes without fractions: 640x480 in 1920x1080 gives
    // 921600 against 691200, so the height is filled, the width rounds to 1440 and x becomes 240.
    if (widthByHeight <= heightByWidth) {
        fitted.width = areaWidth;
        fitted.height = static_cast<int>((widthByHeight + bufferWidth / 2) / bufferWidth);
    } else {
        fitted.height = areaHeight;
        fitted.width = static_cast<int>((heightByWidth + bufferHeight / 2) / bufferHeight);
    }
    fitted.x = (areaWidth - fitted.width) / 2;
    fitted.y = (areaHeight - fitted.height) / 2;
    return fitted;
}

BufferPoint MapToBuffer(const DisplayArea& area, int bufferWidth, int bufferHeight, int x, int y) {
    if (area.width <= 0 || area.height <= 0) return {x, y};
    return {FloorDivide(std::int64_t{x - area.x} * bufferWidth, area.width),
            FloorDivide(std::int64_t{y - area.y} * bufferHeight, area.height)};
}

}  // namespace folivo
