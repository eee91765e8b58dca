#pragma once

#include <QDialog>

class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QStatusBar;
class TZulLabel;

// The notes of one record: its client and project names above, the notes below in a read-only,
// fixed-pitch box that keeps their line breaks. Print sends them through the notes report.
class TViewNotesForm : public QDialog {
    Q_OBJECT
public:
    explicit TViewNotesForm(const QString& reportsFolder, QWidget* parent = nullptr);

    QFrame* Bevel2 = nullptr;
    QLabel* Label1 = nullptr;
    TZulLabel* CL_Name = nullptr;
    QLabel* Label2 = nullptr;
    TZulLabel* PR_Name = nullptr;
    QPlainTextEdit* NotesView = nullptr;
    QFrame* Bevel1 = nullptr;
    QPushButton* PrintButton = nullptr;
    QPushButton* OKButton = nullptr;
    QStatusBar* StatusBar1 = nullptr;

    // The three texts shown and printed.
    void setNotes(const QString& clientName, const QString& projectName, const QString& notes);
    void PrintButtonClick();

protected:
    bool event(QEvent* event) override;

private:
    void FormCreate();

    QString reportsFolder_;
    QString clientName_;
    QString projectName_;
    QString notes_;
};

// Shows a record's notes in the notes window, modally; returns when it closes.
void ShowNotes(const QString& clientName, const QString& projectName, const QString& notes,
               const QString& reportsFolder, QWidget* parent = nullptr);
