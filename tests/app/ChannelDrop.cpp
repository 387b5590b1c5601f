/*
 * Sends drag-enter, drag-move and drop events straight to a channel list's viewport, the widget a
 * table view takes drops on, and reports whether the move and the drop were accepted; it also
 * finds a row's centre through its third column's cell.
 */
#include "ChannelDrop.h"

#include "app/ChannelList.h"

#include <QApplication>
#include <QDropEvent>

std::pair<bool, bool> DropOnChannels(ChannelList& channels, const QMimeData& data, QPoint at, Qt::DropActions actions)
{
  QWidget* viewport = channels.viewport();
  QDragEnterEvent enter(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(viewport, &enter);
  QDragMoveEvent move(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(viewport, &move);
  QDropEvent drop(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(viewport, &drop);
  return {move.isAccepted(), drop.isAccepted()};
}

QPoint ChannelRowCentre(ChannelList& channels, int row)
{
  return channels.visualItemRect(channels.item(row, 2)).center();
}
