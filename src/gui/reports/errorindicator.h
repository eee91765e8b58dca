#pragma once

#include <QLabel>

// The error marker placed beside a box: hidden while the box is valid, a red sign carrying the
// message as its hint when not.
class TErrorIndicator : public QLabel {
    Q_OBJECT
public:
    explicit TErrorIndicator(QWidget* parent = nullptr);
    void setError(const QString& message);
    void clearError();
    bool hasError() const { return !message_.isEmpty(); }
    QString message() const { return message_; }

private:
    QString message_;
};
