/*
 * Compiles arithmetic formulas into postfix programs and evaluates them against a list of values.
 * compile cleans the text and hands it to Parser, whose methods call each other from the loosest
 * operator to the tightest and append each operator after its operands; run then executes the
 * program on a stack. A syntax error leaves the parser as a Refusal and ends as the error text of
 * the Compiled, which evaluates to NaN. Programs refer to names by index, so values must be given
 * in the order of the constructor's names.
 */
#include "kit/layout/LayoutExpression.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <numbers>
#include <utility>

namespace kit {

// One step of a postfix program: 1+2*3 becomes 1, 2, 3, Multiply, Add. Number and Name push a
// value, Negate and Call1 replace the top one, and the others take two values and push one.
struct LayoutExpression::Compiled::Op {
    enum Kind { Number, Name, Negate, Add, Subtract, Multiply, Divide, Power, Call1, Call2 };
    Kind kind;
    double number = 0;
    int index = 0;  // the name's index, or the function's
};

namespace {

using Op = LayoutExpression::Compiled::Op;
using Program = std::vector<Op>;

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// Halves go up, as the layout files were tuned against: round(-2.5) is -2.
double roundHalfUp(double x) {
    // Works on the fraction: for -2.5 the floor is -3 and the fraction 0.5, which gives -2, where
    // std::round would give -3.
    const double below = std::floor(x);
    return x - below >= 0.5 ? below + 1 : below;
}

struct Function1 {
    std::string_view name;
    double (*apply)(double);
};

// call stores an entry's position in Op::index and run applies the entry found there. Names must
// be lower-case letters, since the text is lowered and a name is read as letters only.
const std::array<Function1, 12> ONE_ARGUMENT = {{
    {"sin", [](double x) { return std::sin(x); }},
    {"cos", [](double x) { return std::cos(x); }},
    {"tan", [](double x) { return std::tan(x); }},
    {"ln", [](double x) { return std::log(x); }},
    {"sqrt", [](double x) { return std::sqrt(x); }},
    {"abs", [](double x) { return std::fabs(x); }},
    {"acos", [](double x) { return std::acos(x); }},
    {"asin", [](double x) { return std::asin(x); }},
    {"atan", [](double x) { return std::atan(x); }},
    {"ceil", [](double x) { return std::ceil(x); }},
    {"floor", [](double x) { return std::floor(x); }},
    {"round", roundHalfUp},
}};

struct Function2 {
    std::string_view name;
    double (*apply)(double, double);
};

// NaN in either argument gives NaN, unlike std::fmax.
const std::array<Function2, 2> TWO_ARGUMENTS = {{
    {"max", [](double a, double b) { return std::isnan(a) || std::isnan(b) ? NaN : (a > b ? a : b); }},
    {"min", [](double a, double b) { return std::isnan(a) || std::isnan(b) ? NaN : (a < b ? a : b); }},
}};

// These helpers know ASCII only, so the locale has no influence on what is accepted.
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
char toLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string lowered(std::string_view text) {
    std::string result(text);
    for (char& c : result) c = toLower(c);
    return result;
}

// Thrown by the parser at the first error and caught in compile, which keeps the reason.
struct Refusal {
    std::string reason;
};

// Recursive descent over the cleaned text, emitting a postfix program.
class Parser {
public:
    // The text is viewed, not copied, so it must outlive the parser.
    Parser(std::string_view text, std::function<int(std::string_view)> lookup)
        : _text(text), _lookup(std::move(lookup)) {}

    // Good for one call, as the program is moved out. Text left over after a complete expression
    // is refused here, such as the ")" in "1)".
    Program parse() {
        if (_text.empty()) throw Refusal{"empty text"};
        expression();
        if (_pos != _text.size()) throw Refusal{std::string("unexpected '") + _text[_pos] + "'"};
        return std::move(_program);
    }

private:
    // The zero character marks the end. It cannot be mistaken for input, because compile refuses
    // it in the text.
    char peek() const { return _pos < _text.size() ? _text[_pos] : '\0'; }

    // Bounds the recursion, so that no text can exhaust the stack; layout expressions nest a few levels.
    struct Depth {
        explicit Depth(int& depth) : _depth(depth) {
            if (++_depth > MAX_DEPTH) throw Refusal{"nested too deeply"};
        }
        ~Depth() { --_depth; }
        int& _depth;
    };
    // A pair of parentheses costs two levels, one in expression and one in power, and the
    // innermost operand two more. So 99 nested pairs around a number pass and 100 are refused.
    static constexpr int MAX_DEPTH = 200;

