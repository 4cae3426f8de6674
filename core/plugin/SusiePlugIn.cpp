/*
 * Hosts decoder plug-ins: it opens shared modules, looks up their entry points by name and offers
 * them image data until one returns a usable picture. Both folder loaders go through AddPlugIn,
 * which fills FPlugIns and extends the file-dialog filter. The decoding calls all end in Decode,
 * which walks FPlugIns in load order under FDecodeLock, has CheckDib examine the answer and
 * SetDIBits copy it. Modules stay open until UnloadPlugIns, which the destructor also calls.
 */
#include "core/plugin/SusiePlugIn.h"

#include <algorithm>
#include <cstring>
#include <dlfcn.h>

#include "core/fs/DriveMap.h"
#include "core/fs/WinFiles.h"
#include "core/ini/IniFile.h"
#include "core/plugin/DibBits.h"
#include "core/text/Cp932.h"

namespace folivo {

namespace {

template <typename Fn>
Fn Symbol(void* module, const char* name) {
    return module ? reinterpret_cast<Fn>(::dlsym(module, name)) : nullptr;
}

// Releases both result blocks of GetPicture whatever happens. Only blocks
// that carry the block magic were made by spi_alloc; anything else a
// misbehaving plug-in hands back is not ours to free, and one block given
// for both results is freed once.
struct Blocks {
    SpiHandle info = nullptr;
    SpiHandle bits = nullptr;
    ~Blocks() {
        // A non-null spi_lock serves as the test for the block magic here, and it also keeps a
        // null handle away from spi_free.
        if (spi_lock(info)) spi_free(info);
        if (bits != info && spi_lock(bits)) spi_free(bits);
    }
};

}  // namespace

std::filesystem::path SusieSettingsFile() { return ConfigFolder() / "registry.ini"; }

// lData is the host pointer that Decode passes along with this callback. The handler runs inside
// GetPicture while FDecodeLock is held, so it must not decode through the same host again: the
// mutex is not recursive.
std::int32_t ProgressCallback(std::int32_t nNum, std::int32_t nDenom, std::intptr_t lData) {
    auto* host = reinterpret_cast<TSusiePlugIn*>(lData);
    if (host && host->FOnWorking) host->FOnWorking(host, nNum, nDenom);
    return 0;
}

// The filter is a chain of "text|mask|" pairs; AddPlugIn appends one for each module it accepts.
TSusiePlugIn::TSusiePlugIn() : FFilter("AllType   [*.*]|*.*|") {}

TSusiePlugIn::~TSusiePlugIn() { UnloadPlugIns(); }

void TSusiePlugIn::Loaded() {
    if (!FAutoSusie) return;
    IniFile store(SusieSettingsFile());
    // The stored value and the mask are joined as they stand, so the value has to end with its own
    // backslash.
    LoadPlugIns(store.ReadString("HKEY_CURRENT_USER", "Software", "") + "*.SPI");
}

int TSusiePlugIn::LoadPlugIns(std::string_view fileMask) {
    // The folder part keeps its delimiter, so "C:\apps\*.spi" gives "C:\apps\" and entry names can
    // be appended directly. Without a delimiter the folder stays empty.
    std::size_t sep = cp932::LastDelimiter(fileMask, "\\:");
    const std::string folder(sep == std::string_view::npos ? std::string_view() : fileMask.substr(0, sep + 1));
    std::vector<std::string> names;
    for (const WinDirEntry& entry : ListWinDirectory(fileMask))
        if (!entry.attributes.hidden) names.push_back(folder + entry.name);

    TInfoBuffer buffer{};
    int added = 0;
    for (const std::string& name : names) {
        Result<std::filesystem::path> host = WinToHost(name);
        // A name that maps to no host path is passed on with an empty one; AddPlugIn then opens
        // nothing and refuses it.
        if (AddPlugIn(name, host ? *host : std::filesystem::path(), buffer)) ++added;
    }
    return added;
}

int TSusiePlugIn::LoadPlugInFolder(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    for (const WinDirEntry& entry : ListHostDirectory(folder, "*.spi"))
        if (!entry.attributes.hidden) files.push_back(entry.host);

    TInfoBuffer buffer{};
    int added = 0;
    for (const std::filesystem::path& file : files) {
        Result<std::string> windows = HostToWin(file);
        if (AddPlugIn(windows ? *windows : std::string(), file, buffer)) ++added;
    }
    return added;
}

// Builds the record first and decides at the end: each failed test only clears usable, so a single
// exit closes the module. The record joins FPlugIns only when the module opened, is not listed
// yet, exports GetPluginInfo and reports the expected API version. A missing IsSupported or
// GetPicture does not bar it; Decode skips such a plug-in.
bool TSusiePlugIn::AddPlugIn(std::string fileName, std::filesystem::path hostFile, TInfoBuffer& buffer) {
    auto readItem = [&](TPlug& plug, std::int32_t item) {
        plug.GetPluginInfo(item, buffer.data(), SPI_INFO_BUFFER_SIZE - 1);
        // strnlen keeps the read inside the buffer even when the plug-in writes no terminator.
        return std::string(buffer.data(), ::strnlen(buffer.data(), buffer.size()));
    };

    auto plug = std::make_unique<TPlug>();
    plug->FileName = std::move(fileName);
    plug->HostFile = std::move(hostFile);
    // A module no drive holds is told apart by its place on this file system.
    bool usable = plug->FileName.empty()
                      ? std::none_of(FPlugIns.begin(), FPlugIns.end(),
                                     [&](const std::unique_ptr<TPlug>& p) { return p->HostFile == plug->HostFile; })
                      : IsNewPlugIn(plug->FileName);
    // A module that is already loaded is opened again here. dlopen counts its handles, so the
    // dlclose on the refusal path undoes just this opening.
    if (!plug->HostFile.empty()) plug->Module = ::dlopen(plug->HostFile.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!plug->Module) usable = false;
    plug->GetPluginInfo = Symbol<SpiGetPluginInfoFn>(plug->Module, "GetPluginInfo");
    if (!plug->GetPluginInfo) {
        usable = false;
    } else {
        plug->ApiVersion = readItem(*plug, 0);
        plug->PlugInName = readItem(*plug, 1);
        // Item 3 is read before item 2, and the order can show: the buffer is shared, so a plug-in
        // that writes nothing for item 2 gets its type name as the mask.
        plug->FileTypeName = readItem(*plug, 3);
        plug->FileMask = cp932::AsciiUpper(readItem(*plug, 2));
        if (plug->ApiVersion != SPI_API_VERSION) usable = false;
        plug->GetPictureInfo = Symbol<SpiGetPictureInfoFn>(plug->Module, "GetPictureInfo");
        plug->IsSupported = Symbol<SpiIsSupportedFn>(plug->Module, "IsSupported");
        plug->GetPicture = Symbol<SpiGetPictureFn>(plug->Module, "GetPicture");
        plug->GetPreview = Symbol<SpiGetPreviewFn>(plug->Module, "GetPreview");
    }
    if (!usable) {
        if (plug->Module) ::dlclose(plug->Module);
        return false;
    }
    // Type "JPEG" with mask "*.JPG" adds "JPEG   [*.JPG]|*.JPG|". This has to precede the
    // push_back, which leaves plug empty.
    FFilter += plug->FileTypeName + "   [" + plug->FileMask + "]|" + plug->FileMask + "|";
    FPlugIns.push_back(std::move(plug));
    return true;
}

// Pointers handed out by GetPlugIn, and the function pointers in those records, are dead after
// this.
void TSusiePlugIn::UnloadPlugIns() {
    for (std::unique_ptr<TPlug>& plug : FPlugIns) {
        if (plug->Module) ::dlclose(plug->Module);
        plug.reset();
    }
    FPlugIns.clear();
}

TPlug* TSusiePlugIn::GetPlugIn(int index) {
    if (index < 0 || index >= Count()) return nullptr;
    return FPlugIns[static_cast<std::size_t>(index)].get();
}

bool TSusiePlugIn::IsNewPlugIn(std::string_view fileName) const {
    return std::none_of(FPlugIns.begin(), FPlugIns.end(),
                        [&](const std::unique_ptr<TPlug>& plug) { return plug->FileName == fileName; });
}

bool TSusiePlugIn::DecodeFile(std::string_view fileName, TBitmap* bitmap) {
    Result<std::string> bytes = ReadWinFile(fileName);
    // Only a failed read throws; a file that no plug-in can decode comes back as false.
    if (!bytes) throw TFileError(bytes.error().message);
    return DecodeMemory(bytes->data(), bytes->size(), bitmap);
}

bool TSusiePlugIn::DecodeStream(const std::string& stream, std::size_t size, TBitmap* bitmap) {
    return DecodeMemory(stream.data(), std::min(size, stream.size()), bitmap);
}

std::string PlugInDecodeReason(TPlugInDecode outcome) {
    switch (outcome) {
        case TPlugInDecode::Decoded:
            return {};
        case TPlugInDecode::NoPlugIn:
            return "この形式を読めるプラグインがありません";
        case TPlugInDecode::TooLarge:
            return "画像が大きすぎます";
        case TPlugInDecode::Damaged:
            return "ファイルが壊れています";
        case TPlugInDecode::Failed:
            return "プラグインが画像を読めませんでした";
        case TPlugInDecode::BadPicture:
            return "プラグインの返した画像が不正です";
    }
    return {};
}

bool TSusiePlugIn::DecodeMemory(const void* buffer, std::size_t size, TBitmap* bitmap) {
    return Decode(buffer, size, bitmap) == TPlugInDecode::Decoded;
}

TPlugInDecode TSusiePlugIn::Decode(const void* buffer, std::size_t size, TBitmap* bitmap) {
    if (!buffer || !bitmap) return TPlugInDecode::NoPlugIn;
    // Plug-ins may read a whole header's worth from the start of the image;
    // a short image is handed over padded with zeros.
    std::vector<char> padded;
    const void* head = buffer;
    if (size < SPI_HEAD_SIZE) {
        padded.assign(SPI_HEAD_SIZE, 0);
        std::memcpy(padded.data(), buffer, size);
        // Only the IsSupported probe sees the padded copy. GetPicture gets the caller's buffer
        // with its real size.
        head = padded.data();
    }
    std::lock_guard lock(FDecodeLock);
    TPlugInDecode failure = TPlugInDecode::NoPlugIn;
    auto failed = [&](TPlugInDecode why) {
        // NoPlugIn doubles as "nothing recorded yet", so the first failure is kept and later ones
        // are ignored.
        if (failure == TPlugInDecode::NoPlugIn) failure = why;
    };
    for (const std::unique_ptr<TPlug>& plug : FPlugIns) {
        // A plug-in without these entry points cannot decode; it is passed over.
        if (!plug->IsSupported || !plug->GetPicture) continue;
        if (plug->IsSupported(nullptr, head) == 0) continue;
        // Declared inside the loop so that both blocks are released on each way out of a pass,
        // after SetDIBits has finished reading them.
        Blocks blocks;
        std::int32_t result =
            plug->GetPicture(static_cast<const char*>(buffer), static_cast<std::intptr_t>(size), SPI_INPUT_MEMORY,
                             &blocks.info, &blocks.bits, ProgressCallback, reinterpret_cast<std::intptr_t>(this));
        if (result != SPI_OK) {
            // The blocks are only ours once the plug-in says it succeeded.
            blocks.info = blocks.bits = nullptr;
            failed(result == SPI_NO_MEMORY     ? TPlugInDecode::TooLarge
                   : result == SPI_BROKEN_DATA ? TPlugInDecode::Damaged
                                               : TPlugInDecode::Failed);
            continue;
        }
        const void* info = spi_lock(blocks.info);
        const void* bits = spi_lock(blocks.bits);
        std::optional<DibLayout> layout;
        // One handle given for both results is refused as a picture, since header and pixels must
        // be separate blocks.
        if (info && bits && blocks.info != blocks.bits)
            layout = CheckDib(info, spi_size(blocks.info), spi_size(blocks.bits));
        if (!layout) {
            failed(TPlugInDecode::BadPicture);
            continue;
        }
        // The bitmap is resized only once a layout has passed, so failed attempts leave it as it
        // was. SetDIBits needs the size in place before it asks for rows.
        bitmap->SetWidth(layout->width);
        bitmap->SetHeight(layout->height);
        SetDIBits(*layout, bits, *bitmap);
        return TPlugInDecode::Decoded;
    }
    return failure;
}

}  // namespace folivo
