#pragma once

namespace folivo {

// Why a file that declares a picture far larger than its data could fill is
// refused (before the picture is allocated), by every decoder of ours. The
// limits themselves are in spi_picture_limits.h, shared with the plug-ins.
inline constexpr const char* kTooLittleData = "画像の大きさに比べてデータが足りません";

}  // namespace folivo
