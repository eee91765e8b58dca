/*
 * Turns a widget into output: PNG or SVG bytes, an image on the clipboard, or an image in the
 * report print preview. All of them draw through paint, which renders a chart view's visible scene
 * directly, so the SVG keeps shapes, and renders any other widget with its children, scaled to the
 * target. write picks the bytes by format and stores them through QSaveFile, so a failure leaves
 * any existing file as it was and throws. saveAs and print put dialogs around the doing and report
 * exceptions instead of letting them out.
 */
#include "chartoutput.h"

#include "core/types/error.h"
#include "gui/common/modal.h"
#include "gui/common/prompter.h"
#include "gui/reports/reportdocument.h"
#include "gui/reports/reportpages.h"
#include "gui/reports/reportpreview.h"

#include <QApplication>
#include <QBuffer>
#include <QChartView>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QPainter>
#include <QSaveFile>
#include <QSvgGenerator>
#include <QTextDocument>
#include <QUrl>

namespace chartoutput {

namespace {

// Gives tr() under the "Charts" translation context without a QObject, for the messages and dialog
// texts below.
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(Charts)
};

// A chart view draws its scene, which the SVG keeps as shapes; any other widget draws itself with
// its children.
void paint(QWidget& widget, QPainter& painter, const QRectF& target) {
    if (auto* view = qobject_cast<QChartView*>(&widget); view && view->scene()) {
        // The source is the scene rectangle the viewport shows, so the output holds what is on
        // screen, stretched into target.
        view->scene()->render(&painter, target, view->mapToScene(view->viewport()->rect()).boundingRect());
        return;
    }
    // Widget rendering draws at the widget's own size, so the painter is scaled first: a 400x300
    // widget into an 800x600 target scales by 2 in each direction.
    painter.scale(target.width() / widget.width(), target.height() / widget.height());
    widget.render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
}

QByteArray svgBytes(QWidget& widget, const QString& title) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(widget.size());
    // Size and view box both equal the widget's size, so one SVG unit is one widget pixel.
    generator.setViewBox(QRect(QPoint(0, 0), widget.size()));
    generator.setTitle(title);
    QPainter painter(&generator);
    paint(widget, painter, QRectF(QPointF(0, 0), QSizeF(widget.size())));
    // The painter is ended before the buffer is read, so the generator has finished writing the
    // document.
    painter.end();
    return buffer.data();
}

QByteArray pngBytes(QWidget& widget) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    // A PNG is always at scale 1, the widget's own pixel size.
    image(widget).save(&buffer, "PNG");
    return buffer.data();
}

} // namespace

QImage image(QWidget& widget, qreal scale) {
    // The size is the widget's times scale, rounded: 400x300 at scale 2 gives 800x600. The white
    // fill stands behind any part the widget leaves transparent.
    QImage result((QSizeF(widget.size()) * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
    result.fill(Qt::white);
    QPainter painter(&result);
    painter.setRenderHint(QPainter::Antialiasing);
    paint(widget, painter, QRectF(QPointF(0, 0), QSizeF(result.size())));
    return result;
}

Format formatOf(const QString& path) {
    // The suffix check ignores case, so "chart.SVG" is SVG, while "chart.svg.png" or a name with
    // no suffix is PNG.
    return path.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive) ? Format::Svg : Format::Png;
}

void write(QWidget& widget, const QString& path, Format format, const QString& title) {
    const QByteArray bytes = format == Format::Svg ? svgBytes(widget, title) : pngBytes(widget);
    QSaveFile file(path);
    // Empty bytes count as a failure before the file is touched. A failed open, a short write or a
    // failed commit throws too, and the uncommitted QSaveFile leaves the target untouched. The
    // message names the picture when there were no bytes, and the file's error otherwise.
    if (bytes.isEmpty() || !file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() ||
        !file.commit())
        throw HoralynError(
            Texts::tr("The chart could not be saved as %1: %2")
                .arg(QDir::toNativeSeparators(path),
                     bytes.isEmpty() ? Texts::tr("the picture could not be made.") : file.errorString()));
}

void saveAs(QWidget& widget, const QString& title, QWidget* parent) {
    QFileDialog dialog(parent, Texts::tr("Save Chart As"));
    dialog.setObjectName(QStringLiteral("SaveChartDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    const QString png = Texts::tr("PNG image (*.png)");
    const QString svg = Texts::tr("SVG image (*.svg)");
    dialog.setNameFilters({png, svg});
    dialog.setDefaultSuffix(QStringLiteral("png"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // Choosing a filter changes the suffix added to a name typed without one, so picking the SVG
    // filter and typing "report" saves "report.svg".
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog, svg](const QString& filter) {
        dialog.setDefaultSuffix(filter == svg ? QStringLiteral("svg") : QStringLiteral("png"));
    });
    // A cancelled dialog or one with no file chosen writes nothing and reports nothing.
    if (ExecModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString path = dialog.selectedFiles().constFirst();
    try {
        // The format comes from the chosen name's suffix, not from the selected filter.
        write(widget, path, formatOf(path), title);
    } catch (const std::exception& error) {
        ReportException(error);
    }
}

void copy(QWidget& widget) {
    QApplication::clipboard()->setImage(image(widget));
}

void print(QWidget& widget, const QString& title, QWidget* parent) {
    QPageLayout layout = defaultReportPageLayout();
    layout.setOrientation(QPageLayout::Landscape);
    const QSizeF page = reportPageSize(layout);
    // Twice the screen's pixels, so the printed lines and letters stay sharp.
    const QImage picture = image(widget, 2);
    // The widest image that fits the landscape page at the widget's aspect: on a 1000x700 page an
    // 800x400 widget could be 1400 wide at full height, so the page width, 1000, wins. The max
    // keeps a zero-height widget from dividing by zero.
    const qreal width = std::min(page.width(), page.height() * widget.width() / std::max(1, widget.height()));
    try {
        auto document = parseReportDocument(
            QStringLiteral("<img src=\"chart:image\" width=\"%1\">").arg(qFloor(width) - 2));
        // The picture is registered under the URL the img tag names, so the document finds it
        // without a file.
        document->addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("chart:image")), picture);
        layOutReportDocument(*document, layout);
        ShowReportPreview(std::make_unique<DocumentPages>(std::move(document), page), layout, title, parent);
    } catch (const std::exception& error) {
        ReportException(error);
    }
}

} // namespace chartoutput
