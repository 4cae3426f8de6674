#pragma once
// Where every piece of the viewer's furniture lies in the sprite sheet "A".
// The one table of these rectangles: the screens blit them by name, the
// generator (tools/screen-images) paints into them, and its tests read them
// back from the BMP.

#include <cstdint>
#include <span>
#include <string_view>

namespace screen_images {

inline constexpr int kSheetWidth = 228;
inline constexpr int kSheetHeight = 790;
inline constexpr int kPageWidth = 320;  // TITLE2 and RIGHT2
inline constexpr int kPageHeight = 480;

// Right and bottom are exclusive, as the viewer's blits take them.
struct PixelRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    constexpr int width() const { return right - left; }
    constexpr int height() const { return bottom - top; }
    constexpr bool contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
};

// Opaque regions are copied whole; keyed ones skip pure white pixels.
enum class Blit { Opaque, Keyed };

enum class Art {
    Swatch,
    Caption,  // highlighted title-screen caption
    MenuPanel,
    ItemLit,
    ItemUnlit,
    Label,  // reading-menu label
    SolidArrow,
    OutlinedArrow,
    FontButton,
    HorizontalBar,  // stretched along x into the bookshelf's horizontal frame bars
    VerticalBar,    // stretched along y into its vertical ones
    Banner,
    SpareCaption,  // painted for completeness; no screen draws it
    BlueSquare,
};

enum class Direction { None, Right, Left, Up, Down };

struct SheetRegion {
    std::string_view text;  // caption or label text; a name for the other pieces
    PixelRect rect;
    Blit blit;
    Art art;
    Direction direction = Direction::None;
    std::uint32_t rgb = 0;  // swatches and squares only
};

inline constexpr SheetRegion kSheetRegions[] = {
    {"black", {2, 78, 3, 79}, Blit::Opaque, Art::Swatch, Direction::None, 0x000000},
    {"red", {7, 78, 8, 79}, Blit::Opaque, Art::Swatch, Direction::None, 0xFF0000},
    {"blue", {12, 78, 13, 79}, Blit::Opaque, Art::Swatch, Direction::None, 0x0000FF},
    {"white", {17, 78, 18, 79}, Blit::Opaque, Art::Swatch, Direction::None, 0xFFFFFF},

    {"640 : 480", {1, 1, 81, 17}, Blit::Opaque, Art::Caption},
    {"800 : 600", {83, 1, 164, 17}, Blit::Opaque, Art::Caption},
    {"1024 : 768", {1, 19, 85, 36}, Blit::Opaque, Art::Caption},
    {"LOAD", {87, 19, 132, 35}, Blit::Opaque, Art::Caption},
    {"EXIT", {134, 19, 173, 35}, Blit::Opaque, Art::Caption},

    {"右クリック！", {1, 38, 91, 56}, Blit::Keyed, Art::SpareCaption},
    {"▶ 右クリック！ ◀", {93, 38, 226, 56}, Blit::Keyed, Art::SpareCaption},
    {"square", {1, 58, 17, 74}, Blit::Keyed, Art::BlueSquare, Direction::None, 0x2040E0},
    {"square", {19, 58, 35, 74}, Blit::Keyed, Art::BlueSquare, Direction::None, 0x2040E0},
    {"square", {37, 58, 53, 74}, Blit::Keyed, Art::BlueSquare, Direction::None, 0x2040E0},
    {"square", {55, 58, 71, 74}, Blit::Keyed, Art::BlueSquare, Direction::None, 0x2040E0},

    {"menu panel", {1, 82, 204, 266}, Blit::Keyed, Art::MenuPanel},
    {"item lit", {1, 268, 140, 303}, Blit::Keyed, Art::ItemLit},
    {"item unlit", {1, 305, 140, 340}, Blit::Keyed, Art::ItemUnlit},

    {"オプション", {142, 268, 218, 286}, Blit::Keyed, Art::Label},
    {"一覧", {1, 342, 40, 360}, Blit::Keyed, Art::Label},
    {"スピード", {42, 342, 107, 358}, Blit::Keyed, Art::Label},
    {"タイトル", {109, 342, 171, 359}, Blit::Keyed, Art::Label},
    {"終了", {173, 342, 210, 360}, Blit::Keyed, Art::Label},
    {"拡大 ON", {1, 362, 84, 380}, Blit::Keyed, Art::Label},
    {"拡大 OFF", {1, 382, 94, 400}, Blit::Keyed, Art::Label},
    {"タイマー ON", {96, 364, 193, 381}, Blit::Keyed, Art::Label},
    {"タイマー OFF", {96, 383, 203, 400}, Blit::Keyed, Art::Label},

    {"right", {142, 307, 165, 328}, Blit::Keyed, Art::SolidArrow, Direction::Right},
    {"left", {167, 307, 190, 328}, Blit::Keyed, Art::SolidArrow, Direction::Left},
    {"right", {128, 402, 151, 423}, Blit::Keyed, Art::OutlinedArrow, Direction::Right},
    {"left", {153, 402, 176, 423}, Blit::Keyed, Art::OutlinedArrow, Direction::Left},
    {"up", {1, 402, 21, 425}, Blit::Keyed, Art::SolidArrow, Direction::Up},
    {"down", {105, 427, 125, 449}, Blit::Keyed, Art::SolidArrow, Direction::Down},
    {"up", {151, 425, 171, 448}, Blit::Keyed, Art::OutlinedArrow, Direction::Up},
    {"down", {128, 425, 148, 447}, Blit::Keyed, Art::OutlinedArrow, Direction::Down},
    {"F", {174, 425, 195, 448}, Blit::Keyed, Art::FontButton},
    {"horizontal bar", {196, 365, 200, 374}, Blit::Keyed, Art::HorizontalBar},
    {"vertical bar", {204, 365, 213, 370}, Blit::Keyed, Art::VerticalBar},

    {"NOW SETTING", {1, 452, 224, 526}, Blit::Opaque, Art::Banner},

    // The option page's panel, one row taller than the main page's.
    {"tall menu panel", {1, 530, 204, 748}, Blit::Keyed, Art::MenuPanel},
    {"比率保持 ON", {1, 750, 120, 768}, Blit::Keyed, Art::Label},
    {"比率保持 OFF", {1, 770, 130, 788}, Blit::Keyed, Art::Label},
};

