#pragma once

#include <QImage>
#include <QString>

class QWidget;

// What leaves the Charts page: one chart or the whole page, drawn as it shows, as a PNG or SVG
// file, an image on the clipboard or printed pages. Asking (the file dialog) is apart from doing,
// so tests write files directly.
namespace chartoutput {

enum class Format { Png, Svg };

// The widget drawn into an image at `scale` times its size.
QImage image(QWidget& widget, qreal scale = 1);

// Writes the widget to a file: the whole file or, on failure, nothing (an existing file stays as
// it was). Throws HoralynError naming the file.
void write(QWidget& widget, const QString& path, Format format, const QString& title);

// The format a file name asks for by its suffix; PNG unless it ends in ".svg".
Format formatOf(const QString& path);

// Asks for a file name and format and writes the widget there; a failure is reported.
void saveAs(QWidget& widget, const QString& title, QWidget* parent);

// Puts the widget's image on the clipboard.
void copy(QWidget& widget);

// Shows the widget's image in the print preview the reports use, from where it is printed.
void print(QWidget& widget, const QString& title, QWidget* parent);

} // namespace chartoutput
