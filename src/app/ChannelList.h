#pragma once

#include "view/SeqSprite.h"

#include <QImage>
#include <QTableWidget>

#include <functional>
#include <vector>

// The editor's list of the 19 instrument channels: number, instrument sprite, SoundFont and
// preset, one row per channel. Text can be dropped on a row; the row under the pointer is
// selected during the drag, and anything the editor would not take is refused before release.
class ChannelList : public QTableWidget {
  Q_OBJECT
public:
  // sprites: one per channel, index = channel.
  ChannelList(const std::vector<SeqSprite>& sprites, QWidget* parent);

  // Whether the editor takes a drop of that text; no handler takes nothing.
  std::function<bool(const QString&)> AcceptsText;
  // Text dropped on a channel row.
  std::function<void(int, const QString&)> DropObject;

protected:
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

private:
  // The row under a point of the viewport, or -1 over no row.
  int ChannelAt(const QPointF& position) const;
  // Accepts the event as a copy when the editor takes its text, else refuses it.
  bool TakeAsCopy(QDropEvent& event) const;

  std::vector<QImage> SpriteImages;
};
