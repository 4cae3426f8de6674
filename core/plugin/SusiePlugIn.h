#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/image/Bitmap.h"
#include "folivo_spi.h"

namespace folivo {

// One loaded decoder plug-in. The host owns the record and its module.
struct TPlug {
    void* Module = nullptr;    // the dlopen() handle
    std::string FileName;      // the module's Windows path; empty when no drive holds it
    std::filesystem::path HostFile;  // the module on this file system
    std::string ApiVersion;    // GetPluginInfo item 0
    std::string PlugInName;    // item 1
    std::string FileMask;      // item 2, upper-cased
    std::string FileTypeName;  // item 3
    SpiGetPluginInfoFn GetPluginInfo = nullptr;
    SpiGetPictureInfoFn GetPictureInfo = nullptr;  // kept, never called
    SpiIsSupportedFn IsSupported = nullptr;
    SpiGetPictureFn GetPicture = nullptr;
    SpiGetPreviewFn GetPreview = nullptr;  // kept, never called
};

// A file DecodeFile could not read.
class TFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What came of asking the plug-ins for a picture. When every plug-in that
// claimed the data failed, the first one's failure tells why.
enum class TPlugInDecode {
    Decoded,
    NoPlugIn,    // no plug-in claimed the data
    TooLarge,    // the picture is over the size limits, or memory ran out
    Damaged,     // the data is broken or holds less than it declares
    Failed,      // some other error of the plug-in
    BadPicture,  // the plug-in answered with a picture the host cannot use
};

// Why a plug-in decode failed, for the user (UTF-8).
std::string PlugInDecodeReason(TPlugInDecode outcome);

// The decoder plug-in host both programs place on their main form. It loads
// every "*.spi" matching a mask and asks them in turn to decode pictures
// into a bitmap the caller owns.
class TSusiePlugIn {
public:
    using TWorking = std::function<void(TSusiePlugIn* sender, int nNum, int nDenom)>;

    TSusiePlugIn();
    ~TSusiePlugIn();
    TSusiePlugIn(const TSusiePlugIn&) = delete;
    TSusiePlugIn& operator=(const TSusiePlugIn&) = delete;

    // Run once the owner's stored properties are set: with AutoSusie on,
    // loads the plug-ins of the folder named by the stored value
    // "Software" (see SusieSettingsFile).
    void Loaded();

    // Loads every plug-in matching a Windows file mask such as
    // "C:\apps\Plug-in\*.spi"; returns how many this call added.
    virtual int LoadPlugIns(std::string_view fileMask);
    // Loads every "*.spi" of a folder of this file system, whether or not a
    // drive holds it: the programs' own plug-in folders are found from the
    // program file, not through the drive map.
    int LoadPlugInFolder(const std::filesystem::path& folder);
    virtual void UnloadPlugIns();
    virtual TPlug* GetPlugIn(int index);
    // Decodes a file (Windows path). Throws TFileError when the file cannot
    // be read.
    virtual bool DecodeFile(std::string_view fileName, TBitmap* bitmap);
    virtual bool DecodeMemory(const void* buffer, std::size_t size, TBitmap* bitmap);
    // DecodeMemory, telling why it failed.
    TPlugInDecode Decode(const void* buffer, std::size_t size, TBitmap* bitmap);
    virtual bool DecodeStream(const std::string& stream, std::size_t size, TBitmap* bitmap);

    bool IsNewPlugIn(std::string_view fileName) const;
    int Count() const { return static_cast<int>(FPlugIns.size()); }

    const std::string& Filter() const { return FFilter; }
    bool AutoSusie() const { return FAutoSusie; }
    void SetAutoSusie(bool value) { FAutoSusie = value; }
    const TWorking& OnWorking() const { return FOnWorking; }
    void SetOnWorking(TWorking handler) { FOnWorking = std::move(handler); }

private:
    // One buffer for every plug-in a call loads, never cleared in between:
    // a plug-in that writes nothing leaves the previous answer in it.
    using TInfoBuffer = std::array<char, SPI_INFO_BUFFER_SIZE>;
    // Loads one module and adds it when it is usable and not loaded yet.
    bool AddPlugIn(std::string fileName, std::filesystem::path hostFile, TInfoBuffer& buffer);

    friend std::int32_t ProgressCallback(std::int32_t nNum, std::int32_t nDenom, std::intptr_t lData);

    bool FAutoSusie = false;
    std::vector<std::unique_ptr<TPlug>> FPlugIns;
    std::string FFilter;
    TWorking FOnWorking;
    // Plug-ins are written for one thread: pictures decoded on several
    // threads reach them one at a time.
    std::mutex FDecodeLock;
};

// Handed to every plug-in: reports progress to OnWorking and always answers
// 0, so a decode is never cancelled.
std::int32_t ProgressCallback(std::int32_t nNum, std::int32_t nDenom, std::intptr_t lData);

// Where Loaded reads the value "Software" from: section [HKEY_CURRENT_USER]
// of this INI file, standing in for the user's registry hive.
std::filesystem::path SusieSettingsFile();

}  // namespace folivo
