#pragma once

#include <QString>

// A new record key: a GUID in registry form, braces and upper-case hex digits, 38 characters.
QString NewGuidKey();
