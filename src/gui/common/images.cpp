/*
 * Resolves the program's icons by name. A command or page maps either to an index of a fixed image
 * list or straight to a theme name. Each name is looked up in the desktop theme, with bundled PNGs
 * at 16, 22 and 32 pixels as the fallback. The lookup tables are built once, on first use, and
 * unknown names give a null icon.
 */
#include "images.h"

#include <QHash>
#include <array>

namespace {

// Theme names (freedesktop icon naming) of the main window's image list, by index.
constexpr std::array<const char*, 15> kImageList = {
    "appointment-new",        // 0 timer
    "system-users",           // 1 clients
    "folder",                 // 2 projects
    "x-office-spreadsheet",   // 3 timesheets
    "system-log-out",         // 4 exit
    "document-save",          // 5 backup
    "edit-undo",              // 6 restore
    nullptr,                  // 7 unused
    "document-new",           // 8 new
    "preferences-system",     // 9 options
    "help-browser",           // 10 help contents
    "accessories-calculator", // 11 debits/credits
    "go-jump",                // 12 vehicle trips
    "edit-clear",             // 13 optimize
    "applications-system",    // 14 repair
};

// For example, "folder" adds :/icons/16/folder.png, :/icons/22/folder.png and
// :/icons/32/folder.png. fromTheme returns these only when the theme lacks "folder".
QIcon themed(const QString& name) {
    QIcon bundled;
    for (const char* size : {"16", "22", "32"})
        bundled.addFile(QStringLiteral(":/icons/%1/%2.png").arg(QLatin1String(size), name));
    return QIcon::fromTheme(name, bundled);
}

} // namespace

QIcon ImageListIcon(int index) {
    // Rejects indexes outside 0 to 14 and the null slot 7, so ImageListIcon(7) and
    // ImageListIcon(15) both give a null icon.
    if (index < 0 || index >= int(kImageList.size()) || !kImageList[size_t(index)])
        return {};
    return themed(QLatin1String(kImageList[size_t(index)]));
}

QIcon ActionImage(const QString& actionName) {
    // Main window commands share the image list; the pages' own commands have their own images.
    static const QHash<QString, int> byIndex = {
        {QStringLiteral("TimerPage"), 0},          {QStringLiteral("ClientPage"), 1},
        {QStringLiteral("ProjectPage"), 2},        {QStringLiteral("TimesheetPage"), 3},
        {QStringLiteral("AccountPage"), 11},       {QStringLiteral("VehiclePage"), 12},
        {QStringLiteral("AddClientAction"), 1},    {QStringLiteral("AddProjectAction"), 2},
        {QStringLiteral("AddTimesheetAction"), 3}, {QStringLiteral("AddAccountAction"), 11},
        {QStringLiteral("AddVehicleAction"), 12},  {QStringLiteral("CloseExit"), 4},
        {QStringLiteral("BackupAction"), 5},       {QStringLiteral("RestoreAction"), 6},
        {QStringLiteral("OptimizeAction"), 13},    {QStringLiteral("RepairAction"), 14},
        {QStringLiteral("OptionsAction"), 9},      {QStringLiteral("HelpAction"), 10},
    };
    static const QHash<QString, QString> byName = {
        {QStringLiteral("NewAction"), QStringLiteral("document-new")},
        {QStringLiteral("EditAction"), QStringLiteral("accessories-text-editor")},
        {QStringLiteral("DeleteAction"), QStringLiteral("edit-delete")},
        {QStringLiteral("ViewAction"), QStringLiteral("edit-find")},
        {QStringLiteral("ExportAction"), QStringLiteral("document-save-as")},
        {QStringLiteral("PrintAction"), QStringLiteral("document-print")},
        {QStringLiteral("StartAction"), QStringLiteral("media-playback-start")},
        {QStringLiteral("StopAction"), QStringLiteral("media-playback-stop")},
        {QStringLiteral("PauseAction"), QStringLiteral("media-playback-pause")},
        {QStringLiteral("InterruptAction"), QStringLiteral("emblem-important")},
        {QStringLiteral("ResetAction"), QStringLiteral("view-refresh")},
        {QStringLiteral("RefreshTreeAction"), QStringLiteral("view-refresh")},
        {QStringLiteral("ChartsPage"), QStringLiteral("x-office-presentation")},
        {QStringLiteral("ImportAction"), QStringLiteral("x-office-spreadsheet")},
    };
    // The index table is searched before the name table. A page command and its Add command share
    // one list image: ClientPage and AddClientAction both resolve to index 1.
    if (const auto index = byIndex.constFind(actionName); index != byIndex.constEnd())
        return ImageListIcon(*index);
    if (const auto name = byName.constFind(actionName); name != byName.constEnd())
        return themed(*name);
    return {};
}

QIcon PageImage(const QString& caption) {
    static const QHash<QString, int> byCaption = {
        {QStringLiteral("Timer"), 0},      {QStringLiteral("Clients"), 1},  {QStringLiteral("Projects"), 2},
        {QStringLiteral("Timesheets"), 3}, {QStringLiteral("DRs/CRs"), 11}, {QStringLiteral("Vehicles"), 12},
    };
    const auto index = byCaption.constFind(caption);
    if (index == byCaption.constEnd())
        return caption == QLatin1String("Charts") ? ActionImage(QStringLiteral("ChartsPage")) : QIcon();
    return ImageListIcon(*index);
}

QIcon ApplicationIcon() {
    // Our own icon first: the theme has no icon named after this program unless we installed it.
    QIcon icon = themed(QStringLiteral("appointment-new"));
    // The order is the theme's "horalyn" icon, then the theme's "appointment-new", then the
    // bundled appointment-new PNGs.
    return QIcon::fromTheme(QStringLiteral("horalyn"), icon);
}
