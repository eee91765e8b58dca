#pragma once

#include <QString>

namespace paths {

// The folder with a trailing '/' (an empty text stays empty): folders are joined with file names
// by plain concatenation throughout the program.
QString withDelimiter(const QString& folder);

} // namespace paths
