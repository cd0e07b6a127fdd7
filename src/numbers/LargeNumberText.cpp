// LargeNumber's own text form and the names of its magnitudes.
#include <array>
#include <string>
#include <string_view>

#include "numbers/LargeNumber.h"
#include "numbers/StringBuilderExtensions.h"

namespace rf {

namespace {

constexpr std::string_view AltNames[5] = {"", "K", "M", "B", "T"};

// Entry k names magnitude -k (with "th" appended).
constexpr std::string_view StandardNames[12] = {
    "",           "Thousand",   "Million",   "Billion",   "Trillion",  "Quadrillion", "Quintillion",
    "Sextillion", "Septillion", "Octillion", "Nonillion", "Decillion",
};

constexpr int kNamedRange = 1000;

void AppendCodePoint(std::string& s, unsigned cp) {
    if (cp < 0x80) {
        s.push_back(static_cast<char>(cp));
    } else {
        s.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        s.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

std::string BuildName(int base) {
    std::string name;
    if (base == 0) {
        return name;
    }
    if (base >= 1 && base <= 4) {
        name = AltNames[base];
    } else if (base >= 5) {
        // Two letters, "aa" for 5 up to "zz" for 680; past that the first
        // code point simply runs on beyond 'z' ('{', '|', ...), kept as UTF-8.
        AppendCodePoint(name, 'a' + static_cast<unsigned>((base - 5) / 26));
        AppendCodePoint(name, 'a' + static_cast<unsigned>((base - 5) % 26));
    } else if (base >= -11) {
        name = StandardNames[-base];
        name += "th";
    } else {
        // Below Decillionth the English names run out; a power of ten reads
        // naturally after the number ("5e-36" for 5 at magnitude -12) and
        // never runs out.
        name = "e-" + std::to_string(-3 * base);
    }
    return name;
}

// Every name from -1000 to 1000, built once on first use.
struct NameTable {
    std::array<std::string, 2 * kNamedRange + 1> names;
    std::string humongous = "Humongous!";
    std::string humongouth = "Humongouth!";

    NameTable() {
        for (int b = -kNamedRange; b <= kNamedRange; ++b) {
            names[static_cast<std::size_t>(b + kNamedRange)] = BuildName(b);
        }
    }
};

const NameTable& Names() {
    static const NameTable table;
    return table;
}

std::string& TextBuffer() {
    static std::string sb = [] {
        std::string s;
        s.reserve(44);
        return s;
    }();
    return sb;
}

}  // namespace

const std::string& LargeNumber::GetLargeNumberName(int base) {
    const NameTable& t = Names();
    if (base > kNamedRange) {
        return t.humongous;
    }
    if (base < -kNamedRange) {
        return t.humongouth;
    }
    return t.names[static_cast<std::size_t>(base + kNamedRange)];
}

const std::string& LargeNumber::ToStringBuffer() const {
    std::string& sb = TextBuffer();
    sb.clear();
    if (magnitude != 0) {
        StringBuilderExtensions::ConvertAndAppend(sb, coefficient, 3, false);
        sb.push_back(' ');
        sb.append(GetLargeNumberName(magnitude));
    } else {
        StringBuilderExtensions::ConvertAndAppend(sb, coefficient / Powers[0], 3, false);
    }
    return sb;
}

std::string LargeNumber::ToString() const {
    return ToStringBuffer();
}

}  // namespace rf
