#pragma once

#include <filesystem>

namespace folivo {

class TForm1;

// "Folivo.ini" beside the program when that folder can be written (a
// portable install), else in the user's config folder.
std::filesystem::path SettingsFilePath(const std::filesystem::path& programFolder);

// Reads the page speed of each resolution and the list font, then takes the
// speed of the current resolution into use.
void LoadSettings(TForm1& form);

// Stores the speed in use under the current resolution, then writes every
// setting. A file that cannot be written is reported once; the caller goes
// on either way.
void SaveSettings(TForm1& form);

}  // namespace folivo
