/*
 * Reads an automatic layout's variables and items as unevaluated text, then computes the variables
 * for a given stage size. After each read, reequateVars must run before the evaluator and its
 * values are used, because reading resets both.
 */
#include "game/data/LayoutDataAuto.h"

namespace pelk {

bool LayoutDataAuto::initWithXML(const kit::XmlElement& xml) {
    if (xml.localName() != "LayoutDataAuto") return false;
    LayoutDataAuto read;
    read.name = xml.attributeText("name");
    for (const auto& element : xml.children("variable")) {
        LayoutVarAuto var;
        var.name = element.attributeText("name");
        var.expression = element.attributeText("value");
        read._vars.push_back(std::move(var));
    }
    for (const auto& element : xml.children("item")) {
        LayoutItemAuto item;
        item.initWithXML(element);
        // A later item of the same name replaces the earlier one.
        read.items.insert_or_assign(element.attributeText("name"), std::move(item));
    }
    *this = std::move(read);
    return true;
}

void LayoutDataAuto::reequateVars(double width, double height) {
    std::vector<std::string> names = {"W", "H"};
    std::vector<double> values = {width, height};
    // Names and values grow in step, the value at an index belonging to the name there: W is 0, H
    // is 1 and the first variable is 2.
    kit::LayoutExpression expression(names);
    for (auto& var : _vars) {
        var.reequate(expression, values);
        names.push_back(var.name);
        values.push_back(var.value);
        // The evaluator is rebuilt with the longer name list so that the next variable can refer
        // to this one.
        expression = kit::LayoutExpression(names);
    }
    _expression = std::move(expression);
    _values = std::move(values);
}

}  // namespace pelk
