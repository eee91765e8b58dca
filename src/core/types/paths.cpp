/*
 * Appends a slash to a folder name unless it is empty or already ends in one.
 */
#include "paths.h"

namespace paths {

QString withDelimiter(const QString& folder) {
    if (folder.isEmpty() || folder.endsWith(QLatin1Char('/')))
        return folder;
    return folder + QLatin1Char('/');
}

} // namespace paths