// The first region of the given art (and direction), for pieces that other
// pictures must match.
constexpr const SheetRegion& FindRegion(Art art, Direction direction = Direction::None) {
    for (const SheetRegion& region : kSheetRegions) {
        if (region.art == art && region.direction == direction) return region;
    }
    throw "no such region";  // only reachable from a wrong constant expression
}

// The first region with this text or name.
constexpr const SheetRegion& FindRegion(std::string_view text) {
    for (const SheetRegion& region : kSheetRegions) {
        if (region.text == text) return region;
    }
    throw "no such region";  // only reachable from a wrong constant expression
}

// Pieces the screens draw.
inline constexpr PixelRect kBlackSwatch = FindRegion("black").rect;
inline constexpr PixelRect kNowSettingBanner = FindRegion(Art::Banner).rect;
inline constexpr PixelRect kWhiteSwatch = FindRegion("white").rect;
// The bookshelf's furniture.
inline constexpr PixelRect kScrollUp = FindRegion(Art::SolidArrow, Direction::Up).rect;
inline constexpr PixelRect kScrollUpPressed = FindRegion(Art::OutlinedArrow, Direction::Up).rect;
inline constexpr PixelRect kScrollDown = FindRegion(Art::SolidArrow, Direction::Down).rect;
inline constexpr PixelRect kScrollDownPressed = FindRegion(Art::OutlinedArrow, Direction::Down).rect;
inline constexpr PixelRect kGroupMarker = FindRegion(Art::SolidArrow, Direction::Right).rect;
inline constexpr PixelRect kFontButton = FindRegion(Art::FontButton).rect;
inline constexpr PixelRect kHorizontalBar = FindRegion(Art::HorizontalBar).rect;
inline constexpr PixelRect kVerticalBar = FindRegion(Art::VerticalBar).rect;

// The thumbnail index: the frame behind the pair under the pointer.
inline constexpr PixelRect kRedSwatch = FindRegion("red").rect;

// The reading menu.
inline constexpr PixelRect kMenuPanel = FindRegion(Art::MenuPanel).rect;
inline constexpr PixelRect kTallMenuPanel = FindRegion("tall menu panel").rect;
inline constexpr PixelRect kMenuItemLit = FindRegion(Art::ItemLit).rect;
inline constexpr PixelRect kMenuItemUnlit = FindRegion(Art::ItemUnlit).rect;
inline constexpr PixelRect kLabelIndex = FindRegion("一覧").rect;
inline constexpr PixelRect kLabelOptions = FindRegion("オプション").rect;
inline constexpr PixelRect kLabelTitle = FindRegion("タイトル").rect;
inline constexpr PixelRect kLabelQuit = FindRegion("終了").rect;
inline constexpr PixelRect kLabelSpeed = FindRegion("スピード").rect;
inline constexpr PixelRect kLabelTimerOn = FindRegion("タイマー ON").rect;
inline constexpr PixelRect kLabelTimerOff = FindRegion("タイマー OFF").rect;
inline constexpr PixelRect kLabelStretchOn = FindRegion("拡大 ON").rect;
inline constexpr PixelRect kLabelStretchOff = FindRegion("拡大 OFF").rect;
inline constexpr PixelRect kLabelKeepProportionsOn = FindRegion("比率保持 ON").rect;
inline constexpr PixelRect kLabelKeepProportionsOff = FindRegion("比率保持 OFF").rect;
// Solid red arrows, and the outlined ones a held button shows.
inline constexpr PixelRect kArrowRight = FindRegion(Art::SolidArrow, Direction::Right).rect;
inline constexpr PixelRect kArrowLeft = FindRegion(Art::SolidArrow, Direction::Left).rect;
inline constexpr PixelRect kArrowRightPressed = FindRegion(Art::OutlinedArrow, Direction::Right).rect;
inline constexpr PixelRect kArrowLeftPressed = FindRegion(Art::OutlinedArrow, Direction::Left).rect;

}  // namespace screen_images
