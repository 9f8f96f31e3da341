// Texts into Qt: the rules hold UTF-8 (literals and std::string), the widgets QString.
#pragma once

#include <QString>

#include <string>

namespace velk::ui {

inline QString Q(const char* utf8) { return QString::fromUtf8(utf8); }
inline QString Q(const std::string& utf8) { return QString::fromStdString(utf8); }

}  // namespace velk::ui
