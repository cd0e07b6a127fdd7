/*
 * Maps notations to their names and back; the reverse search compares against NotationName itself,
 * so both directions share one spelling, and Letters needs no test because it is the fallback.
 */
#include "numbers/NumberNotation.h"

namespace rf {

std::string_view NotationName(NumberNotation notation) {
    switch (notation) {
        case NumberNotation::Scientific:
            return "scientific";
        case NumberNotation::Engineering:
            return "engineering";
        case NumberNotation::Letters:
            break;
    }
    return "letters";
}

NumberNotation NotationFromName(std::string_view name) {
    for (NumberNotation n : {NumberNotation::Scientific, NumberNotation::Engineering})
        if (name == NotationName(n)) return n;
    return NumberNotation::Letters;
}

}  // namespace rf
