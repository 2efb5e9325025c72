/*
 * Runs short formulas through kit::LayoutExpression and checks the number, the refusal or the NaN
 * that comes back. The path has two steps: compile turns text into a Compiled form, and evaluate
 * works that form out with a list of values. Values are matched to names by position, so VALUES
 * must keep the order of the names given in evaluator(). A refusal shows as an invalid form with
 * an error text, and evaluating such a form gives NaN.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "kit/layout/LayoutExpression.h"

namespace {

struct Case {
    const char* text;
    double expected;
};

// Built at the first call and then shared, so one evaluator has to serve many formulas without
// carrying anything from one to the next.
const kit::LayoutExpression& evaluator() {
    static const kit::LayoutExpression expression({"W", "H", "TITLESCALE"});
    return expression;
}

// W, H and TITLESCALE in that order; 1.4224 is also what ((H/2000)*1.8)+0.4 gives for H = 1136.
const std::vector<double> VALUES = {640, 1136, 1.4224};

// Skips the validity check: a refused text yields NaN, which fails both comparisons in the table
// test.
double eval(const std::string& text) {
    return evaluator().evaluate(evaluator().compile(text), VALUES);
}

// Powers group from the right, so 2^3^2 is 2^9 = 512, while division groups from the left. Halves
// round upwards, which takes -2.5 to -2.
TEST(LayoutExpression, evaluatesTheLayoutSyntax) {
    const Case cases[] = {
        // precedence and grouping
        {"1+2*3", 7},
        {"(1+2)*3", 9},
        {"8/4/2", 1},
        {"10-4-3", 3},
        {"2^3^2", 512},
        {"(2^3)^2", 64},
        {"2*3^2", 18},
        // leading minus
        {"-2^2", -4},
        {"2^-2", 0.25},
        {"-3*-2", 6},
        {"1--2", 3},
        {"--2", 2},
        {"(-2)", -2},
        {"max(-1,-2)", -1},
        {"-(1+2)", -3},
        // numbers
        {"0.5", 0.5},
        {".5", 0.5},
        {"5.", 5},
        {"007", 7},
        // names, without case, blanks removed
        {"W/2", 320},
        {"w/2", 320},
        {"TitleScale", 1.4224},
        {"TITLESCALE ", 1.4224},
        {" W  / 2 ", 320},
        {"1 2", 12},
        {"((H/2000)*1.8)+0.4", 1.4224},
        {"PI", std::numbers::pi},
        {"e", std::numbers::e},
        // functions
        {"sqrt(16)", 4},
        {"abs(-3)", 3},
        {"ln(e)", 1},
        {"sin(0)+cos(0)", 1},
        {"tan(0)", 0},
        {"acos(1)+asin(0)+atan(0)", 0},
        {"ceil(1.2)", 2},
        {"floor(-1.2)", -2},
        {"round(2.5)", 3},
        {"round(-2.5)", -2},
        {"round(2.4)", 2},
        {"max(W,H)", 1136},
        {"MIN(W, H)", 640},
        {"max(1,min(2,3))*2", 4},
        {"1/0", INFINITY},
    };
    for (const auto& c : cases) {
        // Infinity minus infinity is NaN, so an infinite result is compared for equality and not
        // by its distance.
        if (std::isinf(c.expected)) {
            EXPECT_EQ(eval(c.text), c.expected) << c.text;
        } else {
            EXPECT_NEAR(eval(c.text), c.expected, 1e-9) << c.text;
        }
    }
}

// Blanks may go, but a tab or line break is refused. The last three texts are well formed and fail
// for their value; sqrt(W-2) is refused although W = 640 would give a number, since compile sees
// no values.
TEST(LayoutExpression, refusesEveryMalformedText) {
    const char* cases[] = {
        "",
        "   ",
        "1\t+2",
        "1\n",
        "W_2",
        "W2",
        "2W",
        "2(3)",
        "(2)(3)",
        "W(2)",
        "pi(1)",
        "1.2.3",
        ".",
        "1e3",
        "foo",
        "foo(1)",
        "sin",
        "sin()",
        "sin(1,2)",
        "max(1)",
        "max(1,2,3)",
        "---1",
        "1---1",
        "*2",
        "2*",
        "2-",
        "(*2)",
        "max(,1)",
        "max(1,*2)",
        "2*/3",
        "2^*3",
        "(1+2",
        "1+2)",
        "()",
        "1,2",
        "2 = 2",
        "sqrt(-1)",
        "ln(-1)",
        "sqrt(W-2)",
    };
    for (const char* text : cases) {
        const auto compiled = evaluator().compile(text);
        EXPECT_FALSE(compiled.isValid()) << "'" << text << "'";
        EXPECT_FALSE(compiled.error().empty()) << text;
        EXPECT_TRUE(std::isnan(evaluator().evaluate(compiled, VALUES))) << text;
    }
}

TEST(LayoutExpression, refusesNestingTooDeepForTheStackButAcceptsOrdinaryDepths) {
    const std::string deep = std::string(100'000, '(') + "1" + std::string(100'000, ')');
    EXPECT_FALSE(evaluator().compile(deep).isValid());
    std::string powers = "1";
    // Powers nest to the right, so each "^1" goes one level deeper without a single bracket.
    for (int i = 0; i < 100'000; ++i) powers += "^1";
    EXPECT_FALSE(evaluator().compile(powers).isValid());
    EXPECT_EQ(eval(std::string(50, '(') + "2" + std::string(50, ')')), 2);
}

// The same compiled form serves both calls: W = 640 asks for the root of -639, W = 0 for the root
// of 1.
TEST(LayoutExpression, aFormThatPassesTheOneTestMayStillGiveNaNForOtherValues) {
    const auto compiled = evaluator().compile("sqrt(1-W)");
    ASSERT_TRUE(compiled.isValid()) << compiled.error();
    EXPECT_TRUE(std::isnan(evaluator().evaluate(compiled, VALUES)));
    EXPECT_EQ(evaluator().evaluate(compiled, {0, 0, 0}), 1);
}

TEST(LayoutExpression, missingValuesAndUncompiledFormsGiveNaN) {
    const auto compiled = evaluator().compile("H+1");
    // H is the second name and the list ends after W, so its value is missing.
    EXPECT_TRUE(std::isnan(evaluator().evaluate(compiled, {640})));
    EXPECT_TRUE(std::isnan(evaluator().evaluate(kit::LayoutExpression::Compiled{}, VALUES)));
    EXPECT_TRUE(std::isnan(evaluator().evaluate(evaluator().compile("H*0+W"), {NAN, 1})));
}

// Names ignore case, so "x" and "X" collide and the fourth value wins over the third.
TEST(LayoutExpression, aLaterNameHidesAnEarlierOneOfTheSameSpelling) {
    const kit::LayoutExpression expression({"W", "H", "x", "X"});
    EXPECT_EQ(expression.evaluate(expression.compile("x"), {1, 2, 3, 4}), 4);
}

}  // namespace
