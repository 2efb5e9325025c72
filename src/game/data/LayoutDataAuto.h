#pragma once

#include <map>
#include <string>
#include <vector>

#include "game/data/LayoutItemAuto.h"
#include "game/data/LayoutVarAuto.h"
#include "kit/layout/LayoutExpression.h"
#include "kit/xml/XmlElement.h"

namespace pelk {

// An automatic layout: variables and items written as expressions over the stage size W × H. Parsed from the
// embedded texts by the start-up and held by the auto-sizer while it is current.
class LayoutDataAuto {
public:
    // False for any root other than "LayoutDataAuto"; then nothing changes. The variables stay unevaluated.
    bool initWithXML(const kit::XmlElement& xml);

    // Evaluates the variables in document order, each over W, H and the variables above it.
    void reequateVars(double width, double height);

    // The evaluator that knows W, H and every variable, and their values in the same order.
    const kit::LayoutExpression& getExpression() const { return _expression; }
    const std::vector<double>& getValues() const { return _values; }

    const std::vector<LayoutVarAuto>& vars() const { return _vars; }

    // Three of the four built-in files bear the same name; nothing reads it.
    std::string name;
    std::map<std::string, LayoutItemAuto, std::less<>> items;

private:
    std::vector<LayoutVarAuto> _vars;
    kit::LayoutExpression _expression{{"W", "H"}};
    std::vector<double> _values;
};

}  // namespace pelk
