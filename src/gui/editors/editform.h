#pragma once

#include "core/data/projecthierarchy.h"
#include "core/settings/lookuplists.h"
#include "gui/editors/fieldcontrols.h"

#include <QDialog>
#include <QHash>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class EditedRecord;
class QBoxLayout;
class QGroupBox;
class QPlainTextEdit;
class QLabel;
class QLineEdit;
class QToolButton;
class QPushButton;
class QStatusBar;
class TdmData;
class TGlobalOptions;

// The base of the modal record editors. One instance serves one request to add, change, show or
// delete one record of one table; the caller creates it, makes exactly one entry call and frees it.
// The record itself, its rules and its write live in an EditedRecord; this window shows it.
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

    QPushButton* SaveButton = nullptr;
    QPushButton* CancelButton = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    TEditMode Mode = emAdd;
    bool ValidationFailed = false;

    EditedRecord& record() const { return *record_; }
    // The control showing a field; nullptr when none does.
    QWidget* controlOf(const QString& field) const;
    // The message of the error indicator beside a field's control; nothing while none is shown.
    std::optional<QString> errorShown(const QString& field) const;

    // The caption noun (" Client"), the ini section ("EditClient") and the help topic.
    virtual QString GetFormCaption() const = 0;
    QString formName() const { return objectName(); }

    // Leaving a control re-checks its rule.
    void ValidateControl(const QString& field);
    // Whether the window may close now, with its answer: Save runs unasked, any other close asks.
    bool SaveChanges(bool ask);

protected:
    TEditForm(TdmData& dataModule, const TGlobalOptions& options, QWidget* parent,
              std::unique_ptr<EditedRecord> record, const char* formName, int helpTopic);

    // Runs once the derived editor has made its controls: the window position and the checks on
    // leaving a control.
    void FormCreate();

    // Hooks of the editors.
    virtual void AfterLoad() {}
    virtual void MakeReadOnly() {}
    // Opens the lookup-list editor; the editor's boxes keep their entries until it is next opened.
    void MaintainList(LookupList list);
    // A list's entries; a list that cannot be read or written is reported and gives no entries.
    QStringList readList(LookupList list);

    // The project selection dialog with that context; what was chosen, an empty pick when the
    // dialog was cancelled.
    TreePick PickFromTree(const QString& context);
    // The "Client / Parent Project Details" group every editor but the client's opens with: the
    // client box, showing the client's name and chosen only through its button (which calls
    // clicked), above a bold label, of that object name, showing the project field.
    struct ClientProjectGroup {
        QLineEdit* client = nullptr;
        QLabel* project = nullptr;
    };
    ClientProjectGroup addClientProjectGroup(const char* projectLabel, const QString& projectField,
                                             const std::function<void()>& clicked,
                                             const QString& clientHint = QString());
    // A label in bold type with that object name.
    QLabel* makeBoldLabel(const char* name);
    // A flat button with a picture that opens a lookup list.
    QToolButton* makeListButton(const char* name, const QString& hint, const std::function<void()>& clicked);

    // Layout: a group box in the body, and rows of a label, a control and its error indicator.
    QGroupBox* addGroup(const QString& caption);
    void addRow(QGroupBox* group, const QString& label, QWidget* control, QWidget* extra = nullptr);
    void addControl(FieldControl control, const QString& hint = QString());
    // A group of its own holding one memo box bound to the field: the notes of every editor.
    QPlainTextEdit* addMemoGroup(const QString& caption, const char* objectName, const QString& field,
                                 int height, const QString& hint = QString());
    // Shows the record's values in every control.
    void showRecord();
    // Shows the error indicator beside a field's control with that message; an empty one hides it.
    void showIndicator(const QString& field, const QString& message);

    void done(int result) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    TdmData& data_;
    const TGlobalOptions& options_;

private:
    void SetFormCaption(TEditMode mode);
    void SetButtons(TEditMode mode);
    void EnableSave(bool enabled);
    void SetViewOnly();
    bool SaveRecord();
    bool openRecord(const QString& key, TEditMode mode);
    void fieldChanged(const QString& field);
    void focusFirstControl();

    std::unique_ptr<EditedRecord> record_;
    QBoxLayout* body_ = nullptr;
    std::vector<FieldControl> controls_;
    QHash<const QWidget*, QLabel*> indicators_;
};
