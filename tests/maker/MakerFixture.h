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
#include "maker/form/Form3.h"
#include "maker/form/Form4.h"
#include "core/fs/AtomicFile.h"
#include "core/search/GroupSearch.h"

#include <QCoreApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

namespace zelkit::testing {

inline folivo::DriveMap DriveEAt(const std::filesystem::path& folder) {
    folivo::DriveMap map;
    map.Set('E', folder);
    // Z: reaches the build tree, where the decoder plug-ins are.
    map.Set('Z', std::filesystem::path("/"));
    return map;
}

// Counts what a drop tells of its progress, and stops it at a file.
class CountingProgress : public TDropProgress {
public:
    CountingProgress(std::vector<std::pair<int, int>>& seen, int stopAt) : seen_(seen), stopAt_(stopAt) {}
    bool Advance(int done, int total) override {
        seen_.emplace_back(done, total);
        return stopAt_ == 0 || done < stopAt_;
    }

private:
    std::vector<std::pair<int, int>>& seen_;
    int stopAt_;
};

class MakerFixture : public ::testing::Test {
protected:
    MakerFixture() : drives(DriveEAt(tree.Root())), form2(form1), form3(&form1), form4(form1) {
        form1.Form2 = &form2;
        form1.Form3 = &form3;
        form1.Form4 = &form4;
        // Groups are looked for on D: and below E:\prog, the program folder.
        form4.FindGroups = [] { return folivo::SearchGroupFiles("e:\\prog"); };
        form1.EndProgram = [this] { ++ended; };
        form1.NewDropProgress = [this](QWidget&) { return std::make_unique<CountingProgress>(progress, stopAt); };
        // The save dialog confirms the next host path given, or is cancelled.
        form1.SaveDialog1.Run = [this](QWidget*, const QString& filter, const std::filesystem::path& proposed) {
            filters.push_back(filter);
            proposals.push_back(proposed);
            events.push_back("save dialog");
            std::optional<std::filesystem::path> answer;
            if (!saveAnswers.empty()) {
                answer = saveAnswers.front();
                saveAnswers.pop_front();
            }
            return answer;
        };
        // Each modal dialog is answered by the next answer for it: the
        // page-mode dialog by a page mode (0 leaves it unanswered).
        form1.ShowModal = [this](QDialog& dialog) {
            shown.push_back(&dialog);
            if (&dialog == &form3) {
                events.push_back("page-mode dialog");
                for (int row = 0; row < form3.ListBox1->count(); ++row)
                    pageModeList.push_back(form3.ListBox1->item(row)->text());
                if (pageModeAnswer == 1) form3.Button1Click();
                if (pageModeAnswer == 2) form3.Button2Click();
                if (pageModeAnswer == 3) form3.Button3Click();
            }
            if (onModal) onModal(dialog);
            return 0;
        };
        form1.MessageBox = [this](QWidget*, const TMessageRequest& request) {
            asked.push_back(request);
            events.push_back("message " + request.text.toStdString());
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

    // The Windows name the drive map gives a host file below E:\ (the
    // letter as the map writes it).
    static std::string Dropped(const std::string& relative) { return "E" + WinPath(relative).substr(1); }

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

    // The start menu answered: what is made.
    void Make(void (TForm2::*picture)()) { (form2.*picture)(); }

    // Files dragged from a file manager and dropped on the main window: a
    // URI list of host paths. The intake runs once the event has returned.
    void Drop(const std::vector<std::filesystem::path>& paths) {
        QByteArray uris;
        for (const std::filesystem::path& path : paths)
            uris += QUrl::fromLocalFile(QString::fromStdString(path.string())).toEncoded() + "\r\n";
        QMimeData data;
        data.setData(QStringLiteral("text/uri-list"), uris);
        SendDrop(data);
        QCoreApplication::processEvents();
    }

    // As a drag arrives: it enters the window, then drops; true when the
    // window took the drop.
    bool SendDrop(QMimeData& data) {
        QDragEnterEvent enter(QPoint(20, 40), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&form1, &enter);
        QDropEvent drop(QPointF(20, 40), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&form1, &drop);
        return enter.isAccepted() && drop.isAccepted();
    }

    std::filesystem::path Host(const std::string& relative) const { return tree.Root() / relative; }

    std::string Contents(const std::string& relative) const {
        folivo::Result<std::string> bytes = folivo::ReadFileContents(Host(relative));
        return bytes ? *bytes : std::string("(missing)");
    }

    folivo::testing::TempTree tree;
    folivo::testing::ScopedDriveMap drives;
    TForm1 form1;
    TForm2 form2;
    TForm3 form3;
    TForm4 form4;
    std::vector<TMessageRequest> asked;
    std::deque<std::optional<std::filesystem::path>> saveAnswers;
    std::vector<std::filesystem::path> proposals;
    std::vector<QString> filters;
    int ended = 0;
    // Messages and modal dialogs in the order they came.
    std::vector<std::string> events;
    std::vector<QDialog*> shown;
    std::vector<QString> pageModeList;
    int pageModeAnswer = 2;
    std::function<void(QDialog&)> onModal;
    std::deque<QMessageBox::StandardButton> answers;
    // What drops told of their progress (files read, of how many), and the
    // file at which the user stops a drop (0: never).
    std::vector<std::pair<int, int>> progress;
    int stopAt = 0;
};

}  // namespace zelkit::testing
