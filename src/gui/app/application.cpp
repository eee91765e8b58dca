#include "application.h"

#include "gui/common/prompter.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

HoralynApplication::HoralynApplication(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName(QStringLiteral("horalyn"));
    setApplicationDisplayName(title());
    setApplicationVersion(QStringLiteral(HORALYN_VERSION));
}

bool HoralynApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        ReportException(error);
    } catch (...) {
        ReportError(QStringLiteral("An unexpected error occurred."));
    }
    return false;
}

QString HoralynApplication::programFolder() {
    const QString folder = QCoreApplication::applicationDirPath();
    if (QFileInfo(folder).isWritable())
        return folder + QLatin1Char('/');
    const QString fallback = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(fallback);
    return fallback + QLatin1Char('/');
}
