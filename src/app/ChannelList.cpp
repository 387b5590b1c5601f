#include "app/ChannelList.h"

#include <QDropEvent>
#include <QHeaderView>
#include <QMimeData>
#include <QPainter>
#include <QStyledItemDelegate>

namespace {

constexpr int SpriteColumn = 1;

// The sprite's picture with its left-out pixels transparent.
QImage SpriteImage(const SeqSprite& sprite)
{
  const Picture& picture = sprite.GetPicture();
  QImage image = picture.Image().convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (!picture.MaskOpaque(x, y))
        image.setPixel(x, y, 0);
    }
  }
  return image;
}

// Draws a row's sprite at (1, 1) of its cell, over the cell's background and selection.
class SpriteDelegate : public QStyledItemDelegate {
public:
  SpriteDelegate(const std::vector<QImage>& sprites, QObject* parent)
      : QStyledItemDelegate(parent)
      , Sprites(sprites)
  {
  }

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
  {
    QStyledItemDelegate::paint(painter, option, index);
    const auto row = static_cast<std::size_t>(index.row());
    if (row < Sprites.size())
      painter->drawImage(option.rect.topLeft() + QPoint(1, 1), Sprites[row]);
  }

private:
  const std::vector<QImage>& Sprites;
};

}

ChannelList::ChannelList(const std::vector<SeqSprite>& sprites, QWidget* parent)
    : QTableWidget(parent)
{
  for (const SeqSprite& sprite : sprites)
    SpriteImages.push_back(SpriteImage(sprite));
  setColumnCount(4);
  horizontalHeader()->hide();
  verticalHeader()->hide();
  verticalHeader()->setMinimumSectionSize(1);
  verticalHeader()->setDefaultSectionSize(20);
  // Qt holds the first two columns to its minimum section width, which leaves room for the
  // two-digit channel numbers that 10 pixels would cut.
  setColumnWidth(0, 10);
  setColumnWidth(SpriteColumn, 18);
  setColumnWidth(2, 130);
  horizontalHeader()->setStretchLastSection(true);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  // A number wider than its narrow column is cut, not replaced by an ellipsis.
  setTextElideMode(Qt::ElideNone);
  setItemDelegateForColumn(SpriteColumn, new SpriteDelegate(SpriteImages, this));
  setDragDropMode(QAbstractItemView::DropOnly);
  viewport()->setAcceptDrops(true);
}

void ChannelList::dragEnterEvent(QDragEnterEvent* event)
{
  TakeAsCopy(*event);
}

void ChannelList::dragMoveEvent(QDragMoveEvent* event)
{
  const int row = ChannelAt(event->position());
  if (row < 0)
    event->ignore();
  else if (TakeAsCopy(*event) && currentRow() != row)
    selectRow(row);
}

void ChannelList::dropEvent(QDropEvent* event)
{
  const int row = ChannelAt(event->position());
  if (row < 0)
    event->ignore();
  else if (TakeAsCopy(*event))
    DropObject(row, event->mimeData()->text());
}

int ChannelList::ChannelAt(const QPointF& position) const
{
  const int row = rowAt(static_cast<int>(position.y()));
  return row < rowCount() ? row : -1;
}

bool ChannelList::TakeAsCopy(QDropEvent& event) const
{
  // Only ever a copy: a source offering a move must not lose what it dragged here.
  const bool taken = (event.possibleActions() & Qt::CopyAction) && event.mimeData()->hasText() && AcceptsText &&
                     DropObject && AcceptsText(event.mimeData()->text());
  if (taken) {
    event.setDropAction(Qt::CopyAction);
    event.accept();
  } else {
    event.ignore();
  }
  return taken;
}
