/*
 * Compiles and evaluates a variable's expression; the values must follow the order of the
 * evaluator's names.
 */
#include "game/data/LayoutVarAuto.h"

namespace pelk {

void LayoutVarAuto::reequate(const kit::LayoutExpression& evaluator, const std::vector<double>& values) {
    value = evaluator.evaluate(evaluator.compile(expression), values);
}

}  // namespace pelk
