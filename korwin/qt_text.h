#pragma once
// Text between the model and the widgets. Settings are code page 437 bytes, shown decoded; file
// names typed into the input boxes are the file system's.
#include <QString>

#include <optional>
#include <string>
#include <string_view>

namespace korwin {

QString from_cp437(std::string_view bytes);

// The program's own texts (names and captions of its tables), which are plain ASCII.
inline QString from_ascii(std::string_view text) {
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// Nothing when the text holds a character that code page 437 lacks.
std::optional<std::string> to_cp437(const QString& text);

QString from_file_name(const std::string& name);
std::string to_file_name(const QString& name);

}  // namespace korwin
