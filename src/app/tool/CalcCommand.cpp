/*
 * Runs the calculator command: sorts the words into flags and expressions, evaluates each
 * expression through CalcParser and prints one JSON line for each result. The words are read to
 * the end before anything is evaluated, so a wrong flag behind a good expression leaves standard
 * output empty. After that an expression that fails costs only its own line; the rest are still
 * evaluated, and the failure shows in the exit status.
 */
#include "app/tool/CalcCommand.h"

#include <charconv>
#include <ostream>
#include <system_error>
#include <vector>

#include "app/tool/CalcParser.h"
#include "app/tool/JsonWriter.h"
#include "app/tool/ToolCommand.h"
#include "numbers/Utils.h"

namespace rf {

namespace {

// Printed exactly as it stands, line breaks included. It spells out the grammar, the limits and
// the error texts that CalcParser implements, so a change there has to be repeated here by hand.
constexpr std::string_view kHelp = R"(usage: rocket-factory-tool calc [--precision P] [--] EXPR...

Evaluates each EXPR with the game's LargeNumber arithmetic and prints one JSON
line per EXPR, in order:
  {"coefficient":C,"magnitude":M,"short":"...","text":"..."}
C is the stored coefficient in its shortest exact form. JSON has no NaN or
infinity, so such a coefficient is printed as the string "NaN", "Infinity" or
"-Infinity". "short" is the display text (Utils.LNToString with precision P),
"text" the number's own text form (LargeNumber.ToString). A comparison prints
{"result":true} or {"result":false}.

Numbers:
  1500  0.002  2.5e15  .5    decimal or scientific, normalised (1500 is 1.5 at magnitude 1)
  1.5K  3M  2B  7T           magnitudes 1-4 by their display names (case-sensitive)
  5aa  1az  1ba  1.2zz       magnitudes 5 (aa) to 680 (zz): two lowercase letters
  1.0001@1  250@-1           COEFFICIENT@MAGNITUDE exactly as stored, not normalised
                             (like a value read from a save file)
Operators, loosest first:
  < <= > >= == !=            at most one, at the top level; == and != are
                             LargeNumber's equality (three decimals), the others
                             its ordering (six decimals), so 1.0001@0 == 1.0002@0
                             and 1.0001@0 < 1.0002@0 are both true
  + -                        left-associative
  * /                        left-associative; every operand is a LargeNumber
  -x                         negation (flips the sign only)
  ( ) sqrt(x) pow(x, N)      N an integer literal, may be negative (N <= 0 gives 1)
Spaces and tabs may separate the parts. Quote each EXPR for the shell.

Flags:
  --precision P   precision passed to the display text (an integer; default -1)
  --              every later word is an EXPR, even one beginning with "--"
  --help, -h      this text
Any other word beginning with a single '-' (such as -5) is an EXPR.

Errors: an EXPR that does not parse prints nothing on standard output and a
line on standard error naming it and the column (1-based) of the problem:
  calc: expression 2, column 5: expected a number, '(' or a function name
An operation whose result would need a magnitude beyond +-2147483647 (where
the game's arithmetic would wrap) or a coefficient beyond a double (where it
would give 0, as pow(10, 2147483647) would) is such an error too, at its
operator, and so is a division by zero:
  calc: expression 1, column 13: result out of range: ...
  calc: expression 1, column 2: division by zero
The other EXPRs are still evaluated and printed. The exit status is 0 when
every EXPR was printed and 2 when any did not parse or was out of range, or a
flag is wrong (then nothing is evaluated).
)";

// Brings its own line feed, so the messages that end with it add none.
constexpr std::string_view kSeeHelp = " (see rocket-factory-tool calc --help)\n";

// The whole word must be the number. For "12x" from_chars stores 12 but stops at the x, so the
// result is false and out has already changed; the caller leaves at once in that case. A leading
// plus sign is refused too, because from_chars does not take one.
bool ParsePrecision(std::string_view text, int& out) {
    const char* last = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), last, out);
    return !text.empty() && ec == std::errc() && ptr == last;
}

}  // namespace

// The precision shapes "short" alone; the coefficient, the magnitude and "text" do not depend on
// it.
std::string CalcCommand::NumberLine(const LargeNumber& n, int precision) {
    std::string line = "{\"coefficient\":";
    JsonWriter::AppendNumber(line, n.coefficient);
    line += ",\"magnitude\":";
    line += std::to_string(n.magnitude);
    line += ",\"short\":";
    JsonWriter::AppendString(line, Utils::LNToString(n, precision));
    line += ",\"text\":";
    JsonWriter::AppendString(line, n.ToString());
    line += '}';
    return line;
}

// Words are handled from left to right, so "--help --bad" prints the help while "--bad --help"
// complains about the flag.
int CalcCommand::Run(std::span<const std::string_view> args, std::ostream& out, std::ostream& err) {
    int precision = -1;
    std::vector<std::string_view> expressions;
    bool flagsDone = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        // A single dash does not make a flag, so "-5" arrives here as an expression. The one
        // exception is "-h", and after "--" even that is an expression.
        if (flagsDone || !arg.starts_with("--")) {
            if (!flagsDone && arg == "-h") {
                out << kHelp;
                return kToolExitOk;
            }
            expressions.push_back(arg);
            continue;
        }
        if (arg == "--") {
            flagsDone = true;
        } else if (arg == "--help") {
            out << kHelp;
            return kToolExitOk;
        } else if (arg == "--precision" || arg.starts_with("--precision=")) {
            std::string_view value;
            if (arg == "--precision") {
                if (i + 1 == args.size()) {
                    err << "calc: --precision needs an integer value" << kSeeHelp;
                    return kToolExitUsage;
                }
                // The next word is taken whatever it looks like, so "--precision -2" works, while
                // "--precision --" fails as not being an integer.
                value = args[++i];
            } else {
                value = arg.substr(std::string_view("--precision=").size());
            }
            // One value serves all expressions, wherever the flag stands among them; if it is
            // given twice, the last one counts.
            if (!ParsePrecision(value, precision)) {
                err << "calc: --precision expects an integer, got '" << value << "'" << kSeeHelp;
                return kToolExitUsage;
            }
        } else {
            err << "calc: unknown flag '" << arg << "'" << kSeeHelp;
            return kToolExitUsage;
        }
    }
    if (expressions.empty()) {
        err << "calc: no expression given" << kSeeHelp;
        return kToolExitUsage;
    }

    bool failed = false;
    for (std::size_t k = 0; k < expressions.size(); ++k) {
        const CalcResult result = CalcParser::Evaluate(expressions[k]);
        switch (result.kind) {
            case CalcResult::Kind::Number:
                out << NumberLine(result.number, precision) << '\n';
                break;
            case CalcResult::Kind::Comparison:
                out << (result.truth ? "{\"result\":true}\n" : "{\"result\":false}\n");
                break;
            case CalcResult::Kind::Error:
                // Keep the good lines and the complaint in the order they happened.
                out.flush();
                // The number counts expressions, not words, and starts at 1. For "--precision 2 1+
                // 3" the message names expression 1, column 3, the place just past the plus where
                // an operand was due.
                err << "calc: expression " << (k + 1) << ", column " << result.column << ": " << result.message << '\n';
                failed = true;
                break;
        }
    }
    // A bad expression gives the same status as a wrong flag; a caller tells them apart by the
    // lines already printed and the message.
    return failed ? kToolExitUsage : kToolExitOk;
}

}  // namespace rf
