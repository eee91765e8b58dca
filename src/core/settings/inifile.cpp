#include "inifile.h"

#include "core/types/error.h"
#include "core/types/userformats.h"

#include <QFile>
#include <QSaveFile>
// Values are UTF-8 throughout; section and key names are matched with ASCII case folding.
#define SI_NO_CONVERSION
#include <SimpleIni.h>
#include <cctype>
#include <string>

class CSimpleIniAWrapper : public CSimpleIniA {
public:
    CSimpleIniAWrapper() : CSimpleIniA(/*unicode*/ true, /*multiKey*/ false, /*multiLine*/ false) { SetSpaces(false); }
};

namespace {
std::string utf8(const QString& text) { return text.toStdString(); }
} // namespace

IniFile::IniFile(const QString& path) : path_(path), ini_(std::make_unique<CSimpleIniAWrapper>()) {
    QFile file(path_);
    if (!file.open(QIODevice::ReadOnly))
        return; // no file yet: every value takes its default
    const QByteArray data = file.readAll();
    ini_->LoadData(data.constData(), static_cast<size_t>(data.size()));
}

IniFile::~IniFile() = default;

bool IniFile::hasKey(const QString& section, const QString& key) const {
    return ini_->GetValue(utf8(section).c_str(), utf8(key).c_str(), nullptr) != nullptr;
}

QString IniFile::readString(const QString& section, const QString& key, const QString& fallback) const {
    const char* value = ini_->GetValue(utf8(section).c_str(), utf8(key).c_str(), nullptr);
    if (!value)
        return fallback;
    return QString::fromUtf8(value).left(kMaxStringLength);
}

bool IniFile::parseInteger(const QString& text, int& value) {
    bool ok = false;
    int parsed = 0;
    if (text.size() > 2 && text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        // Hexadecimal digits only: no sign or blank after the prefix. Up to eight digits, so
        // 0xFFFFFFFF is -1 as a 32-bit value.
        const QString digits = text.mid(2);
        for (const QChar c : digits)
            if (!isxdigit(c.toLatin1()) || c.unicode() > 0x7F)
                return false;
        parsed = static_cast<int>(digits.toUInt(&ok, 16));
    }
    else
        parsed = text.toInt(&ok, 10);
    if (ok)
        value = parsed;
    return ok;
}

int IniFile::readInteger(const QString& section, const QString& key, int fallback) const {
    int value = fallback;
    if (!parseInteger(readString(section, key, QString()), value))
        return fallback;
    return value;
}

bool IniFile::readBool(const QString& section, const QString& key, bool fallback) const {
    return readInteger(section, key, fallback ? 1 : 0) != 0;
}

TDateTime IniFile::readDateTime(const QString& section, const QString& key, TDateTime fallback) const {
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
    std::string saved;
    if (ini_->Save(saved) < 0)
        throw HoralynError(QStringLiteral("Cannot write the settings file %1.").arg(path_));
    // Text files have CR LF line ends; SimpleIni writes the platform's.
    std::string text;
    text.reserve(saved.size() + saved.size() / 16);
    for (size_t i = 0; i < saved.size(); ++i) {
        if (saved[i] == '\n' && (i == 0 || saved[i - 1] != '\r'))
            text += '\r';
        text += saved[i];
    }
    QSaveFile file(path_);
    if (!file.open(QIODevice::WriteOnly) || file.write(text.data(), static_cast<qint64>(text.size())) < 0 ||
        !file.commit())
        throw HoralynError(QStringLiteral("Cannot write the settings file %1: %2").arg(path_, file.errorString()));
}
