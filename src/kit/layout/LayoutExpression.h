#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kit {

// Arithmetic over a fixed list of names, as the automatic layout files write it; made by whoever evaluates them.
//
// Blanks are removed and letters compared without case. Numbers are plain decimals (no sign, no exponent);
// names are runs of letters: one of the evaluator's names, "pi", "e", or a function directly followed by "(":
// sin cos tan ln sqrt abs acos asin atan ceil floor round (one argument), max min (two). "^" binds tightest and
// groups from the right, then a leading minus, then "*" "/", then "+" "-". Anything else fails, and a failed
// form evaluates to NaN. A text that gives NaN with every name taken as 1 is refused too.
class LayoutExpression {
public:
    // A compiled text: valid, or carrying the reason it was refused.
    class Compiled {
    public:
        // One step of the postfix program; complete only inside the evaluator.
        struct Op;

        bool isValid() const { return _error.empty(); }
        const std::string& error() const { return _error; }

    private:
        friend class LayoutExpression;

        std::shared_ptr<const std::vector<Op>> _program;
        std::string _error = "not compiled";
    };

    explicit LayoutExpression(std::vector<std::string> names);

    const std::vector<std::string>& names() const { return _names; }

    Compiled compile(std::string_view text) const;
    // One value per name, in the order of the names; a missing value reads NaN. NaN for a failed form.
    double evaluate(const Compiled& compiled, const std::vector<double>& values) const;

private:
    // A later name of the same spelling hides an earlier one; -1 when the name is unknown.
    int indexOf(std::string_view lowerName) const;

    std::vector<std::string> _names;
    std::vector<std::string> _lowerNames;
};

}  // namespace kit
