#pragma once

#include <locale.h>

namespace folivo {

// libarchive turns the names it reads and writes into the text of the
// calling thread's locale. Under UTF-8 every name an archive can hold
// survives, and the same way whatever locale the program was started in.
// Holds the thread in UTF-8 for its lifetime.
class Utf8Names {
public:
    Utf8Names() {
        static const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
        previous_ = uselocale(utf8 ? utf8 : LC_GLOBAL_LOCALE);
    }
    ~Utf8Names() { uselocale(previous_); }
    Utf8Names(const Utf8Names&) = delete;
    Utf8Names& operator=(const Utf8Names&) = delete;

private:
    locale_t previous_;
};

}  // namespace folivo
