#pragma once

namespace folivo {

// libjpeg's message table in Japanese, for the error manager's
// jpeg_message_table; the number of its last entry is kLastJpegMessage.
// Each text takes the same values as libjpeg's own, so the library's
// format_message fills it in. A message not in it reads as its number.
const char* const* JapaneseJpegMessages();
extern const int kLastJpegMessage;

}  // namespace folivo
