// Feeds any text to the automatic-layout reader and, whole, to the expression evaluator; none may crash, and a
// compiled form must give a number with every name 1.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "game/data/LayoutDataAuto.h"
#include "kit/layout/LayoutExpression.h"
#include "kit/util/Log.h"
#include "kit/xml/XmlDocument.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static kit::LogCapture quiet;
    quiet.clear();
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    const kit::LayoutExpression expression({"W", "H", "A"});
    const auto compiled = expression.compile(text);
    if (compiled.isValid() && std::isnan(expression.evaluate(compiled, {1, 1, 1}))) std::abort();
    expression.evaluate(compiled, {640, 1136, NAN});

    auto doc = kit::XmlDocument::parse(text);
    pelk::LayoutDataAuto layout;
    if (!layout.initWithXML(doc.root())) return 0;
    for (const auto& [width, height] : {std::pair{100.0, 100.0}, {640.0, 1136.0}}) {
        layout.reequateVars(width, height);
        for (const auto& [name, item] : layout.items) {
            for (const auto& property : item.properties) {
                property.evaluate(layout.getExpression(), layout.getValues(), width, height);
            }
        }
    }
    return 0;
}
