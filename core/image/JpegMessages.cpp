/*
 * Supplies the Japanese texts libjpeg formats its errors from, in an array indexed by the
 * library's own message codes. The first call to JapaneseJpegMessages builds the array and later
 * calls return the same one, so an error manager may keep the pointer. The library needs the table
 * and the number of its last entry together, since it checks a code against that number before it
 * looks it up.
 */
#include "core/image/JpegMessages.h"

#include <array>
#include <cstdio>
#include <jpeglib.h>
// After jpeglib.h: the message codes as an enumeration.
#include <jerror.h>

namespace folivo {

namespace {

using Table = std::array<const char*, JMSG_LASTMSGCODE>;

// What a damaged or unusual file can make the decompressor say. The rest
// (the compressor's, and faults of the calling program) are given by
// number through entry 0.
Table MakeTable() {
    // Value-initialising sets each entry to null. For a null entry format_message falls back to
    // entry 0 and passes the code as its value, which fills the %d there.
    Table t{};
    t[JMSG_NOMESSAGE] = "libjpeg のエラーです (番号 %d)";
    t[JERR_ARITH_NOTIMPL] = "算術符号化には対応していません";
    t[JERR_BAD_COMPONENT_ID] = "SOS の色成分の番号 %d が不正です";
    t[JERR_BAD_CROP_SPEC] = "切り抜きの指定が不正です";
    t[JERR_BAD_DCT_COEF] = "DCT 係数が範囲外です";
    t[JERR_BAD_DCTSIZE] = "IDCT の出力ブロックの大きさ %d には対応していません";
    t[JERR_BAD_HUFF_TABLE] = "ハフマン表の定義が不正です";
    t[JERR_BAD_J_COLORSPACE] = "JPEG の色空間が不正です";
    t[JERR_BAD_LENGTH] = "マーカーの長さが不正です";
    t[JERR_BAD_MCU_SIZE] = "インターリーブされたスキャンのサンプリング係数が大きすぎます";
    t[JERR_BAD_PRECISION] = "データ精度 %d には対応していません";
    // The values are passed by position as integers, so a translation must keep the conversions in
    // this order: Ss, Se, Ah, Al.
    t[JERR_BAD_PROGRESSION] = "プログレッシブ方式のパラメータが不正です (Ss=%d Se=%d Ah=%d Al=%d)";
    t[JERR_BAD_SAMPLING] = "サンプリング係数が不正です";
    t[JERR_BAD_STATE] = "JPEG ライブラリの呼び出し順が不正です (状態 %d)";
    t[JERR_COMPONENT_COUNT] = "色成分が多すぎます: %d 個 (最大 %d 個)";
    t[JERR_CONVERSION_NOTIMPL] = "この色変換には対応していません";
    t[JERR_DAC_INDEX] = "DAC の番号 %d が不正です";
    t[JERR_DAC_VALUE] = "DAC の値 0x%x が不正です";
    t[JERR_DHT_INDEX] = "DHT の番号 %d が不正です";
    t[JERR_DQT_INDEX] = "DQT の番号 %d が不正です";
    t[JERR_EMPTY_IMAGE] = "JPEG の画像が空です (DNL には対応していません)";
    t[JERR_EOI_EXPECTED] = "スキャンが一つより多くあります";
    t[JERR_FILE_READ] = "ファイルを読めません";
    t[JERR_FRACT_SAMPLE_NOTIMPL] = "分数のサンプリングには対応していません";
    t[JERR_HUFF_CLEN_OVERFLOW] = "ハフマン符号長の表があふれました";
    t[JERR_HUFF_MISSING_CODE] = "ハフマン表に符号が欠けています";
    t[JERR_IMAGE_TOO_BIG] = "画像の辺は %u ピクセルまでです";
    t[JERR_INPUT_EMPTY] = "ファイルが空です";
    t[JERR_INPUT_EOF] = "ファイルが途中で終わっています";
    t[JERR_MISMATCHED_QUANT_TABLE] = "量子化表 %d が複数の色成分に使われています";
    t[JERR_MISSING_DATA] = "スキャンにすべてのデータが含まれていません";
    t[JERR_NOTIMPL] = "求められた機能の組み合わせには対応していません";
    t[JERR_NOT_COMPILED] = "求められた機能は組み込まれていません";
    t[JERR_NO_ARITH_TABLE] = "算術符号化の表 0x%02x が定義されていません";
    t[JERR_NO_HUFF_TABLE] = "ハフマン表 0x%02x が定義されていません";
    t[JERR_NO_IMAGE] = "JPEG データに画像がありません";
    t[JERR_NO_QUANT_TABLE] = "量子化表 0x%02x が定義されていません";
    t[JERR_NO_SOI] = "JPEG ファイルではありません: 先頭が 0x%02x 0x%02x です";
    t[JERR_OUT_OF_MEMORY] = "メモリが足りません (%d)";
    t[JERR_SOF_DUPLICATE] = "JPEG ファイルの構造が不正です: SOF マーカーが二つあります";
    t[JERR_SOF_NO_SOS] = "JPEG ファイルの構造が不正です: SOS マーカーがありません";
    t[JERR_SOF_UNSUPPORTED] = "この JPEG の符号化方式には対応していません: SOF の種類 0x%02x";
    t[JERR_SOI_DUPLICATE] = "JPEG ファイルの構造が不正です: SOI マーカーが二つあります";
    t[JERR_SOS_NO_SOF] = "JPEG ファイルの構造が不正です: SOS が SOF より前にあります";
    t[JERR_TOO_LITTLE_DATA] = "読み出した行が足りません";
    t[JERR_UNKNOWN_MARKER] = "対応していないマーカーです: 0x%02x";
    t[JERR_WIDTH_OVERFLOW] = "画像の幅が大きすぎます";
    return t;
}

}  // namespace

// JMSG_LASTMSGCODE is one past the last code and also the array's length, so the last valid index
// is one less. The extern declaration in the header gives this const external linkage.
const int kLastJpegMessage = static_cast<int>(JMSG_LASTMSGCODE) - 1;

const char* const* JapaneseJpegMessages() {
    // Initialising a local static is thread-safe, so decoders on several threads may make the
    // first call at once.
    static const Table table = MakeTable();
    return table.data();
}

}  // namespace folivo