    void expression() {
        const Depth depth(_depth);
        term();
        // Looping instead of recursing groups to the left: 8-3-2 is emitted as 8, 3, Subtract, 2,
        // Subtract and gives 3.
        for (char c = peek(); c == '+' || c == '-'; c = peek()) {
            ++_pos;
            term();
            emit(c == '+' ? Op::Add : Op::Subtract);
        }
    }

    void term() {
        unary();
        for (char c = peek(); c == '*' || c == '/'; c = peek()) {
            ++_pos;
            unary();
            emit(c == '*' ? Op::Multiply : Op::Divide);
        }
    }

    // A leading minus binds looser than "^": -2^2 is -(2^2).
    void unary() {
        // Needs no Depth of its own: compile refuses three minus signs in a row, so this calls
        // itself at most twice before it reaches power.
        if (peek() == '-') {
            ++_pos;
            unary();
            emit(Op::Negate);
            return;
        }
        power();
    }

    // Right-grouped; the exponent may carry its own leading minus (2^-2).
    void power() {
        // Counted as well because a chain of "^" recurses through exponent. 2^3^2 is emitted as 2,
        // 3, 2, Power, Power and gives 2^9 = 512.
        const Depth depth(_depth);
        primary();
        if (peek() == '^') {
            ++_pos;
            exponent();
            emit(Op::Power);
        }
    }

    // The minus is emitted after the whole remaining exponent, so 2^-2^2 is 2^-(2^2), or 0.0625.
    void exponent() {
        if (peek() == '-') {
            ++_pos;
            exponent();
            emit(Op::Negate);
            return;
        }
        power();
    }

    void primary() {
        const char c = peek();
        if (c == '(') {
            ++_pos;
            expression();
            expect(')');
        } else if (isDigit(c) || c == '.') {
            number();
        } else if (isLetter(c)) {
            name();
        } else if (c == '\0') {
            throw Refusal{"missing operand at the end"};
        } else {
            throw Refusal{std::string("misplaced '") + c + "'"};
        }
        operandEnds();
    }

    // No implied product: an operand is followed by an operator, ")", "," or the end.
    void operandEnds() const {
        const char c = peek();
        // Refuses 2pi, 2(3) and (1)(2) alike.
        if (isDigit(c) || c == '.' || isLetter(c) || c == '(') throw Refusal{"operand directly followed by another"};
    }

    void number() {
        const std::size_t start = _pos;
        int dots = 0;
        while (isDigit(peek()) || peek() == '.') {
            if (peek() == '.') ++dots;
            ++_pos;
        }
        const std::string_view run = _text.substr(start, _pos - start);
        if (dots > 1) throw Refusal{"number with two dots"};
        if (run == ".") throw Refusal{"dot without digits"};
        // Only digits and at most one dot remain, so strtod reads exactly the run.
        Op op{Op::Number};
        // The run is copied into a string because strtod needs a terminating zero, which a view
        // does not provide.
        op.number = std::strtod(std::string(run).c_str(), nullptr);
        _program.push_back(op);
    }

    void name() {
        const std::size_t start = _pos;
        while (isLetter(peek())) ++_pos;
        const std::string_view word = _text.substr(start, _pos - start);
        // The parenthesis decides: a word before "(" is looked up only among the functions, so a
        // caller's name may equal a function's and still be read as a value.
        if (peek() == '(') {
            call(word);
            return;
        }
        // The caller's names come first, so one called "e" or "pi" hides the constant.
        if (const int index = _lookup(word); index >= 0) {
            Op op{Op::Name};
            op.index = index;
            _program.push_back(op);
        } else if (word == "pi") {
            pushNumber(std::numbers::pi);
        } else if (word == "e") {
            pushNumber(std::numbers::e);
        } else {
            throw Refusal{"unknown name '" + std::string(word) + "'"};
        }
    }

    void call(std::string_view word) {
        ++_pos;  // "("
        for (std::size_t i = 0; i < ONE_ARGUMENT.size(); ++i) {
            if (ONE_ARGUMENT[i].name != word) continue;
            expression();
            expect(')');
            Op op{Op::Call1};
            op.index = static_cast<int>(i);
            _program.push_back(op);
            return;
        }
        for (std::size_t i = 0; i < TWO_ARGUMENTS.size(); ++i) {
            if (TWO_ARGUMENTS[i].name != word) continue;
            // The first argument is emitted before the second, the order in which run expects them
            // on the stack.
            expression();
            expect(',');
            expression();
            expect(')');
            Op op{Op::Call2};
            op.index = static_cast<int>(i);
            _program.push_back(op);
            return;
        }
        throw Refusal{"'" + std::string(word) + "' is no function"};
    }

