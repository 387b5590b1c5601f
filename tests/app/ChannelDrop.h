#pragma once

#include <QPoint>
#include <Qt>

#include <utility>

class ChannelList;
class QMimeData;

// Drags the data over a point of the channel list and releases it there, as Qt delivers a
// drag; whether the list accepted the move and the drop.
std::pair<bool, bool> DropOnChannels(ChannelList& channels, const QMimeData& data, QPoint at,
                                     Qt::DropActions actions = Qt::CopyAction);
// The centre of a channel's row, in the list's viewport.
QPoint ChannelRowCentre(ChannelList& channels, int row);
