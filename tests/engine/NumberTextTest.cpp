// Numbers typed by people: the whole text is the number, whatever the locale; no exceptions.

#include <gtest/gtest.h>

#include <clocale>
#include <limits>

#include "engine/core/NumberText.h"

using engine::NumberText;

namespace {

// Each text is either taken whole or refused whole. "12abc" doesn't give 12, and spaces at either
// end are enough to refuse it.
TEST(NumberTextTest, DecimalsAreTakenOnlyWhenTheWholeTextIsOne) {
    struct Case {
        const char* text;
        bool taken;
        float value;
    };
    // Exponents, hexadecimal, "nan" and "inf" are in the list because the C library's strtof
    // accepts them, while this parser must not. A dot needs digits on at least one side: ".5" and
    // "5." pass, "." doesn't.
    const Case cases[] = {
        {"60", true, 60.0f},
        {"60.00", true, 60.0f},
        {"-1", true, -1.0f},
        {"+2.5", true, 2.5f},
        {"0.125", true, 0.125f},
        {".5", true, 0.5f},
        {"5.", true, 5.0f},
        {"-0", true, 0.0f},
        {"", false, 0},
        {"60,5", false, 0},
        {"1e999", false, 0},
        {"1e3", false, 0},
        {"nan", false, 0},
        {"inf", false, 0},
        {" 5", false, 0},
        {"5 ", false, 0},
        {"abc", false, 0},
        {"12abc", false, 0},
        {"-", false, 0},
        {".", false, 0},
        {"1.2.3", false, 0},
        {"--1", false, 0},
        {"0x10", false, 0},
        {"9999999999999999999999999999999", false, 0},  // longer than any tuning value
    };
    for (const Case& c : cases) {
        // A value that no case expects, so a refused text that still wrote something would show.
        float value = -7.0f;
        EXPECT_EQ(NumberText::ParseDecimal(c.text, &value), c.taken) << '"' << c.text << '"';
        if (c.taken)
            EXPECT_FLOAT_EQ(value, c.value) << '"' << c.text << '"';
        else
            EXPECT_FLOAT_EQ(value, -7.0f) << "a refused text leaves the value alone: \"" << c.text << '"';
    }
    float value = 0;
    // A 1 and forty zeros are well-formed digits, but 41 characters long, and 1e40 is beyond the
    // float range as well.
    EXPECT_FALSE(NumberText::ParseDecimal("1" + std::string(40, '0'), &value)) << "too long";
}

TEST(NumberTextTest, IntegersAreTakenWithinTheirRange) {
    struct Case {
        const char* text;
        bool taken;
        long long value;
    };
    // The refused numbers fail at different points. "-1" is below the range, "99999999999" fits a
    // long long but is above the range, and the longest one doesn't fit a long long at all.
    const Case cases[] = {
        {"0", true, 0},
        {"99999", true, 99999},
        {"+7", true, 7},
        {"-1", false, 0},
        {"", false, 0},
        {"abc", false, 0},
        {"12abc", false, 0},
        {"99999999999", false, 0},
        {" 5", false, 0},
        {"5.0", false, 0},
        {"1e3", false, 0},
        {"+", false, 0},
        {"99999999999999999999999", false, 0},
    };
    for (const Case& c : cases) {
        long long value = -7;
        EXPECT_EQ(NumberText::ParseInteger(c.text, 0, 2147483647, &value), c.taken) << '"' << c.text << '"';
        // A refused text must leave the -7 in place, just as with decimals.
        EXPECT_EQ(value, c.taken ? c.value : -7) << '"' << c.text << '"';
    }
    long long value = 0;
    // The lowest long long has a magnitude one greater than the highest, so code that read the
    // digits as a positive number and then changed the sign would overflow here.
    EXPECT_TRUE(NumberText::ParseInteger("-9223372036854775808", std::numeric_limits<long long>::min(),
                                         std::numeric_limits<long long>::max(), &value));
    EXPECT_EQ(value, std::numeric_limits<long long>::min());
}

TEST(NumberTextTest, FixedWritesTheGivenDecimalsWithAPointInAnyLocale) {
    EXPECT_EQ(NumberText::Fixed(60, 2), "60.00");
    EXPECT_EQ(NumberText::Fixed(0, 2), "0.00");
    EXPECT_EQ(NumberText::Fixed(-1, 2), "-1.00");
    // Rounded and not cut off, which would give "10.00".
    EXPECT_EQ(NumberText::Fixed(10.006, 2), "10.01");
    // Rounds to zero and must lose its sign; printf would write "-0.00".
    EXPECT_EQ(NumberText::Fixed(-0.001, 2), "0.00");
    EXPECT_EQ(NumberText::Fixed(3.14159, 0), "3");
    // Not a number turns into a plain "0", without the two decimals asked for.
    EXPECT_EQ(NumberText::Fixed(std::numeric_limits<double>::quiet_NaN(), 2), "0");
    // A locale with a decimal comma, where one is installed, changes nothing.
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) {
        EXPECT_EQ(NumberText::Fixed(2.5, 2), "2.50");
        float value = 0;
        EXPECT_TRUE(NumberText::ParseDecimal("2.5", &value));
        EXPECT_FALSE(NumberText::ParseDecimal("2,5", &value));
        // The locale belongs to the whole process, so it's put back for the tests that run after
        // this one. Where the locale isn't installed, setlocale returns null and the block is
        // skipped.
        std::setlocale(LC_NUMERIC, "C");
    }
}

}  // namespace