    void expect(char c) {
        if (peek() != c) throw Refusal{std::string("expected '") + c + "'"};
        ++_pos;
    }

    void pushNumber(double value) {
        Op op{Op::Number};
        op.number = value;
        _program.push_back(op);
    }

    void emit(Op::Kind kind) { _program.push_back(Op{kind}); }

    std::string_view _text;
    std::function<int(std::string_view)> _lookup;
    std::size_t _pos = 0;
    int _depth = 0;
    Program _program;
};

// Relies on the parser having emitted the operands of each operator before it, as pop does not
// check for an empty stack.
double run(const Program& program, const std::vector<double>& values) {
    std::vector<double> stack;
    // No step adds more than one value, so the program's length is room enough.
    stack.reserve(program.size());
    auto pop = [&stack] {
        const double top = stack.back();
        stack.pop_back();
        return top;
    };
    for (const Op& op : program) {
        switch (op.kind) {
            case Op::Number: stack.push_back(op.number); break;
            case Op::Name:
                // A name without a value gives NaN, which then usually carries through to the
                // result.
                stack.push_back(static_cast<std::size_t>(op.index) < values.size() ? values[op.index] : NaN);
                break;
            case Op::Negate: stack.back() = -stack.back(); break;
            case Op::Call1: stack.back() = ONE_ARGUMENT[op.index].apply(stack.back()); break;
            default: {
                // The second operand lies on top: for 8, 3, Subtract, b is 3 and a is 8, giving 5.
                const double b = pop();
                const double a = pop();
                switch (op.kind) {
                    case Op::Add: stack.push_back(a + b); break;
                    case Op::Subtract: stack.push_back(a - b); break;
                    case Op::Multiply: stack.push_back(a * b); break;
                    case Op::Divide: stack.push_back(a / b); break;
                    case Op::Power: stack.push_back(std::pow(a, b)); break;
                    // Only Call2 is left here, as the outer switch has dealt with the kinds that
                    // take fewer operands.
                    default: stack.push_back(TWO_ARGUMENTS[op.index].apply(a, b)); break;
                }
            }
        }
    }
    return stack.size() == 1 ? stack.back() : NaN;
}

}  // namespace

// Lower-case copies are kept because compile lowers the text before looking names up, so case does
// not matter in formulas.
LayoutExpression::LayoutExpression(std::vector<std::string> names) : _names(std::move(names)) {
    _lowerNames.reserve(_names.size());
    for (const auto& name : _names) _lowerNames.push_back(lowered(name));
}

int LayoutExpression::indexOf(std::string_view lowerName) const {
    // Searched from the back, so of two names that are equal apart from case the later one wins.
    for (std::size_t i = _lowerNames.size(); i-- > 0;) {
        if (_lowerNames[i] == lowerName) return static_cast<int>(i);
    }
    return -1;
}

LayoutExpression::Compiled LayoutExpression::compile(std::string_view text) const {
    Compiled compiled;
    std::string clean;
    clean.reserve(text.size());
    for (const char c : text) {
        // Only the space is skipped, and that before parsing: "1 2" reads as 12, while a tab is
        // refused.
        if (c == ' ') continue;
        if (!isDigit(c) && !isLetter(c) && std::string_view(".^*+-/(),").find(c) == std::string_view::npos) {
            compiled._error = "character not allowed";
            return compiled;
        }
        clean.push_back(toLower(c));
    }
    // Two in a row are fine: 1--2 is 1-(-2), or 3. The check runs on the cleaned text, so spaces
    // between the signs make no difference.
    if (clean.find("---") != std::string::npos) {
        compiled._error = "three minus signs in a row";
        return compiled;
    }
    try {
        Parser parser(clean, [this](std::string_view name) { return indexOf(name); });
        auto program = std::make_shared<const Program>(parser.parse());
        // A trial run with every name set to 1 refuses formulas such as sqrt(-x). It tests that
        // one point only: 1/(x-1) gives infinity there and passes, and sqrt(x-1) passes but gives
        // NaN for x = 0.
        if (std::isnan(run(*program, std::vector<double>(_names.size(), 1.0)))) {
            compiled._error = "no number with every name 1";
            return compiled;
        }
        compiled._program = std::move(program);
        compiled._error.clear();
    } catch (const Refusal& refusal) {
        compiled._error = refusal.reason;
    }
    return compiled;
}

double LayoutExpression::evaluate(const Compiled& compiled, const std::vector<double>& values) const {
    // NaN is the one sign of failure here, both for a formula that did not compile and for one
    // without a numeric result, so callers should test with std::isnan.
    if (!compiled.isValid() || !compiled._program) return NaN;
    return run(*compiled._program, values);
}

}  // namespace kit
