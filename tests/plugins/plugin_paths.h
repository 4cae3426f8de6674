// Where the build put the plug-ins under test (compile definitions from
// plugins/tests/CMakeLists.txt).
#pragma once

#include "spi_plugin.h"

// Names each plug-in under test by a function that hands its compile-time path to SpiPlugin::at
// and returns the resulting reference; test tables can store these functions and call them later.
inline const SpiPlugin& pngPlugin() { return SpiPlugin::at(FOLIVO_PNG_PLUGIN); }
inline const SpiPlugin& gifPlugin() { return SpiPlugin::at(FOLIVO_GIF_PLUGIN); }
inline const SpiPlugin& webpPlugin() { return SpiPlugin::at(FOLIVO_WEBP_PLUGIN); }
inline const SpiPlugin& jpegPlugin() { return SpiPlugin::at(FOLIVO_JPEG_PLUGIN); }
inline const SpiPlugin& avifPlugin() { return SpiPlugin::at(FOLIVO_AVIF_PLUGIN); }
inline const SpiPlugin& jxlPlugin() { return SpiPlugin::at(FOLIVO_JXL_PLUGIN); }
inline const SpiPlugin& heifPlugin() { return SpiPlugin::at(FOLIVO_HEIF_PLUGIN); }
