#pragma once

#include "core/types/datetime.h"

#include <QString>
#include <memory>

class CSimpleIniAWrapper;

// A profile file: "[Section]" lines open sections, "Key=Value" lines below them hold values.
// Sections and keys are matched without regard to case; keys may contain blanks. The file is read
// once when the object is made and written as a whole, atomically, by save().
class IniFile {
public:
    static constexpr int kMaxStringLength = 2047;

    explicit IniFile(const QString& path);
    ~IniFile();
    IniFile(const IniFile&) = delete;
    IniFile& operator=(const IniFile&) = delete;

    QString path() const { return path_; }
    // Why the file that exists could not be read to its end (it cannot be opened, it holds a NUL
    // byte, it is no text the reader understands); empty when it was read whole or is absent.
    // Such a file is never saved over: its values would be lost.
    QString readProblem() const { return readProblem_; }
    bool hasKey(const QString& section, const QString& key) const;

    // At most 2047 characters are read back.
    QString readString(const QString& section, const QString& key, const QString& fallback) const;
    // Decimal text, or hexadecimal after "0x"/"0X" (more than two characters); anything else,
    // or a number outside the 32-bit range, gives the fallback.
    int readInteger(const QString& section, const QString& key, int fallback) const;
    // Read as an integer; any non-zero value is true.
    bool readBool(const QString& section, const QString& key, bool fallback) const;
    // In the user's formats; an empty or unreadable value gives the fallback.
    TDateTime readDateTime(const QString& section, const QString& key, TDateTime fallback) const;

    void writeString(const QString& section, const QString& key, const QString& value);
    void writeInteger(const QString& section, const QString& key, int value);
    void writeBool(const QString& section, const QString& key, bool value);
    void writeDateTime(const QString& section, const QString& key, TDateTime value);

    // Replaces the file in one step; throws HoralynError naming the file when it cannot, or when
    // the file was not read whole.
    void save() const;

    // The integer rule on its own, for callers that already hold the text.
    static bool parseInteger(const QString& text, int& value);

private:
    QString path_;
    QString readProblem_;
    std::unique_ptr<CSimpleIniAWrapper> ini_;
};
