#pragma once

#include "app/AboutSettings.h"

#include <QWidget>

class LinkLabel;
class QLabel;

// The About window: the program's name and version, what it may be used for, the synthesizer
// library's licence, the credit line, the maker group and their links, and the maker's logo.
// An ordinary window beside the main window; closing it destroys it and never ends the program.
class AboutWindow : public QWidget {
  Q_OBJECT
public:
  explicit AboutWindow(const AboutSettings& settings);

  // Shows the open About window in front, or a new one made from the build's settings.
  static AboutWindow& Open();

private:
  // A paragraph wraps its text within its rectangle; other labels keep to one line.
  QLabel* AddLabel(const char* name, const QString& text, const QRect& place, bool paragraph = false);
  LinkLabel* AddLink(const char* name, const QString& text, const QUrl& page, const QRect& place);
  // Places the link so that it continues the paragraph's sentence on its last line.
  static void FlowAfter(const QLabel& paragraph, QLabel& link);
  void Event_Open(const AboutSettings& settings);

  QLabel* stVersion = nullptr;
};
