#pragma once

// The main window and the start menu over a temporary drive E:, with
// every message box answered by the test and recorded.

#include <deque>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TempTree.h"
#include "TestImages.h"
#include "core/fs/WinFiles.h"
#include "maker/form/Form1.h"
#include "maker/form/Form2.h"

namespace zelkit::testing {

inline folivo::DriveMap DriveEAt(const std::filesystem::path& folder) {
    folivo::DriveMap map;
    map.Set('E', folder);
    // Z: reaches the build tree, where the decoder plug-ins are.
    map.Set('Z', std::filesystem::path("/"));
    return map;
}

class MakerFixture : public ::testing::Test {
protected:
    MakerFixture() : drives(DriveEAt(tree.Root())), form2(form1) {
        form1.Form2 = &form2;
        form1.MessageBox = [this](QWidget*, const TMessageRequest& request) {
            asked.push_back(request);
            if (answers.empty()) return QMessageBox::Ok;
            const QMessageBox::StandardButton answer = answers.front();
            answers.pop_front();
            return answer;
        };
    }

    // A picture file below E:\ whose pixels tell its corners apart; returns
    // its Windows path. The extension decides the format.
    std::string Picture(const std::string& relative, int width, int height) {
        const auto pixel = [](int x, int y) { return static_cast<std::uint32_t>((x * 7) << 16 | (y * 5) << 8 | 0x40); };
        const std::string ext = relative.substr(relative.rfind('.'));
        std::string bytes;
        if (ext == ".bmp")
            bytes = folivo::testing::MakeBmp24(width, height, pixel);
        else if (ext == ".png")
            bytes = folivo::testing::MakePng(width, height, pixel);
        else
            bytes = folivo::testing::MakeJpeg(width, height, pixel);
        tree.File(relative, bytes);
        return WinPath(relative);
    }

    static std::string WinPath(std::string relative) {
        for (char& c : relative)
            if (c == '/') c = '\\';
        return "e:\\" + relative;
    }

    void AddRows(const std::vector<std::string>& rows) {
        for (const std::string& row : rows) form1.Entries.AddRow(row);
    }

    std::vector<std::string> Rows() const { return form1.Entries.Rows(); }

    std::vector<int> SelectedRows() const {
        std::vector<int> selected;
        for (int i = 0; i < form1.Entries.Count(); ++i)
            if (form1.ListBox1->Selected(i)) selected.push_back(i);
        return selected;
    }

    void Select(const std::vector<int>& rows) {
        for (int i : rows) form1.ListBox1->SetSelected(i, true);
    }

    // The user clicks a row: it becomes the current row and the preview
    // follows.
    void ClickRow(int row) {
        form1.ListBox1->SetItemIndex(row);
        form1.ListBox1Click();
    }

    QSize PreviewSize() const { return form1.Image1->size(); }

    folivo::testing::TempTree tree;
    folivo::testing::ScopedDriveMap drives;
    TForm1 form1;
    TForm2 form2;
    std::vector<TMessageRequest> asked;
    std::deque<QMessageBox::StandardButton> answers;
};

}  // namespace zelkit::testing
