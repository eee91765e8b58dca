#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class TCaptionPanel;

// The about box: the program's name and the build's version in four numbers.
class TAboutForm : public QDialog {
    Q_OBJECT
public:
    explicit TAboutForm(QWidget* parent = nullptr);

    // "Build No. " and the version of the build: major, minor, patch and build number.
    static QString BuildText(const QString& version);

    TCaptionPanel* CaptionPanel = nullptr;
    QLabel* TitleLabel = nullptr;
    QLabel* BuildLabel = nullptr;
    QPushButton* OKButton = nullptr;
};
