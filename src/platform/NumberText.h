#pragma once

#include <QStringView>

#include <cstdint>

// The one way numbers are read from text (file attributes, imported songs): the number at the
// start of the text after blanks, with an optional sign; digits past the type's range saturate;
// a text without a number reads as 0.
namespace NumberText {

std::int32_t LeadingInt32(QStringView text);
// A negative number reads as 0.
std::uint32_t LeadingUInt32(QStringView text);

}
