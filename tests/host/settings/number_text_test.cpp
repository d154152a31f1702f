/*
 * Runs ParseNumber and FormatHexWord over the shared example tables, one check per row, printing
 * the input on failure.
 */
#include <gtest/gtest.h>

#include "settings/settings.h"
#include "settings_cases.h"

TEST(ParseNumber, ExampleTable) {
  for (const ParseNumberCase& c : kParseNumberCases)
    EXPECT_EQ(ParseNumber(c.Text), c.Result) << '"' << (c.Text ? c.Text : "(null)") << '"';
}

TEST(FormatHexWord, ExampleTable) {
  for (const HexWordCase& c : kHexWordCases) EXPECT_EQ(FormatHexWord(c.Number), c.Text) << c.Number;
}
