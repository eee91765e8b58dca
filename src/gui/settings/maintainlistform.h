#pragma once

#include "core/settings/lookuplists.h"

#include <QDialog>

class QPlainTextEdit;
class QPushButton;
class QStatusBar;
class TGlobalOptions;

// The lookup-list editor: one entry per line. Save writes the text; any other close asks whether
// to save an edited text.
class TMaintainListForm : public QDialog {
    Q_OBJECT
public:
    static constexpr int kHelpContext = 24;

    TMaintainListForm(const TGlobalOptions& options, QWidget* parent = nullptr);

    QString ListPath;
    QString ListTitle;

    QPlainTextEdit* Memo1 = nullptr;
    QPushButton* SaveButton = nullptr;
    QPushButton* CancelButton = nullptr;
    QStatusBar* StatusBar1 = nullptr;

    // ListPath := the program folder + the file name.
    void SetListFile(const QString& fileName);
    // Loads the list into the memo and sets the caption. Throws HoralynError naming the file.
    void FormShow();

protected:
    void done(int result) override;
    bool event(QEvent* event) override;

private:
    // Whether the dialog may close: a failed write keeps it open with the text.
    bool FormCloseQuery(int result);

    const TGlobalOptions& options_;
    // The text as it was shown, to tell whether the user changed it.
    QString shownText_;
};

// Opens the list editor on a list, its file first written with the defaults when missing. Errors
// reading or writing the file are reported.
void MaintainList(const TGlobalOptions& options, LookupList list, QWidget* parent);
