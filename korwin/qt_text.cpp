/*
 * Converts between Qt strings and the two byte forms in use, code page 437 by way of UTF-8 and
 * file names by Qt's own file name coding.
 */
#include "korwin/qt_text.h"

#include <QFile>

#include "format/cp437.h"

namespace korwin {

QString from_cp437(std::string_view bytes) {
    const std::string utf8 = config::cp437_to_utf8(bytes);
    // The size is passed along, so a zero byte does not end the text.
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::optional<std::string> to_cp437(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    std::string bytes;
    if (!config::utf8_to_cp437(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())), bytes))
        return std::nullopt;
    return bytes;
}

QString from_file_name(const std::string& name) { return QFile::decodeName(QByteArray::fromStdString(name)); }

std::string to_file_name(const QString& name) { return QFile::encodeName(name).toStdString(); }

}  // namespace korwin
