/*
 * Parses a dropped "bank;preset" text into two numbers. The bank must be 0 to 16383 and the preset
 * 0 to 127, and leading zeros are allowed. Whitespace around the whole text is ignored, but a
 * space inside it makes the text invalid. Signs, hex, extra fields, non-ASCII digits and numbers
 * too large to hold are all refused.
 */
#include "app/PresetDrop.h"

#include <gtest/gtest.h>

TEST(PresetDrop, OnlyTwoDecimalNumbersInRangeMakeAPreset)
{
  const struct {
    const char* text;
    bool valid;
    int bank, preset;
  } cases[] = {
      {"0;5", true, 0, 5},
      {"16383;127", true, 16383, 127},
      {"007;010", true, 7, 10},
      {" 1;2\n", true, 1, 2},
      {"16384;0", false, 0, 0},
      {"0;128", false, 0, 0},
      {"99999999999999999999;1", false, 0, 0},
      {"5", false, 0, 0},
      {"", false, 0, 0},
      {";", false, 0, 0},
      {"1;", false, 0, 0},
      {";1", false, 0, 0},
      {"1;2;3", false, 0, 0},
      {"-1;2", false, 0, 0},
      {"+1;2", false, 0, 0},
      {"1 ;2", false, 0, 0},
      {"0x1;2", false, 0, 0},
      {"a;b", false, 0, 0},
      {"\xef\xbc\x91;2", false, 0, 0},  // a full-width digit one
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto drop = PresetDrop::Parse(QString::fromUtf8(c.text));
    ASSERT_EQ(drop.has_value(), c.valid);
    if (drop) {
      EXPECT_EQ(drop->Bank, c.bank);
      EXPECT_EQ(drop->Preset, c.preset);
    }
  }
}
