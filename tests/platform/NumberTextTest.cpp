/*
 * Tests the leading-number readers on text. Leading spaces and one sign are accepted, and reading
 * stops at the first non-digit. Text without digits gives 0, and out-of-range values saturate. The
 * unsigned reader gives 0 for negatives.
 */
#include "platform/NumberText.h"

#include <QString>

#include <gtest/gtest.h>

#include <limits>

TEST(NumberText, ReadsTheLeadingNumberAndSaturates)
{
  struct Case {
    const char16_t* text;
    std::int32_t asInt32;
    std::uint32_t asUInt32;
  };
  constexpr auto max32 = std::numeric_limits<std::int32_t>::max();
  constexpr auto min32 = std::numeric_limits<std::int32_t>::min();
  constexpr auto maxU32 = std::numeric_limits<std::uint32_t>::max();
  // 2147483648 is one past the int32 maximum, so only the unsigned reader can hold it.
  const Case cases[] = {
      {u"120", 120, 120},
      {u"  -7", -7, 0},
      {u"+15bpm", 15, 15},
      {u"12.9", 12, 12},
      {u"", 0, 0},
      {u"abc", 0, 0},
      {u"-", 0, 0},
      {u"2147483648", max32, 2147483648u},
      {u"99999999999999999999999", max32, maxU32},
      {u"-99999999999999999999999", min32, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NumberText::LeadingInt32(c.text), c.asInt32) << QString::fromUtf16(c.text).toStdString();
    EXPECT_EQ(NumberText::LeadingUInt32(c.text), c.asUInt32) << QString::fromUtf16(c.text).toStdString();
  }
}
