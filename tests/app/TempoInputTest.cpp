/*
 * Tests the tempo sheet: its layout, how Return, Enter, Escape and closing set EnteredNumber, and
 * its field's four-character limit. Answer drives a fresh sheet with typed keys and treats a sheet
 * still visible afterwards as no answer.
 */
#include "app/TempoInput.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

namespace {

// The sheet's answer after typing into its fresh field and pressing the key; nullopt while
// it stays open.
std::optional<int> Answer(const char* typed, Qt::Key key, bool clearFirst = true)
{
  TempoInput sheet(nullptr);
  sheet.show();
  if (clearFirst)
    sheet.EditField1->clear();
  QTest::keyClicks(sheet.EditField1, QString::fromLatin1(typed));
  QTest::keyClick(sheet.EditField1, key);
  // Only keys that end the sheet hide it; Tab and letters leave it open, which Answer reports as
  // nullopt.
  if (sheet.isVisible())
    return std::nullopt;
  return sheet.EnteredNumber;
}

}

TEST(TempoInput, LooksAsDesigned)
{
  TempoInput sheet(nullptr);
  EXPECT_EQ(sheet.windowTitle(), "Tempo");
  EXPECT_EQ(sheet.size(), QSize(140, 64));
  EXPECT_EQ(sheet.EditField1->text(), "300");
  EXPECT_EQ(sheet.EditField1->geometry(), QRect(43, 32, 55, 22));
  EXPECT_EQ(sheet.EditField1->maxLength(), 4);
  EXPECT_EQ(sheet.StaticText1->text(), "Enter tempo:");
  EXPECT_EQ(sheet.StaticText1->geometry(), QRect(0, 8, 140, 20));
  EXPECT_EQ(sheet.windowModality(), Qt::WindowModal);
  // EnteredNumber stays 0 until the sheet is answered.
  EXPECT_EQ(sheet.EnteredNumber, 0);
}

TEST(TempoInput, ReturnReadsTheLeadingNumberAndEscapeCancels)
{
  struct Case {
    const char* typed;
    Qt::Key key;
    bool clearFirst;
    std::optional<int> answer;
  };
  // Return reads the leading integer. An uncleared field keeps its shown 300, an empty or
  // non-numeric field gives 0, "12.9" gives 12 and "7x" gives 7, while Escape gives -1.
  const Case cases[] = {
      {"", Qt::Key_Return, false, 300},       {"120", Qt::Key_Return, true, 120},
      {"120", Qt::Key_Enter, true, 120},      {"", Qt::Key_Return, true, 0},
      {"abc", Qt::Key_Return, true, 0},       {"-5", Qt::Key_Return, true, -5},
      {"12.9", Qt::Key_Return, true, 12},     {"7x", Qt::Key_Return, true, 7},
      {"120", Qt::Key_Escape, true, -1},      {"120", Qt::Key_Tab, true, std::nullopt},
      {"120", Qt::Key_A, true, std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Answer(c.typed, c.key, c.clearFirst), c.answer) << c.typed << " key " << c.key;
}

TEST(TempoInput, TheFieldTakesFourCharacters)
{
  TempoInput sheet(nullptr);
  sheet.show();
  sheet.EditField1->clear();
  // The field's limit drops the fifth character, so Return then reads 1234.
  QTest::keyClicks(sheet.EditField1, QStringLiteral("12345"));
  EXPECT_EQ(sheet.EditField1->text(), "1234");
  QTest::keyClick(sheet.EditField1, Qt::Key_Return);
  EXPECT_EQ(sheet.EnteredNumber, 1234);
}

TEST(TempoInput, ClosingTheWindowCancels)
{
  TempoInput sheet(nullptr);
  sheet.show();
  // Closing the window gives -1, the same as Escape.
  sheet.close();
  EXPECT_EQ(sheet.EnteredNumber, -1);
}
