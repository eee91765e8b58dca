#pragma once

#include <QDialog>
#include <QString>

class TdmData;
class TGlobalOptions;

// The base of the modal record editors. One instance serves one request to add, change, show or
// delete one record of one table; the caller creates it, makes exactly one entry call and frees it.
class TEditForm : public QDialog {
    Q_OBJECT
public:
    enum TEditMode { emAdd, emEdit, emView };

    ~TEditForm() override;

    // A new record with its defaults, shown modally; true when the window closed with Save.
    bool AddRecord();
    // Loads the row of that key (with the names it refers to) and shows it for editing; true when
    // the window closed with Save. A key that no longer exists is reported and gives false.
    bool EditRecord(const QString& key);
    // As EditRecord, read-only; the window has no Save, so the result is false in practice.
    bool ViewRecord(const QString& key);
    // Deletes the row whose key is DeleteKey after the user confirmed; the window is never shown.
    bool DeleteRecord();

    // Key of the record DeleteRecord removes; set by the caller.
    QString DeleteKey;

protected:
    TEditForm(TdmData& data, const TGlobalOptions& options, QWidget* parent);

    TdmData& data_;
    const TGlobalOptions& options_;
};
