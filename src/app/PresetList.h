#pragma once

#include <QTableWidget>

// The editor's list of one SoundFont's presets: bank, program and name, in the SoundFont's
// own order (never sorted), even rows shaded. A row dragged out travels as the text
// "bank;preset", and only ever as a copy.
class PresetList : public QTableWidget {
  Q_OBJECT
public:
  explicit PresetList(QWidget* parent);

  void AddPreset(int bank, int preset, const QString& name);

protected:
  QStringList mimeTypes() const override;
  QMimeData* mimeData(const QList<QTableWidgetItem*>& items) const override;
  Qt::DropActions supportedDropActions() const override;
};
