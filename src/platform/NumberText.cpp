/*
 * Reads the leading integer of a text into a 64-bit value held within ±2^40, then clamps it to the
 * range of the 32-bit type asked for.
 */
#include "platform/NumberText.h"

#include <limits>

namespace NumberText {
namespace {

// The leading number, saturated to [-2^40, 2^40] so that both 32-bit ranges clamp correctly.
std::int64_t LeadingNumber(QStringView text)
{
  constexpr std::int64_t limit = std::int64_t{1} << 40;
  qsizetype i = 0;
  // Only space, tab, newline and carriage return are skipped; any other first character, or a sign
  // with no digit after it, leaves the value at 0.
  while (i < text.size() && (text[i] == u' ' || text[i] == u'\t' || text[i] == u'\n' || text[i] == u'\r'))
    ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
    negative = text[i++] == u'-';
  std::int64_t value = 0;
  for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
    // Digits stop counting once the value reaches the limit, so it stays below 10 * 2^40 + 10 and
    // cannot overflow; e.g. fourteen nines stop after thirteen digits and clamp to 2^40 below.
    if (value < limit)
      value = value * 10 + (text[i].unicode() - u'0');
  }
  if (value > limit)
    value = limit;
  return negative ? -value : value;
}

}

std::int32_t LeadingInt32(QStringView text)
{
  const std::int64_t value = LeadingNumber(text);
  // e.g. "3000000000" comes back unchanged from LeadingNumber, so this returns 2147483647 while
  // LeadingUInt32 returns 3000000000.
  if (value > std::numeric_limits<std::int32_t>::max())
    return std::numeric_limits<std::int32_t>::max();
  if (value < std::numeric_limits<std::int32_t>::min())
    return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(value);
}

std::uint32_t LeadingUInt32(QStringView text)
{
  const std::int64_t value = LeadingNumber(text);
  if (value < 0)
    return 0;
  if (value > std::numeric_limits<std::uint32_t>::max())
    return std::numeric_limits<std::uint32_t>::max();
  return static_cast<std::uint32_t>(value);
}

}
