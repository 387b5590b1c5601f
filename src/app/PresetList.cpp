/*
 * Builds the read-only preset table and supplies its drag data. AddPreset appends rows in the
 * order it is called. When a row is dragged, Qt asks mimeTypes and mimeData, and mimeData joins
 * the row's bank and preset cells into the text that PresetDrop::Parse reads where the preset is
 * dropped.
 */
#include "app/PresetList.h"

#include <QHeaderView>
#include <QMimeData>

namespace {

// Shade of rows 0, 2, 4 and so on; odd rows are white.
const QColor EvenRowShade(0xEE, 0xEE, 0xFF);

}

PresetList::PresetList(QWidget* parent)
    : QTableWidget(parent)
{
  setColumnCount(3);
  setHorizontalHeaderLabels({QStringLiteral("Bank"), QStringLiteral("Preset"), QStringLiteral("name")});
  setColumnWidth(0, 40);
  setColumnWidth(1, 40);
  horizontalHeader()->setStretchLastSection(true);
  horizontalHeader()->setSectionsClickable(false);
  verticalHeader()->hide();
  verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  setGridStyle(Qt::DotLine);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  // Cells cannot be edited, so mimeData always reads the numbers that AddPreset wrote.
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setDragDropMode(QAbstractItemView::DragOnly);
  setDefaultDropAction(Qt::CopyAction);
}

void PresetList::AddPreset(int bank, int preset, const QString& name)
{
  const int row = rowCount();
  insertRow(row);
  const QString texts[] = {QString::number(bank), QString::number(preset), name};
  for (int column = 0; column < 3; ++column) {
    auto* item = new QTableWidgetItem(texts[column]);
    // The shade is fixed when the row is inserted. Rows are only appended, so the stripes stay
    // alternating.
    item->setBackground(row % 2 == 0 ? EvenRowShade : QColor(Qt::white));
    setItem(row, column, item);
  }
}

QStringList PresetList::mimeTypes() const
{
  return {QStringLiteral("text/plain")};
}

QMimeData* PresetList::mimeData(const QList<QTableWidgetItem*>& items) const
{
  if (items.isEmpty())
    return nullptr;
  // Only the first item's row counts, and columns 0 and 1 of that row are read whichever cells the
  // list names. Example: bank 0, preset 5 gives "0;5".
  const int row = items.first()->row();
  auto* data = new QMimeData;
  data->setText(item(row, 0)->text() + u';' + item(row, 1)->text());
  return data;
}

Qt::DropActions PresetList::supportedDropActions() const
{
  // What a drag out offers: a move accepted elsewhere would delete the row here.
  return Qt::CopyAction;
}
