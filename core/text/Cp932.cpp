/*
 * Handles code page 932 text, where a character takes one or two bytes and the second byte can
 * look like an ASCII character. The scanning functions therefore step from the start by CharLength
 * and act on single-byte characters only. Conversion to and from UTF-8 goes through one iconv
 * wrapper with a strict mode, which reports the first bad byte, and a lossy mode for messages.
 */
#include "core/text/Cp932.h"

#include <cerrno>
#include <iconv.h>
#include <stdexcept>

namespace folivo::cp932 {

std::size_t LastDelimiter(std::string_view s, std::string_view delims) {
    std::size_t found = std::string_view::npos;
    for (std::size_t i = 0; i < s.size(); i += CharLength(s, i)) {
        // The character 表 is 0x95 0x5C; the length test keeps its second byte from counting as a
        // backslash.
        if (CharLength(s, i) == 1 && delims.find(s[i]) != std::string_view::npos) found = i;
    }
    return found;
}

bool EndsWithChar(std::string_view s, char c) {
    std::size_t last = std::string_view::npos;
    // The last character can only be found from the front, since the final byte alone does not
    // tell whether it is the second half of a pair.
    for (std::size_t i = 0; i < s.size(); i += CharLength(s, i)) last = i;
    return last != std::string_view::npos && CharLength(s, last) == 1 && s[last] == c;
}

namespace {

template <typename Map>
std::string MapSingleBytes(std::string_view s, Map map) {
    std::string out(s);
    for (std::size_t i = 0; i < out.size(); i += CharLength(out, i)) {
        // The map must keep single bytes single, because the loop measures the string it is
        // changing. Swapping ASCII letter case does.
        if (CharLength(out, i) == 1) out[i] = map(out[i]);
    }
    return out;
}

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }
char UpperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

// One iconv descriptor per direction and thread; opening one costs far more
// than a conversion of a path.
class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {
        if (cd_ == reinterpret_cast<iconv_t>(-1))
            throw std::runtime_error(std::string("iconv cannot convert ") + from + " to " + to);
    }
    ~Converter() { iconv_close(cd_); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts all of in; stops at the first byte that cannot be converted
    // and reports its offset, or skips it when lossy.
    bool Convert(std::string_view in, std::string& out, std::size_t* badOffset, bool lossy) {
        // Resets the conversion state, as an earlier call on this shared descriptor may have
        // stopped halfway.
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        out.clear();
        // Three bytes per input byte covers half-width katakana, one byte here and three in UTF-8;
        // the extra 16 keep the buffer from being empty.
        out.resize(in.size() * 3 + 16);
        char* src = const_cast<char*>(in.data());
        std::size_t srcLeft = in.size();
        char* dst = out.data();
        std::size_t dstLeft = out.size();
        while (srcLeft > 0) {
            if (iconv(cd_, &src, &srcLeft, &dst, &dstLeft) != static_cast<std::size_t>(-1)) break;
            if (errno == E2BIG) {
                // iconv has already moved src past what it converted, so the loop resumes from
                // there. resize may move the buffer, so dst is rebuilt from the count of bytes
                // written.
                std::size_t used = out.size() - dstLeft;
                out.resize(out.size() * 2);
                dst = out.data() + used;
                dstLeft = out.size() - used;
                continue;
            }
            if (!lossy) {
                // iconv leaves src at the start of the sequence it refused, so the bytes consumed
                // so far are its offset.
                if (badOffset) *badOffset = in.size() - srcLeft;
                return false;
            }
            // Skip one byte and mark it; good enough for a message.
            static const char kReplacement[] = "\xEF\xBF\xBD";
            if (dstLeft < 3) {
                std::size_t used = out.size() - dstLeft;
                out.resize(out.size() * 2);
                dst = out.data() + used;
                dstLeft = out.size() - used;
            }
            for (char c : std::string_view(kReplacement, 3)) *dst++ = c;
            dstLeft -= 3;
            ++src;
            --srcLeft;
        }
        out.resize(out.size() - dstLeft);
        return true;
    }

private:
    iconv_t cd_;
};

Converter& ToUtf8Converter() {
    // Each thread has its own descriptor, so conversions need no lock.
    thread_local Converter converter("UTF-8", "CP932");
    return converter;
}

Converter& FromUtf8Converter() {
    thread_local Converter converter("CP932", "UTF-8");
    return converter;
}

}  // namespace

std::string AsciiLower(std::string_view s) { return MapSingleBytes(s, LowerAscii); }
std::string AsciiUpper(std::string_view s) { return MapSingleBytes(s, UpperAscii); }

bool EqualsIgnoreAsciiCase(std::string_view a, std::string_view b) {
    // Changing case never alters the length, so unequal sizes settle the answer without building
    // two copies.
    return a.size() == b.size() && AsciiLower(a) == AsciiLower(b);
}

Result<std::string> ToUtf8(std::string_view text) {
    std::string out;
    std::size_t bad = 0;
    // The offset counts from 0 and the message from 1: a bad byte at offset 4 is reported as byte
    // 5. The text quoted after it goes through the lossy mode, since the strict one has just
    // refused it.
    if (!ToUtf8Converter().Convert(text, out, &bad, false))
        return Error{"Shift_JIS として読めない文字があります (" + std::to_string(bad + 1) +
                     " バイト目): " + ToUtf8ForDisplay(text)};
    return out;
}

Result<std::string> FromUtf8(std::string_view utf8) {
    std::string out;
    std::size_t bad = 0;
    if (!FromUtf8Converter().Convert(utf8, out, &bad, false))
        return Error{"Shift_JIS で表せない文字があります: " + std::string(utf8)};
    return out;
}

std::string ToUtf8ForDisplay(std::string_view text) {
    std::string out;
    ToUtf8Converter().Convert(text, out, nullptr, true);
    return out;
}

std::string Literal(std::string_view utf8) {
    Result<std::string> converted = FromUtf8(utf8);
    // A failure here counts as a mistake in the program, not in its input, hence logic_error
    // instead of an Error result.
    if (!converted) throw std::logic_error("text does not fit code page 932: " + std::string(utf8));
    return std::move(converted).value();
}

}  // namespace folivo::cp932
