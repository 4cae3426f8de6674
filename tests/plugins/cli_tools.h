// The formats' own command-line tools (avifenc/avifdec, cjxl/djxl,
// heif-enc/heif-convert; installed by tools/packages.sh), run on files in
// a folder of their own: the encoders make the test pictures of formats
// whose libraries we only decode with, the decoders give the pixels ours
// must match.
#pragma once

#include "spi_plugin.h"

#include <string>
#include <utility>
#include <vector>

// Writes each input file, runs `command` in their folder with {out}
// replaced by outputName and returns the bytes of that file. Fails the
// test and returns nothing when the tool is missing or fails.
Bytes runTool(const std::string& command, const std::vector<std::pair<std::string, Bytes>>& inputs,
              const std::string& outputName);
// The same for one input, named by {in} in the command.
Bytes runTool(const std::string& command, const Bytes& input, const std::string& inputName,
              const std::string& outputName);
