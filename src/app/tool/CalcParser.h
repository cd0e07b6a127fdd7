#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "numbers/LargeNumber.h"

namespace rf {

// Outcome of one calculator expression: an amount, the truth of a comparison,
// or the first syntax error with its 1-based column.
struct CalcResult {
    enum class Kind { Number, Comparison, Error };

    Kind kind = Kind::Error;
    LargeNumber number;
    bool truth = false;
    int column = 0;
    std::string message;

    static CalcResult OfNumber(const LargeNumber& n);
    static CalcResult OfComparison(bool t);
    static CalcResult OfError(int at, std::string what);
};

// The designer's calculator over LargeNumber, evaluated while it is parsed.
//
//   input   := sum [ ('<' | '<=' | '>' | '>=' | '==' | '!=') sum ]
//   sum     := product { ('+' | '-') product }
//   product := unary { ('*' | '/') unary }
//   unary   := '-' unary | primary
//   primary := number | '(' sum ')' | 'sqrt' '(' sum ')' | 'pow' '(' sum ',' ['-'] digits ')'
//   number  := decimal [ 'K' | 'M' | 'B' | 'T' | two lowercase letters ]   (normalised)
//            | decimal '@' ['+' | '-'] digits                              (taken as stored)
//
// Every operator is LargeNumber's own, so == is its three-decimal equality
// and a plain factor is still multiplied as a LargeNumber.
class CalcParser {
public:
    // Deeper nesting is refused instead of risking the stack.
    static constexpr int kMaxDepth = 256;

    static CalcResult Evaluate(std::string_view expression);

    // Magnitude of a display name ("K" = 1 ... "T" = 4, "aa" = 5 ... "zz" = 680), or 0 if it is none.
    static int MagnitudeOfName(std::string_view name);

private:
    explicit CalcParser(std::string_view text) : _text(text) {}

    // Parsing functions return false after recording the first error.
    bool ParseInput(CalcResult& out);
    bool ParseSum(LargeNumber& out);
    bool ParseProduct(LargeNumber& out);
    bool ParseUnary(LargeNumber& out);
    bool ParsePrimary(LargeNumber& out);
    bool ParseNumber(LargeNumber& out);
    bool ParseFunction(LargeNumber& out);
    bool ParseExponent(int& out);

    // After a complete operand: says what may follow it at the current nesting.
    bool FailAfterOperand(std::string_view expected);
    bool Fail(std::size_t pos, std::string message);

    void SkipSpaces();
    bool AtEnd() const { return _pos >= _text.size(); }
    char Peek(std::size_t ahead = 0) const;
    bool PeekComparison() const;
    int ColumnOf(std::size_t pos) const;

    std::string_view _text;
    std::size_t _pos = 0;
    int _depth = 0;
    CalcResult _error;
};

}  // namespace rf
