/*
 * Expands a form in one left-to-right pass, copying plain characters and replacing conversions
 * with their arguments. Each conversion is parsed ahead with p, and i moves past it only once an
 * argument fits.
 */
#include "engine/i18n/TextFormat.h"

#include <charconv>

namespace rf {

void AppendFormat(std::string& out, std::string_view form, std::initializer_list<FormatArg> args) {
    std::size_t next = 0;  // the argument a conversion without a position takes
    std::size_t i = 0;
    while (i < form.size()) {
        const char c = form[i];
        if (c != '%') {
            out.push_back(c);
            ++i;
            continue;
        }
        if (i + 1 < form.size() && form[i + 1] == '%') {
            out.push_back('%');
            i += 2;
            continue;
        }
        // %[N$][l|ll](s|d|i|u)
        std::size_t p = i + 1;
        std::size_t index = next;
        bool positional = false;
        std::size_t digitsEnd = p;
        while (digitsEnd < form.size() && form[digitsEnd] >= '0' && form[digitsEnd] <= '9') ++digitsEnd;
        // Digits count only before a '$': in "%5d" p stays on the '5', an unknown kind, so the
        // text stays literal.
        if (digitsEnd > p && digitsEnd < form.size() && form[digitsEnd] == '$') {
            std::size_t n = 0;
            // A position too large for n leaves it 0, which is rejected below.
            std::from_chars(form.data() + p, form.data() + digitsEnd, n);
            index = n - 1;  // n == 0 wraps to an index no argument has
            positional = true;
            p = digitsEnd + 1;
        }
        while (p < form.size() && form[p] == 'l') ++p;
        const char kind = p < form.size() ? form[p] : '\0';
        const bool wantsNumber = kind == 'd' || kind == 'i' || kind == 'u';
        const bool known = wantsNumber || kind == 's';
        // The bounds test must precede the dereference.
        if (!known || index >= args.size() || (args.begin() + index)->IsNumber() != wantsNumber) {
            // Not a conversion this form can fill: keep it literally.
            out.push_back('%');
            ++i;
            continue;
        }
        const FormatArg& arg = *(args.begin() + index);
        if (wantsNumber) {
            // The longest int64_t takes 20 characters; to_chars adds no terminator, so r.ptr marks
            // the end.
            char buf[24];
            const auto r = std::to_chars(buf, buf + sizeof buf, arg.Number());
            out.append(buf, r.ptr);
        } else {
            out.append(arg.Text());
        }
        // Positions leave next alone: "%2$s %s" takes the second argument, then the first.
        if (!positional) ++next;
        i = p + 1;
    }
}

}  // namespace rf
