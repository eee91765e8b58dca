/*
 * Reads and writes a settings file through SimpleIni, holding the whole file in memory between
 * construction and save. The constructor reads the file once and records why it could not be read
 * whole; the reads then give their fallbacks, and save refuses to write, so the file is kept.
 * Values go through as text: integers and flags in decimal, dates in the current user's formats.
 * save turns line ends into CR LF and replaces the file in one step with QSaveFile.
 */
#include "inifile.h"

#include "core/types/error.h"
#include "core/types/userformats.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
// Values are UTF-8 throughout; section and key names are matched with ASCII case folding.
#define SI_NO_CONVERSION
#include <SimpleIni.h>
#include <cctype>
#include <string>

class CSimpleIniAWrapper : public CSimpleIniA {
public:
    // SetSpaces(false) writes "Key=Value" with no blanks around the equals sign.
    CSimpleIniAWrapper() : CSimpleIniA(/*unicode*/ true, /*multiKey*/ false, /*multiLine*/ false) {
        SetSpaces(false);
    }
};

namespace {
std::string utf8(const QString& text) {
    return text.toStdString();
}
} // namespace

namespace {
// Far beyond any settings file; a larger one is not ours and is not read into memory.
constexpr qint64 kMaxIniSize = 16 * 1024 * 1024;
} // namespace

IniFile::IniFile(const QString& path) : path_(path), ini_(std::make_unique<CSimpleIniAWrapper>()) {
    const QFileInfo info(path_);
    // A dangling symbolic link does not exist but is a link, so it goes on and is refused as no
    // regular file.
    if (!info.exists() && !info.isSymLink())
        return; // no file yet: every value takes its default
    QFile file(path_);
    if (!info.isFile() || info.size() > kMaxIniSize) {
        readProblem_ = QCoreApplication::translate("IniFile", "it is not a settings file");
        return;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        readProblem_ = file.errorString();
        return;
    }
    // The read is capped one byte past the limit, so a file that grew after the size check is
    // still not read without bound.
    const QByteArray data = file.read(kMaxIniSize + 1);
    if (file.error() != QFileDevice::NoError) {
        readProblem_ = file.errorString();
        return;
    }
    // The reader stops at a NUL byte: everything after it would be dropped at the next save.
    if (data.contains('\0')) {
        readProblem_ = QCoreApplication::translate("IniFile", "it holds a NUL byte");
        return;
    }
    if (ini_->LoadData(data.constData(), static_cast<size_t>(data.size())) < 0) {
        readProblem_ = QCoreApplication::translate("IniFile", "it is not a settings file");
        // Reset drops whatever part was parsed, so every read gives its fallback.
        ini_->Reset();
    }
}

IniFile::~IniFile() = default;

bool IniFile::hasKey(const QString& section, const QString& key) const {
    return ini_->GetValue(utf8(section).c_str(), utf8(key).c_str(), nullptr) != nullptr;
}

QString IniFile::readString(const QString& section, const QString& key, const QString& fallback) const {
    const char* value = ini_->GetValue(utf8(section).c_str(), utf8(key).c_str(), nullptr);
    // Only a missing key gives the fallback; a key present with an empty value reads as empty.
    if (!value)
        return fallback;
    return QString::fromUtf8(value).left(kMaxStringLength);
}

bool IniFile::parseInteger(const QString& text, int& value) {
    bool ok = false;
    int parsed = 0;
    // "0x" alone is not over two characters, so it goes to the decimal branch, where it fails.
    if (text.size() > 2 && text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        // Hexadecimal digits only: no sign or blank after the prefix. Up to eight digits, so
        // 0xFFFFFFFF is -1 as a 32-bit value.
        const QString digits = text.mid(2);
        for (const QChar c : digits)
            if (!isxdigit(c.toLatin1()) || c.unicode() > 0x7F)
                return false;
        // toUInt fails above 0xFFFFFFFF; the cast turns 0x80000000 and above into negative ints.
        parsed = static_cast<int>(digits.toUInt(&ok, 16));
    } else
        parsed = text.toInt(&ok, 10);
    if (ok)
        value = parsed;
    return ok;
}

int IniFile::readInteger(const QString& section, const QString& key, int fallback) const {
    int value = fallback;
    // A missing key reads as empty text, which does not parse, so it also gives the fallback.
    if (!parseInteger(readString(section, key, QString()), value))
        return fallback;
    return value;
}

bool IniFile::readBool(const QString& section, const QString& key, bool fallback) const {
    return readInteger(section, key, fallback ? 1 : 0) != 0;
}

TDateTime IniFile::readDateTime(const QString& section, const QString& key, TDateTime fallback) const {
    // Written and read in the current user's formats; text that does not parse in them gives the
    // fallback.
    const auto value = UserFormats::current().parseDateTime(readString(section, key, QString()));
    return value ? *value : fallback;
}

void IniFile::writeString(const QString& section, const QString& key, const QString& value) {
    ini_->SetValue(utf8(section).c_str(), utf8(key).c_str(), utf8(value).c_str());
}

void IniFile::writeInteger(const QString& section, const QString& key, int value) {
    writeString(section, key, QString::number(value));
}

void IniFile::writeBool(const QString& section, const QString& key, bool value) {
    writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void IniFile::writeDateTime(const QString& section, const QString& key, TDateTime value) {
    writeString(section, key, UserFormats::current().formatDateTime(value));
}

void IniFile::save() const {
    if (!readProblem_.isEmpty())
        throw HoralynError(QCoreApplication::translate(
                               "IniFile",
                               "The settings file %1 could not be read completely (%2), so it is kept as it "
                               "is and nothing is saved in it.")
                               .arg(QDir::toNativeSeparators(path_), readProblem_));
    std::string saved;
    if (ini_->Save(saved) < 0)
        throw HoralynError(
            QCoreApplication::translate("IniFile", "Cannot write the settings file %1.").arg(path_));
    // Text files have CR LF line ends; SimpleIni writes the platform's.
    std::string text;
    text.reserve(saved.size() + saved.size() / 16);
    for (size_t i = 0; i < saved.size(); ++i) {
        // A CR is added only before a LF that lacks one: "a\nb\r\n" becomes "a\r\nb\r\n".
        if (saved[i] == '\n' && (i == 0 || saved[i - 1] != '\r'))
            text += '\r';
        text += saved[i];
    }
    QSaveFile file(path_);
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves the old file in place.
    if (!file.open(QIODevice::WriteOnly) || file.write(text.data(), static_cast<qint64>(text.size())) < 0 ||
        !file.commit())
        throw HoralynError(QCoreApplication::translate("IniFile", "Cannot write the settings file %1: %2")
                               .arg(path_, file.errorString()));
}
