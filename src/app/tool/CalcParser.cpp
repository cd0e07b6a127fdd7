/*
 * Evaluates a calculator expression while reading it, with one method for each level of the
 * grammar, from the comparison down through sums, products and signs to numbers and functions.
 * Each method starts at _pos, leaves it just behind what it consumed and puts the value in its out
 * parameter. On a problem it records the error through Fail and returns false, and every caller
 * passes that straight up, so the first error is the one reported. Before sums, products and
 * powers are computed, a guard checks that the result fits LargeNumber's fields.
 */
#include "app/tool/CalcParser.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <system_error>
#include <utility>

namespace rf {

namespace {

// ASCII only: <cctype> depends on the locale and is undefined for negative chars.
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

constexpr std::string_view kExpectedOperand = "expected a number, '(' or a function name";
constexpr std::string_view kOutOfRange = "result out of range: its magnitude would pass the limit of +-2147483647";

// Whether normalising (c, m) leaves a magnitude the int32 field can hold.
// The game's arithmetic wraps one that does not; the calculator says so.
bool MagnitudeFits(double c, int64_t m) {
    double a = std::fabs(c);
    // Zero and NaN (a negative root's) keep or drop the magnitude.
    if (a == 0.0 || std::isnan(a)) return true;
    // A coefficient past a double's range would become 0 in the game's
    // arithmetic: a wrong result, so out of range too.
    if (std::isinf(a)) return false;
    // Brings the coefficient into the range from 1 up to 1000 and moves the magnitude along: 2500
    // at magnitude 1 becomes 2.5 at 2, and 0.5 at 1 becomes 500 at 0. The count is kept in 64
    // bits, so stepping past the int32 limits is seen and does not wrap. A finite double needs
    // little more than a hundred steps.
    for (; a < 1.0; a *= 1000.0) --m;
    for (; a >= 1000.0; a /= 1000.0) ++m;
    return m >= std::numeric_limits<int32_t>::min() && m <= std::numeric_limits<int32_t>::max();
}

// LargeNumber's own helpers give the coefficient and magnitude of the result, which leaves only
// the normalising to be checked. Whatever its name says, FindDividingCM is the helper for the
// subtraction here.
bool SumFits(const LargeNumber& a, const LargeNumber& b, bool subtract) {
    double c = 0.0;
    int32_t m = 0;
    if (subtract) {
        LargeNumber::FindDividingCM(a, b, c, m);
    } else {
        LargeNumber::FindAdditionCM(a, b, c, m);
    }
    return MagnitudeFits(c, m);
}

bool ProductFits(const LargeNumber& a, const LargeNumber& b, bool divide) {
    // One side is widened before the two are combined, since 2147483647 + 1 would already overflow
    // in 32 bits. For a division the caller must have ruled out a zero divisor.
    const int64_t m = divide ? int64_t{a.magnitude} - b.magnitude : int64_t{a.magnitude} + b.magnitude;
    return MagnitudeFits(divide ? a.coefficient / b.coefficient : a.coefficient * b.coefficient, m);
}

// An exponent of zero or less gives 1 and a zero base has no magnitude to outgrow, so both pass.
// In the product below two 32-bit factors cannot overflow 64 bits.
bool PowerFits(const LargeNumber& a, int n) {
    if (n <= 0 || a.coefficient == 0.0) return true;
    // The game multiplies the coefficient n times before it normalises: past
    // a double's range (pow(10, 2147483647)) its result would be 0.
    return MagnitudeFits(std::pow(a.coefficient, n), static_cast<int64_t>(n) * a.magnitude);
}

}  // namespace

// Sets just the fields that belong to its kind, as its two siblings do; the others keep their
// defaults, so a reader has to look at kind first.
CalcResult CalcResult::OfNumber(const LargeNumber& n) {
    CalcResult r;
    r.kind = Kind::Number;
    r.number = n;
    return r;
}

CalcResult CalcResult::OfComparison(bool t) {
    CalcResult r;
    r.kind = Kind::Comparison;
    r.truth = t;
    return r;
}

CalcResult CalcResult::OfError(int at, std::string what) {
    CalcResult r;
    r.kind = Kind::Error;
    r.column = at;
    r.message = std::move(what);
    return r;
}

// Each call builds its own parser, so position, depth and error never carry over from one
// expression to the next.
CalcResult CalcParser::Evaluate(std::string_view expression) {
    CalcParser parser(expression);
    CalcResult result;
    if (!parser.ParseInput(result)) {
        return std::move(parser._error);
    }
    return result;
}

// Names are case-sensitive: "k" and "AA" are unknown. Zero can mean "no such name" because
// magnitude 0 has no name of its own.
int CalcParser::MagnitudeOfName(std::string_view name) {
    if (name == "K") return 1;
    if (name == "M") return 2;
    if (name == "B") return 3;
    if (name == "T") return 4;
    if (name.size() == 2 && name[0] >= 'a' && name[0] <= 'z' && name[1] >= 'a' && name[1] <= 'z') {
        // The two letters count in base 26 from 5 upwards: "az" is 5 + 0 + 25 = 30, "ba" is 5 + 26
        // + 0 = 31 and "zz" is 5 + 650 + 25 = 680.
        return 5 + (name[0] - 'a') * 26 + (name[1] - 'a');
    }
    return 0;
}

bool CalcParser::ParseInput(CalcResult& out) {
    LargeNumber left;
    if (!ParseSum(left)) {
        return false;
    }
    SkipSpaces();
    if (AtEnd()) {
        out = CalcResult::OfNumber(left);
        return true;
    }
    // The sum stopped at something that cannot continue it, as in "1 2", where column 3 is
    // reported.
    if (!PeekComparison()) {
        return Fail(_pos, "expected an operator, a comparison or end of expression");
    }
    const char first = Peek();
    const bool orEqual = Peek(1) == '=';
    // Only a bare '<' or '>' is one character long. For '=' and '!' PeekComparison has already
    // seen the second '=', so two characters are skipped.
    _pos += (first == '<' || first == '>') && !orEqual ? 1 : 2;

    LargeNumber right;
    if (!ParseSum(right)) {
        return false;
    }
    SkipSpaces();
    if (!AtEnd()) {
        // A second comparison gets a message of its own: "1<2<3" fails at column 4.
        return Fail(_pos, PeekComparison()
                              ? "expected an operator or end of expression (only one comparison is allowed)"
                              : "expected an operator or end of expression");
    }
    bool truth = false;
    switch (first) {
        case '<':
            truth = orEqual ? left <= right : left < right;
            break;
        case '>':
            truth = orEqual ? left >= right : left > right;
            break;
        case '=':
            truth = left == right;
            break;
        default:
            truth = left != right;
            break;
    }
    out = CalcResult::OfComparison(truth);
    return true;
}

// Folding each new operand into out at once makes the operators left-associative: 10-3-2 goes to 7
// and then to 5. A character that is neither plus nor minus is left unread, so the caller can
// check for its own ')' or ','.
bool CalcParser::ParseSum(LargeNumber& out) {
    if (!ParseProduct(out)) {
        return false;
    }
    for (;;) {
        SkipSpaces();
        const char op = Peek();
        if (op != '+' && op != '-') {
            return true;
        }
        // The operator's place is kept because a range error is reported there, not at the operand
        // behind it.
        const std::size_t at = _pos++;
        LargeNumber right;
        if (!ParseProduct(right)) {
            return false;
        }
        if (!SumFits(out, right, op == '-')) {
            return Fail(at, std::string(kOutOfRange));
        }
        out = op == '+' ? out + right : out - right;
    }
}

// Works as ParseSum does, one level tighter. Its operands are unaries, so "2*-3" needs no
// parentheses.
bool CalcParser::ParseProduct(LargeNumber& out) {
    if (!ParseUnary(out)) {
        return false;
    }
    for (;;) {
        SkipSpaces();
        const char op = Peek();
        if (op != '*' && op != '/') {
            return true;
        }
        const std::size_t at = _pos++;
        LargeNumber right;
        if (!ParseUnary(right)) {
            return false;
        }
        // Tested before ProductFits, which divides the coefficients: there 1/0 would become
        // infinite and be reported as out of range, and 0/0 would become NaN and pass.
        if (op == '/' && right.coefficient == 0.0) {
            return Fail(at, "division by zero");
        }
        if (!ProductFits(out, right, op == '/')) {
            return Fail(at, std::string(kOutOfRange));
        }
        out = op == '*' ? out * right : out / right;
    }
}

bool CalcParser::ParseUnary(LargeNumber& out) {
    SkipSpaces();
    if (Peek() != '-') {
        return ParsePrimary(out);
    }
    const std::size_t minus = _pos++;
    // Minus signs, parentheses and function calls share one depth count, so any mixture of them
    // stops at the same limit. The count is not restored on failure, because a failed parse reads
    // nothing more.
    if (++_depth > kMaxDepth) {
        return Fail(minus, "expression nested too deeply");
    }
    const bool ok = ParseUnary(out);
    --_depth;
    if (ok) {
        // Negation flips the sign only, so a raw pair stays as written.
        out = -out;
    }
    return ok;
}

// The first character decides the branch. A dot counts as a number only with a digit behind it,
// and the end of the text falls through to the "expected a number" error.
bool CalcParser::ParsePrimary(LargeNumber& out) {
    SkipSpaces();
    const char c = Peek();
    if (IsDigit(c) || (c == '.' && IsDigit(Peek(1)))) {
        return ParseNumber(out);
    }
    if (IsLetter(c)) {
        return ParseFunction(out);
    }
    if (c != '(') {
        return Fail(_pos, std::string(kExpectedOperand));
    }
    const std::size_t open = _pos++;
    if (++_depth > kMaxDepth) {
        return Fail(open, "expression nested too deeply");
    }
    if (!ParseSum(out)) {
        return false;
    }
    --_depth;
    SkipSpaces();
    if (Peek() != ')') {
        return FailAfterOperand("')'");
    }
    ++_pos;
    return true;
}

// Marks out the number by hand and then converts exactly that stretch. No spaces are skipped
// before '@' or a name, so "1.5 K" is read as 1.5 and fails at the K, column 5.
bool CalcParser::ParseNumber(LargeNumber& out) {
    const std::size_t start = _pos;
    while (IsDigit(Peek())) ++_pos;
    if (Peek() == '.') {
        ++_pos;
        while (IsDigit(Peek())) ++_pos;
    }
    // An 'e' starts an exponent only before a digit or a sign; otherwise it
    // begins a magnitude name such as "ea".
    if ((Peek() == 'e' || Peek() == 'E') && (IsDigit(Peek(1)) || Peek(1) == '+' || Peek(1) == '-')) {
        _pos += (Peek(1) == '+' || Peek(1) == '-') ? 2 : 1;
        if (!IsDigit(Peek())) {
            return Fail(_pos, "expected the digits of the exponent");
        }
        while (IsDigit(Peek())) ++_pos;
    }
    double value = 0.0;
    const char* first = _text.data() + start;
    const char* last = _text.data() + _pos;
    const auto [ptr, ec] = std::from_chars(first, last, value);
    if (ec == std::errc::result_out_of_range) {
        return Fail(start, "number out of the range of a double");
    }
    if (ec != std::errc() || ptr != last) {
        return Fail(start, std::string(kExpectedOperand));
    }

    if (Peek() == '@') {
        ++_pos;
        // from_chars accepts a minus sign but no plus, so the plus is stepped over before the
        // start of the digits is noted.
        if (Peek() == '+') ++_pos;
        const std::size_t magStart = _pos;
        if (Peek() == '-') ++_pos;
        if (!IsDigit(Peek())) {
            return Fail(_pos, "expected the digits of a magnitude after '@'");
        }
        while (IsDigit(Peek())) ++_pos;
        int32_t magnitude = 0;
        const auto [mptr, mec] = std::from_chars(_text.data() + magStart, _text.data() + _pos, magnitude);
        if (mec != std::errc() || mptr != _text.data() + _pos) {
            return Fail(magStart, "magnitude out of the range of a 32-bit integer");
        }
        // Keeps the pair as written: 250@-1 stays 250 at magnitude -1.
        out = LargeNumber::Raw(value, magnitude);
        return true;
    }
    if (IsLetter(Peek())) {
        const std::size_t nameStart = _pos;
        while (IsLetter(Peek())) ++_pos;
        // The whole run of letters is taken as one name, so "5aab" is an unknown name and not 5aa
        // with a stray b.
        const std::string_view name = _text.substr(nameStart, _pos - nameStart);
        const int magnitude = MagnitudeOfName(name);
        if (magnitude == 0) {
            return Fail(nameStart, "unknown magnitude name '" + std::string(name) +
                                       "': expected K, M, B, T or two lowercase letters aa to zz");
        }
        // Unlike Raw, this form is normalised: 1500K becomes 1.5 at magnitude 2.
        out = LargeNumber(value, magnitude);
        return true;
    }
    out = LargeNumber(value);
    return true;
}

bool CalcParser::ParseFunction(LargeNumber& out) {
    const std::size_t nameStart = _pos;
    while (IsLetter(Peek())) ++_pos;
    const std::string_view name = _text.substr(nameStart, _pos - nameStart);
    const bool isSqrt = name == "sqrt";
    if (!isSqrt && name != "pow") {
        return Fail(nameStart, "unknown function '" + std::string(name) + "': expected sqrt or pow");
    }
    SkipSpaces();
    if (Peek() != '(') {
        return Fail(_pos, "expected '(' after " + std::string(name));
    }
    const std::size_t open = _pos++;
    if (++_depth > kMaxDepth) {
        return Fail(open, "expression nested too deeply");
    }
    LargeNumber arg;
    if (!ParseSum(arg)) {
        return false;
    }
    --_depth;
    SkipSpaces();
    if (isSqrt) {
        if (Peek() != ')') {
            return FailAfterOperand("')'");
        }
        ++_pos;
        out = LargeNumber::SQRT({}, arg);
        return true;
    }
    // ParseSum stops at the comma because it is no operator, so the base may be any sum while the
    // exponent must be a literal.
    if (Peek() != ',') {
        return FailAfterOperand("','");
    }
    ++_pos;
    int exponent = 0;
    if (!ParseExponent(exponent)) {
        return false;
    }
    SkipSpaces();
    if (Peek() != ')') {
        // No operator may follow the exponent, so the message offers the bracket alone: "pow(2,
        // 3+1)" fails at the plus, column 9.
        return Fail(_pos, "expected ')'");
    }
    ++_pos;
    if (!PowerFits(arg, exponent)) {
        // There is no operator to point at, so the column is that of the function's name.
        return Fail(nameStart, std::string(kOutOfRange));
    }
    out = LargeNumber::PowerNonAlloc({}, arg, exponent);
    return true;
}

bool CalcParser::ParseExponent(int& out) {
    constexpr std::string_view kExpected = "expected an integer exponent";
    SkipSpaces();
    const std::size_t start = _pos;
    const bool negative = Peek() == '-';
    if (negative) {
        ++_pos;
        SkipSpaces();
    }
    if (!IsDigit(Peek())) {
        return Fail(_pos, std::string(kExpected));
    }
    const std::size_t digits = _pos;
    while (IsDigit(Peek())) ++_pos;
    const char next = Peek();
    // "2.5", "2@1" and "2K" are numbers elsewhere in the grammar. Refusing them here names the
    // real problem, where the caller could only ask for a ')'.
    if (next == '.' || next == '@' || IsLetter(next)) {
        return Fail(start, std::string(kExpected));
    }
    uint64_t magnitude = 0;
    const auto [ptr, ec] = std::from_chars(_text.data() + digits, _text.data() + _pos, magnitude);
    // The negative side reaches one further, so -2147483648 is accepted and 2147483648 is not.
    const uint64_t limit = static_cast<uint64_t>(std::numeric_limits<int>::max()) + (negative ? 1 : 0);
    if (ec != std::errc() || ptr != _text.data() + _pos || magnitude > limit) {
        return Fail(start, "exponent out of the range of a 32-bit integer");
    }
    // Negated in 64 bits, since 2147483648 does not fit an int before its sign is applied.
    out = negative ? static_cast<int>(-static_cast<int64_t>(magnitude)) : static_cast<int>(magnitude);
    return true;
}

// For "(1<2)" the message names the missing ')' and adds that comparisons belong at the top level.
bool CalcParser::FailAfterOperand(std::string_view expected) {
    std::string message = "expected an operator or " + std::string(expected);
    if (PeekComparison()) {
        message += " (a comparison is allowed only at the top level)";
    }
    return Fail(_pos, std::move(message));
}

// Returns false in every case, so a parsing method can record the error and leave in one
// statement.
bool CalcParser::Fail(std::size_t pos, std::string message) {
    _error = CalcResult::OfError(ColumnOf(pos), std::move(message));
    return false;
}

void CalcParser::SkipSpaces() {
    while (Peek() == ' ' || Peek() == '\t') ++_pos;
}

// Past the end this gives a null character, which matches none of the grammar's tests, so the
// scanning loops need no bounds check. AtEnd compares positions instead, so a null byte inside the
// text is still reported as an error.
char CalcParser::Peek(std::size_t ahead) const {
    return _pos + ahead < _text.size() ? _text[_pos + ahead] : '\0';
}

// A lone '=' or '!' does not count, so "1=1" is refused at column 2.
bool CalcParser::PeekComparison() const {
    const char c = Peek();
    return c == '<' || c == '>' || ((c == '=' || c == '!') && Peek(1) == '=');
}

int CalcParser::ColumnOf(std::size_t pos) const {
    // Everything the grammar accepts is ASCII, so the bytes before an error
    // are single characters; only the offending one may be wider.
    return static_cast<int>(pos) + 1;
}

}  // namespace rf
