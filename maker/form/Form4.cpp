#include "maker/form/Form4.h"

#include "core/book/LineText.h"
#include "core/fs/WinFiles.h"
#include "core/text/Cp932.h"
#include "maker/form/Form1.h"
#include "maker/form/MakerFonts.h"
#include "maker/model/ListFile.h"
#include "maker/widgets/SimpleStatusBar.h"

namespace zelkit {

namespace {

constexpr int kDesignedClientWidth = 349;
constexpr int kDesignedClientHeight = 406;
constexpr int kButtonWidth = 161;
// The viewer reads a group line in pieces of 999 bytes; a longer path
// would reach it cut in two.
constexpr std::size_t kLongestGroupPath = 999;

QString Shown(const std::string& cp932) { return QString::fromStdString(folivo::cp932::ToUtf8ForDisplay(cp932)); }

// Lines as a string list loads them: each ends at CR, LF or CR LF; a last
// line without its end still counts, an end at the very end adds none.
std::vector<std::string> SplitLines(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find_first_of("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(bytes.substr(start));
            break;
        }
        lines.push_back(bytes.substr(start, end - start));
        start = end + (bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n' ? 2 : 1);
    }
    return lines;
}

}  // namespace

TForm4::TForm4(TForm1& form1) : QDialog(&form1), F(form1) {
    setWindowTitle(QStringLiteral("グル－プ登録"));
    setFont(PGothicFont(12));
    resize(kDesignedClientWidth, kDesignedClientHeight);
    move(279, 113);

    Label1 = new QLabel(QStringLiteral("グル－プ"), this);
    Label1->move(2, 6);
    ListBox1 = new QListWidget(this);
    ListBox1->setGeometry(0, 24, kDesignedClientWidth, 145);
    Label2 = new QLabel(QStringLiteral("選択したグル－プの中身"), this);
    Label2->move(2, 176);
    ListBox2 = new QListWidget(this);
    ListBox2->setGeometry(0, 192, kDesignedClientWidth, 145);
    Button1 = new QPushButton(QStringLiteral("選択したグル－プに追加！"), this);
    Button1->setGeometry(96, 352, kButtonWidth, 25);
    Button1->setCursor(Qt::PointingHandCursor);
    ListBox3 = new QListWidget(this);
    ListBox3->setGeometry(0, 0, 25, 25);
    ListBox3->hide();
    StatusBar1 = new TStatusBar(this);

    connect(ListBox1, &QListWidget::itemClicked, this,
            [guarded = F.Guarded([this] { ListBox1Click(); })](QListWidgetItem*) { guarded(); });
    connect(Button1, &QPushButton::clicked, this, F.Guarded([this] { Button1Click(); }));
}

// A group marked read-only cannot take the book, but the user who looks
// for it is told that it is there and why it cannot be chosen.
void TForm4::SearchGroups() {
    ListBox1->clear();
    GroupPaths.clear();
    ReadOnlyGroupPaths.clear();
    StatusBar1->SetSimpleText(QStringLiteral("グル－プの検索中..."));
    StatusBar1->repaint();
    const folivo::TGroupSearch search = FindGroups();
    for (const folivo::TGroupFileFound& found : search.Found) {
        GroupPaths.push_back(found.Folder + "\\" + found.Name);
        ListBox1->addItem(Shown(GroupPaths.back()));
    }
    for (const folivo::TGroupFileFound& found : search.ReadOnly) {
        ReadOnlyGroupPaths.push_back(found.Folder + "\\" + found.Name);
        auto* item = new QListWidgetItem(Shown(ReadOnlyGroupPaths.back()) + QStringLiteral("（読み取り専用）"));
        item->setFlags(Qt::NoItemFlags);
        ListBox1->addItem(item);
    }
    StatusBar1->SetSimpleText(QStringLiteral("以上のグル－プが見つかりましたどれに登録しますか？"));
    if (!GroupPaths.empty()) {
        GroupSearchResult = 1;
        return;
    }
    GroupSearchResult = -1;
    if (ReadOnlyGroupPaths.empty()) {
        F.Ask(QMessageBox::Warning, "グル－プ検索エラ－",
              "サブフォルダを検索しましたがグル－プファイル(*.gpa)が見つかりませんでした。('Д';)\n"
              "新規作成でグル－プを作りサブフォルダに入れてください！",
              QMessageBox::Ok);
        return;
    }
    std::string names;
    for (const std::string& path : ReadOnlyGroupPaths) names += "\n" + folivo::cp932::ToUtf8ForDisplay(path);
    F.Ask(QMessageBox::Warning, "グル－プ検索エラ－",
          ("グル－プファイル(*.gpa)は見つかりましたが、読み取り専用のため登録できません。\n" + names +
           "\n\n読み取り専用を解除してから、もう一度保存して登録してください。")
              .c_str(),
          QMessageBox::Ok);
}

void TForm4::FormShow() {
    ListBox1->setFocus();
    ListBox1->setCurrentRow(0);
    ListBox1Click();
}

void TForm4::ListBox1Click() {
    const int current = ListBox1->currentRow();
    if (current < 0 || current >= static_cast<int>(GroupPaths.size())) return;
    ListBox2->clear();
    const std::string group(folivo::TrimLine(GroupPaths.at(static_cast<std::size_t>(current))));
    if (std::optional<std::vector<std::string>> lines = ReadGroup(group)) ShowLines(ListBox2, *lines);
}

// The group is rewritten whole: its lines in their order, then the book,
// every line ending in CR LF. It is replaced only once the new file is
// wholly written; on any failure it stays as it was and so does the dialog.
void TForm4::Button1Click() {
    const int current = ListBox1->currentRow();
    if (current < 0 || current >= static_cast<int>(GroupPaths.size())) return;
    const std::string group(folivo::TrimLine(GroupPaths.at(static_cast<std::size_t>(current))));
    const std::string& book = F.Entries.FileName();
    if (book.size() > kLongestGroupPath) {
        F.Ask(QMessageBox::Critical, "エラ－",
              ("本のパスが長すぎるため、グル－プに登録できません（" + std::to_string(book.size()) + " バイト、" +
               std::to_string(kLongestGroupPath) + " バイトまで）。")
                  .c_str(),
              QMessageBox::Ok);
        return;
    }
    std::optional<std::vector<std::string>> lines = ReadGroup(group);
    if (!lines) return;
    lines->push_back(book);
    ShowLines(ListBox3, *lines);
    const folivo::Status written = WriteListFile(group, *lines);
    ListBox3->clear();
    if (!written) {
        F.Ask(QMessageBox::Critical, "エラ－", ("グル－プに登録できませんでした\n" + written.error().message).c_str(),
              QMessageBox::Ok);
        return;
    }
    ListBox1->clear();
    GroupPaths.clear();
    ReadOnlyGroupPaths.clear();
    ListBox2->clear();
    accept();
}

std::optional<std::vector<std::string>> TForm4::ReadGroup(const std::string& path) {
    folivo::Result<std::string> bytes = folivo::ReadWinFile(path);
    if (!bytes) {
        F.Ask(QMessageBox::Critical, "エラ－", ("グル－プファイルを読めません\n" + bytes.error().message).c_str(),
              QMessageBox::Ok);
        return std::nullopt;
    }
    return SplitLines(*bytes);
}

void TForm4::ShowLines(QListWidget* list, const std::vector<std::string>& lines) {
    list->clear();
    for (const std::string& line : lines) list->addItem(Shown(line));
}

void TForm4::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    F.Guarded([this] { FormShow(); })();
}

// The lists and the button stretch with the width.
void TForm4::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    const int extra = width() - kDesignedClientWidth;
    ListBox1->resize(width(), ListBox1->height());
    ListBox2->resize(width(), ListBox2->height());
    Button1->resize(std::max(0, kButtonWidth + extra), Button1->height());
    StatusBar1->setGeometry(0, height() - kStatusBarHeight, width(), kStatusBarHeight);
}

}  // namespace zelkit
