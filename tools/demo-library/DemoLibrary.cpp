/*
 * Writes the demo books to disk, working from the images up to the group file. Each planned image
 * is painted, encoded and saved, and yields one entry line; a book file collects its entry lines,
 * and the group file collects the books' Windows paths. Every step hands back an error that names
 * the path concerned, and the first error ends the run, leaving files already written in place.
 */
#include "DemoLibrary.h"

#include <string>
#include <system_error>

#include "BookPlan.h"
#include "ImageBytes.h"
#include "PageFonts.h"
#include "PagePainter.h"
#include "core/book/PageEntry.h"
#include "core/fs/AtomicFile.h"

namespace demo_library {
namespace {

namespace fs = std::filesystem;
using folivo::Error;
using folivo::Result;
using folivo::Status;

std::string Shown(const fs::path& path) { return path.string(); }

Result<std::string> WindowsPathOf(const fs::path& hostPath, const folivo::DriveMap& drives) {
    Result<std::string> windows = drives.ToWindows(hostPath);
    if (!windows)
        return Error{"no Windows path for " + Shown(hostPath) + " under the drive map: " + windows.error().message};
    return windows;
}

Status WriteFile(const fs::path& hostPath, const std::string& bytes) {
    Status written = folivo::ReplaceFileContents(hostPath, bytes);
    if (!written) return Error{"cannot write " + Shown(hostPath) + ": " + written.error().message};
    return {};
}

// Book and group files end every line, the last one too, with CR LF.
std::string Lines(const std::vector<std::string>& rows) {
    std::string text;
    for (const std::string& row : rows) text += row + "\r\n";
    return text;
}

Status MakeFolder(const fs::path& folder) {
    // A folder that already exists is no error here, so a second run into the same place goes
    // through.
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) return Error{"cannot create " + Shown(folder) + ": " + ec.message()};
    return {};
}

// Paints, encodes and writes one image; returns its entry line.
Result<std::string> WritePageImage(const BookPlan& book, const PageFonts& fonts, const PlannedImage& image,
                                   std::size_t entryIndex, const fs::path& imageFolder,
                                   const folivo::DriveMap& drives) {
    // The same index picks the extension here and the encoder below, so name and content agree:
    // entry 0 is a .jpg encoded as JPG.
    const fs::path hostPath = imageFolder / ImageFileName(image, entryIndex);
    // Resolved before painting, so an unmappable path costs no drawing and leaves no image behind.
    Result<std::string> windowsPath = WindowsPathOf(hostPath, drives);
    if (!windowsPath) return windowsPath.error();

    const QImage picture = PaintImage(book, fonts, image);
    Result<std::string> bytes = EncodeImage(picture, ImageFormat(entryIndex));
    if (!bytes) return Error{bytes.error().message + " for " + Shown(hostPath)};
    if (Status written = WriteFile(hostPath, *bytes); !written) return written.error();

    // A spread is cut at its middle: its Left says where.
    folivo::TPageEntry entry;
    // A 1200 x 850 spread gives 600, 0, 1200, 850; a single page gives 0, 0, 600, 850.
    entry.Rect = {image.spread ? picture.width() / 2 : 0, 0, picture.width(), picture.height()};
    entry.Path = std::move(windowsPath).value();
    return folivo::FormatEntryLine(entry);
}

Result<int> WriteBook(const BookPlan& book, const PageFonts& fonts, const fs::path& bookPath,
                      const fs::path& imageFolder, const folivo::DriveMap& drives) {
    if (Status made = MakeFolder(imageFolder); !made) return made.error();
    // Twelve pages with one spread make eleven images, so the count returned is of images, not
    // pages.
    const std::vector<PlannedImage> images = PlanImages(book);
    std::vector<std::string> rows;
    for (std::size_t i = 0; i < images.size(); ++i) {
        Result<std::string> row = WritePageImage(book, fonts, images[i], i, imageFolder, drives);
        if (!row) return row.error();
        rows.push_back(std::move(row).value());
    }
    // The book file comes after its images, so a failed image returns before the list naming it is
    // written.
    if (Status written = WriteFile(bookPath, Lines(rows)); !written) return written.error();
    return static_cast<int>(images.size());
}

}  // namespace

Result<WrittenLibrary> WriteDemoLibrary(const fs::path& requestedFolder, const folivo::DriveMap& drives) {
    std::error_code ec;
    // The result is absolute and has its dot segments folded away, so the drive map is asked about
    // full paths even when the argument is relative.
    const fs::path folder = fs::absolute(requestedFolder, ec).lexically_normal();
    if (ec) return Error{"cannot resolve " + Shown(requestedFolder) + ": " + ec.message()};
    if (Status made = MakeFolder(folder); !made) return made.error();

    // Chosen once for both books, so a fallback message is not repeated for each book or page.
    const PageFonts fonts = ChoosePageFonts();
    WrittenLibrary library;
    std::vector<std::string> groupRows;
    for (const BookPlan& book : DemoBooks()) {
        const fs::path bookPath = folder / book.bookFileName;
        // Checked before any page is painted, so a folder off the map fails fast.
        Result<std::string> bookWindowsPath = WindowsPathOf(bookPath, drives);
        if (!bookWindowsPath) return bookWindowsPath.error();

        Result<int> images = WriteBook(book, fonts, bookPath, folder / book.imageFolder, drives);
        if (!images) return images.error();
        library.imageCount += *images;
        // Pushed in step with groupRows, which keeps the returned list in the group file's order.
        library.books.push_back(bookPath);
        groupRows.push_back(std::move(bookWindowsPath).value());
    }
    // Written last, once every book it lists is on disk.
    library.group = folder / GroupFileName();
    if (Status written = WriteFile(library.group, Lines(groupRows)); !written) return written.error();
    return library;
}

}  // namespace demo_library
