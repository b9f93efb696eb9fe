// tapbattle calc OP A [B]: the game's own big-number operations from the
// command line, for designers and for checking the numbers from outside.
#include <charconv>
#include <cstdint>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/Commands.h"
#include "numbers/ClickerCalculation.h"

namespace {

void printCalcHelp() {
    tb::cli::Help help;
    help.usage = {"tapbattle calc OP A [B]"};
    help.about = "Runs one big-number operation of the game and prints its result on one line.\n";
    // The table is kept by hand: a new operation needs a row here, an entry in `kShapes` and a
    // branch in `runCalc`.
    help.tables.push_back({"Operations",
                           {{"add A B", "A plus B"},
                            {"sub A B", "the size of the difference of A and B"},
                            {"mul A B", "A times B"},
                            {"div A B", "A divided by B"},
                            {"divint A N", "A divided by the whole number N (signed 64-bit)"},
                            {"lt A B", "true when A is smaller than B, else false"},
                            {"pct A B", "A as a percentage of B: a whole number, 0 to 100"},
                            {"zero A", "true when A is zero, else false"},
                            {"expand A", "A as its full decimal text"},
                            {"abbr A", "the short label the game shows for A (\"1.5K\")"},
                            {"abbr M E", "the short label of mantissa M and exponent E, as given"}}});
    help.notes =
        "Operands are values in text form (15e3, 42, 500e000001) or JSON arrays of\n"
        "their element texts ('[\"5\",\"200\"]', '[]'). A value prints as the JSON array\n"
        "of the texts the operation returns, e.g. [\"1000\",\"0\"].\n"
        "\n"
        "Exit status: 0 done, 2 bad usage or a bad operand (message on stderr).\n";
    tb::cli::printHelp(help, std::cout);
}

// Signs, points and spaces fail as well as the empty text, so neither "-5" nor "1.5" passes.
bool isDigitText(const std::string& s) { return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos; }

// The game's own division by zero gives 0 (a bar with nothing to fill); asked
// of the tool, it is a mistake in the operands.
constexpr const char* kDivisionByZero = "cannot divide by zero";

// A value operand: a text form of one or two digit pieces, or a JSON array of
// digit texts (any number of them, so malformed values can be tried too).
bool parseValue(const std::string& arg, BigNumber& out, std::string& error) {
    // A leading bracket alone selects the JSON form; anything else is read as a text value.
    if (!arg.empty() && arg[0] == '[') {
        // The last argument turns exceptions off, so malformed JSON comes back as a discarded
        // value and can be reported as a usage error.
        nlohmann::json j = nlohmann::json::parse(arg, nullptr, false);
        if (j.is_discarded() || !j.is_array()) {
            error = "'" + arg + "' is not a JSON array of texts";
            return false;
        }
        out.clear();
        for (const auto& element : j) {
            // The type is tested first because `get<std::string>` throws on other types. Thus [5]
            // is refused and ["5"] accepted, while [] never gets here and yields an empty value.
            if (!element.is_string() || !isDigitText(element.get<std::string>())) {
                error = "'" + arg + "': every element must be a text of the digits 0-9";
                return false;
            }
            out.push_back(element.get<std::string>());
        }
        return true;
    }
    out = ClickerCalculation::getValueForText(arg);
    // Checked before the digits so that a text with too many pieces gets its own message.
    if (out.size() > 2) {
        error = "'" + arg + "' has more than one 'e'";
        return false;
    }
    for (const auto& piece : out) {
        if (!isDigitText(piece)) {
            error = "'" + arg + "' is not a value (digits, optionally 'e' and exponent digits)";
            return false;
        }
    }
    return true;
}

// The whole text must be used up: "12x" stops early and fails, as does a number beyond 64 bits.
// "-3" is accepted, but "+3" is not, because `from_chars` takes no plus sign.
bool parseInt64(const std::string& arg, int64_t& out) {
    const char* end = arg.data() + arg.size();
    auto r = std::from_chars(arg.data(), end, out);
    return r.ec == std::errc() && r.ptr == end;
}

// Called without an indent, `dump` writes everything on one line, which keeps a result to a single
// line of output.
std::string valueJson(const BigNumber& v) { return nlohmann::json(v).dump(); }

// Checks everything before it prints: help, the operation, the operand count, then each operand. A
// usage error therefore leaves stdout empty and returns 2, so a caller can take any output with
// status 0 as the result.
int runCalc(const std::vector<std::string>& args) {
    // Help is looked for in every position and before anything is checked, so "calc add --help"
    // shows it instead of complaining about operands.
    for (const auto& a : args) {
        if (a == "--help" || a == "-h") {
            printCalcHelp();
            return 0;
        }
    }
    if (args.empty()) return tb::cli::usageError("calc", "missing OP");
    const std::string& op = args[0];
    const std::vector<std::string> operands(args.begin() + 1, args.end());

    struct Shape {
        const char* op;
        size_t minOperands, maxOperands;
    };
    // Smallest and largest operand count for each operation; only "abbr" has a real range, as it
    // takes a value or a mantissa with an exponent.
    static const Shape kShapes[] = {{"add", 2, 2}, {"sub", 2, 2}, {"mul", 2, 2},  {"div", 2, 2},    {"divint", 2, 2},
                                    {"lt", 2, 2},  {"pct", 2, 2}, {"zero", 1, 1}, {"expand", 1, 1}, {"abbr", 1, 2}};
    const Shape* shape = nullptr;
    for (const auto& s : kShapes)
        if (op == s.op) shape = &s;
    if (!shape) return tb::cli::usageError("calc", "unknown OP '" + op + "'");
    // Guards the indexing below: `operands[0]` exists from here on, and `operands[1]` does for
    // each operation that needs two.
    if (operands.size() < shape->minOperands || operands.size() > shape->maxOperands) {
        std::ostringstream msg;
        msg << op << " takes " << shape->minOperands;
        if (shape->maxOperands != shape->minOperands) msg << " or " << shape->maxOperands;
        // The plural follows the larger count: "zero takes 1 operand", but "abbr takes 1 or 2
        // operands".
        msg << (shape->maxOperands == 1 ? " operand" : " operands");
        return tb::cli::usageError("calc", msg.str());
    }

    std::string error;
    // Handled ahead of the general parsing because here the second operand is a bare exponent, not
    // a value of its own.
    if (op == "abbr" && operands.size() == 2) {
        // The two-text form: the mantissa may itself be a text form ("5e3").
        BigNumber m;
        // `m` serves only as a check of the mantissa; the call below gets both operands as they
        // were typed.
        if (!parseValue(operands[0], m, error)) return tb::cli::usageError("calc", error);
        if (!isDigitText(operands[1]))
            return tb::cli::usageError("calc", "exponent '" + operands[1] + "' is not a text of the digits 0-9");
        std::cout << ClickerCalculation::getAbbreviationForValue(operands[0], operands[1]) << "\n";
        return 0;
    }

    BigNumber a, b;
    if (!parseValue(operands[0], a, error)) return tb::cli::usageError("calc", error);
    // Kept apart from the value operations since its divisor may be negative, which `parseValue`
    // would refuse.
    if (op == "divint") {
        int64_t d = 0;
        if (!parseInt64(operands[1], d))
            return tb::cli::usageError("calc", "'" + operands[1] + "' is not a signed 64-bit integer");
        // Integer zero is caught here; the check for "div" further down looks only at value
        // operands.
        if (d == 0) return tb::cli::usageError("calc", kDivisionByZero);
        std::cout << valueJson(ClickerCalculation::division(a, d)) << "\n";
        return 0;
    }
    // For a single operand `b` stays empty, and the operations that take one do not read it.
    if (operands.size() == 2 && !parseValue(operands[1], b, error)) return tb::cli::usageError("calc", error);
    // Only the first element decides: ["000","7"] is zero whatever its exponent, and an empty
    // array counts as zero too. The empty test must come first, as `b[0]` would not exist.
    if (op == "div" && (b.empty() || b[0].find_first_not_of('0') == std::string::npos))
        return tb::cli::usageError("calc", kDivisionByZero);

    // The names must match `kShapes`: one listed there without a branch here would print an empty
    // line and still return 0. "divint" and the two-operand "abbr" have already returned.
    if (op == "add") std::cout << valueJson(ClickerCalculation::addition(a, b));
    else if (op == "sub") std::cout << valueJson(ClickerCalculation::subtraction(a, b));
    else if (op == "mul") std::cout << valueJson(ClickerCalculation::multiplication(a, b));
    else if (op == "div") std::cout << valueJson(ClickerCalculation::division(a, b));
    else if (op == "lt") std::cout << (ClickerCalculation::isSmaller(a, b) ? "true" : "false");
    else if (op == "pct") std::cout << ClickerCalculation::getPercentage(a, b);
    else if (op == "zero") std::cout << (ClickerCalculation::isNumberZero(a) ? "true" : "false");
    else if (op == "expand") std::cout << ClickerCalculation::getStringValueForData(a);
    else if (op == "abbr") std::cout << ClickerCalculation::getAbbreviationForValue(a);
    std::cout << "\n";
    return 0;
}

}  // namespace

// Builds a static object whose constructor registers the command during static initialization,
// before `main` looks for it.
TB_COMMAND("calc", "the game's big-number arithmetic and abbreviations", runCalc);
