#pragma once

// Where a back buffer lands on a display area bigger or smaller than it:
// scaled by one factor for both axes so nothing looks stretched, centred,
// with black bars on the two sides or above and below.

namespace folivo {

struct DisplayArea {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const DisplayArea&, const DisplayArea&) = default;
};

struct BufferPoint {
    int x = 0;
    int y = 0;
    friend bool operator==(const BufferPoint&, const BufferPoint&) = default;
};

DisplayArea FitKeepingAspect(int bufferWidth, int bufferHeight, int areaWidth, int areaHeight);

// The back-buffer pixel under a point of the display; a point on a bar maps
// outside 0..size-1, so the screens can tell it hit nothing.
BufferPoint MapToBuffer(const DisplayArea& area, int bufferWidth, int bufferHeight, int x, int y);

}  // namespace folivo
